/*
 * Formats console text, lays it out as cells and turns a cell into a textured quad. The steps
 * share a ConsoleText: layout starts at its cursor and moves it on, and the quad takes its size
 * and glyph rectangle from it. consoleSetRects has to run first, as the rectangles are zero until
 * then.
 */
#include "debug_console.h"

#include <cstdio>

void consoleSetRects(ConsoleText& t, u32 width, u32 height) {
    for (u32 c = kConsolePrintableFirst; c <= kConsolePrintableLast; ++c) {
        ConsoleGlyphRect& r = t.rect[c - kConsolePrintableFirst];
        if (width == 0 || height == 0) {
            r = {};
            continue;
        }
        const f32 w = static_cast<f32>(width), h = static_cast<f32>(height);
        // 'A' is 65: column 1, row 4 - 2 = 2. In a 128 x 128 image that is u 0.0625 to 0.125 and v
        // 0.25 to 0.375.
        const f32 col = static_cast<f32>(c % 16), row = static_cast<f32>(c / 16 - 2);
        r = {col * 8 / w, row * 16 / h, (col + 1) * 8 / w, (row + 1) * 16 / h};
    }
}

u32 consoleFormat(char* out, const char* format, va_list arguments) {
    if (!out || !format) return 0;
    const int n = std::vsnprintf(out, kConsoleTextMax + 1, format, arguments);
    // vsnprintf returns the length the whole text needs, so a result above 256 means it was cut;
    // it is then dropped entirely.
    if (n <= 0 || static_cast<u32>(n) > kConsoleTextMax) {
        out[0] = '\0';
        return 0;
    }
    return static_cast<u32>(n);
}

u32 consoleLayout(ConsoleText& t, const char* text, u32 length, ConsoleCell out[kConsoleTextMax]) {
    if (!text) return 0;
    const f32 start_x = t.cursor_x;
    u32 cells = 0;
    for (u32 i = 0; i < length; ++i) {
        const u8 c = static_cast<u8>(text[i]);
        if (c == '\n') {
            t.cursor_x = start_x;
            t.cursor_y += t.cell_height;
            continue;
        }
        if (c >= kConsolePrintableFirst && c <= kConsolePrintableLast && cells < kConsoleTextMax)
            out[cells++] = ConsoleCell{t.cursor_x, t.cursor_y, c};
        // Unprintable bytes advance too, without a cell: in "a\tb" the b lands two cells after the
        // a.
        t.cursor_x += t.cell_width;
    }
    return cells;
}

void consoleCellQuad(const ConsoleText& t, const ConsoleCell& cell, ScreenVertex out[4]) {
    // Half a pixel up and left puts each pixel centre on a texel centre; at whole pixels the
    // point filter samples texel edges and may take the neighbouring row or column.
    const f32 x = cell.x - 0.5f, y = cell.y - 0.5f;
    screenRect(out, x, y, x + t.cell_width, y + t.cell_height, 0xFFFFFFFF);
    const u32 c = cell.character;
    const ConsoleGlyphRect r = c >= kConsolePrintableFirst && c <= kConsolePrintableLast
                                   ? t.rect[c - kConsolePrintableFirst]
                                   : ConsoleGlyphRect{};
    const f32 us[4] = {r.u0, r.u1, r.u0, r.u1}, vs[4] = {r.v0, r.v0, r.v1, r.v1};
    for (int i = 0; i < 4; ++i) {
        out[i].u = us[i];
        out[i].v = vs[i];
    }
}
