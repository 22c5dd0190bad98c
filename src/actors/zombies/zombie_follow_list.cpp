// Command lists, the leader and the routines every follower state shares.
#include <cstring>

#include "zombie_follow.h"

#include "actor_class.h"
#include "actor_frames.h"
#include "actor_record.h"
#include "actor_steering.h"
#include "actor_registry.h"
#include "actor_toolbox.h"
#include "angle_math.h"
#include "camera_slots.h"
#include "event_tables.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "motion_bank.h"
#include "motion_tracks.h"
#include "route_control.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "wq_math.h"
#include "zombie.h"
#include "zombie_bits.h"
#include "zombie_entry_data.h"
#include "zombie_ground.h"
#include "zombie_states.h"
#include "zombie_tables.h"

namespace {
// Supplies what the follower states have in common: reading command lists, finding the leader and
// moving from one state to the next. Lists are reached by address through a replaceable reader,
// and their rows are unpacked into actor fields that the states then count down and compare. Near
// the end of a call, many states run zombie_follow_tail, which restores the row's motion and, once
// the leader is done, hands over to zombie_follower_next. That routine picks the state from the
// entry data and prepares its step and list.
const u32* list_words_loaded(u32 address, u32 words) { return event_words_at(address, words); }

constexpr s16 state_follow = 34, state_act = 35, state_act_flag = 36, state_walk_past = 40, state_walk_near = 41;
constexpr s16 state_wait_path = 42, state_pause = 45;
constexpr u32 list_point_bytes = 12;
} // namespace

zombie_list_words_fn g_zombie_list_words = list_words_loaded;
zombie_flipbook_fn g_zombie_flipbook = prop_spawn_flipbook;

// Reads whole words and returns a pointer into them. Address 0x1002 with size 10 gives base
// 0x1000, skew 2 and (2 + 10 + 3) / 4 = 3 words. The result may be unaligned, so values should be
// copied out with memcpy; it is null for address 0, an oversized request or a failed read.
const u8* zombie_list_bytes(u32 address, u32 size) {
    if (address == 0) return nullptr;
    const u32 base = address & ~3u;
    const u32 skew = address - base;
    if (size > 0x10000) return nullptr;
    const u32* w = g_zombie_list_words(base, (skew + size + 3) / 4);
    return w ? reinterpret_cast<const u8*>(w) + skew : nullptr;
}

// The fallback is the no-point value itself, so an absent word also means no path point.
u32 zombie_path_point_set(const actor* a) {
    return zombie_data_word_or(a, 12, u32(zombie_no_path_point)) != u32(zombie_no_path_point) ? 1 : 0;
}

u32 zombie_path_point_reached(const actor* a) {
    if (!zombie_path_point_set(a)) return 0;
    const u32 w = zombie_data_word_or(a, 12, 0);
    // The low half is the path and the high half the frame, both signed: 0x00780003 is path 3,
    // frame 120. The frame must match exactly, so a later one does not count.
    const s32 path = s16(w & 0xFFFF), frame = s16(w >> 16);
    return s32(g_camera_path_id) == path && g_camera_path_frame == frame ? 1 : 0;
}

u32 zombie_command_list(const actor* a) {
    // The state named by data byte 3 uses the list at offset 8, and other states the one at 4. The
    // answer therefore changes with a->state, and zombie_follower_next has to set the state before
    // it asks.
    return zombie_data_word_or(a, a->state == zombie_data_byte(a, 3) ? 8 : 4, 0);
}

// Until the first call the leader may be held as a plain pointer in route; it is turned into a
// reference here. The result can be null, so callers check it.
actor* zombie_leader(actor* a) {
    if (!a->leader.task && a->route) {
        a->leader = actor_ref_to(a->route);
        a->route = nullptr;   // never read again: the reference answers from now on
    }
    return actor_ref_get(a->leader);
}

void zombie_follow_bind(actor* follower, actor* leader) {
    follower->leader = actor_ref_to(leader);
    // A pointer left here would be taken up by zombie_leader whenever the reference has no task.
    follower->route = nullptr;
}

route_control* zombie_leader_control(actor* a) {
    actor* l = zombie_leader(a);
    return l ? route_control_of(l) : nullptr;
}

namespace {
u32 leader_done(actor* a) {
    const actor* l = zombie_leader(a);
    return l && (l->flags & zombie_leader_done) ? 1 : 0;
}
} // namespace

// More than a question: when the answer is 1 the follower has already been moved to its next
// state, so the caller must not carry on with the old one.
u32 zombie_leader_finished(actor* a) {
    if (!leader_done(a)) return 0;
    zombie_follower_next(a);
    return 1;
}

void zombie_follower_next(actor* a) {
    const s32 next = zombie_data_byte(a, 3);
    // With 35 in data byte 3, a follower in state 34 goes to 35, and the next call from 35 goes to
    // 1, so the chain cannot repeat itself.
    const s16 state = s16(a->state == next ? 1 : next);
    actor_set_state(a, state);
    switch (state) {
    case state_follow:
        // Step 1 makes the follow state blend its motion in over 10 instead of starting it with no
        // blend.
        if (!leader_done(a)) a->step = 1;
        break;
    case state_act:
    case state_act_flag:
        a->command = zombie_command_list(a);
        a->step = 1;
        break;
    case state_walk_past: {
        const u8* p = zombie_list_bytes(zombie_command_list(a), list_point_bytes);
        f32 point[3] = { 0, 0, 0 };
        if (p) std::memcpy(point, p, sizeof point);
        const s32 angles[3] = { s32(a->angle_x), s32(a->angle_y), s32(a->angle_z) };
        // A point already passed needs no walk, so state 1 follows directly. Without a list, step
        // 1 is set, and the walking state finds the same gap and moves on.
        if (p && math_point_in_front(angles, a->pos, point)) actor_set_state(a, 1);
        else a->step = 1;
        break;
    }
    case state_walk_near:
        a->step = 1;
        if (zombie_path_point_set(a)) a->flags |= actor_no_focus;
        break;
    default: break;
    }
    if (a->state == 1 && zombie_path_point_set(a)) {
        // Waits for the camera's path point before it comes at the players.
        a->flags |= actor_no_focus;
        a->saved_state = 1;
        actor_set_state(a, state_wait_path);
    }
    if (a->state != state_follow) a->flags &= ~0x2500u;
}

// Takes the follower out of play: it gets a killer, leaves the counts and the target slots, and at
// step 4 zombie_state_stand_by removes it on its next call.
void zombie_follower_leave(actor* a) {
    a->flags |= 0x4008001u;
    const route_control* c = zombie_leader_control(a);
    s32 killer = c ? c->reward_player : -1;
    // A reward_player of 0 or 1 stands. Otherwise a sole active player is chosen, and failing that
    // a random one of the two: -1 with two players gives 0 or 1 by chance.
    if (killer < 0 || killer > 1) killer = g_player_count == 1 && (g_active_player == 0 || g_active_player == 1)
                                               ? g_active_player
                                               : s32(zombie_rand() & 1);
    a->killer = u8(killer);
    zombie_uncount_b(a);
    zombie_uncount(a);
    target_slot_remove(a);
    a->step = 4;
}

// The motion decides first: three motions share one cue and four stay silent. Only the others
// choose by model type.
void zombie_follower_cue(actor* a) {
    const s32 m = a->model.motion_id;
    u32 cue;
    switch (m) {
    case 283: case 284: case 1028: cue = 0x1d16a9; break;
    case 458: case 462: case 464: case 466: return;
    default:
        switch (a->model.model_type) {
        case 2: cue = 0x516a9; break;
        case 13: cue = 0x1b16a9; break;
        case 14: case 19: case 20: cue = 0x316a9; break;
        default: cue = 0x1a16a9; break;
        }
    }
    sound_play_cue(cue);
}

void zombie_root_rebase(actor* a) {
    // Halving makes motion frames 44 and 45 read the same stored frame, 22.
    const u8* frame = motion_get_frame(a->model.model_type, a->model.motion_id, a->model.motion_frame / 2);
    if (!frame) return;
    f32 root[3];
    motion_read_root(frame, root);
    // The root moves by the yaw-turned difference; pos takes the opposite so the body stays.
    const f32 d[3] = { a->model.root[0] - root[0], 0.0f, a->model.root[2] - root[2] };
    f32 world[3] = { d[0], 0.0f, d[2] };
    // If no matrix can be pushed, the difference is applied without the turn.
    if (matrix_push(nullptr)) {
        matrix_identity();
        matrix_rotate_y(s32(a->angle_y));
        matrix_transform_vector(d, world);
        matrix_pop(1);
    }
    a->pos[0] += world[0];
    a->pos[2] += world[2];
    std::memcpy(a->model.root, root, sizeof root);
}

void zombie_face_point(actor* a, f32 x, f32 z, s32 max_step) {
    // The steering turns the actor's +z toward an offset; the zombie looks along -z, so its
    // back is the one to point away from the point.
    actor_turn_toward_point(a, a->pos[0] - x, a->pos[2] - z, max_step);
}

void zombie_pause_then_resume(actor* a) {
    // resume_state and attack_quota carry the state and step across the pause, and
    // zombie_state_pause puts them back. They are saved before actor_set_state replaces the state.
    a->resume_state = a->state;
    a->attack_quota = a->step;
    actor_set_state(a, state_pause);
}

void zombie_follow_tail(actor* a) {
    // zombie_row_start keeps the row's motion id in head_pitch, so a motion left over from
    // something else, such as a hit reaction, is replaced by the row's own.
    const s32 loop = a->head_pitch;
    if (!(a->flags & actor_hit_reaction) && loop > 0 && a->model.motion_id != loop) {
        if (a->path_value < 2) {
            motion_play(a->model, loop, motion_frame_count(a->model.motion_id), 1);
        } else {
            motion_play(a->model, loop, 0, 10);
            // Restarting from frame 0 uses up a repeat: 3 left becomes 2.
            --a->path_value;
        }
    }
    // The state tested is the new one, since zombie_leader_finished has just changed it; walking
    // past starts without a pause.
    if (zombie_leader_finished(a) && a->state != state_walk_past) zombie_pause_then_resume(a);
}

u32 zombie_row_read(u32 address, zombie_row* row) {
    const u8* p = zombie_list_bytes(address, zombie_row_bytes);
    if (!p) return 0;
    std::memcpy(row, p, sizeof *row);
    // A row whose motion is below 1 ends the list. It has been copied by then, so only the return
    // value tells whether the row may be used.
    return row->motion >= 1 ? 1 : 0;
}

void zombie_row_start(actor* a, const zombie_row& row, u32 next, s32 blend) {
    // A hit of 0 or more is the frame that strikes, and negative values choose protection: -3 adds
    // only actor_no_part_damage, -2 allows stagger but not severing, and -1 blocks both like a
    // striking row.
    if (row.hit == -3) a->flags |= actor_no_part_damage;
    else if (row.hit == -2) a->flags = (a->flags & ~zombie_flag_no_stagger) | zombie_flag_no_sever;
    else a->flags |= zombie_flag_no_stagger | zombie_flag_no_sever;
    if (row.hit >= 0) {
        zombie_play_voice(a, 3);
        a->flags |= actor_attacking;
    } else {
        a->flags &= ~actor_attacking;
    }
    motion_play(a->model, row.motion, row.start, blend);
    a->head_pitch = row.motion;
    a->path_value = row.repeats;
    // The states compare this with the motion frame to time the hit; a negative value never
    // matches.
    a->resume_state = row.hit;
    a->command = next;
    switch (row.motion) {
    case 458: case 462: a->zombie_flags |= zf_death_460; break;
    case 466: a->zombie_flags |= zf_death_467; break;
    case 605: a->zombie_flags |= zf_death_594; break;
    case 672: a->zombie_flags |= zf_death_674; break;
    case 180:
    case 185: {
        a->behaviour_flags |= zb_scripted_move | zb_death_shift_b;
        // The landing point 25 ahead along the yaw, on the ground.
        const f32 yaw = angle_to_radians(s32(a->angle_y));
        a->leap_end[0] = a->pos[0] + 25.0f * wqSin(yaw);
        a->leap_end[2] = a->pos[2] + 25.0f * wqCos(yaw);
        // Comes after the other two because the ground is probed at the landing x and z, starting
        // 100 above the zombie's own height.
        a->leap_end[1] = g_zombie_ground_probe(a->leap_end[0], a->pos[1] + 100.0f, a->leap_end[2]).height;
        break;
    }
    default: break;
    }
}

u32 zombie_motion_at_end(const actor* a) {
    // Once a loop: the motion shows its last frame and then frame 0 again. A motion without
    // frames has nothing to wait for.
    const s32 n = motion_frame_count(a->model.motion_id);
    // A 60-frame motion answers 1 at frame 59. One without frames answers 1 on every call, so a
    // caller counting repeats uses one up each time.
    return n <= 0 || a->model.motion_frame == n - 1 ? 1 : 0;
}
