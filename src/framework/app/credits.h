// Arcade credits: a start or a continue costs credits unless free play is on; credits are
// shared by both players or kept per player. The stage-play states ask whether a continue can
// start and watch the counts during the continue countdown; the HUD shows a blinking prompt
// and each player's credit panel with its price hints.
#pragma once

#include "screen_rect.h"
#include "wq_types.h"

// Start states.
enum : u32 {
    credit_state_none = 0,        // no credits
    credit_state_short = 1,       // some, fewer than the price of the player's choice
    credit_state_can_start = 2,
};

struct credit_record {
    u32 credits;
    u32 spare[2];                 // not used by this layer
    u32 start_state;
};
static_assert(sizeof(credit_record) == 16);

struct credit_settings {
    u32 free_play;                // 1 on
    u32 per_player;               // non-zero: each player keeps credits; 0: record 0's are shared
    u32 start_price;
    u32 continue_price;
};

void credit_init();                          // prices 1, free play off, shared, no credits
u32 credit_count(u32 player);                // the player's count (per player) or the shared one
// 1 when taken (always in free play), else 0; only in stage play (scene 6), or in the mode
// select (scene 4) while it has armed a start (g_menu_start_armed).
u32 credit_take(u32 player, u32 continue_flag);
u32 credit_can_start();                      // 1 in free play or when a count reaches a price
void credit_update_start_state();            // every frame: each player's start state from the counts
void credit_update();                        // the same
void credit_set(s32 n);                      // -1: free play with both counts 0xFFFFFFFF
void credit_free_play_on();
void credit_set_both(u32 n);
void credit_clear();                         // free play off, both counts 0
void credit_hud_reset();
void credit_draw_prompt();                   // after the scene function, every frame
void credit_player_event(u32 player);        // the player's credit panel
// Where that panel lies when the mode and scene let it show (1), blinking or not; else 0.
u32 credit_panel_rect(u32 player, screen_rect* out);

// The settings (prices, free play, per player) for the front end to change; the records as
// they stand.
credit_settings& credit_settings_get();
const credit_record& credit_record_of(u32 player);
