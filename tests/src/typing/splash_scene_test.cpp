// The splash scene as the game runs it from start-up: its picture's alpha frame by frame, its
// voice line, its blank last frames and its length, whatever the players press.
#include "src/framework/scene_fixture.h"

#include "splash_scene.h"

using namespace scene_test;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new HeapEnvironment);

using Splash = GameFixture;

struct SplashFrame {
    bool drawn = false;
    std::vector<f64> args;   // the sprite record as reported
    u32 voices = 0;
};

// Runs frames until the scene leaves the splash (at most `limit`), one record per run frame.
std::vector<SplashFrame> run_splash(u32 limit, bool press_keys) {
    std::vector<SplashFrame> frames;
    for (u32 i = 0; i < limit && g_scene == scene_splash; ++i) {
        if (press_keys && i % 7 == 0) type_key(i % 14 == 0 ? scan_enter : scan_escape);
        g_calls.clear();
        frame();
        SplashFrame f;
        for (const call& c : g_calls) {
            if (c.name == "sprite_draw_params" && c.args[0] == splash_picture) f.drawn = true, f.args = c.args;
            if (c.name == "sound_play_cue" && c.args[0] == splash_voice_cue) ++f.voices;
        }
        frames.push_back(f);
    }
    return frames;
}

TEST_F(Splash, FadesInHoldsWithItsVoiceFadesOutAndLastsExactly240Frames) {
    ASSERT_EQ(g_scene, u32(scene_splash));
    ASSERT_EQ(g_scene_state, 0u);
    frame();   // the set-up frame
    ASSERT_EQ(g_scene_state, 1u);
    ASSERT_EQ(g_scene_timer, splash_frames);

    const std::vector<SplashFrame> frames = run_splash(400, false);
    ASSERT_EQ(frames.size(), 240u) << "the route moves on after the 240th frame";
    EXPECT_EQ(g_scene, u32(scene_mode_select));

    for (u32 i = 0; i < frames.size(); ++i) {
        const u32 t = splash_frames - i;
        const SplashFrame& f = frames[i];
        EXPECT_EQ(f.voices, t == 180 ? 1u : 0u) << "t=" << t;
        if (t <= 4) {
            EXPECT_FALSE(f.drawn) << "nothing in the last 4 frames, t=" << t;
            continue;
        }
        ASSERT_TRUE(f.drawn) << "t=" << t;
        const f32 expected = t > 180 ? f32(240 - t) / 60 : t > 60 ? 1.0f : f32(t) / 60;
        EXPECT_FLOAT_EQ(f32(f.args[7]), expected) << "t=" << t;
        // picture, x, y, depth, scale x, scale y, colour, alpha, blend, flags
        EXPECT_EQ(f.args[1], 320.0);
        EXPECT_EQ(f.args[2], 240.0);
        EXPECT_EQ(f.args[3], 1.0);
        EXPECT_EQ(f.args[4], 1.0);
        EXPECT_EQ(f.args[5], 1.0);
        EXPECT_EQ(f.args[6], 0.0);
        EXPECT_EQ(f.args[8], -1.0);
        EXPECT_EQ(f.args[9], 10.0);
    }
    EXPECT_FLOAT_EQ(f32(frames[0].args[7]), 0.0f) << "the first frame is transparent";
    EXPECT_FLOAT_EQ(f32(frames[59].args[7]), 59.0f / 60.0f);
    EXPECT_EQ(frames[60].args[7], 1.0) << "full at t=180, the voice's frame";
}

TEST_F(Splash, KeysDoNotShortenIt) {
    frame();
    const std::vector<SplashFrame> frames = run_splash(400, true);
    EXPECT_EQ(frames.size(), 240u);
    EXPECT_EQ(g_scene, u32(scene_mode_select));
}

TEST(SplashAlpha, AFrameCountPastTheStartNeitherWrapsNorGoesNegative) {
    EXPECT_EQ(splash_alpha(400), 0.0f);
    EXPECT_EQ(splash_alpha(0), 0.0f);
    EXPECT_EQ(splash_alpha(120), 1.0f);
}

} // namespace
