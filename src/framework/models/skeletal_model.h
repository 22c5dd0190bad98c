// Skeletal character models: a tree of bones of a model type (the actor's kind), each bone
// drawing one bank model at its own matrix. The model_state record lives in the actor, the bone
// records are the actor's parts. The actor sets its type and first motion, calls model_init
// once, starts motions (motion_tracks.h), advances the frame counters itself and calls
// model_update_draw once per drawn frame, which advances the tracks, poses the root (with root
// motion, which moves the actor), poses and draws every bone, keeps each bone's matrix and hit
// point, steps the attachment channels and draws the extra parts.
//
// The owning actor is g_current_actor (its position, angles, flags and focus points); the
// model and its bones are current while an update runs (motion_tracks.h). The caller's top of
// the matrix stack holds the view when it calls model_update_draw. Main thread only.
#pragma once

#include "model_state.h"
#include "wq_types.h"

struct actor_part;
struct bone_tree_node;

constexpr s16 model_part_first_extra = 36;   // part ids from here are drawn at a bone
constexpr u32 model_part_table_size = 96;
constexpr u32 model_id_last = 10272;

struct model_part_entry {
    s16 bone;
    u32 model_id;
};
// By part id: ids below 36 replace a bone's model, the others are extra parts drawn at a bone.
extern model_part_entry g_part_table[model_part_table_size];

void model_init(model_state& model, const f32* position, actor_part* bones);
void model_initial_pose(model_state& model, const f32* position, actor_part* bones);
void model_update_draw(model_state& model, const f32* position, actor_part* bones);
void model_update(model_state& model, actor_part* bones);

void model_apply_part_list(model_state& model);
void model_draw_part_list(const s16* list);           // the extra parts, with the second light pair
const s16* model_list_end(const s16* list);           // the terminating negative entry; the list itself when null

void model_draw_bone_default(const bone_tree_node* node);
void model_draw_extra_parts(const s16* list);
u32 model_bone_hidden(const model_state& model, s32 bone_id);
f32 model_type_scale(s32 model_type);                 // 0.6 type 30, 0.7 type 31, 0.9 types 32..56, else 1

// Turns the top by x, y, z angles in a rotation order (0 x, y, z ... 5 z, y, x; other values 5).
void model_rotate_ordered(u32 order, s32 x, s32 y, s32 z);
