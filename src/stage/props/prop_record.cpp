#include "prop_record.h"

#include <cstring>

#include "camera_slots.h"
#include "collision_manager.h"
#include "game_state.h"
#include "prop_services.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "task_tree.h"

prop_record* prop_new(task_update_fn update) { return prop_new_sized(update, sizeof(prop_record)); }

prop_record* prop_new_sized(task_update_fn update, u32 size) {
    if (size < sizeof(prop_record)) return nullptr;
    task_header* t = task_create(update, size);
    if (!t) return nullptr;   // the task heap traced it
    task_clear_work(t);
    prop_record* p = prop_of(t);
    // The registries' "none" marks: a cleared 0 would name entry 0 of each table.
    p->head.target_index = -1;
    p->head.focus_index = 255;
    p->head.near_rank = 16;
    p->head.draw_scale = 1.0f;
    p->head.flags = prop_flags_new;
    p->model = -1;
    p->second_model = -1;
    p->section = u8(g_script_section);
    return p;
}

bool prop_section_passed(prop_record* p, s32 limit) { return section_rule_passed(p->section, p->section_changes, limit); }

bool section_rule_passed(u8& section, s8& section_changes, s32 limit) {
    const u8 now = u8(g_script_section);
    if (section == now) return false;
    // The byte counts unsigned up to 254, so limits past a signed byte's range still end the
    // prop; 0xFF is the -1 of a prop that lives one change more than its limit.
    const u8 seen = u8(section_changes);
    const s32 changes = seen == 0xFF ? 0 : s32(seen) + 1;
    if (changes > limit) return true;
    section_changes = s8(u8(changes < 0xFE ? changes : 0xFE));
    section = now;
    return false;
}

void prop_register_shot(prop_record* p, const f32 point[3]) {
    // The displayed camera's view, which is also the top of the matrix stack while the task
    // walk runs, so a prop registering inside its own draw push is still placed right.
    const f32* v = camera_displayed_view();
    actor& a = p->head;
    for (u32 c = 0; c < 3; ++c) a.view_pos[c] = point[0] * v[c] + point[1] * v[4 + c] + point[2] * v[8 + c] + v[12 + c];
    std::memcpy(a.aim_point, a.view_pos, sizeof a.aim_point);
    std::memcpy(a.hit_pos, point, sizeof a.hit_pos);
    std::memcpy(a.ground_pos, p->position, sizeof a.ground_pos);
    collide_register_body(&a);
}

void prop_register_at_height(prop_record* p, f32 height) {
    const f32 point[3] = { p->position[0], p->position[1] + height, p->position[2] };
    prop_register_shot(p, point);
}

void prop_keep_view(prop_record* p) { std::memcpy(p->head.prev_view_pos, p->head.view_pos, sizeof p->head.prev_view_pos); }

bool prop_react_to_shot(prop_record* p, u32 cue, f32 spark_scale, bool once, bool award) {
    u32& flags = p->head.flags;
    if (!(flags & prop_flag_hit) || (flags & prop_flag_done)) return false;
    prop_count_shot(flags, award ? 1u : 0u);
    if (cue) sound_play_cue(cue);
    const u32 player = prop_shot_player(flags);
    if (spark_scale > 0.0f) spark_spawn_at_aim(player, p, spark_scale);
    else flash_spawn_at_aim(player, p);
    if (once) flags |= prop_flag_done;
    else flags &= ~prop_flag_hit;
    return true;
}
