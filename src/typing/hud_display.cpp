// HUD display of the meters, the combo counter, the extra-life animation and the grade marks.
#include "hud_display.h"

#include <cmath>
#include <cstddef>

#include "framework_services.h"
#include "game_state.h"
#include "hud_meter.h"
#include "panel_model_content.h"
#include "speed_figure_pictures.h"
#include "typing_player.h"
#include "typing_services.h"

namespace {

// Draws the stage HUD from the meter and combo arrays that hud_meter.cpp keeps. Most elements
// follow one path: a rule step updates the arrays, hud_placement_at turns a pixel offset into a
// view-space point, and a model routine builds its own matrix from that point. The counter, gauge
// and points label draws run their rule step themselves, so a second call in a frame advances the
// state twice. The extra-life animation runs as a task of its own, while the speed figure projects
// a placement back to pixels and draws sprites.
constexpr u32 user_hud_offset = offsetof(user_data, setting_10);   // signed: the HUD's lowering
constexpr f32 placement_depth = -30.0f;
constexpr f32 draw_unit = 0.2f;
// The unit multiplies both position and size, so perspective leaves the picture unchanged: depth
// -30 becomes -6 with draw_unit and -3 with glow_unit, which brings the glow nearer without
// enlarging it.
constexpr f32 glow_unit = 0.1f;
constexpr f32 scale_divisor = 2.5f;
// Pixels from the screen centre, with positive x to the left: 224 lands at 320 - 224 = 96 and -212
// at 532, while -132 puts both rows at 240 - 132 = 108 before the user's offset.
constexpr f32 counter_offsets[2][2] = { { 224, -132 }, { -212, -132 } };
constexpr f32 meter_offsets[2][2] = { { 310, -154 }, { -126, -154 } };
constexpr f32 three_digit_step = 1.15f;
constexpr f32 points_label_x[2] = { 92, 534 };
constexpr f32 points_label_y = 109;
// The counter's extent in model units (panel_model_content.h): the label's half-width, a
// digit's centre and half-width, and how far the label reaches below the placement.
constexpr f32 combo_label_half_width = 29 * 0.3f / 2;
constexpr f32 combo_digit_x = 1.44f, combo_digit_half_width = 1.25f;
constexpr f32 combo_low = 3.2f + panel_combo_drop + 7 * 0.3f / 2;

bool valid(u32 player) { return player < 2; }

// The setting is a signed byte, so a stored 0xFE raises the HUD by 2 instead of lowering it by
// 254.
f32 user_offset() { return f32(s8(g_user_data[user_hud_offset])); }

using model_draw_fn = void (*)(const hud_placement*, u32);
void draw_glow(const hud_placement* p, u32 model) { hud_model_draw_glow(model, p); }

// The three bars of a gauge over its frame, each on its own sort layer.
void meter_bars_draw(hud_placement* p, u32 player) {
    // This resets the whole placement, so whatever scale or alpha the caller had set is lost.
    hud_placement_at(p, meter_offsets[player][0], meter_offsets[player][1]);
    const f32 capacity = g_meter_capacity[player];
    render_set_model_layer(8);
    hud_model_draw(p, hud_model_gauge_frame);
    render_set_model_layer(9);
    // The fill is a horizontal scale: a target of 25 in a capacity of 50 draws the bar at 0.5. A
    // capacity of 0 gives an empty bar instead of a division by zero.
    p->scale_x = capacity != 0 ? g_meter_target[player] / capacity : 0.0f;
    hud_model_draw(p, hud_model_gauge_target);
    render_set_model_layer(10);
    p->scale_x = capacity != 0 ? g_meter_shown[player] / capacity : 0.0f;
    hud_model_draw(p, hud_model_gauge_shown);
    render_set_model_layer(8);
    p->scale_x = 1.0f;
}

// The model stack a HUD element is drawn from: the view itself, scaled down so that the models
// sit between the camera and the near scene; the caller's matrix is kept.
void place(f32 unit, const hud_placement* p, f32 x_offset) {
    // The push is left open here; each caller must end with matrix_pop(1) once its model is drawn.
    matrix_push(nullptr);
    matrix_identity();
    matrix_translate(unit * (p->x + x_offset), unit * p->y, unit * p->z);
}

} // namespace

void hud_placement_at(hud_placement* p, f32 a, f32 b) {
    // Dividing by the focal scale cancels the projection, so the offsets stay pixel distances at
    // any field of view. With a focal scale of 0 the offsets collapse to the centre.
    const f32 k = g_focal_scale != 0 ? -30.0f / g_focal_scale : 0.0f;
    p->x = a * k;
    p->y = b * k - user_offset() / 24.0f;
    p->z = placement_depth;
    p->scale = p->alpha = 1.0f;
    p->parameter = 0.0f;
    p->scale_x = p->scale_y = 1.0f;
}

void hud_model_draw(const hud_placement* p, u32 model) {
    render_set_lights_off(1);
    const f32 s = p->scale / scale_divisor;
    place(draw_unit, p, 0.0f);
    matrix_scale(draw_unit * p->scale_x * s, draw_unit * p->scale_y * s, draw_unit * s);
    model_draw_alpha(model, p->alpha);
    matrix_pop(1);
    render_set_lights_off(0);
}

// Draws with overridden blend factors, and the two -1 calls must follow or later models would keep
// them. Unlike hud_model_draw, it ignores scale_x and scale_y.
void hud_model_draw_glow(u32 model, const hud_placement* p) {
    render_set_lights_off(1);
    render_override_src_blend(0x400000);
    render_override_dst_blend(0x1000000);
    const f32 s = p->scale / scale_divisor;
    place(glow_unit, p, 0.0f);
    matrix_scale(glow_unit * s, glow_unit * s, glow_unit * s);
    model_draw_alpha(model, p->alpha);
    matrix_pop(1);
    render_override_src_blend(-1);
    render_override_dst_blend(-1);
    render_set_lights_off(0);
}

void hud_model_draw_turned(hud_placement* p, u32 model, s32 angle, f32 x_offset, f32 scale_factor) {
    render_set_lights_off(1);
    const f32 s = scale_factor * p->scale / scale_divisor;
    place(draw_unit, p, x_offset);
    matrix_rotate_y(angle);
    matrix_scale(draw_unit * p->scale_x * s, draw_unit * p->scale_y * s, draw_unit * s);
    // The change is written to the caller's placement, so later draws from the same placement use
    // 0.99 as well.
    if (p->alpha > 0.95f) p->alpha = 0.99f;
    model_draw_alpha(model, p->alpha);
    matrix_pop(1);
    render_set_lights_off(0);
}

void hud_combo_counter_draw(hud_placement* p, u32 player) {
    if (!valid(player)) return;
    s32 c = typing_player_combo(player);
    // Must run before the arrays are read below: it sets the pop and ending values for this
    // frame's count.
    hud_combo_state_step(player, c, 1);
    hud_placement_at(p, counter_offsets[player][0], counter_offsets[player][1]);
    if (g_combo_ending[player]) {
        // The ended mark blinks 8 frames on, 8 off while the ending runs.
        if (g_combo_pop[player] & 8) hud_model_draw(p, hud_model_combo_ended);
        return;
    }
    // While the pop counter runs after a change of count, the label and digits are drawn with the
    // glow.
    const model_draw_fn draw = g_combo_pop[player] != 0 ? draw_glow : hud_model_draw;
    if (c < 0) c = 0;
    // Stage 7 area 13 shows three digits at any count, so 5 reads 005 there.
    if ((g_stage == 7 && g_area == 13) || c > 99) {
        if (c > 999) c = 999;
        // Player 1's row starts one step left, so that its last digit ends where a two-digit row's
        // would; player 0's row grows to the right instead.
        if (player == 1) p->x -= three_digit_step;
        draw(p, hud_model_combo_label);
        draw(p, hud_model_digit_lead + u32(c / 100) % 10);
        draw(p, hud_model_digit + u32(c / 10) % 10);
        // The tens and units use the same digit models, which carry the same offset, so the units
        // need this step to avoid landing on the tens.
        p->x += three_digit_step;
        draw(p, hud_model_digit + u32(c) % 10);
    } else {
        // The digit models carry their own offsets from the placement.
        draw(p, hud_model_combo_label);
        draw(p, hud_model_digit + u32(c) % 10);
        draw(p, hud_model_digit_lead + u32(c / 10));
    }
}

screen_rect hud_combo_counter_rect(u32 player) {
    hud_placement p{};
    hud_placement_at(&p, counter_offsets[valid(player) ? player : 0][0], counter_offsets[valid(player) ? player : 0][1]);
    // The label is the widest part and hangs lowest; a third digit stands one step to the right
    // (player 1's row first moves a step left).
    const f32 u = 1.0f / scale_divisor;
    f32 left = -combo_label_half_width * u, right = combo_label_half_width * u;
    // With u = 0.4 the label reaches 1.74 units to each side. Player 1's left edge becomes -2.89,
    // and player 0's right edge becomes 2.69 * 0.4 + 1.15 = 2.226.
    if (player == 1) left -= three_digit_step;
    else right = std::fmax(right, (combo_digit_x + combo_digit_half_width) * u + three_digit_step);
    const f32 F = g_focal_scale;
    if (F == 0) return {};
    // The inverse of hud_placement_at: z is -30, so a larger x moves right and a larger y moves up
    // the screen.
    auto sx = [&](f32 x) { return 320 - F * x / p.z; };
    auto sy = [&](f32 y) { return 240 + F * y / p.z; };
    return { sx(p.x + left), sy(p.y), sx(p.x + right), sy(p.y - combo_low * u) };
}

void hud_combo_gauge_draw(hud_placement* p, u32 player) {
    if (!valid(player)) return;
    hud_combo_gauge_step(player);
    meter_bars_draw(p, player);
}

void hud_points_gauge_draw(hud_placement* p, u32 player) {
    if (!valid(player)) return;
    hud_points_gauge_step(player);
    meter_bars_draw(p, player);
}

void hud_streak_gauge_draw(hud_placement* p, u32 player) {
    if (!valid(player)) return;
    hud_streak_gauge_step(player);
    meter_bars_draw(p, player);
}

void hud_points_label_draw(hud_placement* p, u32 player) {
    if (!valid(player)) return;
    // The display state follows the points target; a fall to 0 shows no ending here.
    hud_combo_state_step(player, s32(g_meter_target[player]), 0);
    hud_placement_at(p, meter_offsets[player][0], meter_offsets[player][1]);
    // The sprite takes pixels, so the user's offset is added directly here, while the models
    // subtract it in view units.
    sprite_draw(hud_points_label_picture, points_label_x[player], points_label_y + user_offset(), 1.0f, 1.0f, 1.0f,
                0, 10);
}

void hud_extra_life_anim_run(task_header* task) {
    hud_extra_life_task& a = *reinterpret_cast<hud_extra_life_task*>(task);
    // Nothing is drawn and the frame does not advance until the delay has run out.
    if (a.delay != 0) {
        --a.delay;
        return;
    }
    matrix_push(nullptr);
    matrix_identity();
    matrix_translate(0.1f * a.x, 1.597f, -5.12f);
    matrix_rotate_z(32768);
    matrix_scale(0.1f, 0.1f, 0.1f);
    model_draw_alpha(a.model_base + u32(a.frame), a.alpha);
    matrix_pop(1);
    if (a.frame == 15 && a.alpha >= 0.99f) sound_play_cue(hud_extra_life_cue);
    // The test follows the draw, so frames 0 to 50 are all shown before the task ends.
    if (++a.frame > hud_extra_life_last_frame) task_end_current();
}

void hud_extra_life_anim_start(u32 player) {
    if (!valid(player)) return;
    task_header* task = task_create(hud_extra_life_anim_run, sizeof(hud_extra_life_task));
    if (!task) return;
    task_clear_work(task);
    hud_extra_life_task& a = *reinterpret_cast<hud_extra_life_task*>(task);
    a.x = player == 0 ? -18.79f : 18.79f;
    a.model_base = hud_model_extra_life[player];
    a.frame = 0;
    a.delay = 0;
    a.alpha = 1.0f;
}

void hud_draw_gauge_model(f32 percent) {
    // The comparison is exact and keeps no memory: each call given 100 starts another animation
    // task.
    if (percent == 100.0f) hud_extra_life_anim_start(0);
    hud_placement p{};
    hud_placement_at(&p, meter_offsets[0][0], meter_offsets[0][1]);
    p.scale_x = percent / 100.0f;
    render_set_model_layer(10);
    hud_model_draw(&p, hud_model_gauge_shown);
    render_set_model_layer(8);
}

void hud_draw_two_digits(hud_placement* p, s32 value, u32 glow, u32 force_tens) {
    if (value < 0) value = 0;
    if (value > 99) value = 99;   // one leading digit model per tens digit
    const model_draw_fn draw = glow ? draw_glow : hud_model_draw;
    // A value of 7 draws only its units digit unless force_tens is set, which adds a leading 0.
    if (value >= 10 || force_tens) draw(p, hud_model_digit_lead + u32(value / 10));
    draw(p, hud_model_digit + u32(value % 10));
}

void hud_grade_mark_draw(hud_placement* p, s32 grade, s32 speed) {
    if (!p) return;
    render_set_tint(1.0f, 1.0f, 1.0f);
    hud_panel_clamp_to_screen(p, 8);
    const bool speed_lesson = g_stage == 9 && g_area == 1;
    if (!speed_lesson) {
        const f32 scale = p->scale, z = p->z;
        // The base is drawn smaller and slightly farther away than the frame and grade. Scale and
        // depth are put back before those are drawn from the same placement.
        p->scale = scale * 0.75f;
        p->z = z - 0.01f;
        hud_model_draw(p, hud_model_grade_base[p->parameter == 0.0f ? 0 : 1]);
        p->scale = scale;
        p->z = z;
    }
    // This also guards the index into hud_model_grades, and it applies to the speed lesson too: a
    // grade outside 0..5 hides the speed figure.
    if (grade < 0 || grade >= 6) return;
    if (speed_lesson) {
        hud_draw_speed_number(speed, p);
        return;
    }
    hud_model_draw(p, hud_model_grade_frame);
    hud_model_draw(p, hud_model_grades[grade]);
}

void hud_draw_speed_number(s32 value, const hud_placement* p) {
    if (!p || p->z == 0.0f) return;
    if (value < 0) value = 0;
    if (value > 999) value = 999;   // three digit pictures at most
    const f32 f = g_focal_scale;
    // Projects the placement back to pixels, hence the check for a zero depth above. The height is
    // taken from 200, which is 40 pixels above the screen centre.
    f32 x = 320.0f - p->x * f / p->z + (1.0f - p->scale_x) * 32.0f;
    const f32 y = f * p->y / p->z + 200.0f;
    const f32 w = f32(s32(15.0f * p->scale_x));
    // From 100 up the ink alternates on odd and even frames; 80 to 99 and anything below 80 each
    // have a steady ink.
    const u32 base = value >= 100 ? ((g_frame_count & 1) ? speed_figure_ink_blink : speed_figure_ink_fast)
                     : value >= 80  ? speed_figure_ink_good
                                    : speed_figure_ink_plain;
    sprite_params sp{};
    sp.y = y;
    sp.depth = 0.99f;
    sp.scale_x = p->scale_x;
    sp.scale_y = p->scale_y;
    sp.u0 = sp.v0 = 0.0f;
    sp.u1 = sp.v1 = 1.0f;
    sp.colour = 0;
    sp.alpha = p->alpha > 0.99f ? 0.99f : p->alpha;
    sp.blend = -1;
    sp.flags = 10;
    const auto digit = [&](s32 d) {
        // Each digit's picture lies four ids after the one before, so digit 3 is base + 12.
        sp.picture = s32(base + 4u * u32(d));
        sp.x = x;
        sprite_draw_params(sp);
        x += w;
    };
    // An omitted leading digit moves the start half a digit left, so the figure stays centred.
    if (value >= 100) digit(value / 100);
    else x -= w / 2;
    if (value >= 10) digit(value / 10 % 10);
    else x -= w / 2;
    digit(value % 10);
}
