/*
 * Drives a board that can be shot repeatedly, as a task with one state per phase: lying, rising,
 * upright, flying, tipping. Each update checks the script section, advances the state, draws, and
 * only then refreshes the view position and registers the collision body, because drawing a
 * tipping board also works out its centre. Hits count only while the board stands upright; the
 * bits are cleared every frame, so one that arrives in another state is dropped. A hit also starts
 * a separate short task that plays the marker.
 */
#include "flip_target.h"

#include <cstring>

#include "camera_slots.h"
#include "collision_manager.h"
#include "framework_services.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "panel_layout.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "target_slots.h"
#include "task_tree.h"
#include "typing_records.h"
#include "word_target.h"
#include "actor_registry.h"
#include "wq_math.h"

namespace {

constexpr f32 start_y = -9.2769f;
constexpr f32 start_z = -538.8f;
constexpr f32 rise_start = 0.8f;
constexpr f32 rise_step = 0.025f;   // rise_start / flip_rise_frames
// Per frame. A hit gives an upward speed of 0.6, which turns negative on the 23rd flying frame,
// after a climb of about 6.3 units.
constexpr f32 gravity = 0.02722f;
constexpr s32 upright = 0x4000;
// At 0x200 a frame a quarter turn takes 32 frames.
constexpr s32 settle_speed = 0x200;
constexpr u16 short_life_area = 3;
constexpr u32 hit_bits = actor_hit_player0 | actor_hit_player1 | actor_hit_this_frame;

flip_target* target_of(task_header* task) { return reinterpret_cast<flip_target*>(task); }

// An index outside the slots falls back to slot 0.
const camera_slot& current_camera() { return g_camera_slots[g_camera_index < camera_slot_count ? g_camera_index : 0]; }

// The remainder is 0 to 1024, giving a speed from -512 to 512 with both ends included.
s32 random_speed() { return s32(u32(wqRand(0, 32767)) % 1025) - 512; }

// Must run from the target's own update, since it ends the current task. A word and its slot are
// given up only if the actor has them, and the table index is checked before the entry is emptied.
void end_target(flip_target& t) {
    actor& a = t.body;
    if (target_is_word_actor(&a.task) && a.target_index != -1) {
        target_release_word(&a);
        target_slot_remove(&a);
    }
    a.flags = (a.flags & ~actor_alive) | actor_ended | actor_no_collision;
    if ((a.aux_flags & actor_aux_has_target_index) && a.target_index >= 0 && u32(a.target_index) < target_table_size)
        g_target_table[a.target_index] = nullptr;
    task_end_current();
}

void take_hit(flip_target& t) {
    sound_play_cue(flip_target_hit_cue);
    t.vel_y = 0.6f;
    t.state = flip_flying;
    t.pitch_speed = random_speed();
    t.roll_speed = random_speed();
    // The division truncates. A speed of 500 gets a brake of -15 and passes zero on the 34th
    // frame, while a speed below 32 gets no brake and stays constant.
    t.pitch_brake = -(t.pitch_speed / 32);
    t.roll_brake = -(t.roll_speed / 32);
    hit_marker_at_aim((t.body.flags & actor_hit_player0) ? 0 : 1, t);
}

// Turns a corner by yaw, roll and pitch in the same order as draw, so the corner tested against
// the ground is the one seen. With no room on the matrix stack the unturned corner is returned.
void turn_corner(const flip_target& t, u32 c, f32 out[3]) {
    const f32 in[3] = { flip_target_corners[c][0], flip_target_corners[c][1], 0.0f };
    if (!matrix_push(nullptr)) {
        std::memcpy(out, in, sizeof in);
        return;
    }
    matrix_identity();
    matrix_rotate_y(t.yaw);
    matrix_rotate_z(t.roll);
    matrix_rotate_x(t.pitch);
    matrix_transform_point(in, out);
    matrix_pop(1);
}

void fly(flip_target& t) {
    t.vel_y -= gravity;
    t.pitch_speed += t.pitch_brake;
    t.roll_speed += t.roll_brake;
    t.pitch += t.pitch_speed;
    t.roll += t.roll_speed;
    t.pos[1] += t.vel_y;
    // Corners are tested only on the way down; a board that has just been hit still stands near
    // the ground and would land at once.
    if (!(t.vel_y < 0.0f)) return;
    for (u32 c = 0; c < 4; ++c) {
        f32 p[3];
        turn_corner(t, c, p);
        if (!(p[1] + t.pos[1] < g_ground_height + 0.2f)) continue;
        // The last touching corner wins.
        t.pivot[0] = t.pos[0] + p[0];
        t.pivot[1] = g_ground_height;
        t.pivot[2] = t.pos[2] + p[2];
        // Each axis turns toward its rest value, a quarter turn for pitch and 0 for roll, from
        // whichever side it landed on.
        t.pitch_speed = t.pitch <= upright ? settle_speed : -settle_speed;
        t.roll_speed = t.roll <= 0 ? settle_speed : -settle_speed;
        ++t.bounces;
        t.corner = s32(c);
        t.state = flip_tipping;
    }
}

// Turns the board about its corner until it stands. An axis has arrived when its step crosses the
// rest value; it is then set to that value exactly, since steps of 0x200 would seldom hit it.
void tip(flip_target& t) {
    const s32 old_pitch = t.pitch, old_roll = t.roll;
    t.pitch += t.pitch_speed;
    t.roll += t.roll_speed;
    if ((t.pitch_speed > 0 && old_pitch < upright && t.pitch >= upright) ||
        (t.pitch_speed < 0 && old_pitch > upright && t.pitch <= upright)) {
        ++t.bounces;
        t.pitch_speed = 0;
        t.pitch = upright;
    }
    if ((t.roll_speed > 0 && old_roll < 0 && t.roll >= 0) || (t.roll_speed < 0 && old_roll > 0 && t.roll <= 0)) {
        ++t.bounces;
        t.roll_speed = 0;
        t.roll = 0;
    }
    // The landing counts one and each settled axis one more. A landing on two corners counts two,
    // so the first axis to settle ends the tipping and the other is snapped into place.
    if (t.bounces >= 3) {
        t.pitch = upright;
        t.roll = 0;
        t.pitch_speed = t.roll_speed = 0;
        t.bounces = 0;
        t.state = flip_upright;
    }
}

// The model is drawn a second time after half a turn, to show a face on the other side. Matrix
// calls accumulate, so the scale affects only what is drawn after it: both copies with
// scale_first, otherwise the second.
void draw_board_pair(bool scale_first) {
    if (scale_first) matrix_scale(1.0f, 1.25f, 1.0f);
    model_draw(flip_target_model);
    matrix_rotate_y(0x8000);
    if (!scale_first) matrix_scale(1.0f, 1.25f, 1.0f);
    model_draw(flip_target_model);
}

void draw(flip_target& t) {
    if (!matrix_push(nullptr)) return;
    if (t.state == flip_tipping && t.corner >= 0 && t.corner < 4) {
        // Starting from the identity keeps this chain in world space, which lets the centre be
        // read back below before the view is multiplied in.
        matrix_identity();
        matrix_translate(t.pivot[0], t.pivot[1], t.pivot[2]);
        matrix_rotate_y(t.yaw);
        matrix_rotate_z(t.roll);
        matrix_rotate_x(t.pitch);
        // Moves the touching corner to the origin of the rotation, so it stays on the pivot while
        // the rest of the board swings.
        matrix_translate(-flip_target_corners[t.corner][0], -flip_target_corners[t.corner][1], 0.0f);
        // The board turns about the corner; where its centre comes to lie is its position.
        matrix_get_position(t.pos);
        matrix_multiply_right(current_camera().view);
        draw_board_pair(true);
    } else {
        matrix_translate(t.pos[0], t.pos[1], t.pos[2]);
        matrix_rotate_y(t.yaw);
        matrix_rotate_z(t.roll);
        matrix_rotate_x(t.pitch);
        if (t.state == flip_lying || t.state == flip_rising) matrix_translate(0.0f, 3.0f, 0.0f);
        draw_board_pair(false);
    }
    matrix_pop(1);
}

} // namespace

// The board starts flat because the cleared record leaves pitch, yaw and roll at 0.
flip_target* flip_target_create(f32 x) {
    task_header* task = task_create(flip_target_update, sizeof(flip_target));
    if (!task) return nullptr;
    task_clear_work(task);
    flip_target& t = *target_of(task);
    t.pos[0] = x;
    t.pos[1] = start_y;
    t.pos[2] = start_z;
    t.section = g_script_section;
    t.rise = rise_start;
    t.state = flip_lying;
    t.body.radius = 3.0f;
    t.body.flags = actor_alive;
    t.body.target_index = -1;
    t.body.focus_index = 255;
    t.corner = -1;
    t.bounces = 0;
    // A signal raised before this point is lost, so the board must be created before the pack
    // starts to move. Creating another one also withdraws the signal from a board still lying.
    g_pack_started = 0;
    t.life = g_area == short_life_area ? 0 : 1;
    return &t;
}

void flip_target_update(task_header* task) {
    flip_target& t = *target_of(task);
    if (g_script_section != t.section) {
        // The limit is 1 change for life 0 and 3 for life 1, and the target ends on the change
        // that goes past it.
        if (++t.section_changes > 2 * t.life + 1) {
            end_target(t);
            return;
        }
        t.section = g_script_section;
    }
    switch (t.state) {
    case flip_lying:
        if (g_pack_started) t.state = flip_rising;
        break;
    case flip_rising:
        if (t.pitch < upright) {
            // Eleven steps of 0x600 bring the pitch to 0x4200, and the last seven of them also
            // turn the yaw, to 0x1c0.
            t.pitch += 0x600;
            if (t.pitch > 0x1800) t.yaw += 0x40;
        }
        // Counted in steps rather than by a shrinking float: 0.8 less 32 steps of 0.025 must
        // reach 0 on the 32nd frame, which repeated float subtraction misses by a rounding.
        ++t.rise_frames;
        t.rise = rise_start - rise_step * f32(t.rise_frames);
        if (t.rise_frames < flip_rise_frames) {
            t.pos[2] += t.rise;
        } else {
            // The 31 frames before add up to 12.4 units, so with this step the board moves 15.4 in
            // z. From here on draw no longer shifts it 3 units along its own y.
            t.pos[2] += 3.0f;
            t.state = flip_upright;
        }
        break;
    case flip_upright:
        if (t.body.flags & actor_hit_this_frame) take_hit(t);
        break;
    case flip_flying:
        fly(t);
        break;
    case flip_tipping:
        tip(t);
        break;
    default:
        break;
    }
    draw(t);
    // Both hit bits go with the frame's hit: a bit left over would name the wrong shooter of
    // the next hit's marker.
    t.body.flags &= ~hit_bits;
    // Has to follow draw, which rewrites pos while the board tips.
    matrix_transform_point(t.pos, t.body.view_pos);
    collide_register_body(&t.body);
}

void hit_marker_at_aim(s32 player, const flip_target& target) {
    if (player < 0 || player > 1) return;
    task_header* task = task_create(hit_marker_update, sizeof(hit_marker));
    if (!task) return;
    task_clear_work(task);
    hit_marker& m = *reinterpret_cast<hit_marker*>(task);
    // This is the depth from the end of the target's previous update, because view_pos is
    // refreshed after the state step that calls here.
    const f32 d = target.body.view_pos[2];
    const f32 focal = g_focal_scale != 0.0f ? g_focal_scale : 1.0f;
    // Undoes the perspective division: with a focal scale of 2, an aim of 0.5 and a depth of -100,
    // x becomes 25.
    const f32 view[3] = { -g_players[player].aim_x * d / focal, -g_players[player].aim_y * d / focal, d };
    if (matrix_push(current_camera().world)) {
        matrix_transform_point(view, m.pos);
        matrix_pop(1);
    } else {
        std::memcpy(m.pos, view, sizeof view);
    }
    // The aim gives x and y, but the marker is pinned to the board's own z.
    m.pos[2] = target.pos[2];
    m.frame = s16(hit_marker_first_model);
    m.scale = hit_marker_scale;
}

void hit_marker_update(task_header* task) {
    hit_marker& m = *reinterpret_cast<hit_marker*>(task);
    // The frame advances before drawing, so the first model shown is 3689 and the marker lasts 14
    // frames.
    if (++m.frame > s16(hit_marker_last_model) || m.frame < s16(hit_marker_first_model)) {
        task_end_current();
        return;
    }
    if (!matrix_push(nullptr)) return;
    matrix_translate(m.pos[0], m.pos[1], m.pos[2]);
    matrix_clear_rotation();
    matrix_scale(m.scale, m.scale, m.scale);
    model_draw(u32(m.frame));
    matrix_pop(1);
}
