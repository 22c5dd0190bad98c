/*
 * Checks the tables that describe kana and other glyphs by one shared code: romaji spellings,
 * Shift-JIS bytes, grid positions, keyboard pairs and spelling presets. Codes 1 to 122 are
 * compounds of two glyphs, 123 to 203 single kana, and 204 to 302 digits, letters and symbols; 0
 * and 303 lie outside. Several tests walk a whole code range and look entries up again through the
 * reverse function, while small case tables pin exact codes. Moving an entry in one table
 * therefore upsets checks on the others.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "typing_kana_table.h"

namespace {

std::string sjis_of(u16 code, bool katakana) {
    char out[3] = { 0, 0, 0 };
    kana_glyph_to_sjis_script(code, out, katakana);
    return std::string(out, 2);
}

// Accepts space to tilde without small letters, so digits and symbols pass; an empty spelling
// fails. Bytes from 0x80 up fail whether char is signed (below 0x20) or unsigned (above 0x7E).
bool is_upper_ascii_spelling(const char* s) {
    if (!s[0]) return false;
    for (; *s; ++s) {
        if (*s < 0x20 || *s > 0x7E || (*s >= 'a' && *s <= 'z')) return false;
    }
    return true;
}

TEST(KanaUnits, FlagsAndSpellingCountsCoverTheCodeSpace) {
    EXPECT_EQ(kana_unit_spelling_count(0), 0);
    EXPECT_EQ(kana_unit_spelling_count(303), 0);
    EXPECT_STREQ(kana_unit_spelling(303, 0), "");
    for (u16 code = 1; code <= kana_glyph_last; ++code) {
        const u8 count = kana_unit_spelling_count(code);
        ASSERT_GE(count, 1) << code;
        ASSERT_LE(count, 3) << code;
        for (u8 i = 0; i < count; ++i) EXPECT_TRUE(is_upper_ascii_spelling(kana_unit_spelling(code, i))) << code;
        EXPECT_STREQ(kana_unit_spelling(code, count), "") << code;
        EXPECT_EQ(kana_unit_is_compound(code) != 0, code <= kana_compound_last) << code;
        EXPECT_EQ(kana_unit_is_sokuon(code) != 0, code == kana_code_sokuon) << code;
        EXPECT_EQ(kana_unit_is_syllabic_n(code) != 0, code == kana_code_syllabic_n) << code;
        if (code >= kana_code_digit_first) {
            EXPECT_EQ(std::strlen(kana_unit_spelling(code, 0)), 1u) << code;
        }
    }
}

// The compounds of one spelling (with VE and VI among them) come first in alphabetical order of
// that spelling, then those of two and of three; the kana 123..188 are in alphabetical order of
// their first spelling: a check on the order in which the tables were written out.
TEST(KanaUnits, CodeOrderFollowsTheSpellings) {
    for (u16 code = 1; code <= kana_compound_last; ++code) {
        const u8 expected = code <= 98 ? ((code == 90 || code == 91) ? 2 : 1) : code <= 109 ? 2 : 3;
        EXPECT_EQ(kana_unit_spelling_count(code), expected) << code;
        // The alphabetical order starts afresh at 99 with the two-spelling compounds, so 98 and 99
        // are not compared. The std::string on the left makes < compare text; two char pointers
        // would compare addresses.
        if (code >= 2 && code <= 98) {
            EXPECT_LT(std::string(kana_unit_spelling(code - 1, 0)), kana_unit_spelling(code, 0)) << code;
        }
    }
    for (u16 code = 124; code <= 188; ++code) {
        EXPECT_LT(std::string(kana_unit_spelling(code - 1, 0)), kana_unit_spelling(code, 0)) << code;
    }
}

struct CompoundCase { const char* spelling; u16 first; u16 second; };
const CompoundCase kCompoundCases[] = {
    { "KYA", 147, 198 },   // き + ゃ
    { "THA", 176, 198 },   // て + ゃ: TH takes the y-row small kana
    { "TSA", 192, 193 },   // つ + ぁ
    { "WHO", 178, 196 },   // う + ぉ
    { "YE", 144, 194 },    // い + ぇ
    { "QU", 149, 197 },    // く + ぅ
    { "JO", 201, 199 },    // じ + ょ
    { "VYU", 179, 200 },   // ヴ + ゅ
    { "CYI", 191, 195 },   // ち + ぃ: I stays ぃ on a y-row
    { "KWA", 149, 193 },   // a later spelling of QA: く + ぁ
};

TEST(KanaUnits, CompoundGlyphsFollowTheirFirstSpelling) {
    for (const auto& c : kCompoundCases) {
        const u16 code = kana_unit_from_romaji(c.spelling, static_cast<u32>(std::strlen(c.spelling)));
        ASSERT_GE(code, 1) << c.spelling;
        ASSERT_LE(code, kana_compound_last) << c.spelling;
        EXPECT_EQ(kana_unit_part(code, 0), c.first) << c.spelling;
        EXPECT_EQ(kana_unit_part(code, 1), c.second) << c.spelling;
    }
    for (u16 code = 1; code <= kana_compound_last; ++code) {
        // Every second glyph is a small kana whose vowel is the compound's last letter.
        const u16 second = kana_unit_part(code, 1);
        ASSERT_GE(second, 193) << code;
        ASSERT_LE(second, 200) << code;
        const std::string small = kana_unit_spelling(second, 0);
        const std::string own = kana_unit_spelling(code, 0);
        // KYA ends in A, and so does the spelling of its second glyph 198 (ゃ); JO goes with 199
        // (ょ) by its O.
        EXPECT_EQ(small.back(), own.back()) << code;
        EXPECT_GE(kana_unit_part(code, 0), kana_glyph_first) << code;
        EXPECT_EQ(kana_unit_part(code, 2), 0) << code;
    }
    EXPECT_EQ(kana_unit_part(145, 0), 0);   // not a compound
}

TEST(KanaUnits, EveryOwnSpellingFindsItsUnit) {
    for (u16 code = 1; code <= kana_code_sokuon; ++code) {
        for (u8 i = 0; i < kana_unit_spelling_count(code); ++i) {
            std::string text = kana_unit_spelling(code, i);
            // A single N could still grow into NA or NI, so it finds nothing, while NN finds ん.
            const u16 expected = (code == kana_code_syllabic_n && text == "N") ? kana_not_found : code;
            EXPECT_EQ(kana_unit_from_romaji(text.c_str(), static_cast<u32>(text.size())), expected) << text;
            // The fixed offset suits letters only. The loop ends at the small tsu, 203; going on
            // to 204 would shift digits into other characters.
            for (char& ch : text) ch = static_cast<char>(ch - 'A' + 'a');
            EXPECT_EQ(kana_unit_from_romaji(text.c_str(), static_cast<u32>(text.size())), expected) << text;
        }
    }
}

struct RomajiCase { const char* text; u16 expected; };
const RomajiCase kRomajiCases[] = {
    { "n", kana_not_found }, { "nn", 202 }, { "tt", 203 }, { "ltu", 203 }, { "sha", 102 },
    { "Kk", 203 }, { "xtu", 203 }, { "k", kana_not_found }, { "11", kana_not_found }, { "qq", 203 },
    { "kya", 40 }, { "zyi", 109 }, { "", kana_not_found },
};

TEST(KanaUnits, RomajiFindsUnitsAndDoubledLetters) {
    for (const auto& c : kRomajiCases) {
        EXPECT_EQ(kana_unit_from_romaji(c.text, static_cast<u32>(std::strlen(c.text))), c.expected) << c.text;
    }
    // The walk runs in either direction and stops at the last code given.
    EXPECT_EQ(kana_unit_find_by_romaji(1, "A", 1, 302), 123);
    // Three glyphs are spelled A: あ at 123, the capital at 214 and the small letter at 240.
    // Upwards 123 comes first, downwards 240.
    EXPECT_EQ(kana_unit_find_by_romaji(302, "A", 1, 1), 240);
    EXPECT_EQ(kana_unit_find_by_romaji(204, ".", 1, 302), 278);
    // The limit is inclusive: KA is 145, so a walk that ends at 144 misses it.
    EXPECT_EQ(kana_unit_find_by_romaji(1, "KA", 2, 144), kana_not_found);
    EXPECT_EQ(kana_unit_find_by_romaji(1, "KA", 2, 145), 145);
}

TEST(KanaUnits, SokuonChoicesDoubleTheNextUnit) {
    // The argument is a run of codes ended by 0, because the choices of っ depend on the next unit.
    // Choice 0 doubles the first letter of KA, 1 and 2 are the small tsu's own LTU and XTU, and 3
    // doubles the C of CA.
    const u16 sokuon_ka[] = { 203, 145, 0 };
    ASSERT_EQ(typing_unit_spelling_count(sokuon_ka), 4);
    const char* expected[] = { "K", "LTU", "XTU", "C" };
    for (u32 i = 0; i < 4; ++i) EXPECT_STREQ(typing_unit_spelling(sokuon_ka, i), expected[i]) << i;
    EXPECT_STREQ(typing_unit_spelling(sokuon_ka, 4), "");

    // A compound offers its whole spellings first, then those of its first kana alone: SHA and
    // SYA, then SHI and SI for し, with the small ゃ left to be typed separately.
    const u16 sha[] = { 102, 0 };
    ASSERT_EQ(typing_unit_spelling_count(sha), 4);
    const char* sha_expected[] = { "SHA", "SYA", "SHI", "SI" };
    for (u32 i = 0; i < 4; ++i) EXPECT_STREQ(typing_unit_spelling(sha, i), sha_expected[i]) << i;

    // Before a compound the doubled letters follow every choice, split forms included.
    const u16 sokuon_cha[] = { 203, 115, 0 };
    // Two own spellings plus one letter for each of the five choices of 115, three whole and two
    // for ち. Equal letters stay separate choices, as 3 and 6 lead to different spellings.
    EXPECT_EQ(typing_unit_spelling_count(sokuon_cha), 2 + 5);
    EXPECT_STREQ(typing_unit_spelling(sokuon_cha, 0), "C");
    EXPECT_STREQ(typing_unit_spelling(sokuon_cha, 3), "T");   // TYA
    EXPECT_STREQ(typing_unit_spelling(sokuon_cha, 6), "T");   // TI + small ゃ

    // With no unit to double, choice 0 is empty while 1 and 2 still hold the own spellings, so a
    // loop that stops at the first empty choice would miss both.
    const u16 sokuon_at_end[] = { 203, 0 };   // damaged: only LTU and XTU
    EXPECT_EQ(typing_unit_spelling_count(sokuon_at_end), 2);
    EXPECT_STREQ(typing_unit_spelling(sokuon_at_end, 0), "");

    // A long run of small tsu keeps its choice numbers inside the result bits.
    u16 run[40] = {};
    for (u32 i = 0; i < 30; ++i) run[i] = 203;
    run[30] = 145;
    EXPECT_EQ(typing_unit_spelling_count(run), typing_choice_limit);
    EXPECT_STREQ(typing_unit_spelling(run, typing_choice_limit), "");

    // Pairs of choice number and position in a list with the own spellings first. For っ + か that
    // list is LTU, XTU, K, C: choice 0 (K) maps to 2, 1 to 0, 2 to 1, and from 3 on both agree.
    const u16 sokuon_index[][2] = { { 0, 2 }, { 1, 0 }, { 2, 1 }, { 3, 3 }, { 9, 9 } };
    for (const auto& c : sokuon_index) EXPECT_EQ(typing_sokuon_index(c[0]), c[1]) << c[0];
}

TEST(KanaGlyphs, StringsHoldEveryGlyphInBothScripts) {
    // strlen counts bytes, and each glyph takes two. The hiragana grid has 163 entries against 81
    // for katakana because digits, letters and symbols follow the kana there only.
    EXPECT_EQ(std::strlen(kana_glyph_string_hiragana), 2u * kana_glyph_count);
    EXPECT_EQ(std::strlen(kana_glyph_string_katakana), 2u * kana_glyph_count);
    EXPECT_EQ(std::strlen(kana_gojuon_hiragana), 2u * 163);
    EXPECT_EQ(std::strlen(kana_gojuon_katakana), 2u * 81);
    EXPECT_EQ(std::strlen(kana_fullwidth_ascii), 2u * 94);

    for (u16 code = kana_glyph_first; code <= kana_glyph_last; ++code) {
        const std::string hira = sjis_of(code, false);
        const std::string kata = sjis_of(code, true);
        const u8 lead = static_cast<u8>(hira[0]), trail = static_cast<u8>(hira[1]);
        ASSERT_TRUE(lead & 0x80) << code;
        // あ is 0x82A0 and becomes 0x40 + 1 = 0x41; ん is 0x82F1, 0x40 + 0x52 = 0x92, stepped to
        // 0x93 over the gap. The digit ０ shares the lead 0x82, but its trail 0x4F takes the other
        // branch.
        if (lead == 0x82 && trail >= 0x9F && trail <= 0xF1) {
            // Hiragana 0x829F.. map onto katakana 0x8340.., which skip the trail byte 0x7F.
            u32 k = 0x40 + (trail - 0x9F);
            if (k >= 0x7F) ++k;
            EXPECT_EQ(static_cast<u8>(kata[0]), 0x83) << code;
            EXPECT_EQ(static_cast<u8>(kata[1]), k) << code;
        } else {
            EXPECT_EQ(kata, hira) << code;   // ヴ, digits, letters and symbols are shared
        }
        // 9 is neither flag value, so the check shows that the lookup writes the flag even when it
        // is 0. A glyph shared by both scripts, such as ヴ, reports 0 both times.
        u8 katakana = 9;
        EXPECT_EQ(kana_glyph_from_sjis(hira.c_str(), &katakana), code);
        EXPECT_EQ(katakana, 0);
        EXPECT_EQ(kana_glyph_from_sjis(kata.c_str(), &katakana), code);
        EXPECT_EQ(katakana, kata != hira ? 1 : 0) << code;
    }
}

struct GlyphBytesCase { u16 code; const char* hiragana; const char* katakana; };
const GlyphBytesCase kGlyphBytes[] = {
    { 123, "\x82\xa0", "\x83\x41" },   // あ ア
    { 179, "\x83\x94", "\x83\x94" },   // ヴ in both
    { 202, "\x82\xf1", "\x83\x93" },   // ん ン
    { 203, "\x82\xc1", "\x83\x62" },   // っ ッ
    { 204, "\x82\x4f", "\x82\x4f" },   // ０
    { 276, "\x81\x8f", "\x81\x8f" },   // ￥
    { 285, "\x81\x5b", "\x81\x5b" },   // ー
    { 302, "\x81\x40", "\x81\x40" },   // full-width space
};

TEST(KanaGlyphs, GlyphBytesAreCodePage932) {
    for (const auto& c : kGlyphBytes) {
        EXPECT_EQ(sjis_of(c.code, false), c.hiragana) << c.code;
        EXPECT_EQ(sjis_of(c.code, true), c.katakana) << c.code;
    }
    char out[4] = { 'x', 'x', 'x', 0 };
    // A compound has no bytes of its own: nothing is written and the position returned is
    // unchanged, whereas a glyph moves it on by two.
    EXPECT_EQ(kana_glyph_to_sjis(122, out), out);
    EXPECT_EQ(out[0], 'x');
    EXPECT_EQ(kana_glyph_to_sjis(123, out), out + 2);
    // An unknown code leaves the placeholder and the position.
    EXPECT_EQ(kana_glyph_to_sjis_script(303, out, true), out);
    EXPECT_EQ(static_cast<u8>(out[0]), 0xFE);
    EXPECT_EQ(static_cast<u8>(out[1]), 0xFE);
}

struct SjisCase { const char* text; u16 glyph; u8 katakana; };
// Capitals run from 214, so 0x12 reads as E (214 + 4) and 0x13 as Z (214 + 25), the keys whose
// shifted kana are ぃ and っ.
const SjisCase kSjisCases[] = {
    { "A", 214, 0 }, { "z", 265, 0 }, { "\x12", 218, 0 }, { "\x13", 239, 0 }, { "~", 275, 0 },
    { "\"", 267, 0 }, { "\\", 276, 0 }, { "<", kana_not_found, 0 },   // ＜ is no glyph of the game
    { "\x83\x41", 123, 1 }, { "\x88\x9f", kana_not_found, 0 },          // ア; a kanji
    { "\x82", kana_not_found, 0 }, { "", kana_not_found, 0 },          // a lead byte with no trail
    { "\xb1\xb2", 123, 1 }, { "\xa0\x41", kana_not_found, 0 },          // half-width ｱ alone is ア; 0xA0 is nothing
};

TEST(KanaGlyphs, ShiftJisAndAsciiCharactersFindTheirGlyph) {
    for (const auto& c : kSjisCases) {
        u8 katakana = 9;
        EXPECT_EQ(kana_glyph_from_sjis(c.text, &katakana), c.glyph) << c.text;
        EXPECT_EQ(katakana, c.katakana) << c.text;
    }
    EXPECT_EQ(kana_glyph_from_sjis("\x82\xa0", nullptr), 123);
}

struct GojuonCase { const char* text; u16 index; u8 katakana; };
// Digits start at 81, after the kana, then come capitals and small letters: z is 81 + 10 + 26 + 25
// = 142.
const GojuonCase kGojuonCases[] = {
    { "\x82\xa0", 0, 0 }, { "\x83\x41", 0, 1 },    // あ ア
    { "\x82\xf1", 70, 0 }, { "\x83\x48", 80, 1 },  // ん ォ
    { "0", 81, 0 }, { "z", 142, 0 }, { "\\", 143, 0 }, { "]", 162, 0 },
    { "~", kana_not_found, 0 }, { "\x83\x95", kana_not_found, 0 },   // small ヵ is on neither grid
};

TEST(KanaGlyphs, GojuonIndexFollowsTheGrid) {
    for (const auto& c : kGojuonCases) {
        u8 katakana = 9;
        EXPECT_EQ(kana_gojuon_index(c.text, &katakana), c.index) << c.text;
        EXPECT_EQ(katakana, c.katakana) << c.text;
    }
    EXPECT_EQ(kana_sjis_search(kana_gojuon_hiragana, "\x81\x6e"), 162);   // ］
    EXPECT_EQ(kana_sjis_search(kana_gojuon_katakana, "\x81\x6e"), kana_not_found);
}

struct AsciiGlyphCase { char c; u16 glyph; };
const AsciiGlyphCase kAsciiGlyphs[] = {
    { 'A', 214 }, { 'a', 240 }, { 'Z', 239 }, { '\x12', 218 }, { '\x13', 239 }, { ';', 300 },
    { '.', 278 }, { '-', 284 }, { '/', 280 }, { '0', 204 }, { '9', 213 }, { ' ', 302 },
    { '\\', 276 }, { '@', 287 }, { '\x10', kana_not_found }, { 0, kana_not_found },
};

TEST(KanaGlyphs, TypedCharactersFindTheFirstGlyphSpelledSo) {
    // The search passes over the kana, so A gives the letter 214 and not あ at 123, and unlike the
    // romaji lookup it keeps A and a apart.
    for (const auto& c : kAsciiGlyphs) EXPECT_EQ(kana_glyph_from_ascii(c.c), c.glyph) << int(c.c);
}

TEST(KanaKeys, PairsFollowTheKanaLayout) {
    struct PairCase { u16 code; const char* keys; const char* alt; };
    // A pair is a key and, where needed, a mark: T is か and T@ is が. 0xFF means no key, which the
    // second function writes as a backslash. Compounds show the key of their first glyph, so 40
    // (KYA) gives G for き.
    const PairCase cases[] = {
        { 123, "3", "3" }, { 135, "T@", "T@" }, { 179, "4@", "4@" }, { 201, "D@", "D@" },
        { 161, "F[", "F[" }, { 181, "\x10", "\x10" }, { 169, "\x11", "\x11" }, { 195, "\x12", "\x12" },
        { 203, "\x13", "\x13" }, { 278, ">", ">" }, { 285, "\\", "\\" }, { 288, "{", "{" },
        { 276, "\xff", "\\" }, { 281, "\xff", "\\" }, { 40, "G", "G" }, { 119, "D@", "D@" },
        { 0, "\xff\xff", "\\\\" },
    };
    for (const auto& c : cases) {
        char out[4] = {};
        *kana_key_chars(c.code, out) = 0;
        EXPECT_STREQ(out, c.keys) << c.code;
        char alt[4] = {};
        *kana_key_chars_alt(c.code, alt) = 0;
        EXPECT_STREQ(alt, c.alt) << c.code;
    }
    char out[2] = { 'x', 0 };
    EXPECT_EQ(kana_key_chars(303, out), out);

    // Kana have pairs of their own; every glyph with a key is found again from its pair.
    std::set<std::pair<u8, u8>> kana_pairs;
    for (u16 code = kana_glyph_first; code <= kana_glyph_last; ++code) {
        const u8 key = kana_key_pair_table[code][0], mark = kana_key_pair_table[code][1];
        if (code <= kana_code_sokuon) {
            EXPECT_TRUE(kana_pairs.insert({ key, mark }).second) << code;
            EXPECT_EQ(kana_glyph_from_key_pair(static_cast<char>(key), static_cast<char>(mark)), code) << code;
        }
        if (key == 0xFF) continue;
        // A symbol may share its pair with a kana, and the lookup then returns the kana, as #
        // gives ぁ (193). So from here on the pair found is compared, not the code.
        const u16 found = kana_glyph_from_key_pair(static_cast<char>(key), static_cast<char>(mark));
        if (key >= 'a' && key <= 'z') continue;   // small letters: the lookup upper-cases the key
        ASSERT_NE(found, kana_not_found) << code;
        EXPECT_EQ(kana_key_pair_table[found][0], key) << code;
        EXPECT_EQ(kana_key_pair_table[found][1], mark) << code;
        if (mark == '@' || mark == '[') {
            EXPECT_NE(kana_glyph_from_key(static_cast<char>(key)), kana_not_found) << code;
        }
    }
    for (u16 code = 1; code <= kana_compound_last; ++code) {
        EXPECT_EQ(kana_key_pair_table[code][0], kana_key_pair_table[kana_unit_part(code, 0)][0]) << code;
        EXPECT_EQ(kana_key_pair_table[code][1], kana_key_pair_table[kana_unit_part(code, 0)][1]) << code;
    }
    EXPECT_EQ(kana_glyph_from_key('t'), 145);   // upper-cased: か
    EXPECT_EQ(kana_glyph_from_key('#'), 193);   // ぁ before ＃
    EXPECT_EQ(kana_glyph_from_key_pair('T', '['), kana_not_found);
}

TEST(SpellingPresets, ListsEndAndChooseChoicesTheUnitsHave) {
    for (u32 i = 0; i < 12; ++i) {
        const typing_spelling_pair* list = typing_spelling_preset(i);
        EXPECT_EQ(list == nullptr, i == 0 || i == 6 || i >= 9) << i;
        for (u32 n = 0; list && list[n].code; ++n) {
            // A list ends at code 0; the bound of 64 makes a list without that end fail rather
            // than run on.
            ASSERT_LT(n, 64u) << i;
            const u16 alone[2] = { list[n].code, 0 };
            EXPECT_LT(list[n].choice, typing_unit_spelling_count(alone)) << i << ":" << list[n].code;
        }
    }
    struct PresetCase { u32 preset; u16 code; s32 choice; };   // -1: not listed
    // -1 tells an unlisted code from one listed with choice 0, such as 190 in preset 3. Choice 3
    // for 112 lies past its three whole spellings 0 to 2, so it picks a split form.
    const PresetCase cases[] = {
        { 1, 190, 1 }, { 1, 75, 1 }, { 1, 112, 3 }, { 1, 19, 1 }, { 1, 9, -1 },
        { 2, 10, 1 }, { 3, 190, 0 }, { 3, 88, 0 }, { 4, 112, 0 }, { 5, 97, 1 },
        { 7, 198, 1 }, { 7, 193, 1 }, { 7, 19, -1 }, { 7, 9, 1 }, { 8, 83, 2 }, { 8, 79, 1 }, { 8, 19, -1 },
    };
    for (const auto& c : cases) {
        s32 found = -1;
        for (const typing_spelling_pair* p = typing_spelling_preset(c.preset); p->code; ++p) {
            if (p->code == c.code) found = p->choice;
        }
        EXPECT_EQ(found, c.choice) << c.preset << ":" << c.code;
    }
}

} // namespace
