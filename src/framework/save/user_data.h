// The system data block: every setting, record, ranking and unlock of the game in one
// 14,936-byte record, saved sealed as "user.bin". Its layout is a file format and never
// changes: every field below sits at the offset checked here, whatever the build.
//
// The block lives in g_user_data as bytes; modules read and write their fields by the offsets
// below (multi-byte fields little-endian, through memcpy). The regions not named here belong
// to the modules that own them (rankings, records, the versus and mini-game modes).
#pragma once

#include "wq_types.h"

#include <cstddef>

struct user_data {
    u8 difficulty;                  // 0..4 (2)
    u8 lives_option;                // the lives at start are {1, 2, 3, 4, 5}[value] (2)
    u8 setting_2;                   // (1)
    u8 violence;                    // 0 on, 4 off (0)
    u8 setting_4;                   // (0)
    u8 input_method;                // 1 JIS kana keys, 0 romaji (0)
    u8 setting_6;                   // (0)
    u8 word_size;                   // 0 normal, 1 large (1)
    u8 setting_8;                   // (0)
    u8 setting_9;                   // (0)
    u8 setting_10;                  // (221)
    u8 setting_11;                  // (0)
    u8 setting_12;                  // (3)
    u8 setting_13;                  // (0)
    u8 checked_start;               // first byte of the checksummed (and scrambled) region
    u8 option_block_a[14];          // copied to the working settings
    u8 option_block_b[14];          // likewise
    u8 region_2b[0x5E8 - 0x2B];
    u16 spelling_prefs[303];        // player 0's preferred spelling of every kana unit
    u8 region_846[2];
    u32 progress_flags;
    u32 course_limits_a[5];         // 30, 7200, 7200, 7200, 5400
    u32 course_limits_b[5];         // the same
    u8 option_records[9][10];       // {0, 1, 1, 2, 2, 2, 2, 0, 1, 0}; the ninth starts with 2
    u8 region_8ce[2];
    u8 rankings[0x3A20 - 0x8D0];    // ranking tables and blocks: the front end's
    u8 unlock_progress[6];          // (0)
    u16 minigame_unlock;            // unlock bits (2859)
    u16 minigame3_levels;           // (7)
    u8 region_3a2a[0x3A3C - 0x3A2A];
    u8 sound_output;                // 0 stereo, else mono
    u8 saving;                      // 1 saving on
    u8 region_3a3e[0x3A54 - 0x3A3E];
    u32 checksum;                   // save_byte_checksum of the checked region
};
static_assert(sizeof(user_data) == 14936);
static_assert(offsetof(user_data, checked_start) == 14);
static_assert(offsetof(user_data, option_block_a) == 0x0F);
static_assert(offsetof(user_data, option_block_b) == 0x1D);
static_assert(offsetof(user_data, spelling_prefs) == 0x5E8);
static_assert(offsetof(user_data, progress_flags) == 0x848);
static_assert(offsetof(user_data, course_limits_a) == 0x84C);
static_assert(offsetof(user_data, course_limits_b) == 0x860);
static_assert(offsetof(user_data, option_records) == 0x874);
static_assert(offsetof(user_data, rankings) == 0x8D0);
static_assert(offsetof(user_data, unlock_progress) == 0x3A20);
static_assert(offsetof(user_data, minigame_unlock) == 0x3A26);
static_assert(offsetof(user_data, minigame3_levels) == 0x3A28);
static_assert(offsetof(user_data, sound_output) == 0x3A3C);
static_assert(offsetof(user_data, saving) == 0x3A3D);
static_assert(offsetof(user_data, checksum) == 0x3A54);

constexpr u32 user_data_size = sizeof(user_data);
// The checksum covers bytes 14..14,931; the scramble covers those and the checksum word.
constexpr u32 user_data_checked_offset = offsetof(user_data, checked_start);
constexpr u32 user_data_checked_size = offsetof(user_data, checksum) - user_data_checked_offset;     // 14,918
constexpr u32 user_data_scrambled_size = user_data_size - user_data_checked_offset;                   // 14,922

// The block in memory. Aligned so that the u16 and u32 fields may also be reached in place.
alignas(8) extern u8 g_user_data[user_data_size];

// Offsets the rules read.
constexpr u32 user_data_difficulty = offsetof(user_data, difficulty);        // u8 0..4
constexpr u32 user_data_lives_option = offsetof(user_data, lives_option);    // u8
constexpr u32 user_data_violence = offsetof(user_data, violence);            // u8: 0 on, 4 off
constexpr u32 user_data_input_method = offsetof(user_data, input_method);    // u8: 1 JIS kana keys
constexpr u32 user_data_word_size = offsetof(user_data, word_size);          // u8: 1 large
constexpr u32 user_data_option_block_a = offsetof(user_data, option_block_a);   // 14 bytes copied to the working settings
constexpr u32 user_data_option_block_b = offsetof(user_data, option_block_b);   // 14 bytes, likewise
constexpr u32 user_data_option_block_size = sizeof(user_data::option_block_a);
constexpr u32 user_data_progress_flags = offsetof(user_data, progress_flags);   // u32 progress bits
constexpr u32 user_data_score_tables[3] = { 0x8D0, 0xDD0, 0x12D0 };   // game modes 0; 1 and 11; 7
constexpr u32 user_data_score_row_size = 160;
constexpr u32 user_data_score_rows = 8;
constexpr u32 user_data_unlock_bits = offsetof(user_data, unlock_progress);     // the six unlock and progress bytes
constexpr u32 user_data_minigame_unlock = offsetof(user_data, minigame_unlock);     // u16
constexpr u32 user_data_minigame3_levels = offsetof(user_data, minigame3_levels);   // u16
constexpr u32 user_data_sound_output = offsetof(user_data, sound_output);    // u8: 0 stereo
constexpr u32 user_data_saving = offsetof(user_data, saving);                // u8: 1 saving on
constexpr u32 user_data_checksum = offsetof(user_data, checksum);            // u32
