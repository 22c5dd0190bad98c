// The game's sound files: the names of the effect, music and voice files under the SOUND
// folder beside the program and the voice table of the voice cues. One table for the game
// and the data pack's generator (tools/content), which writes every file they name.
#pragma once

#include "wq_types.h"

constexpr u32 sound_category_count = 10;
constexpr u32 sound_music_count = 34;
constexpr u32 sound_voice_count = 1277;
constexpr u32 sound_name_size = 64;   // room for any name below

// Effect categories: their folder under SOUND\SE and their number of files.
extern const char* const sound_category_folders[sound_category_count];
extern const u32 sound_category_file_counts[sound_category_count];

// Names relative to the sound folder, beginning with a backslash; 1, or 0 (out empty) for an
// index outside its list. Effects end in their rate tag (_22: 22,050 Hz).
u32 sound_effect_name(u32 category, u32 index, char* out, u32 size);   // "\SE\COMMON\COMMON_045_22.WAV"
u32 sound_music_name(u32 index, char* out, u32 size);                  // "\BGM\BGM_00.WMA"
u32 sound_voice_name(u32 index, char* out, u32 size);                  // "\VOICE\V05\V0512.WAV"

// The voice table of the voice cues: two voice file indexes a row, the second for game mode
// 7; -1 plays nothing.
constexpr u32 sound_voice_rows = 820;
struct sound_voice_row {
    s16 index;
    s16 index_mode7;
};
sound_voice_row sound_voice_row_of(u32 row);   // {-1, -1} outside the table
constexpr u32 sound_voice_row_splash = 0x331;   // the splash's voice cue (0x20000331): the game's name

constexpr u32 sound_effect_rate = 22050;   // the rate tag of every effect name
