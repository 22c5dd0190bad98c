// The password pictures (part of the project's picture table, picture_content.h; drawn for the
// data pack in tools/content/password_picture_art.h) and the places the screens put them.
//
// Group 467, the awarded-password board, shares its file with the ending's captions: the
// ending shows its earned password right after them, and the result screens load the board
// with the group. Group 491 is the password entry's: its backdrop, heading and entry field.
#pragma once

#include <array>
#include <iterator>

#include "ending_pictures.h"
#include "password_codes.h"
#include "picture_defs.h"
#include "wq_types.h"

inline constexpr u16 picture_password_board_group_number = 467;
inline constexpr u16 picture_password_entry_group_number = 491;

enum : u16 {
    // The board.
    picture_password_frame0 = 3471,     // 3471..3475: the board, five strips of 128 pixels
    picture_password_title = 3478,      // the board's heading
    picture_password_caption = 3507,    // the line under the heading
    picture_password_line_any = 3495,   // the line at the foot, by what the code opens
    picture_password_line_expert = 3496,
    picture_password_line_minigames = 3497,
    picture_password_line_attack = 3498,
    picture_password_line_arcade = 3499,
    picture_password_line_story = 3500,
    // The entry.
    picture_password_back0 = 2774,      // 2774..2778: the backdrop, five strips of 128 pixels
    picture_password_heading = 2779,
    picture_password_field = 2782,
    // The entry's notice of a right code: a heading, and a line for what the code opened.
    picture_password_notice_heading = 3840,
    picture_password_notice_attack = 3841,          // the fourth Attack entry
    picture_password_notice_attack_versus = 3842,   // that, and every versus character
    picture_password_notice_vs_boss = 3843,         // every VS Boss chapter
    picture_password_notice_minigames = 3844,
    picture_password_notice_story = 3845,           // story stages
    picture_password_notice_arcade = 3846,          // arcade stages
    picture_password_notice_expert = 3847,          // Expert Drill
    picture_password_notice_extras = 3848,          // the extras' bonus pages
    picture_password_notice_words = 3849,           // the words' value for this run
};

// What each code opened, as the entry's notice says it (the codes' unlocks: password_unlocks.cpp).
inline constexpr u16 password_notice_pictures[] = {
    picture_password_notice_attack, picture_password_notice_attack, picture_password_notice_attack,   // 0..2
    picture_password_notice_attack, picture_password_notice_attack, picture_password_notice_attack,   // 3..5
    picture_password_notice_attack_versus,                                                          // 6
    picture_password_notice_vs_boss,                                                                // 7
    picture_password_notice_minigames,                                                              // 8
    picture_password_notice_story,                                                                  // 9
    picture_password_notice_extras, picture_password_notice_extras, picture_password_notice_extras,   // 10..12
    picture_password_notice_extras, picture_password_notice_extras, picture_password_notice_extras,   // 13..15
    picture_password_notice_extras, picture_password_notice_extras, picture_password_notice_extras,   // 16..18
    picture_password_notice_words,                                                                  // 19
    picture_password_notice_expert,                                                                 // 20
    picture_password_notice_minigames,                                                              // 21
    picture_password_notice_attack,                                                                 // 22
    picture_password_notice_arcade,                                                                 // 23
    picture_password_notice_story,                                                                  // 24
};
static_assert(std::size(password_notice_pictures) == password_code_count);

// The letters A..Z of the board.
inline constexpr u16 password_letter_pictures[26] = {
    3469, 3470, 3477, 3479, 3480, 3481, 3482, 3483, 3484, 3485, 3486, 3487, 3488,
    3489, 3490, 3491, 3492, 3493, 3494, 3501, 3502, 3503, 3504, 3505, 3506, 3508,
};

// The board, drawn centred: the strips across the screen at y 240, the heading and its
// caption above the letters, the code's seven letters 32 pixels apart, the line at the foot.
inline constexpr f32 password_board_y = 240.0f;
inline constexpr f32 password_strip_first_x = 64.0f, password_strip_step = 128.0f;
inline constexpr f32 password_title_x = 320.0f, password_title_y = 95.0f;
inline constexpr f32 password_caption_x = 320.0f, password_caption_y = 137.0f;
inline constexpr f32 password_letter_first_x = 208.0f, password_letter_step = 32.0f;
inline constexpr f32 password_line_x = 320.0f, password_line_y = 425.0f;
// The board's frame says which key takes it away: a key hint centred on this row, between the
// code's well and the foot line, drawn into the strips so that it comes and goes with them.
inline constexpr f32 password_hint_y = 344.0f;
inline constexpr s16 password_hint_height = 32;
inline constexpr s16 password_strip_width = 128, password_strip_height = 512;
inline constexpr s16 password_letter_side = 32;

// The entry, drawn from top-left corners: the backdrop strips from y -16, the heading and the
// field in front of the menu panel.
inline constexpr f32 password_back_y = -16.0f;
inline constexpr f32 password_heading_x = 62.0f, password_heading_y = 63.0f;
inline constexpr f32 password_field_x = 214.0f, password_field_y = 192.0f;
// The notice of a right code, centred under the field: its heading, then what the code opened.
inline constexpr f32 password_notice_x = 320.0f, password_notice_heading_y = 344.0f, password_notice_line_y = 380.0f;
inline constexpr s16 password_field_width = 256, password_field_height = 128;

// The entry's glyph models: character i's top-left corner in view space at (i x step + left,
// top, -depth), scaled; 640 pixels a view unit at depth 1 (the game's projection) puts the
// cells on the screen as below, for the field's art. The glyph model is 0.875 units square.
inline constexpr u32 password_entry_chars = 7;
inline constexpr f32 password_cell_step = 0.58f, password_cell_left = -1.74f, password_cell_top = -0.02f;
inline constexpr f32 password_glyph_depth = 15.0f, password_glyph_scale = 0.75f;
inline constexpr f32 password_screen_pixels = 640.0f / password_glyph_depth;
inline constexpr f32 password_cell_pixels = 0.875f * password_glyph_scale * password_screen_pixels;
inline constexpr f32 password_cell_step_pixels = password_cell_step * password_screen_pixels;
inline constexpr f32 password_cell_screen_left = 320.0f + password_cell_left * password_screen_pixels;
inline constexpr f32 password_cell_screen_top = 240.0f - password_cell_top * password_screen_pixels;

inline constexpr picture_def password_board_pictures[] = {
    { 3469, 32, 32, 0 }, { 3470, 32, 32, 0 }, { 3477, 32, 32, 0 }, { 3479, 32, 32, 0 }, { 3480, 32, 32, 0 },
    { 3481, 32, 32, 0 }, { 3482, 32, 32, 0 }, { 3483, 32, 32, 0 }, { 3484, 32, 32, 0 }, { 3485, 32, 32, 0 },
    { 3486, 32, 32, 0 }, { 3487, 32, 32, 0 }, { 3488, 32, 32, 0 }, { 3489, 32, 32, 0 }, { 3490, 32, 32, 0 },
    { 3491, 32, 32, 0 }, { 3492, 32, 32, 0 }, { 3493, 32, 32, 0 }, { 3494, 32, 32, 0 }, { 3501, 32, 32, 0 },
    { 3502, 32, 32, 0 }, { 3503, 32, 32, 0 }, { 3504, 32, 32, 0 }, { 3505, 32, 32, 0 }, { 3506, 32, 32, 0 },
    { 3508, 32, 32, 0 },
    { 3471, 128, 512, 0 }, { 3472, 128, 512, 0 }, { 3473, 128, 512, 0 }, { 3474, 128, 512, 0 }, { 3475, 128, 512, 0 },
    { picture_password_title, 256, 64, 0 },
    { picture_password_caption, 512, 32, 0 },
    { 3495, 512, 32, 0 }, { 3496, 512, 32, 0 }, { 3497, 512, 32, 0 }, { 3498, 512, 32, 0 }, { 3499, 512, 32, 0 },
    { 3500, 512, 32, 0 },
};

// Group 467: the ending's captions, then the board.
inline constexpr auto password_caption_board_pictures = [] {
    std::array<picture_def, ending_caption_pictures.size() + std::size(password_board_pictures)> out{};
    u32 n = 0;
    for (const picture_def& p : ending_caption_pictures) out[n++] = p;
    for (const picture_def& p : password_board_pictures) out[n++] = p;
    return out;
}();
inline constexpr picture_group_def picture_caption_board_group = { picture_password_board_group_number, "picendc.bin",
                                                                   password_caption_board_pictures.data(),
                                                                   u32(password_caption_board_pictures.size()) };
static_assert(picture_password_board_group_number == ending_caption_group);

inline constexpr picture_def password_entry_pictures[] = {
    { 2774, 128, 512, 0 }, { 2775, 128, 512, 0 }, { 2776, 128, 512, 0 }, { 2777, 128, 512, 0 }, { 2778, 128, 512, 0 },
    { picture_password_heading, 512, 64, 0 },
    { picture_password_field, password_field_width, password_field_height, 0 },
    { picture_password_notice_heading, 512, 32, 0 },
    { picture_password_notice_attack, 512, 32, 0 },
    { picture_password_notice_attack_versus, 512, 32, 0 },
    { picture_password_notice_vs_boss, 512, 32, 0 },
    { picture_password_notice_minigames, 512, 32, 0 },
    { picture_password_notice_story, 512, 32, 0 },
    { picture_password_notice_arcade, 512, 32, 0 },
    { picture_password_notice_expert, 512, 32, 0 },
    { picture_password_notice_extras, 512, 32, 0 },
    { picture_password_notice_words, 512, 32, 0 },
};
inline constexpr picture_group_def picture_password_entry_group = { picture_password_entry_group_number, "picpwent.bin",
                                                                    password_entry_pictures,
                                                                    std::size(password_entry_pictures) };
