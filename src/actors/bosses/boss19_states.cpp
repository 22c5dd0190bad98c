// The giant walker's 24 states: entrances, the chase, walks and pauses between rows, turns,
// approaches, roars, strikes, reactions, death and the placement test.
#include <cstring>

#include "actor_record.h"
#include "actor_steering.h"
#include "actor_frames.h"
#include "boss19.h"
#include "boss19_pictures.h"
#include "camera_slots.h"
#include "cutscene_controller.h"
#include "enemy_victim.h"
#include "float_to_int.h"
#include "framework_services.h"
#include "game_state.h"
#include "hud_picture_text.h"
#include "keyboard_input.h"
#include "matrix_transforms.h"
#include "angle_math.h"
#include "motion_tracks.h"
#include "player_records.h"
#include "sound_cues.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "typing_records.h"
#include "wq_kernel.h"
#include "wq_math.h"
#include "zombie_bits.h"

namespace {

constexpr s32 turn_rate = 512;
constexpr u32 cue_roar = 0x231ba9;
constexpr u32 cue_pause = 0x271ba9;
constexpr u32 cue_reel = 0x281ba9;
constexpr u32 cue_death = 0x241ba9;
constexpr u32 cue_fall = 0xb16a9;
constexpr u32 event_leave_vehicle = 30;
constexpr u32 event_fight = 31;
constexpr u32 event_death = 32;

// The entrance show: route A's and route B's differ only in their camera path.
constexpr cutscene_block intro(s16 path) {
    return { 30, path, 300, 6472, -0.23f, -0.07f, -1.0f, -0.52f, 0.0f, -1.0f,
             { { boss19_picture_card_name, boss19_card_name_x, boss19_card_y, 1.0f },
               { boss19_picture_card_title, boss19_card_title_x, boss19_card_y, 1.0f } } };
}
const cutscene_block intro_a = intro(197);
const cutscene_block intro_b = intro(205);

// Dereferences without a test, so the state functions may only run on an actor that has its
// control block.
boss19_control& ctl(actor* a) { return *boss19_control_of(a); }

// Resetting the step makes the new state run its set-up step on its next call.
void set_state(boss19_control& c, u8 state) {
    c.ctl_state = state;
    c.ctl_step = 0;
}

f32 view_distance(const actor* a) {
    const f32 dx = a->pos[0] - g_view_pos[0];
    const f32 dz = a->pos[2] - g_view_pos[2];
    return wqSqrt(dx * dx + dz * dz);
}

f32 point_distance(const actor* a, f32 x, f32 z) {
    const f32 dx = a->pos[0] - x;
    const f32 dz = a->pos[2] - z;
    return wqSqrt(dx * dx + dz * dz);
}

// Leaves a motion that is already playing alone, so re-entering a state does not restart the walk
// cycle.
void play_unless(actor* a, s32 motion, s32 blend) {
    if (a->model.motion_id != motion) motion_play(a->model, motion, 0, blend);
}

void turn_toward(actor* a, f32 dx, f32 dz) { actor_turn_toward_point(a, dx, dz, turn_rate); }

// Passes destination minus position, while the chase passes position minus target. The same point
// therefore gives a heading half a turn away from the chase's.
void turn_to_destination(actor* a, const boss19_control& c) {
    turn_toward(a, c.row_points[0].x - a->pos[0], c.row_points[0].z - a->pos[2]);
}

bool player_present() { return g_player_count > 0; }

// Runs both entrances in steps: 0 starts the show, 1 waits on the vehicle, 2 waits for the stage
// to reach phase 1 and then opens the fight. The routes differ in the show and in the first row, 0
// or 9.
void enter(actor* a, bool route_b) {
    boss19_control& c = ctl(a);
    switch (c.ctl_step) {
    case 0: {
        hud_cutscene_start(route_b ? &intro_b : &intro_a);
        c.row = route_b ? 9 : 0;
        // Eight ninths of the starting hit points: 900 gives about 800.
        c.guard_hp = f32(a->hp_initial) * 0.888889f;
        // Start states from 2 up skip the vehicle step and begin already walking.
        if (c.ctl_state >= 2) {
            motion_set(a->model, 119);
            boss19_walk_sound_on();
            c.ctl_flags &= ~boss19_footsteps_on;
            c.ctl_step = 2;
        } else {
            motion_set(a->model, 126);
            c.ctl_step = 1;
        }
        break;
    }
    case 1:
        if (!g_event_flags[event_leave_vehicle]) break;
        boss19_walk_sound_on();
        if (actor* carrier = boss19_carrier(&c)) {
            // Its place on the vehicle becomes a place in the world.
            matrix_push(nullptr);
            // Carrier place and turn go on first, then the boss's own, which until now were
            // relative to the carrier. With no turns, a carrier at (100, 0, 50) and a boss at (0,
            // 10, 5) give (100, 10, 55). The turns are applied in x, z, y order to match the
            // angles read back below.
            matrix_identity();
            matrix_translate(carrier->pos[0], carrier->pos[1], carrier->pos[2]);
            matrix_rotate_x(s32(carrier->angle_x));
            matrix_rotate_z(s32(carrier->angle_z));
            matrix_rotate_y(s32(carrier->angle_y));
            matrix_translate(a->pos[0], a->pos[1], a->pos[2]);
            matrix_rotate_x(s32(a->angle_x));
            matrix_rotate_z(s32(a->angle_z));
            matrix_rotate_y(s32(a->angle_y));
            matrix_get_position(a->pos);
            s32 ax = 0, ay = 0, az = 0;
            math_matrix_to_angles_xzy(&ax, &ay, &az);
            a->angle_x = u32(ax);
            a->angle_y = u32(ay);
            a->angle_z = u32(az);
            matrix_pop(1);
        }
        // The carrier may be dropped only after the world place has been worked out from it.
        c.ctl_flags &= ~boss19_carried;
        c.carrier = {};
        motion_play(a->model, 119, 0, 10);
        sound_play_cue(cue_roar);
        c.ctl_step = 2;
        break;
    case 2:
        if (a->model.motion_id == 119 && a->model.motion_frame == 90) motion_play(a->model, 118, 0, 10);
        // The fight waits here until the stage phase is 1; the set-up below then runs once,
        // because set_state leaves this function's steps.
        if (g_stage_phase != 1) break;
        g_event_flags[event_fight] = 1;
        boss19_request_camera_move(c.row);
        a->flags &= ~actor_no_collision;
        boss19_load_row();
        hud_spawn_shared_gauge(320.0f, 35.0f);
        c.ctl_flags |= boss19_footsteps_on;
        motion_play(a->model, 109, 0, 22);
        g_boss_fight = 1;
        boss19_spawn_blocks();
        set_state(c, 7);
        break;
    default: break;
    }
}

// A strike: its motion, the frames in which it turns toward the victim, the hit frame and the
// state it goes on to.
struct strike {
    s32 motion;
    s32 turn_first, turn_last;
    s32 hit_frame;
    u8 next;
};
// Each turning window closes before the hit frame, so the aim is settled when the blow lands: the
// first strike turns in frames 40 to 50 and hits at 55.
const strike strikes[3] = {
    { 103, 40, 50, 55, 4 },
    { 124, 30, 40, 48, 4 },
    { 125, 20, 30, 38, 5 },
};

// Plays one strike from the table. The hit is tied to a single motion frame, and the state ends on
// the motion's last frame.
void run_strike(actor* a, u32 which) {
    boss19_control& c = ctl(a);
    const strike& s = strikes[which];
    if (c.ctl_step == 0) {
        motion_play(a->model, s.motion, 0, 10);
        c.ctl_step = 1;
        return;
    }
    const s32 f = a->model.motion_frame;
    // A negative turn wraps when cast to u32, and the addition then subtracts as intended. For the
    // first strike with one typist, 96 over the 11 frames adds up to 1056, just under 6 degrees.
    if (f >= s.turn_first && f <= s.turn_last) a->angle_y += u32(boss19_strike_turn(which, g_typist_count, a->victim));
    // Once the row is done the motion still plays out, but it no longer hurts the player.
    if (f == s.hit_frame && !(c.ctl_flags & boss19_row_done)) {
        player_take_hit(a->victim, 1, 8);
        a->flags &= ~boss19_flag_no_reaction;
    }
    if (boss19_at_last_frame(a)) {
        a->flags &= ~(boss19_flag_charging | boss19_flag_no_reaction);
        set_state(c, s.next);
    }
}

// Shared exit of the approach's first three steps: it moves to the next row, asks for that row's
// camera move and jumps to step 3, where the boss walks off.
void leave_row(actor* a, boss19_control& c) {
    c.ctl_step = 3;
    a->flags |= boss19_flag_guarded;
    c.row = u8(c.row + 1);
    boss19_request_camera_move(c.row);
    c.ctl_flags |= boss19_row_done;
}

} // namespace

// Angle added per frame of the turning window. With two typists, the first strike turns by 192 for
// victim 1 and not at all for victim 0, while the other two turn 96 to either side. With one
// typist only the first strike turns.
s32 boss19_strike_turn(u32 which, s32 typists, s32 victim) {
    if (which == 0) {
        if (typists < 2) return 96;
        return victim == 1 ? 192 : 0;
    }
    if (which > 2 || typists < 2) return 0;
    return victim == 0 ? -96 : 96;
}

void boss19_set_state(s32 state) {
    if (g_boss19) set_state(*g_boss19, u8(state));
}

void boss19_state_enter_a(actor* a) { enter(a, false); }
void boss19_state_enter_b(actor* a) { enter(a, true); }

void boss19_state_chase(actor* a) {
    boss19_control& c = ctl(a);
    if (c.ctl_step != 0) return;   // the chase moves the boss (boss19_chase)
    boss19_set_chase();
    play_unless(a, 109, 10);
    c.ctl_step = 1;
}

// Moves the boss toward its destination and picks the next state from its distance to the view.
// Rows 3 and 13 have their own exits, the chase rows 8 and 17 pause beyond 120 units, and other
// rows pause beyond 90 unless the row is done.
void boss19_state_walk(actor* a) {
    boss19_control& c = ctl(a);
    const bool last_row = c.row == 8 || c.row == 17;
    if (c.ctl_step == 0) {
        if (last_row) motion_play(a->model, 112, 0, 3);
        else play_unless(a, 110, 10);
        c.ctl_step = 1;
    }
    turn_to_destination(a, c);
    const f32 d = view_distance(a);
    if (c.row == 3 || c.row == 13) {
        // While hit points last and approach is set, the boss goes back to state 4 once far enough
        // away. When either fails, the code below ends the row; boss19_state_restart clears
        // approach to force that.
        if (f32(a->hp) > boss19_threshold_hp(a, c.row) && c.approach != 0) {
            if (d > (c.row == 3 ? 180.0f : 155.0f)) set_state(c, 4);
            return;
        }
        if (c.row == 3) {
            if (d <= 210.0f) return;
            if (boss19_player_test()) {
                // The row changes here without a camera request; boss19_state_withdraw asks for
                // the move once the boss has arrived. The 11 in ctl_count is the state that
                // follows the walk to the target.
                c.row = 4;
                c.target_x = 530.0f;
                c.target_z = -1720.0f;
                c.ctl_count = 11;
                a->flags |= boss19_flag_guarded;
                set_state(c, 9);
            } else {
                set_state(c, 14);
            }
            return;
        }
        set_state(c, boss19_player_test() ? 12 : 14);
        return;
    }
    if (last_row) {
        if (d > 120.0f) {
            c.ctl_count = 1;
            set_state(c, 6);
        }
        return;
    }
    if (!(c.ctl_flags & boss19_row_done) && d > 90.0f) {
        c.ctl_count = 1;
        set_state(c, 6);
    }
}

void boss19_state_pause(actor* a) {
    boss19_control& c = ctl(a);
    if (c.ctl_step == 0) {
        if (c.row == 8 || c.row == 17) {
            play_unless(a, 127, 3);
            if (!(c.ctl_flags & boss19_row_done)) sound_play_cue(cue_pause);
        }
        // Turns the count into extra cycles. A count of 1 with no extra becomes 0 and the motion
        // plays once; with an extra of 2 it becomes 2 and the motion plays three times.
        c.ctl_count += boss19_pause_extra() - 1;
        c.ctl_step = 1;
        return;
    }
    if (!boss19_at_last_frame(a)) return;
    if (c.ctl_count > 0) {
        --c.ctl_count;
        a->model.frame_counter = 0;   // another cycle of the motion
        a->model.motion_frame = 0;
        return;
    }
    // With no player present or the row done, the state stays here and tests again on later
    // updates.
    if (player_present() && !(c.ctl_flags & boss19_row_done)) set_state(c, 4);
}

void boss19_state_resume(actor* a) { set_state(ctl(a), 4); }

void boss19_state_rise(actor* a) {
    boss19_control& c = ctl(a);
    if (c.ctl_step == 0) {
        motion_set(a->model, 116);
        c.ctl_step = 1;
        return;
    }
    if (boss19_at_last_frame(a)) {
        motion_play(a->model, 122, 0, 10);
        set_state(c, 7);
    }
}

void boss19_state_goto(actor* a) {
    boss19_control& c = ctl(a);
    if (c.ctl_step == 0) {
        play_unless(a, 122, 10);
        c.ctl_step = 1;
    }
    const f32 dx = a->pos[0] - c.target_x;
    const f32 dz = a->pos[2] - c.target_z;
    const s32 angle = actor_turn_toward_point(a, dx, dz, turn_rate);
    const f32 target[3] = { c.target_x, a->pos[1], c.target_z };
    const s32 angles[3] = { s32(a->angle_x), s32(a->angle_y), s32(a->angle_z) };
    // Arrival needs both tests: the returned angle beyond 0x7000, which is 157.5 degrees, to
    // either side, and the target in front by math_point_in_front. ctl_count then names the next
    // state.
    if ((angle > 0x7000 || angle < -0x7000) && math_point_in_front(angles, a->pos, target)) set_state(c, u8(c.ctl_count));
}

void boss19_state_turn(actor* a) {
    boss19_control& c = ctl(a);
    if (c.ctl_step == 0) {
        play_unless(a, 120, 10);
        c.ctl_step = 1;
        return;
    }
    if (!boss19_at_last_frame(a)) return;
    boss19_take_turn(a);
    motion_set(a->model, 109);
    motion_play(a->model, 109, 0, 10);
    boss19_set_chase();
    // Set by hand because set_state would put the step back to 0; the motion and the chase set-up
    // are already done here.
    c.ctl_state = 4;
    c.ctl_step = 1;
}

// Walks to (535, -1900) and then asks for the current row's camera move. Nothing here changes the
// state, so the boss stays in it until other code moves it on.
void boss19_state_withdraw(actor* a) {
    boss19_control& c = ctl(a);
    if (c.ctl_step == 0) {
        a->flags |= actor_no_focus;
        play_unless(a, 109, 10);
        c.ctl_flags &= ~boss19_footsteps_on;
        boss19_walk_sound_off();
        c.ctl_step = 1;
    }
    turn_toward(a, a->pos[0] - 535.0f, a->pos[2] + 1900.0f);
    if (point_distance(a, 535.0f, -1900.0f) < 20.0f) {
        boss19_request_camera_move(c.row);
        c.ctl_flags |= boss19_row_done;
    }
    // The walk sound and footsteps, silenced in the first step, come back once the boss is within
    // 150 units of the view.
    if (!(c.ctl_flags & boss19_footsteps_on) && view_distance(a) < 150.0f) {
        c.ctl_flags |= boss19_footsteps_on;
        boss19_walk_sound_on();
    }
}

// Brings the boss to about 100 units from the view before the row is left. From 120 it walks in
// until below 100, from 80 it backs off until above 100, and between 95 and 105 it leaves at once.
void boss19_state_approach(actor* a) {
    boss19_control& c = ctl(a);
    const f32 d = view_distance(a);
    switch (c.ctl_step) {
    case 0:
        if (d < 95.0f) {
            motion_play(a->model, 110, 0, 10);
            c.ctl_step = 2;
        } else if (d > 105.0f) {
            motion_play(a->model, 109, 0, 10);
            c.ctl_step = 1;
        } else {
            motion_play(a->model, 109, 0, 10);
            leave_row(a, c);
        }
        break;
    case 1:
        turn_toward(a, a->pos[0] - g_view_pos[0], a->pos[2] - g_view_pos[2]);
        if (d < 100.0f) leave_row(a, c);
        break;
    case 2:
        turn_to_destination(a, c);
        if (d > 100.0f) {
            motion_play(a->model, 109, 0, 10);
            leave_row(a, c);
        }
        break;
    case 3: {
        // Heights are zeroed so that the side test works on the ground plane alone.
        const f32 p4[3] = { c.row_points[4].x, 0.0f, c.row_points[4].z };
        const f32 p5[3] = { c.row_points[5].x, 0.0f, c.row_points[5].z };
        f32 pos[3] = { a->pos[0], 0.0f, a->pos[2] };
        if (!(a->flags & actor_no_focus) && !boss19_side_of_line(pos, p4, p5, 0.0f, 0)) a->flags |= actor_no_focus;
        turn_toward(a, a->pos[0] + 260.0f, a->pos[2] + 1990.0f);
        const f32 point[3] = { -260.0f, a->pos[1], -1990.0f };
        const s32 angles[3] = { s32(a->angle_x), s32(a->angle_y), s32(a->angle_z) };
        if (math_point_in_front(angles, a->pos, point)) {
            a->flags |= boss19_flag_frozen;
            c.ctl_step = 4;
        }
        break;
    }
    default: break;   // held until the phase logic moves it on
    }
}

// Common end of an action. Without a player it goes to state 13; otherwise it resumes through
// state 7, first requesting the follow-up move on rows whose own move left boss19_move_pending
// set.
void boss19_end_action(actor* a) {
    boss19_control& c = ctl(a);
    if (!player_present()) {
        set_state(c, 13);
        return;
    }
    switch (c.row) {
    case 5: boss19_request_camera_move(18); break;
    case 7: boss19_request_camera_move(19); break;
    case 11: boss19_request_camera_move(20); break;
    case 16: boss19_request_camera_move(21); break;
    default: break;
    }
    motion_play(a->model, 109, 0, 10);
    set_state(c, 7);
}

// The two roars differ only in how they end: one finishes the action once a player is present, the
// other goes to state 5 once boss19_player_test passes.
static void roar(actor* a, bool end) {
    boss19_control& c = ctl(a);
    if (c.ctl_step == 0) {
        play_unless(a, 126, 10);
        sound_play_cue(cue_roar);
        c.ctl_step = 1;
        return;
    }
    if (end) {
        if (player_present()) boss19_end_action(a);
    } else if (boss19_player_test()) {
        set_state(c, 5);
    }
}

void boss19_state_roar_end(actor* a) { roar(a, true); }
void boss19_state_roar_wait(actor* a) { roar(a, false); }

void boss19_state_attack_a(actor* a) { run_strike(a, 0); }
void boss19_state_attack_b(actor* a) { run_strike(a, 1); }
void boss19_state_attack_c(actor* a) { run_strike(a, 2); }

void boss19_state_restart(actor* a) {
    boss19_control& c = ctl(a);
    if (!player_present()) {
        c.ctl_count = 1;
        set_state(c, 6);
        return;
    }
    c.approach = 0;
    set_state(c, 5);
}

// Holds the boss frozen until the camera path reaches a given frame, then plays the attack motion
// and ends the action at frame 66.
void boss19_state_ambush(actor* a) {
    boss19_control& c = ctl(a);
    switch (c.ctl_step) {
    case 0:
        motion_set(a->model, 114);
        a->flags |= boss19_flag_frozen;
        c.ctl_step = 1;
        break;
    case 1:
        if (g_camera_path_frame == c.ambush_focus_frame) a->flags &= ~actor_no_focus;
        // ctl_count is a camera path frame here, not a number of cycles.
        if (g_camera_path_frame < c.ctl_count) break;
        a->flags &= ~boss19_flag_frozen;
        player_choose_enemy_victim(a);
        c.ctl_step = 2;
        break;
    default: {
        const s32 f = a->model.motion_frame;
        if (f >= 30 && f <= 70) {
            f32 local[3] = { 5.0f, 0.0f, 0.0f };
            // The aim point lies 5 units along x in view space for one typist, and 2.5 to either
            // side of that for two, depending on the victim.
            if (g_typist_count >= 2) local[0] = a->victim == 1 ? 7.5f : 2.5f;
            f32 world[3];
            zombie_view_to_world(local, world);
            turn_toward(a, world[0] - a->pos[0], world[2] - a->pos[2]);
        }
        // The view height is lowered from frame 35 and restored at 66. The reel and knockdown
        // states set it back to 6 as well, since a hit can cut the motion off in between.
        if (f == 35) c.view_height = -15.0f;
        if (f == 66) {
            c.view_height = 6.0f;
            boss19_end_action(a);
        }
        break;
    }
    }
}

void boss19_state_reel(actor* a) {
    boss19_control& c = ctl(a);
    if (c.ctl_step == 0) {
        s32 motion = 117;
        if (c.prev_state == 7) motion = c.row == 3 ? 117 : 113;
        else c.view_height = 6.0f;
        motion_play(a->model, motion, 0, 10);
        sound_play_cue(cue_reel);
        c.ctl_step = 1;
        return;
    }
    // Motion 113 keeps the boss turned to the view and motion 117 to its destination; a reel out
    // of state 19 keeps its heading.
    if (c.prev_state != 19) {
        if (a->model.motion_id == 113) turn_toward(a, a->pos[0] - g_view_pos[0], a->pos[2] - g_view_pos[2]);
        else turn_to_destination(a, c);
    }
    if (boss19_at_last_frame(a)) {
        play_unless(a, 109, 10);
        set_state(c, 4);
        // boss19_chase holds the camera path while this flag is set and word_timer is -1, so
        // clearing it lets the chase move again.
        a->flags &= ~actor_hit_reaction;
    }
}

// Throws the boss back, lets it fall to the ground, then waits for the motion's last frame before
// ending the action.
void boss19_state_knockdown(actor* a) {
    boss19_control& c = ctl(a);
    switch (c.ctl_step) {
    case 0: {
        c.view_height = 6.0f;
        boss19_set_anchored(a, 115, 1);
        motion_play(a->model, 115, 0, 10);
        // Position minus view points away from the camera, so the 0.3 push sends the boss
        // backward. At equal heights it starts at 0.3 along the ground and 2.0 downward, with
        // gravity adding about 0.054 per update.
        const f32 dx = a->pos[0] - g_view_pos[0];
        const f32 dy = a->pos[1] - g_view_pos[1];
        const f32 dz = a->pos[2] - g_view_pos[2];
        const f32 pitch = wqArcTan2(dy, wqSqrt(dx * dx + dz * dz));
        const f32 yaw = wqArcTan2(dx, dz);
        a->vel[0] = 0.3f * wqCos(pitch) * wqSin(yaw);
        a->vel[1] = 0.3f * wqSin(pitch) - 2.0f;
        a->vel[2] = 0.3f * wqCos(pitch) * wqCos(yaw);
        a->accel[1] = -0.054444443f;
        sound_play_cue(cue_reel);
        c.ctl_step = 1;
        break;
    }
    case 1:
        for (u32 k = 0; k < 3; ++k) a->pos[k] += a->vel[k];
        a->vel[1] += a->accel[1];
        if (a->model.motion_frame == 25) a->flags |= boss19_flag_frozen;
        // Landing puts the boss exactly on the ground and clears the frozen flag set at frame 25
        // before the last step waits for the motion to end.
        if (a->pos[1] < g_ground_height) {
            a->flags &= ~boss19_flag_frozen;
            a->pos[1] = g_ground_height;
            c.ctl_step = 2;
        }
        break;
    default:
        if (boss19_at_last_frame(a)) {
            boss19_end_action(a);
            a->flags &= ~actor_hit_reaction;
        }
        break;
    }
}

void boss19_state_die(actor* a) {
    boss19_control& c = ctl(a);
    switch (c.ctl_step) {
    case 0:
        // Rows below 9 belong to route A and the rest to route B; each has a fixed place and
        // heading for the death, wherever the boss stood.
        if (c.row < 9) {
            a->pos[0] = 270.0f;
            a->pos[1] = 42.6f;
            a->pos[2] = -1789.4f;
            a->angle_y = 0;
        } else {
            a->pos[0] = -515.1f;
            a->pos[1] = 42.6f;
            a->pos[2] = -1718.4f;
            a->angle_y = 0x8000;
        }
        motion_play(a->model, 107, 0, 10);
        c.ctl_count = 240;
        sound_play_cue(cue_death);
        g_boss_fight = 0;
        c.ctl_step = 1;
        break;
    case 1:
        if (a->model.motion_frame == 70) {
            a->flags |= actor_no_focus;
            c.ctl_flags &= ~boss19_footsteps_on;
            g_event_flags[event_death] = 1;
        }
        if (a->model.motion_frame == 130) {
            sound_play_cue(cue_fall);
            boss19_walk_sound_off();
            // A nonzero shake also stops boss19_phase_advance from stepping the row.
            g_screen_shake = 50;
        }
        if (boss19_at_last_frame(a)) {
            a->flags |= boss19_flag_frozen;
            c.ctl_step = 2;
        }
        break;
    default:
        // Counts 240 updates after the motion ends. boss19_uncount runs only on the step from 1 to
        // 0, and the count then stays at 0, so it is not called again.
        if (c.ctl_count > 0 && --c.ctl_count == 0) boss19_uncount(a);
        break;
    }
}

void boss19_state_test(actor* a) {
    boss19_control& c = ctl(a);
    if (c.ctl_step == 0) {
        motion_play(a->model, 126, 0, 10);
        c.ctl_step = 1;
    }
    // Bit 0x8 must be held for the other bits to move the boss, by 0.2 per update along z or x;
    // opposite bits cancel out.
    if (!(g_pad_held & 0x8)) return;
    if (g_pad_held & 0x10) a->pos[2] += 0.2f;
    if (g_pad_held & 0x20) a->pos[2] -= 0.2f;
    if (g_pad_held & 0x40) a->pos[0] -= 0.2f;
    if (g_pad_held & 0x80) a->pos[0] += 0.2f;
}
