// The pictures of the captions that come with voice lines.
// Part of the project's picture table (picture_content.h); the data pack draws these in
// tools/content/caption_picture_art.h.
#pragma once

#include <iterator>

#include "picture_defs.h"

inline constexpr picture_def picture_caption_pictures[] = {
    { 102, 16, 16, 0 },
};
inline constexpr picture_group_def picture_caption_group = { 480, "piccapt.bin", picture_caption_pictures, std::size(picture_caption_pictures) };
