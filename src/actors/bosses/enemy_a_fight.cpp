// Special enemy A's fighting loop between its scripted moments: it advances on the players
// from its home point, backs off to it, and after some advances strikes at close range
// (phases 0, 3, 8) or leaps onto a player (2 and 9; 5, 6 and 7 the wide leap); after every
// attack it walks home, roars twice and starts over. The walking and backing motions carry it
// by their root motion: these states only steer.
#include "enemy_a.h"

#include "actor_record.h"
#include "actor_steering.h"
#include "camera_slots.h"
#include "enemy_a_moves.h"
#include "enemy_a_tables.h"
#include "enemy_victim.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "motion_tracks.h"
#include "player_records.h"
#include "sound_cues.h"
#include "stage_view_camera.h"
#include "word_source.h"
#include "wq_math.h"

s32 g_enemy_a_roll = 0;
const s8 enemy_a_advance_chance[16] = { 100, 95, 90, 85, 80, 75, 70, 65, 60, 50, 40, 30, 20, 10, 10, 10 };
const f32 enemy_a_leap_factor[16] = { 0.40f, 0.40f, 0.41f, 0.42f, 0.43f, 0.43f, 0.44f, 0.44f,
                                      0.45f, 0.46f, 0.48f, 0.52f, 0.54f, 0.56f, 0.58f, 0.58f };

namespace {

// What a phase attacks with.
enum attack_group : u32 {
    group_strike,      // phases 0, 3, 8: walks up and strikes
    group_leap,        // 2, 9
    group_leap_wide,   // 5, 6, 7
    group_none,        // 1, 4 (and anything else): keeps walking
};

attack_group group_of(u8 phase) {
    switch (phase) {
    case 0: case 3: case 8: return group_strike;
    case 2: case 9: return group_leap;
    case 5: case 6: case 7: return group_leap_wide;
    default: return group_none;
    }
}

constexpr f32 strike_reach = 55.0f;
constexpr f32 leap_reach = 135.0f;
constexpr f32 fence_side = 15.0f;
constexpr f32 leap_gravity = -0.068055555f;
constexpr f32 landing_height = 22.0f;   // over the ground: where the leap lands on its victim
constexpr u32 cue_roar = 0xd17a9;
constexpr u32 cue_leap = 0x2a16a9;

struct gait {
    s16 marks;
    s16 motion;
};
constexpr gait gait_steady = { 2, 25 };
constexpr gait gait_wary = { 0, 21 };      // aggression 0
constexpr gait gait_eager = { 3, 26 };     // 1 and 2
constexpr gait gait_fierce = { 4, 27 };    // 15
constexpr gait gait_prowl = { 5, 28 };     // 3 to 14, and when the roll says no advance
constexpr gait back_off = { 25, 55 };
constexpr gait back_off_slow = { 26, 56 };  // the strike phases

void play(actor* a, enemy_a_block& b, gait g) {
    b.marks_index = g.marks;
    motion_play(a->model, g.motion, 0, 10);
}

gait choose_gait(const actor* a, const enemy_a_block& b, u32 level) {
    if (g_enemy_a_roll >= enemy_a_advance_chance[level]) return gait_prowl;
    const f32 threshold = b.phase < enemy_a_phase_count ? enemy_a_phase_thresholds[b.phase] : 0.0f;
    if (f32(a->hp) > f32(a->hp_initial) * (threshold + 1.0f) * 0.5f) return gait_steady;
    if (b.aggression >= 15) return gait_fierce;
    if (b.aggression <= 0) return gait_wary;
    if (b.aggression <= 2) return gait_eager;
    return gait_prowl;
}

void keep_off_sides(actor* a, const enemy_a_block& b, f32 distance) {
    if (enemy_a_keep_inside_edge(b.corner[0], b.corner[1], a->pos, distance)) enemy_a_keep_inside_edge(b.corner[2], b.corner[3], a->pos, distance);
}

// The attack of the group once the player is in reach, or -1.
s32 attack_in_reach(const actor* a, attack_group g) {
    const f32 d = enemy_a_player_distance(a);
    switch (g) {
    case group_strike: return d < strike_reach ? 8 : -1;
    case group_leap: return d < leap_reach && enemy_a_faces_player(a) ? 9 : -1;
    case group_leap_wide: return d < leap_reach && enemy_a_faces_player(a) ? 12 : -1;
    default: return -1;
    }
}

void back_home_done(actor* a, enemy_a_block& b) {
    b.cur_state = 6;
    b.cur_step = 0;
    b.counter = 0;
    a->flags &= ~u32(actor_attacking | enemy_a_flag_no_reaction);
}

void hold_shutter_open(enemy_a_block& b) {
    if (enemy_a_shutter_is_open(&b)) b.shutter_delay = 1;
}

// Where the leap aims: the player, or with two typists a point beside the camera on its own
// x axis, left of it for victim 0 and right for victim 1.
void leap_aim(const actor* a, f32 side, f32 aim[3]) {
    if (g_typist_count != 2) {
        for (u32 k = 0; k < 3; ++k) aim[k] = g_view_pos[k];
        return;
    }
    const f32* m = g_camera_slots[g_camera_index < camera_slot_count ? g_camera_index : 0].world;
    const f32 s = a->victim == 1 ? side : -side;
    for (u32 k = 0; k < 3; ++k) aim[k] = m[12 + k] + s * m[k];
}

void leap(actor* a, u32 wide) {
    enemy_a_block* b = enemy_a_block_of(a);
    if (!b) return;
    const s32 frame = a->model.motion_frame;
    switch (b->cur_step) {
    case 0:
        motion_play(a->model, 53, 0, 10);
        for (f32& v : a->vel) v = 0.0f;
        a->accel[1] = 0.0f;
        word_source_refresh_stage();
        if (wide) {
            a->flags |= actor_attacking;
        } else {
            b->marks_index = 23;
            a->flags = (a->flags & ~u32(enemy_a_flag_no_reaction | actor_no_part_damage)) | actor_attacking;
        }
        b->cur_step = 1;
        [[fallthrough]];
    case 1: {
        f32 aim[3];
        leap_aim(a, wide ? 3.0f : 2.0f, aim);
        actor_turn_toward_point(a, a->pos[0] - aim[0], a->pos[2] - aim[2], 512);
        if (enemy_a_motion_past(a, 35)) {   // the take-off
            const f32 d = enemy_a_player_distance(a);
            const f32 divisor = !wide && b->phase == 9 ? -135.0f : -130.0f;
            const f32 yaw = angle_to_radians(s32(a->angle_y));
            const f32 factor = enemy_a_leap_factor[enemy_a_level_index()];
            a->vel[0] = wqSin(yaw) * d / divisor * factor;
            a->vel[2] = wqCos(yaw) * d / divisor * factor;
            a->vel[1] = 4.0f;
            a->accel[1] = leap_gravity * factor;
            sound_play_cue(cue_leap);
            a->word_class &= ~u32(word_class_word_off);
            b->cur_step = 2;
        }
        break;
    }
    case 2:
        if (frame == 65) a->flags |= enemy_a_flag_pose_held;
        if (a->vel[1] < 0.0f) {
            a->flags &= ~enemy_a_flag_pose_held;
            b->cur_step = 3;
        }
        hold_shutter_open(*b);
        break;
    case 3:
        if (frame == 85) a->flags |= enemy_a_flag_pose_held;
        if (a->pos[1] < enemy_a_ground_under(a) + landing_height) {
            player_take_hit(a->victim, 1, 0);
            for (f32& v : a->vel) v *= 0.1f;
            a->accel[1] = 0.0f;
            b->counter = 10;
            a->word_class |= word_class_word_off;
            word_source_refresh_stage();
            b->cur_step = 4;
        }
        hold_shutter_open(*b);
        break;
    case 4:
        if (b->counter != 0) {
            --b->counter;
            break;
        }
        a->flags &= ~enemy_a_flag_pose_held;
        a->vel[0] *= -2.5f;
        a->vel[2] *= -2.5f;
        a->vel[1] = 0.1f;
        a->accel[1] = leap_gravity;   // the hop back
        b->cur_step = 5;
        break;
    case 5: {
        const f32 ground = enemy_a_ground_under(a);
        if (a->pos[1] < ground) {
            for (f32& v : a->vel) v = 0.0f;
            a->accel[1] = 0.0f;
            a->pos[1] = ground;
        }
        if (frame >= motion_frame_count(a->model.motion_id) - 1) back_home_done(a, *b);
        break;
    }
    default:
        break;
    }
    enemy_a_integrate(a);
}

} // namespace

void enemy_a_state_stalk(actor* a) {
    enemy_a_block* b = enemy_a_block_of(a);
    if (!b) return;
    const u32 level = enemy_a_level_index();
    const attack_group group = group_of(b->phase);
    switch (b->cur_step) {
    case 0:
        g_enemy_a_roll = s32(u32(u16(wqRand(0, 0x7fff))) % 100);
        b->shutter_cycle = 0;
        // An open shutter stays open a whole first opening again.
        if (enemy_a_shutter_is_open(b)) b->shutter_delay = enemy_a_shutter_timing[level].open_time[0];
        if (group == group_strike) a->word_class &= ~u32(word_class_word_off);
        b->cur_step = 1;
        [[fallthrough]];
    case 1:
        play(a, *b, choose_gait(a, *b, level));
        b->cur_step = 2;
        [[fallthrough]];
    case 2:
        enemy_a_turn_to_player(a);
        keep_off_sides(a, *b, fence_side);
        if (attack_in_reach(a, group) >= 0) {
            play(a, *b, group == group_strike ? back_off_slow : back_off);
            b->cur_step = 3;
        }
        break;
    case 3:
        if (enemy_a_home_depth(a, *b) >= 3.0f) {
            actor_turn_toward_point(a, b->home[0] - a->pos[0], b->home[2] - 50.0f * b->arena_axis[2] - a->pos[2], 512);
            break;
        }
        // Back home. In the strike phases every back-off ends in a new advance while the
        // shutter schedule still runs; only a held shutter lets the strike come.
        if (group == group_strike && b->shutter_delay >= 0) {
            a->model.motion_frame = 0;
            b->cur_step = 1;
            break;
        }
        play(a, *b, g_enemy_a_roll < enemy_a_advance_chance[level] ? gait_steady : gait_prowl);
        b->cur_step = 4;
        break;
    case 4: {
        enemy_a_turn_to_player(a);
        const s32 next = attack_in_reach(a, group);
        if (next >= 0) {
            b->cur_state = u8(next);
            b->cur_step = 0;
            player_choose_enemy_victim(a);
        }
        break;
    }
    default:
        break;
    }
}

void enemy_a_state_return(actor* a) {
    enemy_a_block* b = enemy_a_block_of(a);
    if (!b) return;
    switch (b->cur_step) {
    case 0:
        switch (b->phase) {
        case 2: case 4: case 5: case 6: case 7: case 9: play(a, *b, back_off); break;
        default: play(a, *b, back_off_slow); break;
        }
        b->cur_step = 1;
        [[fallthrough]];
    case 1:
        if (b->counter == 1) {
            // A phase change toward the dive: on to the back edge.
            if (!enemy_a_keep_inside_edge(b->corner[1], b->corner[2], a->pos, 10.0f)) {
                b->cur_state = 15;
                b->cur_step = 0;
            } else {
                enemy_a_back_toward_home(a, *b, 50.0f);
            }
            break;
        }
        if (enemy_a_home_depth(a, *b) >= 5.0f) {
            enemy_a_back_toward_home(a, *b, 50.0f);
            break;
        }
        b->cur_state = 7;
        b->cur_step = 0;
        b->roar_count = 2;
        break;
    default:
        break;
    }
}

void enemy_a_state_roar(actor* a) {
    enemy_a_block* b = enemy_a_block_of(a);
    if (!b) return;
    switch (b->cur_step) {
    case 0:
        play(a, *b, { 8, 31 });
        --b->roar_count;
        sound_play_cue(cue_roar);
        b->cur_step = 1;
        [[fallthrough]];
    case 1:
        // Without a player the roar goes on.
        if (a->model.motion_frame != motion_frame_count(a->model.motion_id) - 1 || g_player_count <= 0) break;
        if (b->roar_count <= 0) {
            b->cur_state = 5;
            b->cur_step = 0;
        } else {
            sound_play_cue(cue_roar);
            --b->roar_count;
        }
        break;
    default:
        break;
    }
}

void enemy_a_state_strike(actor* a) {
    enemy_a_block* b = enemy_a_block_of(a);
    if (!b) return;
    switch (b->cur_step) {
    case 0:
        play(a, *b, { 21, 51 });
        a->flags &= ~u32(actor_no_part_damage);   // words count again
        b->cur_step = 1;
        [[fallthrough]];
    case 1: {
        const s32 frame = a->model.motion_frame;
        if (frame >= 30 && frame <= 55) {
            // The swing turns the body across the victim.
            if (g_typist_count == 2) a->angle_y += a->victim == 1 ? 4u : u32(-28);
            else a->angle_y += u32(-12);
        }
        if (frame == 60) {
            player_take_hit(a->victim, 1, 0);
            a->flags &= ~enemy_a_flag_no_reaction;
            word_source_refresh_stage();
            break;
        }
        if (frame >= motion_frame_count(a->model.motion_id) - 1) back_home_done(a, *b);
        if (frame > 55) {
            // The swing is over: the shutter closes and stays shut, the word goes off.
            b->shutter_delay = enemy_a_shutter_is_shut(b) ? 1 : 0;
            a->word_class |= word_class_word_off;
        }
        break;
    }
    default:
        break;
    }
}

void enemy_a_state_leap(actor* a) { leap(a, 0); }

void enemy_a_state_leap_wide(actor* a) { leap(a, 1); }
