/*
 * Runs a one-shot attacker as a task whose state picks one step per update: leaving the zombie,
 * flying and hovering, then falling either spent or shot. emerge_spawn prepares the record,
 * emerge_start runs as its first update and hands over to emerge_update. The position starts in
 * world space and is turned into view space once, by burst, so drawing and collision then use it
 * directly while ground_pos keeps a world copy for the focus list. The enemy counts go up in
 * emerge_start and must come down once, when the fall ends or the state is unknown.
 */
#include "emerging_creature.h"

#include <cstring>

#include "actor_class.h"
#include "actor_registry.h"
#include "actor_services.h"
#include "actor_toolbox.h"
#include "camera_slots.h"
#include "collision_manager.h"
#include "float_to_int.h"
#include "framework_services.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "player_records.h"
#include "scene_lights.h"
#include "sound_cues.h"
#include "splash_effect.h"
#include "stage_services.h"
#include "task_tree.h"
#include "typing_records.h"
#include "word_target.h"
#include "wq_kernel.h"
#include "wq_math.h"
#include "zombie_bits.h"

namespace {

// Taken from the vertical speed each frame. From rest, 23 frames drop it 0.010888 * 276, about
// 3.005, enough to pass gone_below from height 0.
constexpr f32 fall_gravity = 0.010888f;
constexpr f32 gone_below = -3.0f;
// View space looks along negative z, so subtracting this from z puts the creature in front of the
// eye.
constexpr f32 hover_depth = 5.0f;

emerge_creature& creature_of(task_header* task) { return *reinterpret_cast<emerge_creature*>(task); }

f32 sin16(s32 a) { return wqSin(angle_to_radians(a)); }

bool word_scene() { return g_scene == scene_demo_play || g_scene == scene_stage_play || g_scene == scene_timeline; }

// Multiplies a row vector by the displayed view matrix, whose translation sits in elements 12 to
// 14. The result is built in r first because burst passes the same array as input and output.
void to_view(const f32 in[3], f32 out[3]) {
    const f32* v = camera_displayed_view();
    f32 r[3];
    for (u32 k = 0; k < 3; ++k) r[k] = in[0] * v[k] + in[1] * v[4 + k] + in[2] * v[8 + k] + v[12 + k];
    std::memcpy(out, r, sizeof r);
}

// 255 means no focus slot is held, and an actor marked actor_no_focus is left alone.
void free_focus(actor& a) {
    if (!(a.flags & actor_no_focus) && a.focus_index != 255) actor_focus_slot_release(&a);
}

// Each count is tested before it is lowered, so one already at 0 stays there.
void uncount() {
    if (g_enemy_count) --g_enemy_count;
    if (g_enemy_count_b) --g_enemy_count_b;
}

// When both players hit in the same frame a coin toss picks one. Without player 0's bit the answer
// is 1.
s32 shooter_of(u32 flags) {
    if ((flags & actor_hit_player0) && (flags & actor_hit_player1)) return wqRand(0, 32767) & 1;
    return (flags & actor_hit_player0) ? 0 : 1;
}

// Leaving the zombie: the body part's place in world space, then into view space for good.
void burst(emerge_creature& c) {
    actor& a = c.body;
    const actor* zombie = actor_ref_get(c.source);
    // Elements 12 to 14 of the bone matrix are the part's place in view space, hence the
    // conversion. The 1.5 lift that follows is in world units, so it has to come before to_view.
    if (zombie) zombie_view_to_world(&zombie->parts[1].bone_matrix[12], a.pos);
    else std::memcpy(a.pos, a.ground_pos, sizeof a.pos);   // its zombie has gone: where it stood
    a.pos[1] += 1.5f;
    sound_play_cue(emerge_burst_cue);
    a.flags |= actor_attacking;
    c.fly_t = 0.0f;
    a.timer = 0;
    c.fly_dt = 0.08f;
    c.fly_done = 0;
    a.angle_x = 0;
    a.angle_y = u32(camera_displayed_yaw());
    a.angle_z = 0;
    to_view(a.pos, a.pos);
    std::memcpy(c.fly_start, a.pos, sizeof c.fly_start);
    c.fly_offset_x = c.fly_offset_z = 0.0f;
    // Horizontal distance at the start; fly divides by it to know how much of the way is left when
    // it sets the pitch.
    c.fly_start_distance = wqSqrt(a.pos[0] * a.pos[0] + a.pos[2] * a.pos[2]);
    if (g_player_count == 2) {
        a.victim = s8(wqRand(0, 32767) & 1);
        // The sine of these angles is -1 and 1 and the cosine about 0, so the flight ends 0.6 to
        // the left or right of the view's centre line.
        const f32 side = a.victim == 0 ? 4.712389f : 1.5707964f;   // left, right
        c.fly_offset_x = 0.6f * wqSin(side);
        c.fly_offset_z = 0.6f * wqCos(side);
    } else if (g_player_count == 1 && (g_active_player == 0 || g_active_player == 1)) {
        a.victim = s8(g_active_player);
    }
    actor_set_state(&a, emerge_flying);
}

void shot(emerge_creature& c) {
    actor& a = c.body;
    sound_play_cue(emerge_shot_cue);
    ++g_players[shooter_of(a.flags)].prop_shots;   // the score hook credits nothing more
    // Only view_pos moves here, ahead of the splash; pos is untouched, so the fall begins where
    // the creature was last drawn.
    a.view_pos[2] = a.pos[2] - hover_depth;
    effect_spawn_splash(a);
    a.timer = 0;
    a.vel[1] = 0.0f;
    // The sign of spin must match the flag given to fall: positive for shot down, negative for
    // spent, since fall limits the pitch on that side only.
    c.spin = 256;
    actor_set_state(&a, emerge_shot_down);
    free_focus(a);
    actor_drop_word_target(&a);
    // The shooter has been read from these bits above, so they can be cleared now.
    a.flags &= ~(actor_hit_this_frame | actor_hit_player0 | actor_hit_player1);
}

// Flight lasts 24 frames and hovering 30 more. A hit is accepted in both, because the test stands
// before the split; once falling, hits are no longer looked at.
void fly(emerge_creature& c) {
    actor& a = c.body;
    ++a.timer;
    if (a.flags & actor_hit_this_frame) {
        // Tested before the flight: a shot in the frame of arrival still counts.
        shot(c);
        return;
    }
    if (c.fly_done == 0) {
        const f32 t = c.fly_t;
        // x and z go in a straight line from the start to the offset. Height adds a half sine of 1
        // unit to a start height that fades out: at t = 0.45 the sine is 1 and 55 percent of the
        // start height remains.
        a.pos[0] = c.fly_start[0] + (c.fly_offset_x - c.fly_start[0]) * t;
        a.pos[1] = sin16(float_to_int(t * 32768.0f / 0.9f)) + c.fly_start[1] * (1.0f - t);
        a.pos[2] = c.fly_start[2] + (c.fly_offset_z - c.fly_start[2]) * t - hover_depth;
        const f32 len = wqSqrt(a.pos[0] * a.pos[0] + a.pos[2] * a.pos[2]);
        // A start straight on the view axis has distance 0, and the guard keeps that from dividing
        // by zero.
        const f32 r = c.fly_start_distance > 0.0f ? len / c.fly_start_distance : 0.0f;
        // The nose dips by up to 4096, a sixteenth of a turn, when half the distance is left, and
        // is level again at r = 0. The negative value survives in the unsigned field because
        // readers cast it back to s32.
        a.angle_x = u32(-(float_to_int(4096.0f * sin16(float_to_int(r * 32768.0f))) % 65536));
        c.fly_t += c.fly_dt;
        // The shrinking step slows the approach: 0.08, 0.074, 0.068 and so on add up to about
        // 0.902 after 24 steps, which ends the flight.
        c.fly_dt *= 0.925f;
        if (c.fly_dt < 0.005f) c.fly_dt = 0.005f;
        if (c.fly_t > 0.9f) c.fly_done = 1;
    } else {
        ++c.fly_done;
    }
    // pos is already in view space, so it is copied without a transform.
    std::memcpy(a.view_pos, a.pos, sizeof a.view_pos);
    collide_register_body(&a);
    // fly_done is 1 when the flight ends and grows by one a frame, so the code below runs 30
    // frames later, at 31.
    if (c.fly_done <= emerge_hover_frames) return;
    free_focus(a);
    // If the victim is no longer playing, or the view is of another kind, the creature falls
    // without hitting anyone.
    if (g_view_kind == 2 && (a.victim == 0 || a.victim == 1) && g_players[a.victim].state == player_state_playing) {
        player_take_hit(a.victim, 1, 9);
        sound_play_cue(0);
    }
    c.spin = -512;
    a.vel[1] = a.vel[2] = 0.0f;
    actor_set_state(&a, emerge_falling);
}

void fall(emerge_creature& c, bool shot_down) {
    actor& a = c.body;
    a.vel[1] -= fall_gravity;
    a.pos[1] += a.vel[1];
    s32 pitch = s32(a.angle_x) + c.spin;
    c.spin = float_to_int(f32(c.spin) * 1.01f);
    // The pitch stops a quarter turn from level, on the side spin turns it to, so the faster and
    // faster spin cannot tumble it further.
    if (shot_down ? pitch > 0x4000 : pitch < -0x4000) pitch = shot_down ? 0x4000 : -0x4000;
    a.angle_x = u32(pitch);
    if (a.pos[1] <= gone_below) {
        uncount();
        actor_kill(&a);
    }
}

void draw(emerge_creature& c) {
    actor& a = c.body;
    light_apply_scene_light1();
    if (matrix_push(nullptr)) {
        // The view matrix is dropped because pos already includes it; keeping it would apply the
        // camera twice.
        matrix_identity();
        matrix_translate(a.pos[0], a.pos[1], a.pos[2]);
        matrix_rotate_x(s32(a.angle_x));
        // The flipbook wraps: timer 41 shows model 9306 again.
        model_draw(emerge_first_model + u32(a.timer) % emerge_model_count);
        matrix_pop(1);
    }
    light_apply_scene_light0();
}

} // namespace

// Makes the task and leaves the counting to emerge_start.
void emerge_spawn(actor* zombie) {
    if (!zombie) return;
    task_header* task = task_create(emerge_start, sizeof(emerge_creature));
    if (!task) return;   // the task heap traced it
    task_clear_work(task);
    emerge_creature& c = creature_of(task);
    actor& a = c.body;
    // Cleared memory would read as index 0, a real entry, so the values for none are written out.
    a.target_index = -1;
    a.focus_index = 255;
    if (word_scene()) {
        if (task_header* child = task_create_child(target_task_run, sizeof(word_target), task)) {
            task_clear_work(child);
            // The owner tag marks an actor that has a word, so it is set only once the child task
            // exists.
            task->owner = actor_tag_word_target;
            a.word_class = emerge_word_class;
        }
    }
    target_slot_add(&a);
    // The zombie is held by a checked reference, not by its word-target entry, which it may
    // not have (or may have given up) by the time it bursts.
    c.source = actor_ref_to(zombie);
    // Kept as the place to burst from should the zombie end first.
    std::memcpy(a.ground_pos, zombie->ground_pos, sizeof a.ground_pos);
    a.base_motion = emerge_first_model;
    actor_focus_slot_take(&a);
}

void emerge_start(task_header* task) {
    emerge_creature& c = creature_of(task);
    actor& a = c.body;
    g_current_actor = &a;
    a.armour = 0.3f;
    c.fly_t = 0.0f;
    a.flags = actor_alive;
    a.hp = 1;
    a.radius = 0.8f;
    a.timer = 0;
    actor_set_state(&a, emerge_bursting);
    ++g_enemy_count;
    ++g_enemy_count_b;
    if (const actor* zombie = actor_ref_get(c.source)) std::memcpy(a.ground_pos, zombie->ground_pos, sizeof a.ground_pos);
    to_view(a.pos, a.view_pos);
    collide_register_body(&a);
    // The burst itself happens on the next update, the first one emerge_update handles.
    a.task.update = emerge_update;
}

void emerge_update(task_header* task) {
    emerge_creature& c = creature_of(task);
    actor& a = c.body;
    g_current_actor = &a;
    switch (a.state) {
    case emerge_bursting: burst(c); break;
    case emerge_flying: fly(c); break;
    case emerge_falling: fall(c, false); break;
    case emerge_shot_down: fall(c, true); break;
    // An unknown state still gives back its place in the enemy counts, or they would stay one too
    // high.
    default:
        wqTrace("emerging creature: state %d outside its table; ended\n", s32(a.state));
        uncount();
        actor_kill(&a);
        return;
    }
    draw(c);
    if ((a.state == emerge_bursting || a.state == emerge_flying) && !(a.flags & actor_no_focus)) {
        // The focus list gets a world position, so the view-space one is turned back.
        if (a.state == emerge_flying) zombie_view_to_world(a.pos, a.ground_pos);
        else std::memcpy(a.ground_pos, a.pos, sizeof a.ground_pos);
        actor_focus_list_add(&a);
    }
    std::memcpy(c.prev_pos, a.pos, sizeof c.prev_pos);
    std::memcpy(a.prev_view_pos, a.pos, sizeof a.prev_view_pos);
}
