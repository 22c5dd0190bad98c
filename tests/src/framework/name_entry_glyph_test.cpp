// The name-entry panel with a font in the system archive: the cursor glyph and the typed
// characters' glyphs are built into their model slots once, and each character is drawn at
// its own place on the panel.
#include <gtest/gtest.h>

#include <vector>

#include "src/framework/glyph_font_fixture.h"
#include "name_entry.h"
#include "name_entry_pictures.h"

namespace {

struct Glyph {
    u32 model;
    f32 x, y;
};
std::vector<Glyph> g_glyphs;
void watch(const char*, u32 model, f32) {
    const f32* m = matrix_top();
    g_glyphs.push_back({ model, m[12], m[13] });
}

class NameEntryGlyphs : public wqtest::GlyphFont {
protected:
    void SetUp() override {
        GlyphFont::SetUp();
        model_bank_set_draw_watch_for_test(watch);
    }
    void TearDown() override {
        g_name_entry_flags = 0;
        GlyphFont::TearDown();
    }
};

TEST_F(NameEntryGlyphs, TypedCharactersAreBuiltOnceAndDrawnInTheirCells) {
    ASSERT_EQ(text_font_loaded(), 1u);
    text_begin_name_entry();
    EXPECT_EQ(g_name_entry_cursor_ready, 1) << "the underscore cursor's glyph is built";
    EXPECT_EQ(model_slot_loaded(name_entry_cursor_slot), 1u);

    g_name_entry_flags = 0x01;
    g_glyphs.clear();
    text_draw_name_entry("A\x82\xa0", name_entry_variant_tally, 1.0f);
    for (u32 i = 0; i < 2; ++i) {
        EXPECT_EQ(model_slot_loaded(name_entry_first_slot + i), 1u) << "character " << i;
        EXPECT_EQ(name_entry_slot_marked(i), 0u) << "built, so not asked again";
    }
    EXPECT_EQ(model_slot_loaded(name_entry_first_slot + 2), 0u) << "nothing past the name";
    ASSERT_EQ(g_glyphs.size(), 2u);
    for (u32 i = 0; i < 2; ++i) {
        f32 x = 0, y = 0;
        text_name_char_offset(i, &x, &y);
        EXPECT_EQ(g_glyphs[i].model, name_entry_first_slot + i);
        EXPECT_NEAR(g_glyphs[i].x, x, 1e-5f);
        EXPECT_NEAR(g_glyphs[i].y, y, 1e-5f);
    }
    text_cancel_name_entry();
    EXPECT_EQ(model_slot_loaded(name_entry_first_slot), 0u) << "closing releases the glyphs";
}

}  // namespace
