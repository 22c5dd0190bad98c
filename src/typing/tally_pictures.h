// The stage-clear tally's pictures.
// Part of the project's picture table (picture_content.h); the data pack draws these in
// tools/content/tally_picture_art.h.
#pragma once

#include <iterator>

#include "picture_defs.h"

inline constexpr picture_def picture_tally_pictures[] = {
    { 100, 16, 16, 0 },
};
inline constexpr picture_group_def picture_tally_group = { 444, "pictally.bin", picture_tally_pictures, std::size(picture_tally_pictures) };
