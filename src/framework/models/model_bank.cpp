#include "model_bank.h"

#include <cstring>
#include <iterator>

#include "archive_loader.h"
#include "framework_services.h"
#include "game_state.h"
#include "lz_stream.h"
#include "model_bank_tables.h"
#include "model_data.h"
#include "model_draw.h"
#include "model_pack_format.h"
#include "picture_groups.h"
#include "render_calls.h"
#include "render_lights.h"
#include "render_queue.h"
#include "render_states.h"
#include "resource_queue.h"
#include "stage_services.h"
#include "task_tree.h"
#include "texture_table.h"
#include "panel_frame.h"
#include "wq_kernel.h"

namespace {

// The list's own sentinel: model id 10272 is a model like any other, so the list head is a
// record past the ids rather than slot 10272 (which would link the model to itself).
constexpr u32 list_sentinel = model_id_count;
constexpr u16 no_link = 0xFFFF;
constexpr u32 block_alignment = 32;
constexpr u32 texture_entries = 12000;
constexpr u32 scratch_bytes = 0x200000;   // the largest pack or texture item a load copies

struct model_slot {
    void* block;        // the bank's allocation holding this model alone, or null
    u8* handle;         // the model's data
    u32 size;           // bytes from handle that belong to the model
    u16 previous, next; // in the list of registered models
    u16 flags;
    u8 linked;
};
model_slot g_slots[model_id_count + 1];

struct group_record {
    void* pack_block;   // the unpacked pack
    u32 pack_size;
    void* texture_block;
    u32 texture_size;
    u32 walk;           // the next model of the group's list to register
    u8 state;           // 0 none, 3 loading, 4 loaded
};
group_record g_groups[model_group_count];

enum : u8 { group_none = 0, group_loading = 3, group_loaded = 4 };

alignas(block_alignment) u8 g_scratch[scratch_bytes];
u32 g_scratch_limit = scratch_bytes;
bool g_started = false;
bool g_first_reset_done = false;
void* g_resident_block = nullptr;   // the resident pack, kept for the life of the bank

// From the tables, once.
const model_group_def* g_group_defs[model_group_count];
u16 g_model_groups[model_id_count];
u16 g_model_kinds[model_id_count];

bool fill_tables() {
    for (const model_group_def*& d : g_group_defs) d = nullptr;
    for (u16& g : g_model_groups) g = no_link;
    for (const model_group_def& d : model_group_defs) {
        if (d.group >= model_group_count || g_group_defs[d.group]) continue;
        g_group_defs[d.group] = &d;
        for (u32 i = 0; i < d.model_count; ++i)
            if (d.model_ids[i] < model_id_count && g_model_groups[d.model_ids[i]] == no_link) g_model_groups[d.model_ids[i]] = d.group;
    }
    for (const model_kind_def& d : model_kind_defs)
        if (d.model < model_id_count && g_model_kinds[d.model] == 0) g_model_kinds[d.model] = d.kind;
    return true;
}
[[maybe_unused]] const bool g_tables_filled = fill_tables();

bool id_valid(u32 id) { return id != 0 && id < model_id_count; }
u32 load_state(const model_slot& s) { return s.flags & model_slot_state_mask; }
u32 read_le32(const u8* p) { return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24; }
u8* align_up(void* p) {
    return reinterpret_cast<u8*>((reinterpret_cast<uintptr_t>(p) + block_alignment - 1) & ~uintptr_t(block_alignment - 1));
}

void list_clear() {
    g_slots[list_sentinel].previous = u16(list_sentinel);
    g_slots[list_sentinel].next = u16(list_sentinel);
}

void list_link(u32 id) {
    model_slot& s = g_slots[id];
    if (s.linked) return;
    const u16 last = g_slots[list_sentinel].previous;
    s.previous = last;
    s.next = u16(list_sentinel);
    g_slots[last].next = u16(id);
    g_slots[list_sentinel].previous = u16(id);
    s.linked = 1;
}

void list_unlink(u32 id) {
    model_slot& s = g_slots[id];
    if (!s.linked) return;
    g_slots[s.previous].next = s.next;
    g_slots[s.next].previous = s.previous;
    s.previous = s.next = no_link;
    s.linked = 0;
}

// Registering links the slot; a part chain becomes drawable through model_draw. A hierarchy
// keeps its offsets as stored (resolved at use by model_hierarchy_node_at), so there is no
// rebase and nothing to register.
void model_register(u32 id, u32 part_chain) {
    model_slot& s = g_slots[id];
    list_link(id);
    s.flags = u16((s.flags & ~model_slot_part_chain) | (part_chain ? u32(model_slot_part_chain) : 0u));
}

bool drawable(u32 id) {
    if (!id_valid(id)) return false;
    const model_slot& s = g_slots[id];
    return (s.flags & model_slot_drawable) && (s.flags & model_slot_part_chain) && s.handle;
}

// Walks the parts of checked model data.
template <class F>
void each_part(u8* data, F f) {
    for (model_part_header* p = model_first_part(data); p; p = model_next_part(p)) f(*p);
}

// The models whose texture words the HUD sets up when they load.
bool hud_texture_model(u32 id) {
    return (id >= 4551 && id <= 4570) || (id >= 5085 && id <= 5104) || (id >= 2988 && id <= 2990) || id == 3172 ||
           id == 7133 || id == 7134;
}

// The load-time adjustments of a part-chain model, once its slot is loaded: the HUD's set-up
// finds the model through the bank, which hands out only loaded models.
void apply_adjustments(u32 id, u8* data) {
    if ((id >= 468 && id <= 506) || (id >= 5330 && id <= 5368) || (id >= 6926 && id <= 7070)) model_parts_set_state_word(id);
    if (id >= 5775 && id <= 5804) model_parts_set_value(data, 0.5f);
    if (hud_texture_model(id)) hud_texture_chain_reset(id);
}

// The group's texture records for textures of its models; none for a model of no group.
const model_group_def* group_of_model(u32 id) {
    const u16 g = g_model_groups[id];
    return g == no_link ? nullptr : g_group_defs[g];
}

// A part-chain model is checked against its bytes and its group's texture records before
// anything registers, textures or draws it.
bool accept_part_chain(u32 id, u8* data, u32 size, const model_group_def* def) {
    const picture_record* records = def ? def->textures : nullptr;
    const u32 record_count = def ? def->texture_count : 0;
    const s32 check = model_data_validate(data, size, records, record_count, tex_table_count());
    if (check != model_ok) {
        wqTrace("model %u refused: %s\n", id, model_error_text(check));
        return false;
    }
    return true;
}

// From the group's records and the decoded texture data; an empty texture item makes none
// (the parts then draw untextured).
void make_textures(u8* data, const model_group_def* def, const void* texels, u32 texel_size) {
    if (!def || !texels) return;
    tex_make_model_textures(data, def->textures, def->texture_count, texels, texel_size);
}

// Copies the loader's item into the scratch buffer when it fits, then releases the item.
// Returns the bytes copied, or -1 (item released, traced) when it failed or does not fit.
s64 take_item_into_scratch(const char* what, u32 id) {
    while (hab_job_failed()) wqSleep(1);
    const u8* item = static_cast<const u8*>(hab_job_result_buffer());
    const u32 size = hab_job_result_size();
    if (hab_job_state() != hab_state_done || (!item && size != 0)) {   // an empty item is not a fault
        hab_job_release_item();
        wqTrace("model bank: %s of %u could not be loaded\n", what, id);
        return -1;
    }
    if (size > g_scratch_limit) {
        hab_job_release_item();
        wqTrace("model bank: %s of %u (%u bytes) does not fit the scratch buffer of %u bytes\n", what, id, size, g_scratch_limit);
        return -1;
    }
    if (size) std::memcpy(g_scratch, item, size);
    hab_job_release_item();
    return size;
}

// Unpacks the packed item in the scratch buffer into a new block (32-aligned: the kernel's
// blocks are). An empty item (size word 0 or nothing at all) gives no block and size 0.
bool unpack_scratch(u32 size, void** out_block, u32* out_size) {
    *out_block = nullptr;
    *out_size = 0;
    u32 declared = 0;
    if (size == 0 || (lz_item_unpacked_size(g_scratch, size, &declared) == 0 && declared == 0)) return true;
    void* block = lz_unpack_item(g_scratch, size, out_size);
    if (!block) return false;
    if (reinterpret_cast<uintptr_t>(block) % block_alignment != 0) {
        wqFree(block);
        return false;
    }
    *out_block = block;
    return true;
}

// The entry of the model at index i of a checked pack.
void pack_entry(const u8* pack, u32 i, model_pack_entry* out) {
    out->start = read_le32(pack + 8 * i);
    out->data_offset = read_le32(pack + 8 * i + 4);
}

u32 index_in_group(const model_group_def& def, u32 id) {
    for (u32 i = 0; i < def.model_count; ++i)
        if (def.model_ids[i] == id) return i;
    return def.model_count;
}

void fail_group(u32 group, const char* why) {
    group_record& g = g_groups[group];
    wqTrace("model group %u refused: %s\n", group, why);
    // Models registered before the fault stay until the group's unload or the reset; the
    // group keeps its pack block for them, and is marked loaded so that it can be unloaded.
    if (g.texture_block) wqFree(g.texture_block);
    g.texture_block = nullptr;
    g.texture_size = 0;
    if (g.walk == 0) {
        if (g.pack_block) wqFree(g.pack_block);
        g.pack_block = nullptr;
        g.pack_size = 0;
        g.state = group_none;
        return;
    }
    g.state = group_loaded;
}

// ---- Group load (job type 3) ----

s32 group_start(res_job& job, u32 group, const model_group_def& def) {
    group_record& g = g_groups[group];
    if (g.state != group_none) return res_job_done;
    // A group without a pack (the glyph models, built in place) has nothing to load; screens
    // that list it among their groups ask for it all the same.
    if (!def.pack_name || !def.pack_name[0]) return res_job_done;
    g = group_record{};
    g.state = group_loading;
    if (!hab_job_load_item(archive_pol, def.pack_name)) {
        fail_group(group, "the pack job could not start");
        return res_job_done;
    }
    job.phase = 1;
    return 1;
}

s32 group_take_pack(res_job& job, u32 group, const model_group_def& def) {
    if (hab_job_wait_busy()) return 1;
    const s64 size = take_item_into_scratch("the pack", group);
    if (size < 0) {
        fail_group(group, "its pack could not be copied");
        return res_job_done;
    }
    group_record& g = g_groups[group];
    if (!unpack_scratch(u32(size), &g.pack_block, &g.pack_size) || !g.pack_block) {
        fail_group(group, "its pack is damaged or empty");
        return res_job_done;
    }
    const s32 check = model_pack_check(g.pack_block, g.pack_size, def.model_count);
    if (check != model_pack_ok) {
        fail_group(group, "its pack directory is damaged");
        return res_job_done;
    }
    job.phase = 2;
    return 1;
}

s32 group_start_textures(res_job& job, u32 group, const model_group_def& def) {
    if (!def.texture_name || !def.texture_name[0]) {
        job.phase = 4;   // no texture file: the walk starts at once
        return 1;
    }
    if (!hab_job_load_item(archive_tex, def.texture_name)) {
        fail_group(group, "the texture job could not start");
        return res_job_done;
    }
    job.phase = 3;
    return 1;
}

s32 group_take_textures(res_job& job, u32 group, const model_group_def&) {
    if (hab_job_wait_busy()) return 1;
    const s64 size = take_item_into_scratch("the texture file", group);
    group_record& g = g_groups[group];
    if (size < 0 || !unpack_scratch(u32(size), &g.texture_block, &g.texture_size)) {
        fail_group(group, "its texture file could not be copied or is damaged");
        return res_job_done;
    }
    job.phase = 4;
    return 1;
}

// One model a step; after the last the texture block goes and the group is loaded.
s32 group_walk(res_job&, u32 group, const model_group_def& def) {
    group_record& g = g_groups[group];
    if (g.walk < def.model_count) {
        const u32 i = g.walk++;
        const u32 id = def.model_ids[i];
        if (!id_valid(id) || load_state(g_slots[id]) != 0) return 1;
        const u8* pack = static_cast<const u8*>(g.pack_block);
        model_pack_entry entry{}, next{};
        pack_entry(pack, i, &entry);
        pack_entry(pack, i + 1, &next);
        model_slot& s = g_slots[id];
        s.flags = model_slot_loading_group;
        s.handle = const_cast<u8*>(pack) + entry.data_offset;
        s.size = (next.start & model_pack_start_mask) - entry.data_offset;
        if (entry.start & model_pack_hierarchy_bit) {
            s.flags = u16(model_slot_loaded_group | model_slot_drawable);
            return 1;
        }
        if (!accept_part_chain(id, s.handle, s.size, &def)) {
            s = model_slot{nullptr, nullptr, 0, no_link, no_link, 0, 0};
            return 1;
        }
        model_register(id, 1);
        make_textures(s.handle, &def, g.texture_block, g.texture_size);
        if (id >= 2879 && id <= 2928) each_part(s.handle, [](model_part_header& p) { p.pass[2] |= 0x4000000u; });
        s.flags = u16(model_slot_loaded_group | model_slot_drawable | model_slot_part_chain);
        apply_adjustments(id, s.handle);
        if (g.walk < def.model_count) return 1;
    }
    if (g.texture_block) wqFree(g.texture_block);
    g.texture_block = nullptr;
    g.texture_size = 0;
    g.state = group_loaded;
    return res_job_done;
}

using group_phase_fn = s32 (*)(res_job&, u32, const model_group_def&);
const group_phase_fn group_phases[] = {group_start, group_take_pack, group_start_textures, group_take_textures, group_walk};

const model_group_def* job_group(const res_job& job) {
    if (job.argument >= model_group_count || !g_group_defs[job.argument]) {
        wqTrace("model group %u has no entry in the tables\n", job.argument);
        return nullptr;
    }
    return g_group_defs[job.argument];
}

// ---- Single load (job types 0 and 1) ----

struct single_load {
    void* texture_block;
    u32 texture_size;
};
single_load g_single;

void fail_single(u32 id, const char* why) {
    wqTrace("model %u refused: %s\n", id, why);
    model_slot& s = g_slots[id];
    if (s.block) wqFree(s.block);
    s = model_slot{nullptr, nullptr, 0, no_link, no_link, 0, 0};
    if (g_single.texture_block) wqFree(g_single.texture_block);
    g_single = single_load{};
}

s32 single_start(res_job& job, u32 id, const model_group_def& def) {
    model_slot& s = g_slots[id];
    if (load_state(s) != 0) return res_job_done;
    s.flags = model_slot_loading_alone;
    // The pack is a packed item: its directory cannot be read alone, so the whole item is
    // loaded and only this model's bytes are kept.
    if (!hab_job_load_item(archive_pol, def.pack_name)) {
        fail_single(id, "the pack job could not start");
        return res_job_done;
    }
    job.phase = 1;
    return 1;
}

s32 single_take_model(res_job& job, u32 id, const model_group_def& def) {
    if (hab_job_wait_busy()) return 1;
    if (load_state(g_slots[id]) != model_slot_loading_alone) {   // released under the job
        hab_job_release_item();
        return res_job_done;
    }
    const s64 size = take_item_into_scratch("the pack", id);
    void* pack_block = nullptr;
    u32 pack_size = 0;
    if (size < 0 || !unpack_scratch(u32(size), &pack_block, &pack_size) || !pack_block) {
        fail_single(id, "its pack could not be copied or is damaged");
        return res_job_done;
    }
    const u32 i = index_in_group(def, id);
    const u8* pack = static_cast<const u8*>(pack_block);
    if (model_pack_check(pack, pack_size, def.model_count) != model_pack_ok || i >= def.model_count) {
        wqFree(pack_block);
        fail_single(id, "its pack directory is damaged");
        return res_job_done;
    }
    model_pack_entry entry{}, next{};
    pack_entry(pack, i, &entry);
    pack_entry(pack, i + 1, &next);
    const u32 start = entry.start & model_pack_start_mask;
    const u32 bytes = (next.start & model_pack_start_mask) - start;
    model_slot& s = g_slots[id];
    s.block = wqMalloc(bytes + block_alignment);
    if (!s.block) {
        wqFree(pack_block);
        fail_single(id, "no memory for the model");
        return res_job_done;
    }
    u8* copy = align_up(s.block);
    std::memcpy(copy, pack + start, bytes);
    s.handle = copy + (entry.data_offset - start);
    s.size = (next.start & model_pack_start_mask) - entry.data_offset;
    if (entry.start & model_pack_hierarchy_bit) s.flags = u16(s.flags | 0x10);   // remembered until the last phase
    wqFree(pack_block);
    job.phase = 2;
    return 1;
}

s32 single_start_textures(res_job& job, u32 id, const model_group_def& def) {
    if (!def.texture_name || !def.texture_name[0]) {
        job.phase = 4;
        return 1;
    }
    if (!hab_job_load_item(archive_tex, def.texture_name)) {
        fail_single(id, "the texture job could not start");
        return res_job_done;
    }
    job.phase = 3;
    return 1;
}

// The texture item is decoded as the group load decodes it (a raw copy would hand the packed
// stream to the texture maker as pixels).
s32 single_take_textures(res_job& job, u32 id, const model_group_def&) {
    if (hab_job_wait_busy()) return 1;
    const s64 size = take_item_into_scratch("the texture file", id);
    if (size < 0 || !unpack_scratch(u32(size), &g_single.texture_block, &g_single.texture_size)) {
        fail_single(id, "its texture file could not be copied or is damaged");
        return res_job_done;
    }
    job.phase = 4;
    return 1;
}

s32 single_finish(res_job&, u32 id, const model_group_def& def) {
    model_slot& s = g_slots[id];
    if (load_state(s) != model_slot_loading_alone) {
        if (g_single.texture_block) wqFree(g_single.texture_block);
        g_single = single_load{};
        return res_job_done;
    }
    const bool hierarchy = (s.flags & 0x10) != 0;
    s.flags = u16(s.flags & ~0x10u);
    if (!hierarchy) {
        if (!accept_part_chain(id, s.handle, s.size, &def)) {
            fail_single(id, "its data is damaged");
            return res_job_done;
        }
        model_register(id, 1);
        make_textures(s.handle, &def, g_single.texture_block, g_single.texture_size);
    }
    if (g_single.texture_block) wqFree(g_single.texture_block);
    g_single = single_load{};
    s.flags = u16(model_slot_loaded_alone | model_slot_drawable | (hierarchy ? 0u : u32(model_slot_part_chain)));
    if (!hierarchy) apply_adjustments(id, s.handle);
    return res_job_done;
}

const group_phase_fn single_phases[] = {single_start, single_take_model, single_start_textures, single_take_textures, single_finish};

// ---- Releases ----

void release_textures_of(u32 id) {
    model_slot& s = g_slots[id];
    if (s.handle && (s.flags & model_slot_part_chain)) tex_release_model_textures(s.handle);
}

void free_slot_block(model_slot& s) {
    if (s.block) wqFree(s.block);
    s.block = nullptr;
}

void free_group_blocks(group_record& g) {
    if (g.pack_block) wqFree(g.pack_block);
    if (g.texture_block) wqFree(g.texture_block);
    g.pack_block = g.texture_block = nullptr;
    g.pack_size = g.texture_size = 0;
}

// Resident models: the first group's pack, kept for the life of the bank.
const model_group_def* resident_def() { return g_group_defs[model_group_resident_a]; }

// The second resident group is not in the resident pack: it loads as a group when a stage
// asks for it, so it is not marked here (marked, every request of it was skipped and its
// effect models never loaded).
void mark_groups_loaded() {
    for (u32 group : {1u, 356u, 557u, 558u, model_group_resident_a})
        if (g_groups[group].state == group_none) g_groups[group].state = group_loaded;
}

const s32 picture_preload_groups[] = {439, 454, 455, 456, 457, 458, 459, 460, 461, 462, 463, 464, 520, 521, 522, 523, 524, 525,
                                      526, 527, 528, 529, 530, 531, 532, 533, 534, 535, 536, 537, 538, 539, 540, 541, 542};
static_assert(std::size(picture_preload_groups) == 35);
const s32 model_preload_groups[] = {model_group_resident_a, model_group_resident_b};

}  // namespace

// ---- Checks ----

s32 model_pack_check(const void* data, u32 size, u32 model_count) {
    const u8* pack = static_cast<const u8*>(data);
    const u64 directory = (u64(model_count) + 1) * sizeof(model_pack_entry);
    if (!pack || directory > size) return model_pack_error_size;
    u32 previous = u32(directory);
    for (u32 i = 0; i <= model_count; ++i) {
        model_pack_entry e{};
        pack_entry(pack, i, &e);
        const u32 start = e.start & model_pack_start_mask;
        if (start < previous || start > size || (start & 3) != 0) return model_pack_error_directory;
        previous = start;
    }
    for (u32 i = 0; i < model_count; ++i) {
        model_pack_entry e{}, next{};
        pack_entry(pack, i, &e);
        pack_entry(pack, i + 1, &next);
        const u32 start = e.start & model_pack_start_mask, end = next.start & model_pack_start_mask;
        if (e.data_offset < start || e.data_offset >= end || (e.data_offset & 3) != 0) return model_pack_error_data;
    }
    return model_pack_ok;
}

const void* model_hierarchy_node_at(const u8* data, u32 size, u32 offset) {
    if (!data || offset == 0 || (offset & 3) != 0 || u64(offset) + sizeof(model_hierarchy_node) > size) return nullptr;
    return data + offset;
}

// ---- Jobs ----

s32 model_job_load_group(res_job& job) {
    const model_group_def* def = job_group(job);
    if (!def || job.phase >= std::size(group_phases)) return res_job_done;
    // A bank cleared under a running load (a reset from outside the queue) ends the job: its
    // group record no longer holds what the later phases would write into.
    if (job.phase > 0 && g_groups[job.argument].state != group_loading) {
        if (job.phase == 1 || job.phase == 3) {
            if (hab_job_wait_busy()) return 1;
            hab_job_release_item();
        }
        return res_job_done;
    }
    return group_phases[job.phase](job, job.argument, *def);
}

s32 model_job_load(res_job& job) {
    const u32 id = job.argument;
    const model_group_def* def = id_valid(id) ? group_of_model(id) : nullptr;
    if (!def) {
        wqTrace("model %u has no group in the tables\n", id);
        return res_job_done;
    }
    if (job.phase >= std::size(single_phases)) return res_job_done;
    return single_phases[job.phase](job, id, *def);
}

s32 model_job_unload(res_job& job) {
    const u32 id = job.argument;
    if (!id_valid(id) || load_state(g_slots[id]) != model_slot_loaded_alone) return res_job_done;
    model_slot& s = g_slots[id];
    s.flags = u16(s.flags & ~model_slot_drawable);
    release_textures_of(id);
    list_unlink(id);
    free_slot_block(s);
    s = model_slot{nullptr, nullptr, 0, no_link, no_link, 0, 0};
    return res_job_done;
}

s32 model_job_unload_group(res_job& job) {
    const u32 group = job.argument;
    if (group >= model_group_count || model_resident_group(group) || g_groups[group].state != group_loaded ||
        !g_group_defs[group]) {
        return res_job_done;
    }
    const model_group_def& def = *g_group_defs[group];
    switch (job.phase) {
    case 0:
        for (u32 i = 0; i < def.model_count; ++i)
            if (id_valid(def.model_ids[i]) && load_state(g_slots[def.model_ids[i]]) == model_slot_loaded_group)
                g_slots[def.model_ids[i]].flags &= u16(~model_slot_drawable);
        job.phase = 1;
        return 1;
    case 1:
        // Only the group's own slots: a model of the list loaded alone keeps its block.
        for (u32 i = 0; i < def.model_count; ++i) {
            const u32 id = def.model_ids[i];
            if (id_valid(id) && load_state(g_slots[id]) == model_slot_loaded_group) model_release_slot(id, 1);
        }
        job.phase = 2;
        return 1;
    default:
        free_group_blocks(g_groups[group]);
        g_groups[group] = group_record{};
        return res_job_done;
    }
}

s32 model_job_unload_all(res_job&) {
    model_bank_free_all();
    res_reset_models();
    return res_job_done;
}

u32 model_kind(u32 model_id) { return model_id < model_id_count ? g_model_kinds[model_id] : 0; }
u32 model_group_of(u32 model_id) { return model_id < model_id_count ? g_model_groups[model_id] : model_group_none; }

// Group 47 is never loaded; the special modes swap the opponent's group and bring its models;
// stage mode flags 0x40 and 0x80 swap the partner groups.
void model_group_request(u32 group) {
    if (group == 47) return;
    if (game_is_special_mode()) {
        if (group == g_opponent_ids[1]) {
            group = g_opponent_ids[3];
            res_queue_add(res_job_model_group_load, group);
            if (group == 146) res_request_model(7534);
            if (group == 171) { res_request_model(7116); res_request_model(4674); }
            if (group == 191) res_request_model(7118);
            if ((g_game_mode == 6 || g_game_mode == 12) && g_opponent_ids[5] != 0xFFFFFFFFu) res_request_model(g_opponent_ids[5]);
            return;
        }
    } else if (g_stage_mode_flags & 0x40) {
        if (group == 196) { res_queue_add(res_job_model_group_load, 146); res_request_model(7534); return; }
        if (group == 197) { res_queue_add(res_job_model_group_load, 147); res_request_model(7535); return; }
    } else if (g_stage_mode_flags & 0x80) {
        if (group == 196) { res_queue_add(res_job_model_group_load, 191); res_request_model(7118); return; }
        if (group == 197) { res_queue_add(res_job_model_group_load, 172); res_request_model(7115); return; }
    }
    res_queue_add(res_job_model_group_load, group);
}

void model_group_request_unload(u32 group) {
    if (game_is_special_mode()) {
        if (group == g_opponent_ids[1]) {
            group = g_opponent_ids[3];
            if (group == 146 && g_stage != 3 && g_stage != 5) return;
            res_queue_add(res_job_model_group_unload, group);
            if (group == 146) res_request_model_unload(7534);
            if (group == 171) { res_request_model_unload(7116); res_request_model_unload(4674); }
            if (group == 191) res_request_model_unload(7118);
            if ((g_game_mode == 6 || g_game_mode == 12) && g_opponent_ids[5] != 0xFFFFFFFFu) res_request_model_unload(g_opponent_ids[5]);
            return;
        }
    } else if (g_stage_mode_flags & 0x40) {
        const bool skip = g_stage == 0 || g_stage == 1 || g_stage == 3;
        if (group == 196) { res_queue_add(res_job_model_group_unload, 146); if (!skip) res_request_model_unload(7534); return; }
        if (group == 197) { res_queue_add(res_job_model_group_unload, 147); if (!skip) res_request_model_unload(7535); return; }
    } else if (g_stage_mode_flags & 0x80) {
        if (group == 196) { res_queue_add(res_job_model_group_unload, 191); res_request_model_unload(7118); return; }
        if (group == 197) { res_queue_add(res_job_model_group_unload, 172); res_request_model_unload(7115); return; }
    }
    res_queue_add(res_job_model_group_unload, group);
}

// ---- Drawing ----

model_draw_watch g_draw_watch = nullptr;
void model_bank_set_draw_watch_for_test(model_draw_watch watch) { g_draw_watch = watch; }
#define WATCH(name, id, alpha) \
    if (g_draw_watch) g_draw_watch(name, id, alpha)

void model_draw(u32 model_id) {
    WATCH("model_draw", model_id, 1.0f);
    if (drawable(model_id)) render_draw_model(g_slots[model_id].handle);
}
void model_draw_alpha(u32 model_id, f32 alpha) {
    WATCH("model_draw_alpha", model_id, alpha);
    if (drawable(model_id)) render_draw_model_alpha(g_slots[model_id].handle, alpha);
}
void model_draw_alt_lights(u32 model_id) {
    WATCH("model_draw_alt_lights", model_id, 1.0f);
    if (drawable(model_id)) render_draw_model_alt(g_slots[model_id].handle);
}
void model_draw_alt_lights_alpha(u32 model_id, f32 alpha) {
    WATCH("model_draw_alt_lights_alpha", model_id, alpha);
    if (drawable(model_id)) render_draw_model_alt_alpha(g_slots[model_id].handle, alpha);
}
#undef WATCH

void model_update_envmap(u32 model_id) {
    if (drawable(model_id)) render_update_envmap(g_slots[model_id].handle);
}
void model_get_bounds(u32 model_id, f32 out[4]) {
    if (!out) return;
    out[0] = out[1] = out[2] = 0.0f;
    out[3] = -1.0f;
    if (!drawable(model_id)) return;
    std::memcpy(out, g_slots[model_id].handle + 8, 4 * sizeof(f32));   // the header's sphere (model_data.h)
}
u8* model_get_handle(u32 model_id) { return drawable(model_id) ? g_slots[model_id].handle : nullptr; }
u32 model_get_size(u32 model_id) { return drawable(model_id) ? g_slots[model_id].size : 0; }

u32 model_slot_flags(u32 model_id) { return model_id < model_id_count ? g_slots[model_id].flags : 0; }
u32 model_slot_loaded(u32 model_id) { return model_id < model_id_count && (g_slots[model_id].flags & model_slot_drawable) ? 1 : 0; }

// ---- Slots ----

void model_release(u32 model_id) {
    if (!id_valid(model_id)) return;
    model_slot& s = g_slots[model_id];
    release_textures_of(model_id);
    list_unlink(model_id);
    free_slot_block(s);
    s = model_slot{nullptr, nullptr, 0, no_link, no_link, 0, 0};
}

void model_release_slot(u32 model_id, u32 with_textures) {
    if (!id_valid(model_id)) return;
    model_slot& s = g_slots[model_id];
    if (with_textures) release_textures_of(model_id);
    s.flags = u16(s.flags & ~(model_slot_drawable | model_slot_state_mask));
    list_unlink(model_id);
    if (s.block) {
        free_slot_block(s);
        s.handle = nullptr;
        s.size = 0;
    }
}

void model_load_now(u32 model_id, const u8* data, u32 size, const void* texture_data) {
    if (!id_valid(model_id) || !data || load_state(g_slots[model_id]) != 0) return;
    model_slot& s = g_slots[model_id];
    void* block = wqMalloc(size + block_alignment);
    if (!block) return;
    u8* copy = align_up(block);
    std::memcpy(copy, data, size);
    const model_group_def* def = group_of_model(model_id);
    s.block = block;
    s.handle = copy;
    s.size = size;
    if (!accept_part_chain(model_id, copy, size, def)) {
        wqFree(block);
        s = model_slot{nullptr, nullptr, 0, no_link, no_link, 0, 0};
        return;
    }
    model_register(model_id, 1);
    // The texture data's size is not given: only a pixel provider can make these textures.
    if (def) tex_make_model_textures(copy, def->textures, def->texture_count, texture_data, 0);
    s.flags = u16(model_slot_loaded_alone | model_slot_drawable | model_slot_part_chain);
}

u32 model_group_state(u32 group) { return group < model_group_count ? g_groups[group].state : 0; }
u32 model_resident_group(u32 group) { return group == model_group_resident_a || group == model_group_resident_b ? 1 : 0; }
u32 model_resident_picture_group(u32 group) {
    for (s32 g : picture_preload_groups)
        if (u32(g) == group) return 1;
    return 0;
}

// ---- Adjustments ----

void model_parts_set_flag_2000(u8* data) { each_part(data, [](model_part_header& p) { p.pass[2] |= 0x2000u; }); }
void model_set_colour(u8* data, f32 r, f32 g, f32 b) {
    each_part(data, [=](model_part_header& p) { p.colour[1] = r, p.colour[2] = g, p.colour[3] = b; });
}
void model_parts_set_value(u8* data, f32 value) { each_part(data, [=](model_part_header& p) { p.colour[0] = value; }); }
void model_parts_set_flag_100000(u8* data) {
    each_part(data, [](model_part_header& p) { p.pass[2] = (p.pass[2] & ~0x80000u) | 0x100000u; });
}
void model_parts_set_top_bits(u8* data) {
    each_part(data, [](model_part_header& p) { p.pass[2] = (p.pass[2] & 0x03FFFFFFu) | 0x94000000u; });
}
void model_parts_set_state_word(u32 model_id) {
    if (!id_valid(model_id) || !g_slots[model_id].handle || !(g_slots[model_id].flags & model_slot_part_chain)) return;
    each_part(g_slots[model_id].handle, [](model_part_header& p) { p.pass[3] = 0x20082464u; });
}

// ---- Bank ----

void model_bank_clear() {
    for (model_slot& s : g_slots) s = model_slot{nullptr, nullptr, 0, no_link, no_link, 0, 0};
    list_clear();
    for (group_record& g : g_groups) g = group_record{};
}

void model_bank_free_all() {
    render_api().draw_flush(2);
    // Every slot, listed or not: a hierarchy loaded alone owns a block but is never listed.
    for (u32 id = 1; id < model_id_count; ++id) free_slot_block(g_slots[id]);
    for (group_record& g : g_groups) free_group_blocks(g);
    if (g_single.texture_block) wqFree(g_single.texture_block);
    g_single = single_load{};
}

void res_reset_models() {
    // The first reset after the start finishes the jobs still waiting, so that none of them
    // writes into a slot after the clear. Blocks are the bank's own: freed on every reset.
    if (g_started && !g_first_reset_done) {
        g_first_reset_done = true;
        res_wait_all();
    }
    model_bank_free_all();
    render_queue_clear();
    // The resident slots keep their data and textures: note them before the clear.
    const model_group_def* def = resident_def();
    static model_slot kept[model_id_count];
    u32 kept_count = 0;
    static u32 kept_ids[model_id_count];
    if (def && g_resident_block) {
        for (u32 i = 0; i < def->model_count; ++i) {
            const u32 id = def->model_ids[i];
            if (id_valid(id) && g_slots[id].handle && !g_slots[id].block) {
                kept_ids[kept_count] = id;
                kept[kept_count++] = g_slots[id];
            }
        }
    }
    model_bank_clear();
    for (u32 k = 0; k < kept_count; ++k) {
        const u32 id = kept_ids[k];
        g_slots[id].handle = kept[k].handle;
        g_slots[id].size = kept[k].size;
        const bool part_chain = kept[k].flags & model_slot_part_chain;
        if (part_chain) model_register(id, 1);   // drawable again: a part chain keeps bit 0
        g_slots[id].flags = u16(model_slot_loaded_group | model_slot_drawable | (part_chain ? u32(model_slot_part_chain) : 0u));
    }
    mark_groups_loaded();
    tex_release_counted();
}

void model_bank_draw_reset() {
    alignas(16) static u8 table_block[tex_table_block_size(texture_entries)];
    tex_table_init(table_block, sizeof table_block, texture_entries);
    light_init_slots();
    render_reset_tint();
    render_set_tint_alpha(0.7f);
    const f32 ambient[4] = {0.0f, 0.5f, 0.5f, 0.5f};
    light_set_ambient(ambient);
}

namespace {

// The resident pack and its textures, loaded at once; the models get permanent textures.
void model_load_resident() {
    const model_group_def* def = resident_def();
    if (!def) return;
    void* item = nullptr;
    u32 size = 0;
    if (!hab_load_item_now(archive_pol, def->pack_name, &item, &size)) {
        wqTrace("model bank: the resident pack %s could not be loaded\n", def->pack_name);
        return;
    }
    u32 pack_size = 0;
    void* pack = lz_unpack_item(item, size, &pack_size);
    wqReleaseHabItem(item);
    if (!pack || model_pack_check(pack, pack_size, def->model_count) != model_pack_ok) {
        wqTrace("model bank: the resident pack %s is damaged\n", def->pack_name);
        if (pack) wqFree(pack);
        return;
    }
    g_resident_block = pack;
    void* texels = nullptr;
    u32 texel_size = 0;
    if (def->texture_name && def->texture_name[0] && hab_load_item_now(archive_tex, def->texture_name, &item, &size)) {
        u32 declared = 0;
        if (lz_item_unpacked_size(item, size, &declared) == 0 && declared > 0) texels = lz_unpack_item(item, size, &texel_size);
        wqReleaseHabItem(item);
    }
    tex_set_keep(1);
    const u8* bytes = static_cast<const u8*>(pack);
    for (u32 i = 0; i < def->model_count; ++i) {
        const u32 id = def->model_ids[i];
        if (!id_valid(id)) continue;
        model_pack_entry entry{}, next{};
        pack_entry(bytes, i, &entry);
        pack_entry(bytes, i + 1, &next);
        model_slot& s = g_slots[id];
        s.handle = const_cast<u8*>(bytes) + entry.data_offset;
        s.size = (next.start & model_pack_start_mask) - entry.data_offset;
        if (entry.start & model_pack_hierarchy_bit) {
            s.flags = u16(model_slot_loaded_group | model_slot_drawable);
            continue;
        }
        if (!accept_part_chain(id, s.handle, s.size, def)) {
            s = model_slot{nullptr, nullptr, 0, no_link, no_link, 0, 0};
            continue;
        }
        model_register(id, 1);
        make_textures(s.handle, def, texels, texel_size);
        if ((id >= 2408 && id <= 2412) || (id >= 2414 && id <= 2418)) model_parts_set_flag_2000(s.handle);
        s.flags = u16(model_slot_loaded_group | model_slot_drawable | model_slot_part_chain);
        apply_adjustments(id, s.handle);
    }
    tex_set_keep(0);
    if (texels) wqFree(texels);
}

}  // namespace

void model_bank_start() {
    tex_release_all();
    model_bank_free_all();
    if (g_resident_block) wqFree(g_resident_block);
    g_resident_block = nullptr;
    model_bank_clear();
    sprite_reset_draw_options();
    sprite_queue_reset();
    model_load_resident();
    picture_load_resident_groups();   // their textures permanent too
    mark_groups_loaded();
    g_started = true;
    task_free_all();
}

void model_bank_shutdown() {
    model_bank_free_all();
    if (g_resident_block) wqFree(g_resident_block);
    g_resident_block = nullptr;
    model_bank_clear();
    g_started = false;
    g_first_reset_done = false;
}

u32 model_preload_count() { return u32(std::size(model_preload_groups)); }
s32 model_preload_group(u32 index) { return index < std::size(model_preload_groups) ? model_preload_groups[index] : -1; }
u32 picture_preload_count() { return u32(std::size(picture_preload_groups)); }
s32 picture_preload_group(u32 index) { return index < std::size(picture_preload_groups) ? picture_preload_groups[index] : -1; }

void model_bank_define_group_for_test(const model_group_def* def) {
    fill_tables();
    if (!def || def->group >= model_group_count) return;
    g_group_defs[def->group] = def;
    for (u32 i = 0; i < def->model_count; ++i)
        if (def->model_ids[i] < model_id_count) g_model_groups[def->model_ids[i]] = def->group;
}

void model_bank_set_scratch_limit_for_test(u32 bytes) { g_scratch_limit = bytes && bytes < scratch_bytes ? bytes : scratch_bytes; }
u32 model_bank_scratch_size() { return g_scratch_limit; }
