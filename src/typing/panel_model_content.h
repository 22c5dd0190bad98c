// The models a word panel and the stage HUD are drawn from: the panel's nine frame pieces and
// its lock corner, one letter model per character the letter table names, the combo counter's
// label and digits, the gauges, the grade marks over a finished word, the shards a finished
// panel bursts into and the extra-life animation's frames (extra_life_model_content.h). One
// model group, loaded by the word layer's stage set-up, with no texture file: every part is
// flat-coloured. Shared by the game (model_bank_tables.h) and the data-pack
// writer (tools/content/panel_model_pack.h), so that the two cannot drift apart.
#pragma once

#include <array>
#include <cstddef>

#include "extra_life_model_content.h"
#include "wq_types.h"

inline constexpr u32 panel_model_group = 234;
inline constexpr const char* panel_model_pack_name = "polpanel.bin";   // in "POL.HAB"

// The characters that have a letter model, with the model each one names (word_panels.cpp
// draws them by the same ids). The slash and the backslash share one model.
struct panel_letter_def {
    char character;
    u16 model;
};
inline constexpr panel_letter_def panel_letter_defs[] = {
    { '!', 7100 }, { '%', 7462 }, { '&', 7092 }, { '\'', 7098 }, { '(', 7093 }, { ')', 7094 }, { '+', 7096 },
    { ',', 7103 }, { '-', 7430 }, { '.', 7105 }, { '/', 7531 }, { '0', 7071 }, { '1', 7072 }, { '2', 7074 },
    { '3', 7082 }, { '4', 7083 }, { '5', 7084 }, { '6', 7085 }, { '7', 7086 }, { '8', 7087 }, { '9', 7088 },
    { '?', 7114 }, { '@', 7097 }, { 'A', 7091 }, { 'B', 7099 }, { 'C', 7102 }, { 'D', 7104 }, { 'E', 7107 },
    { 'F', 7109 }, { 'G', 7110 }, { 'H', 7111 }, { 'I', 7120 }, { 'J', 7144 }, { 'K', 7146 }, { 'L', 7305 },
    { 'M', 7429 }, { 'N', 7446 }, { 'O', 7447 }, { 'P', 7449 }, { 'Q', 7485 }, { 'R', 7486 }, { 'S', 7496 },
    { 'T', 7524 }, { 'U', 7525 }, { 'V', 7527 }, { 'W', 7528 }, { 'X', 7529 }, { 'Y', 7530 }, { 'Z', 7532 },
    { '[', 7147 }, { ']', 7148 }, { '^', 7095 }, { '_', 7526 }, { 'a', 7497 }, { 'b', 7499 }, { 'c', 7500 },
    { 'd', 7501 }, { 'e', 7502 }, { 'f', 7503 }, { 'g', 7504 }, { 'h', 7505 }, { 'i', 7506 }, { 'j', 7507 },
    { 'k', 7508 }, { 'l', 7509 }, { 'm', 7510 }, { 'n', 7511 }, { 'o', 7512 }, { 'p', 7513 }, { 'q', 7514 },
    { 'r', 7515 }, { 's', 7516 }, { 't', 7517 }, { 'u', 7518 }, { 'v', 7519 }, { 'w', 7520 }, { 'x', 7521 },
    { 'y', 7522 }, { 'z', 7523 },
};
inline constexpr u32 panel_letter_def_count = std::size(panel_letter_defs);

// What each of the group's other models is, in pack order after the letters.
enum class panel_model_kind : u8 {
    frame_corner,    // a quarter-unit square of the frame's colour
    frame_edge_top,  // the edges, long in the direction the frame stretches them
    frame_edge_bottom,
    frame_edge_side,
    frame_centre,    // the dark field behind the word, painted black at the stage set-up
    lock_corner,     // a spinning wedge at each corner of a locked panel
    combo_label,     // "COMBO" over the counter
    combo_ended,     // "END" where the counter was
    digit_lead,      // the counter's leading digit (bright)
    digit,           // its other digits
    gauge_frame,     // a gauge's outline, from x = 0 to the right
    gauge_target,    // the bar the gauge is heading for
    gauge_shown,     // the bar as shown
    grade_base_p0,   // the plate behind player 0's grade mark
    grade_base_p1,
    grade_frame,     // the ring around a grade letter
    grade_letter,    // S, A, B, C, D, E
    shard,           // a piece of a burst panel
};

struct panel_model_def {
    u16 model;
    panel_model_kind kind;
    u8 variant;   // the digit, the grade (0 S .. 5 E) or the shard's shape
};
inline constexpr panel_model_def panel_model_defs[] = {
    { 4806, panel_model_kind::frame_corner, 0 },      { 5019, panel_model_kind::frame_edge_top, 0 },
    { 5933, panel_model_kind::frame_corner, 1 },      { 4811, panel_model_kind::frame_edge_side, 0 },
    { 419, panel_model_kind::frame_centre, 0 },       { 5977, panel_model_kind::frame_edge_side, 1 },
    { 4845, panel_model_kind::frame_corner, 2 },      { 5118, panel_model_kind::frame_edge_bottom, 0 },
    { 6026, panel_model_kind::frame_corner, 3 },      { 7498, panel_model_kind::lock_corner, 0 },
    { 7463, panel_model_kind::combo_label, 0 },       { 7431, panel_model_kind::combo_ended, 0 },
    { 7464, panel_model_kind::digit_lead, 0 },        { 7465, panel_model_kind::digit_lead, 1 },
    { 7466, panel_model_kind::digit_lead, 2 },        { 7467, panel_model_kind::digit_lead, 3 },
    { 7468, panel_model_kind::digit_lead, 4 },        { 7469, panel_model_kind::digit_lead, 5 },
    { 7470, panel_model_kind::digit_lead, 6 },        { 7471, panel_model_kind::digit_lead, 7 },
    { 7472, panel_model_kind::digit_lead, 8 },        { 7473, panel_model_kind::digit_lead, 9 },
    { 7474, panel_model_kind::digit, 0 },             { 7475, panel_model_kind::digit, 1 },
    { 7476, panel_model_kind::digit, 2 },             { 7477, panel_model_kind::digit, 3 },
    { 7478, panel_model_kind::digit, 4 },             { 7479, panel_model_kind::digit, 5 },
    { 7480, panel_model_kind::digit, 6 },             { 7481, panel_model_kind::digit, 7 },
    { 7482, panel_model_kind::digit, 8 },             { 7483, panel_model_kind::digit, 9 },
    { 7308, panel_model_kind::gauge_frame, 0 },       { 7307, panel_model_kind::gauge_target, 0 },
    { 7306, panel_model_kind::gauge_shown, 0 },       { 7073, panel_model_kind::grade_base_p0, 0 },
    { 7081, panel_model_kind::grade_base_p1, 0 },     { 7487, panel_model_kind::grade_frame, 0 },
    { 7493, panel_model_kind::grade_letter, 0 },      { 7488, panel_model_kind::grade_letter, 1 },
    { 7489, panel_model_kind::grade_letter, 2 },      { 7490, panel_model_kind::grade_letter, 3 },
    { 7491, panel_model_kind::grade_letter, 4 },      { 7492, panel_model_kind::grade_letter, 5 },
    { 3420, panel_model_kind::shard, 0 },             { 3421, panel_model_kind::shard, 1 },
    { 3422, panel_model_kind::shard, 2 },             { 3423, panel_model_kind::shard, 3 },
    { 3424, panel_model_kind::shard, 4 },
};
inline constexpr u32 panel_model_def_count = std::size(panel_model_defs);

// The pack's models: the letters first (the shared slash model once), then the others, then the
// extra-life animation's run.
constexpr u32 panel_letter_model_count() {
    u32 n = 0;
    for (u32 i = 0; i < panel_letter_def_count; ++i) {
        bool seen = false;
        for (u32 j = 0; j < i; ++j) seen = seen || panel_letter_defs[j].model == panel_letter_defs[i].model;
        if (!seen) ++n;
    }
    return n;
}
inline constexpr u32 panel_model_count = panel_letter_model_count() + panel_model_def_count + extra_life_model_count;
constexpr std::array<u32, panel_model_count> panel_make_model_ids() {
    std::array<u32, panel_model_count> out{};
    u32 n = 0;
    for (u32 i = 0; i < panel_letter_def_count; ++i) {
        bool seen = false;
        for (u32 j = 0; j < i; ++j) seen = seen || panel_letter_defs[j].model == panel_letter_defs[i].model;
        if (!seen) out[n++] = panel_letter_defs[i].model;
    }
    for (u32 i = 0; i < panel_model_def_count; ++i) out[n++] = panel_model_defs[i].model;
    for (u32 id : extra_life_model_ids) out[n++] = id;
    return out;
}
inline constexpr std::array<u32, panel_model_count> panel_model_ids = panel_make_model_ids();

// Every id once: a repeated id would be dropped by the bank and shift the pack's directory.
constexpr bool panel_model_ids_distinct() {
    for (u32 i = 0; i < panel_model_count; ++i)
        for (u32 j = 0; j < i; ++j)
            if (panel_model_ids[i] == panel_model_ids[j]) return false;
    return true;
}
static_assert(panel_model_ids_distinct());

// Sizes the drawers rely on, in model units: a letter is 0.6 wide in its 0.75 advance and 0.84
// tall about its centre; a HUD digit is 2.5 x 3.5; a grade letter 2.0 x 2.8 inside a ring of
// 1.8 half-width; a shard at most 0.35 from its centre.
inline constexpr f32 panel_letter_cell = 0.12f;
inline constexpr f32 panel_hud_cell = 0.5f;
// The combo counter's digits stand this far below its placement, and its label as far below
// where it was: the gauge lies just above the placement and the digits would touch it.
inline constexpr f32 panel_combo_drop = 1.75f;
inline constexpr f32 panel_grade_cell = 0.4f;

// Where the frame's pieces put the frame around a panel's point, in panel units times the
// panel's scale: its top above the point, its bottom below, and how far its sides reach past
// the half-span of (width - 2) the frame drawer stretches the edges over.
inline constexpr f32 panel_frame_top = 1.3f;
inline constexpr f32 panel_frame_bottom = 2.05f;
inline constexpr f32 panel_frame_side = 0.475f;

// Colours (red, green, blue) of the grade letters S..E and of the plates behind player 0's and
// player 1's marks, and of the panel's romaji letters.
inline constexpr f32 panel_grade_colours[6][3] = { { 1, 0.85f, 0.1f }, { 1, 0.35f, 0.2f }, { 1, 0.6f, 0.1f },
                                                   { 0.3f, 0.9f, 0.3f }, { 0.3f, 0.8f, 1 }, { 0.7f, 0.7f, 0.7f } };
inline constexpr f32 panel_grade_base_colours[2][3] = { { 0.55f, 0.05f, 0.05f }, { 0.05f, 0.1f, 0.55f } };
inline constexpr f32 panel_letter_colour[3] = { 1, 1, 1 };
