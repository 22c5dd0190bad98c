// Lookups the model content tests share: the models a bone tree draws, and whether the bank's
// tables define a model group or a motion set.
#pragma once

#include <gtest/gtest.h>

#include <set>

#include "model_bank_tables.h"
#include "motion_bank.h"
#include "skeletal_model.h"

namespace model_lookups {

// Every model a bone tree draws (nodes with a bone), walked no deeper than the trees we author.
inline void tree_models(const bone_tree_node* node, std::set<u32>& out, u32 depth = 0) {
    if (!node) return;
    if (depth >= 32) {
        ADD_FAILURE() << "a bone tree deeper than 32 nodes";
        return;
    }
    if (node->bone_id > 0) out.insert(node->model_id);
    for (s16 i = 0; i < node->child_count; ++i) tree_models(node->children[i], out, depth + 1);
}

inline bool group_defined(u32 group) {
    for (const model_group_def& g : model_group_defs)
        if (g.group == group) return true;
    return false;
}

inline bool set_defined(u16 set) {
    for (const motion_set_def& d : motion_set_defs)
        if (d.set == set) return true;
    return false;
}

} // namespace model_lookups
