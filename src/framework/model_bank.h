// The model bank and the motion-set bank: model slots by model id, model groups loaded whole
// from their packs, motion sets. Loads and unloads run as resource jobs.
#pragma once

#include "motion_bank.h"
#include "wq_types.h"

struct res_job;

// Resource job handlers (resource_queue.h: res_job_done when finished, else step again).
s32 model_job_load(res_job& job);           // types 0 and 1: one model alone
s32 model_job_unload(res_job& job);         // type 2: a model loaded alone
s32 model_job_load_group(res_job& job);     // type 3
s32 model_job_unload_group(res_job& job);   // type 4
s32 model_job_unload_all(res_job& job);     // type 5

// The model's entry in the model kind table; 0x102 asks for a kind-0 load (job type 0).
u32 model_kind(u32 model_id);

// Group requests with the bank's group substitutions: a group may be replaced by another, be
// ignored, or bring model requests of its own. They queue through the resource queue.
void model_group_request(u32 group);
void model_group_request_unload(u32 group);

void res_reset_models();     // at every scene change: the bank back to the resident models

// Motions by motion id and the motion-set bank: motion_bank.h.

void model_bank_draw_reset();   // system reset: texture table, renderer light slots, tint and ambient
void model_bank_start();        // system reset: the bank emptied, the resident models loaded

// Preload lists of a stage start: the resident model groups and picture groups.
u32 model_preload_count();
s32 model_preload_group(u32 index);     // -1 beyond the list
u32 picture_preload_count();
s32 picture_preload_group(u32 index);   // -1 beyond the list
