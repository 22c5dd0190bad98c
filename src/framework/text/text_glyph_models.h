// The glyph models' place in the model bank: 1000 model slots from 7721, each textured by its
// own 32 x 32 ARGB1555 texture-table entry (slot - 658, entries 7063..8062) whose pixels the
// glyph renderer provides when the model is built. The word targets' captions take the first
// of them; the games that write their own texts take ids further on (game 7's headings from
// 8221, the quizzes' rings up to 8720), so no other model and no picture may sit in either range. The bank's group tables hold them as one
// group without a pack, so that a glyph model finds its texture record like any other model.
#pragma once

#include <array>

#include "picture_texture.h"
#include "wq_types.h"

inline constexpr u32 text_glyph_model_group = 240;
inline constexpr u32 text_glyph_model_first = 7721;
inline constexpr u32 text_glyph_model_count = 1000;          // slots 7721..8720
inline constexpr u32 text_glyph_entry_offset = 658;          // entry = slot - 658
inline constexpr u32 text_glyph_entry_first = text_glyph_model_first - text_glyph_entry_offset;
inline constexpr u32 text_glyph_entry_end = text_glyph_entry_first + text_glyph_model_count;   // one past the last

inline constexpr std::array<u32, text_glyph_model_count> text_glyph_model_ids = [] {
    std::array<u32, text_glyph_model_count> ids{};
    for (u32 i = 0; i < text_glyph_model_count; ++i) ids[i] = text_glyph_model_first + i;
    return ids;
}();
inline constexpr std::array<picture_record, text_glyph_model_count> text_glyph_records = [] {
    std::array<picture_record, text_glyph_model_count> records{};
    for (u32 i = 0; i < text_glyph_model_count; ++i)
        records[i] = { 32, 32, 0x0900, u16(text_glyph_entry_first + i), 0 };
    return records;
}();
