/*
 * Runs a water creature that glides toward the camera, hops across the surface, then leaps at a
 * point near the camera and strikes a player. leaper_init reads the spawn data, fills the class
 * block and hands the task to leaper_update, which applies hits, runs the handler of the current
 * mode, draws and registers the body for collisions and focus. A creature that finds no free
 * attack point switches its task to leaper_leave_run; one that is shot is thrown up or floats at
 * once, sinks and ends. The attack points and the surface height are shared by all creatures and
 * are set up by a spawn of the setup kind, which makes no creature. Splashes, ripples and blood
 * are separate tasks that go on without the creature.
 */
#include "leaping_creature.h"

#include <cstring>
#include <iterator>

#include "actor_class.h"
#include "actor_record.h"
#include "actor_registry.h"
#include "actor_toolbox.h"
#include "angle_math.h"
#include "camera_slots.h"
#include "collision_manager.h"
#include "float_to_int.h"
#include "framework_services.h"
#include "game_state.h"
#include "game_update.h"
#include "hit_effects.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "panel_layout.h"
#include "player_records.h"
#include "render_states.h"
#include "scene_lights.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "target_slots.h"
#include "task_tree.h"
#include "typing_player.h"
#include "typing_records.h"
#include "user_data.h"
#include "word_target.h"
#include "wq_kernel.h"
#include "wq_math.h"

// Nonzero marks an attack point as taken. The holder's index is in its block's attack_slot, and
// free_slot gives it back.
u32 g_leaper_attack_slots[leaper_attack_slot_count] = {};
// World height of the water, set by the setup spawn. Splashes, shadows, floating bodies and the
// below-surface test are all measured from it.
f32 g_leaper_surface_y = 0.0f;

namespace {

constexpr u32 leaper_word_class = 0x20000014;
constexpr f32 reach_distance = 8.0f;
constexpr f32 lost_distance = 200.0f;
constexpr s32 hop_frames = 80;
// 80 steps of 819 make 65520, just short of the 65536 units of a full turn, so one hop covers one
// sine period.
constexpr s32 hop_phase_step = 819;
constexpr s32 give_up_frames = 60;
constexpr s32 knock_limit = 6400;
constexpr u32 splash_first = 5036, splash_last = 5065;
constexpr u32 ripple_model = 2990;
constexpr u32 blood_first = 64, blood_last = 88;
constexpr s16 knocked_model_scene6 = 2988, floated_model_scene6 = 2989;
constexpr s32 ripple_frames = 60;
constexpr u8 scene_with_blood = 6;

// Attack points in the camera's frame (y raised by 1.0 for kind 2); slots 0 and 1 attack
// player 0 in a two-player game, 2 and 3 player 1.
constexpr f32 attack_points[leaper_attack_slot_count][3] = {
    { -1.5f, 0.0f, -6.0f }, { -1.5f, -2.0f, -6.0f }, { 1.5f, 0.0f, -6.0f }, { 1.5f, -2.0f, -6.0f } };

f32 sin16(s32 a) { return wqSin(angle_to_radians(a)); }
// Angles run at 65536 units a turn. Going through u16 and s16 folds the result into -32768..32767;
// a quarter turn comes out as 16384.
s32 angle_of(f32 y, f32 x) { return s32(s16(u16(float_to_int(wqArcTan2(y, x) * 65536.0f / 6.2831854820251465f)))); }
u16 rand16() { return u16(wqRand(0, 0x7fff)); }

const f32* eye() { return camera_displayed_slot().pose.eye; }

bool word_scene() { return g_scene == scene_demo_play || g_scene == scene_stage_play || g_scene == scene_timeline; }

// The two enemy counters go down at different moments: g_enemy_count_b when the creature is hit,
// g_enemy_count when its body settles in the water or on the ground. Each path to the end has to
// lower both once, because finish lowers neither. The test stops the count at zero.
void uncount() {
    if (g_enemy_count) --g_enemy_count;
}
void uncount_b() {
    if (g_enemy_count_b) --g_enemy_count_b;
}

void free_focus(actor* a) {
    if (a->focus_index != 255) actor_focus_slot_release(a);
}

// The point is given back only by the creature that holds it.
void free_slot(leaper_block& b) {
    if (b.attack_slot >= 0 && u32(b.attack_slot) < leaper_attack_slot_count) g_leaper_attack_slots[b.attack_slot] = 0;
    // With -1 stored, a second call does nothing, so it cannot release a point that another
    // creature has taken since.
    b.attack_slot = -1;
}

void animate(leaper_block& b) {
    if (++b.frame_model > b.frame_last) b.frame_model = b.frame_first;
}

// Players locked on its word let go; the class block goes back; the creature ends.
void finish(actor* a) {
    if (a->target_index != -1 && target_is_word_actor(&a->task)) {
        // Both players are checked, since both may be locked on the same word. The locks go before
        // the slot is cleared so that none is left pointing at an emptied slot.
        for (u32 p = 0; p < 2; ++p)
            if (target_get_player_lock(p) == a->target_index) target_set_player_lock(-1, p);
        target_slot_clear(a->target_index);
    }
    task_free_block(a->class_block);
    a->class_block = nullptr;
    actor_kill(a);
}

// Effects: small tasks that draw themselves and end.
struct leaper_effect {
    // Has to stay the first member: effect() and the run functions cast between task_header and
    // leaper_effect pointers.
    task_header task;
    f32 pos[3];
    f32 scale;
    f32 alpha;
    s32 yaw;
    u32 model;
    s32 frames;
};

leaper_effect* effect(task_update_fn run, const f32 pos[3]) {
    task_header* t = task_create(run, sizeof(leaper_effect));
    if (!t) return nullptr;
    // The spawners fill only some of the fields. The ripple's frame counter, for one, is not set
    // by spawn_ripple and relies on this clearing to start at zero.
    task_clear_work(t);
    leaper_effect* e = reinterpret_cast<leaper_effect*>(t);
    std::memcpy(e->pos, pos, sizeof e->pos);
    return e;
}

void spawn_splash(const actor* a, f32 scale, bool loud) {
    // Placed at the surface height whatever the creature's own height, so a splash sits on the
    // water even when the body is above or below it.
    const f32 at[3] = { a->pos[0], g_leaper_surface_y - 0.4f, a->pos[2] };
    if (leaper_effect* e = effect(leaper_splash_run, at)) {
        e->scale = scale;
        e->yaw = camera_displayed_yaw();
        e->model = splash_first;
    }
    // Outside the test on purpose of order: the cue plays even when no effect task could be made.
    sound_play_cue(loud ? leaper_splash_loud_cue : leaper_splash_quiet_cue);
}

void spawn_ripple(const actor* a, f32 scale) {
    const f32 at[3] = { a->pos[0], g_leaper_surface_y - 0.2f, a->pos[2] };
    if (leaper_effect* e = effect(leaper_ripple_run, at)) {
        e->scale = scale;
        e->alpha = 1.0f;
    }
}

void spawn_blood(const actor* a) {
    if (g_scene != scene_with_blood || g_user_data[user_data_violence] >= 2) return;
    // view_pos is already in camera space, which is why leaper_blood_run resets the matrix to
    // identity before it translates. On a hit it still holds the value from the previous frame's
    // draw and register_body.
    if (leaper_effect* e = effect(leaper_blood_run, a->view_pos)) {
        e->scale = g_route == 1 ? 0.05f : 0.1f;
        e->model = blood_first;
    }
}

void pool_at(f32 x, f32 y, f32 z) {
    effect_place place = {};
    place.position[0] = x;
    place.position[1] = y;
    place.position[2] = z;
    effect_spawn_pool_at(place, 0.8f);
}

// Into the water, floating belly up from now on.
void start_floating(actor* a, leaper_block& b, s16 scene6_model) {
    b.mode = leaper_float;
    b.phase_speed = 1024.0f;
    b.phase = 0.0f;
    b.flight_dy = 0.2f;
    b.frame_model = g_scene == scene_with_blood ? scene6_model : s16(leaper_first_model);
    b.float_base_y = g_leaper_surface_y + 0.1f;
    b.move_vel[0] = 0.01f;
    b.move_vel[2] = -0.01f;
    b.yaw = wqRand(0, 0x7fff);
    b.spin = 64;
    b.mode_timer = 0;
    pool_at(a->pos[0], g_leaper_surface_y + 0.02f, a->pos[2]);
    spawn_splash(a, 0.8f, true);
}

// Puts the creature back at its home position and points it at the camera. It also resets alpha,
// the flags and hops_before_attack, so leaper_init has to call it before it stores the spawn's own
// values for these.
void aim_at_camera(actor* a, leaper_block& b) {
    std::memcpy(a->pos, b.home_pos, sizeof a->pos);
    b.mode_timer = 0;
    const f32 dx = eye()[0] - a->pos[0];
    const f32 dz = eye()[2] - a->pos[2];
    const f32 d = wqSqrt(dx * dx + dz * dz);
    // Straight below or above the camera there is no direction to take; a tiny drift avoids
    // dividing by zero.
    if (d == 0.0f) {
        b.move_vel[0] = b.move_vel[2] = 0.001f;
    } else {
        b.move_vel[0] = b.speed_x * dx / d;
        b.move_vel[2] = b.speed_z * dz / d;
    }
    b.move_vel[1] = 0.0f;
    b.yaw = angle_of(dx, dz);
    b.flight_dy = 0.0f;
    b.alpha = 1.0f;
    b.yaw_speed = b.pitch = b.pitch_speed = 0;
    b.spin = b.hop_phase = b.hop_count = b.mode = 0;
    b.leap_flags = 0;
    b.hops_before_attack = 1;
    b.frame_model = b.frame_first = s16(leaper_first_model);
    b.frame_last = s16(leaper_last_model);
}

// Clearing the victim means one leap can strike only once. The attack point stays taken here;
// mode_fall_away releases it 32 frames later.
void end_attack(actor* a, leaper_block& b) {
    b.mode = leaper_fall_away;
    b.mode_timer = 0;
    free_focus(a);
    a->victim = -1;
}

// Reuses two fields for leaper_leave_run: approach_frames is now the wait before the shrinking
// starts, and flight_dx the shadow's size, which also decides when the creature ends. Both
// counters must already have been lowered.
void leave(actor* a, leaper_block& b, s16 frames) {
    b.flight_dx = 0.4f;
    b.mode_timer = 0;
    b.approach_frames = frames;
    a->task.update = leaper_leave_run;
}

void surface_test(const actor* a, leaper_block& b) {
    if (a->pos[1] < g_leaper_surface_y) b.leap_flags |= leaper_below_surface;
    else b.leap_flags &= ~leaper_below_surface;
}

void mode_glide(actor* a, leaper_block& b) {
    a->pos[0] += b.move_vel[0];
    a->pos[2] += b.move_vel[2];
    surface_test(a, b);
    animate(b);
    ++b.mode_timer;
    // A creature of style 1 starts invisible and fades in over about 50 frames; any remaining step
    // is skipped when the hop begins.
    if (b.alpha < 1.0f) b.alpha += 0.02f;
    // The timer is raised before this exact match, so 1 is the first approach_frames value that
    // can end the glide.
    if (b.mode_timer == b.approach_frames) {
        b.mode = leaper_hop;
        b.alpha = 1.0f;
        b.mode_timer = 0;
    }
}

void mode_hop(actor* a, leaper_block& b) {
    f32 y = b.home_pos[1] + b.hop_height * sin16(b.hop_phase);
    // The sine is positive for the first half of the period and negative for the second. Clamping
    // gives about 40 frames of arc and then 40 frames at home height before the next hop.
    if (y < b.home_pos[1]) y = b.home_pos[1];
    a->pos[1] = y;
    a->pos[0] += b.move_vel[0];
    a->pos[2] += b.move_vel[2];
    animate(b);
    ++b.mode_timer;
    b.hop_phase = s16(b.hop_phase + hop_phase_step);
    if (b.mode_timer == hop_frames) {
        ++b.hop_count;
        b.mode_timer = 0;
        b.hop_phase = 0;
    }
    // The flag holds the side of the surface the creature was on last frame, so a splash appears
    // only on the frame it crosses: a small one going out, a larger one coming in.
    const bool below = a->pos[1] < g_leaper_surface_y;
    if (!below && (b.leap_flags & leaper_below_surface)) {
        spawn_splash(a, 0.3f, false);
        b.leap_flags &= ~leaper_below_surface;
    } else if (below && !(b.leap_flags & leaper_below_surface)) {
        spawn_splash(a, 0.5f, false);
        b.leap_flags |= leaper_below_surface;
    }
    // Each hop starts tilted by 0xE000, an eighth of a turn below zero. At 204 units a frame the
    // 8191 units up to 65535 take 41 frames, so the body is level again about when the arc ends.
    if (b.mode_timer == 1) b.pitch = 0xE000;
    b.pitch += 204;
    if (b.pitch > 65535) b.pitch = 65535;
    // Attacks are tried once: success changes the mode and failure changes the update function. A
    // value of 0 attacks on the first hop frame. On failure both counters are lowered here because
    // leaper_leave_run and finish do not.
    if (b.hop_count == b.hops_before_attack && leaper_start_attack(a) == -1) {
        uncount();
        uncount_b();
        free_focus(a);
        a->victim = -1;
        free_slot(b);
        leave(a, b, give_up_frames);
    }
}

// Ends the leap when the creature is within 8 units of the camera, with a hit on the victim, or
// more than 200 away, without one.
void check_reach(actor* a, leaper_block& b) {
    const f32 dx = a->pos[0] - eye()[0], dy = a->pos[1] - eye()[1], dz = a->pos[2] - eye()[2];
    const f32 d = wqSqrt(dx * dx + dy * dy + dz * dz);
    if (d < reach_distance) {
        if (a->victim != -1) player_take_hit(a->victim, 1, 9);
        end_attack(a, b);
    } else if (d > lost_distance) {
        end_attack(a, b);
    }
}

void mode_leap(actor* a, leaper_block& b) {
    const s32 frames = b.flight_frames;
    // q sweeps a quarter turn over the flight and h a half turn. With 60 frames, step 30 gives q =
    // 8192 (sine 0.71) and h = 16384 (sine 1): the eased axis has covered 71 percent of its way
    // and the extra arc or swing is at its peak. The cap of 0x3fff frames keeps these products
    // inside 32 bits.
    const s32 q = s32(b.flight_step) * 16384 / frames;
    const s32 h = s32(b.flight_step) * 32768 / frames;
    // This kind eases sideways and adds a swing that returns to zero, while height and depth move
    // evenly. The others move evenly over the ground and ease the height, with an extra arc of 6
    // units for leaper_kind_lands.
    if (b.kind == leaper_kind_swing) {
        a->pos[1] += b.move_vel[1];
        a->pos[2] += b.move_vel[2];
        a->pos[0] = b.flight_start[0] + b.flight_dx * sin16(q) + f32(b.swing) * sin16(h);
    } else {
        a->pos[0] += b.move_vel[0];
        a->pos[2] += b.move_vel[2];
        a->pos[1] = b.flight_start[1] + b.flight_dy * sin16(q);
        if (b.kind == leaper_kind_lands) a->pos[1] += 6.0f * sin16(h);
    }
    animate(b);
    ++b.mode_timer;
    // The step stops at the last frame while the timer runs on to twice the flight length. The
    // even axes therefore keep moving past the attack point, and the eased one holds near its end
    // value.
    if (++b.flight_step > frames - 1) b.flight_step = s16(frames - 1);
    if (b.mode_timer > 2 * frames - 1) end_attack(a, b);
    if (b.mode_timer == 2) spawn_splash(a, 0.6f, false);
    // Skipped when the time limit above has just ended the attack, so a spent leap cannot strike.
    if (b.mode == leaper_leap) check_reach(a, b);
}

// The creature hangs in place for 32 frames, still holding its attack point, then releases it and
// sinks by 0.4 a frame at half its leap speed until it ends.
void mode_fall_away(actor* a, leaper_block& b) {
    if (b.mode_timer == 32) {
        free_focus(a);
        free_slot(b);
    }
    if (b.mode_timer >= 32 && b.mode_timer < leaper_fall_away_frames) {
        a->pos[1] -= 0.4f;
        a->pos[0] += b.move_vel[0] * 0.5f;
        a->pos[2] += b.move_vel[2] * 0.5f;
    }
    if (b.mode_timer >= leaper_fall_away_frames) {
        uncount_b();
        uncount();
        a->victim = -1;
        finish(a);
        return;
    }
    animate(b);
    ++b.mode_timer;
}

void mode_knocked(actor* a, leaper_block& b) {
    const f32 y = a->pos[1] + b.move_vel[1];
    // Gravity per frame. From the 0.4 given by apply_hit the body rises for 13 frames, about 2.65
    // units in all, before it starts to fall.
    b.move_vel[1] -= 0.03266f;
    a->pos[0] += b.move_vel[0];
    a->pos[2] += b.move_vel[2];
    b.yaw = (b.yaw + b.yaw_speed) & 0xFFFF;
    b.pitch = (b.pitch + b.pitch_speed) & 0xFFFF;
    ++b.mode_timer;
    a->pos[1] = y;
    // Kinds other than leaper_kind_lands ignore the stage ground: they float on reaching the water
    // height, or after knock_limit frames wherever they are.
    if (b.kind != leaper_kind_lands) {
        actor_drop_word_target(a);
        if (y <= g_leaper_surface_y || b.mode_timer >= knock_limit) {
            start_floating(a, b, knocked_model_scene6);
            uncount();
        }
        return;
    }
    g_current_actor = a;
    // The height is asked for from 10 units above the body, so a body that has dropped slightly
    // under the ground this frame still has the ground below the start point.
    const f32 g = stage_ground_height(a->pos[0], y + 10.0f, a->pos[2]);
    if (!(y <= g)) return;
    if (g_segment_hit) {
        // Solid ground: it rests there, without ripples.
        b.phase_speed = b.phase = 0.0f;
        b.leap_flags |= leaper_on_ground;
        b.float_base_y = g;
        b.yaw = 0;
        b.spin = 0;
        b.move_vel[0] = b.move_vel[2] = 0.0f;
        sound_play_cue(leaper_land_cue);
        pool_at(a->pos[0], g + 0.2f, a->pos[2]);
        b.flight_dy = 0.2f;
        b.mode = leaper_float;
        b.frame_model = g_scene == scene_with_blood ? knocked_model_scene6 : s16(leaper_first_model);
        b.mode_timer = 0;
    } else {
        start_floating(a, b, knocked_model_scene6);
    }
    uncount();
}

void mode_float(actor* a, leaper_block& b) {
    a->pos[0] += b.move_vel[0];
    a->pos[2] += b.move_vel[2];
    a->pos[1] = b.float_base_y + b.flight_dy * sin16(s16(float_to_int(b.phase)));
    b.float_base_y -= 0.005f;
    // The timer starts at 0, so the ripples come once, on the second frame afloat.
    if (b.mode_timer == 1 && !(b.leap_flags & leaper_on_ground)) {
        spawn_ripple(a, 0.6f);
        spawn_ripple(a, 0.3f);
    }
    ++b.mode_timer;
    b.phase += b.phase_speed;
    b.yaw += b.spin;
    if (b.mode_timer == leaper_float_frames) finish(a);
}

using leaper_mode_fn = void (*)(actor* a, leaper_block& b);
// Indexed by b.mode, so the order must follow the mode values. Other code also relies on that
// order: modes up to leaper_fall_away can be hit, and modes up to leaper_leap can be focused.
const leaper_mode_fn leaper_modes[] = { mode_glide, mode_hop, mode_leap, mode_fall_away, mode_knocked, mode_float };

// Turns a hit into the knocked or floating mode. It runs before the mode handler, so the new mode
// already acts in the frame of the hit. Creatures already knocked or floating ignore further hits.
void apply_hit(actor* a, leaper_block& b) {
    if (b.mode > leaper_fall_away || !(a->flags & actor_hit_this_frame)) return;
    const u32 both = actor_hit_player0 | actor_hit_player1;
    // When both players hit in the same frame, a coin toss decides who is credited.
    const s32 shooter = (a->flags & both) == both ? (wqRand(0, 0x7fff) & 1) : (a->flags & actor_hit_player0) ? 0 : 1;
    if (b.kind == leaper_kind_plain) ++g_players[shooter].prop_shots;
    sound_play_cue(leaper_shot_cue);
    // Under water there is no throw: the body is lifted to the surface and floats at once.
    // mode_knocked is skipped, so g_enemy_count has to be lowered here.
    if (b.leap_flags & leaper_below_surface) {
        a->pos[1] = g_leaper_surface_y + 0.04f;
        start_floating(a, b, floated_model_scene6);
        uncount();
    } else {
        b.mode = leaper_knocked;
        b.move_vel[1] = 0.4f;
        b.frame_model = g_scene == scene_with_blood ? knocked_model_scene6 : s16(leaper_first_model);
        const f32 ax = a->pos[0] - eye()[0], az = a->pos[2] - eye()[2];
        // Doubling the distance gives a push of 0.5 units a frame straight away from the camera.
        // An offset of (3, 4) has length 5, so d is 10 and the velocity (0.3, 0.4).
        const f32 d = 2.0f * wqSqrt(ax * ax + az * az);
        b.move_vel[0] = d != 0.0f ? ax / d : 0.0f;
        b.move_vel[2] = d != 0.0f ? az / d : 0.0f;
        b.yaw = b.pitch = 0;
        if (u32(wqRand(0, 0x7fff)) % 100 < 50) {
            // Turns by 1279 to 5374 units a frame, with a tumble of 0 to 255; the other branch is
            // the same in the opposite direction.
            b.yaw_speed = 1279 + (wqRand(0, 0x7fff) & 0xFFF);
            b.pitch_speed = wqRand(0, 0x7fff) & 0xFF;
        } else {
            b.yaw_speed = -1279 - (wqRand(0, 0x7fff) & 0xFFF);
            b.pitch_speed = -(wqRand(0, 0x7fff) & 0xFF);
        }
        b.mode_timer = 0;
    }
    a->flags &= ~(actor_hit_this_frame | both);
    spawn_blood(a);
    a->flags |= actor_no_focus;
    uncount_b();
    free_focus(a);
    a->victim = -1;
    free_slot(b);
    if (a->target_index != -1) a->word_class |= word_class_word_off;
}

// Draws the creature's own model, pressed almost flat and tinted dark, at the water height. The
// tint is put back to white because it would otherwise colour whatever is drawn next.
void draw_shadow(const actor* a, const leaper_block& b, f32 lift, f32 sx, f32 sz) {
    if (!matrix_push(nullptr)) return;
    matrix_translate(a->pos[0], g_leaper_surface_y + lift, a->pos[2]);
    matrix_rotate_y(b.yaw);
    matrix_scale(sx, 0.01f, sz);
    render_set_tint(0.1f, 0.1f, 0.1f);
    model_draw(u32(b.frame_model));
    render_set_tint(1.0f, 1.0f, 1.0f);
    matrix_pop(1);
}

void draw(actor* a, leaper_block& b) {
    if (!matrix_push(nullptr)) return;
    const bool shadow = (b.leap_flags & leaper_shadow_style) != 0;
    const bool below = (b.leap_flags & leaper_below_surface) != 0;
    switch (b.mode) {
    case leaper_glide:
    case leaper_hop:
        if (shadow && below) draw_shadow(a, b, 0.07f, 0.4f, 0.4f);
        matrix_translate(a->pos[0], a->pos[1] - 0.4f, a->pos[2]);
        matrix_rotate_y(b.yaw);
        matrix_rotate_x(b.pitch);
        break;
    case leaper_leap:
    case leaper_fall_away:
        if (shadow && below) draw_shadow(a, b, 0.07f, 0.4f, 0.4f);
        matrix_translate(a->pos[0], a->pos[1], a->pos[2]);
        matrix_rotate_y(b.yaw);
        // Outside the swing kind the body starts the leap at -15616, about 86 degrees, and levels
        // out as flight_step grows. At the last of 60 steps it is 16110 - 15616 = 494, nearly
        // flat.
        matrix_rotate_x(b.kind == leaper_kind_swing ? -4096 - b.pitch : s32(b.flight_step) * 16384 / b.flight_frames - 15616);
        break;
    case leaper_knocked:
        matrix_translate(a->pos[0], a->pos[1], a->pos[2]);
        matrix_rotate_y(b.yaw);
        matrix_rotate_x(b.pitch);
        break;
    default:
        matrix_translate(a->pos[0], a->pos[1], a->pos[2]);
        matrix_rotate_y(b.yaw);
        matrix_rotate_z(16384);
        matrix_rotate_x(b.yaw & 0xFFFF);
        break;
    }
    matrix_scale(0.3f, 0.3f, 0.3f);
    light_apply_scene_light1();
    if (shadow) model_draw(u32(b.frame_model));
    else model_draw_alpha(u32(b.frame_model), b.alpha);
    light_apply_scene_light0();
    // Has to be read before the pop, while the creature's matrix is still on top.
    matrix_get_position(a->view_pos);
    matrix_pop(1);
}

// Recomputes view_pos from the plain world position, replacing the one draw left, which in the
// glide and hop modes is lowered by 0.4. Knocked and floating bodies keep the drawn value and
// register nothing.
void register_body(actor* a, const leaper_block& b) {
    if (b.mode <= leaper_fall_away) {
        const f32* v = camera_displayed_view();
        const f32* p = a->pos;
        for (u32 c = 0; c < 3; ++c) a->view_pos[c] = p[0] * v[c] + p[1] * v[4 + c] + p[2] * v[8 + c] + v[12 + c];
        collide_register_body(a);
    }
    if (b.mode <= leaper_leap) {
        std::memcpy(a->ground_pos, a->pos, sizeof a->ground_pos);
        actor_focus_list_add(a);
    }
}

// Copies the bytes out because the spawn data need not be aligned for T. leaper_init checks the
// size before the first call.
template <typename T> T field(const actor* a, u32 at) {
    T v{};
    std::memcpy(&v, a->spawn_data + at, sizeof v);
    return v;
}

} // namespace

leaper_block* leaper_block_of(actor* a) { return a ? static_cast<leaper_block*>(a->class_block) : nullptr; }

void leaper_init(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    a->target_index = -1;
    if (!a->spawn_data || a->spawn_data_size < leaper_type_data_size) {
        wqTrace("leaping creature: its type data does not lie in the event data; nothing made\n");
        actor_kill(a);
        return;
    }
    const s16 kind = field<s16>(a, offsetof(leaper_type_data, kind));
    if (kind == leaper_kind_setup) {
        // The setup spawn has to come before the creatures: it frees all attack points and passes
        // the water height in the field that creatures use for speed_x.
        for (u32& s : g_leaper_attack_slots) s = 0;
        g_leaper_surface_y = field<f32>(a, offsetof(leaper_type_data, speed_x));
        actor_kill(a);
        return;
    }
    a->radius = 2.1f;
    leaper_block* b = static_cast<leaper_block*>(task_alloc_block(sizeof(leaper_block)));
    if (!b) {
        actor_kill(a);   // the task heap traced it
        return;
    }
    std::memset(b, 0, sizeof *b);
    a->class_block = b;
    std::memcpy(b->home_pos, a->pos, sizeof b->home_pos);
    // Counted only once the block exists, so the early exits above leave the counters untouched.
    ++g_enemy_count_b;
    ++g_enemy_count;
    // The zeroed block would otherwise claim point 0, and free_slot would release it from under
    // its real holder.
    b->attack_slot = -1;
    a->victim = -1;
    a->focus_index = 255;
    actor_focus_slot_take(a);
    b->speed_x = field<f32>(a, offsetof(leaper_type_data, speed_x));
    b->speed_z = field<f32>(a, offsetof(leaper_type_data, speed_z));
    b->move_vel[0] = b->speed_x;
    b->move_vel[2] = b->speed_z;
    aim_at_camera(a, *b);
    b->style = field<s16>(a, offsetof(leaper_type_data, style));
    if (b->style == 0) b->leap_flags |= leaper_shadow_style;
    if (b->style == 1) b->alpha = 0.0f;
    b->kind = kind;
    b->approach_frames = s16(field<u16>(a, offsetof(leaper_type_data, approach_frames)));
    b->hops_before_attack = s16(field<u16>(a, offsetof(leaper_type_data, hops_before_attack)));
    const u16 frames = field<u16>(a, offsetof(leaper_type_data, flight_frames));
    // The leap divides by it; frames that do not fit the class's 16-bit counters are capped.
    b->flight_frames = s16(frames == 0 ? 1 : frames > 0x3fff ? 0x3fff : frames);
    b->hop_height = field<f32>(a, offsetof(leaper_type_data, hop_height));
    if (word_scene()) {
        // Only scenes with words get the child task that carries one; elsewhere the creature is
        // still added as a target.
        if (task_header* child = task_create_child(target_task_run, sizeof(word_target), task)) {
            task_clear_work(child);
            task->owner = actor_tag_word_target;
            a->word_class = leaper_word_class;
        }
    }
    target_slot_add(a);
    a->task.update = leaper_update;
}

// Takes an attack point, picks the victim and sets up the leap. Returns 0 on success and -1 when
// no point is free or the player count is not 1 or 2; the block is then unchanged.
s32 leaper_start_attack(actor* a) {
    leaper_block* bp = leaper_block_of(a);
    if (!bp) return -1;
    leaper_block& b = *bp;
    if (g_player_count != 1 && g_player_count != 2) return -1;
    s32 slot = s32(rand16() % leaper_attack_slot_count);
    // A random point is tried first; if it is taken, the lowest free one is used.
    if (g_leaper_attack_slots[slot]) {
        slot = -1;
        for (u32 s = 0; s < leaper_attack_slot_count && slot < 0; ++s)
            if (!g_leaper_attack_slots[s]) slot = s32(s);
        if (slot < 0) return -1;
    }
    if (g_player_count == 1) a->victim = g_active_player != 0 ? 1 : 0;
    else a->victim = slot < 2 ? 0 : 1;
    g_leaper_attack_slots[slot] = 1;
    b.attack_slot = s16(slot);
    const f32 lift = b.kind == leaper_kind_swing ? 1.0f : 0.0f;
    const f32 local[3] = { attack_points[slot][0], attack_points[slot][1] + lift, attack_points[slot][2] };
    f32 point[3];
    const f32* w = camera_displayed_world();
    // Moves the point from the camera's frame into the world once, at take-off. The leap does not
    // follow the camera if it moves later.
    for (u32 c = 0; c < 3; ++c) point[c] = local[0] * w[c] + local[1] * w[4 + c] + local[2] * w[8 + c] + w[12 + c];
    f32 dx = point[0] - a->pos[0];
    const f32 dy = point[1] - a->pos[1], dz = point[2] - a->pos[2];
    if (dx == 0.0f) dx = 1.0f;
    b.yaw = angle_of(dx, dz);
    b.pitch = angle_of(dz, dy);
    b.flight_dx = dx;
    b.flight_dy = dy;
    b.flight_dz = dz;
    if (b.kind == leaper_kind_swing) b.swing = rand16() % 10 >= 5 ? 2 : -2;
    b.mode = leaper_leap;
    b.mode_timer = 0;
    b.flight_step = 0;
    b.frame_model = b.frame_first = s16(leaper_first_model);
    b.frame_last = s16(leaper_last_model);
    b.move_vel[0] = dx / f32(b.flight_frames);
    b.move_vel[1] = dy / f32(b.flight_frames);
    b.move_vel[2] = dz / f32(b.flight_frames);
    std::memcpy(b.flight_start, a->pos, sizeof b.flight_start);
    // Also drops the below-surface bit, so a hit during the leap knocks the creature up instead of
    // setting it afloat, and the shadow style, so the body is drawn with alpha, set to 1 below.
    b.leap_flags = 0;
    b.alpha = 1.0f;
    return 0;
}

void leaper_update(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    leaper_block* bp = leaper_block_of(a);
    // The mode indexes the handler table, so it is checked against the table's size before use.
    if (!bp || bp->mode < 0 || u32(bp->mode) >= std::size(leaper_modes)) {
        wqTrace("leaping creature: no class block or mode outside its table; ended\n");
        uncount();
        uncount_b();
        finish(a);
        return;
    }
    leaper_block& b = *bp;
    apply_hit(a, b);
    leaper_modes[b.mode](a, b);
    if (a->task.update != leaper_update) return;   // it gave up and leaves from the next frame
    draw(a, b);
    register_body(a, b);
    std::memcpy(a->prev_view_pos, a->view_pos, sizeof a->prev_view_pos);
}

// Swims on at home height without taking hits or registering a body. After the wait flight_dx
// falls from 0.4 by 0.01 a frame, so it ends about 40 frames later. Shadow-style creatures show
// only the shrinking shadow; the others keep their full size to the end.
void leaper_leave_run(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    leaper_block* bp = leaper_block_of(a);
    if (!bp) {
        finish(a);
        return;
    }
    leaper_block& b = *bp;
    a->pos[1] = b.home_pos[1];
    a->pos[0] += b.move_vel[0];
    a->pos[2] += b.move_vel[2];
    if (b.leap_flags & leaper_shadow_style) {
        draw_shadow(a, b, 0.05f, b.flight_dx, b.flight_dx);
    } else if (matrix_push(nullptr)) {
        matrix_translate(a->pos[0], a->pos[1], a->pos[2]);
        matrix_rotate_y(b.yaw);
        matrix_rotate_x(b.pitch);
        matrix_scale(0.3f, 0.3f, 0.3f);
        light_apply_scene_light1();
        model_draw(u32(b.frame_model));
        light_apply_scene_light0();
        matrix_pop(1);
    }
    animate(b);
    ++b.mode_timer;
    if (b.mode_timer >= b.approach_frames) b.flight_dx -= 0.01f;
    if (b.flight_dx <= 0.0f) finish(a);
}

// Shows one model a frame, 30 in all, and ends on the frame after the last.
void leaper_splash_run(task_header* task) {
    leaper_effect& e = *reinterpret_cast<leaper_effect*>(task);
    if (e.model > splash_last || e.model < splash_first) {
        task_end_current();
        return;
    }
    if (matrix_push(nullptr)) {
        matrix_translate(e.pos[0], e.pos[1], e.pos[2]);
        matrix_rotate_y(e.yaw);
        matrix_scale(e.scale, e.scale, e.scale);
        model_draw(e.model);
        matrix_pop(1);
    }
    ++e.model;
}

void leaper_ripple_run(task_header* task) {
    leaper_effect& e = *reinterpret_cast<leaper_effect*>(task);
    if (e.frames >= ripple_frames) {
        task_end_current();
        return;
    }
    if (matrix_push(nullptr)) {
        matrix_translate(e.pos[0], e.pos[1], e.pos[2]);
        matrix_scale(e.scale, 0.2f, e.scale);
        model_draw_alpha(ripple_model, e.alpha);
        matrix_pop(1);
    }
    // Over its 60 frames a ripple widens by 1.2, from 0.6 to 1.8 for the larger one, while alpha
    // falls from 1 to about zero.
    e.scale += 0.02f;
    e.alpha -= 1.0f / 60.0f;
    ++e.frames;
}

void leaper_blood_run(task_header* task) {
    leaper_effect& e = *reinterpret_cast<leaper_effect*>(task);
    if (e.model > blood_last || e.model < blood_first) {
        task_end_current();
        return;
    }
    if (matrix_push(nullptr)) {
        matrix_identity();
        matrix_translate(e.pos[0], e.pos[1], e.pos[2]);
        matrix_scale(e.scale, e.scale, e.scale);
        model_draw(e.model);
        matrix_pop(1);
    }
    ++e.model;
}
