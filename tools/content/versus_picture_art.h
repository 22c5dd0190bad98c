// The versus screens' pictures (src/frontend/versus/versus_pictures.h), drawn for the data
// pack: drawPicture asks here first. Cards are 128 x 128 faces with a name plate, profiles are
// 512 x 128 panels with a name and three lines on how the opponent types; block letters of
// the screens' alphabet, Japanese through the game font's glyphs.
#pragma once
#include "content_linkage.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "picture_canvas.h"
#include "versus_pictures.h"
#include "vs_boss_picture_art.h"

namespace wqcontent {

// The ten typists (the last is the player's own clone of the day) and the five characters.
struct VsOpponentText {
    const char* name;
    const char* lines[3];
    // Red, green and blue from 0 to 255, not a packed pixel; vsColour shades and packs them.
    std::uint16_t colour[3];
};
// The order matters: drawVersusPicture uses one index for this table and for the id tables of
// cards, names and profiles, so a typist moved here needs its ids moved too.
inline constexpr VsOpponentText kVsTypists[10] = {
    { "ACE", { "FAST AND SURE", "TAKES THE MARKED ONES", "SLOWS ON SYMBOLS" }, { 200, 40, 40 } },
    { "BLADE", { "STEADY HANDS", "FOLLOWS YOUR TARGET", "LIKES SHORT WORDS" }, { 40, 120, 200 } },
    { "CINDER", { "NEVER MISSES", "HOLDS BACK IN DUELS", "CALM AND SLOW" }, { 220, 120, 20 } },
    { "DOC", { "CAREFUL READER", "STEALS BACK TARGETS", "A LATE STARTER" }, { 60, 160, 80 } },
    { "ECHO", { "BURSTS OF SPEED", "COPIES YOUR CHOICE", "HOLDS IN DUELS" }, { 150, 60, 200 } },
    { "FLINT", { "FAST BUT RASH", "MISSES UNDER STRESS", "RUSHES LONG WORDS" }, { 120, 100, 60 } },
    { "GRIT", { "SLOW AND STEADY", "PICKS UNTOUCHED WORDS", "A BEGINNER" }, { 100, 140, 140 } },
    { "HAVOC", { "STARTS SLOW", "FLIES AT THE END", "HOLDS IN DUELS" }, { 200, 60, 140 } },
    { "IRIS", { "LATE TO REACT", "STEALS BACK TARGETS", "FOLLOWS BY CHANCE" }, { 40, 170, 170 } },
    { "YOU", { "YOUR OWN CLONE", "OF TODAY", "TYPES AS YOU DID" }, { 180, 180, 180 } },
};
// Indexed by the id's distance from vs_pic_chara_card0 or vs_pic_chara_profile0, so the order here
// must follow both id runs.
inline constexpr VsOpponentText kVsCharas[5] = {
    { "PIP", { "A FIRST RIVAL", "KEYS NOW AND THEN", "MISSES OFTEN" }, { 90, 180, 90 } },
    { "BRUNO", { "FUMBLES WHEN HE MISSES", "THEN KEEPS MISSING", "BEAT PIP FIRST" }, { 170, 110, 60 } },
    { "CLARA", { "ONLY CAPITALS ARE EASY", "TAKES YOUR TARGETS", "BEAT BRUNO FIRST" }, { 210, 90, 160 } },
    { "DEX", { "RUSHES SHORT WORDS", "KEYS EVERY SIX FRAMES", "BEAT CLARA FIRST" }, { 60, 110, 210 } },
    { "VIOLA", { "FOCUSED AND FAST", "SWITCHES TO FRESH WORDS", "BEAT DEX FIRST" }, { 150, 60, 220 } },
};
// Worst grade first: index 0 is F and 6 is S. Grade cards, letters and emblems all index it.
inline constexpr const char* kVsGradeNames = "FEDCBAS";

// Letters neither block alphabet has.
inline constexpr BlockGlyph kVersusExtraGlyphs[] = {
    { 'W', { 0x11, 0x11, 0x11, 0x15, 0x15, 0x1B, 0x11 } },
    { 'J', { 0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C } },
    { 'Q', { 0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D } },
    { 'Z', { 0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F } },
};
// The extra letters are looked up first, then the search falls back to vsGlyph, so a letter in
// both would take its shape from kVersusExtraGlyphs.
WQ_CONTENT const BlockGlyph* versusGlyph(char c) {
    for (const BlockGlyph& g : kVersusExtraGlyphs)
        if (g.c == c) return &g;
    return vsGlyph(c);
}
WQ_CONTENT void versusText(PictureCanvas& c, int x, int y, const std::string& s, int scale, std::uint16_t ink) {
    outlinedBlockText(c, x, y, s, scale, ink, versusGlyph);
}
WQ_CONTENT void versusTextCentred(PictureCanvas& c, int y, const std::string& s, int scale, std::uint16_t ink) {
    versusText(c, (c.width() - vsTextWidth(s, scale)) / 2, y, s, scale, ink);
}
inline constexpr const char* kVsCloneCaption = "\x83\x4e\x83\x8d\x81\x5b\x83\x93\x91\xce\x90\xed";   // クローン対戦
// Over the losses, wins and draws.
inline constexpr const char* kVsRecordLabels[3] = { "LOST", "WON", "DRAWN" };

// Adds shade to each channel and clamps to 0..255 before packing, so a strong shade saturates
// instead of wrapping. CINDER's { 220, 120, 20 } gives 255, 160, 60 with shade 40 and 160, 60, 0
// with shade -60.
WQ_CONTENT std::uint16_t vsColour(const std::uint16_t rgb[3], int shade) {
    auto ch = [shade](int v) { return unsigned(std::max(0, std::min(255, v + shade))); };
    return argb1555(ch(rgb[0]), ch(rgb[1]), ch(rgb[2]));
}

// A face on a coloured card with the name beneath.
WQ_CONTENT void vsFaceCard(PictureCanvas& c, const VsOpponentText& t) {
    // One-pixel rows make the gradient: the shade falls from 40 at the top to 40 - 63 = -23 at the
    // bottom row.
    for (int y = 0; y < 128; ++y) c.fill(0, y, 128, y + 1, vsColour(t.colour, 40 - y / 2));
    c.border(0, 0, 128, 128, 3, kPictureBorder);
    const std::uint16_t skin = argb1555(236, 196, 160);
    // An ellipse 26 wide and 30 high from its centre, with x²/676 + y²/900 <= 1 multiplied out to
    // stay in integers. Points past 800/900 of the limit become outline: on the middle row x = 24
    // gives 518400, under 540800, and is skin, while 25 and 26 are outline.
    for (int y = -30; y <= 30; ++y)
        for (int x = -26; x <= 26; ++x)
            if (x * x * 900 + y * y * 676 <= 900 * 676) c.set(64 + x, 50 + y, x * x * 900 + y * y * 676 > 800 * 676 ? kPictureOutline : skin);
    // Drawn after the face because it covers the top of the ellipse; the other way round the skin
    // would hide most of it.
    c.fill(38, 20, 90, 30, vsColour(t.colour, -60));   // hair
    c.fill(50, 44, 58, 52, kPictureOutline), c.fill(70, 44, 78, 52, kPictureOutline);
    c.fill(54, 66, 74, 70, argb1555(160, 40, 40));
    const std::string name = t.name;
    versusText(c, (128 - vsTextWidth(name, 2)) / 2, 98, name, 2, kPictureInk);
}

// Typists pass the input method's label, which is right-aligned 16 pixels from the edge;
// characters pass null and get no label.
WQ_CONTENT void vsProfile(PictureCanvas& c, const VsOpponentText& t, const char* method) {
    c.panel(0, 0, 512, 128, 3);
    versusText(c, 16, 12, t.name, 4, kPictureLogoInk);
    if (method) versusText(c, 512 - 16 - vsTextWidth(method, 2), 16, method, 2, kPictureBorder);
    for (int i = 0; i < 3; ++i) versusText(c, 16, 52 + 24 * i, t.lines[i], 2, kPictureInk);
}

// The grade must be 0..6, as it indexes ground unchecked; the caller's loop keeps to that.
WQ_CONTENT void vsGradeCard(PictureCanvas& c, int grade) {
    const std::uint16_t ground[7] = { argb1555(90, 90, 90), argb1555(90, 90, 90), argb1555(60, 120, 60), argb1555(50, 90, 160),
                                      argb1555(140, 60, 160), argb1555(190, 120, 20), argb1555(200, 40, 40) };
    c.fill(0, 0, 128, 128, ground[grade]);
    c.border(0, 0, 128, 128, 3, kPictureBorder);
    // Grades 0 and 1 both show E on the same grey, so their two ids produce identical cards.
    const std::string letter(1, kVsGradeNames[grade <= 1 ? 1 : grade]);   // F and E share a card
    versusText(c, (128 - vsTextWidth(letter, 12)) / 2, 12, letter, 12, kPictureLogoInk);
    versusText(c, (128 - vsTextWidth("CLONE", 2)) / 2, 104, "CLONE", 2, kPictureInk);
}

WQ_CONTENT void vsLock(PictureCanvas& c) {
    c.fill(0, 0, 128, 128, argb1555(24, 24, 32));
    c.border(0, 0, 128, 128, 3, argb1555(90, 90, 110));
    const std::uint16_t steel = argb1555(170, 170, 180);
    c.border(44, 22, 84, 62, 6, steel);
    // The body starts at y 56, where the shackle's 6-pixel lower bar begins, and so covers that
    // bar; the keyhole has to come after the body.
    c.fill(34, 56, 94, 100, steel);
    c.fill(60, 70, 68, 88, kPictureOutline);
}

// Tiles run row by row, five to a row, so the 20 tiles make a 640 x 512 picture. Tile 7 starts at
// x 256, y 128.
WQ_CONTENT void vsBackdropTile(PictureCanvas& c, int tile) {
    const int x0 = (tile % 5) * 128, y0 = (tile / 5) * 128;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // Stripes and gradient are worked out from the whole backdrop's coordinates, not the
            // tile's, so they run on across tile edges without a seam.
            const int gx = x0 + x, gy = y0 + y;
            // Diagonal bands of 24: sums 0..23 are light, 24..47 dark, and so on.
            const bool stripe = ((gx + gy) / 24) % 2 == 0;
            c.set(x, y, argb1555(unsigned(16 + gy / 16), unsigned(24 + gy / 12), unsigned(stripe ? 72 : 56)));
        }
}

// A typist's name, drawn with its picture's top left at (260, 74) over the selected card's
// frame (x 216..428 from y 90): centred over the frame and ending above it.
WQ_CONTENT void vsTypistName(PictureCanvas& c, const std::string& name) {
    // The frame's middle on screen, (216 + 428) / 2 = 322, less the picture's left edge gives 62.
    // A name wider than 124 pixels would start left of the picture.
    constexpr int frame_centre = 322 - 260, scale = 2;
    // Seven glyph rows at scale 2 from y 1 end at 15, which is 74 + 15 = 89 on screen, just above
    // the frame at 90.
    versusText(c, frame_centre - vsTextWidth(name, scale) / 2, 1, name, scale, kPictureLogoInk);
}

// The caption needs the game font; without one the title is still drawn in block letters.
WQ_CONTENT void vsTitle(PictureCanvas& c, const std::string& text, const char* caption, PictureFont font) {
    versusTextCentred(c, 4, text, 4, kPictureLogoInk);
    if (font && caption) c.centredGlyphText(38, caption, *font, kPictureInk);
}

// Returns true once the id has been matched and handled, and false for an id that is none of
// these, leaving the canvas untouched. The first matching test wins.
WQ_CONTENT bool drawVersusPicture(PictureCanvas& c, const picture_def& p, PictureFont font) {
    const int id = p.id;
    if (id >= vs_pic_clone_tile0 && id < vs_pic_clone_tile0 + 20) return vsBackdropTile(c, id - vs_pic_clone_tile0), true;
    for (int s = 0; s < 10; ++s) {
        if (id == vs_typist_cards[s]) return vsFaceCard(c, kVsTypists[s]), true;
        if (id == vs_typist_names[s]) return vsTypistName(c, kVsTypists[s].name), true;
        // The two profiles of a typist differ only in the label at the top right.
        if (id == vs_typist_profiles_romaji[s]) return vsProfile(c, kVsTypists[s], "ROMA"), true;
        if (id == vs_typist_profiles_kana[s]) return vsProfile(c, kVsTypists[s], "KANA"), true;
    }
    if (id >= vs_pic_chara_card0 && id < vs_pic_chara_card0 + 5) return vsFaceCard(c, kVsCharas[id - vs_pic_chara_card0]), true;
    if (id >= vs_pic_chara_profile0 && id < vs_pic_chara_profile0 + 5)
        return vsProfile(c, kVsCharas[id - vs_pic_chara_profile0], nullptr), true;
    for (int g = 0; g < 7; ++g)
        if (id == vs_grade_cards[g]) return vsGradeCard(c, g), true;
    if (id == vs_pic_empty_card || id == vs_pic_chara_locked) return vsLock(c), true;
    if (id >= vs_pic_digit0 && id < vs_pic_digit0 + 10) {
        versusText(c, 1, 5, std::string(1, char('0' + id - vs_pic_digit0)), 2, kPictureDigit);
        return true;
    }
    if (id == vs_pic_dash) return c.fill(3, 14, 13, 18, kPictureDigit), true;
    // vs_pic_medal5 is tested by itself, so its id need not follow the run of the first five.
    if (id == vs_pic_star || id == vs_pic_medal5 || (id >= vs_pic_medal0 && id < vs_pic_medal0 + 5)) {
        const bool star = id == vs_pic_star;
        const std::uint16_t ink = star ? kPictureLogoInk : argb1555(220, 180, 60);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const int dx = x - 16, dy = y - 16;
                // The star is a diamond cut down to a cross with arms 4 either side of the axes:
                // (10, 3) is in, while (6, 6) passes the diamond test but lies outside both arms.
                // The medal is a disc of radius 14.
                const bool in = star ? (std::abs(dx) + std::abs(dy) <= 14 && (std::abs(dx) <= 4 || std::abs(dy) <= 4))
                                     : dx * dx + dy * dy <= 196;
                if (in) c.set(x, y, ink);
            }
        if (!star) {
            // Medals are numbered from 1 on the picture: vs_pic_medal0 shows 1 and vs_pic_medal5
            // shows 6.
            const int stage = id == vs_pic_medal5 ? 5 : id - vs_pic_medal0;
            versusText(c, 11, 9, std::to_string(stage + 1), 2, kPictureOutline);
        }
        return true;
    }
    // Here F and E keep their own letters, unlike on the grade cards.
    if (id >= vs_pic_letter_f && id < vs_pic_letter_f + 7) {
        const std::string letter(1, kVsGradeNames[id - vs_pic_letter_f]);
        versusText(c, 3, 2, letter, 4, kPictureLogoInk);
        return true;
    }
    if (id >= vs_pic_emblem_f && id < vs_pic_emblem_f + 7) {
        const int g = id - vs_pic_emblem_f;
        // A disc of radius 30 that turns from blue to red as the grade rises: red goes from 60 to
        // 210 and blue from 160 to 70, within range without clamping.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if ((x - 32) * (x - 32) + (y - 32) * (y - 32) <= 900) c.set(x, y, argb1555(unsigned(60 + 25 * g), 40, unsigned(160 - 15 * g)));
        const std::string letter(1, kVsGradeNames[g]);
        versusText(c, 32 - vsTextWidth(letter, 6) / 2, 11, letter, 6, kPictureLogoInk);
        return true;
    }
    if (id == vs_pic_input_kana || id == vs_pic_input_romaji) {
        c.panel(0, 0, 512, 128, 3);
        versusText(c, 12, 10, id == vs_pic_input_kana ? "KANA KEYS" : "ROMA INPUT", 2, kPictureBorder);
        versusText(c, 300, 31, "SPEED", 2, kPictureInk);
        versusText(c, 300, 58, "REFLEX", 2, kPictureInk);
        versusText(c, 300, 83, "ACCURACY", 2, kPictureInk);
        const int columns[3] = { 128, 180, 234 };   // the numbers' cells, 40 pixels wide
        // Each label is centred on its cell by adding half the 40-pixel width; the first is
        // centred at x 148.
        for (int i = 0; i < 3; ++i) versusText(c, columns[i] + 20 - vsTextWidth(kVsRecordLabels[i], 1) / 2, 80, kVsRecordLabels[i], 1, kPictureBorder);
        return true;
    }
    if (id == vs_pic_clone_intro || id == vs_pic_typist_intro) {
        const bool clone = id == vs_pic_clone_intro;
        versusText(c, 8, 8, clone ? "CHOOSE A CLONE TO PLAY" : "CHOOSE A TYPIST TO PLAY", 2, kPictureInk);
        versusText(c, 8, 36, clone ? "SPACE NEWEST  1-12 MONTH  DEL" : "YOUR CLONE OF TODAY IS LAST", 2, kPictureBorder);
        return true;
    }
    if (id == vs_pic_wait_hint) {
        // The running left edge: each piece starts after the advance glyphText returned for the
        // one before, plus kVsHelpGap.
        int x = 2;
        if (font)
            for (const char* piece : kVsHelp) x += c.glyphText(x, 4, piece, *font, kPictureInk) + kVsHelpGap;
        // True even without a font: the id is handled here and the picture stays blank.
        return true;
    }
    if (id == vs_pic_clone_title) return vsTitle(c, "CLONE VS", kVsCloneCaption, font), true;
    if (id == vs_pic_typist_title) return vsTitle(c, "TYPISTS", nullptr, font), true;
    if (id == vs_pic_chara_title) return vsTitle(c, "RIVALS", nullptr, font), true;
    return false;
}

}  // namespace wqcontent
