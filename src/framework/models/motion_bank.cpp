/*
 * Loads sets of skeletal motions into blocks the bank owns and hands out pointers to single frames
 * and entries inside them. The tables are turned once, before main, into a motion list per set and
 * a set per motion, and those lists give meaning to the offsets in a file. A load job goes through
 * three steps, mark, copy with a check, and assign, and the motion slots hold no data until the
 * last. A frame lookup that finds its motion unloaded forces that load on the spot. Slots only
 * point into a set's block, so unloading clears both together.
 */
#include "motion_bank.h"

#include <cstring>
#include <iterator>

#include "archive_loader.h"
#include "game_state.h"
#include "game_update.h"
#include "model_bank_tables.h"
#include "motion_set_format.h"
#include "resource_queue.h"
#include "wq_kernel.h"

// The header gives these two counts as plain numbers, so a change in the tables must be made there
// too.
static_assert(motion_slot_count == motion_id_count);
static_assert(model_type_count == motion_model_type_count);

motion_slot g_motion_slots[motion_slot_count];
s16 g_motion_frame_counts[motion_slot_count];
s16 g_model_bone_counts[model_type_count];

namespace {

constexpr u16 no_set = 0xFFFF;
constexpr u32 set_alignment = 32;
constexpr u32 max_list_length = 64;   // a stage's list of sets; longer means a missing end mark

// The block owns the memory and is the pointer that goes back to wqFree; file may lie up to 31
// bytes further in. The state outlives the block: a refused set has no block but still must not be
// loaded again.
struct set_record {
    void* block;          // the bank's own allocation; the file starts at the 32-aligned address in it
    const u8* file;
    u32 size;
    u32 state;
};
set_record g_sets[motion_set_count];

// From the tables, once: each set's item name and motion list, each motion's set.
const char* g_set_names[motion_set_count];
u16 g_set_lists[motion_set_count][motion_id_count];   // motion ids in list order
u16 g_set_list_counts[motion_set_count];
u16 g_motion_sets[motion_slot_count];
u32 g_now_loads;

// The first entry wins when the tables repeat themselves: a set keeps its first name and a motion
// its first set. A motion's place in its set's list is its order among motion_defs, which must be
// the order of the offsets in the set file. As a motion is taken once at most, no list can outgrow
// motion_id_count.
bool fill_tables() {
    // Set 0 is a real set, so the zeros the array starts with could not mean that a motion has
    // none.
    for (u16& s : g_motion_sets) s = no_set;
    for (const motion_set_def& d : motion_set_defs) {
        if (d.set < motion_set_count && d.item_name && !g_set_names[d.set]) g_set_names[d.set] = d.item_name;
    }
    for (const motion_def& d : motion_defs) {
        if (d.motion >= motion_slot_count || d.set >= motion_set_count || g_motion_sets[d.motion] != no_set) continue;
        g_motion_sets[d.motion] = d.set;
        g_motion_frame_counts[d.motion] = d.frame_count;
        g_set_lists[d.set][g_set_list_counts[d.set]++] = d.motion;
    }
    for (const model_type_def& d : model_type_defs) {
        if (d.type < model_type_count && g_model_bone_counts[d.type] == 0) g_model_bone_counts[d.type] = d.bones;
    }
    return true;
}
// Before main, so that the frame and bone counts read right from the start.
[[maybe_unused]] const bool g_tables_filled = fill_tables();

bool set_known(u32 set) { return set < motion_set_count && g_set_names[set] && g_set_list_counts[set] > 0; }

u32 read_le32(const u8* p) { return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24; }

motion_header read_header(const u8* p) {
    motion_header h;
    std::memcpy(&h, p, sizeof h);
    return h;
}

// Bounds of motion i of a checked set: [start, end).
void motion_bounds(const u8* file, u32 size, u32 count, u32 i, u32* start, u32* end) {
    *start = read_le32(file + 4 * i);
    *end = i + 1 < count ? read_le32(file + 4 * (i + 1)) : size;
}

void clear_motions(u32 set, u16 state) {
    for (u32 i = 0; i < g_set_list_counts[set]; ++i) g_motion_slots[g_set_lists[set][i]] = motion_slot{nullptr, 0, state};
}

// Also puts the state back to motion_set_none, so a caller that wants another state has to write
// it afterwards, as refuse_set does.
void free_set(u32 set) {
    set_record& r = g_sets[set];
    if (r.block) wqFree(r.block);
    r = set_record{};
}

void refuse_set(u32 set, const char* why) {
    wqTrace("motion set %u (%s) refused: %s\n", set, g_set_names[set] ? g_set_names[set] : "?", why);
    clear_motions(set, 0);
    free_set(set);
    g_sets[set].state = motion_set_refused;
}

bool job_set(const res_job& job, u32* out) {
    if (!set_known(job.argument)) {
        wqTrace("motion set %u has no entry in the tables\n", job.argument);
        return false;
    }
    *out = job.argument;
    return true;
}

// Phase 0: mark the set and its motions loading and start the archive job.
s32 set_load_start(res_job& job, u32 set) {
    // A repeated request ends here: a set that is loading, loaded or refused finishes the job
    // without touching the archive.
    if (g_sets[set].state != motion_set_none) return res_job_done;
    g_sets[set].state = motion_set_loading;
    clear_motions(set, 1);
    if (!hab_job_load_item(archive_mot, g_set_names[set])) {
        refuse_set(set, "the archive job could not start");
        return res_job_done;
    }
    job.phase = 1;
    return 1;
}

// Phase 1: copy the item into the set's own block and check it whole.
s32 set_load_copy(res_job& job, u32 set) {
    if (hab_job_wait_busy()) return 1;
    while (hab_job_failed()) wqSleep(1);
    if (g_sets[set].state != motion_set_loading) {   // the bank was reset under the job
        hab_job_release_item();
        return res_job_done;
    }
    // From here each way out releases the item exactly once, and the copy is made before the
    // release.
    const u8* item = static_cast<const u8*>(hab_job_result_buffer());
    const u32 size = hab_job_result_size();
    if (hab_job_state() != hab_state_done || !item) {
        hab_job_release_item();
        refuse_set(set, "the item could not be loaded");
        return res_job_done;
    }
    if (size > motion_set_file_max) {
        hab_job_release_item();
        refuse_set(set, "the file is over the size cap");
        return res_job_done;
    }
    void* block = wqMalloc(size + set_alignment);
    if (!block) {
        hab_job_release_item();
        refuse_set(set, "no memory for the file");
        return res_job_done;
    }
    // Rounds up to the next multiple of 32: a block at 0x1008 gives 0x1027 before the mask and
    // 0x1020 after it. The step is 31 bytes at most, which the extra 32 bytes of the allocation
    // cover.
    u8* file = reinterpret_cast<u8*>((reinterpret_cast<uintptr_t>(block) + set_alignment - 1) & ~uintptr_t(set_alignment - 1));
    std::memcpy(file, item, size);
    hab_job_release_item();
    // The record takes the block before the check, so that refuse_set can free it when the check
    // fails.
    g_sets[set].block = block;
    g_sets[set].file = file;
    g_sets[set].size = size;
    const s32 check = motion_set_check(set, file, size);
    if (check != motion_set_ok) {
        refuse_set(set, motion_set_error_text(check));
        return res_job_done;
    }
    job.phase = 2;
    return 1;
}

// Phase 2: each motion of the list gets its bytes.
s32 set_load_assign(res_job&, u32 set) {
    set_record& r = g_sets[set];
    // A bank reset between the phases leaves the state none and the file null, and the job then
    // ends without handing anything out.
    if (r.state != motion_set_loading || !r.file) return res_job_done;
    const u32 count = g_set_list_counts[set];
    for (u32 i = 0; i < count; ++i) {
        u32 start = 0, end = 0;
        motion_bounds(r.file, r.size, count, i, &start, &end);
        g_motion_slots[g_set_lists[set][i]] = motion_slot{r.file + start, end - start, 2};
    }
    r.state = motion_set_loaded;
    return res_job_done;
}

using set_phase_fn = s32 (*)(res_job&, u32);
const set_phase_fn set_load_phases[] = {set_load_start, set_load_copy, set_load_assign};

const u16* find_list(u8 keyed_on, u32 key) {
    for (const motion_set_list& l : motion_set_lists) {
        if (l.keyed_on == keyed_on && l.key == key) return l.sets;
    }
    return nullptr;
}

}  // namespace

// The file does not store how many motions it holds; the count comes from the tables, so a set
// file and the tables have to change together.
s32 motion_set_check(u32 set, const void* data, u32 size) {
    if (!set_known(set)) return motion_set_error_unknown;
    const u32 count = g_set_list_counts[set];
    const u8* file = static_cast<const u8*>(data);
    if (!file || size > motion_set_file_max || u64(size) < u64(count) * 4) return motion_set_error_size;
    // The first motion may not start inside the offsets: with 3 motions the lowest valid start is
    // 12. After that the bound is 4 bytes past the previous start.
    u32 previous_end = count * 4;
    for (u32 i = 0; i < count; ++i) {
        u32 start = 0, end = 0;
        motion_bounds(file, size, count, i, &start, &end);
        // Each motion needs at least its header, and the next one starts after it.
        if ((start & 3) != 0 || start < previous_end || start > size || end > size || end < start ||
            end - start < sizeof(motion_header)) {
            return motion_set_error_offset;
        }
        previous_end = start + u32(sizeof(motion_header));
        const motion_header h = read_header(file + start);
        if (h.kind == motion_kind_frames) {
            if (h.bone_count == 0 || h.bone_count > motion_max_bones) return motion_set_error_header;
        } else if (h.kind == motion_kind_tree) {
            if (h.bone_count == 0) return motion_set_error_header;
        } else if (h.kind != motion_kind_entries || h.bone_count != 0) {
            return motion_set_error_header;
        }
        // With 10 frames of 20 bones a frame takes 132 bytes, so the motion needs 4 + 1320 = 1324.
        // More bytes than that are accepted, since padding may follow the records.
        const u64 bytes = sizeof(motion_header) + u64(h.record_count) * motion_record_size(h.kind, h.bone_count);
        if (bytes > end - start) return motion_set_error_records;
        const u16 motion = g_set_lists[set][i];
        if (h.kind != motion_kind_entries && h.record_count < motion_data_frames(g_motion_frame_counts[motion])) {
            return motion_set_error_frames;
        }
    }
    return motion_set_ok;
}

const char* motion_set_error_text(s32 error) {
    switch (error) {
    case motion_set_ok: return "no fault";
    case motion_set_error_unknown: return "a set with no entry in the tables";
    case motion_set_error_size: return "the file is shorter than its offsets, or over the size cap";
    case motion_set_error_offset: return "a motion offset is unaligned, out of order or outside the file";
    case motion_set_error_header: return "a motion header has an unknown kind or a bad bone count";
    case motion_set_error_records: return "a motion's records run past its bytes";
    case motion_set_error_frames: return "a motion holds fewer data frames than its frame count needs";
    default: return "unknown fault";
    }
}

const u8* motion_get_frame(s32 model_type, s32 motion_id, s32 data_frame) {
    if (model_type < 0 || u32(model_type) >= model_type_count) return nullptr;
    if (motion_id < 0 || u32(motion_id) >= motion_slot_count) return nullptr;
    motion_slot* slot = &g_motion_slots[motion_id];
    if (slot->state != 2) {
        const u32 set = g_motion_sets[motion_id];
        // A refused set gives null at once, which keeps a damaged file from stalling each frame
        // with a new load.
        if (set == no_set || g_sets[set].state == motion_set_refused) return nullptr;
        res_request_motion_set_now(set);
        res_finish_head();
        ++g_now_loads;
        if (slot->state != 2 || !slot->data) return nullptr;
    }
    if (slot->size < sizeof(motion_header)) return nullptr;
    const motion_header h = read_header(slot->data);
    const s16 bones = g_model_bone_counts[model_type];
    // motion_read_bone finds a bone by the model type's count, so a motion with fewer bones would
    // have it read past the frame.
    if (h.kind != motion_kind_frames || h.record_count == 0 || bones <= 0 || h.bone_count != u32(bones)) return nullptr;
    const u32 frame_size = motion_frame_size(h.bone_count);
    u32 frame = 0;
    if (data_frame >= s32(h.record_count)) frame = h.record_count - 1u;
    else if (data_frame > 0) frame = u32(data_frame);
    const u64 start = sizeof(motion_header) + u64(frame) * frame_size;
    if (start + frame_size > slot->size) return nullptr;   // a checked set never gets here
    return slot->data + start;
}

const u8* motion_get_entry(s32 motion_id, s32 index) {
    if (motion_id < 0 || u32(motion_id) >= motion_slot_count || index < 0) return nullptr;
    const motion_slot& slot = g_motion_slots[motion_id];
    if (slot.state != 2 || !slot.data || slot.size < sizeof(motion_header)) return nullptr;
    const motion_header h = read_header(slot.data);
    if (h.kind != motion_kind_entries || u32(index) >= h.record_count) return nullptr;
    const u64 start = sizeof(motion_header) + u64(index) * sizeof(motion_entry);
    if (start + sizeof(motion_entry) > slot.size) return nullptr;
    return slot.data + start;
}

s32 motion_job_load_set(res_job& job) {
    u32 set = 0;
    if (!job_set(job, &set)) return res_job_done;
    if (job.phase >= std::size(set_load_phases)) return res_job_done;
    return set_load_phases[job.phase](job, set);
}

// A set still loading is left to its job, and a refused one keeps its state, so an unload does not
// make it loadable again.
s32 motion_job_unload_set(res_job& job) {
    u32 set = 0;
    if (!job_set(job, &set) || g_sets[set].state != motion_set_loaded) return res_job_done;
    clear_motions(set, 0);
    free_set(set);
    return res_job_done;
}

s32 motion_job_unload_all(res_job&) {
    motion_bank_reset();
    return res_job_done;
}

// Frame pointers handed out earlier dangle after this call. Since free_set also clears the refused
// state, each set can be requested afresh.
void motion_bank_reset() {
    for (u32 set = 0; set < motion_set_count; ++set) free_set(set);
    for (motion_slot& slot : g_motion_slots) slot = motion_slot{};
}

// Outside scene 6, and for game modes with no case here, the list is chosen by stage. Either
// output may be null.
void motion_mode_list(u8* out_keyed_on, u32* out_key) {
    u8 keyed_on = motion_list_by_stage;
    u32 key = g_stage;
    if (g_scene == 6) {
        switch (g_game_mode) {
        case 2: keyed_on = motion_list_by_area; key = g_area; break;
        case 3:
            if (g_area == motion_course_area) {
                keyed_on = motion_list_by_course;
                // Levels above 4 share the list of level 4: level 7 gives key 4.
                key = g_drill_levels[motion_course_drill] > 4 ? 4 : g_drill_levels[motion_course_drill];
            } else {
                keyed_on = motion_list_by_area;
                key = g_area;
            }
            break;
        case 8: keyed_on = motion_list_by_area_b; key = g_area; break;
        case 9: keyed_on = motion_list_by_area_c; key = g_area; break;
        case 10: keyed_on = motion_list_fixed_by_area; key = g_area; break;
        default: break;
        }
    }
    if (out_keyed_on) *out_keyed_on = keyed_on;
    if (out_key) *out_key = key;
}

void motion_queue_mode_sets() {
    u8 keyed_on = motion_list_by_stage;
    u32 key = 0;
    motion_mode_list(&keyed_on, &key);
    const u16* sets = find_list(keyed_on, key);
    // A key with no list queues nothing, and a list without its end mark stops after 64 sets.
    for (u32 i = 0; sets && i < max_list_length && sets[i] != motion_set_list_end; ++i) res_request_motion_set(sets[i]);
}

u32 motion_set_state(u32 set) { return set < motion_set_count ? g_sets[set].state : motion_set_refused; }
u32 motion_set_of(u32 motion_id) { return motion_id < motion_slot_count ? g_motion_sets[motion_id] : no_set; }
u32 motion_now_load_count() { return g_now_loads; }
