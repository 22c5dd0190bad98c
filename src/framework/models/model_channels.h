// Model attachment channels: an attached bank model drawn at a main bone whose listed key
// vertices are rewritten every frame to follow other bones (cloth, hair, a tail, a chain of
// plates). Each channel of a model type has a descriptor (its bank model, its channel data and
// its segments) and a step function; model_update starts a channel once its model is loaded and
// steps it every frame; the actor frees them when it ends. Also the game modes' model variants.
//
// The channel data's layout is in model_channel_format.h, shared with the data-pack writer. A
// channel is built only from data that passed model_channel_check against its model: every
// target offset is kept as an offset and resolved against the model's data at each write.
// Main thread only.
#pragma once

#include "model_channel_format.h"
#include "wq_types.h"

struct actor;
struct actor_part;
struct model_state;

// The segments of a channel descriptor: which source vertices a segment takes (24 bytes each,
// position then normal, in the segment bone's space) for each key frame (an index per key
// frame, negative = leave that frame's vertices alone).
struct model_channel_segment_data {
    u32 present;                    // 0: segment unused
    const f32* source;              // source_count vertices of 6 floats
    u32 source_count;
    const s8* index_list;           // index_count entries, one per key frame
    u32 index_count;
};
struct model_channel_descriptor {
    u32 model_id;                   // the bank model the channel bends
    const u8* data;                 // channel data (model_channel_format.h)
    u32 data_size;
    model_channel_segment_data segments[4];
};
struct model_channel_list {
    s32 count;                                            // channel indexes, 0 none
    const model_channel_descriptor* const* descriptors;   // count entries, null = no channel there
};
enum : u32 {
    channel_step_four = 0,          // segments 0, 1, then 2, 3
    channel_step_second = 1,        // segment 2
    channel_step_first = 2,         // segment 0
    channel_step_chain = 3,         // model type 23, channel 1
};
constexpr u32 model_channel_type_count = 128;
constexpr u32 model_channel_max = 16;   // channel indexes of one type
// By model type; program data. Tests and the content set entries.
extern model_channel_list g_model_channel_lists[model_channel_type_count];
extern u8 g_model_channel_steps[model_channel_type_count][model_channel_max];

// The model's entry per channel index.
struct model_channel_entry {
    u8 started;
    u8 enabled;
    void* channel;                  // null until started
};

// A channel made from channel data against one model's data: a private copy of the key block
// and of the target block (offsets into the model, checked when made).
struct model_key_channel {
    u32 key_count;
    u32 frame_count;
    u32 list_offset;                // 2a: where each frame record's target list starts
    u32 list_words;                 // b
    u32 stride;                     // 2a + 4b
    u8* keys;
    u8* targets;
    u8* model;                      // the model data the offsets are resolved against
    u32 model_size;
};

s32 model_channel_count(s32 model_type);   // 0 for a type without channels
const model_channel_descriptor* model_channel_descriptor_of(s32 model_type, s32 index);

// Builds a key channel for a model's data (task-heap blocks), or null with a trace when the
// channel data is refused (model_channel_check).
model_key_channel* model_create_channel(u8* model, u32 model_size, const u8* data, u32 data_size);
void model_free_key_channel(model_key_channel* channel);   // null ignored
u32 model_channel_get(const model_key_channel& channel, u32 frame, f32 out[3]);   // 0 when the frame has no target
u32 model_channel_get_normal(const model_key_channel& channel, u32 frame, f32 out[3]);
void model_channel_set(const model_key_channel& channel, u32 frame, f32 v[3]);
void model_channel_set_normal(const model_key_channel& channel, u32 frame, f32 n[3]);
void model_channel_set_mirrored(const model_key_channel& channel, u32 frame, f32 v[3]);
void model_channel_set_normal_mirrored(const model_key_channel& channel, u32 frame, f32 n[3]);

// One segment's key vertices into the main bone's space: top = bone x inverse(main); each key
// frame k whose index is not negative takes source[index] (position as a point, normal as a
// direction). The mirrored writers also write the inner shell.
void model_channel_apply_segment(const model_key_channel& key, const f32* main_matrix, const f32* bone_matrix,
                                 const model_channel_segment_data& segment, u32 mirrored);

u32 model_start_channel(model_state& model, s32 index, actor_part* bones);   // 1 when started
// Model type 23's channel 1, a chain of plates: only while picture group 162 is loaded. Plate j
// is bank model (the descriptor's model + j) at segment bone j, bent by the descriptor's channel
// data; the first plate's key vertices come from bone 9's space, each next plate's from the
// previous plate's key vertices.
u32 model_start_chain_channel(model_state& model, s32 index, actor_part* bones);
void model_step_channel(model_state& model, s32 index);
void model_free_channels(actor& a);
// Shows (1) or hides (0) every attached model by its entry's enabled byte; other values change
// nothing. A hidden channel is neither started nor stepped nor drawn.
void model_set_bone_flag_all(model_state& model, s32 value);

// Game modes' model variants.
u32 game_is_special_mode();
void model_apply_mode_variant(model_state& model);
u32 game_mode_picture_base();

// The fixed bone tables: the four segment bones and the main bone of a type's channel.
void model_channel_bones(s32 model_type, s32 index, s32 out[5]);   // -1 = no bone for that segment
