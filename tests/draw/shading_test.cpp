// Lights, fog and the shader-constant uploads against a recording device.
#include <gtest/gtest.h>

#include <algorithm>

#include "motion_data.h"
#include "recording_device.h"
#include "shading.h"

namespace {

struct ShadingTest : ::testing::Test {
    RecordingDevice device;
    RenderStateCache states;
    Matrix4 slots[4];
    MatrixStack stack;
    View view;
    Shading s;
    void SetUp() override {
        stack.base = stack.top = slots;
        stack.end = slots + 4;
        matrixInit(stack);
        view.stack = &stack;
        stateCacheReset(states, &device);
        shadingCreate(s, &device, &states, &stack, &view, 96);
        device.clear();
    }
    bool sent(u32 reg) const {
        return std::find(device.constant_registers.begin(), device.constant_registers.end(), reg) !=
               device.constant_registers.end();
    }
    LightInit init(f32 r = 1) const { return LightInit{0, {0, 0, 0}, {0, 0, 1}, {r, r, r}}; }
};

TEST_F(ShadingTest, RestoreSendsTheSingleLightGroupsOnly) {
    shadingRestore(s);
    for (u32 reg : {3u, 8u, 11u, 18u, 21u, 14u, 24u, 25u, 0u, 29u, 15u, 4u}) EXPECT_TRUE(sent(reg)) << reg;
    for (u32 reg : {9u, 10u, 12u, 13u, 26u, 27u}) EXPECT_FALSE(sent(reg)) << reg;
    // The default light points along +z: the shaders get it negated.
    EXPECT_FLOAT_EQ(device.constants[8][2], -1.0f);
}

TEST_F(ShadingTest, AnUnchangedFrameSendsNothing) {
    shadingPrepareDraw(s);
    device.clear();
    shadingPrepareDraw(s);
    EXPECT_TRUE(device.constant_registers.empty());
    matrixTranslate(stack, 1, 0, 0);
    shadingPrepareDraw(s);
    std::vector<u32> expected{0, 1, 2, 29, 30, 31};
    EXPECT_EQ(device.constant_registers, expected);
}

TEST_F(ShadingTest, TwoLitLightsSwitchToThreeLightMode) {
    const LightInit li{0, {}, {1, 0, 0}, {0.5f, 0.5f, 0.5f}};
    Light* second = lightCreate(s.lights, &li);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(lightSetSwitch(s, second, 1), 0);
    shadingPrepareDraw(s);
    EXPECT_TRUE(states.variant & VARIANT_THREE_LIGHTS);
    for (u32 reg : {8u, 9u, 10u, 11u, 12u, 13u}) EXPECT_TRUE(sent(reg)) << reg;
    EXPECT_EQ(lightSetSwitch(s, second, 0), 0);
    shadingPrepareDraw(s);
    EXPECT_FALSE(states.variant & VARIANT_THREE_LIGHTS);
}

TEST_F(ShadingTest, SwitchRules) {
    EXPECT_EQ(lightSetSwitch(s, nullptr, 1), -1005);
    Light* extra[3];
    for (auto& l : extra) {
        const LightInit li = init();
        l = lightCreate(s.lights, &li);
    }
    EXPECT_EQ(lightSetSwitch(s, extra[0], 2), -1031);
    EXPECT_EQ(lightSetSwitch(s, extra[0], 1), 0);
    EXPECT_EQ(lightSetSwitch(s, extra[1], 1), 0);
    EXPECT_EQ(lightSetSwitch(s, extra[2], 1), -1031);  // the default light holds the third slot
    EXPECT_EQ(lightSetSwitch(s, extra[2], 0), 0);      // already off
}

TEST_F(ShadingTest, ReleasingALitLightEmptiesItsSlot) {
    const LightInit li = init();
    Light* light = lightCreate(s.lights, &li);
    ASSERT_EQ(lightSetSwitch(s, light, 1), 0);
    EXPECT_EQ(lightRelease(s, light), 0);
    EXPECT_EQ(s.lights.slot[1], nullptr);
    EXPECT_FALSE(lightIsLive(s.lights, light));
    EXPECT_EQ(lightRelease(s, light), -1005);   // not twice
    EXPECT_EQ(lightSetSwitch(s, light, 1), -1005);
    // The freed record is handed out again and can take the slot.
    Light* again = lightCreate(s.lights, &li);
    EXPECT_EQ(again, light);
    EXPECT_EQ(lightSetSwitch(s, again, 1), 0);
}

TEST_F(ShadingTest, PoolHoldsEightLights) {
    const LightInit li = init();
    u32 made = 1;  // the default light
    while (lightCreate(s.lights, &li)) ++made;
    EXPECT_EQ(made, kLightCount);
    EXPECT_EQ(s.lights.count, kLightCount);
    Light* all[16];
    EXPECT_EQ(lightAll(s.lights, all, 16), kLightCount);
    EXPECT_EQ(lightAll(s.lights, all, 3), 3u);
    EXPECT_EQ(lightAll(s.lights, nullptr, 3), 0u);
}

TEST_F(ShadingTest, FogCoefficients) {
    EXPECT_EQ(fogSetRange(s.fog, 10, 10), -1005);
    EXPECT_EQ(fogSetRange(s.fog, 10, 110), 0);
    EXPECT_FLOAT_EQ(s.fog.constant[0], -0.01f);
    EXPECT_FLOAT_EQ(s.fog.constant[1], 1.1f);
    fogSetDensity(s.fog, 0.25f);
    EXPECT_FLOAT_EQ(s.fog.constant[1], 1.1f);  // density only counts in mode 4
    fogSetMode(s.fog, 4);
    EXPECT_FLOAT_EQ(s.fog.constant[0], 0.0f);
    EXPECT_FLOAT_EQ(s.fog.constant[1], 0.75f);
    shadingPrepareDraw(s);
    EXPECT_FLOAT_EQ(device.constants[28][1], 0.75f);
}

TEST_F(ShadingTest, FogColourIsPackedAndRefusalReported) {
    EXPECT_EQ(fogSetColour(s, 1.0f, 0.5f, 0.0f, 1.0f), 0);
    EXPECT_EQ(s.fog.colour, 0xFFFF7F00u);
    device.refuse_fog = true;
    EXPECT_EQ(fogSetColour(s, 1.0f, 0.5f, 0.0f, 1.0f), 0);  // unchanged: nothing sent
    EXPECT_EQ(fogSetColour(s, 0.0f, 0.5f, 0.0f, 1.0f), -1003);
}

TEST_F(ShadingTest, PaletteIndexAndDeviceLimit) {
    const f32 m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(paletteSet(s.constants, 128, m), -1005);
    EXPECT_EQ(paletteSet(s.constants, 5, m), 0);
    EXPECT_EQ(s.constants.palette[1].count, 6u);
    EXPECT_EQ(s.constants.palette[1].maximum, 21u);  // (96 - 32) / 3
    shadingPrepareDraw(s);
    EXPECT_TRUE(sent(32 + 15));
    device.clear();
    EXPECT_EQ(paletteSet(s.constants, 21, m), 0);  // 22 matrices: more than the device holds
    shadingPrepareDraw(s);
    EXPECT_FALSE(sent(32));
}

TEST_F(ShadingTest, ReflectionAndTextureMatricesAlternate) {
    const f32 m[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    constantsSetTextureMatrix(s.constants, m);
    states.variant |= VARIANT_TEXTURE_MATRIX;
    shadingPrepareDraw(s);
    EXPECT_FLOAT_EQ(device.constants[26][0], 2.0f);
    states.variant |= VARIANT_REFLECTION;
    device.clear();
    shadingPrepareDraw(s);
    EXPECT_FLOAT_EQ(device.constants[26][0], 0.5f);
    device.clear();
    shadingPrepareDraw(s);
    EXPECT_FALSE(sent(26));
    states.variant &= ~VARIANT_REFLECTION;
    shadingPrepareDraw(s);
    EXPECT_FLOAT_EQ(device.constants[26][0], 2.0f);
}

TEST_F(ShadingTest, LightMotionSkipsThePositionOfADirectionalLight) {
    const VectorKey position[] = {{0, {1, 2, 3}}}, direction[] = {{0, {0, -1, 0}}}, colour[] = {{0, {0.5f, 0.25f, 0}}};
    const ChannelDescriptor tracks[] = {{0, 1, position, 0}, {0, 1, direction, 0}, {0, 1, colour, 0}};
    const ChannelSet set{0x7, tracks};
    struct Case { u32 type; f32 x; };
    for (const Case c : {Case{0, 0}, Case{1, 1}}) {
        const LightInit li{c.type, {0, 0, 0}, {0, 0, 1}, {1, 1, 1}};
        Light* light = lightCreate(s.lights, &li);
        ASSERT_NE(light, nullptr);
        light->direction_dirty = light->colour_dirty = 0;
        lightSetMotion(*light, &set, 0.0f);
        EXPECT_EQ(light->position[0], c.x) << c.type;
        EXPECT_EQ(light->position[3], 1.0f);
        // Direction and colour come from the second and third tracks, whatever the type.
        const f32 dir[4] = {0, -1, 0, 0}, col[4] = {0.5f, 0.25f, 0, 1};
        EXPECT_TRUE(std::equal(dir, dir + 4, light->direction)) << c.type;
        EXPECT_TRUE(std::equal(col, col + 4, light->colour)) << c.type;
        EXPECT_EQ(light->direction_dirty, 1u);
        EXPECT_EQ(light->colour_dirty, 1u);
    }
}

TEST_F(ShadingTest, LightMotionReadsOnlyItsSetChannels) {
    const VectorKey colour[] = {{0, {0.5f, 0.5f, 0.5f}}};
    const ChannelDescriptor tracks[] = {{0, 1, colour, 0}};
    const ChannelSet set{0x4, tracks};  // colour alone: its descriptor is the first
    const LightInit li = init();
    Light* light = lightCreate(s.lights, &li);
    light->direction_dirty = 0;
    lightSetMotion(*light, &set, 3.0f);
    EXPECT_EQ(light->colour[0], 0.5f);
    EXPECT_EQ(light->direction[2], 1.0f);
    EXPECT_EQ(light->direction_dirty, 0u);
    lightSetMotion(*light, nullptr, 3.0f);  // no channel record: nothing changes
    EXPECT_EQ(light->colour[0], 0.5f);
}

TEST(Adjugate, IsDeterminantTimesInverse) {
    const f32 m[16] = {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 5, 0, 7, 8, 9, 1};
    f32 adj[3][4];
    adjugate3(m, adj);
    EXPECT_FLOAT_EQ(adj[0][0], 20.0f);
    EXPECT_FLOAT_EQ(adj[1][1], 10.0f);
    EXPECT_FLOAT_EQ(adj[2][2], 8.0f);
    EXPECT_FLOAT_EQ(adj[0][1], 0.0f);
}

}  // namespace
