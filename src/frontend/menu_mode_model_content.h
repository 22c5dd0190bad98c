// The mode select's drum entries: one lettered plate per main-list entry, each a dark block
// with a face carrying the entry's name and its Japanese caption. One model group with a
// texture file of its own (one face picture per plate). Shared by the game
// (model_bank_tables.h) and the data-pack writer (tools/content/menu_mode_model_pack.h).
#pragma once

#include <array>

#include "picture_texture.h"
#include "wq_types.h"

inline constexpr u32 menu_mode_model_group = 121;
inline constexpr const char* menu_mode_model_pack_name = "polmode.bin";       // in "POL.HAB"
inline constexpr const char* menu_mode_texture_name = "texmode.bin";          // in "TEX.HAB"
inline constexpr u32 menu_mode_model_count = 8;
// In pack order, the order of the main list: Arcade, Original, Mini Game, Attack, Tutorial,
// Practice, Options, Exit.
inline constexpr std::array<u32, menu_mode_model_count> menu_mode_model_ids = { 7432, 7434, 7435, 7436,
                                                                                 7437, 7439, 7443, 7444 };

// The plate in model units: the drum places it by its centre.
inline constexpr f32 menu_mode_plate_width = 20.0f, menu_mode_plate_height = 5.0f, menu_mode_plate_depth = 1.0f;
// Where the plate sits from the drum's axis, and how its face leans, so that the entry at the
// cursor faces the eye in the middle of the screen.
inline constexpr f32 menu_mode_plate_y = 12.0f, menu_mode_plate_z = 9.5f;
inline constexpr s32 menu_mode_plate_lean = 2048;   // angle16 about x

inline constexpr s16 menu_mode_face_width = 256, menu_mode_face_height = 64;
inline constexpr u16 menu_mode_texture_format = 0x0901;   // layout 9 (rectangle), R5G6B5
inline constexpr u16 menu_mode_texture_entry0 = 6010;     // texture-table entries 6010..6017
inline constexpr u32 menu_mode_face_bytes = u32(menu_mode_face_width) * u32(menu_mode_face_height) * 2;
inline constexpr std::array<picture_record, menu_mode_model_count> menu_mode_textures = [] {
    std::array<picture_record, menu_mode_model_count> out{};
    for (u32 i = 0; i < menu_mode_model_count; ++i)
        out[i] = { menu_mode_face_width, menu_mode_face_height, menu_mode_texture_format, u16(menu_mode_texture_entry0 + i),
                   i * menu_mode_face_bytes };
    return out;
}();
inline constexpr u32 menu_mode_texture_bytes = menu_mode_model_count * menu_mode_face_bytes;
