// The name-entry panel: which glyph models it asks for (single-byte characters as their
// full-width forms, at most five, slots asked again until built), the cursor glyph and input
// kind at the start, the five characters handed back at the end, the characters' places.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "framework_services.h"
#include "keyboard_input.h"
#include "name_entry.h"
#include "typing_matcher.h"

namespace {

struct GlyphRequest {
    u32 slot;
    u32 first, second;   // the character's bytes
    bool operator==(const GlyphRequest& o) const { return slot == o.slot && first == o.first && second == o.second; }
};
std::ostream& operator<<(std::ostream& os, const GlyphRequest& r) {
    return os << "{" << r.slot << ": " << std::hex << r.first << " " << r.second << std::dec << "}";
}
std::vector<GlyphRequest> g_requests;
void hook(const char* name, const f64* args, u32 count) {
    if (std::string(name) == "text_render_glyph_to_slot" && count == 3)
        g_requests.push_back({ u32(args[0]), u32(args[1]), u32(args[2]) });
}

struct NameEntry : ::testing::Test {
    void SetUp() override {
        g_standin_call_hook = hook;
        g_requests.clear();
    }
    void TearDown() override {
        g_standin_call_hook = nullptr;
        g_typing_input_mode = 'A';
        g_name_entry_flags = 0;
    }
};

TEST_F(NameEntry, TypedCharactersAskForTheirGlyphModelsUntilBuilt) {
    text_open_name_entry();
    g_name_entry_flags = 0;
    text_draw_name_entry("AB", 0, 1.0f);
    EXPECT_TRUE(g_requests.empty()) << "not while neither typing nor confirming";
    g_name_entry_flags = 0x01;
    // A, 1, a hiragana, a half-width katakana, then a sixth character past the five.
    const char name[] = "A1\x82\xa0\xb1XY";
    text_draw_name_entry(name, 0, 1.0f);
    const std::vector<GlyphRequest> want = {
        { 7721, 0x82, 0x60 }, { 7722, 0x82, 0x50 }, { 7723, 0x82, 0xA0 }, { 7725, 0x82, 0x77 },
    };
    EXPECT_EQ(g_requests, want) << "the katakana byte has no full-width form here; X is the fifth";
    EXPECT_EQ(name_entry_slot_marked(0), 1u) << "the stand-in builds nothing, so the slot is asked again";
    g_requests.clear();
    text_draw_name_entry("A", 0, 1.0f);
    EXPECT_EQ(g_requests, (std::vector<GlyphRequest>{ { 7721, 0x82, 0x60 } })) << "a name ends at its end";
    text_close_name_entry();
}

TEST_F(NameEntry, TheStartBuildsTheCursorAndTakesTheInputKindFromTheInputMode) {
    for (u8 mode : { u8('A'), u8('K') }) {
        g_typing_input_mode = mode;
        g_name_entry_flags = 0x21;
        g_requests.clear();
        text_begin_name_entry();
        EXPECT_EQ(g_name_entry_flags, 0u);
        EXPECT_EQ(g_name_entry_line.kind, mode == 'A' ? 0u : 1u);
        EXPECT_EQ(g_requests, (std::vector<GlyphRequest>{ { 7848, 0x81, 0x51 } })) << "the full-width low line";
        EXPECT_EQ(g_name_entry_cursor_ready, 0u);
        text_cancel_name_entry();
    }
}

TEST_F(NameEntry, TheEndHandsBackFiveWholeCharacters) {
    text_begin_name_entry();
    std::strcpy(g_name_entry_line.text, "\x82\xa0" "ABCDEF");
    char out[16];
    std::memset(out, 'z', sizeof out);
    text_end_name_entry(out, sizeof out);
    EXPECT_STREQ(out, "\x82\xa0" "ABCD");
    char tiny[3];
    text_begin_name_entry();
    std::strcpy(g_name_entry_line.text, "A\x82\xa0");
    text_end_name_entry(tiny, sizeof tiny);
    EXPECT_STREQ(tiny, "A") << "a character that does not fit whole is left out";

    const f32 places[][2] = { { -0.22f, 0.044f }, { -0.104f, 0.044f }, { 0.244f, 0.044f } };
    const u32 n[] = { 0, 1, 4 };
    for (u32 i = 0; i < 3; ++i) {
        f32 x = 0, y = 0;
        text_name_char_offset(n[i], &x, &y);
        EXPECT_NEAR(x, places[i][0], 1e-6f) << n[i];
        EXPECT_EQ(y, places[i][1]);
    }
}

// The step as the tally and the post-game show run it: keys into the line, five characters at
// most, drawn as typed, Enter confirms.
TEST_F(NameEntry, TheStepTypesFiveCharactersAndEnterConfirms) {
    g_typing_input_mode = 'A';
    text_begin_name_entry();
    g_name_entry_variant = 11;
    const auto press = [](u8 key) {
        key_set_pressed(0, key);
        key_set_modifiers(0, 0);
        return text_name_entry_step(0, 3);
    };
    const u8 k = 0x0E, a = 0x04, b = 0x05;   // the keys K, A and B
    EXPECT_EQ(press(k), 0u);
    EXPECT_EQ(press(a), 0u);
    EXPECT_STREQ(g_name_entry_line.text, "\x82\xa9") << "romaji turn into kana as typed";
    EXPECT_EQ(g_name_entry_flags & 0x01u, 1u);
    for (u32 i = 0; i < 6; ++i) press(a);
    EXPECT_EQ(g_name_entry_line.length, 5u) << "a sixth character is cut";
    g_requests.clear();
    press(0x2A);   // Backspace: the fifth character changes to nothing
    press(b);
    ASSERT_FALSE(g_requests.empty());
    EXPECT_EQ(g_requests.back(), (GlyphRequest{ 7725, 0x82, 0x82 })) << "the panel shows the fifth character, the romaji b not yet a kana";
    EXPECT_EQ(press(key_code_enter), 1u);
    EXPECT_EQ(g_name_entry_line.length, 5u) << "Enter types nothing";
    key_set_pressed(0, 0);
    g_name_entry_variant = 0;
    text_cancel_name_entry();
}

// A first Enter on an empty line is refused, heard as the refusal cue, and the entry goes on; variant
// 11's prompt, the key hint's own picture, is drawn once.
std::vector<u32> g_cues_asked, g_pictures_asked;
void cue_hook(const char* name, const f64* args, u32 count) {
    if (std::string(name) == "sound_play_cue" && count == 1) g_cues_asked.push_back(u32(args[0]));
    if (std::string(name) == "sprite_draw_params" && count >= 1) g_pictures_asked.push_back(u32(args[0]));
}

TEST_F(NameEntry, EnterOnAnEmptyNameIsRefusedAndTheHintIsShownOnce) {
    g_typing_input_mode = 'A';
    text_begin_name_entry();
    g_name_entry_variant = name_entry_variant_best_players;
    g_standin_call_hook = cue_hook;
    g_cues_asked.clear();
    g_pictures_asked.clear();
    const auto press = [](u8 key) {
        key_set_pressed(0, key);
        key_set_modifiers(0, 0);
        return text_name_entry_step(0, 0);
    };
    EXPECT_EQ(press(key_code_enter), 0u) << "no name yet";
    EXPECT_EQ(g_cues_asked, std::vector<u32>{ name_entry_cue_refused });
    EXPECT_EQ(std::count(g_pictures_asked.begin(), g_pictures_asked.end(), u32(picture_name_entry_hint)), 1)
        << "the key hint, not again as the prompt";
    press(0x04);   // A
    EXPECT_EQ(press(key_code_enter), 1u) << "a name is taken";
    // A second Enter on an empty name confirms it: a player who wants none is not held.
    text_begin_name_entry();
    EXPECT_EQ(press(key_code_enter), 0u);
    EXPECT_EQ(press(key_code_enter), 1u);
    key_set_pressed(0, 0);
    g_name_entry_variant = 0;
    text_cancel_name_entry();
}

}  // namespace
