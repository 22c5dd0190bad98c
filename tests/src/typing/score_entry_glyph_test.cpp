// The score name entry on screen, with a font in the system archive so that its glyph models
// are built: the pictures of the form, every typed character's glyph on its cell (rows of the
// comment included), the blinking cursor on the focused cell while the field has room, the
// seconds left, and the form's own data (the cells of the four fields, every place on screen).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "src/framework/glyph_font_fixture.h"
#include "font_code_map.h"
#include "framework_services.h"
#include "frontend_services.h"
#include "game_state.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "player_records.h"
#include "render_calls.h"
#include "resource_queue.h"
#include "score_entry.h"
#include "score_entry_pictures.h"
#include "text_font.h"
#include "texture_table.h"
#include "typing_matcher.h"
#include "typing_score.h"
#include "user_data.h"

namespace {

struct Glyph {
    u32 model;
    f32 x, y, z;
};
std::vector<Glyph> g_glyphs;
void watch(const char*, u32 model, f32) {
    const f32* m = matrix_top();
    g_glyphs.push_back({ model, m[12], m[13], m[14] });
}

struct Sprite {
    u32 picture;
    f32 x, y, scale_x, alpha;
};
std::vector<Sprite> g_sprites;
void hook(const char* name, const f64* a, u32 count) {
    if (std::strcmp(name, "sprite_draw_params") == 0 && count == 10)
        g_sprites.push_back({ u32(a[0]), f32(a[1]), f32(a[2]), f32(a[4]), f32(a[7]) });
}

class ScoreEntryScreen : public wqtest::GlyphFont {
protected:
    void SetUp() override {
        GlyphFont::SetUp();
        std::memset(g_players, 0, sizeof g_players);
        std::memset(g_user_data, 0, sizeof g_user_data);
        g_scene = scene_stage_play;
        g_game_mode = 0;
        g_focal_scale = 640.0f;
        g_typing_input_mode = 'A';
        g_players[0].state = 7;
        score_add(0, 950, 0);
        text_load_font();
        ASSERT_EQ(rank_score_entry_begin(0), 1u);
        model_bank_set_draw_watch_for_test(watch);
        g_standin_call_hook = hook;
    }
    void TearDown() override {
        g_standin_call_hook = nullptr;
        model_bank_set_draw_watch_for_test(nullptr);
        release();
        scene_request_reset();
        rank_score_entry_end();
        scene_request_reset();
        GlyphFont::TearDown();
    }
    static void release() {
        key_record& r = g_key_records[0];
        r.pressed = 0;
        r.pressed_flag = 0;
        r.modifiers = 0;
    }
    // One frame with a key (0 none); the draws of that frame.
    void frame(u8 key = 0) {
        release();
        if (key) {
            g_key_records[0].pressed = key;
            g_key_records[0].pressed_flag = 1;
        }
        g_glyphs.clear();
        g_sprites.clear();
        rank_score_entry_run();
        release();
    }
    void type(const char* letters) {
        for (const char* c = letters; *c; ++c) frame(u8(0x04 + (*c - 'a')));
    }
    std::vector<Glyph> glyphs_of(u32 first, u32 last) const {
        std::vector<Glyph> out;
        for (const Glyph& g : g_glyphs)
            if (g.model >= first && g.model <= last) out.push_back(g);
        return out;
    }
    const Sprite* sprite(u32 picture) const {
        for (const Sprite& s : g_sprites)
            if (s.picture == picture) return &s;
        return nullptr;
    }
};

// Where the layout puts a cell of a field, in the glyphs' view space (focal scale 640).
void cell_place(u32 field, u32 cell, f32* x, f32* y) {
    const score_entry_field_def& d = score_entry_fields[field];
    *x = (d.first.x - 320.0f) * score_entry_glyph_depth / 640.0f + f32(cell % d.row_cells) * 0.62f;
    *y = (240.0f - d.first.y) * score_entry_glyph_depth / 640.0f - f32(cell / d.row_cells) * 0.58f;
}

TEST_F(ScoreEntryScreen, GlyphsSitOnTheirCellsAndTheCursorBlinksWhileTheFieldHasRoom) {
    frame(0x3C);   // F3: letters as typed
    type("ab");
    for (u32 i = 0; i < 3; ++i) frame(key_code_down);
    type("cd");
    frame(key_code_enter);
    type("e");
    ASSERT_EQ(g_score_entry.field, 3u);

    // Field 0 in cells 0 and 1; the comment's c and d in its cells 0 and 1, e after the break
    // in its cell 15.
    struct Want {
        u32 slot, field, cell;
    };
    const Want want[] = { { 7721, 0, 0 }, { 7722, 0, 1 }, { 7747, 3, 0 }, { 7748, 3, 1 }, { 7762, 3, 15 } };
    const std::vector<Glyph> drawn = glyphs_of(7721, 7791);
    ASSERT_EQ(drawn.size(), std::size(want));
    for (u32 i = 0; i < std::size(want); ++i) {
        f32 x = 0, y = 0;
        cell_place(want[i].field, want[i].cell, &x, &y);
        EXPECT_EQ(drawn[i].model, want[i].slot);
        EXPECT_NEAR(drawn[i].x, x, 1e-4f) << i;
        EXPECT_NEAR(drawn[i].y, y, 1e-4f) << i;
        EXPECT_NEAR(drawn[i].z, -16.0f, 1e-4f);
    }

    // The cursor after e, at the comment's cell 16; its blink counter steps by 6, so it shows
    // for 22 frames of every 43 (the counter below 128).
    u32 shown = 0;
    for (u32 i = 0; i < 43; ++i) {
        const u8 blink = g_score_entry.blink;
        frame();
        const std::vector<Glyph> cursor = glyphs_of(7848, 7848);
        EXPECT_EQ(cursor.size(), blink < 128 ? 1u : 0u) << u32(blink);
        if (cursor.empty()) continue;
        ++shown;
        f32 x = 0, y = 0;
        cell_place(3, 16, &x, &y);
        EXPECT_NEAR(cursor[0].x, x, 1e-4f);
        EXPECT_NEAR(cursor[0].y, y, 1e-4f);
    }
    EXPECT_EQ(shown, 22u);

    // A full field shows no cursor.
    frame(key_code_up);
    frame(key_code_up);
    ASSERT_EQ(g_score_entry.field, 1u);
    frame(0x1E);
    frame(0x1F);
    for (u32 i = 0; i < 43; ++i) {
        frame();
        EXPECT_TRUE(glyphs_of(7848, 7848).empty());
    }
    EXPECT_EQ(glyphs_of(7733, 7734).size(), 2u) << "the two digits in cells 12 and 13";
}

TEST_F(ScoreEntryScreen, ThePicturesOfTheFormAndTheSecondsLeft) {
    frame();
    for (u32 i = 0; i < score_entry_heading_count; ++i) {
        const Sprite* s = sprite(2812 + i);
        ASSERT_NE(s, nullptr) << i;
        EXPECT_EQ(s->x, 128.0f * f32(i));
        EXPECT_EQ(s->y, 8.0f);
    }
    ASSERT_NE(sprite(1750), nullptr) << "player 0's label";
    EXPECT_EQ(sprite(1751), nullptr);
    const Sprite* form = sprite(2811);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->scale_x, score_entry_form_scale_x);

    // The focused field (0) and the chosen set (hiragana) lit; the others dim.
    const auto alphas = [&] {
        std::vector<f32> out;
        for (u32 i = 0; i < score_entry_item_count; ++i) {
            const Sprite* s = sprite(score_entry_item_first + i);
            out.push_back(s ? s->alpha : -1.0f);
        }
        return out;
    };
    const f32 d = score_entry_item_dim;
    EXPECT_EQ(alphas(), (std::vector<f32>{ 1, d, d, d, d, 1, d, d }));
    frame(key_code_down);
    frame(key_code_down);
    frame(key_code_down);
    frame(key_code_down);
    frame(0x3B);   // F2
    EXPECT_EQ(alphas(), (std::vector<f32>{ d, d, d, d, 1, d, 1, d })) << "OK focused, katakana chosen";

    // Seconds: 60 until a second has passed, then 59; the digits of the HUD's picture font.
    const auto seconds = [&] {
        std::vector<u32> digits;
        for (const Sprite& s : g_sprites)
            if (s.picture >= score_entry_digit_first && s.picture < score_entry_digit_first + 10)
                digits.push_back(s.picture - score_entry_digit_first);
        return digits;
    };
    while (g_scene_timer < 59) frame();
    EXPECT_EQ(seconds(), (std::vector<u32>{ 6, 0 }));
    frame();
    EXPECT_EQ(seconds(), (std::vector<u32>{ 5, 9 }));
}

// The form's data: the four fields' cells are 0..70 in order, each cell and every picture
// inside the screen, the cells (a cell step wide, a row step high) inside the form's panel and
// clear of the labels and of each other.
TEST(ScoreEntryForm, CellsFollowTheFieldTableAndEveryPlaceIsOnScreen) {
    u32 next = 0;
    for (const score_entry_field_def& f : score_entry_fields) {
        EXPECT_EQ(f.first_cell, next);
        next += f.chars;
    }
    EXPECT_EQ(next, score_entry_cell_count);
    EXPECT_EQ(score_entry_fields[3].chars, 3 * score_entry_fields[3].row_cells) << "three rows";
    EXPECT_EQ(score_entry_fields[3].row_cells, 15u);
    EXPECT_EQ(score_entry_fields[1].digits_only, 1u);

    struct Box {
        f32 x0, y0, x1, y1;
    };
    const auto inside = [](const Box& in, const Box& out) {
        return in.x0 >= out.x0 && in.y0 >= out.y0 && in.x1 <= out.x1 && in.y1 <= out.y1;
    };
    const auto apart = [](const Box& a, const Box& b) {
        return a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0;
    };
    const Box screen{ 0, 0, 640, 480 };
    const Box panel{ f32(score_entry_form_at.x), f32(score_entry_form_at.y),
                     score_entry_form_at.x + score_entry_form_width * score_entry_form_scale_x,
                     f32(score_entry_form_at.y + s32(score_entry_form_height)) };
    EXPECT_TRUE(inside(panel, screen));
    std::vector<Box> items;
    for (const score_entry_item_def& it : score_entry_items) {
        items.push_back({ f32(it.at.x), f32(it.at.y), f32(it.at.x + it.width), f32(it.at.y + it.height) });
        EXPECT_TRUE(inside(items.back(), screen));
    }
    for (u32 i = 0; i < items.size(); ++i)
        for (u32 j = i + 1; j < items.size(); ++j) EXPECT_TRUE(apart(items[i], items[j])) << i << " " << j;
    // The items' sizes are their pictures'.
    for (u32 i = 0; i < score_entry_item_count; ++i) {
        bool found = false;
        for (const picture_def& p : picture_score_entry_pictures)
            if (p.id == score_entry_item_first + i) {
                found = true;
                EXPECT_EQ(u32(p.width), score_entry_items[i].width);
                EXPECT_EQ(u32(p.height), score_entry_items[i].height);
            }
        EXPECT_TRUE(found) << i;
    }

    std::vector<Box> cells;
    const f32 half = score_entry_cell_pixels / 2, half_row = score_entry_row_pixels / 2;
    for (const score_entry_field_def& f : score_entry_fields)
        for (u32 c = 0; c < f.chars; ++c) {
            const f32 x = f.first.x + f32(c % f.row_cells) * score_entry_cell_pixels;
            const f32 y = f.first.y + f32(c / f.row_cells) * score_entry_row_pixels;
            cells.push_back({ x - half + 0.5f, y - half_row + 0.5f, x + half - 0.5f, y + half_row - 0.5f });
            EXPECT_TRUE(inside(cells.back(), panel)) << "cell " << cells.size() - 1;
        }
    ASSERT_EQ(cells.size(), score_entry_cell_count);
    for (u32 i = 0; i < cells.size(); ++i) {
        for (u32 j = i + 1; j < cells.size(); ++j) EXPECT_TRUE(apart(cells[i], cells[j])) << i << " " << j;
        for (const Box& it : items) EXPECT_TRUE(apart(cells[i], it)) << "cell " << i;
    }
    const Box heading{ f32(score_entry_heading_at.x), f32(score_entry_heading_at.y),
                       f32(score_entry_heading_at.x + score_entry_heading_step * s32(score_entry_heading_count)),
                       f32(score_entry_heading_at.y + 64) };
    EXPECT_TRUE(inside(heading, screen));
    EXPECT_TRUE(apart(heading, panel));
    EXPECT_TRUE(inside({ f32(score_entry_seconds_at.x), f32(score_entry_seconds_at.y),
                         f32(score_entry_seconds_at.x + 2 * score_entry_seconds_step), f32(score_entry_seconds_at.y + 16) },
                       screen));
}

} // namespace
