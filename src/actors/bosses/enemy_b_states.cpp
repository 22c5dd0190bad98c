// Special enemy B's states and tables. A step that completes falls through to the next in the
// same frame unless it waits.
#include "actor_toolbox.h"
#include "camera_paths.h"
#include "camera_slots.h"
#include "enemy_b.h"
#include "enemy_b_pictures.h"
#include "framework_services.h"
#include "free_camera.h"
#include "game_state.h"
#include "hud_picture_text.h"
#include "motion_tracks.h"
#include "player_records.h"
#include "sound_cues.h"
#include "stage_banner.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "typing_player.h"
#include "word_source.h"
#include "word_target.h"
#include "wq_kernel.h"
#include "wq_math.h"
#include "zombie_bits.h"

// Runs a boss through its whole fight as a table of per-state functions, each of which splits its
// work into numbered steps kept in a->step. The fight goes from the camera-led entrance to a
// circling and charging loop, and flinches move it through the phase table to a last summoning
// phase and then to the death sequence. Progress between frames lives in the actor (state, step,
// timer, flags) and in its enemy_b_block, which holds the destination, phase, attack mode and shot
// count. Flights share one pattern: fill dest, call enemy_b_fly_to, then count a->timer down on
// later frames. The position in this table is the state number, so its order must match the state
// constants and the numbers in enemy_b_phase_table.
const actor_state_fn enemy_b_state_table[enemy_b_state_count] = {
    enemy_b_state_intro,  enemy_b_state_ready,      enemy_b_state_dying,  enemy_b_state_vanish,
    enemy_b_state_defeat, enemy_b_state_flinch,     enemy_b_state_reposition, enemy_b_state_volley,
    enemy_b_state_circle, enemy_b_state_charge,     enemy_b_state_final,  enemy_b_state_final,
    enemy_b_state_nop,
};

// The state numbers index enemy_b_state_table: 8 is the circling state and 10 the final one. The
// -1 in the closing row is not a valid index, so the phase must not be advanced onto it.
const enemy_b_phase_row enemy_b_phase_table[enemy_b_phase_count] = {
    { 8, 8.5f }, { 8, 7.5f }, { 8, 6.0f }, { 8, 4.5f }, { 10, 0.0f }, { -1, -1.0f },
};

// The corners are listed in order round a square, so stepping the index by one either way gives a
// corner that shares a side with the last. Shuffling the rows would let the boss cut across the
// middle.
const f32 enemy_b_corner_offsets[4][3] = { { -50, 25, 50 }, { 50, 25, 50 }, { 50, 25, -50 }, { -50, 25, -50 } };
const s32 enemy_b_reposition_frames[enemy_b_level_count] = { 25, 25, 25, 25, 25, 25, 25, 25,
                                                             25, 25, 25, 25, 25, 25, 25, 25 };
// Four points a quarter turn apart round the view position, again in ring order, because the
// circling state moves by index plus or minus one.
const f32 enemy_b_circle_offsets[4][3] = { { 0, 20, 120 }, { 120, 20, 0 }, { 0, 20, -120 }, { -120, 20, 0 } };

// Only the third column changes with the level, falling from 9 in the first rows to 3 in the last.
const enemy_b_level_row enemy_b_level_table[enemy_b_level_count] = {
    { 30, 15, 9, 90 }, { 30, 15, 9, 90 }, { 30, 15, 9, 90 }, { 30, 15, 9, 90 },
    { 30, 15, 7, 90 }, { 30, 15, 7, 90 }, { 30, 15, 7, 90 }, { 30, 15, 6, 90 },
    { 30, 15, 6, 90 }, { 30, 15, 5, 90 }, { 30, 15, 5, 90 }, { 30, 15, 5, 90 },
    { 30, 15, 4, 90 }, { 30, 15, 4, 90 }, { 30, 15, 3, 90 }, { 30, 15, 3, 90 },
};

// All sixteen rows hold the same numbers, so the level makes no difference to the final phase's
// shot limits until these are edited.
const enemy_b_final_row enemy_b_final_level_table[enemy_b_level_count] = {
    { 10, 3, {} }, { 10, 3, {} }, { 10, 3, {} }, { 10, 3, {} }, { 10, 3, {} }, { 10, 3, {} },
    { 10, 3, {} }, { 10, 3, {} }, { 10, 3, {} }, { 10, 3, {} }, { 10, 3, {} }, { 10, 3, {} },
    { 10, 3, {} }, { 10, 3, {} }, { 10, 3, {} }, { 10, 3, {} },
};

namespace {

constexpr s32 motion_throw_right = 142;
constexpr s32 motion_throw_left = 141;
constexpr s32 motion_throw_both = 140;
constexpr s32 motion_charge = 134;
constexpr s32 motion_flinch_light = 138;
constexpr s32 motion_flinch_heavy = 139;
constexpr s32 motion_recover = 143;
constexpr s32 motion_hover = 144;
constexpr s32 motion_death = 145;
constexpr s32 motion_summon = 150;

constexpr u32 cue_dash = 0xf23a9;
constexpr u32 cue_throw = 0xd23a9;
constexpr u32 cue_fall = 0xc23a9;
constexpr u32 cue_music_stop = 0x80000000;
constexpr u32 cue_burst = 0x1023a9;
constexpr u32 cue_flinch = 0x1123a9;
constexpr u32 cue_charge_beat = 0x4817a9;
constexpr u32 cue_summon = 0xb23a9;

constexpr u32 intro_path = 418;
constexpr u32 defeat_path = 419;

// Dereferences without a check, so it may only be used on an actor that owns an enemy_b_block.
enemy_b_block& block(actor* a) { return *enemy_b_block_of(a); }

// The index is not range-checked here; enemy_b_level must give 0 to 15.
const enemy_b_level_row& level_row(const actor* a) { return enemy_b_level_table[enemy_b_level(a)]; }

// An afterimage every interval frames of a dash (an interval of 0 makes none), and the flight's
// countdown: 1 when the flight has ended (the boss is stopped then).
u32 dash_frame(actor* a) {
    const s32 interval = block(a).data.afterimage_interval;
    ++a->no_damage_timer;
    if (interval > 0 && a->no_damage_timer % interval == 0) enemy_b_afterimage_spawn(a);
    // With the timer at 30, this returns 0 for 29 calls and the 30th call stops the boss and
    // returns 1, so call it once a frame.
    if (--a->timer > 0) return 0;
    enemy_b_stop(a);
    return 1;
}

// The offset is added along the world axes and does not turn with the camera. The result is a
// snapshot: if the view moves during the flight, dest stays where it was.
void set_dest_from_view(actor* a, const f32 offset[3]) {
    for (u32 k = 0; k < 3; ++k) block(a).dest[k] = g_view_pos[k] + offset[k];
}

void set_dest(actor* a, f32 x, f32 y, f32 z) {
    block(a).dest[0] = x;
    block(a).dest[1] = y;
    block(a).dest[2] = z;
}

// The test keeps a caller that waits for several frames from restarting the hover motion on each
// of them.
void hover_unless_playing(actor* a) {
    if (a->model.motion_id != motion_hover) enemy_b_play(a, motion_hover, 0);
}

u32 players_present() { return g_player_count > 0 ? 1 : 0; }

void sparks_while_summoning(actor* a) {
    // Sparks end at motion frame 149, a little before frame 165, where the final state ends the
    // summoning.
    if (a->model.frame_counter < 149 && g_frame_count % 45 != 0) enemy_b_spark_spawn(a);
}

// The summoning motion has played out; the boss hovers in its recovery pose from then on.
u32 summon_over(actor* a) {
    // Once the recovery motion has replaced the summoning one, later calls succeed through this
    // test, so the function can be polled every frame without restarting anything.
    if (a->model.motion_id != motion_summon) return 1;
    if (!enemy_b_motion_done(a)) return 0;
    enemy_b_play(a, motion_recover, 0);
    return 1;
}

} // namespace

void enemy_b_state_nop(actor*) {}

void enemy_b_state_intro(actor* a) {
    switch (a->step) {
    case 0:
        a->flags |= enemy_b_frozen;
        a->step = 1;
        [[fallthrough]];
    case 1:
        // This 419 is a camera frame, unrelated to defeat_path, which holds the same number. Until
        // frame 420 the boss keeps the position it was created with.
        if (g_camera_path_frame > 419) {
            path_sample s{};
            path_eval(intro_path, f32(g_camera_path_frame), &s);
            a->pos[0] = s.x;
            a->pos[1] = s.y;
            a->pos[2] = s.z;
            a->angle_x = u32(s.angle_x);
            a->angle_y = u32(s.angle_y);
            a->angle_z = u32(s.angle_z);
        }
        // Tested after the pose is copied, so the frame that ends the step, 599 or later, still
        // sets the position the boss then holds.
        if (g_camera_path_frame <= 598) return;
        a->step = 2;
        [[fallthrough]];
    case 2:
        // Flag 22 must be seen before flag 23 is looked at; if both are already set, the two steps
        // pass in one frame.
        if (!g_event_flags[22]) return;
        a->step = 3;
        [[fallthrough]];
    case 3:
        if (!g_event_flags[23]) return;
        actor_set_state(a, enemy_b_ready);
        return;
    default: return;
    }
}

void enemy_b_state_ready(actor* a) {
    switch (a->step) {
    case 0:
        a->flags |= enemy_b_guarded;
        hud_spawn_shared_gauge(320.0f, 35.0f);
        set_dest(a, enemy_b_ready_point[0], enemy_b_ready_point[1], enemy_b_ready_point[2]);
        // Step 1 runs in this same frame and takes the first count, so the guard comes off 144
        // frames after this one.
        a->timer = 145;
        enemy_b_stop(a);
        a->step = 1;
        [[fallthrough]];
    case 1:
        if (--a->timer > 0) return;
        a->flags &= ~enemy_b_guarded;
        enemy_b_stop(a);
        {
            const s32 level = stage_level_current();
            // Clamped to the span of the sixteen-row level tables: a stage level of 20 gives 15,
            // and a negative one gives 0.
            a->near_rank = u8(level < 0 ? 0 : (level > 15 ? 15 : level));
        }
        actor_set_state(a, s16(enemy_b_phase_table[0].state));
        // The circling state reads this flag when it begins a round, and adds two extra legs if it
        // is set.
        g_enemy_b_started = 1;
        g_boss_fight = 1;
        enemy_b_hold_camera(1);
        return;
    default: return;
    }
}

void enemy_b_state_dying(actor* a) {
    enemy_b_block& b = block(a);
    switch (a->step) {
    case 0:
        enemy_b_stop(a);
        a->flags |= enemy_b_guarded;
        sound_play_cue(cue_fall);
        sound_play_cue(cue_music_stop);
        a->timer = 60;
        g_stage_phase = 3;
        a->step = 1;
        return;
    case 1:
        // The boss hangs still for 60 frames after the fall sound before the death motion begins.
        if (--a->timer > 0) return;
        enemy_b_play(a, motion_death, 0);
        a->step = 2;
        return;
    case 2:
        if (a->model.frame_counter <= 30) return;
        sound_play_cue(cue_burst);
        a->timer = b.data.explode_frames;
        a->step = 3;
        [[fallthrough]];
    case 3:
        // Explosions may outlast the motion, so it is replayed from frame 30, leaving out the
        // opening part.
        if (enemy_b_motion_done(a)) enemy_b_play(a, motion_death, 30);
        // The test for a positive interval comes first because a modulo by zero would be
        // undefined; an interval of 0 simply makes no bursts.
        if (b.data.explode_interval > 0 && a->timer % b.data.explode_interval == 0) enemy_b_burst_spawn(a);
        if (--a->timer <= 0) actor_set_state(a, enemy_b_vanish);
        return;
    default: return;
    }
}

// Does all its work in one call: detaches the boss from the counts, the camera focus and its
// victim, then moves it to the place where the defeat scene picks it up.
void enemy_b_state_vanish(actor* a) {
    block(a).attack_mode = enemy_b_mode_down;
    a->flags = (a->flags & ~enemy_b_frozen) | actor_no_focus | enemy_b_guarded;
    enemy_b_play(a, motion_hover, 0);
    enemy_b_stop(a);
    enemy_b_uncount(a);
    // The bound check keeps an index outside the table from writing past its end. The slot is
    // freed here because the actor lives on through the defeat state.
    if (a->focus_index < actor_focus_table_size) g_actor_focus_table[a->focus_index].used = 0;
    enemy_b_release_victim(a);
    sound_play_cue(cue_fall);
    g_focus_clear = 1;
    g_aim_pending = 0;   // the camera lets go of its focus at once
    enemy_b_hold_camera(0);
    for (u32 k = 0; k < 3; ++k) a->pos[k] = enemy_b_vanish_point[k];
    actor_set_state(a, enemy_b_defeat);
}

void enemy_b_state_defeat(actor* a) {
    // Runs before the step switch on every frame, so the death motion loops over frames 30 to 56
    // for the whole scene. It also replaces the hover motion that the vanish state started.
    if (!(a->model.motion_id == motion_death && a->model.frame_counter <= 56)) enemy_b_play(a, motion_death, 30);
    switch (a->step) {
    case 0:
        a->flags |= actor_no_focus;
        g_event_flags[24] = 1;
        a->angle_y = 0x8000;
        a->step = 1;
        [[fallthrough]];
    case 1: {
        path_sample s{};
        path_eval(defeat_path, f32(g_camera_path_frame), &s);
        a->pos[0] = s.x;
        a->pos[1] = s.y;
        a->pos[2] = s.z;
        // The step ends only on exactly frame 170, so a change to the camera path or its speed
        // must still let that frame be seen here.
        if (g_camera_path_frame != 170) return;
        a->step = 2;
        [[fallthrough]];
    }
    case 2:
        a->behaviour_flags &= ~enemy_b_aura_shown;
        enemy_b_ground_blast_spawn(a);
        // The two waits add up: 120 frames, then 180, so the stage flag is raised 300 frames after
        // the ground blast.
        a->timer = 120;
        a->step = 3;
        return;
    case 3:
        if (--a->timer > 0) return;
        a->timer = 180;
        a->step = 4;
        return;
    case 4:
        if (--a->timer > 0) return;
        g_event_flags[30] = 1;
        stage_record_boss_level();
        enemy_b_end(a);
        return;
    default: return;
    }
}

void enemy_b_state_flinch(actor* a) {
    enemy_b_block& b = block(a);
    switch (a->step) {
    case 0:
        // In other attack modes no flinch motion is started, and step 1 then waits for whatever
        // motion is already playing.
        if (b.attack_mode == enemy_b_mode_corners || b.attack_mode == enemy_b_mode_circling ||
            b.attack_mode == enemy_b_mode_final) {
            sound_play_cue(cue_flinch);
            // The heavy motion uses the same threshold test as the phase change in step 1, so
            // outside the last phase it announces that change.
            enemy_b_play(a, f32(a->hp) >= enemy_b_threshold(a, b) ? motion_flinch_light : motion_flinch_heavy, 0);
        }
        a->flags |= actor_hit_reaction;
        enemy_b_stop(a);
        enemy_b_release_victim(a);
        a->step = 1;
        return;
    case 1:
        if (!enemy_b_motion_done(a)) return;
        enemy_b_play(a, motion_recover, 0);
        a->flags &= ~actor_hit_reaction;
        if (b.attack_mode == enemy_b_mode_final) {
            // State and step are written directly to enter past step 0. Going through step 0 again
            // would repeat the title and spawn a second aura; for the circling state it would
            // reset the ring position.
            a->state = enemy_b_final;
            a->step = 3;
        } else {
            a->state = enemy_b_circle;
            a->step = 1;
        }
        // One phase a flinch, however far below the threshold the hit points lie; the last
        // phase is never left by threshold.
        if (b.phase < enemy_b_last_phase && f32(a->hp) < enemy_b_threshold(a, b)) {
            ++b.phase;
            // Overrides the return state chosen above. From phase 3, for example, the phase
            // becomes 4, whose row gives state 10, and the final phase begins from its opening.
            actor_set_state(a, s16(enemy_b_phase_table[b.phase].state));
        }
        a->victim = -1;
        return;
    default: return;
    }
}

void enemy_b_state_reposition(actor* a) {
    enemy_b_block& b = block(a);
    switch (a->step) {
    case 0:
        b.attack_mode = enemy_b_mode_corners;
        b.live_shots = 0;
        b.point_index = wqRand(0, 0x7fff) & 3;
        // The volley state increments before it uses the pattern, so -1 makes its first volley
        // pattern 0.
        b.volley_pattern = -1;
        a->step = 1;
        [[fallthrough]];
    case 1:
        a->flags &= ~enemy_b_guarded;
        enemy_b_play(a, motion_hover, 0);
        // Masking with 3 wraps both ways: 3 + 1 gives 0, and 0 - 1 gives 3. The new corner is
        // therefore always a neighbour of the old one.
        b.point_index = (b.point_index + ((wqRand(0, 0x7fff) & 1) ? 1 : -1)) & 3;
        set_dest_from_view(a, enemy_b_corner_offsets[b.point_index]);
        enemy_b_fly_to(a, enemy_b_reposition_frames[enemy_b_level(a)]);
        sound_play_cue(cue_dash);
        a->step = 2;
        return;
    case 2:
        if (!dash_frame(a)) return;
        a->step = 3;
        [[fallthrough]];
    case 3:
        // With no victim to choose, the step stays at 3 and asks again next frame.
        if (enemy_b_choose_victim(a)) actor_set_state(a, enemy_b_charge);
        return;
    default: return;
    }
}

void enemy_b_state_volley(actor* a) {
    enemy_b_block& b = block(a);
    switch (a->step) {
    case 0: {
        a->flags &= ~(enemy_b_frozen | enemy_b_guarded);
        a->behaviour_flags |= enemy_b_throw_sound_due;
        // Patterns cycle right, left, both. The single-handed ones throw two projectiles, or four
        // with two players; the two-handed one always throws four.
        if (++b.volley_pattern > 2) b.volley_pattern = 0;
        const bool two = g_player_count > 1;
        if (b.volley_pattern == 0) {
            enemy_b_play(a, motion_throw_right, 0);
            for (s32 n = 0; n < (two ? 4 : 2); ++n) enemy_b_shot_spawn(a, enemy_b_shot_right);
        } else if (b.volley_pattern == 1) {
            enemy_b_play(a, motion_throw_left, 0);
            for (s32 n = 0; n < (two ? 4 : 2); ++n) enemy_b_shot_spawn(a, enemy_b_shot_left);
        } else {
            enemy_b_play(a, motion_throw_both, 0);
            enemy_b_shot_spawn(a, enemy_b_shot_right);
            enemy_b_shot_spawn(a, enemy_b_shot_right);
            enemy_b_shot_spawn(a, enemy_b_shot_left);
            enemy_b_shot_spawn(a, enemy_b_shot_left);
        }
        enemy_b_release_victim(a);
        a->step = 1;
        return;
    }
    case 1:
        if (!enemy_b_motion_done(a)) return;
        enemy_b_play(a, motion_hover, 0);
        a->step = 2;
        [[fallthrough]];
    case 2:
        // The boss does not resume circling until the last projectile is gone, so live_shots must
        // be brought back to zero for every shot spawned or the fight stops here.
        if (b.live_shots >= 1) return;
        a->state = enemy_b_circle;
        a->step = 1;
        return;
    default: return;
    }
}

// Flies leg after leg round the view position, then hands over to the charge. Steps leave the
// switch with break, not return, so that the panel scale at the end is updated on every frame,
// waiting ones included.
void enemy_b_state_circle(actor* a) {
    enemy_b_block& b = block(a);
    hud_draw_forced_target_marker();
    switch (a->step) {
    case 0:
        b.attack_mode = enemy_b_mode_circling;
        b.point_index = 0;
        b.volley_pattern = 0;
        a->step = 1;
        [[fallthrough]];
    // Also the entry point for the volley, flinch and charge states, which skip step 0 to keep the
    // ring position. The guard left on by a charge is cleared here.
    case 1:
        a->flags &= ~(enemy_b_frozen | enemy_b_guarded);
        word_source_choose(0, 600);
        hover_unless_playing(a);
        if (g_player_count == 0) break;
        enemy_b_release_victim(a);
        // Starting at -2 adds two legs. With a leg limit of 9, the count must climb from -2 to 9,
        // so 11 legs are flown.
        b.legs_done = g_enemy_b_started ? -2 : 0;
        b.circle_direction = (wqRand(0, 0x7fff) & 1) ? 1 : -1;
        b.hits_to_flinch = 1;
        // Each round raises the level by one, while a charge that hits lowers it by three, so
        // difficulty follows how the players are doing.
        enemy_b_add_level(a, +1);
        a->step = 2;
        [[fallthrough]];
    case 2:
        b.point_index = (b.point_index + b.circle_direction) & 3;
        set_dest_from_view(a, enemy_b_circle_offsets[b.point_index]);
        enemy_b_fly_to(a, level_row(a).leg_frames);
        sound_play_cue(cue_dash);
        a->step = 3;
        break;
    case 3:
        if (!dash_frame(a)) break;
        a->timer = level_row(a).pause_frames;
        a->step = 4;
        [[fallthrough]];
    case 4:
        // When a player is already marked in g_target_miss_player, the pause and the remaining
        // legs are skipped and the attack follows at once.
        if (g_target_miss_player == -1) {
            if (--a->timer > 0) break;
            ++b.legs_done;
            if (b.legs_done < level_row(a).legs) {
                a->step = 2;
                break;
            }
        }
        a->step = 5;
        [[fallthrough]];
    case 5:
        if (enemy_b_choose_victim(a)) actor_set_state(a, enemy_b_charge);
        break;
    default: break;
    }
    const s32 legs = level_row(a).legs;
    // With 9 legs the divisor is 8: a count of 4 gives 0.5 and a count of 8 gives 0. The extra
    // legs have negative counts, where -2 gives 1.25, so the clamp holds the panel at full size
    // until the count passes 0. A limit of 1 would divide by zero, hence the test.
    f32 scale = legs > 1 ? 1.0f - f32(b.legs_done) / f32(legs - 1) : 0.0f;
    scale = scale < 0.0f ? 0.0f : (scale > 1.0f ? 1.0f : scale);
    target_set_panel_scale(a, scale);
}

void enemy_b_state_charge(actor* a) {
    enemy_b_block& b = block(a);
    hud_draw_forced_target_marker();
    switch (a->step) {
    case 0: {
        a->flags |= actor_attacking | enemy_b_guarded;
        // The point 1.5 above the eye, 28 units straight ahead of the camera.
        const f32* view = camera_displayed_view();
        f32 eye[3];
        for (u32 k = 0; k < 3; ++k)
            eye[k] = g_view_pos[0] * view[k] + g_view_pos[1] * view[4 + k] + g_view_pos[2] * view[8 + k] + view[12 + k];
        eye[2] -= 28.0f;
        zombie_view_to_world(eye, b.dest);
        b.dest[1] += 1.5f;
        enemy_b_play(a, motion_charge, 0);
        enemy_b_fly_to(a, level_row(a).charge_frames);
        enemy_b_shot_spawn(a, enemy_b_shot_glow);
        a->step = 1;
        return;
    }
    case 1: {
        --a->timer;
        // Over the last 30 frames the beat plays on every second frame.
        if (a->timer < 30 && (g_frame_count & 1)) sound_play_cue(cue_charge_beat);
        if (a->model.frame_counter == 25) motion_play(a->model, motion_charge, 0, 26);
        if (a->timer > 0) return;
        enemy_b_stop(a);
        sound_play_cue(cue_throw);
        bool hit = false;
        for (s32 p = 0; p < 2; ++p) {
            // A marked player is the only one who can be hit; with -1, both are tried, and each
            // must still pass the camera check.
            if (g_target_miss_player != -1 && p != g_target_miss_player) continue;
            if (!stage_player_camera_check(p)) continue;
            player_take_hit(p, 1, 7);
            hit = true;
        }
        // Must be cleared once used, or the next circling round would cut its legs short and
        // charge again at once.
        g_target_miss_player = -1;
        // Lowered once per charge, even when both players were hit.
        if (hit) enemy_b_add_level(a, -3);
        a->step = 2;
        return;
    }
    case 2:
        if (!enemy_b_motion_done(a)) return;
        a->flags &= ~actor_attacking;
        a->state = enemy_b_circle;
        a->step = 1;
        return;
    default: return;
    }
}

// The step numbers are not in running order. The opening goes 0, 20, 21, 1, 2 and then 3, where
// each summoning starts. An ordinary one runs 4, 5, 6, 7 and back to 3; destroying three shots in
// step 5 leads instead through 8, 9, 10, 11, 12 and back to 3.
void enemy_b_state_final(actor* a) {
    enemy_b_block& b = block(a);
    switch (a->step) {
    case 0:
        a->word_class |= word_class_word_off;
        a->flags |= enemy_b_guarded;
        set_dest(a, enemy_b_final_point[0], enemy_b_final_point[1], enemy_b_final_point[2]);
        b.attack_mode = enemy_b_mode_final;
        a->step = 20;
        [[fallthrough]];
    case 20:
        hud_stage_fade_prepare();
        a->step = 21;
        [[fallthrough]];
    case 21:
        // Holds the flight back until the title has finished; dest was already filled in step 0.
        if (!hud_stage_title_step(enemy_b_picture_title, nullptr)) return;
        enemy_b_fly_to(a, 30);
        enemy_b_play(a, motion_recover, 0);
        sound_play_cue(cue_dash);
        a->behaviour_flags |= enemy_b_aura_shown;
        enemy_b_aura_spawn(a);
        a->step = 1;
        return;
    case 1:
        if (!dash_frame(a)) return;
        enemy_b_play(a, motion_recover, 0);
        a->timer = 150;
        a->step = 2;
        [[fallthrough]];
    case 2:
        // The countdown stands still while nobody is playing, so the boss does not open its attack
        // on an empty game.
        if (!players_present()) return;
        if (--a->timer > 0) return;
        a->flags &= ~enemy_b_guarded;
        a->step = 3;
        [[fallthrough]];
    case 3:
    case 8:
        if (!players_present()) return;
        if (a->step == 8) word_source_choose(0, 700);
        // Gives the boss a slow rise during the summoning; the stop at motion frame 165 ends it,
        // and the later 40-frame flight returns it to dest.
        a->vel[1] = 0.2f;
        enemy_b_play(a, motion_summon, 0);
        sound_play_cue(cue_summon);
        b.final_volley_count = 0;
        a->step = a->step == 8 ? 9 : 4;
        return;
    case 4: {
        if (a->model.frame_counter != 165) {
            sparks_while_summoning(a);
            const enemy_b_final_row& row = enemy_b_final_level_table[enemy_b_level(a)];
            // At most one shot every 15 frames, and none while the live limit is reached. With
            // aimed_per_volley at 3, the first three are enemy_b_shot_final and the fourth onward
            // are decoys.
            if (g_frame_count % 15 == 1 && b.live_shots < row.max_live) {
                ++b.final_volley_count;
                enemy_b_shot_spawn(a, b.final_volley_count <= row.aimed_per_volley ? enemy_b_shot_final
                                                                                  : enemy_b_shot_decoy);
            }
            return;
        }
        sound_play_cue(cue_fall);
        enemy_b_stop(a);
        word_source_choose(0, g_player_count > 1 ? 300 : 200);
        // Zeroed as the summoning ends, so shots destroyed while it was still running do not count
        // towards the three needed in step 5.
        g_enemy_b_shots_destroyed = 0;
        a->step = 5;
        [[fallthrough]];
    }
    case 5:
        // Checked before the exit test below, so a third destroyed shot wins even if no shots
        // remain. The 3 is fixed here and not read from the level row.
        if (g_enemy_b_shots_destroyed == 3) {
            g_enemy_b_shots_destroyed = 0;
            a->step = 8;
            return;
        }
        if (!summon_over(a) || b.live_shots >= 1) return;
        enemy_b_fly_to(a, 40);
        a->step = 6;
        return;
    case 6:
    case 11:
        if (--a->timer > 0) return;
        enemy_b_stop(a);
        a->flags &= ~(enemy_b_frozen | enemy_b_guarded);
        a->step = a->step == 6 ? 7 : 12;
        return;
    case 7:
    case 12:
        enemy_b_add_level(a, +1);
        a->step = 3;
        return;
    case 9:
        if (a->model.frame_counter == 165) {
            sound_play_cue(cue_fall);
            enemy_b_stop(a);
            a->step = 10;
            return;
        }
        sparks_while_summoning(a);
        // One large projectile takes the place of the stream of small ones in this summoning.
        if (a->model.frame_counter == 20) enemy_b_shot_spawn(a, enemy_b_shot_large);
        return;
    case 10:
        // The counter is not cleared on entering this step, so a shot destroyed during step 9 is
        // still noticed here.
        if (g_enemy_b_shots_destroyed) {
            // The large projectile fell: the next frame's hit processing applies a hit by both
            // players, 20 hit points each in this state.
            g_enemy_b_shots_destroyed = 0;
            a->flags = (a->flags & ~enemy_b_guarded) | actor_hit_player0 | actor_hit_player1 | actor_hit_this_frame;
        }
        if (!summon_over(a) || b.live_shots >= 1) return;
        enemy_b_fly_to(a, 40);
        a->step = 11;
        return;
    default: return;
    }
}
