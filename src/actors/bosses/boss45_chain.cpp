// The chain of boss type 0x45: a 27-part body that laps a looping route sampled from camera
// paths, with camera slot 0 riding beside it, and lunges at the camera at fixed points of
// each lap. Its word shows only during a lunge; five finished words end it.
#include <cmath>
#include <cstring>

#include "actor_class.h"
#include "actor_record.h"
#include "actor_registry.h"
#include "actor_toolbox.h"
#include "angle_math.h"
#include "boss45.h"
#include "camera_paths.h"
#include "camera_slots.h"
#include "collision_manager.h"
#include "free_camera.h"
#include "framework_services.h"
#include "game_state.h"
#include "hit_effects.h"
#include "hud_captions.h"
#include "hud_picture_text.h"
#include "matrix_transforms.h"
#include "motion_tracks.h"
#include "player_records.h"
#include "scene_lights.h"
#include "skeletal_model.h"
#include "sound_cues.h"
#include "sprites.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "typing_records.h"
#include "typing_score.h"
#include "word_source.h"
#include "word_target.h"
#include "wq_kernel.h"

namespace {

constexpr u32 game_mode_vs_boss = 4;

// A row holds a path number and its first and last frame, both inclusive. The last row for form 0
// is a filler that boss45_route_rows leaves out, and its range is empty.
const boss45_route_row body_rows[2][9] = {
    { { 388, -245, 0 }, { 389, 0, 180 }, { 390, 40, 500 }, { 391, 330, 619 }, { 392, 530, 870 },
      { 393, 750, 1000 }, { 394, 859, 1150 }, { 395, 1050, 1300 }, { -1, 0, -1 } },
    { { 396, 0, 180 }, { 397, 180, 460 }, { 398, 200, 480 }, { 399, 320, 619 }, { 400, 410, 739 },
      { 401, 600, 880 }, { 402, 679, 1000 }, { 403, 829, 1100 }, { 404, 900, 1000 } },
};
// For every row in use, the frame count equals that of the body row beside it (the first one runs
// 0 to 245 against -245 to 0), so one step per update takes camera and body through the route at
// the same pace.
const boss45_route_row camera_rows[2][9] = {
    { { 153, 0, 245 }, { 154, 0, 180 }, { 155, 40, 500 }, { 156, 330, 619 }, { 157, 530, 870 },
      { 158, 750, 1000 }, { 159, 859, 1150 }, { 160, 1050, 1300 }, { -1, 0, -1 } },
    { { 166, 0, 180 }, { 167, 180, 460 }, { 168, 200, 480 }, { 169, 320, 619 }, { 170, 410, 739 },
      { 171, 600, 880 }, { 172, 679, 1000 }, { 173, 829, 1100 }, { 174, 900, 1000 } },
};
// The second number is the route point where state 11 begins and the third the point where state
// 12 begins. The last row for form 0 starts at 2240 and ends at 336, after the route has wrapped.
const s16 schedules[2][7][3] = {
    { { 0, 210, 331 }, { 0, 687, 775 }, { 0, 1027, 1057 }, { 0, 1327, 1402 }, { 0, 1554, 1636 },
      { 0, 1884, 1965 }, { 0, 2240, 336 } },
    { { 0, 320, 365 }, { 0, 540, 632 }, { 0, 868, 965 }, { 0, 1210, 1280 }, { 0, 1472, 1550 },
      { 0, 1825, 1886 }, { 0, 2019, 2117 } },
};
const s16 lunge_motions[7] = { 64, 61, 64, 64, 61, 61, 64 };

u32 form_row(u32 form) { return form == 0 ? 0 : 1; }
// Must agree with loop_start in boss45_body.cpp, or the parts and the root would wrap to different
// points. For form 0, row 0 gives points 0 to 245, so point 286 is frame 40 of row 1.
s32 loop_point(u32 form) { return form == 0 ? 286 : 221; }

void next_attack(boss45_body& b) {
    // Form 0 goes back to row 1, because row 0 starts at point 210, before the loop point 286, and
    // is not met again. For the other forms row 0 starts at 320, past their loop point 221.
    if (++b.attack_index > 6) b.attack_index = g_boss45.form == 0 ? 1 : 0;
}

// Sets the start of the straight line that boss45_chain_move follows in state 12, and zeroes
// flash, which measures the progress along it.
void lunge_from_here(actor* a, boss45_body& b) {
    b.lunge_from_x = a->pos[0];
    b.lunge_from_z = a->pos[2];
    a->flash = 0.0f;
}

// Stores the camera row and frame that boss45_chain_move shows again while camera_hold counts
// down.
void save_camera(actor* a, boss45_body& b) {
    b.saved_camera_entry = s16(a->timer);
    b.saved_camera_frame = s16(b.path_frame);
}

bool playing(s32 p) { return g_players[p].state == player_state_playing; }

// The schedule row's end point has been reached in this lap (row 6 of form 0 ends in the next lap).
bool at_end_point(const boss45_body& b) {
    const s16* row = b.attack_schedule[b.attack_index < 7 ? b.attack_index : 0];
    // An exact match is needed here: with >= the test would hold at once, since 2240 is already
    // above 336.
    if (g_boss45.form == 0 && b.attack_index == 6) return b.root_point == row[2];
    return b.root_point >= row[2];
}

// Samples one route row per update, with timer as the row number and path_frame as the write
// position. Both are then reset because later states use them as camera row and camera frame.
void state_sample(actor* a, boss45_body& b) {
    const s32 rows = boss45_route_rows(g_boss45.form);
    if (a->timer < rows) {
        boss45_chain_sample_path(a, a->timer);
        ++a->timer;
        if (a->timer < rows) return;
    }
    a->timer = 0;
    b.point_count = s16(b.path_frame);
    b.path_frame = 0;
    if (b.point_count > 0) {
        a->pos[0] = b.points[0].x;
        a->pos[2] = b.points[0].z;
    }
    a->state = 9;
    target_release_word(a);
    word_source_choose(0, 150);
    g_boss45_word_flag = 0;
}

void state_travel(actor* a, boss45_body& b) {
    const u32 form = g_boss45.form;
    // The events at points 10, 60, 95 and 180 happen once, since later laps start beyond them.
    // They can test for equality because the root moves on by one point per update.
    const s32 rp = b.root_point;
    if (form == 0 && rp == 95) sound_play_cue(0x4116a9);
    if (form != 0 && rp == 10) boss45_bump_spawn();
    if (rp == 60) {
        hud_caption_show(131);
        g_stage_phase = 5;
    }
    if (rp == 180) g_stage_phase = 1;
    if (g_game_mode != game_mode_vs_boss && rp > 60 && rp < 180) {
        const u32 first = g_game_mode == 7 ? 3544 : 4109;
        for (u32 k = 0; k < 4; ++k) sprite_draw(first + k, 128.0f * f32(k + 1), 360.0f, 0.1f, 1.0f, 1.0f, 0, 10);
    }
    const s32 m = a->model.motion_id, f = a->model.motion_frame;
    if (form == 0) {
        // While attack_index is 3 the splash comes from boss45_body_draw, which watches the height
        // of part_b instead.
        if (((m == 63 && f == 54) || ((m == 61 || m == 62) && f == b.hit_frame + 4)) && b.attack_index != 3) {
            sound_play_cue(0x4116a9);
            const f32* v = a->parts[b.part_b].bone_matrix + 12;
            boss45_splash_spawn(0, v[0], -15.0f, v[2]);
        }
        // Ties the body to the camera again once a lap: when the camera is at frame 690 of row 4,
        // the root is put on point 1315.
        if (a->timer == 4 && b.path_frame == 690 && b.root_point != 1315) b.root_point = 1315;
    } else {
        if (m == 63 && f == 54) {
            sound_play_cue(0xb16a9);
            g_screen_shake = 48;
            boss45_splash_spawn(1, a->ground_pos[0], -13.5f, a->ground_pos[2]);
        }
        if (a->timer == 6 && b.path_frame == 805 && b.root_point != 1780) b.root_point = 1720;
    }
    boss45_chain_move(a);
    if (b.root_point == 180) {
        hud_spawn_shared_gauge(320.0f, 35.0f);
        g_boss_gauge = 1.0f;
    }
    // Tested after the move, which has already advanced root_point. next_attack keeps attack_index
    // within 0 to 6, so the row exists.
    if (b.root_point == b.attack_schedule[b.attack_index][1]) {
        a->state = 11;
        b.lunge_hits = 0;
        motion_set(a->model, 68);
        boss45_play_voice(3);
    }
    if ((form != 0 || b.attack_index >= 1) && a->model.motion_id != 68 && a->model.motion_finished) {
        motion_set(a->model, 68);
        a->model.frame_counter = 0;
    }
    // Motion 68 is held on its frame 0 while the chain travels. state_charge later lets it run on
    // to frame 30.
    if (!(a->model.motion_id == 68 && a->model.motion_frame == 0)) ++a->model.frame_counter;
}

// A hit counted by boss45_chain_take_hit earlier in the same update calls the lunge off and moves
// on to the next schedule row. Otherwise the chain stays on the route until the end point starts
// the strike.
void state_charge(actor* a, boss45_body& b) {
    boss45_chain_move(a);
    if (b.lunge_hits >= 1) {
        boss45_play_voice(1);
        next_attack(b);
        a->state = 10;
        lunge_from_here(a, b);
        motion_set(a->model, 63);
    } else if (at_end_point(b)) {
        a->state = 12;
        if (g_boss45.form == 0) {
            const bool even = (b.attack_index & 1) == 0;
            motion_play(a->model, even ? 62 : 61, 0, 4);
            b.hit_frame = even ? 38 : 47;
            sound_play_cue(0x4216a9);
        } else {
            const s16 motion = lunge_motions[b.attack_index < 7 ? b.attack_index : 0];
            motion_set(a->model, motion);
            b.hit_frame = motion == 61 ? 47 : 45;
            // In state 12 boss45_chain_move changes x and z but not the height, so the height set
            // here lasts through the strike.
            a->pos[1] = -13.5f;
        }
        lunge_from_here(a, b);
        boss45_play_voice(4);
    }
    if (a->model.motion_frame != 30) ++a->model.frame_counter;
}

// Ends in one of two ways: a counted hit before the strike lands, or the motion reaching
// hit_frame. Both choose the next row and go back to state 10, where the root stands on the route
// again.
void state_strike(actor* a, boss45_body& b) {
    boss45_chain_move(a);
    if (b.lunge_hits >= 1) {
        sound_play_cue(0x241aa9);
        next_attack(b);
        a->state = 10;
        motion_play(a->model, 63, 8, 12);
        lunge_from_here(a, b);
        save_camera(a, b);
    } else if (a->model.motion_frame == b.hit_frame) {
        word_source_refresh();
        // For the next 30 moves the camera shows the frame stored by save_camera below, while its
        // real row and frame keep advancing. It then picks up the current frame, still in step
        // with the body.
        b.camera_hold = 30;
        if (g_view_kind == 2 && g_player_count > 0 && (playing(0) || playing(1))) {
            if (g_player_count >= 2) {
                player_take_hit(0, 1, 9);
                player_take_hit(1, 1, 9);
            } else {
                // With one player, player 1 is the victim when active; any other value of
                // g_active_player means player 0.
                a->victim = s8(g_active_player == 1 ? 1 : 0);
                player_take_hit(a->victim, 1, 9);
            }
        }
        // The motion is not changed here, so it plays to its end in state_travel, which also uses
        // the kept hit_frame to time the splash.
        next_attack(b);
        lunge_from_here(a, b);
        a->state = 10;
        save_camera(a, b);
    }
    ++a->model.frame_counter;
}

void state_defeated(actor* a, boss45_body& b) {
    if (!a->model.motion_finished) ++a->model.frame_counter;
    if (g_event_flags[4] == 1) {
        stage_record_boss_level();
        boss45_end(a);
        return;
    }
    const s32 f = a->model.motion_frame;
    if (g_boss45.form == 0) {
        // Sinks from -5 at frame 70, the height set at defeat, through -10 at frame 90 to -15 at
        // frame 110.
        if (f >= 70 && f <= 110) a->pos[1] = f32(110 - f) * 10.0f / 40.0f - 15.0f;
        if (f == 110) {
            sound_play_cue(0x4116a9);
            const f32* v = a->parts[b.part_b].bone_matrix + 12;
            boss45_splash_spawn(0, v[0], -15.0f, v[2]);
        }
        if (f >= 110) {
            // The phase starts at 0, so the bob begins at exactly -15, where the sinking ended.
            a->pos[1] = std::sin(angle_to_radians(b.bob_phase)) * b.bob_amplitude - 15.0f;
            const s32 before = b.bob_phase;
            b.bob_phase += b.bob_step;
            // Bits above the low 16 count whole turns. With a step of 0x400 a turn takes 64
            // updates, after which the swing shrinks: 1.25, 0.4375, about 0.153.
            if ((before & ~0xffff) != (b.bob_phase & ~0xffff)) b.bob_amplitude *= 0.35f;
        }
    } else if (f == 110) {
        sound_play_cue(0xb16a9);
        g_screen_shake = 48;
        const f32* v = a->parts[b.part_b].bone_matrix + 12;
        boss45_splash_spawn(1, v[0], -12.0f, v[2]);
    }
}

// Aims camera slot 0 at ground_pos, which boss45_chain_update must have filled with the front
// end's world position first. boss45_chain_move sets the eye; the angles come from here.
void camera_follow(actor* a, boss45_body& b) {
    camera_slot& cam = g_camera_slots[0];
    s32 pitch = 0, yaw = 0;
    const f32* eye = cam.pose.eye;
    // As camera_look_at turns a camera: from the target back to the eye, since the camera looks
    // along its own -z (the other way round turns it to face away from the chain).
    math_vector_to_angles_yx(eye[0] - a->ground_pos[0], eye[1] - a->ground_pos[1], eye[2] - a->ground_pos[2], &pitch,
                             &yaw);
    if (b.camera_hold <= 0) {
        // The 16-bit fold picks the shorter turn: from 0xff00 to 0x0100 the difference is 0x200,
        // so the camera turns by 64 this time. Without it the camera would swing the long way
        // round.
        const s32 diff = s32(s16(u16(u32(yaw - cam.pose.angle[1]))));
        cam.pose.angle[1] = s32(u16(u32(cam.pose.angle[1] + diff / 8)));
    }
    const s32 m = a->model.motion_id;
    // Pitch follows the chain during motions 61 to 65 and is level otherwise, as it is during a
    // camera hold.
    if (b.camera_hold > 0 || m < 61 || m > 65) {
        cam.pose.angle[0] = 0;
    } else {
        const s32 diff = s32(s16(u16(u32(pitch - cam.pose.angle[0]))));
        cam.pose.angle[0] += diff / 4;
        if (cam.pose.angle[0] < 0) cam.pose.angle[0] = 0;
    }
    // Registration sits in this function, which runs in states 10 to 12, so the chain is not
    // entered for collision here while it is being sampled or after its defeat.
    collide_register_body(a);
}

} // namespace

const boss45_route_row* boss45_body_route(u32 form) { return body_rows[form_row(form)]; }
const boss45_route_row* boss45_camera_route(u32 form) { return camera_rows[form_row(form)]; }
s32 boss45_route_rows(u32 form) { return form == 0 ? 8 : 9; }

// Both ends of a row count, hence the + 1. The totals are 2313 points for form 0 and 2349 for the
// others; a change to the tables has to keep them within the 2400 that boss45_chain_sample_path
// can store.
u32 boss45_route_samples(u32 form) {
    u32 n = 0;
    const boss45_route_row* rows = boss45_body_route(form);
    for (s32 r = 0; r < boss45_route_rows(form); ++r)
        if (rows[r].last_frame >= rows[r].first_frame) n += u32(rows[r].last_frame - rows[r].first_frame + 1);
    return n;
}

// Appends the row's frames at path_frame, so rows must be sampled in order, starting with
// path_frame at 0. A missing block, missing table or row out of range adds nothing.
void boss45_chain_sample_path(actor* a, s32 row) {
    boss45_body* b = boss45_body_of(a);
    if (!b || !b->body_paths || row < 0 || row > b->last_path_entry) return;
    const boss45_route_row& r = b->body_paths[row];
    for (s32 f = r.first_frame; f <= r.last_frame; ++f) {
        // The list holds 2400 points: a longer route is cut there, once traced.
        if (b->path_frame < 0 || b->path_frame >= s32(boss45_point_max)) {
            wqTrace("boss 0x45: the chain's route passes %u points; the rest is left out\n", boss45_point_max);
            return;
        }
        path_sample s{};
        path_eval(u32(r.path_id), f32(f), &s);
        b->points[b->path_frame] = { s.x, s.y, s.z };
        ++b->path_frame;
    }
}

// One call is one step of the route: it places the root, advances root_point and then moves the
// camera. root_point also advances during a strike, so the chain rejoins the route further along
// and not where it left.
void boss45_chain_move(actor* a) {
    boss45_body* bp = boss45_body_of(a);
    if (!bp || bp->point_count <= 0) return;
    boss45_body& b = *bp;
    const u32 form = g_boss45.form;
    if (b.root_point < 0 || b.root_point >= b.point_count) b.root_point = 0;
    if (a->state == 12) {
        f32 m = 1.0f;
        if (form == 1 && b.attack_index == 0) m = 1.5f;
        if (form == 1 && b.attack_index == 4) m = 0.5f;
        const f32 h = b.hit_frame > 0 ? f32(b.hit_frame) : 1.0f;
        const f32* eye = g_camera_slots[0].pose.eye;
        // Moves along the line to the camera by m * flash / h, with flash growing by 0.3 a call.
        // With h = 38 and m = 1, the eleventh call uses flash 3 and covers about 0.08 of the way.
        // A hit_frame of 0 is replaced by 1 to keep the division valid.
        a->pos[0] = b.lunge_from_x + m * (eye[0] - b.lunge_from_x) * a->flash / h;
        a->pos[2] = b.lunge_from_z + m * (eye[2] - b.lunge_from_z) * a->flash / h;
        a->flash += 0.3f;
    } else {
        const boss45_point& pt = b.points[b.root_point];
        a->pos[0] = pt.x;
        a->pos[2] = pt.z;
        if (form == 0) {
            a->pos[1] = -15.0f;
            // Brings the root in from the side over the first points: 20 units of z at point 0,
            // none at point 65.
            if (b.root_point < 66) a->pos[2] += f32(65 - b.root_point) * 20.0f / 65.0f;
        } else {
            const s32 rp = b.root_point;
            if (rp >= 755 && rp <= 820) {
                // t runs from 0 at point 755 to 1 at point 820, drawing the root from the sampled
                // route to a fixed spot.
                const f32 t = f32(rp - 755) / 65.0f;
                a->pos[0] += (-1818.88f - a->pos[0]) * t;
                a->pos[2] += (-3982.87f - a->pos[2]) * t;
            } else if (rp >= 821 && rp <= 920) {
                const f32 t = f32(rp - 821) / 104.0f;
                a->pos[0] += (-1949.44f - a->pos[0]) * t;
                a->pos[2] += (-3927.83f - a->pos[2]) * t;
            }
            const bool low = b.attack_index == 0 &&
                             ((rp > 2112 && a->model.motion_id != 63) || (rp > 200 && rp < 320));
            // Covers 8 percent of the remaining height per call: from -12.5 the first step gives
            // -12.82. The other branch sets the height directly.
            if (low) a->pos[1] += (-16.5f - a->pos[1]) * 0.08f;
            else a->pos[1] = -12.5f;
        }
    }
    // Wraps to the loop point and not to 0, so the lead-in is travelled once. A route too short to
    // contain the loop point restarts at 0.
    if (++b.root_point >= b.point_count) {
        b.root_point = s16(loop_point(form) < b.point_count ? loop_point(form) : 0);
        ++b.lap;
    }
    // The camera rides its own rows.
    camera_slot& cam = g_camera_slots[0];
    s32 row = a->timer, frame = b.path_frame;
    if (b.camera_hold > 0) {
        row = b.saved_camera_entry;
        frame = b.saved_camera_frame;
        --b.camera_hold;
    }
    if (row >= 0 && row <= b.last_path_entry && b.camera_paths) {
        f32 look[3];
        s32 roll = 0;
        f32 spare = 0.0f;
        // Only the eye position is kept from the path. The look point, roll and last value are
        // discarded because camera_follow works out the angles.
        path_eval_camera(u32(b.camera_paths[row].path_id), f32(frame), cam.pose.eye, look, &roll, &spare);
        if (form == 0) cam.pose.eye[1] += 2.0f;
    }
    if (a->state != 9 && b.camera_paths) {
        ++b.path_frame;
        if (a->timer < 0 || a->timer > b.last_path_entry) a->timer = 1;
        if (b.path_frame > b.camera_paths[a->timer].last_frame) {
            ++a->timer;
            if (a->timer > b.last_path_entry) {
                // The camera's new lap skips row 0 and the start of row 1, as the body's does, so
                // these frame numbers belong with loop_point and must change with it.
                a->timer = 1;
                b.path_frame = form == 0 ? 41 : 221;
            } else {
                b.path_frame = b.camera_paths[a->timer].first_frame;
            }
        }
    }
}

// Runs before the state handlers, so they see lunge_hits in the same update. A hit takes 24 of 120
// points: the gauge goes 0.8, 0.6, 0.4, 0.2, and the fifth hit brings hp to 0. If both players are
// flagged, one is drawn at random.
void boss45_chain_take_hit(actor* a) {
    boss45_body* b = boss45_body_of(a);
    if (!b || !(a->flags & actor_hit_this_frame)) return;
    const u32 hits = a->flags & (actor_hit_player0 | actor_hit_player1);
    const s32 p = hits == actor_hit_player0 ? 0 : (hits == actor_hit_player1 ? 1 : boss45_rand_upto(1));
    effect_spawn_bone_splash(a, a->part_hit[p]);
    ++b->lunge_hits;
    a->hp = s16(a->hp - 24);
    const f32 gauge = f32(a->hp) / 120.0f;
    g_boss_gauge = gauge < 0.0f ? 0.0f : gauge;
    // The state test makes the score, the counters and the move to the final place happen once,
    // even if another hit is flagged later.
    if (a->hp < 1 && a->state != 14) {
        score_add(0, 700, 0);
        score_add(1, 700, 0);
        g_boss_gauge = 0.0f;
        a->state = 14;
        motion_set(a->model, 67);
        a->angle_y = 0xffffcee4u;
        const f32 at[2][3] = { { -849.7f, -5.0f, -4252.0f }, { -1604.1f, -12.0f, -3927.6f } };
        std::memcpy(a->pos, at[form_row(g_boss45.form)], sizeof a->pos);
        b->bob_phase = 0;
        b->bob_step = 0x400;
        b->bob_amplitude = 1.25f;
        // counted records that this actor is in the enemy counts, so it is taken out of them once;
        // the tests on the counts stop them from going below zero.
        if (b->counted) {
            b->counted = 0;
            if (g_enemy_count) --g_enemy_count;
            if (g_enemy_count_b) --g_enemy_count_b;
        }
        g_camera_override = 0;
        g_focus_clear = 1;
        actor_focus_slot_release(a);
        boss45_play_voice(7);
        if (g_game_mode == game_mode_vs_boss) g_boss_fight = 0;
    }
    // The flags are cleared after use so that one hit is not taken again in the next update.
    a->flags &= ~(actor_hit_this_frame | actor_hit_player0 | actor_hit_player1);
}

void boss45_chain_init(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    boss45_body* bp = boss45_body_alloc(a);
    // Checked before the actor is listed, counted or given a focus slot, so a failed allocation
    // leaves nothing of that to undo.
    if (!bp) {
        actor_kill(a);
        return;
    }
    boss45_body& b = *bp;
    g_boss45.members[0] = a;
    a->class_number = 8;
    a->hp = a->hp_initial = 120;
    a->model.model_type = boss45_kind_long;
    a->model.motion_id = 68;
    a->model.frame_counter = 0;
    a->model.motion_frame = 0;
    a->radius = 95.0f;
    a->flags |= actor_no_shadow;   // the record's top bit means ended here, so only the shadow bit is taken
    model_init(a->model, a->pos, a->parts);
    a->model.draw_bone = nullptr;
    a->pos[1] += 3.0f;
    a->state = 8;
    boss45_body_setup_parts(b, boss45_kind_long);
    const u32 form = g_boss45.form;
    b.body_paths = boss45_body_route(form);
    b.camera_paths = boss45_camera_route(form);
    b.attack_schedule = schedules[form_row(form)];
    b.last_path_entry = s8(boss45_route_rows(form) - 1);
    if (form != 0) boss45_burst_spawn();
    // Runs to boss45_part_max inclusive because follow_path writes the entry after the part it
    // handles.
    for (u32 i = 0; i <= boss45_part_max; ++i) {
        b.seg_x[i] = a->pos[0];
        b.seg_y[i] = a->pos[1];
        b.seg_z[i] = a->pos[2];
    }
    ++g_enemy_count;
    ++g_enemy_count_b;
    b.counted = 1;
    actor_focus_slot_take(a);
    a->task.update = boss45_chain_update;
}

// The order matters: hits feed the state handler, which places the root; the motion update and the
// pose then build the part matrices; drawing, the front end's position and the camera all read
// that pose.
void boss45_chain_update(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    boss45_body* bp = boss45_body_of(a);
    if (!bp) {
        wqTrace("boss 0x45: the chain has no body block; it is ended\n");
        boss45_end(a);
        return;
    }
    boss45_body& b = *bp;
    g_boss45.members[0] = a;
    boss45_chain_take_hit(a);
    switch (a->state) {
    case 8: state_sample(a, b); break;
    case 9:
        a->state = 10;
        g_camera_override = 1;
        break;
    case 10: state_travel(a, b); break;
    case 11: state_charge(a, b); break;
    case 12: state_strike(a, b); break;
    case 14: state_defeated(a, b); break;
    default:
        wqTrace("boss 0x45: chain state %d is not one of its states; it is ended\n", int(a->state));
        boss45_end(a);
        return;
    }
    model_update_draw(a->model, a->pos, a->parts);
    // State 14 is left out because boss45_chain_take_hit gives the defeated body its own heading,
    // which this would overwrite.
    if (a->state != 14) a->angle_y = 0x8000;
    boss45_body_pose(a);
    // In states 8 and 9 the route is still being sampled or has only just been finished, so the
    // body is posed but not drawn.
    if (a->state != 8 && a->state != 9) {
        light_apply_scene_light1();
        boss45_body_draw(a);
        light_apply_scene_light0();
    }
    // ground_pos is first only the input for view_pos. The block below then overwrites it with the
    // world position of the chain_end part, the value camera_follow aims at.
    std::memcpy(a->ground_pos, a->pos, sizeof a->ground_pos);
    matrix_transform_point(a->ground_pos, a->view_pos);
    {
        const f32* v = a->parts[b.chain_end].part_view_pos;
        const f32* w = g_camera_slots[g_camera_index < camera_slot_count ? g_camera_index : 0].world;
        for (u32 k = 0; k < 3; ++k) a->ground_pos[k] = v[0] * w[k] + v[1] * w[4 + k] + v[2] * w[8 + k] + w[12 + k];
    }
    if (a->state >= 10 && a->state <= 12) camera_follow(a, b);
    // The bit is set again from the state in each update, so the handlers can change state without
    // touching it.
    if (a->state == 11 || a->state == 12) a->word_class &= ~word_class_word_off;
    else a->word_class |= word_class_word_off;
}
