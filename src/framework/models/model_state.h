// The skeletal model record that every actor carries: two motion tracks with their frames,
// blend counters and motion ids, the attachment channels, the root position and the per-model
// callbacks. The bone records (one per bone id) are the actor's `actor_part` array.
//
// Typing and stage rules read frame_counter, motion_frame, motion_id, motion_finished,
// motion_near_end and model_type (track 0): keep those names.
#pragma once

#include "wq_types.h"

struct actor_part;
struct bone_tree_node;
struct model_channel_entry;

// Track flags.
enum : u8 {
    track_blending = 0x01,
    track_keep_looping = 0x08,     // track 1: plays until returned
    track_returning = 0x10,        // track 1: blending back into track 0
    track_half_frame = 0x20,       // an odd motion frame between two data frames
};

// Model flags.
enum : u32 {
    model_flag_draw_bones = 0x1,
    model_flag_root_motion = 0x2,
    model_flag_rotation_half_frames = 0x8,   // half frames blended as rotations
    model_flag_root_height = 0x10,           // root motion moves the actor's height too
};

using model_bone_draw_fn = void (*)(const bone_tree_node* node);
using model_root_hook_fn = void (*)();
using model_extra_parts_fn = void (*)(const s16* list);

struct model_state {
    s32 frame_counter;      // track 0: the owner adds 1 after each drawn frame
    s32 frame_counter1;     // track 1
    s32 motion_frame;       // track 0, 0..N
    s32 motion_frame1;
    s32 previous_data_frame;   // track 0, for the loop test of root motion
    s32 previous_data_frame1;
    s32 data_frame;
    s32 data_frame1;
    s32 motion_id;
    s32 motion_id1;
    s32 blend_start[2];     // the frame counter when the blend began
    s8 blend_length[2];
    s8 return_blend_length; // track 1
    u8 subtree[2];          // bone id of the track's sub-tree, 0 the whole tree
    s8 active_track;        // 0, or 1 while a second motion plays on part of the body
    u8 track_flags[2];
    s32 channel_count;
    model_channel_entry* channels;   // a task-heap block, one entry per channel index
    f32 root_blend_start[3];
    f32 root_blend_end[3];
    u8 motion_finished;     // set while the track-0 motion frame is N or more
    u8 motion_near_end;     // set while it is N - 1 or more
    s16 model_type;         // the actor's kind
    u32 model_flags;
    u8 rotation_order;      // of the actor angles: 0 xyz, 1 xzy, 2 yxz, 3 yzx, 4 zxy, 5 zyx
    f32 root[3];            // current root position, from the motion
    model_bone_draw_fn draw_bone;
    model_root_hook_fn root_hook;
    f32 root_reference[3];  // the root at the last root-motion step
    f32 scale;
    const s16* part_list;   // ended by a negative value; null none
    model_extra_parts_fn draw_extra_parts;
    actor_part* bones;      // the owner's bone records (actor_bone_count), set by model_init
};
