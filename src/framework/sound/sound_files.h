// The game's sound files: the names of the effect, music and voice files under the SOUND
// folder beside the program, the voice table of the voice cues, and which of the files the
// data-pack generator makes. One table for the game and the generator (tools/content).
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

// What the data-pack generator synthesises: a few effects under the names the cues of those
// moments play, and one piece of music.
enum sound_effect_role : u32 {
    sound_role_key_hit = 0,
    sound_role_miss,
    sound_role_word_done,
    sound_role_shot,
    sound_role_zombie_groan,
    sound_role_count,
};
struct sound_generated_effect {
    u32 category;
    u32 index;
    sound_effect_role role;
};
extern const sound_generated_effect sound_generated_effects[];
extern const u32 sound_generated_effect_count;
constexpr u32 sound_generated_music_track = 0;   // music cue 0x10000028, which loops
constexpr u32 sound_effect_rate = 22050;
