/*
 * Cuts a zombie at the waist into a crawling upper half and a separate pair of legs, and runs the
 * states that follow. zombie_split copies the legs into a new actor, turns the original into a
 * crawler and then hides its lower parts, in that order. Both halves take their parts from the
 * kind's bone tree, where child 0 of the root stays with the crawler and child 1 goes to the legs.
 * The state routines advance through step and hand over by writing state.
 */
#include "zombie_split.h"

#include <cstring>

#include "actor_record.h"
#include "actor_services.h"
#include "actor_toolbox.h"
#include "framework_services.h"
#include "hit_effects.h"
#include "motion_tracks.h"
#include "skeletal_model.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "wq_math.h"
#include "zombie_bits.h"
#include "zombie_death.h"
#include "zombie_falls.h"
#include "zombie_ground.h"
#include "zombie_leap.h"

// Each row holds a motion and the frame from which zombie_state_flung_half freezes it.
const s32 zombie_flung_motions[5][2] = { { 1056, 64 }, { 1075, 20 }, { 1085, 64 }, { 1056, 64 }, { 1075, 64 } };

namespace {

constexpr f32 crawler_height_divisor = 1.25f;
constexpr u32 crawler_waist_model = 9419;
constexpr f32 gravity_light = -0.02722222f;

// Calls f for every part id of the subtree under node, node included. Trees are program data;
// the depth bound keeps a damaged one from looping.
template <class F>
void for_subtree(const bone_tree_node* node, F&& f, u32 depth = 0) {
    if (!node || depth > actor_bone_count) return;
    // An id outside the part table is skipped, but its children are still visited.
    if (node->bone_id >= 0 && u32(node->bone_id) < actor_bone_count) f(node->bone_id);
    for (s16 i = 0; i < node->child_count; ++i) for_subtree(node->children[i], f, depth + 1);
}

// Frames count from 0, so a motion of 40 frames is at its end on frame 39.
bool at_last_frame(const actor* a) { return a->model.motion_frame >= motion_frame_count(a->model.motion_id) - 1; }

} // namespace

const bone_tree_node* zombie_body_subtree(const actor* a, s32 which) {
    const s16 kind = actor_kind(*a);
    if (kind < 0 || u32(kind) >= bone_tree_kind_count) return nullptr;
    const bone_tree_node* root = g_bone_tree_table[kind];
    if (!root || which < 0 || which >= root->child_count) return nullptr;
    return root->children[which];
}

void zombie_hide_subtree(actor* a, const bone_tree_node* node) {
    for_subtree(node, [a](s32 id) {
        actor_part& p = a->parts[id];
        // A plain assignment, so every other flag of the part is dropped along with its model.
        p.part_flags = actor_part_body;
        p.part_model = 0;
        p.part_size = 0.0f;
    });
}

actor* zombie_split_off_legs(actor* a) {
    // The new task starts in zombie_update and does not pass through zombie_init, so this routine
    // has to do the model set-up and the counting itself.
    task_header* task = task_create(zombie_update, sizeof(actor));
    if (!task) return nullptr;
    task_clear_work(task);
    actor* legs = reinterpret_cast<actor*>(task);
    legs->flags = a->flags;
    legs->behaviour_flags = a->behaviour_flags;
    std::memcpy(legs->pos, a->pos, sizeof legs->pos);
    std::memcpy(legs->vel, a->vel, sizeof legs->vel);
    std::memcpy(legs->accel, a->accel, sizeof legs->accel);
    legs->angle_x = a->angle_x;
    legs->angle_y = a->angle_y;
    legs->angle_z = a->angle_z;
    legs->model.motion_id = a->model.motion_id;
    legs->model.model_type = a->model.model_type;
    legs->target_index = -1;
    // model_init enters the current actor in the word-target table: the legs take an entry of
    // their own, and the zombie keeps its one.
    actor* const current = g_current_actor;
    g_current_actor = legs;
    model_init(legs->model, legs->pos, legs->parts);
    g_current_actor = current;
    legs->model.model_flags = a->model.model_flags;
    legs->model.rotation_order = a->model.rotation_order;
    legs->model.frame_counter = a->model.frame_counter;
    // The legs take over the zombie's motion and frame, so they carry on from the same pose.
    legs->model.motion_frame = a->model.motion_frame;
    legs->model.draw_bone = a->model.draw_bone;
    legs->model.root_hook = a->model.root_hook;
    legs->radius = a->radius;
    legs->height = a->height;
    legs->variant = a->variant;
    legs->hp = 9999;
    // The legs count as an enemy of their own. Their aux_flags come from the cleared block, not
    // from the zombie, so the uncounted mark is clear and their end can give both counts back.
    ++g_enemy_count;
    ++g_enemy_count_b;
    legs->flags |= actor_killed | actor_no_focus;
    legs->behaviour_flags |= zb_not_listed;
    legs->victim = -1;
    legs->focus_index = 255;
    legs->step = 0;
    // Legs of a standing zombie go through zombie_state_legs first; those of one already crawling
    // go straight to state 6.
    if (!(a->behaviour_flags & zb_crawler)) {
        legs->state = 51;
    } else {
        effect_spawn_bone_spray(legs, 9);
        legs->behaviour_flags &= ~zb_bodies_push;
        legs->state = 6;
    }
    zombie_hide_subtree(legs, zombie_body_subtree(a, 0));
    for_subtree(zombie_body_subtree(a, 1), [a, legs](s32 id) {
        const actor_part& from = a->parts[id];
        actor_part& to = legs->parts[id];
        to.part_model = from.part_model;
        to.part_size = from.part_size;
        to.part_damage_step = from.part_damage_step;
        std::memcpy(to.part_offset, from.part_offset, sizeof to.part_offset);
    });
    return legs;
}

void zombie_make_crawler(actor* a) {
    if (!(a->behaviour_flags & zb_crawler)) {
        a->state = 50;
        a->step = 0;
        a->flags &= ~actor_attacking;
        zombie_release_victim(a);
    } else {
        effect_spawn_bone_splash(a, 1);
        const f32 yaw = angle_to_radians(s32(a->angle_y));
        // A zombie that already crawls keeps its state and is set back one unit against its
        // facing: at yaw 0, z drops by 1.
        a->pos[0] -= wqSin(yaw);
        a->pos[2] -= wqCos(yaw);
    }
    a->variant = 4;
    a->behaviour_flags = (a->behaviour_flags & ~0x40000u) | zb_snap_close;
    a->flags = (a->flags & ~actor_unranked) | zombie_flag_no_stagger;
    // Each call divides again, so a height of 3.5 becomes 2.8 and a second call would make it
    // 2.24.
    a->height /= crawler_height_divisor;
}

void zombie_split(actor* a) {
    if (!a) return;
    // The legs come first because they copy the variant, height and lower parts that the next two
    // calls change or clear. If no task is free the zombie still becomes a crawler, without
    // separate legs.
    zombie_split_off_legs(a);
    zombie_make_crawler(a);
    zombie_hide_subtree(a, zombie_body_subtree(a, 1));
}

void zombie_setup_crawler(actor* a) {
    if (!a) return;
    a->behaviour_flags |= 0x6000080;
    a->height /= crawler_height_divisor;
    zombie_hide_subtree(a, zombie_body_subtree(a, 1));
    // Set after the hiding, which zeroes the model of each part it reaches.
    a->parts[9].part_model = crawler_waist_model;
}

void zombie_state_flung_half(actor* a) {
    switch (a->step) {
    case 0: {
        a->flags |= 0x20100;
        zombie_stop_motion();
        effect_spawn_bone_spray_flip_repeat(a, 1);
        const u32 i = zombie_rand() % 5;
        motion_play(a->model, zombie_flung_motions[i][0], 0, 1);
        a->path_value = zombie_flung_motions[i][1];
        // Raised before the arc is set up, so that the leap starts from the higher point.
        a->pos[1] += 10.0f;
        const s32 s = (zombie_rand() & 1) ? -1 : 1;
        f32 point[3];
        zombie_flung_point(a, 1.0f, 0.0f, a->view_pos[2] <= -25.0f ? 1.5f : -5.0f, s, zombie_rand(), point);
        zombie_leap_setup_stepped(a->pos, point, 1);
        // The tilt is 0 to 4 times 256, with the sign s that was also passed for the target point.
        // A negative product wraps as u32 and so subtracts: 3 with s = -1 takes off 768.
        a->angle_x += u32(s32(zombie_rand() % 5) * s * 256);
        a->step = 1;
        return;
    }
    case 1:
        if (a->model.motion_frame >= a->path_value) a->flags |= zombie_flag_motion_frozen;
        // The arc moves pos directly. When it has ended, gravity is switched on and step 2 handles
        // the rest of the fall.
        if (zombie_leap_step(1)) return;
        a->accel[1] = gravity_light;
        a->step = 2;
        return;
    case 2: {
        a->vel[1] += a->accel[1];
        const zombie_ground g = g_zombie_ground_probe(a->pos[0], a->pos[1], a->pos[2]);
        if (a->pos[1] + a->vel[1] > g.height) return;
        a->pos[1] = g.height;
        // A landing faster than 0.15 bounces with a quarter of the speed: -0.4 becomes +0.1. A
        // slower one ends the fall, so the bounces die out.
        if (-a->vel[1] > 0.15f) {
            a->vel[1] *= -0.25f;
            a->flags &= ~zombie_flag_motion_frozen;
            return;
        }
        zombie_stop_motion();
        // The body lies for 3 to 30 frames, in multiples of 3.
        a->timer = s32((zombie_rand() % 10) + 1) * 3;
        a->step = 3;
        return;
    }
    default:
        if (--a->timer >= 1) return;
        a->flags &= ~0x20100u;
        a->behaviour_flags |= zb_crawler;
        a->angle_x = 0;
        a->state = 1;
        a->step = 0;
        return;
    }
}

void zombie_state_legs(actor* a) {
    switch (a->step) {
    case 0:
        a->flags |= 0x4003000;
        effect_spawn_bone_spray(a, 9);
        // The start frame is drawn from 0 to 9, so that several pairs of legs do not move in step.
        motion_play(a->model, 1031, zombie_rand() % 10, 10);
        a->step = 1;
        return;
    case 1:
        if (!at_last_frame(a)) return;
        motion_play(a->model, 1032, zombie_rand() % 10, 10);
        a->timer = 30 + zombie_rand() % 10;
        a->step = 2;
        return;
    default: {
        if (--a->timer >= 1) return;
        const u16 r = zombie_rand();
        motion_play(a->model, (r & 1) ? 1043 : 1045, zombie_rand() % 10, 10);
        zombie_set_dust_frames(a);
        a->flags &= ~0x1000u;
        // The legs die without choosing a death motion.
        a->state = 6;
        a->step = 1;
        return;
    }
    }
}

void zombie_state_rise_crawling(actor* a) {
    if (a->step == 0) {
        effect_spawn_bone_spray_flip_repeat(a, 1);
        // The last enemy keeps its place in the camera's focus; with others left, this one gives
        // it up.
        if (g_enemy_count != 1) a->flags |= actor_no_focus;
        a->flags |= actor_no_part_damage;
        a->behaviour_flags |= zb_special_pending;
        a->anchor[0] = a->pos[0];
        a->anchor[2] = a->pos[2];
        a->zombie_aim_point[0] = g_view_pos[0];
        a->zombie_aim_point[2] = g_view_pos[2];
        motion_play(a->model, 1042, 0, 10);
        a->step = 1;
        return;
    }
    // The claim on the player is given up before the motion ends. The call repeats on later
    // frames, which changes nothing once victim is -1.
    if (a->model.motion_frame > 50) zombie_release_victim(a);
    if (!at_last_frame(a)) return;
    // zb_crawler is set only when the motion is over; from then on zombie_make_crawler takes its
    // second branch and leaves state alone.
    a->behaviour_flags |= zb_crawler;
    a->flags = (a->flags & ~0x10100u) | zombie_flag_no_stagger;
    a->variant = 4;
    a->state = 1;
    a->step = 0;
}
