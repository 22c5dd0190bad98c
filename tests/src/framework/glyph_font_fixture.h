// A data folder whose system archive holds a font (all glyphs blank), with the glyph models'
// surroundings ready: recorded render calls, the matrix stack and an empty model bank. For
// tests of screens that build glyph models of what the player types; the model-draw watch,
// when given, sees every model drawn with the matrix it is drawn with.
#pragma once

#include <vector>

#include "data_folder_fixture.h"
#include "font_code_map.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "render_calls.h"
#include "render_recorder.h"
#include "resource_queue.h"
#include "text_font.h"
#include "texture_table.h"

namespace wqtest {

class GlyphFont : public DataFolder {
protected:
    void SetUp() override {
        DataFolder::SetUp();
        calls_ = render_recorder::table;
        render_recorder::g = render_recorder::State{};
        render_set_calls(&calls_);
        matrix_init_stack(matrix_stack_capacity);
        text_font_forget_for_test();
        model_bank_draw_reset();
        model_bank_clear();
        addArchive("SYS.HAB", { { "font.bin", std::vector<u8>(font_file_size, 0) } });
        hab_open_archives();
        text_load_font();
    }
    // Callers close their own screens first.
    void TearDown() override {
        model_bank_set_draw_watch_for_test(nullptr);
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

private:
    render_calls calls_{};
};

}  // namespace wqtest
