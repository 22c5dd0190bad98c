// State 37: the follower holds up a thrown object whose word the players type, and lets it go
// at its row's hit frame or when the word is typed.
#include <cstring>

#include "actor_class.h"
#include "actor_record.h"
#include "actor_registry.h"
#include "actor_screen.h"
#include "actor_toolbox.h"
#include "game_state.h"
#include "motion_tracks.h"
#include "route_control.h"
#include "stage_services.h"
#include "task_tree.h"
#include "thrown_object.h"
#include "word_target.h"
#include "wq_kernel.h"
#include "zombie.h"
#include "zombie_bits.h"
#include "zombie_follow.h"
#include "zombie_states.h"

// Game mode 3's signal word: 1 holds the followers idle. No Part names a writer, so nothing
// raises it and the followers of mode 3 never idle for it.
u16 g_mode3_signal = 0;

namespace {
constexpr u32 held_row_offset = 48;        // the row the zombie holds with
constexpr u32 release_mode_offset = 8;     // list word: what the object does when let go
constexpr s32 release_thrown_at_player = 4;
constexpr s32 idle_motion = 300;
constexpr s16 state_act = 35;
constexpr u32 held_word_class = word_class_no_points | word_class_short_word | word_class_hit_on_word;

thrown_object* held(actor* a) { return reinterpret_cast<thrown_object*>(actor_ref_get(a->held_prop)); }

void let_go(actor* a) {
    if (a->flags & zombie_flag_hanging) {
        a->behaviour_flags |= 0x1;
        a->flags &= ~zombie_flag_hanging;
    }
    a->variant = 0;
}

// The player the object is thrown at: -1 when the one wanted is already someone's victim.
s32 choose_victim(const actor* a) {
    if (g_player_count < 2) return g_active_player == 0 || g_active_player == 1 ? g_active_player : -1;
    s32 p;
    if (g_player_targeted[0] && g_player_targeted[1]) p = -1;
    else if (g_player_targeted[0]) p = 1;
    else if (g_player_targeted[1]) p = 0;
    else p = actor_screen_side(a) > 0 ? 1 : 0;
    return p >= 0 && !g_player_targeted[p] ? p : -1;
}

void idle(actor* a, thrown_object* o) {
    motion_play(a->model, idle_motion, 0, 10);
    a->head_pitch = idle_motion;
    a->path_value = 0x7fffffff;
    if (o) o->victim = -1;
}

// Off stage 0 the object carries a word: a word target where the scene shows words, and a
// target slot.
void give_word(prop_record* p) {
    if (g_scene == scene_demo_play || g_scene == scene_stage_play || g_scene == scene_timeline) {
        if (task_header* child = task_create_child(target_task_run, sizeof(word_target), &p->head.task)) {
            task_clear_work(child);
            p->head.task.owner = actor_tag_word_target;
            p->head.word_class = held_word_class;
        } else {
            wqTrace("zombie: no room for the held object's word\n");
        }
    }
    target_slot_add(&p->head);
}

// Game mode 3 holds the followers idle while its signal is up: one loop of the idle motion,
// then the signal is looked at again.
void idle_for_mode3(actor* a) {
    motion_play(a->model, idle_motion, 0, 10);
    a->head_pitch = idle_motion;
    a->path_value = 1;
}

u32 start_held_row(actor* a, u32 list, s32 blend) {
    zombie_row row;
    if (!zombie_row_read(list + held_row_offset, &row)) return 0;
    zombie_row_start(a, row, list + held_row_offset + zombie_row_bytes, blend);
    return 1;
}
} // namespace

void zombie_state_hold_prop(actor* a) {
    const u32 list = zombie_command_list(a);
    // The object's own constructor gives it its hit points when it first runs, after us: until
    // then its hp of 0 is no typed word.
    const bool made_now = a->step == 0;
    if (a->step == 0) {
        const u8* w = zombie_list_bytes(list, held_row_offset + zombie_row_bytes);
        if (!w) {
            zombie_follower_next(a);
            return;
        }
        prop_record* p = prop_new_sized(prop_path_init, sizeof(thrown_object));
        if (p) {
            thrown_object* o = reinterpret_cast<thrown_object*>(p);
            o->holder = actor_ref_to(a);
            o->list = list;
            o->victim = -1;
            o->path_block[thrown_path_release] = thrown_release_held;
            p->head.target_index = -1;
            p->head.flags |= thrown_flag_spared;   // worn down a point a word while held
            if (g_stage != 0) give_word(p);
            a->held_prop = actor_ref_to(&p->head);
        } else {
            wqTrace("zombie: no room for the held object\n");
        }
        start_held_row(a, list, 0);
        std::memcpy(&a->attack_quota, w + release_mode_offset, 4);
        a->step = 2;
    }
    thrown_object* o = held(a);
    const s32 hit = a->resume_state;
    if (a->step == 2 && !made_now) {
        if (o && o->prop.head.hp < 1) {
            if (route_control* c = zombie_leader_control(a)) c->segment_flags |= route_wait_signal;
            let_go(a);
            a->step = 4;
        } else if (hit >= 0 && a->model.motion_frame == hit && !(a->model.track_flags[0] & track_blending)) {
            if (o) o->path_block[thrown_path_release] = a->attack_quota;
            let_go(a);
        }
    }
    actor_yaw_step_to_view_point(a, hit >= 0 ? 208 : 52);
    if (a->step == 4 && hit < 0) {
        zombie_follower_next(a);
        return;
    }
    if (!zombie_motion_at_end(a) || --a->path_value > 0) {
        zombie_follow_tail(a);
        return;
    }
    if (hit >= 0) {
        zombie_row next;
        if (zombie_row_read(a->command, &next)) {
            actor_set_state(a, state_act);
            a->step = 1;
        } else {
            zombie_follower_next(a);
        }
        return;
    }
    zombie_row next;
    if (a->attack_quota != release_thrown_at_player) {
        if (g_game_mode == 3 && g_mode3_signal == 1) idle_for_mode3(a);
        else start_held_row(a, list, 10);
        zombie_follow_tail(a);
        return;
    }
    if (!zombie_row_read(a->command, &next) || next.hit <= 0) {
        start_held_row(a, list, 10);
        zombie_follow_tail(a);
        return;
    }
    const s32 victim = choose_victim(a);
    if (victim < 0) {
        idle(a, o);
    } else {
        g_player_targeted[victim] = 1;
        if (o) o->victim = s8(victim);
        start_held_row(a, list, 10);
    }
    zombie_follow_tail(a);
}
