// Node-tree animator: a lighter, single-track animator of a bone tree for a few stage actors
// (a large creature of ten linked nodes among them). The animator record and its node records
// live in the actor's own work block; the actor sets the motion, initialises the animator,
// starts motions with a blend, advances the counter once per update and draws it once a frame.
// It shares the bone trees and the motion data of the skeletal models (the tree index is also
// the motion's model type) and draws each node through the actor's draw hook.
//
// The owning actor is g_current_actor. Motion frames wrap at the motion's frame count N (a
// motion of no frames stays on frame 0); a frame that cannot be had keeps the pose; a blend
// length is clamped to 1..127; angle conversions saturate. Main thread only.
#pragma once

#include <cstddef>

#include "wq_types.h"

struct bone_tree_node;

constexpr u32 model_node_capacity = 32;   // node records by node id

// Draw modes.
enum : u32 {
    node_draw_walker_mask = 0x3,     // 2 pose only, 3 pose into each node's matrix, 0 and 1 draw through the hook
    node_draw_root_motion = 0x10,
    node_draw_root_motion_keep_xz = 0x20,   // root motion leaves the actor's x and z alone
};
// Flags.
enum : u8 {
    node_blending = 0x1,
    node_blend_finished = 0x4,
};

struct model_node_anim {
    s32 counter;            // advanced by the owner
    s32 motion_frame;
    s32 motion_id;
    s8 blend_length;
    u8 flags;
    f32 root_blend_start[3];
    u8 ended;               // cleared on every advance
    s16 tree_index;         // the bone tree and the motion's model type
    u32 draw_mode;
    f32 root[3];
};

struct model_node_record {
    u32 model_id;
    s32 angles[3];
    s32 blend_from[3];
    f32 matrix[16];
    s32 class_word;         // 33
};

// The creature's node models by variant (the actor's selection word) for nodes 0..9.
extern const u32 model_node_variant_models[2][10];

// Stitch data of a node (creature data; null = the node is not stitched): source positions in
// the neighbour node's space, written into the node model's marked whole vertices.
struct model_node_stitch {
    const f32* positions;   // count x 3 floats, in the neighbour's space
    const u16* vertices;    // count whole-vertex numbers of the node model, in walk order, rising
    s8 neighbour;           // node id
    s8 count;
};
extern const model_node_stitch* g_model_node_stitches[10];

// Seams between the creature's middle nodes (2..6) follow one frame behind: while the actor's
// phase word is 0, each of these nodes first takes the positions kept on the previous frame for
// its vertices on the carry list, then keeps the positions of the vertices on its own keep list
// for the next frame. Kept positions are held in the space of the node matrices (the node's
// matrix applied), so a position kept by one node lands in the same place on another.
constexpr u32 model_node_carry_slots = 35;
constexpr u32 model_node_carry_first = 2;
constexpr u32 model_node_carry_last = 6;

// Carry entry i: whole vertex `vertex` of node `node`'s model takes kept slot i. Node 0 marks
// an unused entry; any other node outside 2..6 refuses the list.
struct model_node_carry_entry {
    u8 node;
    u8 reserved;
    u16 vertex;
};
static_assert(sizeof(model_node_carry_entry) == 4);
static_assert(offsetof(model_node_carry_entry, node) == 0);
static_assert(offsetof(model_node_carry_entry, vertex) == 2);

// Keep entry: the position of whole vertex `vertex` of the node's model goes into kept slot `slot`.
struct model_node_keep_entry {
    u16 vertex;
    u8 slot;
    u8 reserved;
};
static_assert(sizeof(model_node_keep_entry) == 4);
static_assert(offsetof(model_node_keep_entry, vertex) == 0);
static_assert(offsetof(model_node_keep_entry, slot) == 2);

struct model_node_keep_list {
    const model_node_keep_entry* entries;   // count entries; nothing past them is read
    u32 count;
};

struct model_node_kept {
    f32 position[model_node_carry_slots][3];
    u8 valid[model_node_carry_slots];   // a slot never kept carries nothing
};

// Creature data (null = none). A list naming a vertex past the node model's whole vertices or
// a slot past the store is refused whole (traced) for that node and frame: nothing is written.
extern const model_node_carry_entry* g_model_node_carry;   // model_node_carry_slots entries
extern const model_node_keep_list* g_model_node_keeps[10];
extern model_node_kept g_model_node_kept;

void model_node_set_motion(model_node_anim& anim, s32 motion_id);
void model_node_init(model_node_anim& anim, const f32* position, model_node_record* nodes);
void model_node_play_motion(model_node_anim& anim, s32 motion_id, s32 start_frame, s32 blend_frames);
void model_node_draw(model_node_anim& anim, const void* unused, model_node_record* nodes);

void model_node_advance(model_node_anim& anim);
void model_node_draw_hook(const bone_tree_node* node);
void model_node_blend_rotation(const s32 from[3], const s32 to[3], f32 t, s32 out[3]);
