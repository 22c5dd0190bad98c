// The pieces a word panel is built of: the nine-piece frame whose colour tells how near the
// word's enemy is, the spinning corners of the players locked on it, the glyph models of its
// caption and kana reading, the item model some words carry and the caption banner's glyph row.
// Everything is a bank model drawn in view space; placements are in tenths of a view unit.
#pragma once

#include "typing_records.h"
#include "wq_types.h"

// Frame pieces by row, left to right; the centre is painted black at the stage set-up.
constexpr u32 panel_frame_models[3][3] = {
    { 4806, 5019, 5933 },
    { 4811, 419, 5977 },
    { 4845, 5118, 6026 },
};
constexpr u32 panel_lock_corner_model = 7498;
constexpr u32 item_model_kinds = 22;
constexpr s32 glyph_slot_first = 7721;        // the first model slot the glyph cycle hands out

extern u8 g_panel_two_lines;                  // 1 while panels show two typists' rows
// Alpha every piece of a panel is drawn with: 1.0 but while the lock flash draws its fading
// copies, which must stay see-through ghosts rather than read as extra copies of the word.
extern f32 g_panel_fade;

// One bank model at the placement: culling off, the placement's scale times its x and y factors.
void panel_part_draw(const hud_placement* placement, u32 model);
// A glyph model, stood up to face the eye (a quarter turn about x), at the panel's fade.
void panel_glyph_draw(const hud_placement* placement, u32 model);
// The frame of a panel `width` characters wide. The placement leaves clamped to the screen (and
// narrowed to 640 pixels): what is drawn inside the frame takes its position and scale from it.
void panel_frame_draw(hud_placement* placement, s32 width);
// Corners at (x -+ dx, y +- dy): red for player 0 (lock flag 0x20), blue for player 1 (0x40),
// red left and blue right for both; nothing without either.
void panel_lock_corners_draw(const hud_placement* placement, f32 dx, f32 dy, u32 lock_flags);
void panel_lock_corners_fit(const hud_placement* placement, s32 width, u32 lock_flags);
void panel_lock_corners_clamped(hud_placement* placement, s32 width, u32 lock_flags);

// Advance (which 0) or inset (which 1) of the two-byte character at text; null text: 0.4 or 0.
f32 glyph_metric(const char* text, u32 which);
f32 glyph_row_width(const char* text);        // sum of advance - inset over its characters

// The item model of an item kind above the placement, spinning; kinds without one show nothing.
void panel_item_model_draw(const hud_placement* placement, s32 item_kind);
// The caption banner's row: the target's built caption glyphs centred on the placement.
void panel_caption_glyphs_draw(hud_placement* placement, const word_target* target);

// A mini game's word may carry a caption far longer than its reading (the phrase quiz's
// phrases): its panel is at least as wide as the caption, whose glyphs stand 1.2 of the
// frame's units apart. Other words keep the width given.
s32 panel_width_for_caption(const word_target& target, u32 caption_chars, s32 width);

// Builds the glyph models still pending (negative ids) and widens the panel to its word; only
// for a target with a caption whose actor is alive. A glyph that fails stays pending.
void target_panel_refresh(word_target* target);

// The glyph-id cycle: ids from 7721 on, `count` of them, then 7721 again.
void target_set_glyph_slot_count(s32 count);
s32 target_glyph_slot_take();                 // the next id of the cycle

void panel_glyph_model_flags(u32 model, u32 flag);   // after the resource queue has run dry
void hud_texture_chain_reset(u32 model);             // the word at +36 of every part cleared
u32 item_model_of_kind(u32 kind);                    // 0 for kinds without a model or outside the table
void target_panel_models_prepare();                  // the stage set-up of frame, letter and corner models
