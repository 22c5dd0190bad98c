// The mounted boss's fight: flights along path segments placed round the giant, hits while its
// word is on, the level it answers the giant with, then the attack runs at the players.
#include <cstring>

#include "actor_registry.h"
#include "actor_toolbox.h"
#include "camera_paths.h"
#include "camera_slots.h"
#include "collision_manager.h"
#include "framework_services.h"
#include "game_state.h"
#include "giant_partner.h"
#include "hit_effects.h"
#include "hud_picture_text.h"
#include "matrix_transforms.h"
#include "motion_tracks.h"
#include "mounted_boss.h"
#include "player_records.h"
#include "resource_queue.h"
#include "sound_cues.h"
#include "sprites.h"
#include "stage_banner.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "typing_player.h"
#include "typing_records.h"
#include "typing_score.h"
#include "word_source.h"
#include "word_target.h"
#include "wq_math.h"
#include "angle_math.h"

// Runs the two phases of the boss fight, each as a state function called once a frame that
// switches on the actor's step. Both first take the frame's hits, which may move the step on or
// change state, then let the step set path_time and dest, place the body, and finish by drawing
// and clearing the hit flags. In the first phase dest is an offset carried round the giant; in the
// second it is a world point in front of the view. The block's level links them: hits lower it,
// giant reports and completed runs raise it, and it weights the choice of attack.
const mounted_boss_segment_row mounted_boss_segments[mounted_boss_segment_rows] = {
    { 130, 65 }, { 90, 90 },  { 120, 60 }, { 110, 110 }, { 110, 110 }, { 120, 60 }, { 120, 60 }, { 130, 65 },
    { 120, 60 }, { 115, 115 }, { 80, 80 }, { 80, 80 },  { 115, 60 }, { 115, 60 }, { 95, 95 },  { 90, 90 },
    { 130, 65 }, { 90, 90 },  { 110, 110 }, { 110, 110 }, { 120, 60 }, { 120, 60 }, { 130, 65 }, { 115, 115 },
    { 80, 80 },  { 80, 80 },  { 95, 65 },  { 93, 93 },   { 93, 93 },   { 93, 93 },  { 99, 99 },  { 99, 99 },
    { 99, 99 },
};
// Row 0 serves a giant more than 60 away, row 1 a nearer one. Four entries of each row stand
// twice, so they come up two times in ten and the other two once in ten.
const s8 mounted_boss_segment_choice[2][10] = { { 1, 3, 4, 9, 10, 11, 1, 3, 4, 9 },
                                                { 17, 18, 19, 23, 24, 25, 17, 18, 19, 23 } };
// Path time added per frame, by angry row and stage level. At 0.3 a segment that ends at 90 takes
// about 300 frames.
const f32 mounted_boss_fight_speed[2][16] = {
    { 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f },
    { 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f },
};
// Path time added per frame of an attack run, indexed by the stage level and not by the block's
// own level. A run of 130 takes about 390 frames at level 0, 260 at level 8 and 169 at level 15.
const f32 mounted_boss_attack_speed[16] = {
    1.0f / 3.0f, 10.0f / 27.0f, 5.0f / 13.0f, 2.0f / 5.0f,  5.0f / 12.0f, 10.0f / 23.0f, 5.0f / 11.0f, 10.0f / 21.0f,
    1.0f / 2.0f, 10.0f / 19.0f, 5.0f / 9.0f,  10.0f / 17.0f, 5.0f / 8.0f, 2.0f / 3.0f,   5.0f / 7.0f,  10.0f / 13.0f,
};

namespace {

constexpr f32 hold_frames[2] = { 15.0f, 1.0f };
constexpr s32 recoil_motions[2] = { 1100, 1101 };
// Maps the block's level to a row of attack_zeros. Levels 0 to 3 give 10 chances in 10 of attack
// 0, level 8 gives 5 in 10, and levels 13 to 15 give 1 in 10.
constexpr s32 attack_sets[16] = { 0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4 };
constexpr s32 attack_zeros[5] = { 10, 7, 5, 3, 1 };   // entries of index 0 in each set's row of ten
constexpr s32 run_lengths[2] = { 130, 120 };
constexpr u32 cue_flinch[2] = { 0x2a18a9, 0x2f23a9 };
constexpr u32 cue_defeat[2] = { 0x2818a9, 0x2d23a9 };
constexpr u32 cue_recoil[2] = { 0x3018a9, 0x3323a9 };
constexpr u32 voice_recoil[2] = { 0x200001e3, 0x200002f0 };
constexpr u32 cue_run = 0x4317a9;
constexpr s32 motion_fly = 1097;
constexpr s32 motion_rise = 1095;

mounted_boss_block& block(actor* a) { return *mounted_boss_block_of(a); }
// Column of the cue tables: variant 2 takes the second entry, any other variant the first.
u32 pair(const mounted_boss_block& b) { return b.data.variant == 2 ? 1u : 0u; }

// The table covers 33 segments but segment numbers run on into a second bank 33 higher, so the
// remainder gives both banks the same times: segment 44 reads row 11. A negative segment reads row
// 0.
const mounted_boss_segment_row& segment_row(const mounted_boss_block& b) {
    const s32 s = b.segment < 0 ? 0 : b.segment;
    return mounted_boss_segments[s % mounted_boss_segment_rows];
}

bool motion_over(const actor* a) { return a->model.frame_counter >= motion_frame_count(a->model.motion_id) - 1; }

void play(actor* a, s32 motion, s32 blend) {
    motion_play(a->model, motion, 0, blend);
    a->model.frame_counter = 0;
}

// Sets the guard together with the flinch, so the hit checks take no further word until a later
// step clears the flags. The caller must also move to a step that ends the flinch.
void flinch(actor* a, mounted_boss_block& b) {
    a->flags |= mounted_boss_flinching | mounted_boss_guarded;
    play(a, (wqRand(0, 0x7fff) & 1) ? 1090 : 1089, 3);
    sound_play_cue(cue_flinch[pair(b)]);
}

// Only refreshes the offset in dest; mounted_boss_place_from_companion turns it into a position at
// the end of the frame.
void segment_dest(actor* a, mounted_boss_block& b) {
    mounted_boss_segment_point(a, mounted_boss_first_segment_path + b.segment, b.path_time);
}

void yaw_to_eye(actor* a) {
    s32 yaw = 0;
    math_yaw_between_points(a->pos[0], a->pos[2], g_view_pos[0], g_view_pos[2], &yaw);
    a->angle_y = u32(u16(u32(yaw)));
}

// Zero for a dead boss, and also for an initial health below 1, which keeps the division away from
// zero.
void gauge(const actor* a) {
    g_boss_gauge = a->hp < 1 || a->hp_initial < 1 ? 0.0f : f32(a->hp) / f32(a->hp_initial);
}

// Clamps the level itself because a completed run adds 4 just before drawing: level 14 arrives
// here as 18 and must still index a table of 16.
s32 draw_attack_index(const actor* a) {
    const mounted_boss_block& b = *mounted_boss_block_of(a);
    const s32 set = attack_sets[b.level < 0 ? 0 : (b.level > 15 ? 15 : b.level)];
    return wqRand(0, 0x7fff) % 10 < attack_zeros[set] ? 0 : 1;
}

// Leaves the start of the new path in dest, so the glide that follows ends where the run will
// begin.
void new_attack(actor* a, mounted_boss_block& b) {
    b.attack_index = draw_attack_index(a);
    mounted_boss_attack_point(a, mounted_boss_first_attack_path + b.attack_index, 0.0f);
}

// Glides from where it is to dest over `frames` frames; 1 when it has arrived.
bool glide(actor* a, mounted_boss_block& b, s32 frames) {
    // The timer counts the glide's calls and must be 0 when one starts. With 60 frames the
    // sixtieth call arrives: it copies dest exactly, so no rounding is left over, and zeroes the
    // timer for the next step.
    const s32 n = a->timer++;
    for (u32 k = 0; k < 3; ++k) a->pos[k] = math_lerp_steps(a->pos[k], b.dest[k], 1, frames - n - 1);
    if (a->timer < frames) return false;
    std::memcpy(a->pos, b.dest, sizeof a->pos);
    a->timer = 0;
    return true;
}

// Draws before advancing the counter, so the frame shown is the one the step logic tested. Paths
// that leave a state early call this too, or the boss would miss a frame on screen.
void finish_frame(actor* a) {
    gauge(a);
    mounted_boss_draw(a);
    ++a->model.frame_counter;
}

} // namespace

s32 mounted_boss_level_now() {
    const s32 level = stage_level_current();
    return level < 0 ? 0 : (level > 15 ? 15 : level);
}

// Writes an offset relative to the giant, lowered by 3 and with z held to at most 25.
void mounted_boss_segment_point(actor* a, s32 path, f32 time) {
    mounted_boss_block& b = block(a);
    path_sample s{};
    path_eval(u32(path), time, &s);
    b.dest[0] = s.x;
    b.dest[1] = s.y - 3.0f;
    b.dest[2] = s.z > 25.0f ? 25.0f : s.z;
}

void mounted_boss_place_from_companion(actor* a) {
    mounted_boss_block& b = block(a);
    const actor* giant = mounted_boss_companion(a);
    const f32 origin[3] = { giant ? giant->pos[0] : 0.0f, giant ? giant->pos[1] : 0.0f, giant ? giant->pos[2] : 0.0f };
    // The half turn puts the path's frame opposite to the giant's heading. With the giant at (100,
    // 0, 50) and angle 0, a dest of (10, 5, 20) lands at (90, 5, 30). Once the giant has gone, the
    // world origin and angle 0 stand in for it.
    const u32 yaw = (giant ? giant->angle_y : 0u) + 0x8000u;
    const f32 r = f32(s16(u16(yaw))) * (6.2831853f / 65536.0f);
    const f32 c = wqCos(r), s = wqSin(r);
    a->pos[0] = origin[0] + b.dest[0] * c + b.dest[2] * s;
    a->pos[1] = origin[1] + b.dest[1];
    a->pos[2] = origin[2] - b.dest[0] * s + b.dest[2] * c;
}

// Places the path sample round the camera eye, turned by the view's yaw plus a half turn, with its
// z shortened by 10. Since it reads the current view, calling it each frame keeps a run aimed at a
// moving camera.
void mounted_boss_attack_point(actor* a, s32 path, f32 time) {
    mounted_boss_block& b = block(a);
    path_sample s{};
    path_eval(u32(path), time, &s);
    const f32 r = f32(s16(u16(u32(g_view_angles[1]) + 0x8000u))) * (6.2831853f / 65536.0f);
    const f32 c = wqCos(r), n = wqSin(r);
    const f32 z = s.z - 10.0f;
    b.dest[0] = g_view_pos[0] + s.x * c + z * n;
    b.dest[1] = g_view_pos[1] + s.y;
    b.dest[2] = g_view_pos[2] - s.x * n + z * c;
}

void mounted_boss_pick_segment(actor* a) {
    mounted_boss_block& b = block(a);
    const s32 row = b.companion_distance <= 60.0f ? 1 : 0;
    // The second draw picks the bank. Entry 11 becomes segment 11 or 44, thus path 305 or 338; the
    // highest possible segment, 58, gives path 352, still below the attack paths at 354.
    b.segment = mounted_boss_segment_choice[row][wqRand(0, 0x7fff) % 10] + 33 * (wqRand(0, 0x7fff) & 1);
    b.path_time = 0.0f;
}

void mounted_boss_pick_retreat_segment(actor* a) {
    mounted_boss_block& b = block(a);
    // Segments 27 to 29 lie outside the choice table, so ordinary flight never picks them.
    b.segment = 27 + wqRand(0, 0x7fff) % 3;
    b.path_time = 0.0f;
}

void mounted_boss_pick_recoil_segment(actor* a) {
    mounted_boss_block& b = block(a);
    b.segment = 30 + wqRand(0, 0x7fff) % 3;
    b.path_time = 0.0f;
}

// Aims path_time at the nearest of the segment's start, rest and end, spread over 20 frames. On
// segment 1, with rest and end both 90, time 30 goes back to 0 in steps of -1.5, while time 60
// goes on to 90 in steps of 1.5.
void mounted_boss_glide_to_rest(actor* a) {
    mounted_boss_block& b = block(a);
    const mounted_boss_segment_row& row = segment_row(b);
    const f32 t = b.path_time, rest = row.rest_time, end = row.end_time;
    f32 target;
    if (t >= rest) target = t < (end + rest) / 2.0f ? rest : end;
    else target = t < rest / 2.0f ? 0.0f : rest;
    b.glide_frames = 20;
    b.glide_step = (target - t) / 20.0f;
}

s32 mounted_boss_apply_hits(actor* a) {
    mounted_boss_block& b = block(a);
    s32 result = -1;
    for (s32 p = 0; p < 2; ++p) {
        // Player 0 is bit 1 and player 1 is bit 2 of the flags word. Both may hit in one frame,
        // and each then takes off its own damage.
        const u32 bit = 1u << (p + 1);
        if (!(a->flags & bit)) continue;
        effect_spawn_bone_splash(a, 2);
        // A hit costs 40, or 35 when both players are active. The sum is done in 32 bits and held
        // at the s16 minimum so that it can't wrap to a positive health.
        const s32 hp = s32(a->hp) - (g_active_player != 2 ? 40 : 35);
        a->hp = s16(hp < -32768 ? -32768 : hp);
        word_source_refresh_stage();
        ++b.hits_taken;
        a->part_hit[p] = 0;
        a->parts[2].part_flags &= ~(bit | actor_part_hit_this_frame);
        result = result < 0 ? p : 2;
    }
    return result;
}

// Runs before the frame's hits are read, so a hit changes the level one frame later. Several hits
// still cost one level, and several reports add 3 once: from level 8, two hits and a report give
// 10. A report also makes a recoil due.
void mounted_boss_adjust_level(actor* a) {
    mounted_boss_block& b = block(a);
    if (b.hits_taken > 0) {
        --b.level;
        b.hits_taken = 0;
    }
    if (b.companion_reports > 0) {
        b.level += 3;
        b.companion_reports = 0;
        b.recoil_due = 1;
    }
    b.level = b.level < 0 ? 0 : (b.level > 15 ? 15 : b.level);
}

u32 mounted_boss_fight_hits(actor* a) {
    mounted_boss_block& b = block(a);
    // A word finished in the entrance's last frame would land before the fight has set itself
    // up and leave it flinching in a step that never ends a flinch: it is not taken.
    if (a->step == 0) {
        a->flags &= ~(actor_hit_this_frame | actor_hit_player0 | actor_hit_player1);
        return 0;
    }
    // A finished word counts as a hit even when the hit flag is not yet set, unless the boss is
    // flinching or guarded.
    if (word_target* t = target_of_actor(a))
        if ((t->flags & target_flag_finished) && !(a->flags & (mounted_boss_flinching | mounted_boss_guarded)) &&
            !(a->flags & actor_hit_this_frame))
            a->flags |= actor_hit_this_frame;
    const s16 threshold = b.data.phase_hp;
    // Health above phase_hp leads to an ordinary flinch, and the step after the current one is
    // written to wait that flinch out. Health at or below it ends the phase, even in a frame
    // without a hit.
    if (a->flags & actor_hit_this_frame) {
        mounted_boss_apply_hits(a);
        if (a->hp > threshold) {
            if (a->hp <= b.data.angry_hp) b.angry = 1;
            flinch(a, b);
            ++a->step;
            return 0;
        }
    } else if (a->hp > threshold) {
        return 0;
    }
    // The phase ends: exactly at the threshold, whatever the last hit took.
    flinch(a, b);
    actor_set_state(a, mounted_boss_attack_runs);
    yaw_to_eye(a);
    // For example, with a threshold of 60, a hit of 40 at health 75 leaves 35, which is put back
    // to 60, so the second phase starts with the same health each time.
    a->hp = threshold;
    a->flags &= ~(actor_hit_this_frame | actor_hit_player0 | actor_hit_player1);
    finish_frame(a);
    return 1;
}

// Steps 1, 5 and 7 are flight with the word on; a hit there moves to 2, 6 or 8, which wait for the
// flinch motion. Steps 3 and 4 bring the boss back to flight, and 5, 7 and 10 follow the giant
// going down.
void mounted_boss_state_fight(actor* a) {
    mounted_boss_block& b = block(a);
    mounted_boss_adjust_level(a);
    if (mounted_boss_fight_hits(a)) return;
    const actor* giant = mounted_boss_companion(a);
    const s16 giant_phase = giant ? giant->step : giant_phase_fighting;
    const bool flinching = (a->flags & mounted_boss_flinching) != 0;
    // Read before the switch, so a step that picks a new segment still compares against the end of
    // the one it was flying.
    const f32 end = segment_row(b).end_time;
    switch (a->step) {
    case 0:
        b.level = 8;
        b.hits_taken = b.companion_reports = b.recoil_due = 0;
        b.glide_frames = 0;
        b.hold_count = 0.0f;
        word_source_choose(0, g_stage == 0 ? 500 : 700);
        mounted_boss_pick_segment(a);
        segment_dest(a, b);
        a->step = 1;
        break;
    case 1:
        if (flinching) break;
        segment_dest(a, b);
        b.path_time += mounted_boss_fight_speed[b.angry ? 1 : 0][mounted_boss_level_now()];
        // The giant is down: the boss first glides to a resting point of its segment, or, when the
        // segment is already over, goes straight to the retreat.
        if (giant_phase == giant_phase_down) {
            b.recoil_due = 0;
            if (b.path_time < end) {
                mounted_boss_glide_to_rest(a);
                a->step = 5;
            } else {
                a->flags &= ~mounted_boss_guarded;
                mounted_boss_pick_retreat_segment(a);
                b.hold_count = 0.0f;
                a->step = 7;
            }
        } else if (b.path_time >= end) {
            mounted_boss_pick_segment(a);
        }
        break;
    case 2:
        segment_dest(a, b);
        if (!motion_over(a)) break;
        // Only the flinch ends here. The guard stays up through steps 3 and 4, until the giant is
        // out of its own hit reaction.
        a->flags &= ~mounted_boss_flinching;
        play(a, motion_fly, 3);
        mounted_boss_glide_to_rest(a);
        a->step = 3;
        break;
    case 3:
        segment_dest(a, b);
        --b.glide_frames;
        b.path_time += b.glide_step;
        if (b.glide_frames > 0) break;
        mounted_boss_pick_segment(a);
        a->step = 4;
        break;
    case 4:
        segment_dest(a, b);
        if (giant && (giant->flags & actor_hit_reaction)) break;
        a->flags &= ~mounted_boss_guarded;
        a->step = 1;
        break;
    case 5:
        if (flinching) break;
        if (b.glide_frames > 0) {
            --b.glide_frames;
            b.path_time += b.glide_step;
            segment_dest(a, b);
            break;
        }
        a->flags &= ~mounted_boss_guarded;
        mounted_boss_pick_retreat_segment(a);
        b.hold_count = 0.0f;
        a->step = 7;
        break;
    case 6:
        if (!motion_over(a) || !flinching) break;
        a->flags &= ~mounted_boss_flinching;
        play(a, motion_fly, 3);
        a->step = 3;
        break;
    case 7:
        if (flinching) break;
        // The exact float comparison works because hold_count starts at 0 and grows by whole ones.
        // The motion and voice start after 15 frames, or after 1 when angry.
        if (b.hold_count == hold_frames[b.angry ? 1 : 0]) {
            play(a, recoil_motions[b.angry ? 1 : 0], 3);
            sound_play_cue(voice_recoil[pair(b)]);
        }
        if ((a->model.motion_id == 1100 || a->model.motion_id == 1101) && motion_over(a)) play(a, motion_fly, 3);
        segment_dest(a, b);
        // The retreat segments end at 93, so this takes 93 frames, or 72 when angry.
        b.path_time += b.angry ? 1.3f : 1.0f;
        if (b.path_time >= end) {
            mounted_boss_pick_segment(a);
            a->step = 10;
        }
        b.hold_count += 1.0f;
        break;
    case 8:
    case 12:
        if (!motion_over(a) || !flinching) break;
        a->flags &= ~mounted_boss_flinching;
        play(a, motion_fly, 3);
        ++a->step;
        break;
    case 9:
    case 13:
        if (b.path_time >= end) {
            mounted_boss_pick_segment(a);
            a->step = 4;
        } else {
            segment_dest(a, b);
            // After a flinch in the retreat, the rest of the path is flown at 2 per frame before a
            // new segment is picked.
            b.path_time += 2.0f;
        }
        break;
    case 10:
        segment_dest(a, b);
        if (giant && (giant->flags & actor_attacking)) break;
        a->flags &= ~mounted_boss_guarded;
        if (b.recoil_due) {
            play(a, motion_rise, 3);
            word_source_refresh_stage();
            sound_play_cue(cue_recoil[pair(b)]);
            b.recoil_due = 0;
            mounted_boss_pick_recoil_segment(a);
            a->step = 1;
        }
        break;
    case 11:
        if (flinching) break;
        if (a->model.motion_id == motion_rise && a->model.frame_counter == 99) play(a, motion_fly, 3);
        segment_dest(a, b);
        b.path_time += 1.0f;
        if (b.path_time >= end) {
            play(a, motion_fly, 3);
            mounted_boss_pick_segment(a);
            a->step = 1;
        }
        break;
    default: a->step = 1; break;
    }
    // Uses the step as the switch left it, so the word goes on or off in the same frame as the
    // change. It also needs the giant to be fighting or down.
    const bool word_on = (a->step == 1 || a->step == 5 || a->step == 7) &&
                         (giant_phase == giant_phase_fighting || giant_phase == giant_phase_down);
    if (a->step == 10) target_release_word(a);
    if (word_on && a->step != 10) a->word_class &= ~word_class_word_off;
    else a->word_class |= word_class_word_off;
    yaw_to_eye(a);
    mounted_boss_place_from_companion(a);
    finish_frame(a);
    const f32* v = camera_displayed_view();
    // Row-vector product with the view matrix: the translation sits in elements 12 to 14.
    for (u32 k = 0; k < 3; ++k)
        a->view_pos[k] = a->ground_pos[0] * v[k] + a->ground_pos[1] * v[4 + k] + a->ground_pos[2] * v[8 + k] + v[12 + k];
    // The flags were read at the top of the frame. Clearing them before the body is registered
    // keeps an old hit from being counted again.
    a->flags &= ~(actor_hit_this_frame | actor_hit_player0 | actor_hit_player1);
    collide_register_body(a);
}

u32 mounted_boss_attack_hits(actor* a) {
    mounted_boss_block& b = block(a);
    const s16 s = a->step;
    // In each of these steps a hit adds one to the step, so the following step must be the one
    // that recovers from it. Renumbering the steps means changing this list too.
    if (!(s == 4 || s == 6 || s == 8 || s == 10 || s == 11)) return 0;
    if (!(a->flags & actor_hit_this_frame) || (a->flags & mounted_boss_flinching)) return 0;
    mounted_boss_apply_hits(a);
    a->flags &= ~(actor_hit_this_frame | actor_hit_player0 | actor_hit_player1);
    // The defeat scores 500 for both players, whoever struck. The caller returns at once, so the
    // frame is finished here.
    if (a->hp < 1) {
        g_boss_fight = 0;
        score_add(0, 500, 0);
        score_add(1, 500, 0);
        stage_record_boss_level();
        play(a, (wqRand(0, 0x7fff) & 1) ? 1090 : 1089, 3);
        sound_play_cue(cue_defeat[pair(b)]);
        a->flags |= mounted_boss_flinching | mounted_boss_guarded;
        actor_set_state(a, mounted_boss_death);
        finish_frame(a);
        return 1;
    }
    flinch(a, b);
    ++a->step;
    // May fall below 0; the state function clamps it at the start of the next frame.
    b.level -= 2;
    return 0;
}

// The boss rises, glides to a start point, counts down in step 8, dives in step 4 and, if it gets
// through, returns by step 6 to count down again. A hit sends it through the recovery steps, which
// also lead back to step 8.
void mounted_boss_state_attack_runs(actor* a) {
    mounted_boss_block& b = block(a);
    b.level = b.level < 0 ? 0 : (b.level > 15 ? 15 : b.level);
    if (mounted_boss_attack_hits(a)) return;
    switch (a->step) {
    case 0:
        a->timer = 0;
        a->accel[1] = 0.15f;
        a->vel[1] = 0.0f;
        b.first_run = g_stage == 0 ? 1 : 0;
        word_source_choose(0, g_stage == 0 ? 400 : 500);
        a->word_class &= ~word_class_distance_kept;
        a->step = 1;
        break;
    case 1:
        a->vel[1] += a->accel[1];
        a->pos[1] += a->vel[1];
        // Step 1 climbs with growing speed until the height reaches 60, and only then picks the
        // first attack.
        if (a->pos[1] < 60.0f) break;
        a->timer = 0;
        new_attack(a, b);
        a->step = 2;
        break;
    case 2:
        if (!glide(a, b, 60)) break;
        play(a, 1094, 3);
        a->flags &= ~mounted_boss_flinching;
        actor_focus_slot_take(a);
        if (b.first_run) {
            hud_stage_fade_prepare();
            a->step = 3;
        } else {
            a->step = 8;
        }
        break;
    case 3:
        // The banner runs for 180 frames on the first stage's opening run and is skipped in game
        // mode 4. The wait for resources happens once, before its first frame.
        if (g_game_mode != 4 && a->timer < 180) {
            if (a->timer == 0) res_wait_all();
            hud_stage_banner_frame(a->timer, 3352, nullptr);
            ++a->timer;
            break;
        }
        a->timer = 0;
        new_attack(a, b);
        a->step = 8;
        break;
    case 4: {
        if (a->timer < 30) sprite_draw_alpha(3356, 320.0f, 180.0f, 1.0f, 1.0f, 1.0f, 1.0f - f32(a->timer % 30) / 30.0f, 0);
        b.attack_fraction += mounted_boss_attack_speed[mounted_boss_level_now()];
        // The timer holds whole path time and attack_fraction the rest. At a speed of 0.5 the
        // timer gains 1 every second frame, and the path is sampled at the sum, so slow runs still
        // move smoothly.
        while (b.attack_fraction > 1.0f) {
            b.attack_fraction -= 1.0f;
            ++a->timer;
        }
        mounted_boss_attack_point(a, mounted_boss_first_attack_path + b.attack_index, f32(a->timer) + b.attack_fraction);
        std::memcpy(a->pos, b.dest, sizeof a->pos);
        // Reaching the end of the path means no word stopped the run: the active players are hit,
        // and the level rises by 4, which makes attack 1 likelier.
        if (a->timer >= run_lengths[b.attack_index & 1]) {
            if (g_active_player == 2) {
                player_take_hit(0, 1, 7);
                player_take_hit(1, 1, 7);
            } else if (g_active_player == 0 || g_active_player == 1) {
                player_take_hit(g_active_player, 1, 7);
            }
            b.level += 4;
            a->timer = 0;
            new_attack(a, b);
            a->step = 6;
        }
        break;
    }
    case 5:
        // Step 4 left path time in the timer, which the glide of step 10 would take for frames
        // already done. Step 7 comes from a broken glide and keeps its count, so step 10 does only
        // the frames that remain.
        a->timer = 0;
        [[fallthrough]];
    case 7:
        mounted_boss_attack_point(a, mounted_boss_first_attack_path + b.attack_index, 0.0f);
        a->step = 10;
        break;
    case 6:
        if (!glide(a, b, 60)) break;
        play(a, 1103, 3);
        a->step = 8;
        break;
    case 8:
        if (g_active_player < 0) break;
        // Three pictures in turn, 3359, 3358 and 3357, each fading out over 60 frames. The count
        // stands still while no player is active.
        sprite_draw_alpha(u32(3359 - a->timer / 60), 320.0f, 180.0f, 1.0f, 1.0f, 1.0f, 1.0f - f32(a->timer % 60) / 60.0f, 0);
        if (a->timer == 1) {
            word_source_refresh_stage();
            sound_play_cue(cue_recoil[pair(b)]);
        }
        if (++a->timer < 180) break;
        target_set_player_lock(-1, 0);
        target_set_player_lock(-1, 1);
        play(a, 1104, 3);   // the dive (mounted_boss_dive_motion)
        // The guard drops only for the dive, and attack_fraction must restart at 0 along with the
        // timer, or the run would begin part-way along its path.
        a->flags &= ~mounted_boss_guarded;
        a->timer = 0;
        b.attack_fraction = 0.0f;
        sound_play_cue(cue_run);
        a->step = 4;
        break;
    case 9:
        play(a, 1094, 3);
        a->flags &= ~(mounted_boss_flinching | mounted_boss_guarded);
        mounted_boss_attack_point(a, mounted_boss_first_attack_path + b.attack_index, 0.0f);
        a->step = 11;
        break;
    case 10:
        if (!glide(a, b, 60)) break;
        play(a, 1094, 3);
        a->flags &= ~(mounted_boss_flinching | mounted_boss_guarded);
        a->step = 11;
        break;
    case 11:
        mounted_boss_attack_point(a, mounted_boss_first_attack_path + b.attack_index, f32(a->timer));
        std::memcpy(a->pos, b.dest, sizeof a->pos);
        // Follows the start of the path at one unit a frame for 62 frames, then draws a new attack
        // and glides to its start in 10.
        if (++a->timer <= 61) break;
        play(a, 1104, 3);   // the dive (mounted_boss_dive_motion)
        a->flags |= mounted_boss_flinching;
        [[fallthrough]];
    case 12:
        play(a, 1104, 3);   // the dive (mounted_boss_dive_motion)
        a->timer = 0;
        new_attack(a, b);
        a->step = 13;
        break;
    case 13:
        if (!glide(a, b, 10)) break;
        a->flags &= ~(mounted_boss_flinching | mounted_boss_guarded);
        play(a, 1094, 3);
        a->step = 8;
        break;
    default: a->step = 8; break;
    }
    // Puts the guard back in every step but the run itself, whatever the switch cleared, so the
    // view position below is refreshed only during a run.
    if (a->step != 4) a->flags |= mounted_boss_guarded;
    yaw_to_eye(a);
    finish_frame(a);
    a->flags &= ~(actor_hit_this_frame | actor_hit_player0 | actor_hit_player1);
    if (!(a->flags & mounted_boss_guarded)) actor_update_view_position(2.0f);
}
