// The one Shift-JIS rule of the game: lead bytes 0x81-0x9F and 0xE0-0xFC followed by a trail
// byte make a character of two; half-width katakana and every other byte stand alone; nothing
// is read past a text's terminator or its bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "sjis_text.h"

namespace {

TEST(SjisText, CharacterSizesAtTheEdgesOfTheLeadRanges) {
    struct Case {
        const char* text;
        u64 available;
        u32 size;
    };
    static const Case kCases[] = {
        { "\x80\x41", 2, 1 }, { "\x81\x41", 2, 2 }, { "\x9f\x41", 2, 2 }, { "\xa0\x41", 2, 1 },
        { "\xa1\x41", 2, 1 }, { "\xdf\x41", 2, 1 }, { "\xe0\x41", 2, 2 }, { "\xfc\x41", 2, 2 },
        { "\xfd\x41", 2, 1 }, { "\x41\x41", 2, 1 },
        { "\xb1\xb2", 2, 1 },                          // ｱｲ: two characters of one byte
        { "\x82", 2, 1 }, { "\x82\xa0", 1, 1 },        // a lead byte at the end of its text or bytes
        { "", 1, 0 }, { "\x82\xa0", 0, 0 },
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(sjis_char_size(c.text, c.available), c.size) << std::hex << u32(u8(c.text[0])) << " " << c.available;
        if (c.available >= 2 || c.text[0] == 0) {
            EXPECT_EQ(sjis_char_size(c.text), c.size) << std::hex << u32(u8(c.text[0]));
        }
    }
    EXPECT_EQ(sjis_code_at("\x82\xa0", 2), 0x82A0);
    EXPECT_EQ(sjis_code_at("\xb1\xb2", 2), 0);
    EXPECT_EQ(sjis_char_size(nullptr, 5), 0u);
}

TEST(SjisText, HalfWidthKatakanaHaveTheirFullWidthForms) {
    struct Case {
        u8 byte;
        u16 code;
    };
    static const Case kCases[] = {
        { 0xA1, 0x8142 }, { 0xA6, 0x8392 }, { 0xAF, 0x8362 }, { 0xB0, 0x815B }, { 0xB1, 0x8341 },
        { 0xB6, 0x834A }, { 0xC2, 0x8363 }, { 0xDD, 0x8393 }, { 0xDE, 0x814A }, { 0xDF, 0x814B },
        { 0xA0, 0 }, { 0xE0, 0 }, { 0x41, 0 },
    };
    for (const Case& c : kCases) EXPECT_EQ(sjis_halfwidth_kana_to_fullwidth(c.byte), c.code) << std::hex << u32(c.byte);
}

TEST(SjisText, CopiesKeepWholeCharactersInsideBothBuffers) {
    struct Case {
        std::string source;
        u64 destination_size, max_chars;
        std::string copied;
    };
    const Case kCases[] = {
        { "\x82\xa0" "A\xb1", 16, 99, "\x82\xa0" "A\xb1" },
        { "\x82\xa0\x82\xa2", 4, 99, "\x82\xa0" },          // the second would leave no room for the end
        { "\x82\xa0\x82\xa2", 5, 99, "\x82\xa0\x82\xa2" },
        { "\x82\xa0" "ABC", 16, 2, "\x82\xa0" "A" },
        { "AB\x82", 16, 99, "AB\x82" },                      // a last lead byte is a byte
        { "ABC", 1, 99, "" },
    };
    for (const Case& c : kCases) {
        // Exact-size copies: the sanitizer stops any read or write past them.
        auto source = std::make_unique<char[]>(c.source.size());
        std::memcpy(source.get(), c.source.data(), c.source.size());
        auto destination = std::make_unique<char[]>(c.destination_size);
        const u64 n = sjis_copy_chars(destination.get(), c.destination_size, source.get(), c.source.size(), c.max_chars);
        EXPECT_EQ(std::string(destination.get(), n), c.copied) << c.source;
        EXPECT_EQ(destination[n], 0) << c.source;
    }
    char none[1] = { 'x' };
    EXPECT_EQ(sjis_copy_chars(none, 0, "A", 1, 1), 0u);
    EXPECT_EQ(none[0], 'x') << "a destination of no bytes is left alone";
}

}  // namespace
