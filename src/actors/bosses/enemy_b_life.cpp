// Special enemy B from its spawn to its end: the class block, the update, the finished words
// it takes, the player it attacks and its attack level.
#include <cstring>

#include "actor_class.h"
#include "actor_record.h"
#include "actor_registry.h"
#include "actor_toolbox.h"
#include "camera_paths.h"
#include "cutscene_controller.h"
#include "enemy_b.h"
#include "enemy_b_pictures.h"
#include "framework_services.h"
#include "free_camera.h"
#include "game_state.h"
#include "hit_effects.h"
#include "hud_picture_text.h"
#include "motion_tracks.h"
#include "scene_lights.h"
#include "skeletal_model.h"
#include "sound_cues.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "typing_score.h"
#include "wq_kernel.h"
#include "wq_math.h"
#include "angle_math.h"
#include "zombie_bits.h"

// Creates the boss from its event data, runs it once a frame and takes it apart again.
// enemy_b_init checks the data, builds the class block and hands the task over to enemy_b_update,
// which takes hits, runs the current state, moves the boss and draws it. The boss is found
// elsewhere through g_enemy_b_actor, and its working data hangs on class_block. It also holds
// shared marks, namely the enemy counts, a targeted player and the camera rate, and enemy_b_end
// gives these back.
s32 g_enemy_b_started = 0;
// Raised in enemy_b_shots.cpp when a projectile's hit points run out; one that dissolves after
// reaching its target is not counted.
s32 g_enemy_b_shots_destroyed = 0;
actor_ref g_enemy_b_actor{};

actor* enemy_b_current() { return actor_ref_get(g_enemy_b_actor); }

namespace {

constexpr u32 cue_hit = 0x1e16a9;
constexpr s32 defeat_points = 1300;
constexpr s32 hover_motion = 144;
constexpr u32 vs_boss_path = 418;
constexpr f32 vs_boss_path_frame = 598.0f;

// The entrance introduction: its show starts with event flag 22 on camera path 230.
const cutscene_block entrance = {
    22, 230, 300, 6527, -0.23f, -0.07f, -1.0f, -0.52f, 0.0f, -1.0f,
    { { enemy_b_picture_card_name, enemy_b_card_name_x, enemy_b_card_y, 1.0f },
      { enemy_b_picture_card_title, enemy_b_card_title_x, enemy_b_card_y, 1.0f } },
};

void count_down(u32& counter) {
    if (counter > 0) --counter;
}

void guard_and_flinch(actor* a) {
    a->flags |= enemy_b_guarded;
    actor_set_state(a, enemy_b_flinch);
}

} // namespace

enemy_b_block* enemy_b_block_of(const actor* a) { return a ? static_cast<enemy_b_block*>(a->class_block) : nullptr; }

u32 enemy_b_level(const actor* a) { return a->near_rank < enemy_b_level_count ? a->near_rank : enemy_b_level_count - 1; }

// Gives the hit points below which the boss flinches in its present phase. The ratio counts tenths
// of the initial hit points, and the division drops the remainder first: 205 initial points and a
// ratio of 5 give 20 * 5 = 100.
f32 enemy_b_threshold(const actor* a, const enemy_b_block& b) {
    const s32 phase = b.phase < 0 ? 0 : (b.phase > enemy_b_last_phase ? enemy_b_last_phase : b.phase);
    return f32(a->hp_initial / 10) * enemy_b_phase_table[phase].ratio;
}

void enemy_b_init(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    // The checks up to the block's allocation come before the enemy counts are raised, so a
    // refused boss can be killed directly, without enemy_b_end.
    if (!a->spawn_data || a->spawn_data_size < enemy_b_type_data) {
        wqTrace("enemy B: its %u bytes of type data do not lie in the event data; nothing made\n",
                unsigned(enemy_b_type_data));
        actor_kill(a);
        return;
    }
    enemy_b_type_record data;
    std::memcpy(&data, a->spawn_data, sizeof data);
    if (data.initial_state >= enemy_b_state_count) {
        wqTrace("enemy B: initial state %u is outside 0..%d; nothing made\n", unsigned(data.initial_state),
                enemy_b_state_count - 1);
        actor_kill(a);
        return;
    }
    enemy_b_block* b = static_cast<enemy_b_block*>(task_alloc_block(sizeof(enemy_b_block)));
    if (!b) {
        actor_kill(a);   // the task heap traced it
        return;
    }
    std::memset(b, 0, sizeof *b);
    b->data = data;
    b->volley_pattern = -1;
    b->circle_direction = 1;
    a->class_block = b;
    // The body's draw hook finds the boss through this reference, so it is set before the hook is
    // installed below.
    g_enemy_b_actor = actor_ref_to(a);

    a->model.motion_id = hover_motion;
    a->model.frame_counter = 0;
    a->model.motion_frame = 0;
    a->model.model_type = s16(data.model_type);
    model_init(a->model, a->pos, a->parts);
    a->model.model_flags |= 0x4 | model_flag_rotation_half_frames;
    a->model.draw_bone = enemy_b_part_draw_hook;

    a->radius = 30.0f;
    a->height = enemy_b_height;
    a->victim = -1;
    actor_set_state(a, s16(data.initial_state));
    // In this mode the boss takes its place from a fixed frame of a camera path, not from its
    // spawn position. The step is written after actor_set_state, which starts a state at step 0,
    // so the initial state is entered at step 3. Raising event flag 22 here starts the entrance
    // show registered below.
    if (g_game_mode == 4) {
        path_sample s{};
        path_eval(vs_boss_path, vs_boss_path_frame, &s);
        a->pos[0] = s.x;
        a->pos[1] = s.y;
        a->pos[2] = s.z;
        a->angle_x = u32(s.angle_x);
        a->angle_y = u32(s.angle_y);
        a->angle_z = u32(s.angle_z);
        a->step = 3;
        g_event_flags[22] = 1;
    }
    ++g_enemy_count;
    ++g_enemy_count_b;
    hud_cutscene_start(&entrance);
    stage_mark_boss_reached(0x80);
    a->task.update = enemy_b_update;
}

void enemy_b_update(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    g_enemy_b_actor = actor_ref_to(a);
    enemy_b_block* b = enemy_b_block_of(a);
    if (!b) {
        wqTrace("enemy B: no class block; the actor is ended\n");
        enemy_b_end(a);
        return;
    }
    g_boss_gauge = (a->hp < 1 || a->hp_initial < 1) ? 0.0f : f32(a->hp) / f32(a->hp_initial);
    // Hits come before the state runs, so a flinch or a death that they cause begins in this same
    // frame.
    enemy_b_take_hits(a);
    if (!actor_run_state(a, enemy_b_state_table, [](actor* bad) {
            wqTrace("enemy B: state %d is outside the table; the actor is ended\n", s32(bad->state));
            enemy_b_end(bad);
        }))
        return;
    for (u32 k = 0; k < 3; ++k) a->pos[k] += a->vel[k];
    // The yaw is rewritten each frame from the line between the camera and the boss, so a yaw set
    // by a state does not last. The pitch worked out with it is dropped.
    s32 ax = 0, ay = 0;
    math_vector_to_angles_yx(a->pos[0] - g_view_pos[0], a->pos[1] - g_view_pos[1], a->pos[2] - g_view_pos[2], &ax, &ay);
    a->angle_y = u32(ay);
    enemy_b_draw_model(a);
    actor_update_view_position(0.0f);
}

void enemy_b_draw_model(actor* a) {
    light_apply_scene_light1();
    model_update_draw(a->model, a->pos, a->parts);
    light_apply_scene_light0();
    // The hit flash runs out once a frame whatever body the boss wears: counted at one named
    // part model, a body without that part kept the flash for good, and the boss stayed black.
    if (enemy_b_block* b = enemy_b_block_of(a); b && b->flash_count > 0) --b->flash_count;
    if (!(a->flags & enemy_b_frozen)) {
        ++a->model.frame_counter;
        ++a->model.frame_counter1;
    }
}

// Takes the boss out of both enemy counts, once each. The bits in out_of_count remember what has
// been done, so an earlier call does not make the one in enemy_b_end count twice.
void enemy_b_uncount(actor* a) {
    enemy_b_block* b = enemy_b_block_of(a);
    if (!b) return;
    if (!(b->out_of_count & enemy_b_left_count)) {
        b->out_of_count |= enemy_b_left_count;
        count_down(g_enemy_count);
    }
    if (!(b->out_of_count & enemy_b_left_count_b)) {
        b->out_of_count |= enemy_b_left_count_b;
        count_down(g_enemy_count_b);
    }
}

void enemy_b_hold_camera(u32 on) {
    g_orbit_rate_selector = on ? orbit_rate_table_aim_at_once : orbit_rate_table_usual;
}

// Gives back what the boss holds, then kills it. enemy_b_uncount needs the block, so it runs
// before class_block is cleared, and the pointer is cleared before the memory is freed so that
// enemy_b_block_of gives null, not a dangling block. Callers must not use the block afterwards.
void enemy_b_end(actor* a) {
    enemy_b_release_victim(a);
    enemy_b_hold_camera(0);
    if (enemy_b_block* b = enemy_b_block_of(a)) {
        enemy_b_uncount(a);
        a->class_block = nullptr;
        task_free_block(b);
    }
    if (enemy_b_current() == a) g_enemy_b_actor = {};
    target_slot_remove(a);
    actor_focus_slot_release(a);
    actor_kill(a);
}

void enemy_b_take_hits(actor* a) {
    enemy_b_block* b = enemy_b_block_of(a);
    if (!b || !(a->flags & actor_hit_this_frame)) return;
    const s16 before = a->hp;
    enemy_b_apply_player_hits();
    if (a->flags & enemy_b_guarded) return;
    if (a->flags & actor_killed) {
        a->behaviour_flags |= enemy_b_fallen;
        b->flash_count = 8;
        actor_set_state(a, enemy_b_dying);
        return;
    }
    if (a->hp >= before) return;
    b->flash_count = 8;
    // While circling, the boss flinches after a number of hits, whatever its hit points; two
    // players hitting in one frame use up one. In other modes it flinches below the phase's
    // threshold: at a threshold of 100, 100 points left does nothing and 99 does.
    if (b->attack_mode == enemy_b_mode_circling) {
        if (--b->hits_to_flinch <= 0) guard_and_flinch(a);
    } else if (f32(a->hp) < enemy_b_threshold(a, *b)) {
        guard_and_flinch(a);
    }
}

void enemy_b_apply_player_hits() {
    actor* a = g_current_actor;
    if (!a) return;
    part_order_player_hits();
    for (const s32 p : g_hit_order) {
        if (p < 0 || p > 1) continue;
        g_player_hit_part[p] = 0;
        // Player 0 gives bit 2 and player 1 bit 4, which must stay equal to the actor_hit_player
        // flags cleared at the end.
        const u32 bit = 1u << (p + 1);
        if (!(a->flags & bit)) continue;
        const s32 part = a->part_hit[p];
        g_player_hit_part[p] = u32(part);
        enemy_b_apply_hit(p);
        if (part >= 0 && u32(part) < actor_bone_count) a->parts[part].part_flags &= ~(actor_part_hit_this_frame | bit);
    }
    a->flags &= ~(actor_hit_this_frame | actor_hit_player0 | actor_hit_player1);
}

void enemy_b_apply_hit(s32 player) {
    actor* a = g_current_actor;
    if (!a) return;
    effect_place place{};
    const s32 part = a->part_hit[player & 1];
    if (part >= 0 && u32(part) < actor_bone_count) zombie_view_to_world(a->parts[part].part_view_pos, place.position);
    else std::memcpy(place.position, a->pos, sizeof place.position);
    if (a->flags & enemy_b_guarded) {
        effect_spawn_impact_at(place, 53, 1, u32(player));
        return;
    }
    // When both players hit in one frame and the first hit kills, the second stops here, so the
    // defeat points are awarded once.
    if (a->flags & actor_killed) return;
    effect_spawn_impact_at(place, 80, 2, u32(player));
    sound_play_cue(cue_hit);
    // The comparison relies on the order of the state numbers: states before enemy_b_final lose 15
    // points a hit, that state and later ones 20.
    const s32 hp = s32(a->hp) - (a->state < enemy_b_final ? 15 : 20);
    a->hp = s16(hp < -32768 ? -32768 : hp);
    if (a->hp < 1) {
        a->flags |= actor_killed;
        score_add(0, defeat_points, 0);
        score_add(1, defeat_points, 0);
        g_boss_fight = 0;
    }
}

// Picks a player to attack and marks them as targeted; returns 0 with victim at -1 when nobody
// suits. A lone typist is the sole candidate, the last enemy picks at random and switches if that
// player is taken, and otherwise the side of the screen decides. The mark stays until
// enemy_b_release_victim, so a successful call needs a release.
u32 enemy_b_choose_victim(actor* a) {
    a->victim = -1;
    if (g_offscreen_attacker) {
        enemy_b_stop(a);
        return 0;
    }
    s32 victim = -1;
    if (g_typist_count == 1) {
        if (g_active_player == 0 && !g_player_targeted[0]) victim = 0;
        if (g_active_player == 1 && !g_player_targeted[1]) victim = 1;
    } else if (g_player_count == 1) {
        const s32 p = wqRand(0, 0x7fff) & 1;
        if (!g_player_targeted[p]) victim = p;
    } else if (g_enemy_count == 1) {
        const s32 p = wqRand(0, 0x7fff) & 1;
        victim = g_player_targeted[p] ? 1 - p : p;
    } else if (actor_screen_side(a) > 0) {
        if (!g_player_targeted[1]) victim = 1;
    } else if (!g_player_targeted[0]) {
        victim = 0;
    }
    if (victim >= 0 && !stage_player_camera_check(victim)) victim = -1;
    a->victim = s8(victim);
    if (victim < 0) return 0;
    g_player_targeted[victim] = 1;
    return 1;
}

void enemy_b_release_victim(actor* a) {
    if (a->victim == 0 || a->victim == 1) g_player_targeted[a->victim] = 0;
    a->victim = -1;
}

void enemy_b_stop(actor* a) {
    for (u32 k = 0; k < 3; ++k) a->vel[k] = a->accel[k] = 0.0f;
}

void enemy_b_add_level(actor* a, s32 delta) {
    const s32 level = s32(enemy_b_level(a)) + delta;
    a->near_rank = u8(level < 0 ? 0 : (level > enemy_b_level_count - 1 ? enemy_b_level_count - 1 : level));
}

// Sets a straight flight to dest, which must be filled in beforehand: 60 units in 30 frames is 2 a
// frame, added by enemy_b_update. Nothing here ends the flight; the state has to watch the timer
// and stop the boss.
void enemy_b_fly_to(actor* a, s32 frames) {
    enemy_b_stop(a);
    enemy_b_block* b = enemy_b_block_of(a);
    if (!b) return;
    const f32 n = f32(frames < 1 ? 1 : frames);
    for (u32 k = 0; k < 3; ++k) a->vel[k] = (b->dest[k] - a->pos[k]) / n;
    a->timer = frames;
}

void enemy_b_play(actor* a, s32 motion, s32 blend) {
    motion_play(a->model, motion, 0, blend);
    a->model.frame_counter = 0;
}

// True from two frames before the motion's end: a motion of 100 frames counts as done at frame 98.
u32 enemy_b_motion_done(const actor* a) {
    return a->model.frame_counter >= motion_frame_count(a->model.motion_id) - 2 ? 1 : 0;
}

void enemy_b_part_world(const actor* a, s32 part, f32 out[3]) {
    if (part < 0 || u32(part) >= actor_bone_count) {
        std::memcpy(out, a->pos, 3 * sizeof(f32));
        return;
    }
    zombie_view_to_world(a->parts[part].part_view_pos, out);
}
