// libFuzzer target for the layout file. A file that layout_file_check accepts must load, and
// every part of every layout must then lie inside the file's copy, every style index be
// checkable against its table, and every link resolve to a part of a loaded layout.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "layout_file.h"
#include "layouts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > layout_file_max_size) return 0;
    // Exactly the file's bytes in their own block, so the sanitizer sees any read past it.
    const std::vector<u8> bytes(data, data + size);
    layout_register_clear();
    const s32 check = layout_file_check(bytes.data(), u32(bytes.size()));
    const u32 loaded = layout_tables_load_from(bytes.data(), u32(bytes.size()));
    if ((check == layout_file_ok) != (loaded == 1)) std::abort();
    for (u32 l = 0; loaded && layout_table(l); ++l) {
        const sprite_layout* layout = layout_table(l);
        for (s32 k = 0; k < layout->part_count; ++k) {
            const sprite_layout_part& p = layout->parts[k];
            if (p.style >= 0 && u32(p.style) < layout->style_count) (void)layout->styles[p.style].alpha;
            if (p.link_kind == layout_link_none) continue;
            const sprite_layout* source = nullptr;
            s32 part = -1;
            if (!layout_part_link(p, &source, &part, nullptr)) std::abort();   // checked links all resolve
            (void)source->parts[part].scale_x;
        }
    }
    layout_tables_forget();
    return 0;
}
