// The name-entry panel's pictures from the data pack: every picture the panel draws, in each
// of its forms, loads with the panel's group and reaches the draw library; and natively, with
// the build machine's font, the art's words are whole inside their pictures and every picture
// keeps its ink on the panel and off the name's glyph cells.
#include "src/framework/picture_fixture.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "framework_services.h"
#include "name_entry.h"
#include "name_entry_pictures.h"

#if WQ_NATIVE
#include "../../../tools/content/font_content.h"
#endif

namespace {

using picture_test::Pictures;

// A sprite the panel asked for: the picture, where, and how it is anchored.
struct Asked {
    u32 picture;
    f32 x, y;
    u32 flags;
};
std::vector<Asked> g_asked;
void hook(const char* name, const f64* args, u32 count) {
    if (std::string(name) == "sprite_draw_params" && count == 10)
        g_asked.push_back({ u32(args[0]), f32(args[1]), f32(args[2]), u32(args[9]) });
}

// The panel's forms: typing with each caller's variant and both alternative pictures, and the
// questions with either choice marked.
struct Form {
    u32 flags, variant;
};
constexpr Form kForms[] = {
    { 0x01, name_entry_variant_best_players }, { 0x01, name_entry_variant_tally }, { 0x01, name_entry_variant_boss },
    { 0x0B, name_entry_variant_tally },        { 0x20, 0 },                         { 0x20, 1 },
    { 0x40, 0 },                               { 0x60, 1 },
};

std::vector<Asked> asked_for(const Form& form) {
    g_asked.clear();
    g_standin_call_hook = hook;
    g_name_entry_flags = form.flags;
    text_draw_name_entry(nullptr, form.variant, 1.0f);
    g_standin_call_hook = nullptr;
    g_name_entry_flags = 0;
    return g_asked;
}

TEST_F(Pictures, EveryPictureOfEveryFormOfTheNameEntryDrawsFromItsGroup) {
    open();
    text_open_name_entry();   // loads the panel's group as the callers do
    ASSERT_EQ(picture_group_state(picture_name_entry_group_number), picture_group_loaded)
        << "the group's packed item fits the loader's work copy";
    for (const Form& form : kForms) {
        forget_draws();
        const std::vector<Asked> asked = asked_for(form);
        const std::vector<picture_test::Drawn> shown = drawn();
        std::multiset<u32> want, got;
        for (const Asked& a : asked) {
            want.insert(a.picture);
            EXPECT_EQ(picture_table.group[a.picture], picture_name_entry_group_number) << a.picture;
        }
        for (const picture_test::Drawn& d : shown) got.insert(d.picture);
        EXPECT_GE(asked.size(), 6u) << "flags " << form.flags;
        EXPECT_EQ(got, want) << "flags " << form.flags << " variant " << form.variant;
    }
    text_close_name_entry();
}

#if WQ_NATIVE
const wqcontent::FontBuild& built_font() {
    static const wqcontent::FontBuild build = wqcontent::buildFontFile();
    return build;
}

const picture_def& def_of(u32 id) { return picture_name_entry_pictures[picture_table.index[id]]; }

// Every full-ink pixel of each of the words' glyphs is the words' ink in the picture: a line
// too long for its picture, or set too low, loses some.
TEST(NameEntryArt, TheWordsAreWholeInsideTheirPictures) {
    const wqcontent::FontBuild& font = built_font();
    ASSERT_EQ(font.bytes.size(), font_file_size);
    for (const wqcontent::NameEntryWords& w : wqcontent::kNameEntryWords) {
        const wqcontent::PictureCanvas c = wqcontent::drawPicture(def_of(w.id), &font.bytes);
        const u16 ink = w.gold ? wqcontent::kPictureLogoInk : wqcontent::kPictureInk;
        u32 full = 0, missing = 0;
        for (u32 k = 0; w.sjis[2 * k]; ++k) {
            const u8* g = wqcontent::fontGlyph(font.bytes, u32(u8(w.sjis[2 * k])) << 8 | u8(w.sjis[2 * k + 1]));
            ASSERT_NE(g, nullptr);
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 24; ++x) {
                    if (wqcontent::glyphLevel(g, x, y) != 3) continue;
                    ++full;
                    missing += c.at(int(k) * 24 + x, w.top + y) != ink;
                }
        }
        EXPECT_GT(full, 60u) << w.id;
        EXPECT_EQ(missing, 0u) << "picture " << w.id;
    }
}

struct Box {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -(1 << 20), y1 = -(1 << 20);   // x1, y1 exclusive
    bool empty() const { return x1 <= x0; }
    bool inside(const Box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
};
std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "[" << b.x0 << ".." << b.x1 << " x " << b.y0 << ".." << b.y1 << ")";
}

// The screen pixels a sprite of the panel inks, as the draw anchors it (flags 10 centred, 5 at
// the top-left corner).
std::vector<std::pair<int, int>> inked(const Asked& a, const wqcontent::PictureCanvas& c) {
    const bool centred = (a.flags & 0xF) == 10;   // the anchor bits; the depth bits above them
    const int left = int(a.x) - (centred ? c.width() / 2 : 0), top = int(a.y) - (centred ? c.height() / 2 : 0);
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.at(x, y) & 0x8000) out.push_back({ left + x, top + y });
    return out;
}

// Where the name's glyphs put ink: the glyph texels of each cell, through the game's view
// (640 pixels a unit at depth 1) from the panel's own character places.
std::vector<Box> glyph_ink() {
    std::vector<Box> cells;
    const f32 pixels = 640.0f / name_entry_glyph_depth, side = 0.875f * name_entry_glyph_scale * pixels;
    for (u32 n = 0; n < name_entry_chars; ++n) {
        f32 x = 0, y = 0;
        text_name_char_offset(n, &x, &y);
        const f32 left = 320.0f + x * pixels, top = 240.0f - y * pixels;
        cells.push_back({ int(left + side * 2 / 32), int(top + side * 2 / 32), int(left + side * 26 / 32) + 1,
                          int(top + side * 26 / 32) + 1 });
    }
    return cells;
}

// Every picture's ink lies on the panel's face, and none under the name's glyphs (which stand
// in front of them all in both forms).
TEST(NameEntryArt, EveryPictureKeepsToThePanelAndClearOfTheName) {
    const wqcontent::FontBuild& font = built_font();
    ASSERT_EQ(font.bytes.size(), font_file_size);
    const std::vector<Box> cells = glyph_ink();
    for (const Form& form : kForms) {
        const std::vector<Asked> asked = asked_for(form);
        const auto panel = std::find_if(asked.begin(), asked.end(),
                                        [](const Asked& a) { return a.picture == picture_name_entry_panel; });
        ASSERT_NE(panel, asked.end());
        Box face;
        for (auto [x, y] : inked(*panel, wqcontent::drawPicture(def_of(panel->picture), &font.bytes)))
            face = { std::min(face.x0, x), std::min(face.y0, y), std::max(face.x1, x + 1), std::max(face.y1, y + 1) };
        ASSERT_FALSE(face.empty());
        EXPECT_TRUE(cells.front().inside(face) && cells.back().inside(face)) << "the name sits on the panel " << face;
        for (const Asked& a : asked) {
            if (a.picture == picture_name_entry_dim || a.picture == picture_name_entry_panel) continue;
            Box ink;
            u32 under_name = 0;
            for (auto [x, y] : inked(a, wqcontent::drawPicture(def_of(a.picture), &font.bytes))) {
                ink = { std::min(ink.x0, x), std::min(ink.y0, y), std::max(ink.x1, x + 1), std::max(ink.y1, y + 1) };
                for (const Box& cell : cells) under_name += x >= cell.x0 && x < cell.x1 && y >= cell.y0 && y < cell.y1;
            }
            EXPECT_FALSE(ink.empty()) << a.picture;
            EXPECT_TRUE(ink.inside(face)) << "picture " << a.picture << " inks " << ink << " off the panel " << face;
            EXPECT_EQ(under_name, 0u) << "picture " << a.picture << " under the name, flags " << form.flags;
        }
    }
}
#endif

} // namespace
