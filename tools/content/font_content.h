// The game font "font.bin", drawn at build time from VL Gothic (Debian's fonts-vlgothic,
// M+ and BSD-3-Clause licences: rendered glyphs may be redistributed, with the copyright
// notice, which make_data_pack copies beside the data pack). Every code of the game's code
// ranges (font_code_map.h) is converted from code page 932 to Unicode, rasterised by FreeType
// at 22 pixels to the em with a one-pixel margin in the 24 x 24 cell, and reduced to the
// font's four levels by rounding. A code the font lacks, or that has no Unicode form, gets
// the full-width space's glyph (glyph 0).
//
// Native tool code: FreeType and iconv are the build machine's, never the game's.
#pragma once
#include "content_linkage.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <iconv.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "font_code_map.h"

namespace wqcontent {

inline constexpr const char* kFontSourcePath = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";
inline constexpr const char* kFontNoticePath = "/usr/share/doc/fonts-vlgothic/copyright";
inline constexpr const char* kFontNoticeName = "FONT-COPYRIGHT.txt";
inline constexpr std::uint32_t kFontEmPixels = 22;
inline constexpr std::uint32_t kFontMargin = 1;

// 0..255 coverage to the font's levels 0..3 by rounding to the nearest of 0, 85, 170, 255.
constexpr std::uint8_t fontLevel(std::uint32_t coverage) { return std::uint8_t((coverage + 42) / 85); }

// The Unicode scalar of a two-byte code page 932 code, 0 when it has none.
WQ_CONTENT std::uint32_t cp932ToUnicode(iconv_t converter, std::uint16_t code) {
    char in[2] = { char(code >> 8), char(code & 0xFF) };
    std::uint32_t out = 0;
    char* in_at = in;
    char* out_at = reinterpret_cast<char*>(&out);
    std::size_t in_left = 2, out_left = 4;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &in_at, &in_left, &out_at, &out_left) == std::size_t(-1) || in_left != 0 || out_left != 0)
        return 0;
    return out;   // UTF-32LE on a little-endian host
}

// Draws one character into a 144-byte glyph; false when the font has no glyph for it.
WQ_CONTENT bool rasteriseGlyph(FT_Face face, std::uint32_t unicode, std::uint8_t* glyph, std::int32_t baseline) {
    const FT_UInt index = unicode ? FT_Get_Char_Index(face, unicode) : 0;
    if (index == 0) return false;
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) != 0) return false;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
    const std::int32_t left = std::int32_t(kFontMargin) + face->glyph->bitmap_left;
    const std::int32_t top = baseline - face->glyph->bitmap_top;
    std::memset(glyph, 0, font_glyph_bytes);
    for (std::uint32_t y = 0; y < bitmap.rows; ++y) {
        for (std::uint32_t x = 0; x < bitmap.width; ++x) {
            const std::int32_t gx = left + std::int32_t(x), gy = top + std::int32_t(y);
            if (gx < 0 || gy < 0 || gx >= std::int32_t(font_glyph_side) || gy >= std::int32_t(font_glyph_side)) continue;
            const std::uint8_t level = fontLevel(bitmap.buffer[std::int64_t(y) * bitmap.pitch + x]);
            glyph[gy * font_glyph_row_bytes + gx / 4] |= std::uint8_t(level << (6 - 2 * (gx % 4)));
        }
    }
    return true;
}

struct FontBuild {
    std::vector<std::uint8_t> bytes;   // font_file_size bytes, or empty on failure
    std::uint32_t drawn = 0;           // glyphs drawn from the font
    std::uint32_t missing = 0;         // codes given the full-width space
    std::string error;
};

WQ_CONTENT FontBuild buildFontFile(const char* source_path = kFontSourcePath) {
    FontBuild build;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        build.error = "FreeType cannot start";
        return build;
    }
    if (FT_New_Face(library, source_path, 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, kFontEmPixels) != 0) {
        build.error = std::string("cannot read the font ") + source_path + " (Debian package fonts-vlgothic)";
        if (face) FT_Done_Face(face);
        FT_Done_FreeType(library);
        return build;
    }
    const iconv_t converter = iconv_open("UTF-32LE", "CP932");
    if (converter == iconv_t(-1)) {
        build.error = "no CP932 converter";
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        return build;
    }
    // The em box's top lies on the margin: the baseline sits the font's ascent (scaled to the
    // em) below it.
    const std::int32_t units = face->ascender - face->descender;
    const std::int32_t ascent = units > 0 ? std::int32_t((std::int64_t(face->ascender) * kFontEmPixels + units / 2) / units)
                                          : std::int32_t(kFontEmPixels * 7 / 8);
    const std::int32_t baseline = std::int32_t(kFontMargin) + ascent;

    build.bytes.assign(font_file_size, 0);
    std::uint32_t glyph_index = 0;
    for (const font_code_range& range : font_code_ranges) {
        for (std::uint32_t code = range.first; code <= range.last; ++code, ++glyph_index) {
            std::uint8_t* glyph = build.bytes.data() + std::size_t(glyph_index) * font_glyph_bytes;
            if (rasteriseGlyph(face, cp932ToUnicode(converter, std::uint16_t(code)), glyph, baseline)) {
                ++build.drawn;
            } else {
                if (glyph_index != 0) std::memcpy(glyph, build.bytes.data(), font_glyph_bytes);   // the full-width space
                ++build.missing;
            }
        }
    }
    iconv_close(converter);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (glyph_index != font_glyph_count) {
        build.bytes.clear();
        build.error = "the code ranges do not number the font's glyphs";
    }
    return build;
}

// The font's copyright notice beside the data pack; false (and a reason) when it cannot be copied.
WQ_CONTENT bool writeFontNotice(const std::filesystem::path& folder, std::string& error) {
    std::error_code code;
    std::filesystem::copy_file(kFontNoticePath, folder / kFontNoticeName,
                               std::filesystem::copy_options::overwrite_existing, code);
    if (code) error = code.message();
    return !code;
}

}  // namespace wqcontent
