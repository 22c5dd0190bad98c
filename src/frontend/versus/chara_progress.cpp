// The five characters' saved progress: a byte of win marks each (bit n - 1: beaten in a run
// that ended at stage number n) and the play counts of characters 1 to 3. A character unlocks
// the next once beaten, or once played often enough; character 2, played a hundred times,
// awards a password.
#include "typist_roster.h"

#include "frontend_services.h"
#include "user_data.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr u32 win_marks_at = 64;        // one byte per character
constexpr u32 play_counts_at = 0x3A2C;  // characters 1, 2 and 3
static_assert(win_marks_at >= offsetof(user_data, region_2b) &&
              win_marks_at + chara_count <= offsetof(user_data, region_2b) + sizeof(user_data::region_2b));
static_assert(play_counts_at >= offsetof(user_data, region_3a2a) &&
              play_counts_at + 3 <= offsetof(user_data, region_3a2a) + sizeof(user_data::region_3a2a));

constexpr u32 run_stage_first = 1;
constexpr u32 run_stage_last = 6;       // a bit per story stage 1..6
constexpr u8 win_mark_bits = 0x3F;
constexpr u32 counted_first = 1;        // the characters whose plays are counted
constexpr u32 counted_last = 3;
constexpr u32 plays_to_unlock[chara_count] = { 0, 20, 50, 100, 0 };   // 0: plays never unlock

constexpr u32 password_character = 2;
constexpr u32 password_plays = 100;
constexpr s32 password_index = 21;
constexpr u32 progress_password_win = 0x400;   // beating character 2 awards it only with this flag

bool counted(u32 character) { return character >= counted_first && character <= counted_last; }
u32 progress_flags() {
    u32 v;
    std::memcpy(&v, g_user_data + user_data_progress_flags, sizeof v);
    return v;
}

} // namespace

u8 chara_win_marks(u32 character) { return character < chara_count ? g_user_data[win_marks_at + character] : 0; }

void chara_mark_win(u32 character, u32 run_stage_count) {
    if (character >= chara_count) return;
    // A stage number outside the six story stages would set a bit that means nothing (or
    // shift by a negative count): no mark is made.
    if (run_stage_count >= run_stage_first && run_stage_count <= run_stage_last)
        g_user_data[win_marks_at + character] |= u8(1u << (run_stage_count - 1));
    if (character == password_character && (progress_flags() & progress_password_win)) password_award(password_index);
}

u32 chara_play_count(u32 character) {
    return counted(character) ? g_user_data[play_counts_at + character - counted_first] : 0;
}

void chara_count_play(u32 character) {
    if (counted(character)) {
        u8& count = g_user_data[play_counts_at + character - counted_first];
        if (count < 255) ++count;
    }
    if (chara_play_count(password_character) >= password_plays) password_award(password_index);
}

u32 chara_shown_count() {
    u32 shown = 1;
    for (u32 c = 0; c + 1 < chara_count; ++c) {
        const bool beaten = (chara_win_marks(c) & win_mark_bits) != 0;
        const bool played = plays_to_unlock[c] && chara_play_count(c) >= plays_to_unlock[c];
        if (beaten || played) ++shown;
    }
    return shown;
}
