// The extra-life animation's models against the code that draws them: every frame either
// player's animation asks for is in the model group the word layer loads with the stage, as the
// data pack holds it; and, placed by the animation's own matrices and seen through the game's
// view, the frames grow out of a glint, are largest after the pop and thin back to the glint,
// stay in their player's top corner of the screen and read "1UP" the right way up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../../../tools/content/extra_life_model_pack.h"
#include "src/framework/pack_models_fixture.h"
#include "extra_life_model_content.h"
#include "framework_services.h"
#include "game_state.h"
#include "hud_display.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "panel_model_content.h"
#include "resource_queue.h"
#include "task_tree.h"
#include "word_target.h"

namespace {

// Every model the animation asked the bank for, and whether the bank could draw it then,
// with the matrix it was drawn with.
struct Draw {
    u32 model;
    bool drawable;
    f32 m[16];
};
std::vector<Draw> g_draws;
void record_draw(const char*, u32 model, f32) {
    Draw d{ model, model_get_handle(model) != nullptr, {} };
    std::memcpy(d.m, matrix_top(), sizeof d.m);
    g_draws.push_back(d);
}

class ExtraLife : public wqtest::PackModels {
protected:
    void SetUp() override {
        PackModels::SetUp();
        matrix_init_stack(matrix_stack_capacity);
        task_free_all();
        task_start_tree(nullptr);
        g_draws.clear();
        model_bank_set_draw_watch_for_test(record_draw);
    }
    void TearDown() override {
        model_bank_set_draw_watch_for_test(nullptr);
        task_free_all();
        task_release_all();
        PackModels::TearDown();
    }
    // Both players' animations to their end, as the HUD starts them when a gauge fills.
    static void run_both() {
        hud_extra_life_anim_start(0);
        hud_extra_life_anim_start(1);
        for (u32 f = 0; f < 60; ++f) task_run_tree(task_get_root());
    }
};

TEST_F(ExtraLife, EveryFrameOfBothPlayersIsInTheGroupTheWordLayerLoads) {
    target_stage_setup();
    run_both();
    ASSERT_EQ(g_draws.size(), 2 * extra_life_frame_count);
    std::vector<u32> missing;
    for (const Draw& d : g_draws)
        if (!d.drawable) missing.push_back(d.model);
    EXPECT_TRUE(missing.empty()) << missing.size() << " frames missing, the first " << missing.front();
    EXPECT_EQ(std::count_if(g_draws.begin(), g_draws.end(), [](const Draw& d) { return d.model == 4621; }), 2)
        << "player 0's last frame is player 1's first";
}

// Where a frame's vertices land on the 640 x 480 screen, through the matrix it was drawn with
// and the game's view (640 pixels a unit at depth 1).
struct Screen {
    struct Point {
        f32 x, y;
    };
    std::vector<Point> points;   // three a triangle
    f32 left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    f32 height() const { return points.empty() ? 0 : bottom - top; }
    bool covers(f32 x, f32 y) const {
        for (std::size_t i = 0; i + 2 < points.size(); i += 3) {
            const Point& a = points[i];
            const Point& b = points[i + 1];
            const Point& c = points[i + 2];
            const f32 d1 = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
            const f32 d2 = (c.x - b.x) * (y - b.y) - (c.y - b.y) * (x - b.x);
            const f32 d3 = (a.x - c.x) * (y - c.y) - (a.y - c.y) * (x - c.x);
            if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
        }
        return false;
    }
};
constexpr f32 kFocal = 640.0f;

// The parts of a drawn frame whose colour is `colour` (all parts when null), on screen.
Screen on_screen(const Draw& d, const f32* colour = nullptr) {
    Screen s;
    const wqcontent::ModelPlan plan = wqcontent::extraLifeModelPlan(d.model - extra_life_model_base[0]);
    for (const wqcontent::ModelPart& part : plan.parts) {
        if (colour && (part.colour[1] != colour[0] || part.colour[2] != colour[1] || part.colour[3] != colour[2])) continue;
        for (const wqcontent::ModelBlock& block : part.blocks)
            for (const wqcontent::ModelVertex& v : block.vertices) {
                const f32 x = v.x * d.m[0] + v.y * d.m[4] + v.z * d.m[8] + d.m[12];
                const f32 y = v.x * d.m[1] + v.y * d.m[5] + v.z * d.m[9] + d.m[13];
                const f32 z = v.x * d.m[2] + v.y * d.m[6] + v.z * d.m[10] + d.m[14];
                const Screen::Point p{ 320 + kFocal * x / -z, 240 - kFocal * y / -z };
                s.points.push_back(p);
                s.left = std::min(s.left, p.x), s.right = std::max(s.right, p.x);
                s.top = std::min(s.top, p.y), s.bottom = std::max(s.bottom, p.y);
            }
    }
    return s;
}

TEST_F(ExtraLife, FramesPopInGlowAndThinAwayInTheirPlayersTopCornerReadingUpright) {
    run_both();
    ASSERT_EQ(g_draws.size(), 2 * extra_life_frame_count);
    // Each player's frames in order, told apart by the side they are drawn on.
    std::vector<Draw> frames[2];
    for (const Draw& d : g_draws) frames[d.m[12] < 0 ? 0 : 1].push_back(d);
    const f32 side[2][2] = { { 0, 200 }, { 440, 640 } };
    for (u32 p = 0; p < 2; ++p) {
        ASSERT_EQ(frames[p].size(), extra_life_frame_count) << p;
        for (u32 f = 0; f < extra_life_frame_count; ++f) {
            const Screen s = on_screen(frames[p][f]);
            if (s.height() < 1) continue;
            // On screen, on the player's side, above the combo counter (y 108).
            EXPECT_GE(s.top, 0) << p << "/" << f;
            EXPECT_LT(s.bottom, 100) << p << "/" << f;
            EXPECT_GE(s.left, side[p][0]) << p << "/" << f;
            EXPECT_LE(s.right, side[p][1]) << p << "/" << f;
        }
        // A glint at either end (the shared model ends one run and starts the other, and the
        // duels' trails fly it), large after the pop, as large as it lasts while it hangs
        // there, a line as it goes.
        struct Size { u32 frame; f32 at_least, at_most; };
        const Size sizes[] = { { 0, 10, 25 }, { 3, 20, 45 }, { 6, 40, 65 }, { 15, 40, 65 },
                               { 25, 40, 65 }, { 46, 2, 15 }, { 50, 10, 25 } };
        for (const Size& c : sizes) {
            const f32 h = on_screen(frames[p][c.frame]).height();
            EXPECT_GE(h, c.at_least) << p << " frame " << c.frame;
            EXPECT_LE(h, c.at_most) << p << " frame " << c.frame;
        }
    }

    // The letters of frame 20, sampled at their font pixels' centres on screen, are the font's
    // "1UP" from its top row down and left to right.
    std::vector<std::string> expected(7);
    for (u32 k = 0; extra_life_text[k]; ++k)
        for (u32 row = 0; row < 7; ++row)
            expected[row] += std::string(k ? "." : "") + wqcontent::pixelGlyph(extra_life_text[k])->rows[row];
    // The '1' leaves the first column dark: the letters' extent starts at the first lit one.
    std::size_t first = std::string::npos, last = 0;
    for (const std::string& r : expected) {
        if (r.find('#') == std::string::npos) continue;
        first = std::min(first, r.find('#'));
        last = std::max(last, r.rfind('#'));
    }
    for (std::string& r : expected) r = r.substr(first, last - first + 1);
    for (u32 p = 0; p < 2; ++p) {
        const Screen letters = on_screen(frames[p][20], extra_life_letter_colour);
        const u32 cols = u32(expected[0].size());
        const f32 w = (letters.right - letters.left) / f32(cols), h = letters.height() / 7;
        ASSERT_GT(w, 2.0f);
        EXPECT_NEAR(w, h, 0.01f) << "square font pixels";
        std::vector<std::string> seen(7);
        for (u32 row = 0; row < 7; ++row)
            for (u32 col = 0; col < cols; ++col)
                seen[row] += letters.covers(letters.left + (f32(col) + 0.5f) * w, letters.top + (f32(row) + 0.5f) * h) ? '#' : '.';
        EXPECT_EQ(seen, expected) << "player " << p;
    }
}

} // namespace
