// What the HUD shows of the meters, against a recording of the model and picture draws: the
// combo counter's pop, break and three digits, the gauges' bars, the extra life at the 28th
// word with its animation, and the grade marks with the speed figure.
#include "typing_play_fixture.h"

#include "hud_display.h"
#include "game_update.h"
#include "hud_meter.h"
#include "model_bank.h"

using namespace play_test;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new HeapEnvironment);

// A model draw as it reached the bank: the model, its alpha and the matrix it was drawn with.
struct ModelDraw {
    u32 model;
    f32 alpha;
    f32 m[16];
};
std::vector<ModelDraw> g_models;
void record_model(const char* name, u32 model, f32 alpha) {
    if (std::string(name) != "model_draw_alpha") return;
    ModelDraw d{ model, alpha, {} };
    matrix_get(d.m);
    g_models.push_back(d);
}

std::vector<u32> models_drawn() {
    std::vector<u32> ids;
    for (const ModelDraw& d : g_models) ids.push_back(d.model);
    return ids;
}

struct Hud : Play {
    hud_placement scratch{};
    Hud() {
        model_bank_set_draw_watch_for_test(record_model);
        g_models.clear();
        g_focal_scale = 300.0f;
        hud_meter_reset(0);
        hud_meter_reset(1);
        matrix_init_stack(8);
    }
    ~Hud() { model_bank_set_draw_watch_for_test(nullptr); }
    // One frame of the counter; returns the models it drew.
    std::vector<u32> counter(u32 player) {
        g_models.clear();
        hud_combo_counter_draw(&scratch, player);
        return models_drawn();
    }
};

TEST(HudCombo, ANewCountPopsWithAGlowForSixteenFramesAndACue) {
    Hud hud;
    g_typing_combo[0] = 5;
    EXPECT_EQ(hud.counter(0), std::vector<u32>({ 7463, 7479, 7464 })) << "label, units 5, tens 0";
    EXPECT_EQ(cue_count(0x3616A9), 1u);
    // The glow draws at half the plain draw's unit: its translation is 0.1 x the placement.
    EXPECT_FLOAT_EQ(g_models[0].m[14], 0.1f * -30.0f);
    for (u32 f = 2; f <= 15; ++f) hud.counter(0);
    hud.counter(0);
    EXPECT_FLOAT_EQ(g_models[0].m[14], 0.2f * -30.0f) << "the 17th frame is plain";
    EXPECT_EQ(cue_count(0x3616A9), 1u);
}

TEST(HudCombo, ABreakAtFiveBlinksTheEndedMarkUntilTheEightiethFrameThenShows00) {
    Hud hud;
    g_typing_combo[0] = 5;
    for (u32 f = 0; f < 20; ++f) hud.counter(0);
    g_typing_combo[0] = 0;
    for (s32 n = 1; n < 80; ++n) {
        const std::vector<u32> drawn = hud.counter(0);
        // 8 frames on, 8 off, counted down from 80.
        if ((80 - n) & 8) {
            EXPECT_EQ(drawn, std::vector<u32>({ 7431 })) << "frame " << n;
        } else {
            EXPECT_TRUE(drawn.empty()) << "frame " << n;
        }
    }
    EXPECT_EQ(hud.counter(0), std::vector<u32>({ 7463, 7474, 7464 })) << "the 80th frame shows 00";
    EXPECT_FLOAT_EQ(g_models[0].m[14], 0.2f * -30.0f) << "plain, no pop";
}

TEST(HudCombo, ThreeDigitsShiftTheUnitsAndCapAt999) {
    struct Case { s32 combo; u32 player; std::vector<u32> models; };
    const Case cases[] = {
        { 123, 0, { 7463, 7465, 7476, 7477 } },
        { 5000, 1, { 7463, 7473, 7483, 7483 } },
    };
    for (const Case& c : cases) {
        Hud hud;
        g_typing_combo[c.player] = c.combo;
        for (u32 f = 0; f < 20; ++f) hud.counter(c.player);   // past the pop: plain draws
        EXPECT_EQ(hud.counter(c.player), c.models) << c.combo;
        const f32 k = -30.0f / g_focal_scale;
        const f32 base = (c.player == 0 ? 224.0f : -212.0f) * k - (c.player == 1 ? 1.15f : 0.0f);
        EXPECT_FLOAT_EQ(g_models[0].m[12], 0.2f * base) << c.combo;
        EXPECT_FLOAT_EQ(g_models[3].m[12], 0.2f * (base + 1.15f)) << "the units move right, " << c.combo;
    }
}

TEST(HudGauge, TheComboGaugeGivesALifeAtThe28thWordAndTheAnimationRuns51Frames) {
    Hud hud;
    g_max_lives = 5;
    g_players[0].lives = 2;
    for (s32 word = 1; word <= 27; ++word) {
        g_typing_combo[0] = word;
        for (u32 f = 0; f < 70; ++f) hud_combo_gauge_draw(&hud.scratch, 0);
    }
    // The bars: frame, target and shown, the last two scaled in x by their share of 400.
    g_models.clear();
    hud_combo_gauge_draw(&hud.scratch, 0);
    ASSERT_EQ(models_drawn(), std::vector<u32>({ 7308, 7307, 7306 }));
    const f32 unit_x = 0.2f * (1.0f / 2.5f);
    EXPECT_FLOAT_EQ(g_models[1].m[0], unit_x * 378.0f / 400.0f);
    EXPECT_FLOAT_EQ(g_models[0].m[0], unit_x);
    EXPECT_EQ(g_players[0].lives, 2);
    EXPECT_EQ(task_get_root()->first_pre, nullptr) << "no animation yet";

    g_typing_combo[0] = 28;
    g_models.clear();
    hud_combo_gauge_draw(&hud.scratch, 0);
    EXPECT_FLOAT_EQ(g_models[1].m[0], unit_x * 400.0f / 400.0f) << "the target jumps";
    EXPECT_FLOAT_EQ(g_models[2].m[0], unit_x * (378.0f + 22.0f / 60.0f) / 400.0f) << "the shown bar fills over 60 frames";
    u32 frames = 1;
    while (g_players[0].lives == 2 && frames < 100) {
        hud_combo_gauge_draw(&hud.scratch, 0);
        ++frames;
    }
    EXPECT_EQ(g_players[0].lives, 3) << "406 capped at 400 fills the gauge";
    EXPECT_FLOAT_EQ(g_meter_capacity[0], 500.0f);

    // The animation task draws models 4571..4621, one a frame, and sounds at its 16th frame.
    g_calls.clear();
    g_models.clear();
    for (u32 f = 0; f < 60; ++f) hud.frame();
    ASSERT_EQ(g_models.size(), 51u);
    for (u32 i = 0; i < 51; ++i) EXPECT_EQ(g_models[i].model, 4571 + i);
    EXPECT_FLOAT_EQ(g_models[0].m[12], 0.1f * -18.79f);
    EXPECT_FLOAT_EQ(g_models[0].m[13], 1.597f);
    EXPECT_EQ(cue_count(0x3B17A9), 1u);
    EXPECT_EQ(task_get_root()->first_pre, nullptr) << "the animation ended";
}

TEST(HudDigits, TwoDigitsAndTheTimelineBar) {
    struct Case { s32 value; u32 force_tens; std::vector<u32> models; };
    const Case cases[] = {
        { 7, 0, { 7481 } }, { 7, 1, { 7464, 7481 } }, { 42, 0, { 7468, 7476 } },
        { 150, 0, { 7473, 7483 } },   // one leading digit model a tens digit: capped at 99
        { -3, 0, { 7474 } },
    };
    for (const Case& c : cases) {
        Hud hud;
        hud_placement p{};
        hud_placement_at(&p, 0, 0);
        hud_draw_two_digits(&p, c.value, 0, c.force_tens);
        EXPECT_EQ(models_drawn(), c.models) << c.value;
    }
    Hud hud;
    hud_draw_gauge_model(50.0f);
    ASSERT_EQ(models_drawn(), std::vector<u32>({ 7306 }));
    EXPECT_FLOAT_EQ(g_models[0].m[0], 0.2f / 2.5f * 0.5f);
    EXPECT_EQ(task_get_root()->first_pre, nullptr);
    hud_draw_gauge_model(100.0f);
    EXPECT_NE(task_get_root()->first_pre, nullptr) << "a full bar starts player 0's extra-life animation";
}

TEST(HudGrade, MarksByGradeAndTheSpeedFigureOfTheSpeedLesson) {
    struct Case { s32 grade; f32 player; std::vector<u32> models; };
    const Case cases[] = {
        { 0, 0, { 7073, 7487, 7493 } },
        { 2, 1, { 7081, 7487, 7489 } },
        { 6, 0, { 7073 } },           // finished without a grade
        { -1, 0, { 7073 } },          // outside the table: no grade
        { 9, 1, { 7081 } },
    };
    for (const Case& c : cases) {
        Hud hud;
        g_models.clear();
        hud_placement p = { 1.0f, 2.0f, -30.0f, 1.0f, 1.0f, c.player, 1.0f, 1.0f };
        hud_grade_mark_draw(&p, c.grade, 50);
        EXPECT_EQ(models_drawn(), c.models) << c.grade;
        // The base is drawn a little nearer and at three quarters of the scale.
        EXPECT_FLOAT_EQ(g_models[0].m[14], 0.2f * (-30.0f - 0.01f)) << c.grade;
        EXPECT_FLOAT_EQ(g_models[0].m[10], 0.2f * 0.75f / 2.5f) << c.grade;
        EXPECT_EQ(p.z, -30.0f) << "restored";
    }
}

TEST(HudGrade, TheSpeedFigureIsCentredOnItsDigits) {
    struct Case { s32 speed; u32 frame; std::vector<f64> pictures; std::vector<f64> xs; };
    // x = 320 - 6 * 300 / -30 + (1 - 1) * 32 = 380; digits 15 apart; a missing digit moves 7.5 left.
    const Case cases[] = {
        { 123, 2, { 3942 + 4, 3942 + 8, 3942 + 12 }, { 380, 395, 410 } },
        { 123, 3, { 3945 + 4, 3945 + 8, 3945 + 12 }, { 380, 395, 410 } },
        { 85, 2, { 3943 + 32, 3943 + 20 }, { 372.5, 387.5 } },
        { 7, 2, { 3944 + 28 }, { 365 } },
    };
    for (const Case& c : cases) {
        Hud hud;
        g_stage = 9;
        g_area = 1;
        g_frame_count = c.frame;
        hud_placement p = { 6.0f, -6.0f, -30.0f, 1.0f, 1.0f, 0, 1.0f, 1.0f };
        g_calls.clear();
        hud_grade_mark_draw(&p, 1, c.speed);
        EXPECT_TRUE(g_models.empty()) << "no base, no grade models";
        std::vector<f64> pictures, xs;
        for (const call& k : g_calls)
            if (k.name == "sprite_draw_params") {
                pictures.push_back(k.args[0]);
                xs.push_back(k.args[1]);
                EXPECT_EQ(k.args[2], 300.0 * -6.0 / -30.0 + 200.0);
                EXPECT_FLOAT_EQ(f32(k.args[7]), 0.99f) << "alpha at most 0.99";
            }
        EXPECT_EQ(pictures, c.pictures) << c.speed;
        EXPECT_EQ(xs, c.xs) << c.speed;
    }
}

} // namespace
