// What the game remembers of the bosses: which chapter bosses a player has reached (they open
// the VS Boss mode) and, per VS Boss chapter, how many of its five levels were cleared; and
// the typing-level band of the VS Boss level being played.
//
// Saved values that index tables (the VS Boss level, the cleared levels) are clamped when they
// are loaded and again where they index, so a damaged save cannot reach past a table.
#pragma once

#include "wq_types.h"

constexpr u32 vs_boss_chapter_count = 14;
constexpr u32 vs_boss_level_count = 5;     // levels 0..4; a chapter's record counts 0..5
constexpr u32 user_data_chapter_word = 0x3A24;   // u16 beside the unlock flags

extern s8 g_vs_boss_level;     // the VS Boss level being played, 0..4
extern u8 g_new_record;        // 1 when this run improved a record
extern s32 g_boss_time;        // frames of the VS Boss run
extern u8 g_boss_fight;        // 1 while a boss fight runs

u32 stage_chapter_reached(u32 chapter);   // the chapter word's bit; 0 for a chapter outside 0..13
u32 stage_any_boss_reached();             // progress flag 0x40 and a chapter bit 0..13
void stage_mark_boss_reached(u32 bits);   // story stage play only
void stage_record_boss_level();           // VS Boss only: the beaten chapter's record
void stage_clamp_level_vs_boss();         // VS Boss only: the typing level into its band
s32 stage_vs_start_level();               // the start level of g_vs_boss_level
// The loaded save's cleared levels (g_boss_levels) and VS Boss level into their ranges.
void stage_progress_load();
