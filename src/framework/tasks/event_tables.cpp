#include "event_tables.h"

#include <bit>
#include <cstring>

#include "archive_loader.h"
#include "camera_commands.h"
#include "collision_meshes.h"
#include "data_item_names.h"
#include "game_state.h"
#include "wq_kernel.h"

// The words are used as the host reads them.
static_assert(std::endian::native == std::endian::little, "event files are little-endian");

namespace {

// One region, as the file address space lays it out: the common table, then the stage buffer.
struct alignas(16) event_region {
    u32 common[event_common_capacity / 4];
    u32 stage[event_stage_capacity / 4];
};
static_assert(sizeof(event_region) == event_common_capacity + event_stage_capacity);

event_region g_events;
u32 g_event_common_size = 0;  // bytes loaded
u32 g_event_stage_size = 0;

alignas(16) u8 g_collision_common[collision_common_capacity];
alignas(16) u8 g_collision_stage[collision_stage_capacity];
u32 g_collision_common_size = 0;
u32 g_collision_stage_size = 0;
// Built as each file is loaded, so that no query checks a mesh again.
collision_mesh_table g_collision_common_table = {};
collision_mesh_table g_collision_stage_table = {};

constexpr s8 kEventFileByStage[] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, -1, -1, 3, 1, 0, 15};

// The bytes into the buffer, the rest of it zeroed; the caller has checked that they fit.
void place(void* buffer, u32 capacity, const void* bytes, u32 size, u32* loaded) {
    if (size) std::memcpy(buffer, bytes, size);
    std::memset(static_cast<u8*>(buffer) + size, 0, capacity - size);
    *loaded = size;
}

// Loads an item at once into `buffer`: 1, or 0 with the buffer and *loaded untouched when it
// is missing or does not fit.
u32 load_into(u32 archive, const char* name, void* buffer, u32 capacity, u32* loaded) {
    void* item = nullptr;
    u32 size = 0;
    if (!hab_load_item_now(archive, name, &item, &size)) return 0;  // the loader traced why
    if (size > capacity) {
        wqTrace("%s is %u bytes, more than its %u-byte buffer: not loaded\n", name, size, capacity);
        wqReleaseHabItem(item);
        return 0;
    }
    place(buffer, capacity, item, size, loaded);
    wqReleaseHabItem(item);
    return 1;
}

// The camera ring holds records of the stage file; once the file is replaced they would be read
// from the new file's bytes, so the ring is emptied with it.
void stage_file_replaced() { camera_commands_reset(); }

// The rebase step over a loaded event file's whole words, traced when it refused any.
void rebase(const char* name, u32* words, u32 size) {
    if (const u32 refused = event_table_rebase(words, size / 4))
        wqTrace("%s: %u address words point outside the event data: refused\n", name, refused);
}

// Inside one of the two buffers, within the bytes loaded.
u32* words_in(u32* base, u32 loaded, u32 offset, u32 count) {
    if (offset >= loaded) return nullptr;
    if (u64(offset) + u64(count) * 4 > loaded) return nullptr;
    return base + offset / 4;
}

}  // namespace

s32 g_loaded_event_file = -1;

u32 event_table_rebase(u32* words, u32 count) {
    constexpr u32 region_end = event_stage_address + event_stage_capacity;
    u32 refused = 0;
    for (u32 i = 0; i < count; ++i) {
        const u32 w = words[i];
        if (!event_word_is_address(w) || (w >= event_common_address && w < region_end)) continue;
        words[i] = 0;
        ++refused;
    }
    return refused;
}

u32* event_words_at(u32 address, u32 count) {
    if (address & 3) return nullptr;
    if (address >= event_common_address && address < event_stage_address)
        return words_in(g_events.common, g_event_common_size, address - event_common_address, count);
    if (address >= event_stage_address && address - event_stage_address < event_stage_capacity)
        return words_in(g_events.stage, g_event_stage_size, address - event_stage_address, count);
    return nullptr;
}

void* event_address(u32 word) { return event_words_at(word, 1); }

u32 event_words_available(u32 address) {
    if (address & 3) return 0;
    if (address >= event_common_address && address < event_stage_address) {
        const u32 offset = address - event_common_address;
        return offset < g_event_common_size ? (g_event_common_size - offset) / 4 : 0;
    }
    if (address >= event_stage_address && address - event_stage_address < event_stage_capacity) {
        const u32 offset = address - event_stage_address;
        return offset < g_event_stage_size ? (g_event_stage_size - offset) / 4 : 0;
    }
    return 0;
}

s32 event_file_by_stage(u32 stage) {
    return stage < sizeof kEventFileByStage ? kEventFileByStage[stage] : -1;
}

u32 res_load_stage_events() {
    const s32 file = event_file_by_stage(g_stage);
    if (file < 0) {
        if (g_stage >= sizeof kEventFileByStage) wqTrace("stage %u has no event table\n", g_stage);
        return 0;
    }
    if (file == g_loaded_event_file) return 1;
    if (!load_into(archive_evt, event_file_names[file], g_events.stage, event_stage_capacity, &g_event_stage_size))
        return 0;
    rebase(event_file_names[file], g_events.stage, g_event_stage_size);
    g_loaded_event_file = file;
    stage_file_replaced();
    return 1;
}

u32 res_load_common_events() {
    const u32 common = load_into(archive_evt, event_file_names[event_file_common], g_events.common,
                                 event_common_capacity, &g_event_common_size);
    if (common) rebase(event_file_names[event_file_common], g_events.common, g_event_common_size);
    g_stage = 14;
    // The stage buffer is forgotten along with its number, so nothing resolves into a file
    // that is no longer known to be there.
    g_loaded_event_file = -1;
    g_event_stage_size = 0;
    stage_file_replaced();
    const u32 stage = res_load_stage_events();
    return common && stage;
}

u32 res_load_collision_file(u32 index) {
    if (index >= collision_file_count) {
        wqTrace("collision file %u does not exist\n", index);
        return 0;
    }
    const bool common = index == 0;
    u8* const buffer = common ? g_collision_common : g_collision_stage;
    u32& size = common ? g_collision_common_size : g_collision_stage_size;
    collision_mesh_table& table = common ? g_collision_common_table : g_collision_stage_table;
    // A file that does not load leaves the buffer, and so its table, as they were.
    if (!load_into(archive_coli, collision_file_names[index], buffer,
                   common ? collision_common_capacity : collision_stage_capacity, &size))
        return 0;
    if (collision_table_build(&table, buffer, size)) return 1;
    wqTrace("%s is damaged: no collision from it\n", collision_file_names[index]);
    size = 0;
    return 0;
}

u32 res_load_stage_collision() {
    if (g_stage > 6) return 0;
    const u32 common = res_load_collision_file(0);
    const u32 stage = res_load_collision_file(g_stage + 1);
    return common && stage;
}

const u8* collision_common_data(u32* out_size) {
    if (out_size) *out_size = g_collision_common_size;
    return g_collision_common;
}

const u8* collision_stage_data(u32* out_size) {
    if (out_size) *out_size = g_collision_stage_size;
    return g_collision_stage;
}

const collision_mesh_table& collision_common_table() { return g_collision_common_table; }
const collision_mesh_table& collision_stage_table() { return g_collision_stage_table; }

u32 event_tables_place_common(const void* bytes, u32 size) {
    if (size > event_common_capacity || (size && !bytes)) return 0;
    place(g_events.common, event_common_capacity, bytes, size, &g_event_common_size);
    rebase("the common table", g_events.common, size);
    return 1;
}

u32 event_tables_place_stage(s32 file, const void* bytes, u32 size) {
    if (size > event_stage_capacity || (size && !bytes)) return 0;
    place(g_events.stage, event_stage_capacity, bytes, size, &g_event_stage_size);
    rebase("the stage file", g_events.stage, size);
    g_loaded_event_file = file;
    stage_file_replaced();
    return 1;
}

void event_tables_reset() {
    std::memset(&g_events, 0, sizeof g_events);
    std::memset(g_collision_common, 0, sizeof g_collision_common);
    std::memset(g_collision_stage, 0, sizeof g_collision_stage);
    g_event_common_size = g_event_stage_size = 0;
    g_collision_common_size = g_collision_stage_size = 0;
    g_collision_common_table = {};
    g_collision_stage_table = {};
    g_loaded_event_file = -1;
}
