#include "texture_table.h"

#include <cstdint>
#include <cstring>

#include "model_data.h"
#include "picture_texture.h"
#include "render_calls.h"
#include "render_queue.h"
#include "render_replay.h"
#include "render_states.h"
#include "wq_kernel.h"

namespace {

struct texture_table {
    WqBmrChip** handle = nullptr;
    WqBmrImage** image = nullptr;
    s32* count = nullptr;
    u16* size = nullptr;   // width, height pairs
    u32 entries = 0;
    u32 keep = 0;
    tex_pixel_provider provider = nullptr;
    u32 draw_options = 0;
    const void* options_pointer = nullptr;   // kept for its owner; not read
};
texture_table table;

constexpr u32 option_force_opaque = 1;
constexpr u64 array_alignment = 16;

u64 aligned(u64 n) { return tex_table_round16(n); }

bool loaded(u32 entry) { return entry < table.entries && table.handle[entry] != nullptr; }

void release_entry(u32 entry) {
    const render_calls& api = render_api();
    // A frame kept for the pause must not name a texture that is gone.
    if (table.image[entry])
        render_replay_forget();
    else
        render_replay_forget_chip(table.handle[entry]);
    if (table.image[entry])
        api.release_bmr(table.image[entry]);
    else
        api.release_chip(table.handle[entry]);
    table.handle[entry] = nullptr;
    table.image[entry] = nullptr;
    table.count[entry] = 0;
}

// One more user of an entry: a new texture when it is empty, +1 when counted, nothing when
// permanent. The pixels are base + offset inside base_size. True when the entry is loaded
// (the caller then holds a user of it), false when it stays empty.
bool take_entry(u32 entry, const picture_record& record, const void* pixels, u32 pixel_bytes) {
    if (entry >= table.entries) return false;
    if (table.handle[entry]) {
        if (table.count[entry] > 0) ++table.count[entry];
        return true;
    }
    WqBmrChip* chip = pixels ? render_api().chip_from_picture(&record, pixels, pixel_bytes) : nullptr;
    if (!chip) return false;   // the entry stays empty; its draws draw nothing
    table.handle[entry] = chip;
    table.image[entry] = nullptr;
    table.count[entry] = table.keep ? -1 : 1;
    table.size[2 * entry] = static_cast<u16>(record.width);
    table.size[2 * entry + 1] = static_cast<u16>(record.height);
    return true;
}

// One user fewer of a counted entry; released at 0.
void drop_entry(u32 entry) {
    if (!loaded(entry) || table.count[entry] <= 0) return;
    if (--table.count[entry] == 0) release_entry(entry);
}

const void* pixels_of(const picture_record& record, const void* base, u32 base_size, u32* out_size) {
    if (!base || record.data_offset > base_size) return nullptr;
    *out_size = base_size - record.data_offset;
    return static_cast<const u8*>(base) + record.data_offset;
}

} // namespace

u32 tex_table_init(void* block, u64 block_size, u32 n) {
    table.entries = 0;
    table.handle = nullptr;
    table.image = nullptr;
    table.count = nullptr;
    table.size = nullptr;
    if (!block || (reinterpret_cast<std::uintptr_t>(block) & (array_alignment - 1)) != 0 ||
        block_size < tex_table_block_size(n))
        return 0;
    u8* at = static_cast<u8*>(block);
    std::memset(at, 0, tex_table_block_size(n));
    table.handle = reinterpret_cast<WqBmrChip**>(at);
    at += aligned(u64(n) * sizeof(WqBmrChip*));
    table.image = reinterpret_cast<WqBmrImage**>(at);
    at += aligned(u64(n) * sizeof(WqBmrImage*));
    table.count = reinterpret_cast<s32*>(at);
    at += aligned(u64(n) * sizeof(s32));
    table.size = reinterpret_cast<u16*>(at);
    table.entries = n;
    return 1;
}

u32 tex_table_count() { return table.entries; }

WqBmrChip* tex_get_handle(u32 entry) { return entry < table.entries ? table.handle[entry] : nullptr; }
s32 tex_get_count(u32 entry) { return loaded(entry) ? table.count[entry] : 0; }
u32 tex_get_width(u32 entry) { return loaded(entry) ? table.size[2 * entry] : 0; }
u32 tex_get_height(u32 entry) { return loaded(entry) ? table.size[2 * entry + 1] : 0; }

void tex_set_keep(u32 flag) { table.keep = flag; }
void tex_set_pixel_provider(tex_pixel_provider provider) { table.provider = provider; }
void tex_set_draw_options(const void* pointer, u32 options) {
    table.options_pointer = pointer;
    table.draw_options = options;
}

void tex_make_picture(u32 record_index, const picture_record* records, u32 record_count, const void* base,
                      u32 base_size) {
    if (!records || record_index >= record_count) return;
    const picture_record& record = records[record_index];
    u32 bytes = 0;
    const void* pixels = pixels_of(record, base, base_size, &bytes);
    // A counted or permanent entry takes no pixels; only an empty one needs them.
    if (!pixels && !loaded(record.entry)) return;
    // The group still counts as loaded: the picture draws nothing, so say which one is lost
    // (the draw library's pool of textures is full, or the pixels were refused).
    if (!take_entry(record.entry, record, pixels, bytes))
        wqTrace("texture table: the picture of entry %u (%d x %d) has no texture\n", record.entry, record.width,
                record.height);
}

void tex_release_picture(u32 record_index, const picture_record* records, u32 record_count) {
    if (!records || record_index >= record_count) return;
    drop_entry(records[record_index].entry);
}

u32 tex_make_model_textures(u8* model, const picture_record* records, u32 record_count, const void* base,
                            u32 base_size) {
    model_part_header* part = model_first_part(model);
    model_part_header* last = nullptr;
    for (; part; last = part, part = model_next_part(part)) {
        if (part->texture >= model_texture_resolved) continue;
        if (!records || part->texture >= record_count) continue;   // refused by the validator already
        const picture_record& record = records[part->texture];
        const u32 entry = record.entry;
        if (entry >= table.entries) continue;
        u32 bytes = 0;
        const void* pixels = nullptr;
        if (table.provider)
            pixels = table.provider(record, &bytes);
        else
            pixels = pixels_of(record, base, base_size, &bytes);
        // Resolved only when the part holds a user of the entry: a release takes back only
        // what a make added, so a texture that was not made here cannot be freed under the
        // picture group that made it later. An unresolved part is tried again next time.
        if (take_entry(entry, record, pixels, bytes)) part->texture = model_texture_resolved | entry;
    }
    // The chain ends on the first word without bit 31: a zero word, or another.
    const u8* end = last ? reinterpret_cast<const u8*>(last) + sizeof *last + (last->size & ~3u)
                         : model ? model + model_parts_offset : nullptr;
    u32 word = 0;
    if (end) std::memcpy(&word, end, sizeof word);
    return word != 0 ? 1 : 0;
}

u32 tex_release_model_textures(u8* model) {
    render_queue_drop_model(model);
    for (model_part_header* part = model_first_part(model); part; part = model_next_part(part)) {
        if (part->texture == model_texture_none || (part->texture & model_texture_resolved) == 0) continue;
        drop_entry(part->texture & ~(model_texture_resolved | 0x80000000u));
    }
    return 1;
}

void tex_release_all() {
    render_api().draw_flush(2);
    for (u32 i = 0; i < table.entries; ++i)
        if (table.handle[i]) release_entry(i);
}

void tex_release_counted() {
    render_api().draw_flush(2);
    for (u32 i = 0; i < table.entries; ++i)
        if (table.handle[i] && table.count[i] > 0) release_entry(i);
}

void tex_draw_sprite(const sprite_params& params, u32 entry) {
    const u32 index = entry & 0x7FFFFFFFu;
    if (!tex_get_handle(index)) return;
    sprite_draw_record record{};
    record.texture_slot = index;
    record.rotation = static_cast<s32>(params.colour);
    record.sprite_flags = params.flags;
    record.x = params.x;
    record.y = params.y;
    record.head.depth = params.depth;
    record.scale_x = params.scale_x;
    record.scale_y = params.scale_y;
    record.u0 = params.u0, record.v0 = params.v0, record.u1 = params.u1, record.v1 = params.v1;
    if (params.flags & tex_flag_mirror_x) record.u0 = params.u1, record.u1 = params.u0;
    if (params.flags & tex_flag_mirror_y) record.v0 = params.v1, record.v1 = params.v0;
    bool blended;
    f32 alpha = params.alpha;
    if ((table.draw_options & option_force_opaque) || params.blend == 0) {
        alpha = 1.0f, blended = false;
    } else if (params.blend == 2) {
        blended = true;
    } else if (alpha > 1.0f) {
        alpha = 1.0f, blended = false;
    } else {
        blended = true;
    }
    record.head.kind = blended ? u32(render_kind_translucent) : 0u;
    const bool tinted = (params.flags & tex_flag_tint) != 0;
    record.red = tinted ? g_render.tint[0] : 1.0f;
    record.green = tinted ? g_render.tint[1] : 1.0f;
    record.blue = tinted ? g_render.tint[2] : 1.0f;
    record.alpha = alpha;
    render_submit_sprite(record);
}
