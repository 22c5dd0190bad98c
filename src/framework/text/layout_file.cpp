/*
 * Checks a layout file held in memory, copies it into one static buffer and serves sprite layouts
 * and page models from that copy. A load runs the whole check first, then points each g_layouts
 * entry into g_words, registers it and rewrites the links between layouts. The lookups depend on
 * the two counts, which are set only once all of that has succeeded, so before a load they answer
 * null and 0.
 */
#include "layout_file.h"

#include <cstring>

#include "archive_loader.h"
#include "wq_kernel.h"

namespace {

alignas(16) u32 g_words[layout_file_max_size / 4];
sprite_layout g_layouts[layout_file_max_layouts];
u32 g_layout_count = 0;
const u16* g_page_codes = nullptr;
u32 g_page_code_count = 0;
bool g_loaded = false;

// Sums in 64 bits, so an offset near the 32-bit limit cannot wrap round to a small end. An empty
// table still needs an aligned offset no greater than size.
bool table_fits(u64 offset, u64 count, u64 record, u64 alignment, u32 size) {
    return offset % alignment == 0 && offset + count * record <= size;
}

}  // namespace

s32 layout_file_check(const void* bytes, u32 size) {
    if (!bytes || size < sizeof(layout_file_header) || size > layout_file_max_size) return layout_file_short;
    const u8* b = static_cast<const u8*>(bytes);
    layout_file_header h;
    std::memcpy(&h, b, sizeof h);
    if (std::memcmp(h.magic, layout_file_magic, 4) != 0) return layout_file_bad_magic;
    if (h.layout_count > layout_file_max_layouts || h.page_code_count > layout_file_max_page_codes)
        return layout_file_bad_count;
    // The counts are limited first because the entries are copied into a fixed array on the stack.
    if (sizeof h + u64(h.layout_count) * sizeof(layout_file_entry) > size) return layout_file_short;
    if (!table_fits(h.page_codes_offset, h.page_code_count, 2, 2, size)) return layout_file_bad_offset;
    layout_file_entry entries[layout_file_max_layouts];
    std::memcpy(entries, b + sizeof h, h.layout_count * sizeof(layout_file_entry));
    for (u32 l = 0; l < h.layout_count; ++l) {
        const layout_file_entry& e = entries[l];
        if (e.part_count > layout_file_max_parts || e.style_count > layout_file_max_styles) return layout_file_bad_count;
        if (!table_fits(e.parts_offset, e.part_count, sizeof(sprite_layout_part), 4, size) ||
            !table_fits(e.styles_offset, e.style_count, sizeof(sprite_layout_style), 4, size))
            return layout_file_bad_offset;
    }
    // A second pass, because a link may name a layout later in the file: by now every entry's part
    // count and table bounds have been checked.
    for (u32 l = 0; l < h.layout_count; ++l)
        for (u32 k = 0; k < entries[l].part_count; ++k) {
            sprite_layout_part p;
            std::memcpy(&p, b + entries[l].parts_offset + u64(k) * sizeof p, sizeof p);
            if (p.link_kind > layout_link_picture) return layout_file_bad_link;
            if (p.link_kind == layout_link_none) continue;
            u32 source = 0, part = 0;
            // In a linked part, u0 and v0 carry the bits of two integers, a layout index and a
            // part index, hence memcpy and not a conversion.
            std::memcpy(&source, &p.u0, 4);
            std::memcpy(&part, &p.v0, 4);
            if (source >= h.layout_count || part >= entries[source].part_count) return layout_file_bad_link;
        }
    return layout_file_ok;
}

// Forgets the old tables first, so a refused file leaves none at all.
u32 layout_tables_load_from(const void* bytes, u32 size) {
    layout_tables_forget();
    const s32 check = layout_file_check(bytes, size);
    if (check != layout_file_ok) {
        wqTrace("%s refused (%d)\n", layout_file_name, check);
        return 0;
    }
    std::memcpy(g_words, bytes, size);
    const u8* b = reinterpret_cast<const u8*>(g_words);
    layout_file_header h;
    std::memcpy(&h, b, sizeof h);
    s32 numbers[layout_file_max_layouts];
    for (u32 l = 0; l < h.layout_count; ++l) {
        layout_file_entry e;
        std::memcpy(&e, b + sizeof h + l * sizeof e, sizeof e);
        // Offsets are in bytes and g_words counts in fours: a parts_offset of 64 becomes g_words +
        // 16. The check has refused offsets that are not multiples of 4.
        g_layouts[l] = { s32(e.part_count), reinterpret_cast<sprite_layout_part*>(g_words + e.parts_offset / 4),
                         reinterpret_cast<const sprite_layout_style*>(g_words + e.styles_offset / 4), e.style_count };
        numbers[l] = layout_register(&g_layouts[l]);
        if (numbers[l] < 0) {
            wqTrace("%s: the layout register is full\n", layout_file_name);
            layout_tables_forget();
            return 0;
        }
    }
    // Links name layouts of the file by index; the drawing reads register numbers.
    for (u32 l = 0; l < h.layout_count; ++l)
        for (s32 k = 0; k < g_layouts[l].part_count; ++k) {
            sprite_layout_part& p = g_layouts[l].parts[k];
            if (p.link_kind == layout_link_none) continue;
            u32 source = 0;
            std::memcpy(&source, &p.u0, 4);
            // If file layout 2 was registered as 7, u0 changes from 2 to 7; v0 keeps its part
            // index.
            const u32 number = u32(numbers[source]);
            std::memcpy(&p.u0, &number, 4);
        }
    g_layout_count = h.layout_count;
    g_page_codes = reinterpret_cast<const u16*>(b + h.page_codes_offset);
    g_page_code_count = h.page_code_count;
    g_loaded = true;
    return 1;
}

u32 layout_tables_load() {
    if (g_loaded) return 1;
    void* item = nullptr;
    u32 size = 0;
    if (!hab_load_item_now(archive_sys, layout_file_name, &item, &size)) return 0;   // the loader traced why
    const u32 loaded = layout_tables_load_from(item, size);
    // Can be released even after success, since the tables point into g_words.
    wqReleaseHabItem(item);
    return loaded;
}

// Leaves g_words and g_layouts as they are; the next load overwrites them in place.
void layout_tables_forget() {
    g_layout_count = 0;
    g_page_codes = nullptr;
    g_page_code_count = 0;
    g_loaded = false;
}

sprite_layout* layout_table(u32 index) { return index < g_layout_count ? &g_layouts[index] : nullptr; }

u32 layout_page_model(u32 page_code) { return page_code < g_page_code_count ? g_page_codes[page_code] : 0; }
