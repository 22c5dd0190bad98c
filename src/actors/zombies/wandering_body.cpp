/*
 * Runs a body in the scenery as a task that is alive, dying, a corpse or frozen, each state being
 * the task's update function. The spawn data is checked and copied into the record once, and the
 * states then work from the record. A hit leads through the death motion to a sinking corpse,
 * while the camera reaching a set point removes a living body without a death. In game mode 3,
 * area 13, the body also starts frozen and is held and let go by two event flags.
 */
#include "wandering_body.h"

#include <cstring>

#include "actor_record.h"
#include "actor_registry.h"
#include "actor_services.h"
#include "actor_toolbox.h"
#include "camera_slots.h"
#include "collision_manager.h"
#include "framework_services.h"
#include "game_state.h"
#include "hit_effects.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "motion_tracks.h"
#include "part_damage_table.h"
#include "player_records.h"
#include "scene_lights.h"
#include "skeletal_model.h"
#include "stage_bonus.h"
#include "stage_services.h"
#include "task_tree.h"
#include "wq_kernel.h"
#include "wq_math.h"
#include "zombie_tables.h"

namespace {

constexpr u32 game_mode_timed = 3;
constexpr u16 area_frozen = 13;
constexpr u8 flag_pause = 0xF2;
constexpr u8 flag_go = 0xF1;
constexpr u8 draw_mode_body = 5;
constexpr s32 turn_step = 0x40;
constexpr s32 bound_turn = 0x100;
constexpr f32 sink_step = 0.04f;
constexpr s32 limb_parts[4] = { 5, 8, 12, 15 };

actor* actor_of(task_header* task) { return reinterpret_cast<actor*>(task); }

// Type data through its size: what lies past it reads as 0.
template <typename T> T read_at(const actor* a, u32 at) {
    // Copying bytes avoids any demand on the alignment of the spawn data, and the size test keeps
    // the read inside it.
    T v{};
    if (a->spawn_data && at + sizeof v <= a->spawn_data_size) std::memcpy(&v, a->spawn_data + at, sizeof v);
    return v;
}

bool frozen_area() { return g_game_mode == game_mode_timed && g_area == area_frozen; }

void draw(actor* a) {
    light_apply_scene_light1();
    model_update_draw(a->model, a->pos, a->parts);
    light_apply_scene_light0();
}

void register_body(actor* a) {
    // The hit flag is cleared even for a dead body, but only one still marked alive goes on to be
    // registered, so a body killed this frame drops out.
    a->flags &= ~actor_hit_this_frame;
    if (!(a->flags & actor_alive)) return;
    actor_update_view_position(0.0f);   // its view position and its place in the collision list
}

} // namespace

void wandering_body_init(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    a->target_index = -1;
    a->focus_index = 255;
    const s8 kind = read_at<s8>(a, 0);
    const s8 variant = read_at<s8>(a, 1);
    // The variant is signed, so it is tested below 0 before the unsigned comparison. The size test
    // covers the last field read, four bytes at offset 20.
    if (!a->spawn_data || a->spawn_data_size < wandering_body_type_data || variant < 0 ||
        u32(variant) >= wandering_body_variants || zombie_radius(kind) == 0.0f) {
        wqTrace("wandering body: type data missing or kind %d / variant %d outside the tables; nothing made\n",
                s32(kind), s32(variant));
        actor_kill(a);
        return;
    }
    a->variant = variant;
    a->model.model_type = kind;
    a->timer2 = read_at<s16>(a, 2);
    a->path_value = read_at<s16>(a, 4);
    const s16 motion = read_at<s16>(a, 6);
    a->walk_distance = read_at<f32>(a, 8);
    a->walk_done = read_at<f32>(a, 12);
    a->jump_target[0] = read_at<f32>(a, 16);
    a->jump_target[1] = read_at<f32>(a, 20);
    // The mask keeps the random index within the four motions.
    a->model.motion_id = motion != 0 ? motion : wandering_body_motions[wqRand(0, 0x7fff) & 3];
    model_init(a->model, a->pos, a->parts);
    // It carries no word: whatever entry model_init took goes back at once.
    target_slot_remove(a);
    a->target_index = -1;
    a->model.model_flags |= model_flag_root_motion;
    a->draw_byte = draw_mode_body;
    // A random start keeps bodies that share a motion from moving in step.
    a->model.frame_counter = wqRand(0, 0x7fff);
    a->model.draw_bone = wandering_body_draw_part;
    // Shots test its parts; it is never a focus of the camera.
    a->flags |= actor_has_parts | actor_no_focus;
    // In the attract scene the body takes no part in collision, and its radius is not set here.
    if (g_scene == scene_attract)
        a->flags |= actor_no_collision;
    else
        a->radius = zombie_radius(kind);
    for (s32 p : limb_parts) a->parts[p].part_model = 0;
    a->resume_state = 0;
    // In the frozen area the body stands still from its spawn until the go flag releases it.
    a->task.update = frozen_area() ? wandering_body_frozen : wandering_body_alive;
}

u32 wandering_body_take_part_hits(actor* a) {
    u32 any = 0;
    for (u32 p = 0; p < actor_part_count; ++p) {
        actor_part& part = a->parts[p];
        if (!(part.part_flags & actor_part_hit_this_frame)) continue;
        any = 1;
        const u16 model = part_damage_entry(part_damage_row(a->model.model_type, s32(p)), 0);
        // Table values 0 to 2 are not taken as models and leave the part as it is; from 3 up the
        // value replaces the part's model.
        if (model > 2) part.part_model = model;
        effect_spawn_bone_spray_repeat(a, s32(p));
        effect_spawn_bone_splash(a, s32(p));
        // Only the mark for this frame is cleared. The player bits are read after it, and both
        // players are credited if both bits are set.
        part.part_flags &= ~actor_part_hit_this_frame;
        if (part.part_flags & actor_part_hit_player0) ++g_players[0].prop_shots;
        if (part.part_flags & actor_part_hit_player1) ++g_players[1].prop_shots;
    }
    return any;
}

void wandering_body_keep_in_box(actor* a) {
    // Taken before any turn and cut to 16 bits, since angle_y itself is not wrapped when it is
    // turned.
    const s32 yaw = s32(a->angle_y & 0xFFFF);
    bool x_clamped = false;
    if (a->pos[0] < a->walk_distance) {
        a->pos[0] = a->walk_distance;
        // Each bound turns the yaw away from one heading: 0x4000 at the low x, 0xC000 at the high
        // x, 0 at the low z and 0x8000 at the high z. At the low x a yaw of 0x3000 becomes 0x2F00
        // and one of 0x5000 becomes 0x5100. One turn is only 1/256 of a circle, so a body walking
        // into a bound is turned over many frames.
        a->angle_y += yaw < 0x4000 ? -bound_turn : bound_turn;
        x_clamped = true;
    } else if (a->pos[0] > a->walk_done) {
        a->pos[0] = a->walk_done;
        a->angle_y += yaw < 0xc000 ? -bound_turn : bound_turn;
        x_clamped = true;
    }
    if (x_clamped) return;
    if (a->pos[2] < a->jump_target[0]) {
        a->pos[2] = a->jump_target[0];
        a->angle_y += yaw < 0x8000 ? bound_turn : -bound_turn;
    } else if (a->pos[2] > a->jump_target[1]) {
        a->pos[2] = a->jump_target[1];
        a->angle_y += yaw < 0x8000 ? -bound_turn : bound_turn;
    }
}

void wandering_body_alive(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    if (frozen_area()) {
        // Latched, so the body still goes to the frozen state if the flag has dropped again; the
        // frozen state clears it on release.
        if (g_event_flags[flag_pause] == 1) a->resume_state = 1;
        if (a->resume_state) {
            draw(a);
            a->task.update = wandering_body_frozen;
            return;
        }
    }
    // The hit is looked at first, so a body struck on the very frame it should leave dies and is
    // counted instead of vanishing.
    if (!(a->flags & actor_hit_this_frame)) {
        if (g_camera_path_id == u32(s32(a->timer2)) && g_camera_path_frame >= a->path_value) {
            actor_kill(a);
            return;
        }
    } else {
        wandering_body_take_part_hits(a);
        // Cleared before register_body at the end of this same call, which then leaves the dead
        // body out. The rest of the frame still runs, so the body is drawn without a gap.
        a->flags &= ~actor_alive;
        ++g_defeat_count;
        motion_play(a->model, wandering_body_death_motion, 0, 5);
        a->task.update = wandering_body_dying;
    }
    // At 0x40 a frame a full circle of 0x10000 takes 1024 frames.
    if (a->variant == 1) a->angle_y += a->hp != 0 ? turn_step : -turn_step;
    // Nothing here moves the body forward; that is left to the root motion switched on at spawn.
    // The box is applied before the draw, so the body is shown inside its bounds.
    if (a->variant == 2) wandering_body_keep_in_box(a);
    draw(a);
    ++a->model.frame_counter;
    register_body(a);
}

void wandering_body_dying(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    draw(a);
    ++a->model.frame_counter;
    if (a->model.motion_frame >= motion_frame_count(a->model.motion_id)) {
        // Takes back the step just made, and the corpse state makes no further ones, so the body
        // keeps the last pose of the death motion.
        --a->model.frame_counter;
        a->timer = wandering_body_corpse_frames;
        effect_spawn_pool_under_actor(a);
        a->task.update = wandering_body_corpse;
    }
}

void wandering_body_corpse(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    if (frozen_area() && g_event_flags[flag_pause] == 1) {
        draw(a);
        a->task.update = wandering_body_frozen;
        return;
    }
    draw(a);
    // Sinks 0.04 a frame for 120 frames, 4.8 units in all, before the body is removed.
    a->pos[1] -= sink_step;
    if (--a->timer <= 0) actor_kill(a);
}

void wandering_body_frozen(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    // The frame counter is not advanced, so the pose holds still.
    draw(a);
    // Needs both the pause flag down and the go flag up; either one alone leaves the body frozen.
    if (g_event_flags[flag_pause] == 0 && g_event_flags[flag_go] == 1) {
        // Without this the alive state would see the latch and send the body straight back here.
        a->resume_state = 0;
        register_body(a);
        a->task.update = wandering_body_alive;
    }
}

void wandering_body_draw_part(const bone_tree_node* node) {
    if (!node || !g_model_bones || node->bone_id < 0 || u32(node->bone_id) >= actor_bone_count) return;
    const u32 model = g_model_bones[node->bone_id].part_model;
    // With this stage flag set, bone 2 is drawn at twice its size. The scale sits between push and
    // pop so that it does not carry over to the parts drawn after it.
    if (node->bone_id == 2 && (g_stage_mode_flags & 0x2)) {
        if (matrix_push(nullptr)) {
            matrix_scale(2.0f, 2.0f, 2.0f);
            model_draw(model);
            matrix_pop(1);
        }
        return;
    }
    // Our bone trees carry no attachment models, so the joints of the cleared limbs draw their
    // own model alone.
    model_draw(model);
}
