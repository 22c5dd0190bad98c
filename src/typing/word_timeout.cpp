// Word time-out and player signals.
#include "word_timeout.h"

#include "framework_services.h"
#include "game_state.h"
#include "stage_services.h"

// Keeps one countdown in frames for the whole stage and one flag for each of the two players. The
// countdown is reloaded from a table by difficulty and level, stepped or raised through the mode
// calls, and counts as expired at exactly 0. A player's flag stays up until taken, so raising it
// twice before a take still counts once.
s32 g_word_timeout = word_timeout_start;
f32 g_word_timeout_mode7_factor = 2.0f;
u32 g_player_signal[2] = {};

namespace {

const s16 word_timeout_table[word_timeout_difficulties][word_timeout_levels] = {
    { 540, 510, 480, 450, 420, 390, 390, 360, 360, 360, 330, 330, 300, 300, 270, 240 },
    { 450, 450, 420, 390, 390, 360, 360, 330, 330, 300, 300, 270, 270, 240, 210, 180 },
    { 360, 330, 270, 240, 240, 240, 240, 210, 210, 210, 210, 180, 150, 150, 120, 90 },
    { 330, 300, 240, 240, 210, 210, 210, 180, 180, 180, 150, 150, 120, 120, 90, 90 },
    { 300, 270, 240, 210, 210, 180, 180, 150, 150, 120, 120, 120, 90, 90, 60, 60 },
};

// The lessons and courses of scene 6 play on the middle difficulty, whatever the option says.
bool lesson_mode() {
    const u32 m = g_game_mode;
    return g_scene == scene_stage_play && (m == 3 || m == 4 || m == 8 || m == 9 || m == 10);
}

} // namespace

s32 word_timeout_frames(u32 difficulty, s32 level) {
    // The unsigned difficulty needs only an upper check, the signed level both: difficulty 9 at
    // level -1 reads row 4, column 0, 300 frames.
    if (difficulty >= word_timeout_difficulties) difficulty = word_timeout_difficulties - 1;
    if (level < 0) level = 0;
    if (level >= s32(word_timeout_levels)) level = word_timeout_levels - 1;
    return word_timeout_table[difficulty][level];
}

void target_word_timer_set(u32 mode) {
    switch (mode) {
    case 0:
        g_word_timeout = 0;
        break;
    case 1:
        // Stops at 0 because expiry tests for equality; a negative count would read as still
        // running.
        if (g_word_timeout > 0) --g_word_timeout;
        break;
    case 2: {
        const u32 difficulty = lesson_mode() ? 2 : g_user_data[user_data_difficulty];
        s32 frames = word_timeout_frames(difficulty, stage_level_current());
        // Mode 7 is not a lesson mode, so the option picks the row: difficulty 2 at level 0 gives
        // 360 frames, doubled to 720.
        if (g_scene == scene_stage_play && g_game_mode == 7) frames = s32(f32(frames) * g_word_timeout_mode7_factor);
        g_word_timeout = frames;
        break;
    }
    case 3:
        if (g_word_timeout < word_timeout_floor) g_word_timeout = word_timeout_floor;
        break;
    default:
        break;
    }
}

u32 target_word_timer_expired() { return g_word_timeout == 0 ? 1 : 0; }

void player_signal_set(u32 player) {
    if (player < 2) g_player_signal[player] = 1;
}

u32 player_signal_take(u32 player) {
    if (player >= 2 || g_player_signal[player] == 0) return 0;
    g_player_signal[player] = 0;
    return 1;
}
