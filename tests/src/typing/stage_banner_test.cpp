// The stage banner frame by frame, against a recording of the picture draws and sound cues:
// the light's fall and rise, the four parts and their cue, game mode 7's pictures and game
// mode 4's empty banner.
#include "typing_play_fixture.h"

#include "light_faders.h"
#include "stage_banner.h"

using namespace play_test;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new HeapEnvironment);

struct BannerFrame {
    u32 result = 0;
    f32 tint[3] = {};
    std::vector<call> uv;       // sprite_draw_uv calls
    std::vector<call> params;   // sprite_draw_params calls
    u32 cues = 0;
};

// Steps the banner until it reports its end (at most `limit` calls), one record per call.
std::vector<BannerFrame> run_banner(u32 picture, const sprite_params* record, u32 limit = 400) {
    std::vector<BannerFrame> frames;
    for (u32 i = 0; i < limit; ++i) {
        g_calls.clear();
        BannerFrame f;
        f.result = hud_stage_title_step(picture, record);
        f.tint[0] = g_light_state.tint_red, f.tint[1] = g_light_state.tint_green, f.tint[2] = g_light_state.tint_blue;
        for (const call& c : g_calls) {
            if (c.name == "sprite_draw_uv") f.uv.push_back(c);
            if (c.name == "sprite_draw_params") f.params.push_back(c);
        }
        f.cues = cue_count(banner_cue);
        frames.push_back(f);
        if (f.result) break;
    }
    return frames;
}

void set_tint(f32 r, f32 g, f32 b) {
    g_light_state.tint_red = r, g_light_state.tint_green = g, g_light_state.tint_blue = b;
}

TEST(StageBanner, DimsShowsFourPartsWithItsCueAndBrightensOver180Frames) {
    Play play;
    set_tint(1.0f, 0.7f, 0.4f);
    hud_stage_fade_prepare();
    EXPECT_EQ(g_banner_frame, 0);
    const std::vector<BannerFrame> frames = run_banner(3441, nullptr);
    ASSERT_EQ(frames.size(), 180u) << "frames 0..179, the end told with the last";
    for (u32 t = 0; t < 180; ++t) EXPECT_EQ(frames[t].result, t == 179 ? 1u : 0u) << t;

    // Down by (tint - 0.4) / 30 in each of frames 0..29, up again in 151..179: one step short.
    const f32 start[3] = { 1.0f, 0.7f, 0.4f };
    for (u32 c = 0; c < 3; ++c) {
        const f32 step = (start[c] - 0.4f) / 30;
        EXPECT_NEAR(frames[0].tint[c], start[c] - step, 1e-5) << c;
        EXPECT_NEAR(frames[29].tint[c], 0.4f, 1e-5) << c;
        EXPECT_EQ(frames[150].tint[c], frames[29].tint[c]) << "held while the picture shows, " << c;
        EXPECT_NEAR(frames[179].tint[c], 0.4f + 29 * step, 1e-5) << c;
    }
    EXPECT_LT(frames[179].tint[0], 1.0f) << "29 steps up after 30 down";

    for (u32 t = 0; t < 180; ++t) {
        const BannerFrame& f = frames[t];
        const bool shown = t >= 30 && t <= 150;
        ASSERT_EQ(f.uv.size(), shown ? 4u : 0u) << t;
        EXPECT_EQ(f.cues, t == 30 ? 1u : 0u) << t;
        for (u32 k = 0; k < f.uv.size(); ++k) {
            // picture, x, y, depth, scale x, scale y, u0, v0, u1, v1, colour, alpha, blend, flags
            const std::vector<f64> expected = { f64(3441 + k), 128.0 * (k + 1), 360, 1, 1, 1, 0, 0, f64(0.999f),
                                                f64(0.999f), 1, 1, -1, 10 };
            EXPECT_EQ(f.uv[k].args, expected) << "frame " << t << " part " << k;
        }
    }
}

TEST(StageBanner, GameMode7ShowsItsOwnPicturesAndARecordIsDrawnAsGiven) {
    struct Case { u32 picture; u32 mode; u32 shown; };
    const Case cases[] = {
        { 3348, 7, 3512 }, { 3441, 7, 3520 }, { 3934, 7, 3528 }, { 4096, 7, 3536 }, { 4109, 7, 3544 },
        { 3441, 0, 3441 }, { 1000, 7, 1000 },   // other modes and other pictures unchanged
    };
    for (const Case& c : cases) {
        Play play;
        g_game_mode = c.mode;
        hud_stage_fade_prepare();
        const std::vector<BannerFrame> frames = run_banner(c.picture, nullptr);
        ASSERT_EQ(frames.size(), 180u);
        ASSERT_EQ(frames[90].uv.size(), 4u);
        EXPECT_EQ(frames[90].uv[0].args[0], f64(c.shown)) << c.picture << " in mode " << c.mode;
        EXPECT_EQ(frames[90].uv[3].args[0], f64(c.shown + 3));
    }

    Play play;
    sprite_params record{};
    record.picture = 777;
    record.x = 11.0f;
    record.y = 22.0f;
    record.alpha = 0.5f;
    record.flags = 3;
    hud_stage_fade_prepare();
    const std::vector<BannerFrame> frames = run_banner(3441, &record);
    ASSERT_EQ(frames.size(), 180u);
    for (u32 t = 0; t < 180; ++t) {
        EXPECT_TRUE(frames[t].uv.empty()) << t;
        ASSERT_EQ(frames[t].params.size(), t >= 30 && t <= 150 ? 1u : 0u) << t;
    }
    EXPECT_EQ(frames[30].params[0].args, (std::vector<f64>{ 777, 11, 22, 0, 0, 0, 0, 0.5, 0, 3 }));
    EXPECT_EQ(frames[30].cues, 1u);
}

TEST(StageBanner, GameMode4DrawsNothingAndIsOverAtTheFirstStep) {
    Play play;
    g_game_mode = 4;
    set_tint(0.9f, 0.9f, 0.9f);
    hud_stage_fade_prepare();
    const std::vector<BannerFrame> frames = run_banner(3441, nullptr);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].result, 1u);
    EXPECT_TRUE(frames[0].uv.empty());
    EXPECT_EQ(frames[0].cues, 0u);
    EXPECT_EQ(frames[0].tint[0], 0.9f) << "the light is left alone";
    // Boss code calling a frame of its own counter in mode 4 gets nothing either.
    g_calls.clear();
    hud_stage_banner_frame(60, 3441, nullptr);
    EXPECT_TRUE(g_calls.empty());
}

} // namespace
