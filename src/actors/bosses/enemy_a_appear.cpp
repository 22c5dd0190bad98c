// Special enemy A's scripted states: the three appearances and the fight start, the title card
// of the first encounter, and the second encounter's moves: the dive with the camera fly-by,
// the withdrawal under the camera's eye, the re-entry and the leap back in from a side. They
// wait on event flags, g_stage_phase and camera path times that the stage script controls, and
// raise the flags the script waits for.
#include "enemy_a.h"

#include <cstring>

#include "actor_frames.h"
#include "actor_record.h"
#include "actor_ref.h"
#include "actor_steering.h"
#include "actor_toolbox.h"
#include "angle_math.h"
#include "camera_paths.h"
#include "camera_slots.h"
#include "cutscene_controller.h"
#include "enemy_victim.h"
#include "free_camera.h"
#include "game_state.h"
#include "hud_captions.h"
#include "hud_picture_text.h"
#include "leaping_creature.h"
#include "model_channels.h"
#include "motion_tracks.h"
#include "player_records.h"
#include "sound_cues.h"
#include "sprites.h"
#include "stage_banner.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "word_source.h"
#include "word_target.h"
#include "wq_math.h"

namespace {

// Class meanings of the actor's flags.
constexpr u32 clock_held = 0x4000;
// Cleared by the open appearance together with the rising sound; from then on the body follows the
// ground.
constexpr u32 no_ground_follow = 0x20000;
// Cleared when the enemy is back in the fight: at the end of the re-entry, or as the leap-in
// begins to fall.
constexpr u32 no_reaction = 0x2000;
constexpr u32 word_extra_range = 0x40;   // word_class bit the dive sets and the landing clears

// Event flags.
constexpr u32 flag_shown = 9;
// Raised by enemy_a_fight_start for the first two encounters but not for the third.
constexpr u32 flag_fight = 10;
constexpr u32 flag_withdraw_a = 11;      // also what the third appearance waits for
constexpr u32 flag_withdraw_b = 12;
constexpr u32 flag_second_appears = 95;

// Sound cues.
constexpr u32 cue_rise = 0xc16a9;
constexpr u32 cue_roar = 0x417a9;
constexpr u32 cue_stand = 0x17a9;
constexpr u32 cue_dive = 0x2a16a9;
constexpr u32 cue_pulse = 0x3516a9;

constexpr s32 title_picture = 3445;
// step_counter runs from 0 to 160 along the camera path, and the call that finds 161 ends the
// flight.
constexpr s32 fly_by_frames = 161;
constexpr f32 gauge_x = 320.0f;
constexpr f32 gauge_y = 35.0f;

// The introductions of the first and second encounters; they differ only in the camera path.
constexpr cutscene_block intro_first = {
    9, 117, 300, 6390, -0.23f, -0.07f, -1.0f, -0.52f, 0.0f, -1.0f,
    { { 357, 14.0f, 104.0f, 1.0f }, { 371, 264.0f, 104.0f, 1.0f } },
};
constexpr cutscene_block intro_second = {
    9, 121, 300, 6390, -0.23f, -0.07f, -1.0f, -0.52f, 0.0f, -1.0f,
    { { 357, 14.0f, 104.0f, 1.0f }, { 371, 264.0f, 104.0f, 1.0f } },
};

// Does not check: the actor must still have its class block. Code that may meet an ended enemy,
// such as drives_camera, tests first.
enemy_a_block& block_of(actor* a) { return *static_cast<enemy_a_block*>(a->class_block); }

void set_state(enemy_a_block& b, u8 state) {
    b.cur_state = state;
    // Step numbers mean something different in each state, so a new state has to begin at 0.
    b.cur_step = 0;
}

void raise_flag(u32 n) { g_event_flags[n] = 1; }

s32 frame_of(const actor* a) { return a->model.motion_frame; }
s32 last_frame(const actor* a) { return motion_frame_count(a->model.motion_id); }


// A splash or dust flipbook at the enemy, turned to face the camera.
void splash_at(const actor* a, f32 scale) {
    prop_place place = {};
    std::memcpy(place.pos, a->pos, sizeof place.pos);
    place.angle[1] = camera_displayed_yaw();
    prop_spawn_flipbook(place, 0, scale);
}

// The search starts 100 units above the body, so an enemy that has sunk somewhat below the ground
// still starts above it.
f32 ground_under(const actor* a) { return stage_ground_height(a->pos[0], a->pos[1] + 100.0f, a->pos[2]); }

// x comes first, so yaw 0 looks along +z and a direction along +x gives a quarter turn, 0x4000.
u32 yaw_of(f32 x, f32 z) { return u32(angle_from_radians(wqArcTan2(x, z))); }

// Reads the low 16 bits as a signed angle: 0x4000 gives a quarter turn, and 0xC000 gives minus a
// quarter turn, not three quarters.
f32 radians(u32 angle) { return f32(s32(s16(u16(angle)))) * (6.2831854820251465f / 65536.0f); }

// The first attachment channel of the model (the enemy's shows and hides with the body).
void first_channel(model_state& m, u8 on) {
    if (m.channels && m.channel_count > 0) m.channels[0].enabled = on;
}

f32 arena_mid_x(const enemy_a_block& b) { return (b.corner[3][0] + b.corner[2][0]) * 0.5f; }

// The shutter is kept open while the enemy is in the air.
void hold_shutter_open(enemy_a_block& b) {
    // Needs a call each frame in the air to keep the delay from running out. A shutter that is not
    // open is left as it is.
    if (enemy_a_shutter_is_open(&b)) b.shutter_delay = 1;
}

void pulse_sound(const enemy_a_block& b) {
    if (b.pulse_model == b.pulse_low && b.pulse_delay == 0) sound_play_cue(cue_pulse);
}

// While the fly-by drives the camera (dive step 5, or a hit reaction that will go back to it),
// a small task beside the enemy holds g_camera_override; on any other way out, the enemy's end
// included, it hands the camera back.
struct camera_hold {
    // Must stay the first member, because the task pointer is cast to camera_hold and back.
    task_header task;
    // A reference and not a plain pointer, so the task notices when the enemy has ended.
    actor_ref enemy;
};

bool drives_camera(const actor* a) {
    if (!a || !a->class_block) return false;
    const enemy_a_block& b = *static_cast<const enemy_a_block*>(a->class_block);
    if (b.cur_state == 15 && b.cur_step == 5) return true;
    // A hit during the flight changes cur_state for a while; the saved state and step show that
    // the flight will go on.
    return (a->flags & actor_hit_reaction) && b.saved_state == 15 && b.saved_step == 5;
}

void camera_hold_run(task_header* task) {
    const camera_hold& h = *reinterpret_cast<camera_hold*>(task);
    if (drives_camera(actor_ref_get(h.enemy))) return;
    g_camera_override = 0;
    task_end_current();
}

// The caller must set dive step 5 before the new task first runs, or that task finds no flight and
// gives the camera back at once.
void take_camera(actor* a) {
    g_camera_override = 1;
    task_header* t = task_create(camera_hold_run, sizeof(camera_hold));
    if (!t) return;   // the heap traced it; the dive still hands the camera back itself
    // Clearing comes before the reference is stored, as it would wipe it out.
    task_clear_work(t);
    reinterpret_cast<camera_hold*>(t)->enemy = actor_ref_to(a);
}

// States 1, 2 and 4: the enemy rises out of hiding once the script raises its flag.
struct hidden_entry {
    // Also decides whether step 0 ends the call or goes straight on to watch the flag.
    const cutscene_block* intro;   // null: none
    u8 phase;
    u8 wait_flag;
    u8 shows_flag;                 // raises event flag 9 when it stands up
    // Handed to enemy_a_fight_start; 0 leaves out the fight flag and g_boss_fight.
    u8 full_start;
};

// Steps 4 and 5 of the hidden appearances, steps 3 and 4 of the open one: the roar, the stand,
// and the fight start as soon as the stage's play phase begins.
void roar_and_start(actor* a, enemy_a_block& b, u8 roar_step, s16 stand_marks, u32 full) {
    // roar_step is 3 or 4 depending on the appearance, and the stand is the step after it. Both
    // callers come here in these two steps and no others.
    if (b.cur_step == roar_step) {
        if (frame_of(a) == 55) sound_play_cue(cue_roar);
        if (frame_of(a) == 90) {
            // A negative value keeps the marks that are set; the hidden appearances pass -1.
            if (stand_marks >= 0) b.marks_index = stand_marks;
            motion_play(a->model, 41, 0, 10);
            b.cur_step = u8(roar_step + 1);
        }
    }
    if (b.cur_step == roar_step + 1 && a->model.frame_counter == 75) sound_play_cue(cue_stand);
    // Tested in both steps, so the script can cut the roar short and begin the fight early.
    if (g_stage_phase == 1) enemy_a_fight_start(a, full);
}

// Step 0 hides the body, 1 waits for the script's flag, 2 lets the ground shake, 3 plays the rise,
// and 4 and 5 are the roar and the stand. An open entry skips the hiding and begins at the roar.
void appear_hidden(actor* a, const hidden_entry& e, u32 open_entry) {
    enemy_a_block& b = block_of(a);
    switch (b.cur_step) {
    case 0:
        if (e.intro) hud_cutscene_start(e.intro);
        b.phase = e.phase;
        if (open_entry) {
            motion_set(a->model, 40);
            raise_flag(flag_shown);
            sound_play_cue(cue_roar);
            b.cur_step = 4;
            break;
        }
        motion_set(a->model, 34);
        // The body is hidden, cannot be hit, and is held at the start of its rising motion until
        // step 2 lets all of this go.
        a->flags |= actor_no_shadow | actor_no_collision | clock_held;
        a->model.model_flags &= ~model_flag_draw_bones;
        first_channel(a->model, 0);
        b.cur_step = 1;
        if (e.intro) break;
        [[fallthrough]];   // the third appearance has no introduction to wait for
    case 1:
        if (g_event_flags[e.wait_flag]) {
            g_screen_shake = 48;
            // 30 calls count this down to 0 and the next one shows the body, so the shaking comes
            // before the enemy does.
            b.counter = 30;
            b.cur_step = 2;
        }
        break;
    case 2:
        if (b.counter == 0) {
            a->flags &= ~(actor_no_collision | clock_held);
            a->model.model_flags |= model_flag_draw_bones;
            first_channel(a->model, 1);
            b.cur_step = 3;
        } else {
            --b.counter;
        }
        break;
    case 3:
        if (frame_of(a) == last_frame(a)) {
            motion_play(a->model, 40, 0, 10);
            // The shadow stays off during the rise and comes back with the roar, later than the
            // body itself.
            a->flags &= ~actor_no_shadow;
            if (e.shows_flag) raise_flag(flag_shown);
            sound_play_cue(cue_roar);
            b.cur_step = 4;
        }
        break;
    case 4:
    case 5:
        roar_and_start(a, b, 4, -1, e.full_start);
        break;
    default:
        break;
    }
}

} // namespace

// Moves any appearance into the stalk (state 5). It changes cur_state, so a caller that compares
// the state afterwards has to have saved it before.
void enemy_a_fight_start(actor* a, u32 full) {
    enemy_a_block& b = block_of(a);
    set_state(b, 5);
    // The spot where the fight begins; the re-entry and the leap-in later take their z from it.
    std::memcpy(b.home, a->pos, sizeof b.home);
    a->flags &= ~actor_no_collision;
    // Clearing the bit puts the arena fence into force, now that the enemy stands inside.
    b.mode &= ~enemy_a_fence_off;
    hud_spawn_shared_gauge(gauge_x, gauge_y);
    if (!full) return;   // the third encounter's fight is not a boss fight of the script
    raise_flag(flag_fight);
    g_boss_fight = 1;
}

void enemy_a_state_appear(actor* a) {
    enemy_a_block& b = block_of(a);
    switch (b.cur_step) {
    case 0:
        hud_cutscene_start(&intro_first);
        b.phase = 0;
        if (b.cur_state == 3) {
            // Already standing: no rising motion.
            b.marks_index = 14;
            motion_set(a->model, 40);
            raise_flag(flag_shown);
            a->flags &= ~no_ground_follow;
            sound_play_cue(cue_rise);
            b.cur_step = 3;
        } else {
            b.marks_index = 19;
            motion_set(a->model, 47);
            b.cur_step = 1;
        }
        break;
    case 1:
        // The rise is under way by frame 30; from here the legs may follow the ground, and the
        // sound marks the moment.
        if (frame_of(a) == 30) {
            a->flags &= ~no_ground_follow;
            sound_play_cue(cue_rise);
            b.cur_step = 2;
        }
        break;
    case 2:
        if (frame_of(a) == last_frame(a)) {
            b.marks_index = 14;
            motion_play(a->model, 40, 0, 10);
            raise_flag(flag_shown);
            b.cur_step = 3;
        }
        break;
    case 3:
    case 4:
        // The roar is step 3 here, one earlier than in the hidden appearances, and the stand
        // changes the marks to record 15.
        roar_and_start(a, b, 3, 15, 1);
        break;
    default:
        break;
    }
    pulse_sound(b);
}

void enemy_a_state_appear_hidden(actor* a) {
    enemy_a_block& b = block_of(a);
    const u8 state = b.cur_state;
    const hidden_entry e = { &intro_second, 3, flag_second_appears, 1, 1 };
    appear_hidden(a, e, state == 4);
    // The state was saved before the call, because a fight start sets the state to 5 and the step
    // to 0 and the pulse should still sound in that call. Otherwise the sound waits for step 3,
    // when the body is drawn again.
    if (state == 4 || b.cur_step >= 3 || b.cur_state != state) pulse_sound(b);
}

void enemy_a_state_appear_late(actor* a) {
    enemy_a_block& b = block_of(a);
    const hidden_entry e = { nullptr, 8, flag_withdraw_a, 0, 0 };
    appear_hidden(a, e, 0);
    // The second test covers the call in which the fight starts and cur_step is back at 0.
    if (b.cur_step >= 3 || b.cur_state != 2) pulse_sound(b);
}

void enemy_a_state_title(actor* a) {
    enemy_a_block& b = block_of(a);
    if (b.cur_step == 0) {
        b.marks_index = 8;
        motion_play(a->model, 31, 0, 10);
        hud_stage_fade_prepare();
        b.cur_step = 1;
        return;
    }
    // Called each frame until it returns 1; the enemy stays in its title motion meanwhile, and the
    // stalk resumes in phase 2.
    if (hud_stage_title_step(title_picture, nullptr) != 1) return;
    b.marks_index = 12;
    motion_play(a->model, 36, 0, 10);
    set_state(b, 5);
    b.phase = 2;
    a->flags |= actor_attacking;
}

// Leaps off, waits, goes into the water and then parts by phase: phase 4 goes on to the
// withdrawal, while the others get the camera flight and afterwards the leap back in.
void enemy_a_state_dive(actor* a) {
    enemy_a_block& b = block_of(a);
    switch (b.cur_step) {
    case 0:
        motion_play(a->model, 38, 0, 10);
        sound_play_cue(cue_dive);
        b.cur_step = 1;
        break;
    case 1:
        if (frame_of(a) == 10) a->flags |= actor_no_shadow;
        // Acts one frame before the end and holds the motion there, so the pose stays put during
        // the wait of 10.
        if (frame_of(a) == last_frame(a) - 1) {
            b.wait = 10;
            a->flags |= actor_no_focus | clock_held;
            b.cur_step = 2;
        }
        break;
    case 2:
        if (b.wait != 0) {
            --b.wait;
            break;
        }
        // Into the water behind the back edge, with a splash.
        a->pos[1] = stage_wave_height(a->pos);
        // Moves 40 units against the arena axis. The height above was taken at the spot before
        // this move.
        a->pos[0] -= 40.0f * b.arena_axis[0];
        a->pos[2] -= 40.0f * b.arena_axis[2];
        // Half a turn less the camera's yaw, kept in the low 16 bits: a camera yaw of 0x2000 gives
        // -0xA000, which reads as 0x6000.
        a->angle_y = u32(-0x8000 - s32(s16(u16(camera_displayed_yaw()))));
        splash_at(a, 8.0f);
        b.wait = 20;
        b.cur_step = 3;
        break;
    case 3:
        if (b.wait != 0) {
            --b.wait;
            break;
        }
        if (b.phase == 4) set_state(b, 11);
        else b.cur_step = 4;
        break;
    case 4:
        // The flight may not begin while the camera is still travelling to its last goal.
        if (g_camera_arrived || g_focus_clear) {
            take_camera(a);
            // Phase 6 raises 13 at the start of the flight and 14 at its end; other phases raise
            // 15 and 16.
            raise_flag(b.phase == 6 ? 13 : 15);
            // For the length of the flight counter holds a camera path number, 124 or 125 by a
            // draw.
            b.counter = 125 - u32(wqRand(0, 0x7fff) & 1);
            b.step_counter = 0;
            b.cur_step = 5;
        }
        break;
    case 5: {
        if (b.step_counter == fly_by_frames) {
            // Handed back here on the normal way out. The camera_hold task covers the other ways
            // and ends itself once the state has changed.
            g_camera_override = 0;
            raise_flag(b.phase == 6 ? 14 : 16);
            target_release_word(a);
            a->word_class |= word_extra_range;
            // counter changes its meaning: from here it is the side, 0 or 1, that the leap-in
            // reads in its first step.
            b.counter = u32(wqRand(0, 0x7fff) & 1);
            set_state(b, 14);
            // Chosen before the leap-in runs, because its aim depends on the victim.
            player_choose_enemy_victim(a);
            break;
        }
        camera_slot& s0 = g_camera_slots[0];
        f32 eye[3], look_at[3], spare = 0.0f;
        s32 roll = 0;
        // If the path gives no result the camera keeps its last pose, but the step still counts,
        // so the flight ends on time.
        if (path_eval_camera(b.counter, f32(b.step_counter), eye, look_at, &roll, &spare)) {
            std::memcpy(s0.pose.eye, eye, sizeof eye);
            std::memcpy(s0.look_at, look_at, sizeof look_at);
            camera_look_at(&s0.pose, look_at, roll);
        }
        ++b.step_counter;
        break;
    }
    default:
        break;
    }
}

void enemy_a_state_withdraw(actor* a) {
    enemy_a_block& b = block_of(a);
    switch (b.cur_step) {
    case 0:
        // The word stays off for the whole withdrawal; step 11 switches it on when the re-entry
        // takes over.
        a->word_class |= word_class_word_off;
        word_source_refresh_stage();
        motion_play(a->model, 37, 0, 10);
        // The dive left the motion held; without this the walk would not move.
        a->flags &= ~clock_held;
        b.counter = 3;
        for (u32& s : g_leaper_attack_slots) s = 0;
        b.cur_step = 1;
        break;
    case 1:
        if (g_camera_arrived || g_focus_clear) {
            raise_flag(flag_withdraw_a);
            b.cur_step = 2;
        }
        break;
    case 2:
        // Tied to one exact frame of the camera path, so the enemy comes into focus just as the
        // camera's move reaches that point.
        if (g_camera_path_id == 122 && g_camera_path_frame == 95) {
            a->flags &= ~(actor_no_focus | actor_no_part_damage);
            b.cur_step = 7;
        }
        break;
    case 3: case 4: case 5: case 6: case 7:
        motion_play(a->model, 37, 0, 10);
        b.cur_step = 8;
        [[fallthrough]];
    case 8:
        motion_play(a->model, 44, 0, 10);
        // Draws the side. It picks the goal in step 9 and is still there when the re-entry chooses
        // its motion and place.
        b.counter = u32(wqRand(0, 0x7fff) & 1);
        a->flags |= actor_no_part_damage;
        b.cur_step = 9;
        break;
    case 9: {
        // Motion 44 walks it on; it turns toward its side's goal until it has walked past it.
        const f32 goal[3] = { b.counter ? 270.0f : 190.0f, a->pos[1], -2150.0f };
        // The goal takes the enemy's own height, so the turn and the passing test below depend on
        // x and z alone.
        actor_turn_toward_point(a, a->pos[0] - goal[0], a->pos[2] - goal[2], 512);
        const s32 angles[3] = { s32(a->angle_x), s32(a->angle_y), s32(a->angle_z) };
        if (math_point_in_front(angles, a->pos, goal)) {
            a->flags |= actor_no_focus;
            b.cur_step = 10;
        }
        break;
    }
    case 10:
        if (g_camera_arrived || g_focus_clear) {
            raise_flag(flag_withdraw_b);
            b.cur_step = 11;
        }
        break;
    case 11:
        if (g_camera_path_id == 123 && g_camera_path_frame == 100) {
            // The side in counter survives this, since set_state touches only the state and the
            // step.
            set_state(b, 13);
            b.phase = 5;
            a->word_class &= ~word_class_word_off;
        }
        break;
    default:
        break;
    }
    // Four pictures side by side at x 128, 256, 384 and 512, drawn from step 3 until the wait for
    // the camera in step 10 is over. The state is tested because the switch above may have left
    // it.
    if (b.cur_state == 11 && b.cur_step >= 3 && b.cur_step <= 10) {
        const u32 first = g_game_mode == 7 ? 3524u : 3445u;
        for (u32 i = 0; i < 4; ++i) sprite_draw(first + i, 128.0f + 128.0f * f32(i), 360.0f, 0.1f, 1.0f, 1.0f, 0, 10);
    }
}

void enemy_a_state_reenter(actor* a) {
    enemy_a_block& b = block_of(a);
    if (b.cur_step == 0) {
        a->word_class |= word_class_word_off;
        // The two sides lie 95 units either way from here: corners at x 200 and 260 give 230, so
        // the enemy comes in at 325 or 135.
        const f32 mid = arena_mid_x(b);
        motion_set(a->model, b.counter ? 59 : 58);
        a->pos[0] = b.counter ? mid + 95.0f : mid - 95.0f;
        a->angle_y = yaw_of(-b.arena_axis[0], -b.arena_axis[2]);
        a->pos[2] = b.home[2];
        // Has to follow x and z, because the ground height is looked up at the new position.
        a->pos[1] = ground_under(a);
        a->flags &= ~(actor_no_shadow | clock_held);
        b.cur_step = 1;
        return;
    }
    if (frame_of(a) == 10) {
        a->flags &= ~actor_no_focus;
        splash_at(a, 4.5f);
    }
    // One frame before the motion ends the stalk takes over, and hits, reactions and the fence are
    // in force again.
    if (frame_of(a) == last_frame(a) - 1) {
        set_state(b, 5);
        a->flags &= ~(no_reaction | actor_no_part_damage);
        b.mode &= ~enemy_a_fence_off;
    }
}

// Step 0 aims and jumps, 1 rises, 2 and 3 fall, 4 rests on the player and 5 hops back. The
// movement at the bottom runs in each of these steps, so a step steers just by changing vel and
// accel.
void enemy_a_state_leap_in(actor* a) {
    enemy_a_block& b = block_of(a);
    switch (b.cur_step) {
    case 0: {
        const u32 side = b.counter ? 1 : 0;
        a->pos[0] = arena_mid_x(b) + (side ? 60.0f : -60.0f);
        motion_play(a->model, 53, 35, 0);
        a->pos[2] = b.home[2];
        a->pos[1] = ground_under(a);
        f32 aim[3];
        if (g_typist_count == 2) {
            // A point beside the camera, left of it for player 0 and right of it for player 1.
            const f32* w = camera_displayed_world();
            // Player 0 is aimed at 3 or 5 units to the left and player 1 as far to the right; the
            // larger offset is used when the enemy comes from that same side.
            const f32 along = a->victim == 1 ? (side ? 3.0f : 5.0f) : (side ? -5.0f : -3.0f);
            for (u32 k = 0; k < 3; ++k) aim[k] = w[12 + k] + w[k] * along;
        } else {
            std::memcpy(aim, g_view_pos, sizeof aim);
        }
        // Points from the aim to the enemy, the reverse of the flight; the negative divisor below
        // turns the speed toward the camera.
        a->angle_y = yaw_of(a->pos[0] - aim[0], a->pos[2] - aim[2]);
        const f32 dx = a->pos[0] - g_view_pos[0];
        const f32 dz = a->pos[2] - g_view_pos[2];
        const f32 d = wqSqrt(dx * dx + dz * dz);
        const f32 yaw = radians(a->angle_y);
        // The speed grows with the distance: 260 units away gives 260 / 130 * 0.7 = 1.4 units a
        // frame, split between x and z by the yaw.
        a->vel[0] = wqSin(yaw) * d / -130.0f * 0.7f;
        a->vel[1] = 4.0f;
        a->vel[2] = wqCos(yaw) * d / -130.0f * 0.7f;
        // Takes the upward speed of 4.0 below zero after 84 frames, which is when step 1 sees the
        // fall begin.
        a->accel[1] = -0.04763889f;
        a->flags = (a->flags & ~(actor_no_shadow | clock_held)) | actor_attacking;
        b.cur_step = 1;
        break;
    }
    case 1:
        // Holds the airborne pose until the fall; step 2 does the same again from frame 85 to the
        // landing.
        if (frame_of(a) == 65) a->flags |= clock_held;
        if (frame_of(a) == 40) splash_at(a, 4.5f);
        if (frame_of(a) == 45) {
            hud_caption_show(b.counter ? 85 : 86);
            a->flags &= ~actor_no_focus;
        }
        if (a->vel[1] < 0.0f) {
            // From the top of the leap the enemy can be typed at, hurt and made to react, so the
            // fall is the players' chance to stop it.
            a->flags &= ~(clock_held | no_reaction | actor_no_part_damage);
            a->word_class &= ~word_class_word_off;
            b.cur_step = 2;
        }
        hold_shutter_open(b);
        break;
    case 2:
    case 3:
        // The fence returns once, when the shutter is found shut with no delay left; step 3 keeps
        // this from being done again.
        if (b.cur_step == 2 && b.shutter_delay == 0 && enemy_a_shutter_is_shut(&b)) {
            b.mode &= ~enemy_a_fence_off;
            b.cur_step = 3;
        }
        hold_shutter_open(b);
        if (frame_of(a) == 85) a->flags |= clock_held;
        if (a->pos[1] < ground_under(a) + 22.0f) {
            // Landed on the player.
            player_take_hit(a->victim, 1, 0);
            // A tenth of the speed remains, so the body drifts on a little during the 10 calls of
            // step 4. Zero acceleration keeps it from sinking.
            for (f32& v : a->vel) v *= 0.1f;
            a->accel[1] = 0.0f;
            b.counter = 10;
            a->word_class = (a->word_class & ~word_extra_range) | word_class_word_off;
            word_source_refresh_stage();
            b.cur_step = 4;
        }
        break;
    case 4:
        if (b.counter != 0) {
            --b.counter;
            break;
        }
        // The hop back.
        a->flags &= ~clock_held;
        // Together with the cut to a tenth this sends it back at a quarter of its leaping speed:
        // 1.4 became 0.14 and is now -0.35.
        a->vel[0] *= -2.5f;
        a->vel[2] *= -2.5f;
        a->vel[1] = 0.1f;
        a->accel[1] = -0.068055555f;
        b.cur_step = 5;
        break;
    case 5: {
        const f32 ground = ground_under(a);
        // Stops the hop where it meets the ground; the state itself waits for the motion to end.
        if (a->pos[1] < ground) {
            for (f32& v : a->vel) v = 0.0f;
            a->accel[1] = 0.0f;
            a->pos[1] = ground;
        }
        if (frame_of(a) == last_frame(a) - 1) {
            set_state(b, 6);
            // Clears the countdown left from the landing before the return state (6) begins.
            b.counter = 0;
            a->flags &= ~actor_attacking;
        }
        break;
    }
    default:
        break;
    }
    // Moves by the speed of this call first and lets gravity act afterwards. The ground tests
    // above therefore see the position of the call before.
    for (u32 k = 0; k < 3; ++k) a->pos[k] += a->vel[k];
    a->vel[1] += a->accel[1];
}
