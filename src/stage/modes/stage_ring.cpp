#include "stage_select.h"

#include <cmath>

#include "actor_record.h"
#include "actor_toolbox.h"
#include "game_state.h"
#include "keyboard_input.h"
#include "render_states.h"
#include "resource_queue.h"
#include "sound_cues.h"
#include "sprites.h"
#include "stage_services.h"
#include "wq_math.h"

namespace {

constexpr f32 degrees_per_frame = 60.0f / f32(select_turn_frames);
constexpr f32 radians_per_degree = 3.14159265f / 180.0f;
constexpr u32 picture_centred = 0xA;   // anchored at the picture's centre
constexpr u32 layer_stages = 15;
constexpr s32 depth_always = 8;
constexpr f32 ring_radius_x = 204.0f;
constexpr f32 ring_radius_y = 40.0f;

// The shown stage's name fades out over the first third of a turn, is gone in the middle
// third (where it becomes the stage turned to) and fades in over the last.
f32 name_alpha() {
    const f32 p = std::fabs(g_select.step);
    if (p < 8.0f) return 1.0f - p / 8.0f;
    if (p < 16.0f) {
        g_select.shown_stage = g_stage;
        return 0.0f;
    }
    if (p < 24.0f) return (p - 16.0f) / 8.0f;
    return 1.0f;
}

void turn_angles() {
    for (f32& a : g_select.ring_angle) {
        if (g_select.rotation == select_rotate_right) {
            a += degrees_per_frame;
            if (a >= 360.0f) a -= 360.0f;
        } else if (g_select.rotation == select_rotate_left) {
            a -= degrees_per_frame;
            if (a < 0.0f) a += 360.0f;
        }
    }
}

void draw_ring(const actor& self) {
    const f32 x = self.pos[0], y = self.pos[1], z = self.pos[2];
    for (u32 i = 0; i < select_stage_count; ++i) {
        const f32 angle = g_select.ring_angle[i];
        f32 s = 0.0f, c = 1.0f;
        wqSinCos(&s, &c, angle * radians_per_degree);
        const f32 scale = 1.0f - (1.0f - c) * 0.1775f;
        const bool front = angle < 0.1f || angle > 360.0f - 0.1f;
        const f32 alpha = front ? 1.0f : (c + 1.0f) / 2.0f;
        const f32 px = x + ring_radius_x * s, py = y + ring_radius_y * c;
        sprite_draw_alpha(select_stage_picture0 + i, px, py, z - 20.0f * c + 21.0f, scale, scale, alpha, picture_centred);
        const u32 state = g_stage_states[i];
        if (state == select_stage_played || state == select_stage_locked)
            sprite_draw_alpha(state == select_stage_played ? select_overlay_played : select_overlay_locked, px, py,
                              z - 20.0f * c + 20.5f, scale, scale, alpha, picture_centred);
    }
    // The base and the name lie nearer than every stage.
    sprite_draw_alpha(select_ring_base, x, y + 184.0f, z + 0.1f, 1.0f, 1.0f, 1.0f, picture_centred);
    f32 alpha = name_alpha();
    const u32 shown = g_select.shown_stage < select_stage_count ? g_select.shown_stage : 0;
    if (g_stage_states[shown] != select_stage_open) alpha *= 0.5f;
    sprite_draw_alpha(select_name_picture0 + shown, x, y + 179.0f, z, 1.0f, 1.0f, alpha, picture_centred);
}

// Game mode 1 offers the collection tally above the ring.
void tally_prompt() {
    if (g_game_mode != 1 || g_select.tally_countdown != 0) return;
    const bool asks = g_select.timer < select_timer_hold_below && g_select.rotation == 0 && select_pressed(pad_bit_up);
    sprite_draw_alpha(asks ? select_tally_prompt_pressed : select_tally_prompt, 252.0f, 118.0f, 0.1f, 1.0f, 1.0f, 1.0f, 0);
    if (!asks) return;
    sound_play_cue(select_cue_tally);
    g_select.tally_countdown = 1;
}

void step_turn() {
    if (g_select.rotation == 0) return;
    g_select.step += g_select.rotation == select_rotate_right ? 1.0f : -1.0f;
    const s32 p = s32(g_select.step);
    if (p == select_turn_frames || p == -select_turn_frames || p == 0) {
        g_select.rotation = 0;
        g_select.step = 0.0f;
        g_select.shown_stage = g_stage;
        select_ring_set_angles();
    }
}

void ring_run(task_header* task) {
    actor* a = reinterpret_cast<actor*>(task);
    if (g_select.tally_countdown != 0 || !g_select.question_done) return;
    if (g_select.choice == -1 && g_select.answer != 0) {
        // Everything of the ring lies on its layer, over the controller's menu panel, and is not
        // depth-tested against it (the panel lies nearest).
        render_set_sprite_layer(layer_stages);
        render_override_depth_func(depth_always);
        tally_prompt();
        turn_angles();
        draw_ring(*a);
        render_override_depth_func(-1);
        render_set_sprite_layer(0);
        step_turn();
    }
    // Checked whatever the choice: a ring left behind would draw over the next stage.
    if (!g_select.ring_active && g_select.rotation == 0) actor_kill(a);
}

} // namespace

void stage_ring_init(task_header* task) {
    actor* a = reinterpret_cast<actor*>(task);
    res_request_picture_group(select_ring_group);
    res_wait_models_pictures();
    a->pos[0] = 320.0f;
    a->pos[1] = 200.0f;
    a->pos[2] = 0.1f;
    g_stage = select_first_open_stage();
    g_select.shown_stage = g_stage;
    select_ring_set_angles();
    g_select.choice = -1;
    g_select.phase = 0;
    g_select.delay = select_any_played() ? 15 : 0;
    task->update = ring_run;
}
