// The ending's pictures (part of the project's picture table, picture_content.h; drawn for the
// data pack in tools/content/ending_picture_art.h): the caption of each group of names and
// the three closing lines in group 467 (with the password board), the end board's words in group 367.
#pragma once

#include <array>

#include "ending_content.h"
#include "picture_defs.h"

// A group caption is two lines (what the group made, then the group's name); a closing line
// is one.
inline constexpr bool ending_picture_is_thanks(u32 id) {
    return id == ending_picture_thanks[0] || id == ending_picture_thanks[1] || id == ending_picture_thanks[2];
}
inline constexpr auto ending_caption_pictures = [] {
    std::array<picture_def, ending_caption_count> out{};
    for (u32 i = 0; i < ending_caption_count; ++i) {
        const u16 id = u16(ending_caption_first + i);
        out[i] = { id, 512, s16(ending_picture_is_thanks(id) ? 32 : 64), 0 };
    }
    return out;
}();
// Their group (467) holds the awarded-password board too: password_pictures.h defines it.
// The words fill the top left 164 x 52 of the picture: the end board draws it from that corner
// so that they sit at the centre of the screen.
inline constexpr picture_def ending_board_pictures[] = { { ending_picture_end, 256, 64, 0 } };
inline constexpr u32 ending_board_words_width = 164, ending_board_words_height = 52;
inline constexpr picture_group_def picture_ending_board_group = { ending_board_group, "picendb.bin", ending_board_pictures, 1 };
