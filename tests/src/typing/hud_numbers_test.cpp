// The HUD's numbers as a player sees them at 640 x 480: the pack's digit pictures and models
// put on the screen by the drawers' own sizes and matrices. Every score and combo digit stands
// at least 14 pixels tall, the 1 has its flag and foot, and the combo counter stays clear of
// the gauge above it.
#include "panel_draw_recorder.h"

#include <algorithm>
#include <cmath>

#include "../../../tools/content/panel_model_pack.h"
#include "../../../tools/content/picture_pack.h"
#include "hud_display.h"
#include "hud_meter.h"
#include "picture_content.h"

using namespace panel_test;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new HeapEnvironment);

constexpr f32 kMinDigitPixels = 14.0f;
constexpr f32 kClearPixels = 4.0f;   // between the combo digits and the gauge
// The game's projection (frame_present.cpp): 240 pixels over the tangent of half the view.
const f32 kFocal = f32(240.0 / std::tan(0.3586639));

const picture_def& hud_digit_def(u32 d) {
    for (const picture_group_def& g : picture_groups_defined)
        for (u32 k = 0; k < g.count; ++k)
            if (g.pictures[k].id == picture_hud_digit0 + d) return g.pictures[k];
    static const picture_def none{};
    return none;
}

// Rows and columns of a picture that hold the digit's ink.
struct Ink {
    int top = 1 << 20, bottom = -1, left = 1 << 20, right = -1;
    int height() const { return bottom - top + 1; }
    int width() const { return right - left + 1; }
};
Ink ink_of(const wqcontent::PictureCanvas& c) {
    Ink k;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.at(x, y) == wqcontent::kPictureDigit)
                k.top = std::min(k.top, y), k.bottom = std::max(k.bottom, y), k.left = std::min(k.left, x),
                k.right = std::max(k.right, x);
    return k;
}

TEST(HudNumbers, ScoreDigitsStandFourteenPixelsTallWithoutTouching) {
    Play play;
    g_calls.clear();
    g_standin_call_hook = record_call;
    g_game_mode = 0;
    g_players[0].state = player_state_playing;
    g_players[0].score = 1234567;
    player_score_panel_create();
    task_run_tree(task_get_root());
    g_standin_call_hook = nullptr;
    std::vector<call> digits;
    for (const call& c : g_calls)
        if (c.name == "sprite_draw" && c.args[0] >= f64(picture_hud_digit0) && c.args[0] < f64(picture_hud_digit0 + 10))
            digits.push_back(c);
    ASSERT_EQ(digits.size(), 7u) << "seven digits of player 0's score";
    for (u32 i = 0; i < digits.size(); ++i) {
        const call& c = digits[i];
        const u32 d = u32(c.args[0]) - picture_hud_digit0;
        EXPECT_EQ(d, (i + 1) % 10) << "1234567, highest first";
        const Ink ink = ink_of(wqcontent::drawPicture(hud_digit_def(d)));
        ASSERT_GE(ink.bottom, 0) << d;
        EXPECT_GE(f32(ink.height()) * f32(c.args[5]), kMinDigitPixels) << "digit " << d;
        if (i > 0) {
            const f32 advance = f32(c.args[1] - digits[i - 1].args[1]);
            EXPECT_GT(advance, f32(ink.width() + 2) * f32(c.args[4])) << "digit " << d << " touches the one before";
        }
    }

    // While the stage hides the players' HUD (a question's panel over the screen), the plate
    // slides away: no score once it is gone.
    const u32 flags = g_stage_flags;
    g_stage_flags |= 0x10;
    for (u32 f = 0; f < 30; ++f) task_run_tree(task_get_root());
    g_calls.clear();
    g_standin_call_hook = record_call;
    task_run_tree(task_get_root());
    g_stage_flags = flags;
    g_standin_call_hook = nullptr;
    for (const call& c : g_calls)
        EXPECT_FALSE(c.name == "sprite_draw" && c.args[0] >= f64(picture_hud_digit0) && c.args[0] < f64(picture_hud_digit0 + 10))
            << "a score digit drawn with the HUD hidden";
}

// A 1 that reads as a 1, not a stroke: a flag left of the stem's top and a foot wider than it.
TEST(HudNumbers, TheOneHasAFlagAndAFoot) {
    const wqcontent::PictureCanvas one = wqcontent::drawPicture(hud_digit_def(1));
    const Ink ink = ink_of(one);
    ASSERT_GE(ink.bottom, 0);
    auto row_width = [&](int y) {
        int n = 0;
        for (int x = 0; x < one.width(); ++x) n += one.at(x, y) == wqcontent::kPictureDigit;
        return n;
    };
    auto row_left = [&](int y) {
        for (int x = 0; x < one.width(); ++x)
            if (one.at(x, y) == wqcontent::kPictureDigit) return x;
        return one.width();
    };
    const int middle = (ink.top + ink.bottom) / 2;
    const int stem = row_width(middle), stem_left = row_left(middle);
    ASSERT_GT(stem, 0);
    int flag = one.width();
    for (int y = ink.top; y < middle; ++y) flag = std::min(flag, row_left(y));
    EXPECT_LT(flag, stem_left) << "no flag";
    EXPECT_GE(row_width(ink.bottom), 3 * stem) << "no foot";
}

// Screen boxes of models drawn through the HUD drawers' matrices (view space, the eye at 0).
struct Box {
    f32 left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    bool empty() const { return left >= right || top >= bottom; }   // the leading 0 has no shape
    // Closer than `gap` pixels counts as meeting: a digit that only touches the gauge still reads as one with it.
    bool meets(const Box& o, f32 gap) const {
        return left < o.right + gap && o.left < right + gap && top < o.bottom + gap && o.top < bottom + gap;
    }
};
std::vector<std::pair<u32, Box>> g_boxes;
void watch_hud(const char*, u32 model, f32) {
    const f32* m = matrix_top();
    Box b;
    auto take = [&](const wqcontent::ModelPlan& plan) {
        for (const wqcontent::ModelPart& part : plan.parts)
            for (const wqcontent::ModelBlock& block : part.blocks)
                for (const wqcontent::ModelVertex& v : block.vertices) {
                    const f32 x = v.x * m[0] + v.y * m[4] + v.z * m[8] + m[12];
                    const f32 y = v.x * m[1] + v.y * m[5] + v.z * m[9] + m[13];
                    const f32 z = v.x * m[2] + v.y * m[6] + v.z * m[10] + m[14];
                    const f32 sx = 320.0f + kFocal * x / -z, sy = 240.0f - kFocal * y / -z;
                    b.left = std::min(b.left, sx), b.right = std::max(b.right, sx);
                    b.top = std::min(b.top, sy), b.bottom = std::max(b.bottom, sy);
                }
    };
    for (const panel_model_def& def : panel_model_defs)
        if (def.model == model) take(wqcontent::panelOtherModel(def));
    g_boxes.push_back({ model, b });
}

bool is_digit(u32 model) {
    for (const panel_model_def& def : panel_model_defs)
        if (def.model == model)
            return def.kind == panel_model_kind::digit || def.kind == panel_model_kind::digit_lead;
    return false;
}

TEST(HudNumbers, ComboDigitsStandTallAndClearOfTheGauge) {
    for (const u32 player : { 0u, 1u }) {
        for (const s32 combo : { 0, 7, 41, 158 }) {
            Play play;
            matrix_init_stack(8);
            g_focal_scale = kFocal;
            model_bank_set_draw_watch_for_test(watch_hud);
            g_boxes.clear();
            hud_meter_reset(player);
            g_typing_combo[player] = combo;
            hud_placement scratch{};
            hud_combo_counter_draw(&scratch, player);
            hud_combo_gauge_draw(&scratch, player);
            model_bank_set_draw_watch_for_test(nullptr);
            Box gauge;
            for (const auto& [model, box] : g_boxes)
                if (model == hud_model_gauge_frame) gauge = box;
            ASSERT_FALSE(gauge.empty()) << player << " " << combo;
            u32 digits = 0;
            for (const auto& [model, box] : g_boxes) {
                if (!is_digit(model) || box.empty()) continue;
                ++digits;
                EXPECT_GE(box.bottom - box.top, kMinDigitPixels) << "player " << player << " combo " << combo;
                EXPECT_FALSE(box.meets(gauge, kClearPixels)) << "player " << player << " combo " << combo << ": digit " << model
                                                << " at " << box.top << ".." << box.bottom << ", gauge " << gauge.top
                                                << ".." << gauge.bottom;
            }
            EXPECT_EQ(digits, combo >= 100 ? 3u : combo >= 10 ? 2u : 1u) << combo;
        }
    }
}

} // namespace
