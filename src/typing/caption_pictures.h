// The pictures of the captions that come with voice lines, and the skip prompt's.
// Part of the project's picture table (picture_content.h); the data pack draws these in
// tools/content/caption_picture_art.h. They form one of the two picture groups every story
// stage start loads (with the resident groups), so a caption or the prompt can show at any
// moment of a stage without a load of its own.
#pragma once

#include <array>
#include <iterator>

#include "caption_content.h"
#include "picture_defs.h"

inline constexpr u16 picture_caption_group_number = 505;
inline constexpr u16 picture_skip_prompt = 676;   // "SKIP" in full-width letters on a small panel

constexpr std::array<picture_def, caption_line_count + 1> picture_make_caption_pictures() {
    std::array<picture_def, caption_line_count + 1> out{};
    for (u32 line = 0; line < caption_line_count; ++line)
        out[line] = { u16(caption_picture_first + line), caption_line_width(line), 32, 0 };
    out[caption_line_count] = { picture_skip_prompt, 128, 32, 0 };
    return out;
}
inline constexpr auto picture_caption_pictures = picture_make_caption_pictures();
inline constexpr picture_group_def picture_caption_group = { picture_caption_group_number, "piccapt.bin",
                                                             picture_caption_pictures.data(),
                                                             u32(picture_caption_pictures.size()) };
