// Lookups in the body-part tables and the bone trees.
#include "actor_record.h"
#include "actor_services.h"
#include "enemy_part_tables.h"
#include "framework_services.h"

namespace {

// No list is this long; a list without its end row stops here.
constexpr s32 enemy_part_row_limit = 512;

// Kinds without rows of their own borrow these kinds' rows.
s32 fallback_kind(s32 kind) { return kind == 13 ? 11 : 7; }

const enemy_part_row* find_model(const enemy_part_row* list, u32 model_id) {
    if (!list) return nullptr;
    for (s32 i = 0; i < enemy_part_row_limit && list[i].model_id != enemy_part_list_end; ++i)
        if (list[i].model_id == model_id) return &list[i];
    return nullptr;
}

const bone_tree_node* find_below(const bone_tree_node* node, s32 bone_id, u32 depth) {
    if (!node || depth > actor_bone_count) return nullptr;
    for (s16 i = 0; i < node->child_count; ++i) {
        const bone_tree_node* child = node->children[i];
        if (!child) continue;
        if (child->bone_id == bone_id) return child;
        if (const bone_tree_node* n = find_below(child, bone_id, depth + 1)) return n;
    }
    return nullptr;
}

} // namespace

const enemy_part_row* enemy_part_table_row(s32 kind, s32 row) {
    const enemy_part_row* list = enemy_part_list(kind);
    if (!list || row < 0 || row >= enemy_part_row_limit) return nullptr;
    for (s32 i = 0; i < row; ++i)
        if (list[i].model_id == enemy_part_list_end) return nullptr;
    return list[row].model_id == enemy_part_list_end ? nullptr : &list[row];
}

const enemy_part_row* enemy_part_row_for_model(s32 kind, u32 model_id) {
    const enemy_part_row* list = enemy_part_list(kind);
    if (!list) list = enemy_part_list(fallback_kind(kind));
    return find_model(list, model_id);
}

// The root is the model's origin, not a part: the search starts at its children.
const bone_tree_node* actor_find_bone(s32 bone_id) {
    if (!g_current_actor) return nullptr;
    const s16 kind = actor_kind(*g_current_actor);
    if (kind < 0 || u32(kind) >= bone_tree_kind_count) return nullptr;
    return find_below(g_bone_tree_table[kind], bone_id, 0);
}
