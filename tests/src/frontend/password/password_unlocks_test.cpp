// What each code opens in the user data (every field it changes, and nothing else), that a
// code only adds bits, and which awards are passed over because their content is open.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "password_board.h"
#include "password_codes.h"
#include "password_unlocks.h"
#include "stage_progress.h"
#include "user_data.h"

namespace {

struct Fields {
    u32 progress = 0, unlock = 0;
    u16 chapters = 0, minigames = 0, levels = 0;
};
Fields read_fields() {
    Fields f;
    std::memcpy(&f.progress, g_user_data + user_data_progress_flags, 4);
    std::memcpy(&f.unlock, g_user_data + user_data_unlock_bits, 4);
    std::memcpy(&f.chapters, g_user_data + user_data_chapter_word, 2);
    std::memcpy(&f.minigames, g_user_data + user_data_minigame_unlock, 2);
    std::memcpy(&f.levels, g_user_data + user_data_minigame3_levels, 2);
    return f;
}
void write_fields(const Fields& f) {
    std::memcpy(g_user_data + user_data_progress_flags, &f.progress, 4);
    std::memcpy(g_user_data + user_data_unlock_bits, &f.unlock, 4);
    std::memcpy(g_user_data + user_data_chapter_word, &f.chapters, 2);
    std::memcpy(g_user_data + user_data_minigame_unlock, &f.minigames, 2);
    std::memcpy(g_user_data + user_data_minigame3_levels, &f.levels, 2);
}

struct Passwords : ::testing::Test {
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        std::memset(g_user_data, 0, user_data_size);
        g_password_word_flag = 0;
        g_password_awarded = password_none;
    }
};

struct UnlockCase {
    s32 index;
    Fields expected;
    bool versus = false;      // the five versus-character bytes 0xFF
    bool word_flag = false;
};
const UnlockCase unlock_cases[] = {
    { 0, { 0x100 } }, { 3, { 0x100 } }, { 5, { 0x100 } }, { 22, { 0x100 } },
    { 6, { 0x100 }, true },
    { 7, { 0x40, 0, 0x1FF } },
    { 8, { 0, 0, 0, 0x3FFF } },
    { 9, { 0x20, 0x84210 } },
    { 10, { 0x7 } }, { 11, { 0x1 } },
    { 12, { 0x4 } }, { 14, { 0x4 } },
    { 15, { 0x2 } }, { 16, { 0x2 } },
    { 17, { 0x1C0 } }, { 18, { 0x1C0 } },
    { 19, {}, false, true },
    { 20, { 0x200 } },
    { 21, { 0, 0, 0, 0x3FFF, 0x3FF } },
    { 23, { 0, 0x10 } },
    { 24, { 0, 0x84200 } },
    { -1, {} }, { 25, {} },   // outside the table: nothing
};

TEST_F(Passwords, EachCodeOpensItsFieldsAndNothingElse) {
    for (const UnlockCase& c : unlock_cases) {
        SCOPED_TRACE(c.index);
        reset();
        password_apply_unlocks(c.index);
        const Fields f = read_fields();
        EXPECT_EQ(f.progress, c.expected.progress);
        EXPECT_EQ(f.unlock, c.expected.unlock);
        EXPECT_EQ(f.chapters, c.expected.chapters);
        EXPECT_EQ(f.minigames, c.expected.minigames);
        EXPECT_EQ(f.levels, c.expected.levels);
        EXPECT_EQ(g_password_word_flag, c.word_flag ? 1u : 0u);
        // No other byte changed: the fields above and the versus bytes are all there is.
        u32 others = 0, versus = 0;
        for (u32 i = 0; i < user_data_size; ++i) {
            if (!g_user_data[i]) continue;
            const bool in_versus = i >= password_versus_marks_offset && i < password_versus_marks_offset + 5;
            if (in_versus) versus += g_user_data[i] == 0xFF;
            const bool field = (i >= user_data_progress_flags && i < user_data_progress_flags + 4) ||
                               (i >= user_data_unlock_bits && i < user_data_minigame3_levels + 2);
            if (!in_versus && !field) ++others;
        }
        EXPECT_EQ(versus, c.versus ? 5u : 0u);
        EXPECT_EQ(others, 0u);
    }
}

// The versus characters' win marks the player earned survive every code; code 6 fills them.
TEST_F(Passwords, EveryCodeKeepsTheVersusWinMarks) {
    const u8 earned[password_versus_characters] = { 0x01, 0x00, 0x12, 0x80, 0x07 };
    for (s32 index = 0; index < s32(password_code_count); ++index) {
        reset();
        std::memcpy(g_user_data + password_versus_marks_offset, earned, sizeof earned);
        password_apply_unlocks(index);
        for (u32 i = 0; i < password_versus_characters; ++i)
            EXPECT_EQ(g_user_data[password_versus_marks_offset + i], index == 6 ? 0xFF : earned[i])
                << "code " << index << ", character " << i;
    }
}

// A code adds its bits to what the player has: a boss reached beyond the code's chapters stays.
TEST_F(Passwords, ACodeKeepsWhatWasOpenAlready) {
    write_fields({ 0x80000001, 0x1, 0x2400, 0x4000, 0x400 });
    password_apply_unlocks(7);
    password_apply_unlocks(21);
    password_apply_unlocks(24);
    const Fields f = read_fields();
    EXPECT_EQ(f.progress, 0x80000041u);
    EXPECT_EQ(f.unlock, 0x84201u);
    EXPECT_EQ(f.chapters, 0x25FF);
    EXPECT_EQ(f.minigames, 0x7FFF);
    EXPECT_EQ(f.levels, 0x7FF);
}

struct AwardCase {
    s32 index;
    Fields data;
    bool awarded;
};
const AwardCase award_cases[] = {
    { 20, {}, true },
    { 20, { 0x200 }, false },
    { 20, { 0x100 }, true },
    { 21, {}, true },
    { 21, { 0, 0, 0, 0x3FFF, 0x3FF }, false },
    { 21, { 0, 0, 0, 0x3FFF, 0x3FE }, true },   // a level of mini game 3 still shut
    { 21, { 0, 0, 0, 0x3FFE, 0x3FF }, true },
    { 22, { 0x100 }, false },
    { 22, { 0x200 }, true },
    { 23, { 0, 0x10 }, false },
    { 23, { 0xFFFFFFFF, 0xFFFFFFEF, 0xFFFF, 0xFFFF, 0xFFFF }, true },
    { 24, { 0, 0x84200 }, false },
    { 24, { 0, 0x84000 }, true },                // stage bits of two story modes are not all
    { 24, { 0, 0x04200 }, true },
    { 0, { 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFF, 0xFFFF, 0xFFFF }, true },   // other codes always
    { 19, { 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFF, 0xFFFF, 0xFFFF }, true },
};

TEST_F(Passwords, AnAwardIsPassedOverWhenItsContentIsOpen) {
    for (const AwardCase& c : award_cases) {
        SCOPED_TRACE(c.index);
        reset();
        write_fields(c.data);
        g_password_awarded = 2;   // an award shown earlier stays unless the new one is recorded
        password_award(c.index);
        EXPECT_EQ(g_password_awarded, c.awarded ? c.index : 2);
        EXPECT_EQ(password_is_awarded(c.index), c.awarded ? 1u : 0u);
    }
}

TEST_F(Passwords, TheExtrasAwardFollowsTheThirdVersusCharactersMarks) {
    EXPECT_EQ(password_extras_entered(), 0u);
    g_user_data[password_versus_marks_offset + 2] = 0x04;
    EXPECT_EQ(password_extras_entered(), 1u);
    g_user_data[password_versus_marks_offset + 2] = 0;
    password_apply_unlocks(6);   // every character beaten
    EXPECT_EQ(password_extras_entered(), 1u);
}

} // namespace
