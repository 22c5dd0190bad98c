// The name-entry panel with a font in the system archive: the cursor glyph and the typed
// characters' glyphs are built into their model slots once, and each character is drawn at
// its own place on the panel.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "src/framework/data_folder_fixture.h"
#include "src/framework/render_recorder.h"
#include "font_code_map.h"
#include "framework_services.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "name_entry.h"
#include "name_entry_pictures.h"
#include "render_calls.h"
#include "resource_queue.h"
#include "text_font.h"
#include "texture_table.h"

namespace {

namespace rr = render_recorder;

struct Glyph {
    u32 model;
    f32 x, y;
};
std::vector<Glyph> g_glyphs;
void watch(const char*, u32 model, f32) {
    const f32* m = matrix_top();
    g_glyphs.push_back({ model, m[12], m[13] });
}

class NameEntryGlyphs : public wqtest::DataFolder {
protected:
    void SetUp() override {
        DataFolder::SetUp();
        calls_ = rr::table;
        rr::g = rr::State{};
        render_set_calls(&calls_);
        matrix_init_stack(matrix_stack_capacity);
        text_font_forget_for_test();
        model_bank_draw_reset();
        model_bank_clear();
        addArchive("SYS.HAB", { { "font.bin", std::vector<u8>(font_file_size, 0) } });
        hab_open_archives();
        text_load_font();
        model_bank_set_draw_watch_for_test(watch);
    }
    void TearDown() override {
        model_bank_set_draw_watch_for_test(nullptr);
        g_name_entry_flags = 0;
        res_wait_all();
        model_bank_free_all();
        model_bank_clear();
        tex_release_all();
        tex_table_init(nullptr, 0, 0);
        text_font_forget_for_test();
        render_set_calls(nullptr);
        hab_close_archives();
        DataFolder::TearDown();
    }
    render_calls calls_{};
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
