// Light and fog faders: the script's set, fade and stop commands on both lights (the words each
// selector takes, values stored in the record and the fader), the per-frame step with its
// truncated fog colours, and the fog range and tint that the light task hands the renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "light_faders.h"
#include "light_script_fixture.h"
#include "render_recorder.h"
#include "render_states.h"

namespace {

using lights_test::LightScript;
using lights_test::ref;
namespace rr = render_recorder;

using LightFaders = LightScript;

// One frame of the light task.
void frame() { light_task_update(nullptr); }

TEST_F(LightFaders, FogRedFadedByHalfStepsReadsTruncatedValuesAndEndsAt255) {
    load({ 0.5f }, { 33, 2, 255, ref(0) });
    light_create_task();
    EXPECT_EQ(step(), 4u);
    const light_fader& red = g_light_faders[light_fader_fog_red];
    EXPECT_EQ(red.active, 1u);
    EXPECT_EQ(red.current, 0.0f);
    EXPECT_EQ(red.target, 255.0f);
    std::vector<s32> seen = { g_light_state.fog_red };
    for (u32 i = 0; i < 6; ++i) {
        frame();
        seen.push_back(g_light_state.fog_red);
    }
    EXPECT_EQ(seen, (std::vector<s32>{ 0, 0, 1, 1, 2, 2, 3 }));
    for (u32 i = 6; i < 509; ++i) frame();
    EXPECT_EQ(red.active, 1u) << "509 frames";
    EXPECT_EQ(g_light_state.fog_red, 254);
    frame();
    EXPECT_EQ(red.active, 0u) << "510 frames";
    EXPECT_EQ(g_light_state.fog_red, 255);
    EXPECT_EQ(g_light_state.fog_green, 0) << "the other colours are not touched";
}

TEST_F(LightFaders, ASetDuringAFadeMovesItsValueAndTheFadeGoesOnTowardItsTarget) {
    load({ 1.0f, 0.125f, 0.25f }, { 33, 10, ref(0), ref(1), 32, 10, ref(2) });
    light_create_task();
    step();
    frame();
    EXPECT_FLOAT_EQ(g_light_state.tint_alpha, 0.825f);
    step();   // set tint alpha 0.25 while the fade runs
    EXPECT_EQ(g_light_state.tint_alpha, 0.25f);
    EXPECT_EQ(g_light_faders[light_fader_tint_alpha].current, 0.25f);
    EXPECT_EQ(g_light_faders[light_fader_tint_alpha].active, 1u);
    frame();
    EXPECT_EQ(g_light_state.tint_alpha, 0.375f);
    for (u32 i = 0; i < 5; ++i) frame();
    EXPECT_EQ(g_light_state.tint_alpha, 1.0f);
    EXPECT_EQ(g_light_faders[light_fader_tint_alpha].active, 0u);
    EXPECT_EQ(g_render.tint[3], 1.0f) << "the task hands light 0's alpha to the renderer";
}

// The words each command takes for its selector, opcode and selector included.
struct WordCase {
    u32 opcode, selector, words;
};
const WordCase kWordCases[] = {
    { 32, 0, 3 }, { 32, 1, 3 }, { 32, 2, 3 }, { 32, 4, 3 }, { 32, 5, 5 }, { 32, 6, 3 }, { 32, 8, 3 },
    { 32, 9, 5 }, { 32, 10, 3 }, { 32, 11, 2 }, { 36, 0xFFFFFFFF, 2 },
    { 33, 0, 4 }, { 33, 2, 4 }, { 33, 5, 4 }, { 33, 9, 4 }, { 33, 10, 4 }, { 37, 11, 2 },
    { 35, 1, 4 }, { 35, 5, 4 }, { 39, 9, 4 }, { 39, 12, 2 },
    { 34, 5, 2 }, { 38, 99, 2 },
};

TEST_F(LightFaders, EachSelectorTakesItsWordsAndNoMore) {
    // Every value word of the script points at float 0 (0.5): a valid reference and, read as a
    // colour, a large integer; the commands themselves are what is measured.
    std::vector<u32> script;
    for (const WordCase& c : kWordCases) {
        script.push_back(c.opcode);
        script.push_back(c.selector);
        for (u32 i = 2; i < c.words; ++i) script.push_back(ref(0));
    }
    load({ 0.5f }, script);
    for (const WordCase& c : kWordCases)
        EXPECT_EQ(step(), c.words) << "opcode " << c.opcode << " selector " << c.selector;
    EXPECT_EQ(wqtest::TraceLog::take(), "");
}

TEST_F(LightFaders, SelectorsOfThreeColoursSetAndFadeEachFromItsOwnValue) {
    load({ 0.25f, 0.5f, 0.75f, 10.0f, 0.0f },
         { 32, 5, 10, u32(-5), 200,                // fog colours from three integers
           32, 9, ref(0), ref(1), ref(2),          // tint from three float references
           35, 5, 110, 4,                          // fog colours to 110 over 4 frames
           36, 8, ref(1),                          // light 1's tint blue 0.5
           39, 9, ref(4), 5,                       // light 1's tint to 0 over 5 frames
           37, 5, 7, ref(3) });                    // light 1's fog colours to 7 by 10 a frame
    light_create_task();
    step();
    EXPECT_EQ(g_light_state.fog_red, 10);
    EXPECT_EQ(g_light_state.fog_green, -5);
    EXPECT_EQ(g_light_state.fog_blue, 200);
    EXPECT_EQ(g_light_faders[light_fader_fog_red + 1].current, -5.0f);
    step();
    EXPECT_EQ(g_light_state.tint_red, 0.25f);
    EXPECT_EQ(g_light_state.tint_blue, 0.75f);
    EXPECT_EQ(g_light_faders[light_fader_tint_red + 1].current, 0.5f);
    step();
    const f32 steps[3] = { 25.0f, 28.75f, 22.5f };
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(g_light_faders[light_fader_fog_red + i].step, steps[i]) << i;
        EXPECT_EQ(g_light_faders[light_fader_fog_red + i].target, 110.0f);
    }
    step();
    EXPECT_EQ(g_light_state_b.tint_blue, 0.5f);
    EXPECT_EQ(g_light_state.tint_blue, 0.75f) << "opcode 36 is light 1's";
    step();
    const f32 tint_steps[3] = { 0.2f, 0.2f, 0.1f };
    for (u32 i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(g_light_faders_b[light_fader_tint_red + i].step, tint_steps[i]) << i;
    step();
    for (u32 i = 0; i < 3; ++i) EXPECT_EQ(g_light_faders_b[light_fader_fog_red + i].step, 10.0f) << i;
    EXPECT_EQ(g_light_faders[light_fader_fog_red].active, 1u) << "light 1's fade leaves light 0's faders";
    for (u32 i = 0; i < 4; ++i) frame();
    EXPECT_EQ(g_light_state.fog_red, 110);
    EXPECT_EQ(g_light_state.fog_green, 110);
    EXPECT_EQ(g_light_state.fog_blue, 110);
    EXPECT_EQ(g_light_state_b.fog_red, 7);
    EXPECT_FLOAT_EQ(g_light_state_b.tint_green, 0.2f);
    EXPECT_EQ(g_light_state.tint_green, 0.5f) << "light 0's tint was only set";
}

// A fader that would pass its target lands on it and stops, whichever way it runs.
TEST_F(LightFaders, AFaderRunToItsEndStopsOnItsTarget) {
    struct Case {
        f32 from, to, step;
        std::vector<f32> seen;   // current after each frame until it stops
    };
    const Case cases[] = {
        { 10.0f, 0.0f, 3.0f, { 7.0f, 4.0f, 1.0f, 0.0f } },
        { 0.0f, 10.0f, 3.0f, { 3.0f, 6.0f, 9.0f, 10.0f } },
        { 10.0f, 4.0f, 3.0f, { 7.0f, 4.0f } },   // lands exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        light_fader f{ 1, c.from, c.to, c.step };
        std::vector<f32> seen;
        for (u32 i = 0; i < 10 && f.active; ++i) {
            EXPECT_EQ(light_fader_step(&f), 1u);
            seen.push_back(f.current);
        }
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(f.active, 0u);
        EXPECT_EQ(light_fader_step(&f), 0u) << "a stopped fader does not move";
        EXPECT_EQ(f.current, c.to);
    }
}

TEST_F(LightFaders, FadesThatCannotMoveAndStops) {
    load({ 65535.0f, 0.0f, 300.0f, -2.0f },
         { 33, 0, ref(0), ref(1),   // fog start toward its own value: ends on the first frame
           35, 1, ref(2), 0,        // fog end toward 300 over 0 frames: step 0, runs for ever
           35, 3, 40, 8,            // fog green to 40 over 8 frames
           33, 4, 20, ref(3),       // fog blue to 20 by a step given as -2: moves by 2
           34, 5,                   // stop all three fog colours
           38, 1 });                // light 1's stop leaves light 0's fog end running
    light_create_task();
    for (u32 i = 0; i < 4; ++i) step();
    EXPECT_EQ(g_light_faders[light_fader_fog_end].step, 0.0f);
    frame();
    EXPECT_EQ(g_light_faders[light_fader_fog_start].active, 0u);
    EXPECT_EQ(g_light_state.fog_start, 65535.0f);
    EXPECT_EQ(g_light_state.fog_green, 5);
    EXPECT_EQ(g_light_state.fog_blue, 2);
    step();
    step();
    for (u32 i = 0; i < 100; ++i) frame();
    EXPECT_EQ(g_light_faders[light_fader_fog_end].active, 1u);
    EXPECT_EQ(g_light_state.fog_end, 65536.0f);
    EXPECT_EQ(g_light_faders[light_fader_fog_red + 1].active, 0u);
    EXPECT_EQ(g_light_faders[light_fader_fog_red + 1].current, 5.0f) << "a stop keeps the value";
    EXPECT_EQ(g_light_state.fog_green, 5);
}

TEST_F(LightFaders, BadWordsChangeNothingAndTheScriptMovesOn) {
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    load({ 0.5f, nan },
         { 32, 9, ref(0), ref(0), 0x0CEB5A02u,   // one misaligned reference: no tint changes
           33, 10, ref(1), ref(0),               // a target that is not a number
           33, 0, ref(0), 0x0CF00000u,           // a step outside the event data
           32, 0 });                             // runs past the end of the loaded words
    light_create_task();
    const light_params before = g_light_state;
    EXPECT_EQ(step(), 5u);
    EXPECT_EQ(step(), 4u);
    EXPECT_EQ(step(), 4u);
    EXPECT_EQ(step(), 0u) << "the sizing refuses a command past the data: no handler runs";
    ASSERT_NE(refused_, nullptr);
    EXPECT_STREQ(refused_, "runs past the event data");
    EXPECT_EQ(g_light_state.tint_red, before.tint_red);
    EXPECT_EQ(g_light_state.fog_start, before.fog_start);
    for (const light_fader& f : g_light_faders) EXPECT_EQ(f.active, 0u);
    const std::string trace = wqtest::TraceLog::take();
    EXPECT_NE(trace.find("selector 9"), std::string::npos) << trace;
}

TEST_F(LightFaders, FogColourBeyondTheIntegerRangeStopsAtItsEnd) {
    load({}, { 35, 2, 0xFFFFFFFFu, 1 });
    light_create_task();
    step();
    frame();
    EXPECT_EQ(g_light_state.fog_red, 0x7FFFFFFF);
    EXPECT_EQ(light_fader_to_colour(-3.9f), -3);
    EXPECT_EQ(light_fader_to_colour(-1e20f), s32(-0x7FFFFFFF - 1));
    EXPECT_EQ(light_fader_to_colour(std::numeric_limits<f32>::quiet_NaN()), 0);
}

TEST_F(LightFaders, TheTaskHandsLightZerosFogRangeAndTintOverEveryFrame) {
    struct Case {
        f32 start, end;
        u16 enabled;
        const char* task_range;    // fog_set_range doubles both
        const char* apply_range;   // light_apply_fog: only when enabled
    };
    const Case cases[] = {
        { 10.0f, 20.0f, 1, "fog_range(20,40)", "fog_range(20,40)" },
        { 200.0f, 100.0f, 1, "fog_range(400,400.02)", "fog_range(400,400.02)" },   // end kept 0.01 beyond
        { -20.0f, -5.0f, 0, "fog_range(-40,0)", nullptr },                         // end 0, start stays
        { 5.0f, 5.0f, 0, "fog_range(10,10.02)", nullptr },
    };
    for (const Case& c : cases) {
        g_light_state.fog_start = c.start;
        g_light_state.fog_end = c.end;
        g_light_state.fog_enabled = c.enabled;
        g_light_state.tint_red = 0.5f;
        g_light_state.tint_alpha = 2.0f;
        rr::g.calls.clear();
        frame();
        EXPECT_EQ(rr::only({ "fog_range" }), std::vector<std::string>{ c.task_range }) << c.start;
        rr::g.calls.clear();
        light_apply_fog(&g_light_state);
        if (c.apply_range) EXPECT_EQ(rr::only({ "fog_range" }), std::vector<std::string>{ c.apply_range });
        else EXPECT_TRUE(rr::g.calls.empty()) << c.start;
    }
    EXPECT_EQ(g_render.tint[0], 0.5f);
    EXPECT_EQ(g_render.tint[3], 1.0f) << "the renderer keeps alpha at most 1";
}

TEST_F(LightFaders, DefaultsFadersAndTheDirectTintAlpha) {
    g_light_state.fog_red = 9;
    light_params_init(&g_light_state);
    EXPECT_EQ(g_light_state.fog_red, 0);
    EXPECT_EQ(g_light_state.fog_start, 65535.0f);
    EXPECT_EQ(g_light_state.fog_end, 65536.0f);
    EXPECT_EQ(g_light_state.fog_enabled, 1u);
    EXPECT_EQ(g_light_state.fog_packed, 0xFF09u);
    EXPECT_EQ(g_light_state.tint_blue, 1.0f);
    EXPECT_EQ(g_light_state.tint_alpha, 0.7f);
    EXPECT_EQ(g_light_state.world_direction[2], -1.0f) << "angles 0 face -Z";
    light_params_init(nullptr);

    for (light_fader* set : { g_light_faders, g_light_faders_b })
        for (u32 i = 0; i < light_fader_count; ++i) set[i] = light_fader{ 1, 42.0f, 1.0f, 1.0f };
    g_light_state.tint_red = 0.3f;
    light_create_task();
    const task_header* task = task_get_root()->last_pre;
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->update, light_task_update);
    const f32 starts[light_fader_count] = { 0, 0, 0, 0, 0, 1, 1, 1, 0.7f };
    for (light_fader* set : { g_light_faders, g_light_faders_b })
        for (u32 i = 0; i < light_fader_count; ++i) {
            EXPECT_EQ(set[i].active, 0u) << i;
            EXPECT_EQ(set[i].current, starts[i]) << i;
            EXPECT_EQ(set[i].target, 0.0f) << i;
        }
    EXPECT_EQ(g_light_state.tint_red, 0.3f) << "the records are not changed";

    light_set_tint_alpha(0.4f);
    EXPECT_EQ(g_light_state.tint_alpha, 0.4f);
    EXPECT_EQ(g_light_faders[light_fader_tint_alpha].current, 0.4f);
    EXPECT_EQ(g_render.tint[3], 0.4f);
}

}  // namespace
