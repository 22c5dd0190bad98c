#include "picture_groups.h"

#include <cstdint>
#include <cstring>

#include "archive_loader.h"
#include "lz_stream.h"
#include "picture_content.h"
#include "picture_texture.h"
#include "resource_queue.h"
#include "task_tree.h"
#include "texture_table.h"
#include "user_data.h"
#include "wq_kernel.h"

namespace {

struct picture_group_slot {
    u32 work;
    u8 state;
};
picture_group_slot g_groups[picture_group_count];

// The shared work buffer: the loader's copy of a group file goes here before it is unpacked.
alignas(16) u8 g_work_buffer[picture_work_buffer_size];
u32 g_work_size = 0;

// The group being made, one picture a step. Only the head job of the queue runs, so one
// group loads at a time.
struct loading_context {
    u32 group = 0;
    void* block = nullptr;      // task-heap block, freed when the group is made
    u8* data = nullptr;         // the unpacked pixels, 32-byte aligned inside the block
    u32 size = 0;               // bytes decoded
    u32 made = 0;               // pictures made so far (the job's picture counter)
};
loading_context g_loading;

// Pictures given back one by one (sprite_release_picture) before their group was unloaded:
// the unload must not release them a second time, which would take a user from another
// group sharing the entry.
u8 g_picture_released[picture_id_count];

constexpr u32 kGroupAlignment = 32;

s32 defined_index(u32 group) {
    for (u32 d = 0; d < picture_groups_defined_count; ++d)
        if (picture_groups_defined[d].group == group) return s32(d);
    return -1;
}

void forget_loading() {
    if (g_loading.block) task_free_block(g_loading.block);
    g_loading = loading_context{};
}

// A stage start or a scene change may drop the task heap, and the unpacked bytes with it, while
// the group is still being made: the job's next step finds no block.
void forget_heap_block() {
    g_loading.block = nullptr;
    g_loading.data = nullptr;
    g_loading.size = 0;
}

// The made pictures of a group, released. `count` is the number made: a group that is still
// loading has made only its first pictures, and the others must not lose a user they never had.
void release_pictures(u32 group, u32 count) {
    u32 records = 0;
    const picture_record* table = picture_group_records(group, &records);
    if (!table) return;
    const picture_def* defs = picture_groups_defined[defined_index(group)].pictures;
    for (u32 k = 0; k < count && k < records; ++k) {
        if (!g_picture_released[defs[k].id]) tex_release_picture(k, table, records);
        g_picture_released[defs[k].id] = 0;
    }
}

// Phase 0: ask the loader for the group file.
s32 load_request(res_job& job) {
    const u32 group = job.argument;
    if (group >= picture_group_count || g_groups[group].state != picture_group_unloaded) return res_job_done;
    const char* name = picture_group_name(group);
    if (!name) return res_job_done;   // a group this data does not hold: nothing to load
    g_groups[group].state = picture_group_loading;
    g_groups[group].work = 0;
    if (!hab_job_load_item(archive_tex, name)) {
        // The loader refuses only what it would refuse again (no loader thread, a name it
        // cannot take): asking again each step would keep a wait for the queue from ending.
        wqTrace("picture group %u: the loader refused %s\n", group, name);
        g_groups[group].state = picture_group_unloaded;
        return res_job_done;
    }
    job.phase = 1;
    return 1;
}

// Phase 1: wait for the loader, then copy its item into the work buffer.
s32 load_copy(res_job& job) {
    const u32 group = job.argument;
    if (hab_job_wait_busy()) return 1;
    while (hab_job_failed()) wqSleep(1);
    const void* item = hab_job_result_buffer();
    const u32 size = hab_job_result_size();
    if (!item || size > picture_work_buffer_size) {
        if (item) wqTrace("picture group %u: %u bytes do not fit the work buffer\n", group, size);
        hab_job_release_item();
        g_groups[group].state = picture_group_unloaded;
        return res_job_done;
    }
    std::memcpy(g_work_buffer, item, size);
    g_work_size = size;
    hab_job_release_item();
    job.phase = 2;
    return 1;
}

// Phase 2: unpack the work buffer into a block of the task heap.
s32 load_unpack(res_job& job) {
    const u32 group = job.argument;
    forget_loading();
    void* block = nullptr;
    u32 size = 0;
    u8* data = picture_group_unpack(g_work_buffer, g_work_size, &block, &size);
    if (!data) {
        wqTrace("picture group %u (%s) is damaged\n", group, picture_group_name(group));
        g_groups[group].state = picture_group_unloaded;
        return res_job_done;
    }
    g_loading = { group, block, data, size, 0 };
    task_add_heap_drop_hook(forget_heap_block);
    job.phase = 3;
    return 1;
}

// Phase 3: one picture a step; a record that does not fit the group's bytes is skipped.
s32 load_make(res_job& job) {
    const u32 group = job.argument;
    if (g_loading.group != group || !g_loading.block || g_groups[group].state != picture_group_loading) {
        // Unloaded while it was being made (its made pictures are released already), or its
        // bytes went with the task heap: what it made is given back, and the next request
        // loads the whole group again.
        if (g_loading.group == group && !g_loading.block && g_groups[group].state == picture_group_loading) {
            release_pictures(group, g_loading.made);
            g_groups[group].state = picture_group_unloaded;
        }
        if (g_loading.group == group) forget_loading();
        return res_job_done;
    }
    u32 count = 0;
    const picture_record* records = picture_group_records(group, &count);
    if (g_loading.made < count) {
        const picture_record& record = records[g_loading.made];
        if (picture_record_fits(record, g_loading.size, tex_table_count()))
            tex_make_picture(g_loading.made, records, count, g_loading.data, g_loading.size);
        else
            wqTrace("picture group %u: picture %u does not fit its data\n", group, g_loading.made);
        ++g_loading.made;
    }
    if (g_loading.made < count) return 1;
    g_groups[group].state = picture_group_loaded;
    forget_loading();
    return res_job_done;
}

const res_job_handler kLoadPhases[] = { load_request, load_copy, load_unpack, load_make };

// A whole group at once, through the synchronous loader (start-up only).
void load_group_now(u32 group) {
    if (group >= picture_group_count || g_groups[group].state != picture_group_unloaded) return;
    const char* name = picture_group_name(group);
    if (!name) return;
    void* item = nullptr;
    u32 item_size = 0;
    if (!hab_load_item_now(archive_tex, name, &item, &item_size)) return;   // the loader traced why
    void* block = nullptr;
    u32 size = 0;
    u8* data = picture_group_unpack(item, item_size, &block, &size);
    wqReleaseHabItem(item);
    if (!data) {
        wqTrace("picture group %u (%s) is damaged\n", group, name);
        return;
    }
    u32 count = 0;
    const picture_record* records = picture_group_records(group, &count);
    for (u32 k = 0; k < count; ++k) {
        if (picture_record_fits(records[k], size, tex_table_count()))
            tex_make_picture(k, records, count, data, size);
        else
            wqTrace("picture group %u: picture %u does not fit its data\n", group, k);
    }
    task_free_block(block);
    g_groups[group].state = picture_group_loaded;
}

}  // namespace

u8* picture_group_unpack(const void* item, u32 item_size, void** out_block, u32* out_size) {
    *out_block = nullptr;
    *out_size = 0;
    u32 declared = 0;
    if (!item || lz_item_unpacked_size(item, item_size, &declared) < 0) return nullptr;
    void* block = task_alloc(declared + kGroupAlignment);
    if (!block) {
        wqTrace("picture group: no room for %u bytes in the task heap\n", declared);
        return nullptr;
    }
    const std::uintptr_t raw = reinterpret_cast<std::uintptr_t>(block);
    u8* data = reinterpret_cast<u8*>((raw + kGroupAlignment - 1) & ~std::uintptr_t(kGroupAlignment - 1));
    const s32 decoded = lz_decompress(static_cast<const u8*>(item) + lz_item_header_size, item_size - lz_item_header_size,
                                      data, declared);
    if (decoded < 0) {
        task_free_block(block);
        return nullptr;
    }
    *out_block = block;
    *out_size = u32(decoded);
    return data;
}

bool picture_record_fits(const picture_record& record, u32 data_size, u32 entries) {
    if (record.width <= 0 || record.height <= 0 || record.entry >= entries) return false;
    if (picture_surface_format(record.format & 7) == 0) return false;
    const u64 needed = picture_data_bytes_needed(record.format >> 8, u32(record.width), u32(record.height));
    return u64(record.data_offset) + needed <= data_size;
}

const picture_record* picture_group_records(u32 group, u32* out_count) {
    const s32 d = defined_index(group);
    if (out_count) *out_count = d < 0 ? 0 : picture_groups_defined[d].count;
    return d < 0 ? nullptr : picture_records_defined[d];
}

const char* picture_group_name(u32 group) {
    const s32 d = defined_index(group);
    return d < 0 ? nullptr : picture_groups_defined[d].name;
}

u32 picture_lookup_id(s32 picture, u32* out_group, u32* out_entry) {
    if (picture < 0 || u32(picture) >= picture_id_count) return 0;
    const u16 group = picture_table.group[u32(picture)];
    if (group == picture_no_group) return 0;
    const s32 d = defined_index(group);
    if (d < 0) return 0;
    if (out_group) *out_group = group;
    if (out_entry) *out_entry = picture_records_defined[d][picture_table.index[u32(picture)]].entry;
    return 1;
}

void picture_groups_drop_released() {
    for (u32 d = 0; d < picture_groups_defined_count; ++d) {
        const u32 group = picture_groups_defined[d].group;
        if (group >= picture_group_count || g_groups[group].state != picture_group_loaded) continue;
        const picture_record* records = picture_records_defined[d];
        const picture_def* defs = picture_groups_defined[d].pictures;
        bool lost = false;
        for (u32 k = 0; k < picture_groups_defined[d].count && !lost; ++k)
            lost = tex_get_handle(records[k].entry) == nullptr;
        if (!lost) continue;
        g_groups[group].state = picture_group_unloaded;
        for (u32 k = 0; k < picture_groups_defined[d].count; ++k) g_picture_released[defs[k].id] = 0;
    }
}

u8 picture_group_state(u32 group) { return group < picture_group_count ? g_groups[group].state : 0; }

u32 picture_group_is_resident(u32 group) {
    return group == 439 || (group >= 454 && group <= 464) || (group >= 520 && group <= 542) ? 1 : 0;
}

s32 picture_job_load_group(res_job& job) {
    if (job.argument >= picture_group_count || job.phase >= std::size(kLoadPhases)) {
        wqTrace("picture group job %u in phase %u\n", job.argument, job.phase);
        return res_job_done;
    }
    return kLoadPhases[job.phase](job);
}

s32 picture_job_unload_group(res_job& job) {
    const u32 group = job.argument;
    if (group >= picture_group_count || picture_group_is_resident(group)) return res_job_done;
    const u8 state = g_groups[group].state;
    if (state == picture_group_unloaded) return res_job_done;
    u32 count = 0;
    picture_group_records(group, &count);
    // A group still loading has made only its first pictures; its job sees the state and stops.
    const u32 made = state == picture_group_loading ? (g_loading.group == group ? g_loading.made : 0) : count;
    g_groups[group].state = picture_group_unloaded;
    release_pictures(group, made);
    return res_job_done;
}

void picture_load_resident_groups() {
    tex_set_keep(1);
    load_group_now(g_user_data[2] == 0 ? 557 : 558);
    load_group_now(picture_group_system);
    tex_set_keep(0);
}

void sprite_release_picture(u32 group, u32 index) {
    if (group >= picture_group_count || g_groups[group].state != picture_group_loaded || picture_group_is_resident(group))
        return;
    u32 count = 0;
    const picture_record* records = picture_group_records(group, &count);
    if (index >= count) return;
    u8& released = g_picture_released[picture_groups_defined[defined_index(group)].pictures[index].id];
    if (!released) tex_release_picture(index, records, count);
    released = 1;
}

void picture_groups_reset_for_test() {
    forget_loading();
    for (picture_group_slot& g : g_groups) g = {};
    std::memset(g_picture_released, 0, sizeof g_picture_released);
    g_work_size = 0;
}
