// Locking and typing a word target: a player locks a target with its first key, a locked
// player's keys are judged frame by frame (several keys in one frame included), and correct
// keys and finished words become hits on the actor, of the kind its word class chose.
#pragma once

#include "typing_records.h"
#include "wq_types.h"

constexpr u32 target_miss_cue[2] = { 0x5517A9, 0x5617A9 };
constexpr u32 target_key_cue[2] = { 0x3416A9, 0x3316A9 };
constexpr s32 target_part_head = 2;

u32 target_try_lock(word_target* target, u32 player);        // 1 when the player locked it
void target_key_step(word_target* target, u32 player);
// The player's aim point (where the shot shows) onto a point in view space; nothing for a point
// in the eye's plane.
void target_aim_at_view_point(u32 player, const f32* view_point);
u32 target_type_step(u32 player, word_target* target);       // the player's hit signal
u32 target_type_step_keys(u32 player, word_target* target);  // the same once a chain is not counting down
s32 target_pick_hit_part(actor* a);                          // marks the part it takes as lost
s32 target_part_for_class(const actor* a);                   // 17 or 24
void target_combo_count(u32 player, word_target* target);
// A key the player pressed at a word that cannot be typed yet (a closed boss word): counted and
// answered as any miss (miss cue, combo reset, the word marked mistyped). Nothing in demo play.
void target_note_closed_miss(word_target* target, u32 player);
