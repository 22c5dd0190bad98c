// Renderer lights and fog as recorded draw-library calls: the slot set-up, the hand-over to the
// draw library (off before on), the view for lights, the ambient clamp and the fog rules.
#include <gtest/gtest.h>

#include <cstring>

#include "matrix_transforms.h"
#include "render_lights.h"
#include "render_recorder.h"
#include "render_states.h"

namespace {

namespace rr = render_recorder;

// Starts each test with a fresh recorder, matrix stack and lights, and an empty call log. Tests
// check either g_lights, which holds the slots' state, or the log of what reached the draw
// library. Setters such as light_set_slot_switch change only g_lights until light_apply_slots
// sends the slots on.
struct RenderLights : ::testing::Test {
    rr::Install recorder;
    void SetUp() override {
        // light_init_slots makes no lights where handles exist, so handles left by an earlier test
        // would stay in use and none would come from this test's recorder.
        for (WqDrawLight*& h : g_lights.handle) h = nullptr;
        matrix_init_stack(32);
        light_init_slots();
        rr::g.calls.clear();
    }
};

// SetUp has already run the set-up once and cleared the log, so the call in the body is the
// second: it keeps the handles but still switches the slots off.
TEST_F(RenderLights, SetUpMakesThreeLightsOnceAndSwitchesAllOff) {
    EXPECT_EQ(rr::light_index(g_lights.handle[0]), 0) << "slot 0 is the default light";
    for (u32 i = 1; i < 4; ++i) EXPECT_EQ(rr::light_index(g_lights.handle[i]), int(i));
    light_init_slots();
    EXPECT_EQ(rr::count("create_light"), 0u) << "a second set-up makes no more lights";
    EXPECT_EQ(rr::only({ "switch" }), (std::vector<std::string>{ "switch(L0,0)", "switch(L1,0)", "switch(L2,0)",
                                                                  "switch(L3,0)" }));
    EXPECT_TRUE(rr::has("ambient(0.5,0.5,0.5)"));
    EXPECT_EQ(rr::g.calls.back(), "update_light()");
    EXPECT_EQ(g_lights.slot[2].direction[2], -1.0f);
    EXPECT_EQ(g_lights.slot[2].colour[0], 1.0f);
}

// Slot 0 is switched on and then off before anything is applied. Its lone switch(L0,0) shows that
// the final state counts and that an unlit slot sends no colour, position or direction.
TEST_F(RenderLights, ApplySwitchesOffBeforeOnAndSendsOnlyLitSlots) {
    for (u32 i = 0; i < 4; ++i) light_set_slot_switch(i, 1);
    light_set_slot_switch(0, 0);
    light_set_slot_direction_raw(3, 0, 1, 0);
    light_apply_slots();
    const std::vector<std::string> want = {
        "switch(L0,0)",
        "light_colour(L1,1,1,1)", "light_position(L1,0,0,0)", "light_direction(L1,0,0,-1)", "switch(L1,1)",
        "light_colour(L2,1,1,1)", "light_position(L2,0,0,0)", "light_direction(L2,0,0,-1)", "switch(L2,1)",
        "light_colour(L3,1,1,1)", "light_position(L3,0,0,0)", "light_direction(L3,0,1,0)", "switch(L3,1)",
        "update_light()",
    };
    EXPECT_EQ(rr::g.calls, want);
}

TEST_F(RenderLights, SlotSettersKeepToFourSlots) {
    light_set_slot_switch(1, 7);
    EXPECT_EQ(g_lights.on[1], 1u);
    light_set_slot_type(1, 2);
    EXPECT_EQ(g_lights.on[1], 1u) << "types 2 and 3 keep the switch";
    EXPECT_EQ(g_lights.slot[1].type, 0u);
    light_set_slot_type(1, 1);
    EXPECT_EQ(g_lights.on[1], 0u) << "other types switch the slot off";
    const f32 colour[4] = { 9, 0.25f, 0.5f, 0.75f };
    // Element 0 of the input, the 9, is skipped; elements 1 to 3 land in the slot's channels 0 to
    // 2.
    light_set_slot_colour(2, colour);
    EXPECT_EQ(g_lights.slot[2].colour[0], 0.25f);
    EXPECT_EQ(g_lights.slot[2].colour[2], 0.75f);
    // Point-light records drive slots by their own index: those above 3 are no slot at all.
    const render_light_state before = g_lights;
    light_set_slot_switch(4, 1);
    light_set_slot_type(7, 1);
    light_set_slot_position(15, 1, 2, 3);
    light_set_slot_direction_raw(4, 1, 2, 3);
    light_set_slot_direction(9, colour);
    light_set_slot_colour(5, colour);
    EXPECT_EQ(0, std::memcmp(before.slot, g_lights.slot, sizeof before.slot));
    EXPECT_EQ(0, std::memcmp(before.on, g_lights.on, sizeof before.on));
}

TEST_F(RenderLights, AmbientClampsEachChannel) {
    const f32 colour[4] = { 1, 0.1f, 0.5f, 0.9f };
    // Element 0 is skipped here too. The others are held between 0.2 and 0.7, so 0.1 rises to 0.2,
    // 0.5 stays and 0.9 falls to 0.7; the fourth stored value is 1.
    light_set_ambient(colour);
    EXPECT_EQ(g_lights.ambient[0], 0.2f);
    EXPECT_EQ(g_lights.ambient[1], 0.5f);
    EXPECT_EQ(g_lights.ambient[2], 0.7f);
    EXPECT_EQ(g_lights.ambient[3], 1.0f);
    EXPECT_TRUE(rr::g.calls.empty()) << "the part drawing applies it";
}

TEST_F(RenderLights, DirectionsTurnByTheInverseView) {
    matrix_identity();
    matrix_rotate_y(0x4000);   // a view turned a quarter about y
    light_set_view();
    const f32 d[3] = { 0, 0, -1 };
    light_set_slot_direction(0, d);
    // The inverse turn maps (0, 0, -1) to (1, 0, 0), within rounding.
    const f32* got = g_lights.slot[0].direction;
    f32 want[3];
    matrix_invert(nullptr);
    matrix_transform_vector(d, want);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-6) << i;
    EXPECT_NEAR(got[0], 1.0f, 1e-6);
    // A singular view keeps the previous one.
    const render_light_state before = g_lights;
    // Scaling x by 0 leaves a matrix with no inverse, so light_set_view has nothing valid to
    // store.
    matrix_scale(0, 1, 1);
    light_set_view();
    EXPECT_EQ(0, std::memcmp(before.view_for_lights, g_lights.view_for_lights, sizeof before.view_for_lights));
}

TEST_F(RenderLights, SaveAndRestoreBringBackSlotsAndTint) {
    light_set_slot_switch(2, 1);
    g_render.tint[0] = 0.5f;
    light_save_slots();
    // These values differ from the saved ones, so the checks below can pass only if the restore
    // brings the old ones back.
    light_set_slot_switch(2, 0);
    light_set_slot_position(2, 7, 7, 7);
    g_render.tint[0] = 0.25f;
    rr::g.calls.clear();
    light_restore_slots();
    EXPECT_EQ(g_lights.on[2], 1u);
    EXPECT_EQ(g_lights.slot[2].position[0], 0.0f);
    EXPECT_EQ(g_render.tint[0], 0.5f);
    EXPECT_TRUE(rr::has("switch(L2,1)")) << "applied again";
    EXPECT_EQ(rr::g.calls.back(), "update_light()");
}

TEST_F(RenderLights, FogRangeIsDoubledAndOrdered) {
    // The smaller value becomes the start whichever way round they come, and both are doubled:
    // (300, 100) gives (200, 600).
    fog_set_range(300, 100);
    fog_set_range(10, 20);
    fog_set_range(5, 5);
    fog_set_range_packed(0x6407);   // m = 100, e = 7: a fog end of 100
    // The high byte is m and the low byte e, giving m x 2^(e - 7): 2 x 2^2 = 8, sent doubled as 16
    // with a start of 0.
    fog_set_range_packed(0x0209);   // m = 2, e = 9: 8
    EXPECT_EQ(rr::g.calls, (std::vector<std::string>{ "fog_range(200,600)", "fog_range(20,40)", "fog_range(10,10)",
                                                       "fog_range(0,200)", "fog_range(0,16)" }));
}

TEST_F(RenderLights, FogColourFromAPackedWord) {
    // Alpha leads the word but goes last in the call: 0x80 is 128, and 128 / 255 = 0.501961.
    fog_set_colour_argb(0x80FF0000);
    EXPECT_EQ(rr::g.calls, (std::vector<std::string>{ "fog_colour(1,0,0,0.501961)" }));
}

} // namespace
