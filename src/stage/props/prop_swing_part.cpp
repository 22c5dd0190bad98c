#include "prop_swing_part.h"

#include <cstring>

#include "prop_record.h"
#include "stage_services.h"
#include "task_tree.h"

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
