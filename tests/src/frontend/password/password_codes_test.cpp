// The code check over the entry line: a code matches as stored or with every E and Z in the
// Shift forms the line stores (bytes 18 and 19); anything else matches nothing. Keys typed
// into the password entry go through the line, which is cut back to seven characters after
// every change, so that an eighth letter never spoils a code.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "keyboard_input.h"
#include "password_codes.h"
#include "password_scene.h"
#include "src/task_heap_environment.h"
#include "vs_result.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_heap = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

struct CheckCase {
    const char* text;
    s32 index;
};
const CheckCase check_cases[] = {
    { "LANTERN", 0 },
    { "ZEALOUS", 24 },
    { "DRIZZLE", 16 },
    { "\x13\x12" "ALOUS", 24 },              // Shift+Z and Shift+E
    { "DRI\x13\x13L\x12", 16 },
    { "\x12XP\x12RTS", 20 },
    { "\x12XPERTS", -1 },                    // one E shifted, the other not: neither form
    { "lantern", 0 },                        // typed without Shift: small letters count as capitals
    { "drIZZle", 16 },
    { "Dri\x13\x13l\x12", 16 },
    { "LANTER", -1 },                        // the terminator is compared too
    { "LANTERNS", -1 },
    { "", -1 },
    { "\x82\x6b\x82\x60\x82\x6d\x82\x73\x82\x64\x82\x71\x82\x6d", -1 },   // full-width letters
};

TEST(PasswordCodes, ACodeMatchesAsStoredOrWithItsShiftForms) {
    for (const CheckCase& c : check_cases) EXPECT_EQ(password_check_text(c.text), c.index) << c.text;
    EXPECT_EQ(password_check_text(nullptr), -1);
    for (u32 i = 0; i < password_code_count; ++i) EXPECT_EQ(password_check_text(unlock_code_table[i]), s32(i)) << i;
    EXPECT_EQ(unlock_code_table[password_code_count], nullptr);
}

TEST(PasswordCodes, TheCheckReadsTheEntryLine) {
    kana_input_reset(&g_name_input_line);
    std::strcpy(g_name_input_line.text, "\x12NDGAM\x12");
    EXPECT_EQ(password_check(), 23);
    kana_input_reset(&g_name_input_line);
    EXPECT_EQ(password_check(), -1);
}

// Keys into the running entry, one a frame, player 0's; letters with Shift held.
struct EntryKeys : ::testing::Test {
    void SetUp() override {
        kana_input_reset(&g_name_input_line);
        g_name_input_line.kind = 0;
        g_name_input_line.charset = 2;
    }
    void TearDown() override {
        key_set_pressed(0, 0);
        key_set_modifiers(0, 0);
    }
    static void key(u8 code, u8 modifiers) {
        key_set_modifiers(0, modifiers);
        key_set_pressed(0, code);
        password_scene_run();
        key_set_pressed(0, 0);
    }
    static void type_shifted(const char* letters) {
        for (const char* c = letters; *c; ++c) key(u8(0x04 + (*c - 'A')), key_mod_left_shift);
    }
};

TEST_F(EntryKeys, AnEighthLetterIsCutAwayAndTheCodeStillMatches) {
    type_shifted("HAUNTEDX");
    EXPECT_EQ(g_name_input_line.length, 7);
    EXPECT_EQ(std::string(g_name_input_line.text), "HAUNT\x12" "D");
    EXPECT_EQ(password_check(), 13);
    // An edit in the middle, then a letter pushed in at the cursor: the last one goes.
    key(key_code_left, 0);
    key(key_code_left, 0);
    type_shifted("Q");
    EXPECT_EQ(std::string(g_name_input_line.text), "HAUNTQ\x12");
    EXPECT_EQ(g_name_input_line.length, 7);
    EXPECT_EQ(password_check(), -1);
    for (u8 d : g_password_glyph_dirty) EXPECT_EQ(d, 1) << "every glyph is built again after a change";
}

} // namespace
