// Stand-ins for stage-actor modules that are not built yet: each does the least its callers
// need, and goes when its module arrives.
#include "actor_services.h"
#include "actor_record.h"
#include "framework_services.h"
#include "model_bank_tables.h"
#include "task_tree.h"

// Nobody has been rescued.
s16 g_stage_bonus_count[stage_id_count] = {};

// Object types of the actors end their objects until the actor classes arrive.
void actor_object_standin(task_header*) { task_end_current(); }

// Nothing spawned, nobody rescued.
u16 g_spawned_count = 0;
u16 g_rescue_count = 0;

// Bone trees: only the project's animated figure and its banner prop have one so far.
const bone_tree_node* g_bone_tree_table[bone_tree_kind_count] = {};
namespace {
struct project_trees {
    project_trees() {
        g_bone_tree_table[model_type_figure] = &figure_tree::root;
        g_bone_tree_table[model_type_banner] = &figure_tree::banner_root;
    }
} const g_project_trees;
} // namespace

namespace {
const bone_tree_node* find_bone_in(const bone_tree_node* node, s32 bone_id, u32 depth) {
    if (!node || depth > actor_bone_count) return nullptr;
    if (node->bone_id == bone_id) return node;
    for (s16 i = 0; i < node->child_count; ++i)
        if (const bone_tree_node* n = find_bone_in(node->children[i], bone_id, depth + 1)) return n;
    return nullptr;
}
} // namespace

const bone_tree_node* actor_find_bone(s32 bone_id) {
    if (!g_current_actor) return nullptr;
    const s16 kind = actor_kind(*g_current_actor);
    if (kind < 0 || u32(kind) >= bone_tree_kind_count) return nullptr;
    return find_bone_in(g_bone_tree_table[kind], bone_id, 0);
}

// No kind has body-part rows yet: bones get no hit spheres.
const enemy_part_row* enemy_part_table_row(s32, s32) { return nullptr; }

// No shadows yet.
void actor_draw_shadow(actor*) {}

u32 g_zombie_near_flag = 0;
s32 g_chosen_model = -1;
