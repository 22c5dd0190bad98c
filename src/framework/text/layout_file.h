// The layout file: the project's own layout tables (the four page-turning frame layouts, the
// side-panel layout) and the page-code table of the page models, as "layouts.bin" in the
// system archive. Written by tools/content/layout_content.h; checked whole before any layout
// is handed out.
//
// On disk (little-endian): a header, one entry per layout, then the parts (36-byte
// sprite_layout_part records), the style entries (12 bytes) and the page codes (u16 model ids)
// wherever the entries and the header say. A linked part's first word is the index of its
// source layout in this file; loading turns it into that layout's number in the register.
#pragma once

#include "layouts.h"
#include "wq_types.h"

struct layout_file_header {
    char magic[4];              // "LYT0"
    u32 layout_count;
    u32 page_code_count;
    u32 page_codes_offset;      // u16 page model ids, by page code
};
static_assert(sizeof(layout_file_header) == 16);

struct layout_file_entry {
    u32 part_count;
    u32 parts_offset;
    u32 style_count;
    u32 styles_offset;
};
static_assert(sizeof(layout_file_entry) == 16);

inline constexpr char layout_file_magic[4] = { 'L', 'Y', 'T', '0' };
inline constexpr const char* layout_file_name = "layouts.bin";
constexpr u32 layout_file_max_size = 0x10000;
constexpr u32 layout_file_max_layouts = 32;
constexpr u32 layout_file_max_parts = 320;      // in one layout (the ranking font has 317 cells)
constexpr u32 layout_file_max_styles = 64;      // in one layout
constexpr u32 layout_file_max_page_codes = 256;

// The layouts the framework draws itself, by index in the file.
enum : u32 {
    layout_page_frame_first = 0,   // 0..3: the page-turning frames (flags 0x1, 0x2, 0x1000, 0x100)
    layout_side_panels = 4,
    layout_framework_count = 5,
};

enum : s32 {
    layout_file_ok = 0,
    layout_file_short = -1,        // shorter than its header or entries, or over the size cap
    layout_file_bad_magic = -2,
    layout_file_bad_count = -3,    // a count over its cap
    layout_file_bad_offset = -4,   // a table outside the file or misaligned
    layout_file_bad_link = -5,     // a link kind over 2, or a link to no layout or part
};

s32 layout_file_check(const void* bytes, u32 size);

// Loads the file from the system archive (once; 1 when the tables are there) or from bytes
// (tests): the layouts are registered and their links turned into register numbers. A file
// that fails its check is refused with a trace and no layout is handed out.
u32 layout_tables_load();
u32 layout_tables_load_from(const void* bytes, u32 size);
void layout_tables_forget();
sprite_layout* layout_table(u32 index);       // null before a load or past the file's layouts
u32 layout_page_model(u32 page_code);         // the page model id of a page code; 0 for none
