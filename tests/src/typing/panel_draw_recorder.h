// What the word panel tests share: the typing play fixture, and a recording of every model the
// panels draw with where the game's matrix stack put it (the translation row, in view units,
// and the x scale) and the colour its parts had then.
#pragma once

#include "typing_play_fixture.h"

#include <cmath>

#include "matrix_transforms.h"
#include "model_bank.h"
#include "model_data.h"
#include "panel_frame.h"
#include "panel_layout.h"
#include "plain_model.h"
#include "word_panels.h"

namespace panel_test {

using namespace play_test;

struct drawn {
    u32 model;
    f32 x, y, z;     // translation of the matrix the model was drawn with
    f32 scale_x;     // length of the matrix's first row
    f32 colour[3];   // the model's part colour when it was drawn (-1 for a model not in the bank)
    f32 tint[3];     // the renderer's tint then
};

inline std::vector<drawn> g_drawn;

// Every model draw asked for, with the matrix and the colour it was asked with.
inline void watch_draw(const char*, u32 model, f32) {
    const f32* m = matrix_top();
    drawn d{ model, m[12], m[13], m[14], std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]), { -1, -1, -1 },
             { g_render.tint[0], g_render.tint[1], g_render.tint[2] } };
    if (u8* data = model_get_handle(model)) {
        const model_part_header* part = model_first_part(data);
        for (u32 i = 0; part && i < 3; ++i) d.colour[i] = part->colour[1 + i];
    }
    g_drawn.push_back(d);
}

// The frame pieces and the lock corner as one white part each, so that their colours show.
inline void load_plain_models() {
    for (const auto& row : panel_frame_models)
        for (u32 id : row) load_plain_model(id);
    load_plain_model(panel_lock_corner_model);
}

// A stage as the typing tests make it, recording the panels' draws.
struct PanelPlay : Play {
    explicit PanelPlay(std::vector<word_entry> words = {}) : Play(std::move(words)) {
        matrix_init_stack(matrix_stack_capacity);
        g_drawn.clear();
        g_panel_queue.count = 0;
        g_panel_two_lines = 0;
        load_plain_models();
        model_bank_set_draw_watch_for_test(watch_draw);
    }
    ~PanelPlay() {
        model_bank_set_draw_watch_for_test(nullptr);
        g_panel_queue.count = 0;
    }

    static std::vector<drawn> of_model(u32 model) {
        std::vector<drawn> out;
        for (const drawn& d : g_drawn)
            if (d.model == model) out.push_back(d);
        return out;
    }
    // Draws whose model is a letter model, left to right as drawn.
    static std::string letters_at(f32 y, f32 tolerance = 0.001f) {
        std::string s;
        for (const drawn& d : g_drawn) {
            if (std::fabs(d.y - y) > tolerance) continue;
            for (u32 c = 0; c < panel_letter_code_count; ++c)
                if (panel_letter_model(u8(c)) == d.model && d.model != 0) {
                    s += char(c);
                    break;
                }
        }
        return s;
    }
};

// Full-width hiragana of the fixture's words.
inline constexpr const char* hira_a = "\x82\xa0";
inline constexpr const char* hira_i = "\x82\xa2";

} // namespace panel_test
