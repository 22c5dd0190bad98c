/*
 * Takes a dying zombie from its death motion to its removal. The death state picks a motion once,
 * runs the dust hook while it plays and at the last frame hands over through zombie_to_corpse to
 * the sinking or the blinking state, which both pose the corpse, count 120 frames and kill the
 * actor. A hanging zombie goes to state 12 instead. The stages are joined by the actor's step and
 * timer and by the model's motion id, which selects first the dust frames and later the corpse
 * pose, so the id has to be final before either is looked up.
 */
#include "camera_slots.h"
#include "zombie_death.h"

#include "actor_record.h"
#include "actor_registry.h"
#include "actor_services.h"
#include "actor_toolbox.h"
#include "frontend_services.h"
#include "game_state.h"
#include "hit_effects.h"
#include "model_channels.h"
#include "motion_tracks.h"
#include "stage_view_camera.h"
#include "typing_player.h"
#include "zombie_bits.h"
#include "zombie_ground.h"

// Four entries, because the pick indexes with r & 3.
const s32 zombie_front_deaths[4] = { 1042, 1043, 1045, 1047 };
// Indexed with r % 6; 1046 stands twice and so comes up about one time in three.
const s32 zombie_back_deaths[6] = { 1042, 1046, 1044, 1045, 1046, 1047 };

namespace {

// Frames at which the body of each death motion hits the ground, each list ended by -1.
const s16 dust_1042[] = { 30, 56, -1 };
const s16 dust_1043[] = { 40, -1 };
const s16 dust_1044[] = { 25, -1 };
const s16 dust_1045[] = { 37, 104, -1 };
const s16 dust_1046[] = { 48, -1 };
const s16 dust_1047[] = { 48, -1 };
const s16 dust_1048[] = { 41, -1 };
const s16 dust_1049[] = { 39, -1 };
const s16 dust_none[] = { -1 };
// Indexed by motion - 1042, so the order must follow the ids without a gap: 1045 gives index 3,
// the list { 37, 104 }.
const s16* const dust_lists[] = { dust_1042, dust_1043, dust_1044, dust_1045,
                                  dust_1046, dust_1047, dust_1048, dust_1049 };

// Two frames to hold a finished motion at: `usual` in 16 draws of 17, `twitch` in the other.
struct corpse_frames {
    s32 motion;
    s32 usual;
    s32 twitch;
};
const corpse_frames corpse_table[] = {
    { 1042, 104, 98 }, { 1043, 96, 84 }, { 1044, 76, 75 }, { 1045, 160, 152 }, { 1046, 83, 80 },
    { 1047, 83, 82 },  { 1048, 94, 91 }, { 1049, 73, 70 }, { 1073, 68, 65 },   { 518, 149, 153 },
    { 1107, 43, 41 },  { 1085, 64, 62 }, { 1072, 65, 72 },
};

constexpr s32 death_blend = 5;

void play_death(actor* a, s32 motion, s32 start) { motion_play(a->model, motion, start, death_blend); }

// Both players' word locks on this zombie's entry are let go.
void clear_word_locks(actor* a) {
    // A negative index means no entry, and -1 is also what a released lock holds, so it must not
    // reach the comparison below.
    if (a->target_index < 0) return;
    for (u32 p = 0; p < 2; ++p)
        if (target_get_player_lock(p) == a->target_index) target_set_player_lock(-1, p);
}

// Frames count from 0, so a motion of 105 frames ends at 104. One without frames is at its end at
// once.
bool motion_at_end(const actor* a) {
    return a->model.motion_frame >= motion_frame_count(a->model.motion_id) - 1;
}

// The corpse's last frame: seen by nobody, and gone.
void corpse_end(actor* a) {
    a->flags |= actor_no_focus;
    actor_focus_slot_release(a);
    actor_kill(a);
}

// The first frame of a corpse state: a pool under it and nothing more to push or rank.
void corpse_start(actor* a) {
    effect_spawn_pool_under_actor(a);
    a->behaviour_flags &= ~(zb_walls_push | zb_reaction_hold);
    a->flags |= actor_no_shadow | zombie_flag_no_ground_snap;
    // Both corpse states count down in the same call that sets this, so the corpse lasts 120
    // calls, the first included.
    a->timer = 120;
    a->path_value = s32(a->angle_y);
    a->step = 1;
}

} // namespace

// Reads the model's motion id, so it must run after the death motion is settled. Ids outside 1042
// to 1049 get the list that holds just the end mark.
void zombie_set_dust_frames(actor* a) {
    if (!a) return;
    const s32 m = a->model.motion_id;
    a->step_effects = m >= 1042 && m <= 1049 ? dust_lists[m - 1042] : dust_none;
}

void zombie_pick_death_by_angle(actor* a) {
    if (!a) return;
    // Against the camera's own yaw: the stage view's is the camera's turned half round.
    const u32 camera_yaw = u32(camera_displayed_yaw());
    // The difference wraps to 0..0xffff, a full turn: camera yaw 0x1000 and body yaw 0xF000 give
    // 0x2000. That lies on the seam of the side and front windows, and the front death wins as the
    // later test.
    const s32 view = s32((camera_yaw - a->angle_y) & 0xffff);
    // One draw serves every table lookup below, so a repeated lookup in the same table gives the
    // same motion.
    const u16 r = zombie_rand();
    s32 m = zombie_front_deaths[r & 3];
    // Each window is a quarter turn wide, both ends included; where two meet the later wins.
    if (math_angle_within(view, 0x4000, 0x2000)) m = 1049;
    if (math_angle_within(view, 0xC000, 0x2000)) m = 1048;
    if (math_angle_within(view, 0, 0x2000)) m = zombie_front_deaths[r & 3];
    if (math_angle_within(view, 0x8000, 0x2000)) m = zombie_back_deaths[r % 6];
    play_death(a, m, 0);
    // The selectors change the motion id alone, without restarting it.
    s32 id = a->model.motion_id;
    if ((a->behaviour_flags & zb_side_to_back) && (id == 1048 || id == 1049)) id = zombie_back_deaths[r % 6];
    if (a->behaviour_flags & zb_death_shift_a) {
        if (id == 1042) id = 1044;
        else if (id == 1043) id = 1045;
        else if (id == 1047) id = 1046;
    }
    // Runs after shift a, so with both flags set b has the last word: 1042 becomes 1044 and then
    // 1042 again.
    if (a->behaviour_flags & zb_death_shift_b) {
        if (id == 1044) id = 1042;
        else if (id == 1045) id = 1043;
        else if (id == 1046) id = 1047;
    }
    a->model.motion_id = id;
}

// The first matching case wins, so the order of the tests is their priority. An m still at -1
// leaves the choice to the camera angle. Both exits set the dust frames from the final id and
// unfreeze the motion.
void zombie_pick_death_motion(actor* a) {
    if (!a) return;
    const s16 kind = actor_kind(*a);
    s32 m = -1;
    s32 start = 0;
    if (a->variant == 4) {
        if ((a->behaviour_flags & zb_crawler) && (a->behaviour_flags & zb_not_listed)) {
            m = 1043;
            // Starts 15 motion frames before the dust frame 40 of 1043.
            start = 25;
        } else {
            m = (zombie_rand() & 1) ? 1107 : 1085;
        }
    } else if ((a->variant == 5 || a->variant == 6) && (a->behaviour_flags & 7) == 0) {
        // With one of the low three behaviour bits set, variants 5 and 6 go on to the tests below
        // instead.
        m = 1044;
    } else if (a->flags & zombie_flag_hanging) {
        m = 1074;
    } else if (a->zombie_flags & zf_death_467) {
        m = 467;
    } else if (a->zombie_flags & zf_death_460) {
        m = 460;
    } else if (a->zombie_flags & zf_death_674) {
        m = 674;
    } else if (a->zombie_flags & zf_death_594) {
        m = 594;
    } else if (kind == 10 && (a->behaviour_flags & zb_locks_cleared)) {
        // The burst finish keeps its own motion.
        zombie_set_dust_frames(a);
        a->flags &= ~zombie_flag_motion_frozen;
        return;
    } else {
        if (kind == 10) clear_word_locks(a);
        if (kind >= 15 && kind <= 17 && (a->behaviour_flags & zb_scripted_move)) m = 1044;
    }
    if (m < 0) zombie_pick_death_by_angle(a);
    else play_death(a, m, start);
    zombie_set_dust_frames(a);
    a->flags &= ~zombie_flag_motion_frozen;
}

void zombie_to_corpse(actor* a) {
    if (!a) return;
    a->behaviour_flags &= ~(zb_walls_push | zb_bodies_push);
    a->flags = (a->flags & ~(actor_alive | zombie_flag_no_ground_snap)) | actor_no_collision | zombie_flag_motion_frozen;
    if (!(a->aux_flags & 0x1)) zombie_uncount(a);
    --a->model.frame_counter;
    const bool blinks = actor_kind(*a) == 3 || actor_kind(*a) == 18 ||
                        (g_scene == scene_stage_play && g_game_mode == 2 && g_lesson_mode == 3);
    a->state = blinks ? 8 : 7;
    // Both corpse states set themselves up at step 0, so the step must be cleared along with the
    // change of state.
    a->step = 0;
}

// Draws anew at each call: a corpse in motion 1042 holds frame 104 and jumps to 98 about once in
// 17 calls. A motion without a row keeps its frame counter.
void zombie_corpse_pose(actor* a) {
    if (!a) return;
    for (const corpse_frames& c : corpse_table) {
        if (c.motion != a->model.motion_id) continue;
        a->model.frame_counter = zombie_rand() % 17 == 16 ? c.twitch : c.usual;
        return;
    }
}

void zombie_state_death(actor* a) {
    if (a->step == 0) {
        zombie_pick_death_motion(a);
        a->step = 1;
    }
    // Step 0 falls through to here, so the motion is picked and the zombie marked dead in one
    // call. The return leaves the test for the motion's end to the next call.
    if (a->step == 1) {
        a->flags |= 0x22000;
        a->behaviour_flags = (a->behaviour_flags & ~zb_reaction_hold) | zb_walls_push | zb_bodies_push;
        zombie_loop_sound_release(a);
        zombie_mark_dead(a);
        a->behaviour_flags &= ~zb_effects_done;
        a->step = 2;
        return;
    }
    zombie_ground_hook_death_dust(a);
    // A hanging zombie does not wait for its motion to end; it leaves for state 12 on the call
    // after the setup.
    if (!motion_at_end(a) && !(a->flags & zombie_flag_hanging)) return;
    a->behaviour_flags &= ~zb_reaction_hold;
    if (a->flags & zombie_flag_hanging) {
        // The body falls from where it hung.
        a->state = 12;
        a->step = 0;
        return;
    }
    zombie_to_corpse(a);
}

void zombie_state_sink(actor* a) {
    if (a->step == 0) corpse_start(a);
    --a->timer;
    // Over the 120 calls the body goes down by 4.8.
    a->pos[1] -= 0.04f;
    if (a->timer < 1) corpse_end(a);
    zombie_corpse_pose(a);
}

void zombie_state_blink(actor* a) {
    // The timer is tested before it is counted down, so the first frame (120) is shown, the next
    // (119) hidden, and so on in turn.
    if (a->step == 0) corpse_start(a);
    // The attached models blink with the body.
    const bool shown = a->timer % 2 == 0;
    if (shown) a->model.model_flags |= model_flag_draw_bones;
    else a->model.model_flags &= ~model_flag_draw_bones;
    model_set_bone_flag_all(a->model, shown ? 1 : 0);
    --a->timer;
    if (a->timer < 1) {
        a->model.model_flags &= ~model_flag_draw_bones;
        model_set_bone_flag_all(a->model, 0);
        corpse_end(a);
    }
    zombie_corpse_pose(a);
}
