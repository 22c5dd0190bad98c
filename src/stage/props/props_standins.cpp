// Stand-ins for the prop modules being built: each section does the least its callers need and
// goes when its module arrives.
#include "box_rewards.h"
#include "items.h"
#include "lantern.h"
#include "model_tree.h"
#include "prop_kinds.h"
#include "prop_record.h"
#include "prop_services.h"
#include "stage_lights.h"
#include "task_tree.h"


// ---- Model trees, debris and flipbook effects ------------------------------------------
const model_tree_def* model_tree_get(s32) { return nullptr; }
void model_tree_draw(model_tree_anim*) {}
void model_tree_draw_scaled(model_tree_anim*, f32) {}
void model_tree_draw_alt_lights(model_tree_anim*) {}
void model_tree_draw_capture(model_tree_anim*, s8, s32) {}
void model_tree_draw_override(model_tree_anim*, s32) {}
const f32* model_tree_key_positions(const model_tree_anim*, s32) { return nullptr; }
const s16* model_tree_key_angles(const model_tree_anim*, s32) { return nullptr; }
void model_tree_node_transform(const model_tree_anim*, const model_tree_node*) {}
s32 model_tree_frame_count(const model_tree_anim*) { return 0; }
bool model_tree_ready(const model_tree_anim*) { return false; }
void debris_spawn(const prop_record*) {}
void spark_spawn_at_aim(u32, const prop_record*, f32) {}
void spark_spawn(u32, f32, f32, f32) {}
void flash_spawn_at_aim(u32, const prop_record*) {}
void blast_spawn(const prop_record*) {}
void explosion_spawn(f32, f32, f32) {}

// ---- Items, item boxes and rewards ------------------------------------------------------
const item_model_entry g_item_models[item_model_entry_count] = {};
s32 item_kind_choose(s32) { return 1; }
void prop_drop_choose(prop_record*, s32) {}
void item_apply_effect(s32) {}
void item_kind_choose_reset() {}
s32 g_prop_item_count[22] = {};
void prop_item_counts_reset() {}
void box_reward_give(prop_record*) {}
void reward_life_spawn(const prop_record*) {}
void reward_item_spawn(const prop_record*, s32) {}
void reward_life_run(task_header*) { task_end_current(); }
void reward_item_run(task_header*) { task_end_current(); }
void reward_set_run(task_header*) { task_end_current(); }
void prop_create_item_box(actor*) {}
void item_box_run(task_header*) { task_end_current(); }

// ---- Prop spawner and kinds -------------------------------------------------------------
void prop_spawn_run(task_header*) { task_end_current(); }
void prop_create(actor*) {}

