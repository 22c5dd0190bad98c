// The game font "font.bin" as the game reads it and the data-pack writer makes it: which
// Shift-JIS codes have a glyph, in which order, and how a glyph is stored. Both include this
// one table, so the glyph a code finds is the glyph the writer drew for it.
//
// The file has no header: font_glyph_count glyphs of 144 bytes, one after another in the order
// of the ranges below. A glyph is 24 rows of 6 bytes; a byte holds four 2-bit pixels, the
// leftmost in the top two bits (0 empty, 1 and 2 anti-aliasing shades, 1 the fainter, 3 ink).
#pragma once

#include <cstddef>

#include "wq_types.h"

inline constexpr const char* font_file_name = "font.bin";   // in the system archive
inline constexpr u32 font_glyph_side = 24;
inline constexpr u32 font_glyph_row_bytes = font_glyph_side / 4;
inline constexpr u32 font_glyph_bytes = font_glyph_side * font_glyph_row_bytes;   // 144
inline constexpr u32 font_glyph_count = 7025;
inline constexpr u32 font_file_size = font_glyph_count * font_glyph_bytes;          // 1,011,600
inline constexpr u16 font_code_first = 0x8140;   // the full-width space, glyph 0
inline constexpr u16 font_code_last = 0xEAA4;

// Inclusive code ranges that own a glyph, numbered 0, 1, 2 ... in this order.
struct font_code_range {
    u16 first;
    u16 last;
};
inline constexpr font_code_range font_code_ranges[] = {
    { 0x8140, 0x817E }, { 0x8180, 0x81AC }, { 0x81B8, 0x81BF }, { 0x81C8, 0x81CE }, { 0x81DA, 0x81E8 },
    { 0x81F0, 0x81F7 }, { 0x81FC, 0x81FC }, { 0x824F, 0x8258 }, { 0x8260, 0x8279 }, { 0x8281, 0x829A },
    { 0x829F, 0x82F1 }, { 0x8340, 0x837E }, { 0x8380, 0x8396 }, { 0x839F, 0x83B6 }, { 0x83BF, 0x83D6 },
    { 0x8440, 0x8460 }, { 0x8470, 0x847E }, { 0x8480, 0x8491 }, { 0x849F, 0x84BE }, { 0x859F, 0x85DD },
    { 0x8740, 0x875D }, { 0x875F, 0x8775 }, { 0x877E, 0x877E }, { 0x8780, 0x879C }, { 0x889F, 0x88FC },
    { 0x8940, 0x897E }, { 0x8980, 0x89FC }, { 0x8A40, 0x8A7E }, { 0x8A80, 0x8AFC }, { 0x8B40, 0x8B7E },
    { 0x8B80, 0x8BFC }, { 0x8C40, 0x8C7E }, { 0x8C80, 0x8CFC }, { 0x8D40, 0x8D7E }, { 0x8D80, 0x8DFC },
    { 0x8E40, 0x8E7E }, { 0x8E80, 0x8EFC }, { 0x8F40, 0x8F7E }, { 0x8F80, 0x8FFC }, { 0x9040, 0x907E },
    { 0x9080, 0x90FC }, { 0x9140, 0x917E }, { 0x9180, 0x91FC }, { 0x9240, 0x927E }, { 0x9280, 0x92FC },
    { 0x9340, 0x937E }, { 0x9380, 0x93FC }, { 0x9440, 0x947E }, { 0x9480, 0x94FC }, { 0x9540, 0x957E },
    { 0x9580, 0x95FC }, { 0x9640, 0x967E }, { 0x9680, 0x96FC }, { 0x9740, 0x977E }, { 0x9780, 0x97FC },
    { 0x9840, 0x9872 }, { 0x989F, 0x98FC }, { 0x9940, 0x997E }, { 0x9980, 0x99FC }, { 0x9A40, 0x9A7E },
    { 0x9A80, 0x9AFC }, { 0x9B40, 0x9B7E }, { 0x9B80, 0x9BFC }, { 0x9C40, 0x9C7E }, { 0x9C80, 0x9CFC },
    { 0x9D40, 0x9D7E }, { 0x9D80, 0x9DFC }, { 0x9E40, 0x9E7E }, { 0x9E80, 0x9EFC }, { 0x9F40, 0x9F7E },
    { 0x9F80, 0x9FFC }, { 0xE040, 0xE07E }, { 0xE080, 0xE0FC }, { 0xE140, 0xE17E }, { 0xE180, 0xE1FC },
    { 0xE240, 0xE27E }, { 0xE280, 0xE2FC }, { 0xE340, 0xE37E }, { 0xE380, 0xE3FC }, { 0xE440, 0xE47E },
    { 0xE480, 0xE4FC }, { 0xE540, 0xE57E }, { 0xE580, 0xE5FC }, { 0xE640, 0xE67E }, { 0xE680, 0xE6FC },
    { 0xE740, 0xE77E }, { 0xE780, 0xE7FC }, { 0xE840, 0xE87E }, { 0xE880, 0xE8FC }, { 0xE940, 0xE97E },
    { 0xE980, 0xE9FC }, { 0xEA40, 0xEA7E }, { 0xEA80, 0xEAA4 },
};

constexpr u32 font_code_range_total() {
    u32 n = 0;
    for (const font_code_range& r : font_code_ranges) n += u32(r.last - r.first) + 1;
    return n;
}
static_assert(font_code_range_total() == font_glyph_count, "the ranges number every glyph of the file");

// The glyph index of a code: its place in the ranges, 0 (the full-width space) for a code
// between the first and the last that no range holds, -1 outside them (no glyph at all).
constexpr s32 font_glyph_index(u32 code) {
    if (code < font_code_first || code > font_code_last) return -1;
    u32 base = 0;
    for (const font_code_range& r : font_code_ranges) {
        if (code < r.first) return 0;
        if (code <= r.last) return s32(base + (code - r.first));
        base += u32(r.last - r.first) + 1;
    }
    return 0;
}
static_assert(font_glyph_index(0x8141) == 1 && font_glyph_index(0xEAA4) == 7024);
