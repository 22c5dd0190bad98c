// Items: what breaking or collecting a prop gives the players (a life, points, a change of the
// game for a while, or an item a player keeps for later), the two choosers of an item kind,
// the drop model of a prop from the stage's drop table, and the handing out of an item to
// every playing player.
//
// Item kinds 1..21 also index the HUD banner's kinds. Main thread only.
#pragma once

#include "wq_types.h"

struct actor;
struct prop_record;

constexpr s32 item_kind_count = 22;            // 0..21; 0 is no item
constexpr u32 item_model_entry_count = 33;

// Stage mode flag bits that items set (g_stage_mode_flags).
enum : u32 {
    item_flag_big_heads = 0x02,
    item_flag_word_set_6 = 0x04,
    item_flag_word_set_4 = 0x08,
    item_flag_0x10 = 0x10,
    item_flag_silent_shots = 0x20,
    item_flag_models_a = 0x40,
    item_flag_models_b = 0x80,
};

struct item_model_entry {
    s16 model;            // 0: nothing to draw
    s16 second_model;     // -1 none
    f32 scale;
    u32 banner_value;     // kept with the table, read by nothing
};
extern const item_model_entry g_item_models[item_model_entry_count];

// An item kind for a prop of the current stage from the stage's kind row; a row or stage with
// no table gives 1. Stage 16 gives 1 or 0 (no item) on alternate calls instead.
s32 item_kind_choose(s32 row);
// The weighted pick from a row of three kinds: the weights follow the lowest life count of the
// playing players, modes 6, 7 and 12 skip kinds 5, 14 and 15, a result outside 1..20 is 1.
s32 item_kind_from_row(const s8 row[3]);
// An item kind from the present row (every stage).
s32 item_kind_choose_present();
// Writes the prop's drop from the current stage's drop row: the item index (-1 none) into its
// item byte, the two drop models into model and second_model and the drop scale into scale2.
// A stage or row without a table drops nothing.
void prop_drop_choose(prop_record* p, s32 row);
// The kind's effect on the stage mode flags, the level override, the typing level or the
// active player's stock; kinds outside 5..21 change nothing here.
void item_apply_effect(s32 kind);
// Saves the typing level, applies the effect, hands lives or points to every playing player,
// queues the banner (160 pixels high) and clamps the level to 0..15.
void item_give_all(const actor* object);
// The typing level back into 0..15 after an effect moved it.
void item_level_clamp();
// Stage 16's alternating chooser starts again (the mini-game stage calls it at its start).
void item_kind_choose_reset();
