// Camera paths: path files loaded through the resource queue into the task heap, checked
// once, then evaluated as cubic Hermite channels.
#include "camera_paths.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "archive_loader.h"
#include "data_item_names.h"
#include "game_state.h"
#include "resource_queue.h"
#include "task_tree.h"
#include "wq_kernel.h"

// Loads path files through a three-phase job and evaluates their channels at a time t. The request
// phase starts the read, the copy phase moves the data into an aligned heap block and checks it,
// and the relocation phase fills in the record pointers and marks the file loaded. The evaluators
// go from a path id to its file and give zeros unless that file's state is loaded. Their key
// search has no range checks of its own, so it depends on path_file_check having accepted the data
// before any pointer into it is stored.
u32 g_path_roll_flag = 0;

namespace {

constexpr u16 path_not_requested = 0;
constexpr u16 path_loading = 1;
constexpr u16 path_loaded = 2;

constexpr u32 path_copy_alignment = 32;

// The state guards the two pointer tables below: loaded_record reads a record pointer only while
// its file is path_loaded, so pointers left from an earlier load are not followed.
u16 g_path_file_state[path_file_count];
const u8* g_path_channel_base[path_file_count];
const path_record* g_path_records[path_id_count];
// The aligned copy of the file being loaded, between the copy and the relocation phases; the
// queue runs one job at a time, so one global serves.
u8* g_path_loading_data = nullptr;
void* g_path_loading_block = nullptr;
u32 g_path_loading_size = 0;

// Stage lists of path files, ended by 0xFFFF.
constexpr u16 kEnd = 0xFFFF;
const u16 kStage0[] = {6, 16, 11, kEnd};
const u16 kStage1[] = {7, 17, kEnd};
const u16 kStage2[] = {8, 18, kEnd};
const u16 kStage3[] = {9, 19, 11, 21, kEnd};   // 11 and 21: the orb boss's paths
const u16 kStage4[] = {10, 20, 16, 9, 6, 11, 21, kEnd};   // 9: the giant walker's paths 197..220; 6, 11, 21: the ride's
const u16 kStage5[] = {11, 21, 20, 10, 8, 18, 9, 19, 17, kEnd};   // 10 and 20: special enemy B's paths; 8, 18, 9, 19: the cart's and the model's; 17: the burning car's
const u16 kStage6[] = {7, 16, 17, 14, 6, 10, 20, kEnd};   // 6 and 16: the mounted boss's paths; 10 and 20: the second's
const u16 kStage7[] = {13, 23, 7, 6, 11, 14, kEnd};
const u16 kStage8[] = {13, 23, 7, kEnd};
const u16 kStage9[] = {13, 23, 6, 7, 8, 18, 11, 14, kEnd};
const u16 kNone[] = {kEnd};
const u16 kStage13[] = {12, 21, kEnd};
const u16 kStage14[] = {1, 15, kEnd};
const u16 kStage15[] = {2, kEnd};
const u16 kStage16[] = {13, 23, 6, 7, 8, 18, 11, 14, 9, 10, kEnd};
// Indexed by g_stage, 0 to 16. Stage 10 shares stage 9's list; stages 11 and 12 have an empty list
// and get the common file alone.
const u16* const kStageFiles[] = {kStage0, kStage1, kStage2, kStage3, kStage4,  kStage5,
                                  kStage6, kStage7, kStage8, kStage9, kStage9,  kNone,
                                  kNone,   kStage13, kStage14, kStage15, kStage16};

const path_key* channel_keys(const path_channel* channel) {
    return reinterpret_cast<const path_key*>(reinterpret_cast<const u8*>(channel) + sizeof(path_channel));
}

// The offset is widened to 64 bits before it is multiplied by 4, so a large one cannot wrap.
const path_channel* record_channel(u32 file, const path_record* record, u32 c) {
    return reinterpret_cast<const path_channel*>(g_path_channel_base[file] + std::uint64_t(record->channel[c]) * 4);
}

// Returns null for an id out of range or a file not loaded. *out_file is written only on success,
// so callers test the pointer before they use the file number.
const path_record* loaded_record(u32 path_id, u32* out_file) {
    if (path_id >= path_id_count) return nullptr;
    const u32 file = path_file_of(path_id);
    if (g_path_file_state[file] != path_loaded) return nullptr;
    *out_file = file;
    return g_path_records[path_id];
}

}  // namespace

u32 path_first_id(u32 file) {
    if (file == 0 || file >= path_file_count) return 0;
    u32 first = 0;
    for (u32 f = 1; f < file; ++f) first += path_paths_per_file[f];
    return first;
}

// Adds up the files' path counts until the running end passes the id. For id 34 the end is 34
// after file 1, which does not pass it, then 45 after file 2, so the answer is 2.
u32 path_file_of(u32 path_id) {
    u32 first = 0;
    for (u32 f = 1; f < path_file_count; ++f) {
        first += path_paths_per_file[f];
        if (path_id < first) return f;
    }
    return 0;
}

// Adds up the steps the search can take in one direction. With span 8 and steps 3 it starts at key
// 4 and moves by 2, then 1, so reach is 3: the search stands on keys 1 to 7, reads one key to the
// left, and may end one key further right. The last key is therefore 8, and the channel needs 9
// keys. This must stay in step with the loop in path_eval_key_channel.
u32 path_channel_key_range(const path_channel& channel, u32* out_last_key) {
    // Every index the search can stand on lies within start - reach .. start + reach, and the
    // final step may add one more.
    const u32 start = channel.span >> 1;
    u32 step = channel.span >> 2;
    u32 reach = 0;
    for (u32 k = 1; k < channel.steps; ++k) {
        reach += step;
        step /= 2;
    }
    if (reach + 1 > start) return 0;   // the interval's left key would fall below key 0
    *out_last_key = start + reach + 1;
    return 1;
}

// Works from the outside in: the offset table, each record, each channel header, then the keys
// that header's search can reach. Each level is proved to lie inside the file before it is read,
// so the order of the tests matters.
u32 path_file_check(u32 file, const void* data, u32 size) {
    if (file == 0 || file >= path_file_count) {
        wqTrace("camera path file %u does not exist\n", file);
        return 0;
    }
    const char* name = camera_path_names[file];
    const u32 count = path_paths_per_file[file];
    const u8* bytes = static_cast<const u8*>(data);
    // Kept in 64 bits so that the sums below, built from offsets in the file, cannot wrap and pass
    // the size tests.
    const std::uint64_t area = path_channel_area_offset(count);
    if (size < area) {
        wqTrace("%s: %u bytes cannot hold the offsets of %u paths\n", name, size, count);
        return 0;
    }
    for (u32 p = 0; p < count; ++p) {
        u32 offset;
        std::memcpy(&offset, bytes + 4 * p, 4);
        if (offset % 4 != 0 || std::uint64_t(offset) + sizeof(path_record) > size) {
            wqTrace("%s: path %u lies at 0x%x, outside the file or unaligned\n", name, p, offset);
            return 0;
        }
        const path_record* record = reinterpret_cast<const path_record*>(bytes + offset);
        for (u32 c = 0; c < path_channel_count; ++c) {
            const std::uint64_t at = area + std::uint64_t(record->channel[c]) * 4;
            if (at + sizeof(path_channel) > size) {
                wqTrace("%s: path %u channel %u lies outside the file\n", name, p, c);
                return 0;
            }
            const path_channel* channel = reinterpret_cast<const path_channel*>(bytes + at);
            u32 last = 0;
            if (!path_channel_key_range(*channel, &last)) {
                wqTrace("%s: path %u channel %u: search span %u with %u steps reads before its first key\n", name,
                        p, c, channel->span, channel->steps);
                return 0;
            }
            if (at + sizeof(path_channel) + (std::uint64_t(last) + 1) * sizeof(path_key) > size) {
                wqTrace("%s: path %u channel %u: its search reads %u keys, past the end of the file\n", name, p, c,
                        last + 1);
                return 0;
            }
            const path_key* keys = channel_keys(channel);
            for (u32 k = 0; k <= last; ++k) {
                // Equal times are refused as well as falling ones: two neighbouring keys at the
                // same time would make the interval length 0, and the evaluation divides by it.
                // Writing the test as a negated "greater" covers equality; the finite test catches
                // NaN and infinity, also for key 0.
                if (!std::isfinite(keys[k].time) || (k > 0 && !(keys[k].time > keys[k - 1].time))) {
                    wqTrace("%s: path %u channel %u: key %u's time does not rise\n", name, p, c, k);
                    return 0;
                }
            }
        }
    }
    return 1;
}

// Finds the two keys around t by a halving search, then blends them with cubic Hermite weights.
// With span 8, steps 3, keys at 0, 10, ... 80 and t = 35, the index goes 4, 2, 3; key 3 (time 30)
// is still before t, so it ends on 4 and the interval is keys 3 and 4.
f32 path_eval_key_channel(const path_channel* channel, f32 t) {
    u32 last = 0;
    if (!path_channel_key_range(*channel, &last)) return 0.0f;
    const path_key* keys = channel_keys(channel);
    // Holding t inside the reachable keys keeps the curve from being extended past its ends.
    if (t < keys[0].time) t = keys[0].time;
    if (t > keys[last].time) t = keys[last].time;
    u32 i = channel->span >> 1;
    u32 step = channel->span >> 2;
    for (u32 k = 1; k < channel->steps; ++k) {
        if (keys[i].time < t) {
            i += step;
        } else {
            i -= step;
        }
        step /= 2;
    }
    // The loop may stop on either side of t. This step makes i the right-hand key, and
    // path_channel_key_range has already allowed for it.
    if (keys[i].time < t) i += 1;
    const path_key& left = keys[i - 1];
    const path_key& right = keys[i];
    const f32 s = t - left.time;
    const f32 d = right.time - left.time;
    const f32 s2 = s * s;
    const f32 s3 = s2 * s;
    const f32 d2 = d * d;
    const f32 d3 = d2 * d;
    // The tangents are slopes per frame, so h10 and h11 carry the interval length themselves and s
    // is not scaled to 0..1. Halfway through a 10-frame interval (s = 5) the weights are h00 = h01
    // = 0.5, h10 = 1.25 and h11 = -1.25.
    const f32 h00 = 2.0f * s3 / d3 - 3.0f * s2 / d2 + 1.0f;
    const f32 h01 = 3.0f * s2 / d2 - 2.0f * s3 / d3;
    const f32 h10 = s - 2.0f * s2 / d + s3 / d2;
    const f32 h11 = s3 / d2 - s2 / d;
    return h00 * left.value + h01 * right.value + h10 * left.out_tangent + h11 * right.in_tangent;
}

u32 path_eval_camera(u32 path_id, f32 t, f32 out_position[3], f32 out_look_at[3], s32* out_roll, f32* out_spare) {
    *out_spare = 0.0f;
    u32 file = 0;
    const path_record* record = loaded_record(path_id, &file);
    if (!record) {
        for (u32 a = 0; a < 3; ++a) out_position[a] = out_look_at[a] = 0.0f;
        *out_roll = 0;
        return 0;
    }
    // Channels 0 to 2 hold the eye position, 3 to 5 the look-at point and 6 the roll, which is
    // read only while g_path_roll_flag is set. path_eval takes channels 3 to 5 of the same layout
    // as angles instead.
    for (u32 a = 0; a < 3; ++a) {
        out_position[a] = path_eval_key_channel(record_channel(file, record, a), t);
        out_look_at[a] = path_eval_key_channel(record_channel(file, record, 3 + a), t);
    }
    *out_roll = g_path_roll_flag ? s32(path_eval_key_channel(record_channel(file, record, 6), t)) : 0;
    return 1;
}

u32 path_eval(u32 path_id, f32 t, path_sample* out) {
    *out = path_sample{};
    u32 file = 0;
    const path_record* record = loaded_record(path_id, &file);
    if (!record) return 0;
    out->x = path_eval_key_channel(record_channel(file, record, 0), t);
    out->y = path_eval_key_channel(record_channel(file, record, 1), t);
    out->z = path_eval_key_channel(record_channel(file, record, 2), t);
    // Channel values are bounded by the file's keys; a conversion out of range would be
    // undefined, so such angles become 0.
    const f32 angles[3] = {path_eval_key_channel(record_channel(file, record, 3), t),
                           path_eval_key_channel(record_channel(file, record, 4), t),
                           path_eval_key_channel(record_channel(file, record, 5), t)};
    s32* out_angles[3] = {&out->angle_x, &out->angle_y, &out->angle_z};
    // The limit is the largest float below 2^31. A NaN fails the comparison too and gives 0.
    for (u32 a = 0; a < 3; ++a) *out_angles[a] = std::fabs(angles[a]) < 2147483520.0f ? s32(angles[a]) : 0;
    return 1;
}

// A stage past the table still gets the common file. Asking for a file that is already loading or
// loaded costs nothing, since path_job_request ends such a job at once.
void path_request_stage_paths() {
    if (g_stage < sizeof kStageFiles / sizeof kStageFiles[0]) {
        for (const u16* file = kStageFiles[g_stage]; *file != kEnd; ++file) res_request_path(*file);
    }
    res_request_path(path_file_common);
}

namespace {

// Clears the file's pointers only; it neither frees memory nor changes the state.
void path_file_forget(u32 file) {
    const u32 first = path_first_id(file);
    for (u32 p = 0; p < path_paths_per_file[file]; ++p) g_path_records[first + p] = nullptr;
    g_path_channel_base[file] = nullptr;
}

s32 path_job_request(res_job& job) {
    const u32 file = job.argument;
    if (file == 0 || file >= path_file_count) {
        wqTrace("camera path file %u does not exist\n", file);
        return res_job_done;
    }
    // One load per file: a repeated request ends here while the first is under way or done.
    if (g_path_file_state[file] != path_not_requested) return res_job_done;
    path_file_forget(file);
    // The state is still path_not_requested at this point, so after a refused read the file can be
    // requested again.
    if (!hab_job_load_item(archive_cam, camera_path_names[file])) {
        wqTrace("%s: the loader refused the read\n", camera_path_names[file]);
        return res_job_done;
    }
    g_path_file_state[file] = path_loading;
    job.phase = 1;
    return 1;
}

// Returning 1 with the phase unchanged keeps the job here while the loader is busy. Once the read
// has ended, each way out releases the loader's item, and each failure sets the state back so that
// a later request can try again.
s32 path_job_copy(res_job& job) {
    const u32 file = job.argument;
    if (hab_job_wait_busy()) return 1;
    while (hab_job_failed()) wqSleep(1);
    const void* loaded = hab_job_result_buffer();
    const u32 size = hab_job_result_size();
    if (!loaded) {   // the loader traced why
        hab_job_release_item();
        g_path_file_state[file] = path_not_requested;
        return res_job_done;
    }
    // The extra 32 bytes leave room to move the start up to an aligned address; the size test
    // keeps that sum from wrapping.
    void* block = size <= 0xFFFFFFFFu - path_copy_alignment ? task_alloc(size + path_copy_alignment) : nullptr;
    if (!block) {
        wqTrace("%s: no room for %u bytes in the task heap\n", camera_path_names[file], size);
        hab_job_release_item();
        g_path_file_state[file] = path_not_requested;
        return res_job_done;
    }
    const std::uintptr_t raw = reinterpret_cast<std::uintptr_t>(block);
    // Rounds up to a multiple of 32: a block at 0x1008 gives 0x1020. The raw pointer is kept
    // because the block must be freed by it, not by the aligned one.
    u8* aligned = reinterpret_cast<u8*>((raw + path_copy_alignment - 1) & ~std::uintptr_t(path_copy_alignment - 1));
    wqCopyMemory(aligned, loaded, size);
    hab_job_release_item();
    if (!path_file_check(file, aligned, size)) {
        task_free_block(block);
        g_path_file_state[file] = path_not_requested;
        return res_job_done;
    }
    g_path_loading_block = block;
    g_path_loading_data = aligned;
    g_path_loading_size = size;
    // Set before the file counts as loaded; evaluation does not use it until the relocation phase
    // changes the state.
    g_path_channel_base[file] = aligned + path_channel_area_offset(path_paths_per_file[file]);
    job.phase = 2;
    return 1;
}

// Turns the file's record offsets into pointers. No range test is needed here, since
// path_file_check has accepted these same offsets.
s32 path_job_relocate(res_job& job) {
    const u32 file = job.argument;
    const u32 first = path_first_id(file);
    for (u32 p = 0; p < path_paths_per_file[file]; ++p) {
        u32 offset;
        std::memcpy(&offset, g_path_loading_data + 4 * p, 4);
        g_path_records[first + p] = reinterpret_cast<const path_record*>(g_path_loading_data + offset);
    }
    // Comes after the loop because this state is what lets loaded_record hand out the pointers.
    g_path_file_state[file] = path_loaded;
    // Only the hand-over globals are cleared. The block stays allocated, because the record
    // pointers and the channel base point into it.
    g_path_loading_data = nullptr;
    g_path_loading_block = nullptr;
    g_path_loading_size = 0;
    return res_job_done;
}

const res_job_handler kPathPhases[] = {path_job_request, path_job_copy, path_job_relocate};

}  // namespace

s32 path_job(res_job& job) {
    if (job.phase >= sizeof kPathPhases / sizeof kPathPhases[0]) {
        wqTrace("camera path job in phase %u\n", job.phase);
        return res_job_done;
    }
    return kPathPhases[job.phase](job);
}

// Resets the states alone. Old pointers stay in the tables but are not read, and path_job_request
// clears them before the next load of the file.
void path_bank_reset() {
    for (u32 file = 0; file < path_file_count; ++file) g_path_file_state[file] = path_not_requested;
}

u32 path_file_state(u32 file) { return file < path_file_count ? g_path_file_state[file] : 0; }
