// The model bank and the motion-set bank: model slots by model id, model groups loaded whole
// from their packs, motion sets. Loads and unloads run as resource jobs.
#pragma once

#include "wq_types.h"

struct res_job;

// Resource job handlers (resource_queue.h: res_job_done when finished, else step again).
s32 model_job_load(res_job& job);           // types 0 and 1: one model alone
s32 model_job_unload(res_job& job);         // type 2: a model loaded alone
s32 model_job_load_group(res_job& job);     // type 3
s32 model_job_unload_group(res_job& job);   // type 4
s32 model_job_unload_all(res_job& job);     // type 5
s32 motion_job_load_set(res_job& job);      // type 8
s32 motion_job_unload_set(res_job& job);    // type 9
s32 motion_job_unload_all(res_job& job);    // type 10

// The model's entry in the model kind table; 0x102 asks for a kind-0 load (job type 0).
u32 model_kind(u32 model_id);

// Group requests with the bank's group substitutions: a group may be replaced by another, be
// ignored, or bring model requests of its own. They queue through the resource queue.
void model_group_request(u32 group);
void model_group_request_unload(u32 group);

void res_reset_models();     // at every scene change: the bank back to the resident models
void motion_bank_reset();    // every motion and set state back to 0, the set list empty

// Motions by motion id, loaded with their motion set. A motion's data: 4 bytes, then frames of
// f32 root x, y, z and i16 angle16 triples per bone, 12 + 6 x bones rounded up to 4 bytes each.
constexpr u32 motion_slot_count = 1116;
constexpr u32 model_type_count = 128;
struct motion_slot {
    const u8* data;     // the motion's bytes inside its set's block; null unless loaded
    u32 size;           // bytes from data to the end of the motion
    u16 state;          // 0 none, 1 loading, 2 loaded
};
extern motion_slot g_motion_slots[motion_slot_count];
extern s16 g_motion_frame_counts[motion_slot_count];   // N: motion frames 0..N
extern s16 g_model_bone_counts[model_type_count];      // bones of a model type's motion frames

// The data frame's bytes of (model type, motion id, data frame); a motion whose set is not
// loaded has its set loaded first. Null when the motion cannot be had or the frame lies outside it.
const u8* motion_get_frame(s32 model_type, s32 motion_id, s32 data_frame);
const u8* motion_get_entry(s32 motion_id, s32 index);   // 20-byte entries; no load

void model_bank_draw_reset();   // system reset: texture table, renderer light slots, tint and ambient
void model_bank_start();        // system reset: the bank emptied, the resident models loaded

// Preload lists of a stage start: the resident model groups and picture groups.
u32 model_preload_count();
s32 model_preload_group(u32 index);     // -1 beyond the list
u32 picture_preload_count();
s32 picture_preload_group(u32 index);   // -1 beyond the list
