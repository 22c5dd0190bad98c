#include "password_unlocks.h"

#include <cstring>
#include <iterator>

#include "password_codes.h"
#include "stage_progress.h"
#include "user_data.h"

u32 g_password_word_flag = 0;

namespace {

static_assert(password_versus_marks_offset >= offsetof(user_data, region_2b) &&
              password_versus_marks_offset + password_versus_characters <= offsetof(user_data, spelling_prefs));

// The character whose beaten marks stand for code 21's content outside the password entry.
constexpr u32 extras_character = 2;

// A code's unlocks: bits ORed into the words, and the versus characters' marks filled.
// The chapter and mini-game words take their bits by OR as well: a code opens content and
// never closes any (setting the chapter word to the code's bits would drop the bosses a
// player reached beyond them).
struct password_unlock {
    u32 progress;
    u32 unlock;
    u16 chapters;
    u16 minigames;
    u16 minigame_levels;
    u8 versus_marks;   // 0xFF: every character beaten in every run length
    u8 word_flag;
};
constexpr password_unlock attack_entry = { 0x100, 0, 0, 0, 0, 0, 0 };
constexpr password_unlock unlocks[password_code_count] = {
    attack_entry, attack_entry, attack_entry, attack_entry, attack_entry, attack_entry,   // 0..5
    { 0x100, 0, 0, 0, 0, 0xFF, 0 },                                                      // 6
    { 0x40, 0, 0x1FF, 0, 0, 0, 0 },                                                      // 7
    { 0, 0, 0, 0x3FFF, 0, 0, 0 },                                                        // 8
    { 0x20, 0x84210, 0, 0, 0, 0, 0 },                                                    // 9
    { 0x7, 0, 0, 0, 0, 0, 0 },                                                           // 10
    { 0x1, 0, 0, 0, 0, 0, 0 },                                                           // 11
    { 0x4, 0, 0, 0, 0, 0, 0 },  { 0x4, 0, 0, 0, 0, 0, 0 },  { 0x4, 0, 0, 0, 0, 0, 0 },   // 12..14
    { 0x2, 0, 0, 0, 0, 0, 0 },  { 0x2, 0, 0, 0, 0, 0, 0 },                               // 15, 16
    { 0x1C0, 0, 0, 0, 0, 0, 0 }, { 0x1C0, 0, 0, 0, 0, 0, 0 },                            // 17, 18
    { 0, 0, 0, 0, 0, 0, 1 },                                                             // 19
    { 0x200, 0, 0, 0, 0, 0, 0 },                                                         // 20
    { 0, 0, 0, 0x3FFF, 0x3FF, 0, 0 },                                                    // 21
    attack_entry,                                                                        // 22
    { 0, 0x10, 0, 0, 0, 0, 0 },                                                          // 23
    { 0, 0x84200, 0, 0, 0, 0, 0 },                                                       // 24
};
static_assert(std::size(unlocks) == password_code_count);

constexpr u32 all_minigames = 0x3FFF, all_minigame_levels = 0x3FF;

template <typename T>
T read(u32 offset) {
    T v;
    std::memcpy(&v, g_user_data + offset, sizeof v);
    return v;
}
template <typename T>
void or_into(u32 offset, T bits) {
    const T v = T(read<T>(offset) | bits);
    std::memcpy(g_user_data + offset, &v, sizeof v);
}

} // namespace

void password_apply_unlocks(s32 index) {
    if (index < 0 || u32(index) >= std::size(unlocks)) return;
    const password_unlock& u = unlocks[index];
    or_into<u32>(user_data_progress_flags, u.progress);
    or_into<u32>(user_data_unlock_bits, u.unlock);
    or_into<u16>(user_data_chapter_word, u.chapters);
    or_into<u16>(user_data_minigame_unlock, u.minigames);
    or_into<u16>(user_data_minigame3_levels, u.minigame_levels);
    // The marks are ORed in like the other bits, so a code without marks keeps the player's.
    for (u32 i = 0; i < password_versus_characters; ++i)
        g_user_data[password_versus_marks_offset + i] |= u.versus_marks;
    if (u.word_flag) g_password_word_flag = 1;
}

u32 password_content_unlocked(s32 index) {
    const u32 progress = read<u32>(user_data_progress_flags), unlock = read<u32>(user_data_unlock_bits);
    switch (index) {
    case 20: return (progress & 0x200) ? 1 : 0;
    case 21:
        return read<u16>(user_data_minigame_unlock) == all_minigames &&
                       read<u16>(user_data_minigame3_levels) == all_minigame_levels
                   ? 1
                   : 0;
    case 22: return (progress & 0x100) ? 1 : 0;
    case 23: return (unlock & 0x10) ? 1 : 0;
    case 24: return (unlock & 0x84200) == 0x84200 ? 1 : 0;
    default: return 0;
    }
}

u32 password_extras_entered() {
    return g_user_data[password_versus_marks_offset + extras_character] != 0 ? 1 : 0;
}
