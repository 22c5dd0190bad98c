// Camera paths: the keyframed path files of "CAM.HAB", loaded by resource jobs and evaluated
// by the camera and by everything that follows a rail.
//
// The file layout is shared with the data-pack writer. Every file is checked once when it is
// loaded (path_file_check): the search that evaluates a channel reads keys without range
// checks, so a file is accepted only when every key that search can reach lies inside it
// and the key times rise strictly.
#pragma once

#include "wq_types.h"

struct res_job;

// Path files 1..23 (index 0 unused) and the global path ids 0..451 they hold, in file order.
inline constexpr u32 path_file_count = 24;
inline constexpr u32 path_id_count = 452;
inline constexpr u32 path_channel_count = 7;
inline constexpr u32 path_file_common = 22;   // loaded by every stage
inline constexpr u16 path_paths_per_file[path_file_count] = {
    0, 34, 11, 1, 1, 1, 23, 66, 42, 42, 15, 21, 10, 15, 4, 1, 75, 12, 31, 7, 8, 18, 2, 12};

// The first global id of a file (its ids are consecutive); 0 for file 0 or an id past 23.
u32 path_first_id(u32 file);
// The file of a global id; 0 for an id of 452 or more.
u32 path_file_of(u32 path_id);

// One key of a channel, as stored in the file.
struct path_key {
    f32 time;          // frames
    f32 value;
    f32 out_tangent;   // slope leaving this key, per frame
    f32 in_tangent;    // slope arriving at this key, per frame
};
static_assert(sizeof(path_key) == 16);

// A channel: the search header, then its keys from offset 4.
struct path_channel {
    u16 span;     // the search starts at key span/2 with a step of span/4
    u16 steps;    // number of halving steps + 1
};
static_assert(sizeof(path_channel) == 4);

// A path record: the seven channels' offsets, in 4-byte units from the channel area.
struct path_record {
    u32 channel[path_channel_count];
};
static_assert(sizeof(path_record) == 28);

// File: u32 record offset (from the file start) per path, one u32 not read, then the channel area.
inline constexpr u32 path_channel_area_offset(u32 path_count) { return 4 * path_count + 4; }

struct path_sample {
    f32 x, y, z;
    s32 angle_x, angle_y, angle_z;   // angle16
};

// The keys a channel's search can read: first..last (last = count - 1). A header whose
// search could step below key 1 has no range (0 returned).
u32 path_channel_key_range(const path_channel& channel, u32* out_last_key);

// 1 when a file of the given id and size is safe to evaluate; otherwise 0 with a trace that
// names the file and what is wrong. The data must be 4-byte aligned.
u32 path_file_check(u32 file, const void* data, u32 size);

// Value of a checked channel at time t. Times outside the keys the search reaches are held
// to the first or last of them.
f32 path_eval_key_channel(const path_channel* channel, f32 t);
// Both return 1 when the path's file is loaded; otherwise they give zeros and return 0.
u32 path_eval_camera(u32 path_id, f32 t, f32 out_position[3], f32 out_look_at[3], s32* out_roll, f32* out_spare);
u32 path_eval(u32 path_id, f32 t, path_sample* out);

extern u32 g_path_roll_flag;   // set by a stage event command, cleared at stage start

void path_request_stage_paths();   // the current g_stage's files, then file 22
s32 path_job(res_job& job);        // resource job type 11: loads the path file of the job's argument
void path_bank_reset();            // every path file back to not requested
u32 path_file_state(u32 file);     // 0 not requested, 1 loading, 2 loaded; 0 for a bad id
