// What the stage HUD shows of the meters: the combo counter, the three gauges, the points
// label, the extra-life animation, the grade marks over finished words and the speed figure of
// one lesson. Everything but the two pictures is a model of the bank drawn in view space in
// front of the camera from a hud_placement; the rules that decide what the meters hold are in
// hud_meter.h.
#pragma once

#include "extra_life_model_content.h"
#include "screen_rect.h"
#include "task_tree.h"
#include "typing_records.h"
#include "wq_types.h"

// Model ids.
constexpr u32 hud_model_combo_label = 7463;
constexpr u32 hud_model_digit_lead = 7464;    // 7464..7473: leading digits
constexpr u32 hud_model_digit = 7474;         // 7474..7483: the other digits
constexpr u32 hud_model_combo_ended = 7431;
constexpr u32 hud_model_gauge_frame = 7308;
constexpr u32 hud_model_gauge_target = 7307;
constexpr u32 hud_model_gauge_shown = 7306;
constexpr u32 hud_model_extra_life[2] = { extra_life_model_base[0], extra_life_model_base[1] };   // + frame
constexpr u32 hud_model_grade_base[2] = { 7073, 7081 };
constexpr u32 hud_model_grade_frame = 7487;
constexpr u32 hud_model_grades[6] = { 7493, 7488, 7489, 7490, 7491, 7492 };   // S..E
constexpr u32 hud_points_label_picture = 2100;
constexpr u32 hud_extra_life_cue = 0x3B17A9;
constexpr s32 hud_extra_life_last_frame = extra_life_last_frame;

// The extra-life animation's task.
struct hud_extra_life_task {
    task_header task;
    f32 x;
    u32 model_base;
    s32 frame;
    s32 delay;
    f32 alpha;
};

// Fills a placement for a point (a, b) pixels from the screen centre (b negative is above),
// lowered by the user's HUD offset; scale, alpha and factors 1.0, parameter 0.
void hud_placement_at(hud_placement* placement, f32 a, f32 b);

void hud_model_draw(const hud_placement* placement, u32 model);
void hud_model_draw_glow(u32 model, const hud_placement* placement);
// An alpha above 0.95 is stored back as 0.99.
void hud_model_draw_turned(hud_placement* placement, u32 model, s32 angle, f32 x_offset, f32 scale_factor);

// One frame of each HUD element of a player; the placement is scratch space they fill.
void hud_combo_counter_draw(hud_placement* placement, u32 player);
void hud_combo_gauge_draw(hud_placement* placement, u32 player);
// Where a player's combo counter lies on the screen, three digits or two (or its END mark).
screen_rect hud_combo_counter_rect(u32 player);
void hud_points_label_draw(hud_placement* placement, u32 player);
void hud_points_gauge_draw(hud_placement* placement, u32 player);
void hud_streak_gauge_draw(hud_placement* placement, u32 player);

void hud_extra_life_anim_start(u32 player);
void hud_extra_life_anim_run(task_header* task);
void hud_draw_gauge_model(f32 percent);   // the timeline scene's bar; 100 starts player 0's animation
void hud_draw_two_digits(hud_placement* placement, s32 value, u32 glow, u32 force_tens);

// A finished word's mark: the player's base, then the grade (0..5, S..E; others show no grade)
// in its frame, or the speed figure on stage 9 area 1.
void hud_grade_mark_draw(hud_placement* placement, s32 grade, s32 speed);
void hud_draw_speed_number(s32 value, const hud_placement* placement);
