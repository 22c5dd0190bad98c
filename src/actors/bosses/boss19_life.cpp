// The giant walker from its spawn to its end: the control block, the update, the hits the
// word chain hands it, its footsteps, its walking sound, its target zone and its leaving.
#include <cstring>

#include "actor_class_block.h"
#include "actor_record.h"
#include "actor_registry.h"
#include "actor_toolbox.h"
#include "boss19.h"
#include "boss19_content.h"
#include "camera_slots.h"
#include "float_to_int.h"
#include "framework_services.h"
#include "game_state.h"
#include "hit_effects.h"
#include "hud_picture_text.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "motion_tracks.h"
#include "player_records.h"
#include "player_shots.h"
#include "resource_queue.h"
#include "scene_lights.h"
#include "skeletal_model.h"
#include "sound_cues.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "typing_records.h"
#include "typing_score.h"
#include "wq_kernel.h"
#include "wq_math.h"
#include "zombie_bits.h"

// Drives one giant walker as a task: boss19_init checks the type data, fills the actor and its
// control block and hands the task to boss19_update, which runs once a frame until boss19_end
// releases everything. Each update takes the hits first, then runs the function that ctl_state
// picks from the state table, then does the footsteps, the drawing, the camera and the walking
// sound. Hits arrive as flag bits on the actor and come out as a new ctl_state and ctl_step.
// Functions without an actor argument work through the globals below, so publish must have run
// before them. The control block is gone once boss19_end returns.
boss19_control* g_boss19 = nullptr;
actor* g_boss19_actor = nullptr;
actor_ref g_boss19_blocks[boss19_block_count] = {};

namespace {

constexpr s32 first_motion = 126;
// The same number as boss19_claw_first in boss19_content.h, and boss19_draw counts three models on
// from it; change them together.
constexpr u32 part5_first_model = 1147;
constexpr f32 boss_radius = 30.0f;
// Share of the starting hp at or below which hits may make the boss react: with 900 hp that is
// from 800 down.
constexpr f32 guard_fraction = 0.888889f;
constexpr u32 picture_group = 443;
constexpr u32 sound_archive = 5;   // its voices and footsteps, open while it lives
constexpr s32 first_word_timer = 600;
constexpr s32 defeat_points = 900;
constexpr u32 cue_mark = 0x216a9;
constexpr u32 cue_hit = 0x316a9;
constexpr u32 cue_step = 0x151ba9;
constexpr u32 cue_walk_on = 0x4d17a9;
constexpr u32 cue_walk_off = 0x4e17a9;
constexpr u32 surface_mark = 61;
constexpr u32 surface_silent = 53;
constexpr u32 impact_guarded = 51;
constexpr s32 head_part = 2;
constexpr s32 foot_a_part = 15;
constexpr s32 foot_b_part = 12;
constexpr u8 state_ambush = 19;
constexpr u8 state_restart = 18;
constexpr u8 state_reel = 20;
constexpr u8 state_knockdown = 21;
constexpr u8 state_die = 22;

// out_of_count bits: the counts the boss has left, each once.
constexpr u32 left_count = 0x1;
// left_count stands for g_enemy_count and this bit for g_enemy_count_b. A kill drops the second at
// once, while the first waits for boss19_uncount or boss19_end.
constexpr u32 left_count_b = 0x2;

// Returns null when the actor has no control block, which boss19_update takes as the sign to end
// the boss.
boss19_control* publish(actor* a) {
    g_current_actor = a;
    g_boss19_actor = a;
    g_boss19 = boss19_control_of(a);
    return g_boss19;
}

// Elements 12 to 14 of a bone matrix are its translation, here in view space, so the joint has to
// be taken back to the world before its height means anything.
void part_world(const actor* a, s32 part, f32 out[3]) { zombie_view_to_world(&a->parts[part].bone_matrix[12], out); }

// The walking sound's switch points by camera path: frames that switch it on, then off.
struct walk_schedule {
    u32 path;
    s32 on[5];
    s32 off[5];
};
// The two attachments (model 973) and where they sit on their parts.
struct decor_row {
    // Measured in the part's own bone frame and applied before the turns, which boss19_draw makes
    // about x, then y, then z.
    f32 offset[3];
    s32 angle[3];
    s16 part;
};
const decor_row decor_rows[2] = {
    { { 4.46897f, -7.17477f, 1.97047f }, { 30229, 53341, 38188 }, 13 },
    { { -4.05353f, 6.64823f, 3.68815f }, { 40704, 62912, 32411 }, 1 },
};
constexpr u32 decor_model = 973;

// In each row the off frame comes before the on frame of the same index: on path 219 the sound
// stops at 395, returns at 460, stops at 785 and returns at 810, and the last switch, at 1280,
// leaves it on.
const walk_schedule walk_schedules[] = {
    { 219, { 460, 810, 960, 1110, 1280 }, { 395, 785, 930, 1075, 1235 } },
    { 220, { 310, 520, 760, 960, 1120 }, { 240, 500, 700, 900, 1070 } },
};

// Where player p's shot ray meets the head's hit sphere, in world space: the touching point, the
// farther-forward of two points in front of the camera, else the sphere's centre.
void head_hit_point(const actor* a, s32 p, f32 out[3]) {
    const actor_part& head = a->parts[head_part];
    const f32* c = head.part_view_pos;
    const f32* o = g_shot_rays[p].view_origin;
    const f32* d = g_shot_rays[p].view_direction;
    // Starts as the sphere's centre, so a ray that misses, or one with no direction, still gives a
    // usable point.
    f32 view[3] = { c[0], c[1], c[2] };
    const f32 oc[3] = { o[0] - c[0], o[1] - c[1], o[2] - c[2] };
    // Puts the ray into the sphere's equation as qa*t*t + qb*t + qc = 0. With the origin at zero,
    // direction (0, 0, -1), centre (0, 0, -50) and radius 10, this gives 1, -100 and 2400, so disc
    // is 400 and t is 40 or 60.
    const f32 qa = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    const f32 qb = 2.0f * (d[0] * oc[0] + d[1] * oc[1] + d[2] * oc[2]);
    const f32 qc = oc[0] * oc[0] + oc[1] * oc[1] + oc[2] * oc[2] - head.part_size * head.part_size;
    const f32 disc = qb * qb - 4.0f * qa * qc;
    if (qa > 0.0f && disc == 0.0f) {
        const f32 t = -qb / (2.0f * qa);
        for (u32 k = 0; k < 3; ++k) view[k] = o[k] + t * d[k];
    } else if (qa > 0.0f && disc > 0.0f) {
        const f32 root = wqSqrt(disc);
        const f32 t1 = (-qb - root) / (2.0f * qa);
        const f32 t2 = (-qb + root) / (2.0f * qa);
        const f32 z1 = o[2] + t1 * d[2];
        const f32 z2 = o[2] + t2 * d[2];
        // View space looks along negative z, so both points must be below zero to lie in front of
        // the camera. The larger z wins: of -40 and -60 it takes -40, the side of the head facing
        // the player.
        if (z1 < 0.0f && z2 < 0.0f) {
            const f32 t = z1 > z2 ? t1 : t2;
            for (u32 k = 0; k < 3; ++k) view[k] = o[k] + t * d[k];
        }
    }
    zombie_view_to_world(view, out);
}

void start_reaction(actor* a, boss19_control* c) {
    a->flags = (a->flags & ~(boss19_flag_charging | boss19_flag_frozen)) | actor_hit_reaction;
    // Kept so that the interrupted state is still known after the reaction. While
    // actor_hit_reaction is set apply_hit starts no second reaction, so these are not overwritten
    // by the reaction's own state.
    c->prev_state = c->ctl_state;
    c->prev_step = c->ctl_step;
    f32 foot_a[3];
    f32 foot_b[3];
    part_world(a, foot_a_part, foot_a);
    part_world(a, foot_b_part, foot_b);
    // One foot within 10 units of the ground is enough to hold the boss up, and it reels; with
    // both feet higher it is knocked down.
    const f32 low = g_ground_height + 10.0f;
    c->ctl_state = (foot_a[1] < low || foot_b[1] < low) ? state_reel : state_knockdown;
    c->ctl_step = 0;
}

// Handles one player's hit: first the effect at the struck place, then the gauge, the head model
// and a possible kill, last the change of state. The hp is only read here, so it must already be
// lowered when this runs.
void apply_hit(actor* a, boss19_control* c, s32 p) {
    f32 point[3];
    u32 surface;
    // Without a collision mesh the shot left no surface number to go by, so the point is worked
    // out from the head's sphere and the surface counts as 0, which takes the ordinary effects
    // below.
    if (a->parts[head_part].collision_mesh_id < 0) {
        head_hit_point(a, p, point);
        surface = 0;
    } else {
        std::memcpy(point, g_shot_impacts[p].point, sizeof point);
        surface = g_shot_impacts[p].hit_id;
    }
    // The surface only chooses the effect. Whatever was struck, the code below still updates the
    // gauge and the state.
    if (surface == surface_mark) {
        boss19_mark_spawn(head_part, p, a);
        effect_spawn_bone_splash_scaled(a, head_part, 2.0f);
        sound_play_cue(cue_mark);
    } else if (surface != surface_silent) {
        if (a->flags & boss19_flag_guarded) {
            effect_place place{};
            std::memcpy(place.position, point, sizeof point);
            effect_spawn_impact_at(place, impact_guarded, 0, 0);
        } else {
            effect_spawn_bone_splash_scaled(a, head_part, 2.0f);
            sound_play_cue(cue_hit);
        }
    }
    a->flags &= ~boss19_flag_charging;
    c->word_timer = -1;
    // The finished flag lets this block see the kill once, so two players hitting in the same
    // frame do not score it twice or lower the count twice.
    if (!(a->flags & boss19_flag_finished)) {
        if (a->hp < 1) {
            g_boss_gauge = 0.0f;
            a->flags = (a->flags & ~u32(boss19_flag_no_reaction)) | u32(boss19_flag_finished) | u32(boss19_flag_guarded);
            if (!(c->out_of_count & left_count_b)) {
                c->out_of_count |= left_count_b;
                if (g_enemy_count_b > 0) --g_enemy_count_b;
            }
            // Both players get the points, whoever fired the last shot.
            score_add(0, defeat_points, 0);
            score_add(1, defeat_points, 0);
            stage_record_boss_level();
        } else {
            const f32 gauge = a->hp_initial > 0 ? f32(a->hp) / f32(a->hp_initial) : 0.0f;
            g_boss_gauge = gauge > 1.0f ? 1.0f : gauge;
            // Cleared before the test further down, so the very hit that brings the hp to the
            // guard line can already start a reaction. The ambush and restart states keep their
            // protection.
            if (f32(a->hp) <= c->guard_hp && c->ctl_state != state_restart && c->ctl_state != state_ambush)
                a->flags &= ~boss19_flag_no_reaction;
        }
        if (g_boss_gauge < 1.0f) a->parts[head_part].part_model = u32(boss19_part2_model(g_boss_gauge));
    }
    // Death overrides whatever state the boss was in, including a reaction under way, and starts
    // from its first step.
    if (a->flags & boss19_flag_finished) {
        c->ctl_state = state_die;
        c->ctl_step = 0;
        return;
    }
    if (a->flags & (u32(actor_hit_reaction) | u32(boss19_flag_no_reaction))) return;
    start_reaction(a, c);
}

} // namespace

boss19_control* boss19_control_of(actor* a) { return a ? static_cast<boss19_control*>(a->class_block) : nullptr; }

// Splits the gauge into nine steps, entry 8 for the fullest and 0 for the emptiest. A full gauge
// gives 9, which the clamp brings back to 8.
s16 boss19_part2_model(f32 gauge) {
    s32 i = float_to_int(9.0f * gauge);
    if (i < 0) i = 0;
    if (i > 8) i = 8;
    return boss19_part2_models[i];
}

// A row outside the table, such as the 255 set at the start, counts as a threshold of the full
// starting hp.
f32 boss19_threshold_hp(const actor* a, s32 row) {
    const f32 fraction = row >= 0 && row < boss19_row_count ? boss19_row_thresholds[row] : 1.0f;
    return f32(a->hp_initial) * fraction;
}

// The carrier counts only while boss19_carried is set; without the flag boss19_draw places the
// boss by its own position alone.
actor* boss19_carrier(const boss19_control* c) {
    if (!c || !(c->ctl_flags & boss19_carried)) return nullptr;
    return actor_ref_get(c->carrier);
}

void boss19_init(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    boss19_type_record data;
    if (!actor_read_type_data(a, &data, boss19_type_data, "giant walker")) return;
    // The state indexes boss19_state_table, so a bad one is refused here, before the enemy counts
    // are raised or a sound archive is asked for.
    if (data.start_state >= boss19_state_count) {
        wqTrace("giant walker: start state %u is outside 0..23; nothing made\n", unsigned(data.start_state));
        actor_kill(a);
        return;
    }
    boss19_control* c = actor_class_block_take<boss19_control>(a);
    if (!c) return;
    res_request_sound_archive(sound_archive);
    // Areas 23 and 25 mark one bit each, 32 and 64; the story area marks both in one call.
    if (g_area == 23) stage_mark_boss_reached(32);
    else if (g_area == 25) stage_mark_boss_reached(64);
    else if (g_stage == boss19_story_stage && g_area == boss19_story_area) stage_mark_boss_reached(32 | 64);
    publish(a);
    // References left from an earlier boss could make boss19_blocks_empty answer no and hold back
    // this boss's blocks.
    for (actor_ref& r : g_boss19_blocks) r = {};
    a->flags |= actor_no_collision;   // until the fight starts

    a->model.model_type = s16(data.model_type);
    a->model.motion_id = first_motion;
    a->model.frame_counter = 0;
    a->model.motion_frame = 0;
    model_init(a->model, a->pos, a->parts);
    a->model.rotation_order = 1;
    a->parts[5].part_model = part5_first_model;
    a->radius = boss_radius;
    // Both counts go up together here, and out_of_count records when each has come down again.
    ++g_enemy_count;
    ++g_enemy_count_b;
    a->victim = -1;
    a->focus_index = 255;
    actor_focus_slot_take(a);

    c->ctl_state = data.start_state;
    // Start states 0 and 1 begin on the carrier, so the boss's position is then relative to it.
    if (data.start_state < 2) {
        c->ctl_flags = boss19_carried;
        c->carrier = g_rider_carrier;
    }
    c->ctl_step = 0;
    for (u32 part = 1; part <= 15; ++part) {
        // The values begin with part 1, so part 1 reads entry 0 and part 15 entry 14; the root has
        // none.
        const u32 value = data.part_values[part - 1];
        if (value == boss19_no_part) {
            a->parts[part].collision_mesh_id = -1;
            continue;
        }
        a->parts[part].collision_mesh_id = s32(value);
        a->parts[part].part_flags |= 0x51;
        // A part with a mesh gives up its sphere. One without keeps its size, which head_hit_point
        // uses as the head's radius.
        a->parts[part].part_size = 0.0f;
    }
    c->guard_hp = f32(a->hp_initial) * guard_fraction;
    c->move_step = 0.0f;
    c->row = 255;
    c->approach = 2;
    c->view_height = 6.0f;
    c->decor_hidden = 0;
    c->move_request = -1;
    c->leave_path = data.leave_path;
    c->leave_frame = data.leave_frame;
    res_request_picture_group(picture_group);
    c->word_timer = first_word_timer;
    // Set last, so none of the early returns above leaves boss19_update running on a half-made
    // boss.
    a->task.update = boss19_update;
}

void boss19_update(task_header* task) {
    actor* a = actor_of(task);
    boss19_control* c = publish(a);
    if (!c) {
        wqTrace("giant walker: no control block; the actor is ended\n");
        boss19_end(a);
        return;
    }
    // Comes before the state table, so a reaction or death begun by a hit runs its first step in
    // this same frame.
    boss19_apply_hits(a);
    if (c->ctl_state >= 4 && a->hp > 0 && boss19_blocks_empty()) boss19_spawn_blocks();
    boss19_zone_check(a);
    // Tested every frame, not just at the spawn, because hits and states change ctl_state as the
    // fight goes on.
    if (c->ctl_state >= boss19_state_count) {
        wqTrace("giant walker: state %u is outside the table; the actor is ended\n", unsigned(c->ctl_state));
        boss19_end(a);
        return;
    }
    boss19_state_table[c->ctl_state](a);
    boss19_footsteps();
    boss19_draw(a);
    boss19_phase_advance(a);
    actor_update_view_position(c->view_height);
    boss19_camera_update();
    boss19_walk_sound_schedule();
    // Needs the exact path and frame. It stands last because boss19_end gives the control block
    // back, and nothing may use c after that.
    if (s32(g_camera_path_id) == s32(c->leave_path) && g_camera_path_frame == s32(c->leave_frame)) boss19_end(a);
}

void boss19_end(actor* a) {
    if (boss19_control* c = boss19_control_of(a)) {
        // The counts the script waits on fall once, however the boss goes.
        if (!(c->out_of_count & left_count) && g_enemy_count > 0) --g_enemy_count;
        // Skipped when the kill has already taken this count down; a boss that leaves alive drops
        // it here.
        if (!(c->out_of_count & left_count_b) && g_enemy_count_b > 0) --g_enemy_count_b;
        c->out_of_count = left_count | left_count_b;
        // The globals are cleared only if they still point at this boss, so ending it does not cut
        // off another that has since been published.
        if (g_boss19 == c) g_boss19 = nullptr;
        actor_class_block_give_back(a);
    }
    g_camera_override = 0;
    res_request_sound_archive_close(sound_archive);
    // The blocks see the boss gone at their next update and end themselves there.
    for (actor_ref& r : g_boss19_blocks) {
        if (actor* block = actor_ref_get(r)) block->state = 5;
        r = {};
    }
    if (g_boss19_actor == a) g_boss19_actor = nullptr;
    target_slot_remove(a);
    actor_focus_slot_release(a);
    actor_kill(a);   // the hit marks are its children and end with it
}

// Takes the boss off g_enemy_count while it is still present. The bit it sets keeps boss19_end
// from lowering the count again.
void boss19_uncount(actor* a) {
    boss19_control* c = boss19_control_of(a);
    if (!c || (c->out_of_count & left_count)) return;
    c->out_of_count |= left_count;
    if (g_enemy_count > 0) --g_enemy_count;
}

void boss19_apply_hits(actor* a) {
    boss19_control* c = boss19_control_of(a);
    if (!c || !(a->flags & actor_hit_this_frame)) return;
    s32 order[2] = { -1, -1 };
    switch (a->flags & (actor_hit_player0 | actor_hit_player1)) {
    case actor_hit_player0: order[0] = 0; break;
    case actor_hit_player1: order[0] = 1; break;
    default:
        // When both players hit in one frame a random bit decides who is handled first: 1 puts
        // player 1 first and leaves 0 for the second place.
        order[0] = wqRand(0, 0x7fff) & 1;
        order[1] = 1 - order[0];
        break;
    }
    // Cleared before the hits are handled, so the next update does not take the same ones again.
    a->flags &= ~(actor_hit_this_frame | actor_hit_player0 | actor_hit_player1);
    for (const s32 p : order)
        if (p >= 0) apply_hit(a, c, p);
}

void boss19_footsteps() {
    actor* a = g_boss19_actor;
    boss19_control* c = g_boss19;
    if (!a || !c || !(c->ctl_flags & boss19_footsteps_on)) return;
    const s32 parts[2] = { foot_a_part, foot_b_part };
    const u32 bits[2] = { boss19_foot_a_raised, boss19_foot_b_raised };
    for (u32 f = 0; f < 2; ++f) {
        f32 w[3];
        part_world(a, parts[f], w);
        if (!(c->ctl_flags & bits[f])) {
            // A foot counts as raised above 47 and as landed below 45. The gap between them keeps
            // a foot hovering near one height from sounding step after step.
            if (w[1] > 47.0f) c->ctl_flags |= bits[f];
            continue;
        }
        if (w[1] >= 45.0f) continue;
        c->ctl_flags &= ~bits[f];
        // The distance runs from the boss's own position, not the foot's, to the viewpoint, and
        // leaves height out.
        const f32 dx = a->pos[0] - g_view_pos[0];
        const f32 dz = a->pos[2] - g_view_pos[2];
        const f32 d = wqSqrt(dx * dx + dz * dz);
        s32 shake = 5;
        if (d <= 50.0f) shake = 15;
        else if (d < 150.0f) shake = float_to_int((150.0f - d) / 10.0f + 5.0f);
        // Only ever raises the shake, so a faint step does not cut short a stronger one.
        if (shake > g_screen_shake) g_screen_shake = shake;
        sound_play_cue(cue_step);
    }
}

// The cue plays only when the flag changes, so repeated calls do not start the sound again.
// Footstep checking is switched along with it.
void boss19_walk_sound_on() {
    if (!g_boss19) return;
    const bool was_on = (g_boss19->ctl_flags & boss19_walk_sound) != 0;
    g_boss19->ctl_flags |= boss19_walk_sound | boss19_footsteps_on;
    if (!was_on) sound_play_cue(cue_walk_on);
}

void boss19_walk_sound_off() {
    if (!g_boss19) return;
    const bool was_on = (g_boss19->ctl_flags & boss19_walk_sound) != 0;
    g_boss19->ctl_flags &= ~(boss19_walk_sound | boss19_footsteps_on);
    if (was_on) sound_play_cue(cue_walk_off);
}

void boss19_walk_sound_schedule() {
    for (const walk_schedule& s : walk_schedules) {
        if (g_camera_path_id != s.path) continue;
        for (u32 i = 0; i < 5; ++i) {
            // Frames are matched exactly. If the camera stays on one frame, the flag test inside
            // the called function keeps the cue from repeating.
            if (g_camera_path_frame == s.on[i]) boss19_walk_sound_on();
            if (g_camera_path_frame == s.off[i]) boss19_walk_sound_off();
        }
    }
}

void boss19_request_camera_move(s32 index) {
    if (!g_boss19) return;
    // Only records the request; a second call before it is taken up replaces the first.
    g_boss19->ctl_flags |= boss19_move_pending;
    g_boss19->move_request = s16(index);
}

void boss19_load_row() {
    boss19_control* c = g_boss19;
    actor* a = g_boss19_actor;
    if (!c || !a) return;
    if (c->row >= boss19_row_count) {
        wqTrace("giant walker: row %u is outside the rows; none loaded\n", unsigned(c->row));
        return;
    }
    for (u32 k = 0; k < 6; ++k) {
        // A row holds six x and z pairs, so point 3 reads entries 6 and 7. The height is the
        // boss's own at this moment.
        c->row_points[k].x = boss19_rows[c->row][2 * k];
        c->row_points[k].y = a->pos[1];
        c->row_points[k].z = boss19_rows[c->row][2 * k + 1];
    }
    // A new row starts undone: the flag set on leaving the last one would keep the pause
    // repeating and the zone check off for the rest of the fight.
    c->ctl_flags = (c->ctl_flags & ~boss19_row_done) | boss19_zone_check_on;
}

void boss19_set_chase() {
    if (!g_boss19) return;
    g_boss19->target_x = 70.0f;
    g_boss19->ctl_count = 16;
}

// Answers 4 while the hp is above the row's threshold and 1 once it has reached it: for a
// threshold of 450, 451 gives 4 and 450 gives 1.
s32 boss19_pause_extra() {
    const actor* a = g_boss19_actor;
    const boss19_control* c = g_boss19;
    if (!a || !c) return 1;
    return f32(a->hp) > boss19_threshold_hp(a, c->row) ? 4 : 1;
}

// Slot 3 alone speaks for the whole set; no other slot is looked at.
u32 boss19_blocks_empty() { return actor_ref_get(g_boss19_blocks[3]) ? 0u : 1u; }

// Tests the point against the endless line through a and b on the ground plane. It returns 1 on
// the inner side at least margin away, else 0, and with push moves the point to exactly margin
// inside. The result tells where the point was before the push. For a line from (0, 0) to (0, 10)
// in x and z the inner side is positive x.
u32 boss19_side_of_line(f32 point[3], const f32 a[3], const f32 b[3], f32 margin, u32 push) {
    const f32 ex = b[0] - a[0];
    const f32 ez = b[2] - a[2];
    const f32 px = point[0] - a[0];
    const f32 pz = point[2] - a[2];
    const f32 length2 = ex * ex + ez * ez;
    if (!(length2 > 0.0f)) return 1;   // two corners in one place make no edge
    const f32 t = (ex * px + ez * pz) / length2;
    const f32 dx = t * ex - px;
    const f32 dz = t * ez - pz;
    const f32 d = wqSqrt(dx * dx + dz * dz);
    // On the line itself there is no direction to the line to divide by d, so the push uses the
    // edge's own normal.
    if (d == 0.0f) {
        if (margin == 0.0f) return 1;
        if (push) {
            const f32 length = wqSqrt(length2);
            point[0] += margin * ez / length;
            point[2] -= margin * ex / length;
        }
        return 0;
    }
    // Outside, the point must cross the line and go margin further: with margin 5, x -3 moves by 3
    // + 5 to 5.
    if (ez * px - ex * pz < 0.0f) {
        if (push) {
            point[0] += dx / d * (d + margin);
            point[2] += dz / d * (d + margin);
        }
        return 0;
    }
    if (margin <= d) return 1;
    if (push) {
        // Here d - margin is negative, which turns the step away from the line: with margin 5, x 3
        // moves by 2 to 5.
        point[0] += dx / d * (d - margin);
        point[2] += dz / d * (d - margin);
    }
    return 0;
}

void boss19_zone_check(actor* a) {
    boss19_control* c = boss19_control_of(a);
    if (!c || !(c->ctl_flags & boss19_zone_check_on)) return;
    if (!(a->flags & actor_no_focus)) {
        c->ctl_flags &= ~boss19_zone_check_on;
        return;
    }
    if ((c->ctl_flags & boss19_row_done) || c->ctl_state == state_ambush) return;
    const f32 p2[3] = { c->row_points[2].x, 0.0f, c->row_points[2].z };
    const f32 p3[3] = { c->row_points[3].x, 0.0f, c->row_points[3].z };
    const f32 p4[3] = { c->row_points[4].x, 0.0f, c->row_points[4].z };
    const f32 p5[3] = { c->row_points[5].x, 0.0f, c->row_points[5].z };
    f32 pos[3] = { a->pos[0], 0.0f, a->pos[2] };
    // With no margin and no push this is a plain test, and a point on a line passes. Once inside
    // both edges the boss can be targeted, and the check rests until boss19_load_row switches it
    // on again.
    if (boss19_side_of_line(pos, p2, p3, 0.0f, 0) && boss19_side_of_line(pos, p4, p5, 0.0f, 0)) {
        a->flags &= ~actor_no_focus;
        c->ctl_flags &= ~boss19_zone_check_on;
    }
}

u32 boss19_at_last_frame(const actor* a) {
    return a->model.motion_frame >= motion_frame_count(a->model.motion_id) - 1 ? 1u : 0u;
}

// Answers 0 when nobody plays, or when the lone player is targeted and down to one life; two
// players always give 1.
u32 boss19_player_test() {
    if (g_player_count < 1) return 0;
    if (g_player_count == 1) {
        const s32 p = g_active_player;
        if ((p == 0 || p == 1) && g_player_targeted[p] && g_players[p].lives == 1) return 0;
    }
    return 1;
}

void boss19_draw(actor* a) {
    boss19_control* c = boss19_control_of(a);
    if (!c) return;
    light_apply_scene_light1();
    actor* carrier = boss19_carrier(c);
    if (carrier) {
        // The carrier's place and turns go under the boss's own, so the boss moves and tilts with
        // it.
        matrix_push(nullptr);
        matrix_translate(carrier->pos[0], carrier->pos[1], carrier->pos[2]);
        matrix_rotate_x(s32(carrier->angle_x));
        matrix_rotate_z(s32(carrier->angle_z));
        matrix_rotate_y(s32(carrier->angle_y));
    }
    model_update_draw(a->model, a->pos, a->parts);
    if (carrier) matrix_pop(1);
    // While frozen the boss is still drawn, but its motion stands still.
    if (!(a->flags & boss19_flag_frozen)) ++a->model.frame_counter;
    if (c->ctl_flags & boss19_part5_animates) {
        u32& m = a->parts[5].part_model;
        // Runs 1147, 1148, 1149, 1150 and back to 1147; a model outside that range also returns to
        // the first.
        m = m >= part5_first_model + 3 || m < part5_first_model ? part5_first_model : m + 1;
    }
    for (u32 i = 0; i < 2; ++i) {
        // Bit 0 hides the first attachment and bit 1 the second.
        if (c->decor_hidden & (1u << i)) continue;
        const decor_row& d = decor_rows[i];
        matrix_push(nullptr);
        // Replaces the matrix with the part's finished one from the model draw above, so the
        // attachment follows the part even though the carrier's matrix has been popped.
        matrix_set(a->parts[d.part].bone_matrix);
        matrix_translate(d.offset[0], d.offset[1], d.offset[2]);
        matrix_rotate_x(d.angle[0]);
        matrix_rotate_y(d.angle[1]);
        matrix_rotate_z(d.angle[2]);
        model_draw(decor_model);
        matrix_pop(1);
    }
    light_apply_scene_light0();
}
