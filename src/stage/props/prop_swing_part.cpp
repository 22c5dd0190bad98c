#include "prop_swing_part.h"

#include <cstring>

#include "camera_slots.h"
#include "collision_manager.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "prop_record.h"
#include "prop_services.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "task_tree.h"
#include "wq_kernel.h"

namespace {

struct part_place {
    f32 offset[3];
    s32 angles[3];
};

constexpr part_place part_places[prop_swing_part_count] = {
    { { 3.3746f, 2.8066f, 6.2586f }, { -1043, -855, 0 } },
    { { 3.7102f, 2.6641f, 0.0f }, { -1043, 0, 0 } },
    { { 3.5059f, 2.8066f, -6.3211f }, { 1150, 917, 0 } },
};

constexpr s32 section_limit = 11;
constexpr u32 shot_cue = 0x1D16A9, crash_cue = 0x4316A9;
constexpr f32 fall_gravity = 0.006805f;
constexpr s32 fall_turn = 0x200;
constexpr f32 crash_height = -25.0f;
constexpr u32 end_marks = 0x80008000u;   // ended, no collision, as every prop that ends

// The inline section rule on the part's own byte pair.
bool section_passed(prop_swing_part& part) {
    const u8 now = u8(g_script_section);
    if (part.section == now) return false;
    const s32 changes = s32(u8(part.section_changes)) + 1;
    if (changes > section_limit) return true;
    part.section_changes = s8(changes);
    part.section = now;
    return false;
}

// A part holds no word and no word-target entry, so ending it is the marks and the task's end.
void part_end(prop_swing_part& part) {
    part.head.flags = (part.head.flags & ~prop_flag_alive) | end_marks;
    task_end_current();
}

void register_shot(prop_swing_part& part) {
    const f32* v = camera_displayed_view();
    actor& a = part.head;
    const f32* w = part.world_pos;
    for (u32 c = 0; c < 3; ++c) a.view_pos[c] = w[0] * v[c] + w[1] * v[4 + c] + w[2] * v[8 + c] + v[12 + c];
    std::memcpy(a.aim_point, a.view_pos, sizeof a.aim_point);
    std::memcpy(a.hit_pos, w, sizeof a.hit_pos);
    std::memcpy(a.ground_pos, w, sizeof a.ground_pos);
    collide_register_body(&a);
}

} // namespace

void prop_swing_parts_create(prop_record* parent) {
    for (u32 i = 0; i < prop_swing_part_count; ++i) {
        task_header* t = task_create(prop_swing_part_run, sizeof(prop_swing_part));
        if (!t) return;   // the task heap traced it
        task_clear_work(t);
        prop_swing_part* part = reinterpret_cast<prop_swing_part*>(t);
        // The registries' "none" marks, as every prop has them.
        part->head.target_index = -1;
        part->head.focus_index = 255;
        part->head.near_rank = 16;
        part->head.flags = prop_flags_new;
        part->head.radius = prop_swing_part_radius;
        part->parent = actor_ref_to(&parent->head);
        part->index = s16(i);
        part->section = u8(g_script_section);
        part->section_changes = 0;
        std::memcpy(part->offset, part_places[i].offset, sizeof part->offset);
        std::memcpy(part->angles, part_places[i].angles, sizeof part->angles);
    }
}

prop_record* prop_swing_part_parent(const prop_swing_part* part) {
    actor* a = actor_ref_get(part->parent);
    return a ? prop_of(&a->task) : nullptr;
}

void prop_swing_part_run(task_header* task) {
    prop_swing_part& part = *reinterpret_cast<prop_swing_part*>(task);
    if (section_passed(part)) part_end(part);
    const prop_record* parent = prop_swing_part_parent(&part);
    if (!parent) {
        // Its place comes from the parent's draw: without it there is nowhere to hang or fall.
        part_end(part);
        return;   // outside a task walk part_end comes back
    }
    u32& flags = part.head.flags;
    if ((flags & prop_flag_hit) && !part.falling) {
        prop_count_shot(flags, 1);
        flags &= ~prop_flag_hit;
        sound_play_cue(shot_cue);
        spark_spawn(prop_shot_player(flags), part.head.view_pos[2], part.world_pos[2], 1.0f);
        part.falling = 1;
    }
    flags &= ~prop_flag_hit;
    if (part.falling) {
        part.angles[2] = prop_angle_add(part.angles[2], -fall_turn);
        part.fall_speed -= fall_gravity;
        part.offset[1] += part.fall_speed;
    }

    // The parent's draw saved where its pivot is in view space; the part hangs from it.
    if (matrix_push(parent->world_matrix)) {
        matrix_translate(part.offset[0], part.offset[1], part.offset[2]);
        matrix_rotate_z(part.angles[2]);
        matrix_rotate_y(part.angles[1]);
        matrix_rotate_x(part.angles[0]);
        model_draw(prop_swing_part_model);
        f32 view_at[3];
        matrix_get_position(view_at);
        matrix_pop(1);
        const f32* w = camera_displayed_world();
        for (u32 c = 0; c < 3; ++c)
            part.world_pos[c] = view_at[0] * w[c] + view_at[1] * w[4 + c] + view_at[2] * w[8 + c] + w[12 + c];
    }
    if (part.world_pos[1] < crash_height) {
        explosion_spawn(part.world_pos[0], part.world_pos[1], part.world_pos[2]);
        sound_play_cue(crash_cue);
        task_end_current();
        return;
    }
    register_shot(part);
}
