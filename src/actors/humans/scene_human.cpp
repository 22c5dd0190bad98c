// Scene humans: the model a character is drawn as, the part list from the event data, the end
// test on the stage timeline, the six behaviours and the drawing with the part extras.
#include "scene_human.h"

#include <cstring>

#include "actor_class.h"
#include "actor_record.h"
#include "actor_registry.h"
#include "actor_services.h"
#include "actor_toolbox.h"
#include "camera_slots.h"
#include "event_tables.h"
#include "framework_services.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "model_channels.h"
#include "motion_tracks.h"
#include "scene_lights.h"
#include "skeletal_model.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

// Runs a story character from spawn to removal. Spawning checks the event record, copies it into a
// heap block, sets up the model and installs one per-frame update chosen by the behaviour number.
// Each update tests for the end first, then changes motion, position or the frozen flag, and
// draws; the draw also steps the animation frame unless the block is frozen. The running actor is
// published in g_current_actor, which the per-bone hook reads to know whose extras to add.
constexpr f32 gravity = 0.027222222f;
// One eighth of the value above. Both are amounts per update call, not per second, so fall times
// depend on the frame rate.
constexpr f32 slow_gravity = 0.0034027777f;

task_update_fn const behaviours[human_behaviour_count] = {
    human_update_play, human_update_hold, human_update_hold_release,
    human_update_drop, human_update_walk, human_update_fall,
};

// The path must match exactly, but the frame may already have passed, so a skipped frame is not
// missed. Once the camera is on another path the answer is false again.
bool path_at(s32 path, s32 frame) { return s32(g_camera_path_id) == path && g_camera_path_frame >= frame; }

// The last frame of the motion: the pose holds there.
void hold_last_pose(actor* a, human_block& b) {
    if (a->model.frame_counter == motion_frame_count(a->model.motion_id) - 1) b.frozen = 1;
}

// The frame's opening: the end test, then the actor is current. False when it ended (a
// stand-alone call in a test; in a walk human_end does not return).
bool open_frame(actor* a, u32 path_only) {
    if (!human_block_of(a) || human_end_reached(a, path_only)) {
        human_end(a);
        return false;
    }
    g_current_actor = a;
    return true;
}

// The acceleration itself grows by g each call, so the drop speeds up faster than under a constant
// pull: after three calls from rest accel is -3g, vel -6g and the height has changed by -10g.
// Callers must zero vel[1] and accel[1] first. Landing clamps to the ground, lets the pose run
// again and sets step 2, which stops further calls.
void fall_step(actor* a, human_block& b, f32 g) {
    a->accel[1] -= g;
    a->vel[1] += a->accel[1];
    a->pos[1] += a->vel[1];
    if (a->pos[1] > g_ground_height) return;
    a->pos[1] = g_ground_height;
    b.frozen = 0;
    a->step = 2;
}

} // namespace

human_block* human_block_of(const actor* a) { return a ? static_cast<human_block*>(a->class_block) : nullptr; }

s16 human_pick_model(s32 character, u32* out_substituted) {
    *out_substituted = 0;
    // The special mode decides alone: the stage mode flags below are not looked at while it is on.
    if (game_is_special_mode()) {
        if (u32(character) == g_opponent_ids[0]) {
            *out_substituted = 1;
            return s16(g_opponent_ids[2]);
        }
        return s16(character);
    }
    // Bit 0x40 wins when both bits are set: character 57 then becomes 7, not 52.
    if (g_stage_mode_flags & 0x40) {
        if (character == 57) return *out_substituted = 1, s16(7);
        if (character == 58) return *out_substituted = 1, s16(8);
    } else if (g_stage_mode_flags & 0x80) {
        if (character == 57) return *out_substituted = 1, s16(52);
        if (character == 58) return *out_substituted = 1, s16(33);
    }
    return s16(character);
}

const s16* human_part_list_at(u32 address) {
    if (address == 0) return nullptr;
    const u32 words = event_words_available(address);
    const s16* list = words ? static_cast<const s16*>(event_address(address)) : nullptr;
    if (!list) {
        wqTrace("human: part list address %08x does not resolve; no part list\n", address);
        return nullptr;
    }
    // A word holds two 16-bit entries, so 10 available words allow 20 entries, while 40 words
    // would allow 80 and are cut to 64. The scan therefore stays inside the loaded data.
    const u32 entries = words * 2 < human_part_list_limit ? words * 2 : human_part_list_limit;
    for (u32 i = 0; i < entries; ++i)
        if (list[i] < 0) return list;
    wqTrace("human: the part list at %08x has no end within %u entries; no part list\n", address, entries);
    return nullptr;
}

u32 human_end_reached(const actor* a, u32 path_only) {
    const human_block* b = human_block_of(a);
    // An actor without its block counts as ended, so callers need no separate null case.
    if (!b) return 1;
    if (!path_only && (b->spawn_flags & human_spawn_flag_event_end)) {
        // A flag number outside 0..255 never ends the human this way, and the flag must be exactly
        // 1.
        const s32 flag = b->data.end_path;
        return flag >= 0 && flag < 256 && g_event_flags[flag] == 1 ? 1 : 0;
    }
    return path_at(b->data.end_path, b->data.end_frame) ? 1 : 0;
}

// Also serves the failed spawns, so it copes with a missing block. The block pointer is cleared
// before the block is freed, and ending the task comes last because that call may not return.
void human_end(actor* a) {
    if ((a->aux_flags & actor_aux_has_target_index) && a->target_index != -1) target_slot_remove(a);
    model_free_channels(*a);
    if (human_block* b = human_block_of(a)) {
        a->class_block = nullptr;
        task_free_block(b);
    }
    a->flags = (a->flags & ~actor_alive) | actor_ended;
    task_end_current();
}

void human_init(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    // Set before the first possible failure, since human_end reads it to decide whether a target
    // slot must be given back.
    a->target_index = -1;
    a->focus_index = 255;
    if (!a->spawn_data || a->spawn_data_size < human_type_data) {
        wqTrace("human: its %u bytes of type data do not lie in the event data; nothing made\n", unsigned(human_type_data));
        human_end(a);
        return;
    }
    human_block* b = static_cast<human_block*>(task_alloc_block(sizeof(human_block)));
    if (!b) {
        human_end(a);
        return;
    }
    // Only 22 bytes are copied into the 24-byte record, so the zeroing also settles its padding,
    // along with the wait count and the frozen flag.
    std::memset(b, 0, sizeof *b);
    std::memcpy(&b->data, a->spawn_data, human_type_data);
    b->spawn_flags = a->flags;
    // Attached before the behaviour check, so that human_end frees the block if the check fails.
    // The check in turn guards the index into the behaviours table.
    a->class_block = b;
    if (b->data.behaviour < 0 || b->data.behaviour >= human_behaviour_count) {
        wqTrace("human: behaviour %d is outside 0..5; nothing made\n", s32(b->data.behaviour));
        human_end(a);
        return;
    }
    a->variant = b->data.behaviour;

    u32 substituted = 0;
    a->model.model_type = human_pick_model(b->data.character, &substituted);
    a->model.motion_id = b->data.first_motion;
    model_init(a->model, a->pos, a->parts);
    a->model.model_flags |= 0x4;
    const s16 type = a->model.model_type;
    const s32 motion = a->model.motion_id;
    if ((type == 83 && motion == 219) || (type == 84 && motion == 224)) a->model.model_flags |= 0x8;
    if (type == 83 && motion == 221) human_flock_spawn();
    // Here hp carries the starting animation frame: 50 starts at frame 50, and -1 asks for a
    // random one.
    a->model.frame_counter = a->hp == -1 ? s32(u16(wqRand(0, 0x7fff))) : a->hp;
    a->model.draw_bone = human_part_draw_hook;
    a->model.part_list = human_part_list_at(b->data.part_list);
    if (substituted) model_apply_mode_variant(a->model);
    model_apply_part_list(a->model);
    // Comes after the part list is applied, so this blanking of part 2 has the last word.
    if (g_scene == 10 && type == 68) {
        a->parts[2].part_model = 0;
        a->parts[2].part_size = 0.0f;
    }
    if (g_scene == 11 && type == 65 && a->model.frame_counter == 0 && motion == 238) human_flare_spawn();

    task_update_fn update = behaviours[b->data.behaviour];
    if (b->data.behaviour == 0 && b->data.delay != 0) update = human_update_delayed;
    if (b->data.behaviour == 2 || b->data.behaviour == 3) b->frozen = 1;
    // Stored before the direct call, because the delayed update may replace it on that very call;
    // storing it afterwards would undo the switch. The call makes the human act and draw in the
    // frame it is created.
    a->task.update = update;
    update(task);
}

void human_update_play(task_header* task) {
    actor* a = actor_of(task);
    if (!open_frame(a, 0)) return;
    human_draw(a);
}

void human_update_delayed(task_header* task) {
    actor* a = actor_of(task);
    if (!open_frame(a, 0)) return;
    human_block& b = *human_block_of(a);
    // The count is compared before it is raised: with a delay of 3 the calls see 0, 1, 2 and 3, so
    // the new motion starts on the fourth, the first being the one made by human_init.
    if (b.wait_count++ >= b.data.delay) {
        motion_play(a->model, b.data.hold_a, 0, b.data.hold_b);
        a->task.update = human_update_play;
    }
    human_draw(a);
}

void human_update_hold(task_header* task) {
    actor* a = actor_of(task);
    if (!open_frame(a, 0)) return;
    human_block& b = *human_block_of(a);
    if (path_at(b.data.hold_a, b.data.hold_b)) b.frozen = 1;
    human_draw(a);
}

void human_update_hold_release(task_header* task) {
    actor* a = actor_of(task);
    if (!open_frame(a, 0)) return;
    human_block& b = *human_block_of(a);
    // The pose starts frozen. The hold is tested after the release and wins when both hold true:
    // on one path with release at 100 and hold at 160, the motion plays from 100 to 159 and is
    // held from 160.
    if (path_at(b.data.release_path, b.data.release_frame)) b.frozen = 0;
    if (path_at(b.data.hold_a, b.data.hold_b)) b.frozen = 1;
    human_draw(a);
}

void human_update_drop(task_header* task) {
    actor* a = actor_of(task);
    if (!open_frame(a, 0)) return;
    human_block& b = *human_block_of(a);
    if (a->step == 0) {
        a->vel[1] = a->accel[1] = 0.0f;
        a->step = 1;
    }
    // The pose has been frozen since human_init, so the body falls in its starting pose and the
    // motion runs on from the landing.
    if (a->step == 1) fall_step(a, b, gravity);
    human_draw(a);
    hold_last_pose(a, b);
}

void human_update_walk(task_header* task) {
    actor* a = actor_of(task);
    if (!open_frame(a, 0)) return;
    human_block& b = *human_block_of(a);
    if (a->step == 0) {
        a->timer = 39;
        a->vel[0] = 0.6462512f;
        a->vel[1] = 0.0f;
        a->vel[2] = 0.6135011f;
        a->step = 1;
    }
    if (a->step == 1) {
        a->pos[0] += a->vel[0];
        a->pos[2] += a->vel[2];
        // The timer is tested before it drops, so the calls see 39 down to 0 and the body moves 40
        // times, about 25.85 along x and 24.54 along z.
        if (a->timer-- <= 0) a->step = 2;
    }
    human_draw(a);
    hold_last_pose(a, b);
}

void human_update_fall(task_header* task) {
    actor* a = actor_of(task);
    // The 1 makes the end test ignore the event flag, so this behaviour ends by the camera path
    // even when spawned with the event-end flag.
    if (!open_frame(a, 1)) return;
    human_block& b = *human_block_of(a);
    if (a->step == 0 && a->model.frame_counter >= 50) {
        a->vel[1] = a->accel[1] = 0.0f;
        a->step = 1;
    }
    if (a->step == 1) fall_step(a, b, slow_gravity);
    // Must stay between the fall and the draw. Landing clears frozen, and if the motion is already
    // on its last frame the draw would step the counter past it, where the equality test no longer
    // matches.
    hold_last_pose(a, b);
    human_draw(a);
}

void human_draw(actor* a) {
    human_block* b = human_block_of(a);
    // This stage flag hides the model alone; the effects below still start and the animation frame
    // still advances.
    if (!(g_stage_flags & 0x20)) {
        light_apply_scene_light1();
        model_update_draw(a->model, a->pos, a->parts);
        light_apply_scene_light0();
    }
    const s16 type = a->model.model_type;
    if (type == 85) {
        if (a->model.motion_id == 149 && (g_scene_timer & 7) == 0 && g_camera_path_frame < 315) human_burst_spawn(a);
        if (a->model.motion_id == 147 && g_camera_path_frame == 349) human_blast_spawn(a);
    } else if (type == 83) {
        // Drawn at a fixed place that takes nothing from the actor's own position.
        if (matrix_push(nullptr)) {
            matrix_translate(1595.64f, 600.0f, -200.18f);
            matrix_rotate_y(0xdc51);
            matrix_rotate_x(0x4000);
            model_draw(5105);
            matrix_pop(1);
        }
    }
    if (b && !b->frozen) ++a->model.frame_counter;
}

void human_part_draw_hook(const bone_tree_node* node) {
    model_draw_bone_default(node);
    actor* a = g_current_actor;
    if (!node || !a) return;
    const s32 part = node->bone_id;
    const s16 type = a->model.model_type;
    const s32 motion = a->model.motion_id;
    const s32 frame = a->model.frame_counter;
    const u32 k50 = g_frame_count % 50;
    // Frames 1, 2 and 3 draw with 1.0, 0.7 and 0.4, and the drop starts with the first of them.
    if ((type == 66 || type == 67) && (motion == 232 || motion == 233) && part == 5 && frame >= 1 && frame <= 3) {
        model_draw_alpha(3687, 1.0f - f32(frame - 1) * 0.3f);
        if (frame == 1) human_drop_spawn();
    }
    if (type == 49 && motion == 618 && part == 1) model_draw(3955);
    // The extras from here on cycle with the global frame count, not the motion's frame, so they
    // keep moving while the pose is frozen. This one runs through models 2572 to 2671.
    if (type == 83 && part == 1) model_draw(2572 + g_frame_count % 100);
    if (type == 84 && part == 27) model_draw(899 + k50);
    if (type == 85) {
        if (part == 4 || part == 6) model_draw(1040 + k50);
        if (part == 11) model_draw(977 + k50);
        if (part == 13) model_draw(1091 + k50);
    }
}
