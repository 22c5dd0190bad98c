// The captions the program keeps: the lines (the project's own, Shift-JIS), the 402 caption
// records and the 244-row index table that hud_caption_show reads. Shared by the game and the
// data-pack writer (tools/content/caption_picture_art.h draws each line into its picture), so
// the records cannot name a picture the pack lacks.
//
// A row is one caption as the event script and the enemies ask for it; its three columns give
// the record shown when player 1 plays alone, when player 2 plays alone, and when both play.
// Rows share lines: a record is one showing of a line (its picture), how long it stays, where,
// and the voice that comes with it.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>

#include "wq_types.h"

struct caption_record {
    u16 picture;     // 0: no picture
    u16 duration;    // frames on screen, 35..620
    f32 x, y;        // the picture's centre, in 640 x 480 units
    u32 voice;       // sound cue; 0: none
};
static_assert(sizeof(caption_record) == 16);
static_assert(offsetof(caption_record, duration) == 2);
static_assert(offsetof(caption_record, x) == 4);
static_assert(offsetof(caption_record, y) == 8);
static_assert(offsetof(caption_record, voice) == 12);

constexpr u32 caption_record_count = 402;     // record 0 is empty
constexpr u32 caption_row_count = 244;
constexpr u32 caption_column_count = 3;       // player 1 alone, player 2 alone, both
constexpr u16 caption_duration_min = 35;
constexpr u16 caption_duration_max = 620;
constexpr u16 caption_picture_first = 3866;   // one picture a line, in line order

using caption_row = std::array<u16, caption_column_count>;

inline constexpr const char* caption_lines[] = {
    "\x8b\x43\x82\xf0\x82\xc2\x82\xaf\x82\xeb\x81\x41\x93\x7a\x82\xe7\x82\xaa\x97\x88\x82\xe9\x82\xbc\x81\x49",
    "\x89\x45\x82\xcc\x94\xe0\x82\xf0\x92\xb2\x82\xd7\x82\xc4\x82\xad\x82\xea",
    "\x92\x65\x82\xf0\x96\xb3\x91\xca\x82\xc9\x82\xb7\x82\xe9\x82\xc8",
    "\x82\xb1\x82\xb1\x82\xcd\x94\x43\x82\xb9\x82\xbd\x81\x49",
    "\x8b\x7d\x82\xb0\x81\x41\x8e\x9e\x8a\xd4\x82\xaa\x82\xc8\x82\xa2",
    "\x8c\xe3\x82\xeb\x82\xbe\x81\x49",
    "\x82\xe6\x82\xad\x82\xe2\x82\xc1\x82\xbd",
    "\x82\xb1\x82\xcc\x90\xe6\x82\xc9\x90\xb6\x91\xb6\x8e\xd2\x82\xaa\x82\xa2\x82\xe9",
    "\x8b\xb4\x82\xaa\x97\x8e\x82\xbf\x82\xe9\x82\xbc\x81\x49",
    "\x8f\xe3\x82\xf0\x8c\xa9\x82\xeb\x81\x49",
    "\x82\xdc\x82\xbe\x8f\x49\x82\xed\x82\xc1\x82\xc4\x82\xa2\x82\xc8\x82\xa2",
    "\x97\x8e\x82\xbf\x92\x85\x82\xa2\x82\xc4\x91\xc5\x82\xc4",
    "\x8f\x95\x82\xaf\x82\xc4\x82\xad\x82\xea\x81\x49",
    "\x82\xb1\x82\xc1\x82\xbf\x82\xbe\x81\x41\x91\x81\x82\xad\x81\x49",
    "\x82\xa0\x82\xcc\x89\xf6\x95\xa8\x82\xf0\x8e\x7e\x82\xdf\x82\xe9\x82\xf1\x82\xbe",
    "\x93\xf1\x90\x6c\x82\xc6\x82\xe0\x81\x41\x8f\x80\x94\xf5\x82\xcd\x82\xa2\x82\xa2\x82\xa9",
    "\x88\xea\x90\x6c\x82\xc5\x91\xe5\x8f\xe4\x95\x76\x82\xa9\x81\x48",
    "\x91\x8a\x96\x5f\x81\x41\x89\x87\x8c\xec\x82\xf0\x97\x8a\x82\xde",
    "\x94\xe0\x82\xaa\x8a\x4a\x82\xa2\x82\xbd\x82\xbc",
    "\x90\xe6\x82\xd6\x90\x69\x82\xe0\x82\xa4",
    "\x89\xbd\x82\xa9\x82\xaa\x82\xa8\x82\xa9\x82\xb5\x82\xa2\x81\x63",
    "\x90\xc3\x82\xa9\x82\xb7\x82\xac\x82\xe9",
    "\x93\x7a\x82\xcc\x8e\xe3\x93\x5f\x82\xf0\x91\x5f\x82\xa6",
    "\x8f\xb8\x8d\x7e\x8b\x40\x82\xc9\x8f\xe6\x82\xea",
    "\x8e\xd4\x82\xf0\x8e\x7e\x82\xdf\x82\xeb\x81\x49",
    "\x92\x6e\x89\xba\x82\xd6\x8d\x7e\x82\xe8\x82\xe9\x82\xbc",
    "\x96\xb3\x8e\x96\x82\xbe\x82\xc1\x82\xbd\x82\xa9",
    "\x82\xa0\x82\xe8\x82\xaa\x82\xc6\x82\xa4\x81\x41\x8f\x95\x82\xa9\x82\xc1\x82\xbd",
    // Lines of one row each (caption_own_lines), after the lines the rows take in turn.
    "\x89\xba\x82\xa9\x82\xe7\x97\x88\x82\xe9\x82\xbc\x81\x49",
};
constexpr u32 caption_line_count = sizeof caption_lines / sizeof caption_lines[0];
// The rows take the first lines in turn; a line added after them belongs to the one row that
// names it below, so that adding it moves no other row's line.
constexpr u32 caption_cycle_lines = 28;
struct caption_own_line {
    u16 row;
    u16 line;
};
inline constexpr caption_own_line caption_own_lines[] = {
    { 131, 28 },   // the chain comes up from below: out of the lake, or the field's earth (boss45_chain.cpp)
};
constexpr u32 caption_row_line(u32 row) {
    for (const caption_own_line& o : caption_own_lines)
        if (o.row == row) return o.line;
    return (row - 1) % caption_cycle_lines;
}

// Characters of a line (two bytes each).
constexpr u32 caption_line_chars(u32 line) {
    u32 n = 0;
    while (caption_lines[line][n]) ++n;
    return n / 2;
}
// A line's picture: 256 pixels wide for up to ten 24-pixel glyphs, else 512; 32 high.
constexpr s16 caption_line_width(u32 line) { return caption_line_chars(line) <= 10 ? 256 : 512; }

// The records: 1..243 the rows' own (one line each, in turn, or the row's own line), 244..401 the both-players
// showings of rows 1..158, a little higher on the screen since both players' HUDs are up.
// A caption stays a second, plus a fifth of a second a character, plus a little by record so
// that neighbouring rows do not end together. Two records in three come with a voice (its row
// in the voice table); narration has none.
constexpr u32 caption_single_records = 243;
constexpr u32 caption_both_records = caption_record_count - 1 - caption_single_records;
constexpr caption_record caption_make_record(u32 k) {
    if (k == 0) return {};
    const bool both = k > caption_single_records;
    const u32 line = caption_row_line(both ? k - caption_single_records : k);
    const u32 duration = 60 + 12 * caption_line_chars(line) + 20 * (k % 5);
    return { u16(caption_picture_first + line), u16(duration), 320.0f, both ? 396.0f : 420.0f,
             k % 3 == 0 ? 0u : 0x20000000u | (0x100u + k) };
}
constexpr std::array<caption_record, caption_record_count> caption_make_records() {
    std::array<caption_record, caption_record_count> out{};
    for (u32 k = 0; k < caption_record_count; ++k) out[k] = caption_make_record(k);
    return out;
}
inline constexpr std::array<caption_record, caption_record_count> caption_records = caption_make_records();

// Row 0 is no caption. Every sixteenth row is a line for player 1 only: player 2 alone sees
// nothing. Rows past 158 show their own record when both play.
constexpr std::array<caption_row, caption_row_count> caption_make_index() {
    std::array<caption_row, caption_row_count> out{};
    for (u32 r = 1; r < caption_row_count; ++r) {
        const u16 own = u16(r);
        out[r] = { own, u16(r % 16 == 0 ? 0 : own), u16(r <= caption_both_records ? caption_single_records + r : own) };
    }
    return out;
}
inline constexpr std::array<caption_row, caption_row_count> caption_index_table = caption_make_index();

constexpr bool caption_content_consistent() {
    if (caption_records[0].picture != 0 || caption_records[0].duration != 0 || caption_records[0].voice != 0) return false;
    for (u32 k = 1; k < caption_record_count; ++k) {
        const caption_record& r = caption_records[k];
        if (r.duration < caption_duration_min || r.duration > caption_duration_max) return false;
        if (r.picture < caption_picture_first || r.picture >= caption_picture_first + caption_line_count) return false;
    }
    if (caption_cycle_lines > caption_line_count) return false;
    for (const caption_own_line& o : caption_own_lines)
        if (o.row == 0 || o.row >= caption_row_count || o.line < caption_cycle_lines || o.line >= caption_line_count) return false;
    for (const caption_row& row : caption_index_table)
        for (u16 k : row)
            if (k >= caption_record_count) return false;
    return true;
}
static_assert(caption_content_consistent());
