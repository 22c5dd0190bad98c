// The motion-set bank: skeletal motions by motion id, loaded a set at a time from "MOT.HAB"
// by resource jobs (types 8 to 10), and the frame lookup the skeletal models pose from. The
// file layout is motion_set_format.h; which motions a set holds, their frame counts and the
// bone count of each model type are model_bank_tables.h.
//
// A set file is checked whole before any of its motions is handed out; a set that fails is
// refused (traced) and stays refused until the next bank reset, so a missing or damaged set
// is not asked for again every frame. Set blocks are the bank's own (kernel pool, freed by
// the unloads and by motion_bank_reset), so freeing the task heap at a scene change cannot
// leave a motion pointing into freed memory.
#pragma once

#include "wq_types.h"

struct res_job;

constexpr u32 motion_slot_count = 1116;
constexpr u32 model_type_count = 128;

// Motions by motion id. A motion's data: 4 bytes (its header), then frames of f32 root x, y, z
// and i16 angle16 triples per bone, 12 + 6 x bones rounded up to 4 bytes each.
struct motion_slot {
    const u8* data;     // the motion's bytes inside its set's block; null unless loaded
    u32 size;           // bytes from data to the end of the motion
    u16 state;          // 0 none, 1 loading, 2 loaded
};
extern motion_slot g_motion_slots[motion_slot_count];
extern s16 g_motion_frame_counts[motion_slot_count];   // N: motion frames 0..N (from the tables)
extern s16 g_model_bone_counts[model_type_count];      // bones of a model type's motion frames (from the tables)

// The data frame's bytes of (model type, motion id, data frame). A motion whose set has not
// been loaded has its set loaded at once first (the frame waits for the disk). A data frame
// outside the motion is clamped to its first or last stored frame (the skeletal caller wraps
// motion frames itself; the clamp only keeps a stray index inside the data). Null, and the
// pose stays as it is, when the motion cannot be had: a bad model type or motion id, a set
// that is missing or refused, an entry motion, or a motion whose bone count is not the model
// type's.
const u8* motion_get_frame(s32 model_type, s32 motion_id, s32 data_frame);
// The index-th 20-byte entry of a loaded entry motion; no load. Null outside the motion.
const u8* motion_get_entry(s32 motion_id, s32 index);

// Resource job handlers (resource_queue.h: res_job_done when finished, else step again).
s32 motion_job_load_set(res_job& job);      // type 8
s32 motion_job_unload_set(res_job& job);    // type 9: a loaded set
s32 motion_job_unload_all(res_job& job);    // type 10

// Every motion and set state back to 0 and every set's block freed; refused sets may be asked
// for again.
void motion_bank_reset();
// Queues the motion sets of the current scene, game mode, stage and area (the lists of
// model_bank_tables.h).
void motion_queue_mode_sets();
// The list it takes: what the list is keyed on (motion_list_by_...) and the key.
void motion_mode_list(u8* keyed_on, u32* key);

enum : u32 {
    motion_set_none = 0,
    motion_set_loading = 1,
    motion_set_loaded = 2,
    motion_set_refused = 3,   // missing, damaged or unknown: not asked for again until a reset
};
u32 motion_set_state(u32 set);        // motion_set_refused for a set id of 50 or more
u32 motion_set_of(u32 motion_id);     // the set in the tables, or 0xFFFF for none
u32 motion_now_load_count();          // motions that had to be loaded at once (diagnostic)

// Why a set file was refused.
enum : s32 {
    motion_set_ok = 0,
    motion_set_error_unknown = -1,    // a set id with no entry in the tables
    motion_set_error_size = -2,       // shorter than its offsets, or over the size cap
    motion_set_error_offset = -3,     // an offset unaligned, inside the offsets, past the end, or not rising
    motion_set_error_header = -4,     // an unknown kind, a bone count of 0 (or over the cap for frames), or bones given for entries
    motion_set_error_records = -5,    // the records run past the motion's bytes
    motion_set_error_frames = -6,     // fewer data frames (or tree keys) than the motion's frame count needs
};
// Checks the set file in data[0, size) (4-byte aligned) for the set's list in the tables.
s32 motion_set_check(u32 set, const void* data, u32 size);
const char* motion_set_error_text(s32 error);
