// The cue tables of the sound cue layer (sound_cues.h), apart from the layer so that the data
// pack's generator (tools/content) reads the same rows the game plays: the effect cues with
// their kind and file index, the loop pairs, the lesson substitutions, the music rows and
// which cues never loop.
#pragma once

#include "wq_types.h"

constexpr u32 sound_music_table_size = 52;
constexpr u32 sound_never_looped_count = 4;
constexpr u32 sound_music_once_count = 4;

struct sound_cue_row {
    u32 cue;              // 0xFFFFFFFF ends the table
    u8 kind;              // effect kind; 255 rows only end loops
    u8 spare;
    s16 index;            // -1 plays nothing
};
struct sound_cue_pair {
    u32 first;
    u32 second;
};
extern const sound_cue_row sound_cue_table[];
extern const sound_cue_pair sound_loop_pairs[];          // {start, stop}, ended by a start of 0xFFFFFFFF
extern const sound_cue_pair sound_cue_substitutions[];   // {from, to}, ended by a from of 0
extern const s8 sound_music_table[sound_music_table_size];   // music cue row -> track, -1 none
extern const u32 sound_never_looped_cues[sound_never_looped_count];   // effects played once
extern const u32 sound_music_once_cues[sound_music_once_count];       // music played once
