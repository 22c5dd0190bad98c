// The debug console's text: formatting bounded at 256 characters, the font's character
// rectangles and the cells a text lays out from the cursor.
#pragma once

#include <cstdarg>

#include "overlay_vertex.h"
#include "wq_types.h"

inline constexpr u32 kConsoleTextMax = 256;
inline constexpr u32 kConsolePrintableFirst = 32, kConsolePrintableLast = 126;

struct ConsoleGlyphRect { f32 u0, v0, u1, v1; };

struct ConsoleText {
    f32 cursor_x = 0.0f, cursor_y = 0.0f;
    f32 cell_width = 8.0f, cell_height = 16.0f;
    ConsoleGlyphRect rect[kConsolePrintableLast - kConsolePrintableFirst + 1] = {};
};

struct ConsoleCell {
    f32 x, y;
    u8 character;  // 32..126
};

// Rectangles of 32..126 in an image of width x height (16 columns, 8 x 16 cells from
// character 32); all zero for an empty image.
void consoleSetRects(ConsoleText& t, u32 width, u32 height);
// The formatted text into out (kConsoleTextMax + 1 bytes): its length, or 0 when it is empty,
// fails or would not fit (nothing is drawn then).
u32 consoleFormat(char* out, const char* format, va_list arguments);
// Cells for the printable bytes of text from the cursor; a newline goes back to the starting
// x one cell down, every other byte moves one cell right. Leaves the cursor after the text.
u32 consoleLayout(ConsoleText& t, const char* text, u32 length, ConsoleCell out[kConsoleTextMax]);
// The cell's strip: (x, y), (x + 8, y), (x, y + 16), (x + 8, y + 16) less half a pixel each
// way, diffuse white.
void consoleCellQuad(const ConsoleText& t, const ConsoleCell& cell, ScreenVertex out[4]);
