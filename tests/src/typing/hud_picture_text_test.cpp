// Picture text, the shared gauge, the sound repeat and the tile backdrop, against a recording
// of the picture draws and sound cues.
#include "typing_play_fixture.h"

#include "hud_picture_text.h"
#include "light_faders.h"

using namespace play_test;

namespace {

// Checks HUD drawing and sound through their side effects: each test sets globals, calls a draw
// function or steps frames through Play, then reads the draws and cues recorded in g_calls. The
// record keeps growing until it is cleared, so a test clears it before a step it wants to measure
// alone. Gauge and sound tests also look at the task tree, where a null first_pre under the root
// means that the task has ended.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new HeapEnvironment);

// Returns copies in call order, so an index is the draw order and the result outlives a later
// g_calls.clear().
std::vector<call> calls_named(const char* name) {
    std::vector<call> out;
    for (const call& c : g_calls)
        if (c.name == name) out.push_back(c);
    return out;
}

TEST(HudText, CharactersTakeTheirPicturesAndOthersOnlyAdvance) {
    struct Case { char c; u32 picture; };
    const Case cases[] = {
        { '0', 1855 }, { '9', 1864 }, { 'A', 1865 }, { 'B', 1867 }, { 'I', 1880 }, { 'S', 1894 }, { 'T', 1921 },
        { 'Z', 1927 }, { 'a', 1895 }, { 'z', 1920 }, { '!', 1868 }, { '\'', 1866 }, { ',', 1884 }, { '-', 1870 },
        { '.', 1890 }, { '?', 1879 }, { '~', 1872 }, { ' ', 0 }, { '@', 0 }, { '\x82', 0 },
    };
    for (const Case& c : cases) EXPECT_EQ(hud_text_picture(c.c), c.picture) << c.c;

    Play play;
    hud_draw_text_centred(10.0f, 50.0f, "A b!");
    const std::vector<call> drawn = calls_named("sprite_draw");
    ASSERT_EQ(drawn.size(), 3u) << "the space only advances";
    // The first argument is an offset from screen centre 320. Four characters of 11.2 pixels are
    // 44.8 wide, so the text starts at 320 - 22.4 + 10 = 307.6; the space still counts towards the
    // width.
    const f32 start = 320.0f - 11.2f * 4 / 2 + 10.0f;
    const f64 pictures[3] = { 1865, 1896, 1868 };
    // The space holds position 1, so b lands at 330.0 and the mark at 341.2.
    const f32 xs[3] = { start, start + 2 * 11.2f, start + 3 * 11.2f };
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(drawn[i].args[0], pictures[i]);
        EXPECT_FLOAT_EQ(f32(drawn[i].args[1]), xs[i]);
        EXPECT_EQ(drawn[i].args[2], 50.0);
        EXPECT_FLOAT_EQ(f32(drawn[i].args[4]), 0.7f);
        EXPECT_EQ(drawn[i].args[7], 0.0) << "flags";
    }
    g_calls.clear();
    hud_draw_text_colored(0.0f, 20.0f, "Z", 1.0f, 0.5f, 0.0f);
    ASSERT_EQ(calls_named("sprite_draw").size(), 1u);
    EXPECT_EQ(calls_named("sprite_draw")[0].args[7], f64(0x2000)) << "drawn with the tint";
    EXPECT_EQ(g_render.tint[1], g_light_state.tint_green) << "the scene's tint is back";

    g_calls.clear();
    hud_draw_text_lines(100.0f, 30.0f, "ab\nc");
    const std::vector<call> lines = calls_named("sprite_draw");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FLOAT_EQ(f32(lines[1].args[1]), 111.2f);
    EXPECT_EQ(lines[2].args[1], 100.0) << "a line feed returns to x";
    EXPECT_EQ(lines[2].args[2], 54.0) << "24 pixels down";
}

// One frame of the tree; returns the frame picture's draw, or null when the bar is not drawn.
struct GaugeFrame {
    bool drawn = false;
    // Both stay 0 when their picture is not drawn in the frame: 350 gives the scale, 351 the
    // trail's x.
    f64 filled_scale = 0, trail_x = 0;
};
GaugeFrame gauge_frame(Play& play) {
    // Clearing first limits the record to one frame. The draws stay in g_calls after the return,
    // so a caller can inspect them further.
    g_calls.clear();
    play.frame();
    GaugeFrame f;
    for (const call& c : calls_named("sprite_draw")) {
        if (c.args[0] == 353) f.drawn = true;
        if (c.args[0] == 350) f.filled_scale = c.args[4];
        if (c.args[0] == 351) f.trail_x = c.args[1];
    }
    return f;
}

TEST(HudGauge, ANewGaugeFillsInAHundredFramesAndALossTrailsSlowly) {
    Play play;
    hud_spawn_shared_gauge(320.0f, 40.0f);
    EXPECT_EQ(g_boss_gauge, 1.0f);
    GaugeFrame f;
    for (u32 i = 1; i <= 50; ++i) f = gauge_frame(play);
    EXPECT_NEAR(f.filled_scale, 10.8 * 0.5, 1e-4);
    // The bar's left edge is 320 - 86.4 = 233.6 and its full width 172.8, so at half full the
    // trail's end sits at 320, level with the fill.
    EXPECT_NEAR(f.trail_x, 320.0 - 86.4 + 172.8 * 0.5, 1e-3) << "no trail while filling";
    for (u32 i = 51; i <= 100; ++i) f = gauge_frame(play);
    EXPECT_NEAR(f.filled_scale, 10.8, 1e-4) << "full after 100 frames";
    ASSERT_TRUE(f.drawn);
    // The frame picture, centred on x at y + 8.
    for (const call& c : calls_named("sprite_draw"))
        if (c.args[0] == 353) {
            EXPECT_EQ(c.args[1], 320.0);
            EXPECT_EQ(c.args[2], 48.0);
            EXPECT_FLOAT_EQ(f32(c.args[4]), 0.72f);
        }

    g_boss_gauge = 0.5f;
    f = gauge_frame(play);
    EXPECT_FLOAT_EQ(f32(f.filled_scale), 10.8f * 0.5f) << "a loss shows at once";
    const f64 left = 320.0 - 86.4;
    // The trail falls by 0.001 a frame while the fill jumps straight to 0.5: one frame after the
    // loss it stands at 0.999.
    EXPECT_NEAR(f.trail_x, left + 172.8 * 0.999, 1e-3) << "the trail starts at the old value";
    // Nine more frames make ten since the loss, hence 0.990.
    for (u32 i = 0; i < 9; ++i) f = gauge_frame(play);
    EXPECT_NEAR(f.trail_x, left + 172.8 * 0.990, 1e-3);

    g_boss_gauge = -1.0f;
    gauge_frame(play);
    EXPECT_EQ(task_get_root()->first_pre, nullptr) << "-1 removes the bar";
}

TEST(HudGauge, AnEmptyGaugeBlinksFor120FramesAndEndsEvenIfItRisesAgain) {
    for (const bool rises : { false, true }) {
        Play play;
        hud_spawn_shared_gauge(100.0f, 10.0f);
        g_boss_gauge = 0.0f;
        // The counter is one ahead of n, so the first dark run is short: frames 1 to 3 are off, 4
        // to 8 on, 9 to 13 off.
        for (u32 n = 1; n < 120; ++n) {
            // Refilling in the middle of the blink must change neither the rhythm nor the end.
            if (rises && n == 30) g_boss_gauge = 0.5f;
            const GaugeFrame f = gauge_frame(play);
            // 5 frames off, 5 on, by the counter after its step.
            EXPECT_EQ(f.drawn, (n + 1) % 10 >= 5) << "frame " << n << (rises ? " (risen)" : "");
            ASSERT_NE(task_get_root()->first_pre, nullptr) << "frame " << n;
        }
        const GaugeFrame last = gauge_frame(play);
        EXPECT_FALSE(last.drawn);
        EXPECT_EQ(task_get_root()->first_pre, nullptr) << "gone on the 120th frame" << (rises ? " (risen)" : "");
    }
}

TEST(HudSoundRepeat, PlaysCountTimesIntervalFramesApart) {
    struct Case { u16 count; u16 interval; std::vector<u32> frames; u32 task_frames; };
    const Case cases[] = {
        { 3, 4, { 0, 4, 8 }, 9 },
        { 1, 5, { 0 }, 1 },           // its task ends on its first update
        { 0, 5, {}, 0 },              // nothing, and no task
        { 3, 0, { 0, 1, 2 }, 3 },     // an interval of 0 plays every frame
    };
    constexpr u32 cue = 0x1234A9;
    for (const Case& c : cases) {
        Play play;
        hud_sound_repeat(cue, c.count, c.interval);
        std::vector<u32> frames;
        // Frame 0 is the call itself: the first play happens at once, before the task has run.
        if (cue_count(cue)) frames.push_back(0);
        u32 task_frames = 0;
        for (u32 f = 1; f <= 20; ++f) {
            // Sampled before the step, so the frame in which the task ends still counts. With 3
            // plays 4 apart the last is in frame 8 and the task ends in frame 9.
            if (task_get_root()->first_pre) task_frames = f;
            g_calls.clear();
            play.frame();
            // One entry per cue, so a double play within a frame would show up as a repeated
            // number.
            for (u32 i = 0; i < cue_count(cue); ++i) frames.push_back(f);
        }
        EXPECT_EQ(frames, c.frames) << c.count << "," << c.interval;
        EXPECT_EQ(task_frames, c.task_frames) << c.count << "," << c.interval;
    }
}

TEST(HudSoundRepeat, ASkipStopsThePendingPlays) {
    for (u32* skip : { &g_event_skip, &g_skip_prompt_used }) {
        Play play;
        // Unskipped, the plays would fall in frames 0, 2, 4, 6 and 8, so after one frame four are
        // pending and the ten frames below would cover them.
        hud_sound_repeat(0x77A9, 5, 2);
        play.frame();
        *skip = 1;
        g_calls.clear();
        for (u32 f = 0; f < 10; ++f) play.frame();
        *skip = 0;
        EXPECT_EQ(cue_count(0x77A9), 0u);
        EXPECT_EQ(task_get_root()->first_pre, nullptr);
    }
}

TEST(HudBackdrop, TwentyTilesInFourRowsOfFive) {
    Play play;
    hud_draw_tile_backdrop();
    const std::vector<call> drawn = calls_named("sprite_draw_params");
    ASSERT_EQ(drawn.size(), 20u);
    for (u32 i = 0; i < 20; ++i) {
        // The first two tiles have pictures of their own; from the third on they run from 2395 to
        // 2412.
        const f64 picture = i == 0 ? 2383 : i == 1 ? 2388 : 2393 + i;
        EXPECT_EQ(drawn[i].args[0], picture) << i;
        EXPECT_EQ(drawn[i].args[1], 128.0 * (i % 5)) << i;
        // Integer division picks the row: tile 7 is in column 2 of row 1, at 256, 128.
        EXPECT_EQ(drawn[i].args[2], 128.0 * (i / 5)) << i;
        EXPECT_FLOAT_EQ(f32(drawn[i].args[3]), 0.9999f);
        EXPECT_EQ(drawn[i].args[7], 1.0) << "alpha";
        EXPECT_EQ(drawn[i].args[9], 5.0) << "flags";
    }
}

} // namespace
