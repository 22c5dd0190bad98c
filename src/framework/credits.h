// Arcade credits: a start or a continue costs credits unless free play is on; credits are
// shared by both players or kept per player. The stage-play states ask whether a continue can
// start and watch the counts during the continue countdown.
#pragma once

#include "wq_types.h"

void credit_init();                          // prices 1, free play off, shared, no credits
u32 credit_count(u32 player);                // the player's count (per player) or the shared one
u32 credit_take(u32 player, u32 continue_flag);   // 1 when taken (always in free play), else 0
u32 credit_can_start();                      // 1 in free play or when a count reaches a price
void credit_update_start_state();            // every frame: each player's start state from the counts
void credit_set(s32 n);                      // -1: free play with both counts 0xFFFFFFFF
void credit_free_play_on();
void credit_set_both(u32 n);
void credit_clear();                         // free play off, both counts 0
void credit_hud_reset();
void credit_draw_prompt();                   // after the scene function, every frame
void credit_player_event(u32 player);        // the player's credit panel
