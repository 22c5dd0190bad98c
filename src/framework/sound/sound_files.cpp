#include "sound_files.h"

#include <cstdio>

const char* const sound_category_folders[sound_category_count] = {
    "COMMON", "QV_SE", "START_COIN", "STAGE1_SE", "STAGE2_SE", "STAGE3_SE", "STAGE4_SE", "STAGE5_SE", "STAGE6_SE", "MINIGAME",
};
const u32 sound_category_file_counts[sound_category_count] = { 73, 71, 2, 26, 22, 24, 19, 27, 39, 32 };

namespace {

// The name fits, or out is left empty.
u32 finish(int n, char* out, u32 size) {
    if (n > 0 && static_cast<u32>(n) < size) return 1;
    out[0] = '\0';
    return 0;
}

// The first 440 rows have a second take for game mode 7 (files 820 and on); the last five
// rows are silent, but for the splash's, which says the game's name.
constexpr u32 mode7_rows = 440;
constexpr u32 silent_from = sound_voice_rows - 5;

} // namespace

u32 sound_effect_name(u32 category, u32 index, char* out, u32 size) {
    if (!out || size == 0) return 0;
    out[0] = '\0';
    if (category >= sound_category_count || index >= sound_category_file_counts[category]) return 0;
    const char* folder = sound_category_folders[category];
    return finish(std::snprintf(out, size, "\\SE\\%s\\%s_%03u_22.WAV", folder, folder, index), out, size);
}

u32 sound_music_name(u32 index, char* out, u32 size) {
    if (!out || size == 0) return 0;
    out[0] = '\0';
    if (index >= sound_music_count) return 0;
    return finish(std::snprintf(out, size, "\\BGM\\BGM_%02u.WMA", index), out, size);
}

u32 sound_voice_name(u32 index, char* out, u32 size) {
    if (!out || size == 0) return 0;
    out[0] = '\0';
    if (index >= sound_voice_count) return 0;
    return finish(std::snprintf(out, size, "\\VOICE\\V%02u\\V%04u.WAV", index / 100, index), out, size);
}

sound_voice_row sound_voice_row_of(u32 row) {
    if (row >= silent_from && row != sound_voice_row_splash) return { -1, -1 };
    const s16 index = static_cast<s16>(row);
    return { index, row < mode7_rows ? static_cast<s16>(sound_voice_rows + row) : index };
}
