// The large zombie's scripted entries, chosen as the initial state by the spawn data: walking
// in a set distance, one motion, a leap in, a camera path, leap attacks on cue, a chain of
// leaps, the drop in front of the camera, waiting for a trigger and blinking into place. Their
// parameters come from the spawn type data through the bounded reader (a read past the data
// gives 0), and most of them hand over to the walk (state 7) or an attack.
#include <cmath>
#include <cstring>

#include "actor_class.h"
#include "actor_record.h"
#include "actor_toolbox.h"
#include "camera_paths.h"
#include "camera_slots.h"
#include "framework_services.h"
#include "game_state.h"
#include "large_zombie.h"
#include "large_zombie_attack_tables.h"
#include "large_zombie_moves_common.h"
#include "large_zombie_scripted.h"
#include "matrix_transforms.h"
#include "motion_tracks.h"
#include "player_records.h"
#include "route_character.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "type_data_size.h"
#include "zombie_bits.h"
#include "zombie_entry_data.h"
#include "zombie_leap.h"

namespace {

constexpr u32 cue_settle = 0x2916a9;
constexpr u32 cue_drop = 0x2516a9;
constexpr u32 cue_land_voice = 0x1f23a9;
constexpr u32 cue_stand = 0x2023a9;
constexpr u32 cue_blinked_in = 0x2225a9;
constexpr s32 state_walk = 7;
constexpr s32 state_leap_attack = 9;
constexpr s32 state_retreat = 10;
constexpr s32 state_back_off = 25;
constexpr u32 camera_path_entry = 369;
constexpr s32 path_frames = 196;

constexpr zombie_leap_record leap_in_kind23 = { { 478, 0, 0, 19, 478, 20, 0, 31, 478, 32, 0, 42 } };
constexpr zombie_leap_record leap_in = { { 329, 50, 0, 55, 329, 56, 0, 63, 329, 64, 5, 98 } };
// Start and end are frame 12 in all three phases, so the zombie keeps one pose for the whole leap.
// chain_bound, in contrast, changes from motion 330 to 329 and back between its phases.
constexpr zombie_leap_record chain_hold = { { 330, 12, 1, 12, 330, 12, 1, 12, 330, 12, 1, 12 } };
constexpr zombie_leap_record chain_bound = { { 330, 7, 0, 11, 329, 48, 1, 65, 330, 17, 1, 22 } };
constexpr zombie_leap_record chain_hop = { { 330, 0, 0, 8, 330, 9, 0, 17, 330, 18, 0, 23 } };

// The next state of the data (byte 3); the state table checks it when it runs, so a damaged
// one ends the zombie there with a trace.
void to_next_state(actor* a) { actor_set_state(a, s16(zombie_data_byte(a, 3))); }

// Copies the record into the actor and rewinds the phase. Without the rewind a leap could take up
// the phase where the previous one stopped.
void set_record(actor* a, const zombie_leap_record& r) {
    std::memcpy(zombie_leap_record_of(a), r.w, sizeof r.w);
    a->leap_phase = 0;
}

// Element 13 is the y part of the matrix's translation.
f32 camera_height() { return camera_displayed_world()[13]; }

// A victim for a scripted attack: chosen as usual, else the active typist's player.
void scripted_victim(actor* a) {
    // If the usual choice fails, a player is claimed anyway, even one already targeted or off
    // camera, so a scripted attack does not go without a victim. An active player value of 2 picks
    // one of the two at random.
    if (large_zombie_choose_victim(a)) return;
    const s32 p = g_active_player == 1 ? 1 : g_active_player == 2 ? s32(zombie_rand() & 1) : 0;
    a->victim = s8(p);
    g_player_targeted[p] = 1;
}

// The point at the given distance straight out along the zombie's yaw from leap_start.
void blink_place(actor* a, f32 distance) {
    const f32 local[3] = { 0.0f, 0.0f, distance };
    // Starts as the unturned offset, so if no matrix can be pushed the point still lies at the
    // right distance, only along the z axis.
    f32 turned[3] = { 0.0f, 0.0f, distance };
    if (matrix_push(nullptr)) {
        matrix_identity();
        matrix_rotate_y(s32(a->angle_y));
        matrix_transform_vector(local, turned);
        matrix_pop(1);
    }
    // The place is counted from leap_start and not from the present position, so repeated calls
    // with 90, 60 and 30 do not add up.
    for (u32 k = 0; k < 3; ++k) a->pos[k] = a->leap_start[k] + turned[k];
}

// State 27 holds its x and z at the spawn offset in the stage view's frame.
void drop_hold_place(actor* a) {
    // In this state leap_start holds an offset from the camera, not a world position. The height
    // is left alone because the drop itself moves it.
    const f32 local[3] = { a->leap_start[0], 0.0f, a->leap_start[2] };
    f32 p[3];
    lz_view_frame_point(0x8000, local, p);
    a->pos[0] = p[0];
    a->pos[2] = p[2];
}

// Sets the model's low flag bit on even stage frames and clears it on odd ones. A caller that
// stops blinking has to set the bit itself, since the last call may have left it clear.
void blink_by_frame_count(actor* a) {
    if (g_stage_frame_count & 1u) a->model.model_flags &= ~1u;
    else a->model.model_flags |= 1u;
}

} // namespace

// Reads one entry of the leap list: a step count and a record kind as half words, then three
// floats. It returns 0 past the end and leaves out untouched; a null out only asks whether the
// entry exists.
u32 large_zombie_chain_entry(const actor* a, s32 index, large_zombie_chain_step* out) {
    if (!a || index < 0 || index >= large_zombie_chain_cap) return 0;
    const u32 at = large_zombie_chain_offset + u32(index) * large_zombie_chain_entry_bytes;
    // The entry lies whole in the data, or the list has ended.
    if (u64(at) + large_zombie_chain_entry_bytes > a->spawn_data_size) return 0;
    const s16 k = zombie_data_half(a, at);
    if (k == -1) return 0;
    if (out) {
        out->step = k;
        out->record_kind = zombie_data_half(a, at + 2);
        for (u32 c = 0; c < 3; ++c) out->point[c] = zombie_data_f32(a, at + 4 + 4 * c);
    }
    return 1;
}

// ---- State 18: walk in a set distance

void large_zombie_state_scripted_walk(actor* a) {
    if (a->step == 0) {
        a->behaviour_flags |= lz_scripted_walk;
        a->flags |= lz_flag_no_reaction;
        s32 walk = large_zombie_motion(a, (a->flags & 0x8000000u) ? 3 : 2);
        if (g_game_mode == 3 && g_mode3_selector_a == 5) {
            // A second selector outside 0 to 4 uses the first entry, which keeps the index inside
            // the table.
            static const s32 by_selector[5] = { 342, 343, 343, 344, 345 };
            walk = by_selector[g_mode3_selector_b < 5 ? g_mode3_selector_b : 0];
        }
        lz_play(a, walk, lz_random_frame(walk), 5);
        // leap_start serves here as the point the walked distance is measured from.
        std::memcpy(a->leap_start, a->pos, sizeof a->leap_start);
        a->walk_distance = zombie_data_f32(a, 4);
        a->step = 1;
    }
    const f32 dx = a->pos[0] - a->leap_start[0], dz = a->pos[2] - a->leap_start[2];
    // This is the straight horizontal distance from the start, not the length of the path walked.
    // A set distance of 0, which is also what missing data reads as, ends the walk on the very
    // first call.
    a->walk_done = std::sqrt(dx * dx + dz * dz);
    if (a->walk_done < a->walk_distance) return;
    a->behaviour_flags &= ~lz_scripted_walk;
    a->flags &= ~(lz_flag_no_reaction | lz_flag_deflect);
    std::memcpy(a->large.goal, a->pos, sizeof a->large.goal);
    if (g_game_mode == 3 && g_area == 11) to_next_state(a);
    else large_zombie_set_state(a, state_walk);
}

// ---- State 19: one motion

void large_zombie_state_scripted_motion(actor* a) {
    if (a->step == 0) {
        a->flags |= lz_flag_deflect;
        // Mesh pushing is off while the motion plays and comes back at its end, so a new way out
        // of this state would have to restore it too.
        a->behaviour_flags &= ~lz_push_meshes;
        motion_set(a->model, zombie_data_word(a, 4));
        a->step = 1;
        return;
    }
    if (!lz_frame_reached(a, 2)) return;
    sound_play_cue(cue_settle);
    a->flags &= ~lz_flag_deflect;
    a->behaviour_flags |= lz_push_meshes;
    large_zombie_set_state(a, state_walk);
}

// ---- State 20: leap in to a point

void large_zombie_state_scripted_leap(actor* a) {
    if (a->step == 0) {
        a->flags |= lz_flag_deflect;
        const f32 end[3] = { zombie_data_f32(a, 4), zombie_data_f32(a, 8), zombie_data_f32(a, 12) };
        // The leap setup takes no actor argument, so the current actor has to be set before it is
        // called.
        g_current_actor = a;
        zombie_leap_setup_frames(a->pos, end, zombie_data_word(a, 16));
        set_record(a, actor_kind(*a) == 23 ? leap_in_kind23 : leap_in);
        a->behaviour_flags &= ~lz_mid_leap_cue;
        a->step = 1;
    }
    const u32 running = zombie_leap_run(a, 1);
    // The cue sounds once, when the leap reaches phase 4. The test sits between running the leap
    // and leaving, so it is still made on the call in which the leap ends.
    if (a->leap_phase == 4 && !(a->behaviour_flags & lz_mid_leap_cue)) {
        a->behaviour_flags |= lz_mid_leap_cue;
        sound_play_cue(cue_settle);
    }
    if (running) return;
    a->flags &= ~lz_flag_deflect;
    large_zombie_set_state(a, state_walk);
}

// ---- State 21: along a camera path

void large_zombie_state_path(actor* a) {
    if (a->step == 0) {
        a->flags |= lz_flag_deflect;
        a->timer = path_frames;
        a->step = 1;
    }
    path_sample s{};
    // The place comes from the shared camera path frame, while the timer alone decides when the
    // state ends, on the 196th call. If the path cannot be evaluated, the zombie keeps its last
    // place for that call.
    if (path_eval(camera_path_entry, f32(g_camera_path_frame), &s)) {
        a->pos[0] = s.x, a->pos[1] = s.y, a->pos[2] = s.z;
        a->angle_x = u32(s.angle_x), a->angle_y = u32(s.angle_y), a->angle_z = u32(s.angle_z);
    }
    if (--a->timer > 0) return;
    a->flags &= ~lz_flag_deflect;
    // The result is not looked at: without a free player the zombie still goes on to the leap
    // attack, with victim at -1.
    large_zombie_choose_victim(a);
    large_zombie_set_state(a, state_leap_attack);
}

// ---- State 22: a leap attack on cue

void large_zombie_state_scripted_attack(actor* a) {
    if (a->step == 0) {
        scripted_victim(a);
        a->flags |= actor_attacking;
        // Clearing lz_hit_dealt opens the attack for a new hit; a mark left from an earlier attack
        // would otherwise carry over.
        a->behaviour_flags = (a->behaviour_flags | lz_scripted_attack) & ~(lz_close_attack | lz_hit_dealt);
        large_zombie_attack_record_set(a);
        f32 p[3];
        large_zombie_attack_point(a, p);
        g_current_actor = a;
        zombie_leap_setup_frames(a->pos, p, zombie_data_word(a, 4));
        a->leap_phase = 0;
        a->step = 1;
    }
    // The hit is tried before the leap is advanced, so the call in which the leap ends still gets
    // its chance to strike.
    if (stage_player_camera_check(a->victim) == 1) large_zombie_attack_hit(a);
    if (zombie_leap_run(a, 1)) return;
    a->flags &= ~actor_attacking;
    a->behaviour_flags &= ~lz_scripted_attack;
    large_zombie_set_state(a, state_retreat);
}

// ---- State 23: a motion, then a leap attack

void large_zombie_state_delayed_attack(actor* a) {
    switch (a->step) {
    case 0:
        a->model.model_flags |= 0x10u;
        lz_play(a, zombie_data_word(a, 4), 0, 5);
        a->flags |= lz_flag_deflect;
        // The word at offset 8 is used twice: here as the wait before the attack, and later as the
        // number of frames the leap takes.
        a->timer = zombie_data_word(a, 8);
        a->step = 1;
        return;
    case 1: {
        if (zombie_tick(a->timer) > 0) return;
        a->model.model_flags &= ~0x10u;
        a->flags &= ~lz_flag_deflect;
        // Unlike state 22, this one does not force a victim. With -1 the leap is still flown, but
        // the hit is not tried.
        if (!large_zombie_choose_victim(a)) a->victim = -1;
        a->flags |= actor_attacking;
        a->behaviour_flags = (a->behaviour_flags | lz_scripted_attack) & ~(lz_close_attack | lz_hit_dealt);
        large_zombie_attack_record_set(a);
        f32 p[3];
        large_zombie_attack_point(a, p);
        // Only the height of the attack point is replaced, so the leap ends level with the
        // displayed camera.
        p[1] = camera_height();
        g_current_actor = a;
        zombie_leap_setup_frames(a->pos, p, zombie_data_word(a, 8));
        a->leap_phase = 0;
        a->step = 2;
        return;
    }
    default: {
        a->angle_z = u32(math_angle_step_toward(s32(a->angle_z), 0, 0xccc));
        if (a->victim == 0 || a->victim == 1) large_zombie_attack_hit(a);
        const large_zombie_leap_attack& e =
            large_zombie_leap_attack_of(a->variant, a->large.attack_choice, a->large.attack_surface);
        // Most attacks compare the motion frame with their hit frame; one marked
        // lz_hit_at_leap_end has no such frame and counts as past once the leap reaches phase 4.
        // From then on the zombie no longer reacts to hits.
        const bool past = e.hit_frame == lz_hit_at_leap_end ? a->leap_phase == 4 : lz_frame(a) > e.hit_frame;
        if (past) a->flags |= lz_flag_no_reaction;
        if (zombie_leap_run(a, 1)) return;
        a->flags &= ~actor_attacking;
        a->behaviour_flags &= ~lz_scripted_attack;
        large_zombie_set_state(a, state_back_off);
        return;
    }
    }
}

// ---- State 26: a chain of leaps through the data's points

void large_zombie_state_leap_chain(actor* a) {
    large_zombie_chain_step e{};
    switch (a->step) {
    case 0:
        a->flags |= lz_flag_deflect;
        a->timer = zombie_data_word(a, 4);
        a->large.chain_entry = 0;
        a->step = 1;
        return;
    case 1:
        if (zombie_tick(a->timer) > 0) return;
        a->step = 2;
        // Falling through starts the first leap in the same call in which the wait runs out.
        [[fallthrough]];
    case 2: {
        // The end of the list ends the chain. Kind 23 then walks, while the others choose a victim
        // and go into the leap attack; an empty list gets here right after the wait.
        if (!large_zombie_chain_entry(a, a->large.chain_entry, &e)) {
            a->flags &= ~lz_flag_deflect;
            if (actor_kind(*a) == 23) {
                large_zombie_set_state(a, state_walk);
                return;
            }
            large_zombie_choose_victim(a);
            large_zombie_set_state(a, state_leap_attack);
            return;
        }
        const zombie_leap_record* r = &chain_hop;
        // Kind 23 uses its own record whatever the entry's record kind says; for the others any
        // kind except 1 and 2 means the hop.
        if (actor_kind(*a) == 23) r = &leap_in_kind23;
        else if (e.record_kind == 1) r = &chain_hold;
        else if (e.record_kind == 2) r = &chain_bound;
        zombie_leap_begin(a, e.point, r->w, e.step);
        a->step = 3;
        [[fallthrough]];
    }
    default:
        // The entry is read again on each call because e lives only for one. If it cannot be read,
        // a step of 1 still brings the running leap to its end.
        if (!large_zombie_chain_entry(a, a->large.chain_entry, &e)) e.step = 1;
        if (zombie_leap_run(a, e.step)) return;
        sound_play_cue(cue_settle);
        // The counter moves on only after a leap has ended, and going back to step 2 starts the
        // next entry on the following call.
        ++a->large.chain_entry;
        a->step = 2;
        return;
    }
}

// ---- State 27: the drop in front of the camera and one strike

void large_zombie_state_drop_attack(actor* a) {
    const f32* eye = g_view_pos;
    const s32 stand_frames = zombie_data_half(a, 20);
    // From the drop to the strike x and z are set anew from the stage view on each call, before
    // the step runs, so the zombie stays in front of a moving camera. Step 5 follows the camera in
    // its own way.
    if (a->step >= 2 && a->step <= 4) drop_hold_place(a);
    switch (a->step) {
    case 0:
        a->flags |= lz_flag_hold_frame | lz_flag_deflect;
        lz_play(a, 530, 0, 5);
        std::memcpy(a->leap_start, a->pos, sizeof a->leap_start);
        // The end point is also an offset from the camera; only its height is used below.
        for (u32 k = 0; k < 3; ++k) a->leap_end[k] = zombie_data_f32(a, 4 + 4 * k);
        a->step = 1;
        [[fallthrough]];
    case 1: {
        // Until the camera path reaches the frame given in the data, the zombie rides along at its
        // spawn offset from the eye.
        for (u32 k = 0; k < 3; ++k) a->pos[k] = eye[k] + a->leap_start[k];
        if (!zombie_path_reached(zombie_data_half(a, 16))) return;
        a->flags &= ~lz_flag_hold_frame;
        const s32 drop = zombie_data_half(a, 18);
        // At least 1, because the fall speed is divided by it. Going from offset 40 to 10 in 15
        // frames gives a velocity of -2.
        a->timer = drop > 0 ? drop : 1;
        a->vel[1] = (a->leap_end[1] - a->leap_start[1]) / f32(a->timer);
        sound_play_cue(cue_drop);
        a->step = 2;
        return;
    }
    case 2:
        blink_by_frame_count(a);
        if (zombie_tick(a->timer) > 0) return;
        zombie_stop_motion();
        a->flags |= lz_flag_no_reaction;
        // Puts the zombie at the exact end height above the present eye, whatever the eye did
        // during the fall.
        a->pos[1] = eye[1] + a->leap_end[1];
        sound_play_cue(cue_settle);
        lz_play(a, 530, 0, 5);
        a->timer = stand_frames;
        zombie_play_voice(a, 3);
        sound_play_cue(cue_land_voice);
        a->model.model_flags |= 1u;
        a->flags &= ~lz_flag_deflect;
        a->step = 3;
        return;
    case 3:
        // The blinking covers the first 15 counts: with 60 stand frames it lasts while the timer
        // is 60 down to 46. With fewer than 15 stand frames it lasts the whole stand, which is why
        // the bit is set again once the timer runs out.
        if (a->timer > stand_frames - 15) {
            blink_by_frame_count(a);
        } else {
            a->model.model_flags |= 1u;
            sound_play_cue(cue_stand);
        }
        if (zombie_tick(a->timer) > 0) return;
        a->model.model_flags |= 1u;
        // Nobody on camera: the strike is still played, at nobody.
        zombie_pick_staged_victim(a, zombie_data_byte(a, 22));
        lz_play(a, (zombie_rand() & 1) ? 528 : 526, 0, 5);
        a->behaviour_flags &= ~lz_hit_dealt;
        a->step = 4;
        return;
    case 4:
        // The strike lands once, at frame 30 or the first later frame seen; the flag keeps the
        // following calls from repeating it. Without a victim the flag is still set, but nobody is
        // hurt.
        if (lz_frame(a) >= 30 && !(a->behaviour_flags & lz_hit_dealt)) {
            a->behaviour_flags |= lz_hit_dealt;
            if (a->victim == 0 || a->victim == 1) player_take_hit(a->victim, 1, a->model.motion_id == 528 ? 1 : 0);
        }
        if (!lz_frame_reached(a, 1)) return;
        // From step 5 on the zombie moves by the camera's change since the last call, so the eye
        // position must be stored before that step first runs.
        std::memcpy(a->large.last_camera, eye, sizeof a->large.last_camera);
        lz_play(a, 529, 0, 5);
        a->step = 5;
        return;
    default: {
        for (u32 k = 0; k < 3; ++k) {
            a->pos[k] += eye[k] - a->large.last_camera[k];
            a->large.last_camera[k] = eye[k];
        }
        if (lz_frame(a) == lz_length(a) / 2) sound_play_cue(cue_drop);
        if (!lz_frame_reached(a, 1)) return;
        // The claim is given back before the actor is removed; afterwards nobody would be left to
        // release the player.
        large_zombie_release_victim(a);
        lz_release_claim(a);
        large_zombie_remove(a);
        return;
    }
    }
}

// ---- State 28: wait for a trigger

void large_zombie_state_wait_trigger(actor* a) {
    if (a->step == 0) {
        const s32 motion = zombie_data_word(a, 4);
        lz_play(a, motion, lz_random_frame(motion), 4);
        a->timer = 0;
        a->step = 1;
    }
    // Stops counting at the largest value, since a long wait must not overflow into negative
    // numbers and fall below the trigger again.
    if (a->timer < 0x7fffffff) ++a->timer;
    // What the value means depends on the trigger: calls waited, a camera path frame or an event
    // flag's index. For trigger 0 a value of 1 or less fires on the first call, as the timer is
    // already 1 by then.
    const s32 value = zombie_data_half(a, 10);
    bool fired = false;
    switch (zombie_data_half(a, 8)) {
    case 0: fired = a->timer >= value; break;
    case 1: fired = g_camera_path_frame >= value; break;
    case 2: fired = zombie_event_flag(value) == 1; break;
    default: break;   // an unknown trigger never fires
    }
    if (fired) to_next_state(a);
}

// ---- State 34: blink into place

void large_zombie_state_blink_in(actor* a) {
    static const s32 idle[4] = { 561, 550, 540, 558 };
    // The flicker runs ahead of the switch, so the last round can clear the translucent bit after
    // it and the zombie stays solid.
    if (a->step >= 1) {
        if (g_stage_frame_count & 1u) a->behaviour_flags |= lz_translucent;
        else a->behaviour_flags &= ~lz_translucent;
    }
    switch (a->step) {
    case 0:
        a->flags |= lz_flag_deflect;
        // Three rounds bring the zombie closer to its start point: it shows at 90, then 60, then
        // 30 units along its yaw, with a timer of 30 at each place. It stays at 30, since the
        // round that reaches 0 does not move it.
        a->large.blink_rounds = 3.0f;
        lz_play(a, idle[large_zombie_attack_surface(a) & 3], 0, 4);
        std::memcpy(a->leap_start, a->pos, sizeof a->leap_start);
        a->behaviour_flags |= lz_translucent;
        a->large.alpha = 0.0f;
        a->timer = zombie_data_word(a, 4);
        a->step = 1;
        return;
    case 1:
        if (zombie_tick(a->timer) > 0) return;
        blink_place(a, 30.0f * a->large.blink_rounds);
        a->flags &= ~actor_no_shadow;
        a->timer = 30;
        a->step = 2;
        return;
    default:
        if (zombie_tick(a->timer) > 0) return;
        a->large.blink_rounds -= 1.0f;
        if (a->large.blink_rounds > 0.0f) {
            blink_place(a, 30.0f * a->large.blink_rounds);
            a->timer = 30;
            return;
        }
        sound_play_cue(cue_blinked_in);
        a->behaviour_flags &= ~lz_translucent;
        a->large.alpha = 1.0f;
        a->flags &= ~lz_flag_deflect;
        to_next_state(a);
        return;
    }
}

namespace {

// Bytes a large zombie in `state` reads from its type data.
u32 state_data_bytes(s32 state, const u8* data, u32 available) {
    // These sizes have to cover the furthest read of each state: state 20 reads a word at offset
    // 16 and so needs 20 bytes. Raise the number here when a state reads further.
    switch (state) {
    case 18: case 19: case 22: case 34: return 8;
    case 20: return 20;
    case 23: case 28: return 12;
    case 27: return 24;
    case 26: {
        // The list up to its end entry; without one within the cap, the cap's worth.
        for (s32 i = 0; i < large_zombie_chain_cap; ++i) {
            const u32 at = large_zombie_chain_offset + u32(i) * large_zombie_chain_entry_bytes;
            // An entry that does not fit is still counted, so the result exceeds what is available
            // and the shortage shows. This test also comes before the copy, so nothing is read
            // outside the data.
            if (u64(at) + large_zombie_chain_entry_bytes > available) return at + large_zombie_chain_entry_bytes;
            s16 k;
            std::memcpy(&k, data + at, sizeof k);
            if (k == -1) return at + large_zombie_chain_entry_bytes;
        }
        return large_zombie_chain_offset + u32(large_zombie_chain_cap) * large_zombie_chain_entry_bytes;
    }
    default: return large_zombie_type_data;
    }
}

} // namespace

u32 large_zombie_type_data_bytes(const u8* data, u32 available) {
    // With no data the available size is forced to 0, which keeps the byte reads below and the
    // list scan from touching the null pointer.
    if (!data) available = 0;
    // The next state (byte 3) reads the same parameter area when it is entered from the data.
    const u32 first = state_data_bytes(available > 2 ? s32(s8(data[2])) : 0, data, available);
    const u32 next = state_data_bytes(available > 3 ? s32(s8(data[3])) : 0, data, available);
    // Both states read from the same start of the data, so the larger need counts and not the sum:
    // state 28 followed by state 20 needs 20 bytes, not 32.
    return first > next ? first : next;
}
