/*
 * Runs a zombie rider as a task whose update pointer is its current state. The normal form goes
 * from approach to ride, then either falls and becomes a corpse or escapes with the vehicle; the
 * timed form waits, rides by its own frame counter, and falls or is ended at its path's end. Both
 * enemy counts go up at spawn and must come down exactly once, so a state that follows leave_play
 * has to begin as out_of_play. The last step along the path is kept in the record and becomes the
 * speed of the fall.
 */
#include "vehicle_rider.h"

#include "actor_record.h"
#include "actor_registry.h"
#include "actor_services.h"
#include "actor_toolbox.h"
#include "camera_paths.h"
#include "camera_slots.h"
#include "event_script.h"
#include "frame_mark_table.h"
#include "framework_services.h"
#include "game_state.h"
#include "hit_effects.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "motion_tracks.h"
#include "player_records.h"
#include "scene_lights.h"
#include "skeletal_model.h"
#include "skip_prompt.h"
#include "stage_bonus.h"
#include "stage_services.h"
#include "task_tree.h"
#include "word_source.h"
#include "word_target.h"
#include "wq_kernel.h"
#include "wq_math.h"
#include "zombie.h"
#include "zombie_tables.h"

// The timed rows start the ride at an earlier frame than the wait ends on, except the first: row 4
// waits until its counter reaches 230, then rides path 445 from frame 200.
const rider_row rider_rows[rider_row_count] = {
    { 362, 0, 0, 0, 0 },         { 368, 0, 0, 0, 0 },          { 367, 0, 0, 0, 0 },
    { 444, 60, 60, 227, 120 },   { 445, 200, 230, 369, 260 },  { 446, 320, 380, 490, 380 },
    { 447, 440, 530, 609, 500 }, { 448, 580, 700, 757, 630 },  { 449, 700, 850, 878, 750 },
    { 450, 850, 1020, 1018, 910 }, { 451, 900, 1040, 1069, 960 },
};

namespace {

constexpr u32 game_mode_timed = 3;
constexpr u8 flag_end = 0;
constexpr u8 flag_pause = 0xF2;
constexpr u8 draw_mode_ride = 5;
constexpr u8 draw_mode_thrown = 2;
constexpr s32 hit_part = 1;
constexpr s32 rider_counts_above = 30;   // from the 31st rider on each shortens the script's wait
constexpr s32 wait_cut = 100;
constexpr f32 sink_step = 0.04f;

// The cast holds only while the task header is the first member of the actor record.
actor* actor_of(task_header* task) { return reinterpret_cast<actor*>(task); }

// The unsigned cast turns a negative index into a huge one, so a single test sends both kinds of
// bad index to row 0.
u32 row_of(const actor* a) {
    const u32 row = u32(a->timer2);
    return row < rider_row_count ? row : 0;
}

// Any value other than 1 selects player 0, so the index stays within the two records.
player_record& active_player() { return g_players[g_active_player == 1 ? 1 : 0]; }

bool on_normal_path() {
    return g_camera_path_id >= rider_camera_path_in && g_camera_path_id <= rider_camera_path_out;
}

// Both enemy counts fall once, whichever way the rider leaves play.
void leave_play(actor* a) {
    // Must run once per rider: the caller has to end the actor or move it to an out_of_play state,
    // or the stage's end flag would uncount it again.
    zombie_uncount_b(a);
    zombie_uncount(a);
    actor_focus_slot_release(a);
}

void drop_target(actor* a) {
    target_slot_remove(a);
    a->target_index = -1;
}

// The end of a rider still counted: uncounted, its word and focus given back, ended (in a
// walk this does not return).
void end_counted(actor* a) {
    leave_play(a);
    drop_target(a);
    actor_kill(a);
}

// How a phase begins: the rider is the current actor, and the current enemy while it is in
// play; the phases that watch the stage's end flag end it once the flag is up (counted off
// while it is still in play).
enum class phase_kind : u8 {
    in_play,       // approach and ride: ends counted on the flag
    timed,         // game mode 3's wait and timed ride: the flag is not theirs to watch
    out_of_play,   // escaped, thrown off, corpse: ends uncounted on the flag
};

// The phase's rider, or null once it has ended (in a walk ending does not return).
actor* phase_begin(task_header* task, phase_kind kind) {
    actor* a = actor_of(task);
    g_current_actor = a;
    if (kind != phase_kind::out_of_play) g_current_enemy = a;
    // The timed kind returns before the flag is looked at and so never gives null, which is why
    // its two states use the result without a test.
    if (kind == phase_kind::timed || !g_event_flags[flag_end]) return a;
    if (kind == phase_kind::in_play) end_counted(a);
    else actor_kill(a);
    // Callers must return at once on null, because the actor has already been ended.
    return nullptr;
}

// One hit is enough whatever hp was, and the caller then branches on hp being 0.
void take_hit(actor* a) {
    a->hp = 0;
    zombie_play_voice(a, 0);
    effect_spawn_bone_spray_repeat(a, hit_part);
    effect_spawn_bone_splash(a, hit_part);
}

// Called on the frame of the hit. It runs the first fall step and the draw itself, so the body
// leaves the path without standing still for a frame. Word and counts are given up here, so the
// fall state has nothing left to uncount.
void thrown_off(actor* a) {
    zombie_play_voice(a, 1);
    a->draw_byte = draw_mode_thrown;
    a->leap_phase = 0;
    motion_play(a->model, rider_motion_thrown, 15, 5);
    drop_target(a);
    leave_play(a);
    rider_fall_step(a);
    rider_draw(a);
    a->task.update = rider_state_fall;
}

// Clears the hit flag at the end of a ride frame, after the state has tested it, so one hit is not
// handled twice.
void register_body(actor* a) {
    actor_update_view_position(0.0f);
    a->flags &= ~actor_hit_this_frame;
}

} // namespace

// A row or path outside the tables gives 0, and the timed ride then ends on its first unpaused
// frame, since its counter is already past that.
s32 rider_path_end(u32 row) {
    if (row >= rider_row_count) return 0;
    const u32 path = u32(rider_rows[row].path);
    return path < path_id_count ? frame_mark_table[path] : 0;
}

// The low four bits of the draw are 0 one time in sixteen. Rider 20 with draw 32 gets 200 + 100 =
// 300 and kind 0; rider 60 with draw 32 gets 150 - 100 = 50 and kind 15.
s32 rider_word_budget(s32 n, u32 draw, s16* kind) {
    s32 budget = n < 6 ? 400 : n < 16 ? 300 : n <= 30 ? 200 : 150;
    if ((draw & 15) == 0) {
        if (n <= 50) {
            budget += 100;
            *kind = 0;
        } else {
            budget -= 100;
            *kind = 15;
        }
    }
    return budget;
}

u32 rider_wait_count(s32* counter, u32 row) {
    if (row >= rider_row_count) return 0;
    // A counter of 0 means the wait has not been set up yet, so it does not run. The step comes
    // before the reset below, so while the camera frame stays 0 the counter is held at its start.
    // For row 3 that is 40, and twenty unpaused calls later it reaches 60.
    if (*counter != 0 && g_event_flags[flag_pause] == 0) ++*counter;
    if (g_camera_path_frame == 0) *counter = rider_rows[row].appearance_frame - 20;
    // Tests for equality, so 1 is given only on the frame itself; the caller must act on it then,
    // before the counter moves on.
    return *counter == rider_rows[row].appearance_frame ? 1 : 0;
}

void rider_init(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    g_current_enemy = a;
    // Tested before the enemy counts are raised, so a rider refused here leaves nothing to
    // uncount.
    if (zombie_radius(a->model.model_type) == 0.0f) {
        wqTrace("rider: kind %d has no body; nothing made\n", s32(a->model.model_type));
        actor_kill(a);
        return;
    }
    a->target_index = -1;
    a->focus_index = 255;
    a->model.motion_id = rider_motion_ride;
    const bool timed = g_game_mode == game_mode_timed;
    // Used twice in the timed form. The word budget may change the model type in between, the
    // radius is taken from that type, and model_init runs only after the change.
    auto model_settings = [a] {
        a->model.model_flags &= ~model_flag_root_motion;
        a->draw_byte = draw_mode_ride;
        a->model.draw_bone = rider_draw_part;
        a->model.frame_counter = wqRand(0, 0x7fff) % 10;
        a->radius = zombie_radius(a->model.model_type);
        // Shots test its parts, so that a shot prop is counted for the part it struck.
        a->flags |= actor_has_parts;
    };
    if (!timed) model_init(a->model, a->pos, a->parts);
    model_settings();
    ++g_enemy_count;
    ++g_enemy_count_b;
    if (timed) {
        // Zero marks the wait as not started for rider_wait_count.
        a->path_value = 0;
        player_record& p = active_player();
        // The row uses the count before it is raised and the budget the count after it. The first
        // rider takes row 3 with n = 1, the eighth row 10, and the ninth row 3 again.
        a->timer2 = s32(u32(p.rider_count) % rider_timed_rows + rider_first_timed_row);
        const s32 n = ++p.rider_count;
        // Has to come before model_init, because it may replace the model type the model is built
        // from.
        const s32 budget = rider_word_budget(n, u32(wqRand(0, 0x7fff)), &a->model.model_type);
        model_init(a->model, a->pos, a->parts);
        model_settings();
        word_source_choose(-1, budget);
        a->hp = 3;
        rider_vehicle_spawn(u32(a->timer2));
        a->task.update = rider_state_wait;
        // Run at once as well as installed: in this form it is the wait that switches the word
        // off, so the word is not left on for the spawn frame.
        rider_state_wait(task);
        return;
    }
    a->hp = 3;
    a->timer2 = 0;
    // The word stays off until its stretch of path 73.
    a->word_class |= word_class_word_off;
    ++g_spawned_count;
    stage_special_spawn_count();
    rider_vehicle_spawn(0);
    a->task.update = rider_state_approach;
    rider_state_approach(task);
}

void rider_follow_path(actor* a, u32 path, s32 frame) {
    path_sample s{};
    if (!path_eval(path, f32(frame), &s)) return;   // a path not loaded leaves it where it is
    a->pos[0] = s.x;
    a->pos[1] = s.y;
    a->pos[2] = s.z;
    a->angle_x = u32(s.angle_x);
    a->angle_y = u32(s.angle_y);
    a->angle_z = u32(s.angle_z);
}

// Meant to be called once per frame, so that leap_end holds one frame's movement. If the path is
// not loaded the position does not change and the step is 0.
void rider_follow_path_delta(actor* a, u32 path, s32 frame) {
    const f32 before[3] = { a->pos[0], a->pos[1], a->pos[2] };
    rider_follow_path(a, path, frame);
    for (u32 c = 0; c < 3; ++c) a->leap_end[c] = a->pos[c] - before[c];
}

void rider_fall_step(actor* a) {
    const s32 n = a->leap_phase;
    // Steps 0 to 10 keep the full speed. The factors from 11 on multiply out to (20 - n) / 10, so
    // the speed fades evenly: 0.9 after step 11, 0.5 after step 15, 0 after step 20. The upper
    // bound also keeps the divisor from reaching 0 at 21.
    if (n >= 11 && n <= 20) {
        const f32 k = f32(20 - n) / f32(21 - n);
        a->leap_end[0] *= k;
        a->leap_end[2] *= k;
    }
    a->pos[0] += a->leap_end[0];
    a->pos[2] += a->leap_end[2];
    // Closes a quarter of the remaining height each step: from 8 above the ground it drops 2, then
    // 1.5. The vertical part of the last path step is not used.
    a->pos[1] += (g_ground_height - a->pos[1]) * 0.25f;
    // The roll is read as a signed 16-bit angle so that it levels out the short way round: 0xC000
    // is -0x4000 and becomes -0x2000, stored as 0xE000.
    a->angle_z = u32(s32(s16(a->angle_z & 0xFFFF)) / 2) & 0xFFFF;
    ++a->leap_phase;
}

void rider_draw(actor* a) {
    const f32* v = camera_displayed_view();
    // Only the view-space depth is needed, and a negative one counts as in front of the camera.
    // The frame counter below advances even when the draw is skipped, so the motion keeps its
    // time.
    const f32 z = a->pos[0] * v[2] + a->pos[1] * v[6] + a->pos[2] * v[10] + v[14];
    if (z < 0.0f) {
        light_apply_scene_light1();
        model_update_draw(a->model, a->pos, a->parts);
        light_apply_scene_light0();
    }
    ++a->model.frame_counter;
}

void rider_draw_part(const bone_tree_node* node) {
    // The bone number indexes the table, so both ends of its range are checked first.
    if (!node || !g_model_bones || node->bone_id < 0 || u32(node->bone_id) >= actor_bone_count) return;
    model_draw(g_model_bones[node->bone_id].part_model);
}

void rider_state_approach(task_header* task) {
    actor* a = phase_begin(task, phase_kind::in_play);
    if (!a) return;
    // A skipped scene goes straight to the ride on row 1, without waiting for the slide or the
    // change of path at frame 190.
    if (g_skip_prompt_used) {
        a->timer2 = 1;
        a->task.update = rider_state_ride;
        rider_draw(a);
        return;
    }
    const s32 f = g_camera_path_frame;
    if (on_normal_path()) {
        rider_follow_path(a, u32(rider_rows[0].path), f);
        if (a->step == 0) {
            // Slides down and in from above the vehicle until frame 50.
            const f32 d = f32(50 - f);
            // The offset is in the rider's own axes and is turned by the path's angles before it
            // is added. At frame 10 it is 40 along both y and z, at frame 30 it is 20, and at 50
            // it is 0, so the rider meets the path without a jump. If the matrix push fails it
            // stays 0 and the rider sits on the path.
            f32 offset[3] = { 0.0f, d, d }, moved[3] = {};
            if (matrix_push(nullptr)) {
                matrix_identity();
                matrix_rotate_y(s32(a->angle_y));
                matrix_rotate_x(s32(a->angle_x));
                matrix_rotate_z(s32(a->angle_z));
                matrix_transform_vector(offset, moved);
                matrix_pop(1);
            }
            for (u32 c = 0; c < 3; ++c) a->pos[c] += moved[c];
            if (f >= 50) a->step = 1;
        } else if (f >= rider_ride_frame) {
            a->timer2 = 1;
            a->task.update = rider_state_ride;
        }
    }
    rider_draw(a);
}

void rider_state_ride(task_header* task) {
    actor* a = phase_begin(task, phase_kind::in_play);
    if (!a) return;
    const s32 f = g_camera_path_frame;
    const bool word_path = g_camera_path_id == rider_camera_path_word;
    // actor_no_part_damage serves as a latch that the word's stretch is over. Once it is set
    // neither branch runs again, so the word is released a single time.
    if (word_path && f >= rider_word_on_frame && f < rider_word_off_frame && !(a->flags & actor_no_part_damage)) {
        a->word_class = (a->word_class & ~word_class_word_off) | word_class_always_active;
    } else if (word_path && f >= rider_word_off_frame && !(a->flags & actor_no_part_damage)) {
        a->word_class = (a->word_class & ~word_class_always_active) | word_class_word_off;
        a->flags |= actor_no_part_damage;
        target_release_word(a);
    }
    if (a->flags & actor_hit_this_frame) {
        take_hit(a);
        // Each player's bit is tested separately, so both are credited when both struck the part.
        const u32 bits = a->parts[hit_part].part_flags;
        if (bits & actor_part_hit_player0) ++g_players[0].prop_shots;
        if (bits & actor_part_hit_player1) ++g_players[1].prop_shots;
    }
    if (a->hp != 0) {
        // Not reached on the frame of a kill, so the fall takes over the step recorded on the
        // frame before.
        if (on_normal_path()) rider_follow_path_delta(a, u32(rider_rows[row_of(a)].path), f);
        rider_draw(a);
        if (word_path && f > rider_escape_frame) {
            // Counts, focus and word are given up before the change of state, since the escaped
            // state ends the rider without uncounting it.
            leave_play(a);
            drop_target(a);
            a->task.update = rider_state_escaped;
            return;
        }
        register_body(a);
        return;
    }
    g_route_choice = 1;
    ++g_bonus_kills;
    stage_bonus_add(rider_bonus_code);
    thrown_off(a);
}

void rider_state_escaped(task_header* task) {
    actor* a = phase_begin(task, phase_kind::out_of_play);
    if (!a) return;
    if (g_camera_path_id == rider_camera_path_word && g_camera_path_frame >= rider_escaped_end_frame) {
        actor_kill(a);
        return;
    }
    // The plain follow is enough here, because an escaped rider can no longer be thrown off and
    // needs no fall speed.
    if (on_normal_path()) rider_follow_path(a, u32(rider_rows[row_of(a)].path), g_camera_path_frame);
    rider_draw(a);
}

void rider_state_wait(task_header* task) {
    actor* a = phase_begin(task, phase_kind::timed);
    if (rider_wait_count(&a->path_value, row_of(a))) {
        // rider_count already includes this rider, so the cut starts with the 31st.
        if (active_player().rider_count > rider_counts_above) g_event_wait_timer -= wait_cut;
        a->word_class = (a->word_class & ~word_class_word_off) | word_class_always_active;
        // The counter changes meaning here, from the wait's count to the frame on the rider's
        // path.
        a->path_value = rider_rows[row_of(a)].start_frame;
        a->task.update = rider_state_ride_timed;
        return;
    }
    a->word_class = (a->word_class | word_class_word_off) & ~word_class_always_active;
}

void rider_state_ride_timed(task_header* task) {
    actor* a = phase_begin(task, phase_kind::timed);
    // While the flag holds the ride, the path frame stands still and the hit flag is not read or
    // cleared, so a hit already marked is handled afterwards.
    if (g_event_flags[flag_pause]) {
        rider_draw(a);
        return;
    }
    if (a->flags & actor_hit_this_frame) take_hit(a);
    const u32 row = row_of(a);
    if (a->hp == 0) {
        ++g_defeat_count;
        thrown_off(a);
        ++g_rider_shot_count;
        ++a->path_value;
        return;
    }
    // An exact match is enough because the frame rises by one per unpaused call. Row 3 rides from
    // 60, so its word goes off after 167 frames.
    if (a->path_value == rider_rows[row].word_off_frame) {
        a->word_class |= word_class_word_off;
        target_release_word(a);
    }
    rider_follow_path_delta(a, u32(rider_rows[row].path), a->path_value);
    rider_draw(a);
    register_body(a);
    // Tested after the draw, so the path's last frame is still shown. The rider is still in play
    // here and must be counted off.
    if (a->path_value >= rider_path_end(row)) {
        end_counted(a);
        return;
    }
    ++a->path_value;
}

void rider_state_fall(task_header* task) {
    actor* a = phase_begin(task, phase_kind::out_of_play);
    if (!a) return;
    rider_fall_step(a);
    rider_draw(a);
    // The thrown motion started in thrown_off decides how long the fall lasts, not the step count.
    if (a->model.motion_finished) {
        a->timer = rider_corpse_frames;
        effect_spawn_pool_under_actor(a);
        a->task.update = rider_state_corpse;
    }
}

void rider_state_corpse(task_header* task) {
    actor* a = phase_begin(task, phase_kind::out_of_play);
    if (!a) return;
    // Over the 120 frames of the countdown the body sinks 4.8 units into the ground.
    a->pos[1] -= sink_step;
    rider_draw(a);
    if (--a->timer <= 0) actor_kill(a);
}
