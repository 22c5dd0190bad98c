// The score name entry's pictures: the heading across five tiles, the form's panel with a
// frame for every glyph cell, and the eight form items (four field labels, the OK button, the
// three character sets). Where they sit: score_entry_layout.h.
// Part of the project's picture table (picture_content.h); the data pack draws these in
// tools/content/score_entry_picture_art.h.
#pragma once

#include <iterator>

#include "picture_defs.h"
#include "score_entry_layout.h"

inline constexpr picture_def picture_score_entry_pictures[] = {
    { u16(score_entry_form_picture), s16(score_entry_form_width), s16(score_entry_form_height), 0 },
    { 2812, 128, 64, 0 }, { 2813, 128, 64, 0 }, { 2814, 128, 64, 0 }, { 2815, 128, 64, 0 }, { 2816, 128, 64, 0 },
    { 2890, 128, 32, 0 }, { 2891, 128, 32, 0 }, { 2892, 128, 32, 0 }, { 2893, 128, 32, 0 },
    { 2894, 64, 32, 0 },
    { 2895, 128, 32, 0 }, { 2896, 128, 32, 0 }, { 2897, 128, 32, 0 },
};
inline constexpr picture_group_def picture_score_entry_group = { u16(465), "picentry.bin", picture_score_entry_pictures,
                                                                 std::size(picture_score_entry_pictures) };
