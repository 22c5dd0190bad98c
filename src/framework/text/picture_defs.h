// The types of the project's picture table (picture_content.h), apart so that the screens'
// own picture lists can be kept beside their screens and included by the table.
#pragma once

#include "wq_types.h"

inline constexpr u32 picture_id_count = 4446;        // picture ids 0..4445
inline constexpr u32 picture_group_count = 560;      // group numbers 0..559
inline constexpr u16 picture_no_group = 0xFFFF;
inline constexpr u16 picture_content_format = 0x0900;   // layout 9, A1R5G5B5
inline constexpr u32 picture_data_alignment = 32;
inline constexpr u32 picture_entry_base = 8100;       // texture-table entries of the pictures, past the glyphs'
inline constexpr u32 picture_entry_frame = 5394;      // the message window's frame texture

// One picture of a group: its id, its size, and its entry (0: numbered from the base).
struct picture_def {
    u16 id;
    s16 width;
    s16 height;
    u16 entry;
};

struct picture_group_def {
    u16 group;
    const char* name;            // item of "TEX.HAB"
    const picture_def* pictures;
    u32 count;
};
