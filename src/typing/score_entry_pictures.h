// The score name entry's pictures.
// Part of the project's picture table (picture_content.h); the data pack draws these in
// tools/content/score_entry_picture_art.h.
#pragma once

#include <iterator>

#include "picture_defs.h"

inline constexpr picture_def picture_score_entry_pictures[] = {
    { 101, 16, 16, 0 },
};
inline constexpr picture_group_def picture_score_entry_group = { 465, "picentry.bin", picture_score_entry_pictures, std::size(picture_score_entry_pictures) };
