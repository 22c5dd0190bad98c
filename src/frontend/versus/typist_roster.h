// The ten-typist mode's roster (nine fixed typists and today's clone, one roster per input
// method) and the five characters of the character mode with their own typing routines.
#pragma once

#include "wq_types.h"

struct actor;

// The roster.
void typist_roster_build(u32 input_method);   // fills g_typist_slots (clone_typist.h)
void typist_roster_fill();
void typist_roster_apply(u32 slot);
// What the selection screen shows for a slot, and the opponent it brings.
struct typist_presentation {
    u32 card_picture;
    u32 name_picture;
    u32 profile_romaji;
    u32 profile_kana;
    s32 model;
    s32 model_group;
    s32 extra_id;
};
extern const typist_presentation typist_presentations[10];

// The five characters.
constexpr u32 chara_count = 5;
struct chara_level {
    u8 key_divisor;
    u8 unused[2];
    u8 reaction_divisor;
    u8 miss_index;
};
extern const chara_level typist_level_table[chara_count];
u32 chara_key_period(u32 character);      // 35 / key divisor
u32 chara_reaction_wait(u32 character);   // 200 / reaction divisor
u32 chara_miss_divisor(u32 character);
// Saved progress: win marks by character and the play counts of characters 1..3.
u8 chara_win_marks(u32 character);
// The player beat the character in a run that ended at stage number 1..6 (other numbers mark
// nothing); beating character 2 awards password 21 once progress flag 0x400 is set.
void chara_mark_win(u32 character, u32 run_stage_count);
u32 chara_play_count(u32 character);
// A confirmed character: its count goes up (characters 1..3, stopping at 255); from character
// 2's hundredth play on, every confirm awards password 21 (password_award skips it once its
// content is unlocked).
void chara_count_play(u32 character);
u32 chara_shown_count();                  // 1 + the characters unlocked by the one before
// The characters' routines, by character: one decision per frame of the match.
using chara_routine = void (*)(actor& controller);
void chara_ai_level0(actor& controller);
void chara_ai_level1(actor& controller);
void chara_ai_level2(actor& controller);
void chara_ai_level3(actor& controller);
void chara_ai_level4(actor& controller);
extern const chara_routine clone_screen_states[chara_count];
// The computer's requests cleared, then the selected character's routine (nothing while no
// word is on screen).
void chara_ai_frame(actor& controller);
void chara_ai_reset_for_test();           // key counters back to 10, no fumbling, rushing or focus
