// The follower states: going to the leader, acting on it by the rows of the command list,
// standing by, hiding as a passenger, walking past or to a point, waiting for the camera's
// path point and the short pause before the next state.
#include <cmath>
#include <cstring>

#include "camera_slots.h"
#include "actor_class.h"
#include "actor_frames.h"
#include "actor_record.h"
#include "actor_registry.h"
#include "actor_screen.h"
#include "actor_steering.h"
#include "actor_toolbox.h"
#include "game_state.h"
#include "model_channels.h"
#include "motion_tracks.h"
#include "route_control.h"
#include "stage_services.h"
#include "wq_kernel.h"
#include "zombie.h"
#include "zombie_bits.h"
#include "zombie_entry_data.h"
#include "zombie_follow.h"
#include "zombie_states.h"
#include "zombie_tables.h"

namespace {
constexpr s16 state_act = 35, state_passenger = 39, state_wait_path = 42, state_pause = 45;
constexpr s16 state_attack = 3, state_close = 2;
constexpr s32 turn_step = 416;
constexpr s16 companion_finish = 49;
constexpr s32 motion_burst = 180, burst_frame = 22;

u32 leader_done(actor* a) {
    const actor* l = zombie_leader(a);
    return l && (l->flags & zombie_leader_done) ? 1 : 0;
}

// The hit or event frame counts once the motion has started (no blend-in pending).
u32 at_frame(const actor* a, s32 frame) {
    return frame >= 0 && a->model.motion_frame == frame && !(a->model.track_flags[0] & track_blending) ? 1 : 0;
}

u32 read_point(u32 address, f32 point[3]) {
    const u8* p = zombie_list_bytes(address, 12);
    if (!p) return 0;
    std::memcpy(point, p, 12);
    return 1;
}

u32 row_follows(u32 address) {
    zombie_row r;
    return zombie_row_read(address, &r);
}

// The end of a row's repeats: the next row (state 35 step 1) or the end of the list.
void next_row_or_end(actor* a) {
    if (!row_follows(a->command)) {
        zombie_follower_next(a);
        return;
    }
    actor_set_state(a, state_act);
    a->step = 1;
}

// A row of state 38: its fourth value is how the zombie stands (kept in resume_state).
void stand_row_start(actor* a, const zombie_row& row, u32 next, s32 blend) {
    motion_play(a->model, row.motion, row.start, blend);
    a->head_pitch = row.motion;
    a->path_value = row.repeats;
    a->resume_state = row.hit;
    a->command = next;
}

// The shown byte of the model's first attached bone (a passenger hides what it holds too).
void show_first_bone(model_state& m, u8 shown) {
    if (m.channels && m.channel_count > 0) m.channels[0].enabled = shown;
}

f32 horizontal_distance(const f32 a[3], const f32 b[3]) {
    const f32 dx = b[0] - a[0], dz = b[2] - a[2];
    return std::sqrt(dx * dx + dz * dz);
}
} // namespace

void zombie_state_follow(actor* a) {
    actor* leader = zombie_leader(a);
    if (a->step < 2) {
        const u32 list = zombie_command_list(a);
        const u8* p = zombie_list_bytes(list, 10);
        if (!p) {
            zombie_follower_next(a);
            return;
        }
        f32 distance;
        u16 signal, motion, start;
        std::memcpy(&distance, p, 4);
        std::memcpy(&signal, p + 4, 2);
        std::memcpy(&motion, p + 6, 2);
        std::memcpy(&start, p + 8, 2);
        a->flags |= zombie_flag_no_sever;
        a->walk_distance = distance;
        a->path_value = signal;
        motion_play(a->model, motion, start, a->step == 0 ? 0 : 10);
        a->command = list + 10;
        a->head_pitch = motion;
        a->step = 2;
    } else if (leader) {
        if (horizontal_distance(a->pos, leader->pos) <= a->walk_distance) {
            if (!row_follows(a->command)) {
                zombie_follower_next(a);
                return;
            }
            const s32 signal = a->path_value;
            actor_set_state(a, state_act);
            a->step = 1;
            route_control* c = zombie_leader_control(a);
            if (signal && c) c->segment_flags |= route_wait_signal;
        } else {
            zombie_face_point(a, leader->pos[0], leader->pos[2], turn_step);
        }
    }
    zombie_follow_tail(a);
}

namespace {
// States 35 and 36: a row starts at step 0 (the active list, no blend) or step 1 (`command`).
// Returns 0 when the list has ended and the zombie was moved on.
u32 start_row(actor* a, u32 row_bytes, s16* event_flag) {
    if (a->step >= 2) return 1;
    const u32 at = a->step == 0 ? zombie_command_list(a) : a->command;
    zombie_row row;
    if (!zombie_row_read(at, &row)) {
        zombie_follower_next(a);
        return 0;
    }
    if (event_flag) {
        const u8* p = zombie_list_bytes(at + 8, 2);
        if (!p) {
            zombie_follower_next(a);
            return 0;
        }
        std::memcpy(event_flag, p, 2);
    }
    zombie_row_start(a, row, at + row_bytes, a->step == 0 ? 0 : 10);
    a->step = 2;
    return 1;
}

// The flipbook of motion 180, upright and turned as the camera itself is (its slot's own yaw,
// not the stage view's, which faces back).
void burst(const actor* a) {
    prop_place place{};
    std::memcpy(place.pos, a->pos, sizeof place.pos);
    place.angle[1] = camera_displayed_yaw();
    g_zombie_flipbook(place, 0, 1.0f);
}

void hit_leader(actor* a) {
    actor* leader = zombie_leader(a);
    // Of several followers at their hit frame, the first finishes the leader; the others see it finished.
    if (!leader || (leader->flags & zombie_leader_done)) return;
    leader->flags |= zombie_leader_done;
    zombie_follower_cue(a);
}
} // namespace

void zombie_state_act(actor* a) {
    if (!start_row(a, zombie_row_bytes, nullptr)) return;
    if (at_frame(a, a->resume_state)) hit_leader(a);
    if (a->model.motion_id == motion_burst && a->model.motion_frame == burst_frame) burst(a);
    zombie_rise_effects(a);
    if (zombie_motion_at_end(a)) {
        const s32 m = a->model.motion_id;
        if (m == 180 || m == 185) a->behaviour_flags &= ~zb_scripted_move;
        if (!leader_done(a) && --a->path_value <= 0) {
            if (row_follows(a->command)) a->step = 1;
            else {
                zombie_follower_next(a);
                return;
            }
        }
    }
    zombie_follow_tail(a);
}

void zombie_state_act_flag(actor* a) {
    s16 flag = s16(a->timer2);
    if (a->step < 2) {
        if (!start_row(a, 10, &flag)) return;
        a->timer2 = flag;   // the row's event flag while it plays
    }
    if (at_frame(a, a->resume_state)) {
        if (flag >= 0 && flag < s16(sizeof g_event_flags)) g_event_flags[flag] = 1;
        else wqTrace("zombie: event flag %d of a command row is outside the flags\n", s32(flag));
    }
    if (zombie_motion_at_end(a) && --a->path_value <= 0) {
        if (a->resume_state >= 0) next_row_or_end(a);
        else a->step = 1;
        if (a->state != 36) return;
    }
    zombie_follow_tail(a);
}

void zombie_state_stand_by(actor* a) {
    if (a->step == 4) {
        zombie_remove(a);
        return;
    }
    if (a->step == 0) {
        a->flags |= actor_no_focus;
        const u32 list = zombie_command_list(a);
        zombie_row row;
        if (!read_point(list, a->leap_start) || !zombie_row_read(list + 12, &row)) {
            zombie_follower_next(a);
            return;
        }
        stand_row_start(a, row, list + 12 + zombie_row_bytes, 0);
        a->step = 2;
    } else if (a->step == 1) {
        zombie_row row;
        if (zombie_row_read(a->command, &row)) {
            stand_row_start(a, row, a->command + zombie_row_bytes, 10);
            a->step = 2;
        } else {
            a->step = 3;
        }
    } else if (a->step == 2 && zombie_motion_at_end(a) && --a->path_value <= 0) {
        a->step = row_follows(a->command) ? 1 : 3;
    }
    const bool finished = (a->flags & zombie_leader_done) != 0;
    switch (a->resume_state) {
    case 1:
        zombie_face_point(a, a->leap_start[0], a->leap_start[2], turn_step);
        [[fallthrough]];
    case 0:
        if (!finished && !actor_in_view_margin(*a)) zombie_follower_leave(a);
        break;
    case 2:
        zombie_face_point(a, a->leap_start[0], a->leap_start[2], turn_step);
        break;
    case 3:
        if (!finished && a->path_value == 0) zombie_follower_leave(a);
        break;
    default: break;
    }
    // A rider whose carrier leaves goes with it as an ordinary zombie.
    if (a->task.update == zombie_update_carried) {
        actor* c = actor_ref_get(a->carrier);
        if (c && (c->flags & 0x400000)) {
            zombie_local_to_world(*a, *c);
            zombie_follower_leave(a);
            a->task.update = zombie_update;
        }
    }
    if (a->step != 4) zombie_follow_tail(a);
}

void zombie_state_passenger(actor* a) {
    if (a->step == 0) {
        a->model.model_flags &= ~model_flag_draw_bones;
        show_first_bone(a->model, 0);
        a->path_value = s32(a->flags);
        a->flags |= actor_no_focus | actor_no_collision;
        a->step = 1;
        return;
    }
    if (a->step == 2) {
        zombie_remove(a);
        return;
    }
    route_control* c = zombie_leader_control(a);
    if (!c || c->companion_b == 0) return;
    const s16 order = c->companion_a;
    if (order != companion_finish && (order < 0 || order >= zombie_state_count || order == state_passenger)) {
        zombie_end_invalid(a, "a passenger's order is no state");
        return;
    }
    --c->companion_b;
    if (order == companion_finish) {
        a->flags |= zombie_leader_done;
        s32 killer = c->reward_player;
        if (killer < 0 || killer > 1) killer = g_player_count == 1 && (g_active_player == 0 || g_active_player == 1)
                                                   ? g_active_player
                                                   : s32(zombie_rand() & 1);
        a->killer = u8(killer);
        zombie_uncount_b(a);
        zombie_uncount(a);
        a->step = 2;
        return;
    }
    a->model.model_flags |= model_flag_draw_bones;
    show_first_bone(a->model, 1);
    a->flags = u32(a->path_value);
    actor_set_state(a, order);
    zombie_run_state(a);
}

namespace {
// States 40 and 41: the list's point, then the row to walk with; rows of state 35 follow.
u32 walk_start(actor* a) {
    if (a->step >= 2) return 1;
    const u32 list = zombie_command_list(a);
    const u8* p = zombie_list_bytes(list, 16);
    if (!p) {
        zombie_follower_next(a);
        return 0;
    }
    s16 motion, start;
    std::memcpy(a->leap_start, p, 12);
    std::memcpy(&motion, p + 12, 2);
    std::memcpy(&start, p + 14, 2);
    a->flags |= zombie_flag_no_stagger | zombie_flag_no_sever;
    motion_play(a->model, motion, start, a->step == 0 ? 0 : 10);
    a->head_pitch = motion;
    a->command = list + 16;
    a->step = 2;
    return 1;
}

void walk_arrived(actor* a) {
    if (!row_follows(a->command)) {
        zombie_follower_next(a);
    } else if (!leader_done(a)) {
        actor_set_state(a, state_act);
        a->step = 1;
    }
}
} // namespace

void zombie_state_walk_past(actor* a) {
    if (!walk_start(a)) return;
    const s32 angles[3] = { s32(a->angle_x), s32(a->angle_y), s32(a->angle_z) };
    if (math_point_in_front(angles, a->pos, a->leap_start)) {
        walk_arrived(a);
        if (a->state != 40) return;
    }
    zombie_follow_tail(a);
}

void zombie_state_walk_near(actor* a) {
    if (!walk_start(a)) return;
    if (horizontal_distance(a->pos, a->leap_start) <= 5.0f) {
        walk_arrived(a);
        if (a->state != 41) return;
    } else {
        zombie_face_point(a, a->leap_start[0], a->leap_start[2], turn_step);
    }
    zombie_follow_tail(a);
}

void zombie_state_wait_path(actor* a) {
    const s32 inner = a->saved_state;
    // The inner state runs in our place: itself (it would call itself for ever) and numbers
    // outside the table are refused.
    if (inner < 0 || inner >= zombie_state_count || inner == state_wait_path) {
        zombie_end_invalid(a, "the state waited in is no state");
        return;
    }
    a->state = s16(inner);
    zombie_state_table[inner](a);
    const s16 after = a->state;
    if (after == state_attack) {
        // No strike before the path point: back to closing in, the victim given back.
        a->saved_state = state_close;
        a->step = 0;
        zombie_release_victim(a);
    } else if (after != state_wait_path) {
        a->saved_state = after;   // (a move into this state has set saved_state itself)
    }
    if (zombie_path_point_reached(a)) {
        a->flags &= ~actor_no_focus;
        a->state = s16(a->saved_state);
    } else {
        a->state = state_wait_path;
    }
}

void zombie_state_pause(actor* a) {
    if (a->step == 0) {
        a->path_value = 10 + s32(zombie_rand() % 11);
        const s32 stand = zombie_motion_of(a, zombie_motion_stand);
        if (stand > 0) zombie_motion_play(a, stand, 0, 10);
        a->step = 1;
        return;
    }
    if (--a->path_value > 0) return;
    const s32 next = a->resume_state;
    if (next < 0 || next >= zombie_state_count || next == state_pause) {
        zombie_end_invalid(a, "the state after a pause is no state");
        return;
    }
    a->state = s16(next);
    a->step = s16(a->attack_quota);
}
