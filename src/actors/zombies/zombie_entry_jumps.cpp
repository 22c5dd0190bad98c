// Scripted entries through the air: the body that drops from where it hung, the ballistic jump
// onto a point, the climb out of the ground and the jump that waits for its trigger.
#include <cstring>

#include "actor_class.h"
#include "actor_record.h"
#include "actor_toolbox.h"
#include "framework_services.h"
#include "motion_tracks.h"
#include "player_records.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "zombie.h"
#include "zombie_bits.h"
#include "zombie_death.h"
#include "zombie_entry_data.h"
#include "zombie_ground.h"
#include "zombie_leap.h"
#include "zombie_states.h"

namespace {
constexpr s16 state_attack = 3;
constexpr s16 state_death = 6;
constexpr s16 state_hold = 22;
constexpr f32 drop_gravity = -0.03675f;
// The sign turns a fall into a rise and the size keeps a quarter of the speed.
constexpr f32 bounce = -0.25f;
constexpr f32 bounce_floor = 0.15f;
constexpr u32 cue_heavy_landing = 0x1c16a9;
constexpr u32 cue_landing = 0x2a16a9;
constexpr u32 impact_splash = 0x61;
constexpr u32 impact_heavy = 0x62;
constexpr u32 hidden_flags = 0x90000;   // no focus, no shadow
constexpr u32 spawn_flag_not_flung = 0x200000;   // a finish does not fling the climber onto its hole

// The jump records of the triggered jump, by kind 0 and the others.
const s32 jump_kind0[12] = { 297, 34, 0, 35, 297, 36, 0, 79, 297, 80, 0, 99 };
// Both tables name the motion that the triggered jump already starts in its step 1, 297 or 970, so
// a change of motion has to be made in both places.
const s32 jump_other[12] = { 970, 44, 0, 45, 970, 46, 0, 79, 970, 80, 0, 98 };

// The landing of a jump: the heavy variant shakes the screen, the others raise the ground's
// dust or splash.
void land(actor* a) {
    if (a->variant == 5) {
        sound_play_cue(cue_heavy_landing);
        g_screen_shake = 32;
        a->behaviour_flags |= zb_effects_done;
        return;
    }
    zombie_ground_hook_landing(a);
    sound_play_cue(cue_landing);
}

void play(actor* a, s32 motion, s32 start, s32 blend) { motion_play(a->model, motion, start, blend); }
} // namespace

// Step 0 sets the gravity, step 1 lets the motion reach frame 60, and the last step falls and
// bounces until the body becomes a corpse. Wall pushing is off until the fall begins.
void zombie_state_drop(actor* a) {
    switch (a->step) {
    case 0:
        a->behaviour_flags &= ~zb_walls_push;
        a->flags &= ~u32(zombie_flag_motion_frozen);
        a->accel[1] = drop_gravity;
        a->step = 1;
        return;
    case 1:
        if (a->model.motion_frame < 60) return;
        a->behaviour_flags = (a->behaviour_flags & ~zb_effects_done) | zb_walls_push;
        a->step = 2;
        return;
    default: {
        if (a->model.motion_id == 1074 && zombie_at_motion_end(a)) a->flags |= zombie_flag_motion_frozen;
        a->vel[1] += a->accel[1];
        const f32 ground = g_zombie_ground_probe(a->pos[0], a->pos[1], a->pos[2]).height;
        // The height after this frame's velocity is tested, not the present one, so the body is
        // set on the ground before it can pass through it.
        if (a->pos[1] + a->vel[1] > ground) return;
        a->pos[1] = ground;
        a->vel[1] *= bounce;
        if (!(a->behaviour_flags & zb_effects_done)) {
            zombie_ground_hook_landing(a);
            play(a, 1073, s32(zombie_rand() % 10), 10);
            a->flags &= ~u32(zombie_flag_motion_frozen);
        }
        // The rebound speed decides. A touch at -0.8 rebounds at 0.2 and goes on bouncing; one at
        // -0.5 rebounds at 0.125 and ends here, so the limit is a fall speed of 0.6.
        if (a->vel[1] > bounce_floor) return;
        // zombie_stop_motion takes no argument, so the current actor is set before it is called.
        g_current_actor = a;
        zombie_stop_motion();
        zombie_to_corpse(a);
        return;
    }
    }
}

// The spawn data gives the delay at 4, the target at 8, 12 and 16 and the gravity at 20. After the
// delay one arc is computed, its velocity is advanced by hand each frame, and its flight time in
// timer, not a ground probe, decides the landing.
void zombie_state_jump(actor* a) {
    switch (a->step) {
    case 0:
        a->flags |= zombie_flag_no_stagger;
        a->timer2 = zombie_data_word(a, 4);
        for (u32 i = 0; i < 3; ++i) a->jump_target[i] = zombie_data_f32(a, 8 + 4 * i);
        a->jump_gravity = zombie_data_f32(a, 20);
        a->step = 1;
        return;
    case 1:
        if (zombie_tick(a->timer2) >= 0) return;
        // No fall onto the target (gravity not above 0, a target not below): no arc, and the
        // zombie lands where it is at once.
        math_ballistic_arc(a->vel, a->accel, a->pos, a->jump_target, a->jump_gravity, &a->timer);
        // A hanging zombie first has to let go with motion 964; the others start the airborne
        // motion 999 at once. The flag is read here before the next statement clears it.
        if (a->flags & zombie_flag_hanging) play(a, 964, 0, 5);
        else play(a, 999, 0, 1);
        a->flags &= ~u32(zombie_flag_hanging);
        a->behaviour_flags = (a->behaviour_flags & ~(zb_walls_push | zb_effects_done)) | zb_keep_step;
        a->step = 2;
        return;
    case 2:
        if (a->model.motion_id == 964) {
            // While it lets go the arc's acceleration is held back until after frame 26, and
            // motion 999 takes over from frame 35.
            if (a->model.motion_frame > 26)
                for (u32 i = 0; i < 3; ++i) a->vel[i] += a->accel[i];
            if (a->model.motion_frame < 35) return;
            play(a, 999, 0, 12);
        }
        a->step = 3;
        return;
    case 3:
        for (u32 i = 0; i < 3; ++i) a->vel[i] += a->accel[i];
        // The airborne pose is held while 21 or more frames of flight remain. Below that the
        // motion runs again, so that it is moving when the zombie lands.
        if (a->model.motion_frame >= 1 && a->timer >= 21) a->flags |= zombie_flag_motion_frozen;
        else a->flags &= ~u32(zombie_flag_motion_frozen);
        // The motion id is tested as well, or a zombie killed in flight would restart motion 1072
        // on each frame.
        if (a->hp < 1 && a->model.motion_id != 1072) play(a, 1072, 0, 5);
        if (zombie_tick(a->timer) >= 0) return;
        a->behaviour_flags |= zb_walls_push;
        g_current_actor = a;
        zombie_stop_motion();
        // Picks the frame at which the zombie goes on, 1 to 30 frames short of the motion's count.
        // With 60 frames and a draw of 12 it is 47, so zombies landing together need not leave
        // together.
        a->path_value = motion_frame_count(a->model.motion_id) - s32(zombie_rand() % 30) - 1;
        if (!(a->behaviour_flags & zb_carried)) a->flags &= ~u32(zombie_flag_no_ground_snap);
        land(a);
        zombie_play_voice(a, 3);
        a->step = 4;
        return;
    default:
        // This is tested before the wait for path_value, so a dead zombie does not finish its
        // landing motion first.
        if (a->hp < 1) {
            // Finished in the air: it dies where it landed.
            a->behaviour_flags = (a->behaviour_flags & ~zb_keep_step) | zb_dying;
            actor_set_state(a, state_death);
            return;
        }
        if (a->model.motion_frame < a->path_value) return;
        a->behaviour_flags &= ~zb_keep_step;
        a->flags &= ~u32(zombie_flag_no_stagger);
        actor_set_state(a, 1);
        return;
    }
}

// Waits out the delay at 4, then plays the motion named at 8 to its end and goes to state 1 with
// wall pushing back on.
void zombie_state_climb_out(actor* a) {
    switch (a->step) {
    case 0:
        // The spawn flag is used up here: it is turned into zb_ignore_leap_end, which
        // zombie_state_flung reads, and then cleared from flags.
        if (!(a->flags & spawn_flag_not_flung)) {
            a->behaviour_flags |= zb_scripted_move | zb_death_shift_b;
        } else {
            a->behaviour_flags |= zb_ignore_leap_end;
            a->flags &= ~spawn_flag_not_flung;
        }
        a->flags |= 0x2100;
        a->behaviour_flags &= ~zb_walls_push;
        // Only a zombie whose next state is 1 is hidden during the delay; the others stay visible
        // in motion 187.
        if (zombie_next_state(a) == 1) zombie_hide(a, hidden_flags);
        motion_set(a->model, 187);
        // Keeps the place of the hole. zombie_state_flung lands the body on leap_end when
        // zb_land_on_leap_end is set and zb_ignore_leap_end is not.
        std::memcpy(a->leap_end, a->pos, sizeof a->leap_end);
        a->timer = zombie_data_word(a, 4);
        a->step = 1;
        return;
    case 1:
        if (zombie_tick(a->timer) > 0) return;
        zombie_show(a);
        motion_set(a->model, zombie_data_word(a, 8));
        a->step = 2;
        return;
    case 2:
        if (zombie_data_word(a, 8) == 180) {
            if (a->model.motion_frame == 22) zombie_entry_impact(a->pos, impact_heavy);
            if (a->model.motion_frame == 35) zombie_entry_impact(a->pos, impact_splash);
        }
        if (zombie_at_motion_end(a)) a->step = 3;
        return;
    default:
        a->flags &= ~u32(zombie_flag_no_stagger);
        a->behaviour_flags = (a->behaviour_flags & ~zb_scripted_move) | zb_walls_push;
        actor_set_state(a, 1);
        return;
    }
}

// Waits for the trigger, plays the run-up, then hands the flight to the shared leap routines and
// follows it through leap_phase.
void zombie_state_triggered_jump(actor* a) {
    switch (a->step) {
    case 0:
        a->timer = zombie_data_word(a, 24);
        a->step = 1;
        [[fallthrough]];
    case 1:
        // The value at 24 has two meanings: with state 22 in byte 2 it is a moment of the camera
        // path, otherwise a number of frames to count down.
        if (zombie_data_byte(a, 2) == state_hold) {
            if (!zombie_path_reached(a->timer)) return;
        } else if (zombie_tick(a->timer) > 0) {
            return;
        }
        if (a->model.model_type == 0) {
            play(a, 297, 0, 5);
            // From here timer is no longer a countdown but the motion frame at which the leap is
            // set up, 33 or 44 depending on the model.
            a->timer = 33;
        } else {
            play(a, 970, 0, 5);
            a->timer = 44;
        }
        a->flags |= zombie_flag_no_stagger;
        a->step = 2;
        return;
    case 2:
        if (a->model.motion_frame < a->timer) return;
        a->step = 3;
        return;
    case 3: {
        g_current_actor = a;
        const f32 target[3] = { zombie_data_f32(a, 4), zombie_data_f32(a, 8), zombie_data_f32(a, 12) };
        zombie_leap_setup_frames(a->pos, target, zombie_data_word(a, 16));
        zombie_leap_record_set(a->model.model_type == 0 ? jump_kind0 : jump_other);
        // Has to be cleared before the flight, since the landing in phase 4 is skipped while this
        // flag is set.
        a->behaviour_flags &= ~zb_effects_done;
        a->leap_phase = 0;
        a->step = 4;
        return;
    }
    default: {
        const u32 running = zombie_leap_run(a, zombie_data_word(a, 20));
        // Flung by a finishing hit only while in the air.
        if (a->leap_phase == 2 || a->leap_phase == 3) a->behaviour_flags |= zb_scripted_move;
        else a->behaviour_flags &= ~zb_scripted_move;
        if (a->leap_phase == 4 && !(a->behaviour_flags & zb_effects_done)) land(a);
        if (running) return;
        a->behaviour_flags &= ~zb_effects_done;
        a->flags &= ~u32(zombie_flag_no_stagger);
        // Only 0 and 1 are player numbers that may index g_player_targeted. With another victim
        // value the zombie approaches instead of attacking.
        if (a->victim == 0 || a->victim == 1) {
            g_player_targeted[a->victim] = 1;
            actor_set_state(a, state_attack);
        } else {
            actor_set_state(a, 1);
        }
        return;
    }
    }
}
