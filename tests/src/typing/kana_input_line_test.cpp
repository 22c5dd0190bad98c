#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game_state.h"
#include "kana_input_line.h"
#include "keyboard_input.h"

namespace {

// Shift-JIS of the kana the cases use.
#define KA "\x82\xa9"
#define GA "\x82\xaa"
#define KI "\x82\xab"
#define SMALL_YA "\x82\xe1"
#define SMALL_TSU "\x82\xc1"
#define TA "\x82\xbd"
#define BA "\x82\xce"
#define NN "\x82\xf1"
#define A_ "\x82\xa0"
#define HA "\x82\xcd"
#define PA "\x82\xcf"
#define SHA_KATA "\x83\x56\x83\x83"
#define SHI_KATA "\x83\x56"
#define U_KATA "\x83\x45"
#define VU "\x83\x94"
#define AT_SIGN "\x81\x97"
#define SMALL_I "\x82\xa1"
#define NU "\x82\xca"

constexpr u8 shift = key_mod_left_shift;

u8 letter(char c) { return static_cast<u8>(0x04 + (c - 'a')); }
u8 digit(char c) { return c == '0' ? 0x27 : static_cast<u8>(0x1E + (c - '1')); }

struct Line {
    kana_input_line line{};
    u32 mode = kana_input_mode_any;

    Line(u8 kind, u8 charset) {
        kana_input_reset(&line);
        line.kind = kind;
        line.charset = charset;
    }
    u8 press(u8 key, u8 modifiers = 0) {
        key_set_pressed(0, key);
        key_set_modifiers(0, modifiers);
        return kana_input_key(&line, 0, mode);
    }
    // Types lower-case letters, digits and a few marks as their keys; returns the last result.
    u8 type(const std::string& keys) {
        u8 r = 0;
        for (char c : keys) {
            if (c >= 'a' && c <= 'z') r = press(letter(c));
            else if (c >= '0' && c <= '9') r = press(digit(c));
            else if (c == '@') r = press(0x2F);
            else if (c == '[') r = press(0x30);
            else ADD_FAILURE() << "no key for " << c;
        }
        return r;
    }
    std::string text() const { return line.text; }
};

struct RomajiCase { u8 charset; const char* keys; const char* text; u8 last; };
const RomajiCase kRomajiCases[] = {
    { 0, "ka", KA, kana_input_converted },
    { 0, "k", "k", kana_input_entered },
    { 0, "kya", KI SMALL_YA, kana_input_converted },
    { 0, "n", "n", kana_input_entered },                 // N alone waits
    { 0, "nk", "nk", kana_input_entered },
    { 0, "nn", NN, kana_input_converted },
    { 0, "na", "\x82\xc8", kana_input_converted },
    { 0, "tt", SMALL_TSU "t", kana_input_converted },    // the second T stays pending
    { 0, "tta", SMALL_TSU TA, kana_input_converted },
    { 0, "xba", "x" BA, kana_input_converted },          // letters that spell no kana stay
    { 0, "ltu", SMALL_TSU, kana_input_converted },
    { 1, "shi", SHI_KATA, kana_input_converted },
    { 1, "sha", SHA_KATA, kana_input_converted },
    { 2, "ka", "ka", kana_input_entered },               // alphanumeric: nothing converts
};

TEST(KanaInputLine, RomajiTurnsIntoKanaAsSoonAsItSpellsOne) {
    for (const auto& c : kRomajiCases) {
        Line l(0, c.charset);
        EXPECT_EQ(l.type(c.keys), c.last) << c.keys;
        EXPECT_EQ(l.text(), c.text) << c.keys;
        EXPECT_EQ(l.line.cursor, l.line.length) << c.keys;
        EXPECT_EQ(l.line.cursor_byte, std::strlen(c.text)) << c.keys;
    }
    Line l(0, 0);
    EXPECT_EQ(l.type("k"), kana_input_entered);
    EXPECT_EQ(l.type("a"), kana_input_converted);
    EXPECT_EQ(l.line.length, 1);
}

// A pending n is folded into ん when nothing can join it: at the end, or before a consonant.
TEST(KanaInputLine, ALoneNFoldsIntoNnWhenNothingCanJoinIt) {
    struct Case { u8 kind, charset; const char* keys; char next; const char* text; };
    const Case cases[] = {
        { 0, 0, "ken", 0, "\x82\xaf" NN },           // けn at the end: けん
        { 0, 1, "n", 0, "\x83\x93" },                  // katakana ン
        { 0, 0, "kan", 't', KA NN },                     // before a consonant
        { 0, 0, "kan", 'a', KA "n" },                    // な may still come
        { 0, 0, "kan", 'y', KA "n" },                    // にゃ may still come
        { 0, 0, "kann", 0, KA NN },                      // already ん: nothing more
        { 0, 0, "ka", 0, KA },
        { 0, 2, "ken", 0, "ken" },                       // alphanumeric line: letters stay
    };
    for (const Case& c : cases) {
        Line l(c.kind, c.charset);
        l.type(c.keys);
        kana_input_fold_n(&l.line, c.next);
        EXPECT_EQ(l.text(), c.text) << c.keys << " before " << int(c.next);
        EXPECT_EQ(l.line.cursor_byte, std::strlen(c.text)) << c.keys;
    }
    // Kana keys have no romaji to fold: the N key's kana stays as it is.
    Line k(1, 0);
    k.type("y");
    const std::string before = k.text();
    EXPECT_EQ(kana_input_fold_n(&k.line, 0), kana_input_no_key);
    EXPECT_EQ(k.text(), before);
}

TEST(KanaInputLine, KanaKeysAndVoicingMarks) {
    struct KanaCase { u8 charset; std::vector<std::pair<u8, u8>> keys; const char* text; u8 last; };
    const KanaCase cases[] = {
        { 0, { { letter('t'), 0 } }, KA, kana_input_converted },
        { 0, { { letter('t'), 0 }, { 0x2F, 0 } }, GA, kana_input_converted },          // T @
        { 0, { { 0x2F, 0 } }, AT_SIGN, kana_input_converted },                          // @ with nothing to voice
        { 0, { { letter('f'), 0 }, { 0x30, 0 } }, PA, kana_input_converted },          // F [
        { 0, { { 0x30, 0 } }, "\x81\x75", kana_input_converted },                       // [ alone is 「
        { 1, { { digit('4'), 0 }, { 0x2F, 0 } }, VU, kana_input_converted },           // ウ @ is ヴ
        { 1, { { digit('4'), 0 } }, U_KATA, kana_input_converted },
        { 0, { { letter('e'), shift } }, SMALL_I, kana_input_converted },               // Shift+E
        { 0, { { letter('f'), 0 }, { 0x2F, 0 }, { 0x30, 0 } }, PA, kana_input_converted },   // ば then [ is ぱ
        { 0, { { digit('3'), 0 }, { 0x2F, 0 } }, A_ AT_SIGN, kana_input_converted },   // あ has no voiced form
    };
    for (const auto& c : cases) {
        Line l(1, c.charset);
        u8 r = 0;
        for (const auto& [key, mods] : c.keys) r = l.press(key, mods);
        EXPECT_EQ(r, c.last) << c.text;
        EXPECT_EQ(l.text(), c.text);
        EXPECT_EQ(l.line.cursor, l.line.length) << c.text;
        EXPECT_FALSE(l.line.has_pending) << c.text;
    }
}

TEST(KanaInputLine, EditingKeys) {
    Line l(0, 0);
    EXPECT_EQ(l.press(0), kana_input_no_key);
    EXPECT_EQ(l.press(key_code_backspace), kana_input_unchanged);   // at the start
    EXPECT_EQ(l.text(), "");
    l.type("kaxka");
    ASSERT_EQ(l.text(), KA "x" KA);
    EXPECT_EQ(l.press(key_code_home), kana_input_moved);
    EXPECT_EQ(l.line.cursor, 0);
    EXPECT_EQ(l.press(key_code_left), kana_input_moved);
    EXPECT_EQ(l.line.cursor, 0);
    EXPECT_EQ(l.press(key_code_right), kana_input_moved);
    EXPECT_EQ(l.line.cursor_byte, 2);
    EXPECT_EQ(l.press(key_code_delete), kana_input_deleted);   // the x
    EXPECT_EQ(l.text(), KA KA);
    EXPECT_EQ(l.press(key_code_backspace), kana_input_deleted);   // both bytes of the first か
    EXPECT_EQ(l.text(), KA);
    EXPECT_EQ(l.line.cursor, 0);
    EXPECT_EQ(l.line.text[2], 0);   // freed bytes are zero
    EXPECT_EQ(l.line.text[3], 0);
    EXPECT_EQ(l.press(key_code_end), kana_input_moved);
    EXPECT_EQ(l.line.cursor, 1);
    EXPECT_EQ(l.line.cursor_byte, 2);
    EXPECT_EQ(l.press(key_code_delete), kana_input_unchanged);   // at the end
    EXPECT_EQ(l.press(key_code_escape), kana_input_escape);
    EXPECT_EQ(l.press(key_code_enter), kana_input_unchanged);
}

TEST(KanaInputLine, ACursorKeyEndsTheRomajiBeingTyped) {
    Line l(0, 0);
    l.type("k");
    l.press(key_code_left);
    l.press(key_code_right);
    EXPECT_EQ(l.type("a"), kana_input_converted);   // the a alone: the k is left behind
    EXPECT_EQ(l.text(), "k" A_);
    l.press(key_code_home);
    EXPECT_EQ(l.type("ka"), kana_input_converted);   // entered at the cursor, in front
    EXPECT_EQ(l.text(), KA "k" A_);
    EXPECT_EQ(l.line.cursor, 1);
}

TEST(KanaInputLine, ModesAndRefusedSymbols) {
    Line digits(0, 0);
    digits.mode = kana_input_mode_digits;
    EXPECT_EQ(digits.type("a"), kana_input_unchanged);
    EXPECT_EQ(digits.type("7"), kana_input_entered);
    EXPECT_EQ(digits.text(), "7");

    // A digit asked for stays a digit on every line; on a kana-key line in any-character mode
    // the same key is the kana printed on it.
    struct DigitCase { u8 kind, charset; u32 mode; const char* keys; const char* text; u8 last; };
    const DigitCase digit_cases[] = {
        { 1, 0, kana_input_mode_digits, "10", "10", kana_input_entered },
        { 1, 1, kana_input_mode_digits, "9", "9", kana_input_entered },
        { 1, 0, kana_input_mode_any, "1", NU, kana_input_converted },
        { 0, 0, kana_input_mode_digits, "12", "12", kana_input_entered },
    };
    for (const auto& c : digit_cases) {
        Line l(c.kind, c.charset);
        l.mode = c.mode;
        EXPECT_EQ(l.type(c.keys), c.last) << int(c.kind) << " " << c.keys;
        EXPECT_EQ(l.text(), c.text) << int(c.kind) << " " << c.keys;
    }

    Line edit(0, 0);
    edit.mode = kana_input_mode_edit;
    EXPECT_EQ(edit.type("a"), kana_input_unchanged);
    EXPECT_EQ(edit.text(), "");

    struct SymbolCase { u8 kind; u8 key; u8 mods; bool entered; };
    const SymbolCase cases[] = {
        { 0, 0x25, shift, false },   // ( refused on a romaji line
        { 0, 0x1E, shift, true },    // !
        { 0, 0x37, 0, true },        // . (。)
        { 1, 0x37, 0, true },        // . is る on the kana layout
        { 0, 0x34, shift, false },   // *
        { 0, 0x2E, 0, false },       // ^
        { 1, 0x32, shift, false },   // } is 」 on the kana layout, refused there
        { 1, 0x30, shift, true },    // { is 「, which a kana-key line takes
        { 0, 0x30, 0, false },       // [ is 「, refused on a romaji line
        { 0, 0x27, shift, false },   // Shift+0 has no romaji glyph
    };
    for (const auto& c : cases) {
        Line l(c.kind, 0);
        const u8 r = l.press(c.key, c.mods);
        EXPECT_EQ(r != kana_input_unchanged, c.entered) << int(c.kind) << " " << int(c.key);
        EXPECT_EQ(l.text().empty(), !c.entered) << int(c.kind) << " " << int(c.key);
    }
}

TEST(KanaInputLine, NoKeysInScenesThatPlayThemselves) {
    g_scene = scene_demo_play;
    Line l(0, 0);
    EXPECT_EQ(l.type("a"), kana_input_no_key);
    g_scene = scene_stage_play;
    EXPECT_EQ(l.type("a"), kana_input_converted);
    g_scene = 0;
    EXPECT_EQ(kana_input_key(nullptr, 0, 1), kana_input_no_key);
}

TEST(KanaInputLine, TruncateWaitsForHalfTypedRomaji) {
    Line l(0, 0);
    l.type("aiueo");   // five kana
    l.type("sh");
    kana_input_truncate(&l.line, 5);
    EXPECT_EQ(l.line.length, 7);   // S, H before the cursor is about to be one kana
    l.type("a");
    EXPECT_EQ(l.line.length, 7);   // しゃ
    kana_input_truncate(&l.line, 5);
    EXPECT_EQ(l.line.length, 5);
    EXPECT_EQ(l.line.cursor, 5);
    EXPECT_EQ(l.line.cursor_byte, 10);
    EXPECT_EQ(l.line.text[10], 0);

    kana_input_truncate(&l.line, 64);   // 64 or more: nothing
    kana_input_truncate(&l.line, 9);    // not above the length: nothing
    kana_input_truncate(nullptr, 1);
    EXPECT_EQ(l.line.length, 5);

    // A cursor before the cut stays; one past it ends at the cut.
    l.press(key_code_home);
    kana_input_truncate(&l.line, 3);
    EXPECT_EQ(l.line.length, 3);
    EXPECT_EQ(l.line.cursor, 0);

    Line alnum(0, 2);   // an alphanumeric line has no romaji to wait for
    alnum.type("abcsh");
    kana_input_truncate(&alnum.line, 3);
    EXPECT_EQ(alnum.text(), "abc");

    // Half-width katakana are characters of one byte: the cut falls after the second.
    Line half(0, 2);
    std::memcpy(half.line.text, "\xb1\xb2\xb3", 4);
    half.line.length = 3;
    kana_input_truncate(&half.line, 2);
    EXPECT_EQ(half.text(), "\xb1\xb2");
}

TEST(KanaInputLine, TruncatingPendingRomajiAwayLeavesConversionWorking) {
    Line l(0, 0);
    l.type("aiueoka");   // あいうえおか
    l.type("k");         // pending k after か
    kana_input_truncate(&l.line, 5);
    ASSERT_EQ(l.line.length, 5);
    EXPECT_EQ(l.type("ka"), kana_input_converted);
    EXPECT_EQ(l.line.length, 6);
    EXPECT_EQ(l.line.cursor, 6);
}

// A full line refuses the key that would not fit, in every way text grows.
TEST(KanaInputLine, AFullLineRefusesKeysInsteadOfWritingPastItsText) {
    Line l(0, 0);
    for (int i = 0; i < 63; ++i) ASSERT_EQ(l.type("a"), kana_input_converted) << i;
    ASSERT_EQ(std::strlen(l.line.text), 126u);
    const kana_input_line before = l.line;
    EXPECT_EQ(l.type("a"), kana_input_unchanged);   // a fits as a letter, not as あ
    EXPECT_EQ(0, std::memcmp(&before, &l.line, sizeof before));
    EXPECT_EQ(l.type("k"), kana_input_entered);     // a letter that stays a letter fits
    EXPECT_EQ(std::strlen(l.line.text), 127u);
    EXPECT_EQ(l.type("a"), kana_input_unchanged);
    EXPECT_EQ(l.press(key_code_backspace), kana_input_deleted);
    EXPECT_EQ(l.type("a"), kana_input_unchanged);   // pending cleared by the delete: a alone still does not fit

    Line ky(0, 0);
    for (int i = 0; i < 62; ++i) ky.type("a");
    ky.type("ky");                                  // 124 + 2 bytes
    EXPECT_EQ(ky.type("a"), kana_input_unchanged);  // きゃ would need 128
    EXPECT_EQ(std::string(ky.line.text + 124), "ky");

    Line kana(1, 0);
    for (int i = 0; i < 63; ++i) kana.type("t");
    EXPECT_EQ(kana.type("t"), kana_input_unchanged);
    EXPECT_EQ(kana.type("@"), kana_input_converted);   // voicing the last か needs no room
    EXPECT_EQ(std::string(kana.line.text + 124), GA);

    Line alnum(0, 2);
    for (int i = 0; i < 127; ++i) ASSERT_EQ(alnum.type("b"), kana_input_entered) << i;
    EXPECT_EQ(alnum.type("b"), kana_input_unchanged);
    EXPECT_EQ(alnum.line.length, 127);
    EXPECT_EQ(alnum.line.text[127], 0);
}

TEST(KanaCopyChars, CopiesWholeCharactersWithinTheDestination) {
    const char* source = "a" KA "b" GA;
    char out[8];
    kana_copy_chars(out, sizeof out, source, 3);
    EXPECT_STREQ(out, "a" KA "b");
    kana_copy_chars(out, sizeof out, source, 0);
    EXPECT_STREQ(out, "");
    kana_copy_chars(out, sizeof out, source, -2);
    EXPECT_STREQ(out, "");
    kana_copy_chars(out, sizeof out, source, 10);   // the source ends first
    EXPECT_STREQ(out, source);
    char small[3];
    kana_copy_chars(small, sizeof small, source, 3);   // か would not fit with the end
    EXPECT_STREQ(small, "a");
    kana_copy_chars(small, sizeof small, nullptr, 3);
    EXPECT_STREQ(small, "");
    kana_copy_chars(out, sizeof out, "\xb1\xb2" KA, 2);   // half-width ｱｲ are one byte each
    EXPECT_STREQ(out, "\xb1\xb2");
}

} // namespace
