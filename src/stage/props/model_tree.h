// Model trees: stage scenery that moves in pieces (doors, shutters, a box's lid, wreckage) is
// a small fixed hierarchy of bank models placed each frame by a keyframed motion. The game
// holds 30 trees by tree id; a prop keeps one animation record, advances its frame itself and
// calls a draw entry inside its own matrix push; nothing here advances time.
//
// A tree motion (a motion id of the motion bank, kind "tree") holds a 4-byte header, then keys
// of model_tree_key_stride(nodes) bytes: the positions (three f32) of the channels 1..n, then
// their rotations (three i16 angle16 each). Key reads are bounded by the motion's bytes.
//
// Main thread only.
#pragma once

#include "wq_types.h"

constexpr u32 model_tree_count = 30;

struct model_tree_node {
    s32 model;                          // bank model drawn here; 0 draws nothing (an attachment point)
    s16 channel;                        // 1-based key channel; 0: not transformed, not drawn, children visited
    s16 child_count;
    const model_tree_node* const* children;
};

struct model_tree_def {
    const model_tree_node* root;        // its own model and channel are ignored
    s16 node_count;                     // root included: node_count - 1 channels
    u8 mode;                            // 0 a key a frame; 1, 2 half keys (2 blends wide turns as orientations)
};

// The animation record a prop embeds.
struct model_tree_anim {
    s32 tree;                           // 0..29
    s32 motion;                         // motion id holding the keys
    s32 frame;                          // advanced by the owner
    s32 previous_frame;                 // written by every draw
    f32 captured[16];                   // world matrix of the capture channel's node
};

constexpr u32 model_tree_key_stride(u32 node_count) { return ((node_count - 1) * 18u + 3u) & ~3u; }

// The tree by id; null outside 0..29.
const model_tree_def* model_tree_get(s32 tree);
// Test seam: a tree of the test's own takes the id's place (it must outlive its use); null
// restores the program's tree.
void model_tree_define_for_test(s32 tree, const model_tree_def* def);

// Draw entries: from the top of the matrix stack (the tree's placement), which they leave as
// they found it. A tree whose motion is not loaded, or whose id is out of range, draws nothing.
void model_tree_draw(model_tree_anim* a);
void model_tree_draw_scaled(model_tree_anim* a, f32 scale);   // the scale has no effect
void model_tree_draw_alt_lights(model_tree_anim* a);
// Stores the world matrix of the node whose channel equals `channel` in a->captured; an
// override of 0 or more draws that model at every node instead of the node's own.
void model_tree_draw_capture(model_tree_anim* a, s8 channel, s32 override_model);
void model_tree_draw_override(model_tree_anim* a, s32 override_model);

// The key's position and rotation arrays (channel c at entry c - 1); null when the key lies
// outside the motion's data or the motion is not loaded.
const f32* model_tree_key_positions(const model_tree_anim* a, s32 key);
const s16* model_tree_key_angles(const model_tree_anim* a, s32 key);
// Applies the node's transform for the record's frame to the top of the matrix stack.
void model_tree_node_transform(const model_tree_anim* a, const model_tree_node* node);
// The motion's frame count (frames 0..count), 0 for an unknown motion.
s32 model_tree_frame_count(const model_tree_anim* a);
// Whether the motion's keys are loaded (the draws skip a tree whose motion is not).
bool model_tree_ready(const model_tree_anim* a);
