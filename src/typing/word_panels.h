// Word panels: a word target shown as a frame as wide as its word, its caption as a row of glyph
// models and, below, the romaji (letter models) or the kana reading (glyph models) that is left
// to type, one row per typist when two play. Also the glyph preparation of a new word and the
// sliding caption banner of captions shown without an enemy.
#pragma once

#include "screen_rect.h"
#include "typing_records.h"
#include "wq_types.h"

constexpr u32 panel_letter_code_count = 123;   // letter models for codes 0 .. 'z'
constexpr u32 panel_marked_picture = 2352;     // over the marked word of a chain
constexpr s32 caption_banner_start = -960;     // the banner's offset after a reset, +8 a frame to 0

u32 panel_letter_model(u8 character);          // 0: the character has no model

// The two-lines rule: both typists playing (record states 4 or 5, or 4 or 7), or the demo.
u32 panel_two_lines_rule();

// Clears the glyph ids, sets the panel width and hands out the glyph slots of the word.
void target_prepare_glyphs(word_target* target);
void target_draw_panel(hud_placement* placement, word_target* target);
void target_draw_panel_special(hud_placement* placement, word_target* target);
void target_draw_sequence_panel(hud_placement* placement, word_target* target);
void target_draw_shared_panel(hud_placement* placement, word_target* target, u32 special);
void target_draw_letter(const hud_placement* placement, char character);
void target_draw_romaji_rest(hud_placement* placement, const word_target* target);   // moves placement x

// 1 once the banner is in place (120 frames after a reset once its glyphs are built); reset
// starts it again and gives 0, as does a null target or one whose glyphs are still pending.
u32 target_caption_banner_run(word_target* target, u32 reset);
// Where the banner lies on the screen at a slide offset: its plate and its caption row of `chars`
// glyphs. The banner sets it as the HUD overlay in each frame it draws.
screen_rect caption_banner_rect(s32 offset, u32 chars);
f32 hud_unlerp_clamped(f32 high, f32 low, f32 x);   // 0 below low, 1 above high, linear between
