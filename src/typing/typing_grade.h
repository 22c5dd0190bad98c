// Word grades, typing speed and typing level: the task that grades a finished word against its
// value, books its points, feeds the typing level and bursts its panel; the lock flash; the
// stage's typing time and speed; the timed level override of items; the item banners, shown
// one after another in the order they were queued.
#pragma once

#include "typing_records.h"
#include "wq_types.h"

constexpr u32 hud_banner_kind_count = 22;
constexpr s32 grade_display_frames = 90;    // a graded word is shown for frames 0..90

extern s32 g_stage_typing_time[2];          // frames spent typing graded words in the stage
extern s32 g_stage_typed_count[2];          // characters typed in them, one less per word
extern u8 g_level_points;                   // level points not yet turned into a level
extern u32 g_level_override_count;          // enemy waves left before the level is restored
extern u32 g_level_override_level;
extern u8 g_banner_next_ticket;             // both wrap at 256; equality is all that is compared
extern u8 g_banner_serving;

// The speed and the grade by typing time of a word typed in `frames` with the given value. A
// value of 0 takes no time at all to be worth nothing: speed 10, grade E.
struct grade_figures {
    s32 speed;   // 10..100
    s32 grade;   // grade_s .. grade_e
};
grade_figures grade_word_figures(u32 frames, u32 value);

// Kinds 0 (lock flash) and 3 (graded word) make a task, as a child of the target so that it
// ends with it; other kinds make nothing. Null when nothing was made.
task_header* grade_result_create(word_target* target, u32 kind, u32 player);
void grade_word_shatter(word_target* target);

void grade_speed_reset_stage();
void grade_speed_add_stage(u32 player);
s32 grade_speed_load_totals(u32 player);
s32 grade_speed_value(u32 player);          // characters a minute over 4.7; 0 without time
s32 grade_speed_rank(u32 player);           // 0 (800 and more) .. 4
void grade_level_points(s32 grade);

void hud_banner_reset();
void hud_banner_queue(const actor* object);        // outside scene 5; labels from its hit bits
void hud_banner_queue_high(const actor* object);   // 160 pixels higher, no labels, every scene
void hud_banner_queue_player(u32 player);          // outside scene 5: kind 1 with the player's label
void typing_level_override_tick();
