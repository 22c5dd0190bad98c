// Lights, fog and the shader-constant uploads against a recording device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "draw_context.h"
#include "motion_data.h"
#include "recording_device.h"
#include "shading.h"
#include "wq_draw.h"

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

// Row vector p (4 values) times a row-major 4x4 matrix.
std::vector<f32> times(const std::vector<f32>& p, const f32* m) {
    std::vector<f32> out(4, 0.0f);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) out[c] += p[r] * m[4 * r + c];
    return out;
}
f32 dot4(const std::vector<f32>& a, const std::vector<f32>& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3]; }
f32 dot3(const f32* a, const f32* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// A view turned and moved off every axis, a projection with nothing symmetric in it, and a
// model matrix that turns, shears and scales unevenly: every register group is checked by
// what a shader does with it, so a transposed or swapped product shows.
const f32 kView[16] = {0.8f, 0.36f, -0.48f, 0, -0.6f, 0.48f, -0.64f, 0, 0, 0.8f, 0.6f, 0, 3, -2, 40, 1};
const f32 kProjection[16] = {1.5f, 0.1f, 0, 0, 0.2f, 2.0f, 0, 0, 0.3f, -0.4f, 1.01f, 1, 0, 0, -2.02f, 0};
const f32 kModel[16] = {2, 0.5f, 0, 0, -0.25f, 1, 0.75f, 0, 0.5f, 0, 3, 0, 7, 8, 9, 1};

TEST_F(ShadingTest, TransformRegistersAreWhatTheShadersMultiplyBy) {
    std::memcpy(view.view, kView, 64);
    std::memcpy(view.projection.m, kProjection, 64);
    view.view_changed = view.projection.changed = 1;
    matrixLoad(stack, kModel);
    shadingPrepareDraw(s);
    const std::vector<f32> points[3] = {{1, 2, 3, 1}, {-4, 0.5f, 2, 1}, {0, 0, 0, 1}};
    for (const auto& object : points) {
        // c0-c2: the model transform (oPos takes w = 1).
        const std::vector<f32> world = times(object, kModel);
        for (u32 i = 0; i < 3; ++i) EXPECT_NEAR(dot4(object, device.constants[i]), world[i], 1e-4f) << i;
        // c4-c7: world to clip is view first, then projection.
        const std::vector<f32> clip = times(times(world, kView), kProjection);
        for (u32 i = 0; i < 4; ++i) EXPECT_NEAR(dot4(world, device.constants[4 + i]), clip[i], 1e-3f) << "c" << 4 + i;
        // c15-c17: world to view.
        const std::vector<f32> eye = times(world, kView);
        for (u32 i = 0; i < 3; ++i) EXPECT_NEAR(dot4(world, device.constants[15 + i]), eye[i], 1e-4f) << "c" << 15 + i;
    }
}

TEST_F(ShadingTest, NormalRegistersKeepNormalsAtRightAnglesToTransformedSurfaces) {
    matrixLoad(stack, kModel);
    shadingPrepareDraw(s);
    const f32 normals[3][3] = {{0, 0, 1}, {0.6f, 0.8f, 0}, {1, -2, 0.5f}};
    for (const auto& n : normals) {
        // The shader's world normal: n dotted with c29, c30, c31.
        const f32 world_normal[3] = {dot3(n, device.constants[29].data()), dot3(n, device.constants[30].data()),
                                     dot3(n, device.constants[31].data())};
        // Two directions in the surface, carried by the model matrix without its translation.
        const f32 a[3] = {n[1], -n[0], 0}, b[3] = {n[2], 0, -n[0]};
        for (const f32* t : {a, b}) {
            const std::vector<f32> moved = times({t[0], t[1], t[2], 0}, kModel);
            EXPECT_NEAR(dot3(world_normal, moved.data()), 0.0f, 1e-4f);
        }
        // And it still points to the side the normal did (the model keeps orientation).
        const std::vector<f32> along = times({n[0], n[1], n[2], 0}, kModel);
        EXPECT_GT(dot3(world_normal, along.data()), 0.0f);
    }
}

TEST_F(ShadingTest, LightDirectionsAreCarriedByTheLightMatrix) {
    // Rows: x -> (0, 1, 0), y -> (-1, 0, 0), z -> (0, 3, 4); its columns differ from its rows.
    const f32 light_matrix[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 3, 4, 0, 5, 5, 5, 1};
    std::memcpy(s.lights.light_matrix, light_matrix, 64);
    s.lights.light_matrix_changed = 1;
    shadingPrepareDraw(s);
    // The default light's +z becomes row 2, normalised, and the shaders get it negated.
    EXPECT_EQ(device.constants[8], (std::vector<f32>{0.0f, -0.6f, -0.8f, 0.0f}));
    // The half vector between the light and the view direction (0, 0, -1 toward the eye).
    const f32 h[3] = {0.0f, -0.6f, -1.8f};
    const f32 length = std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(device.constants[18][i], h[i] / length, 1e-6f) << i;
    EXPECT_FLOAT_EQ(device.constants[18][3], 1.0f);
}

// The exports over the library's single state.
class ShadingExports : public ::testing::Test {
protected:
    RecordingDevice device;
    Matrix4 slots[2];
    void SetUp() override {
        DrawCore& core = drawCoreBuilt();
        core.stack.base = core.stack.top = slots;
        core.stack.end = slots + 2;
        matrixInit(core.stack);
        core.view = View{};
        core.view.stack = &core.stack;
        stateCacheReset(core.states, &device);
        shadingCreate(core.shading, &device, &core.states, &core.stack, &core.view, 96);
        shadingPrepareDraw(core.shading);
        device.clear();
    }
    void TearDown() override { drawCore() = DrawCore{}; }
};

TEST_F(ShadingExports, UpdateLightTakesTheStackTopAsItIsThen) {
    const f32 camera[16] = {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 1, 2, 3, 1};  // z -> -x
    ASSERT_EQ(wqPushMatrix(), 0);  // the top, not the base, is what counts
    wqLoadMatrix(camera);
    wqUpdateLight();
    wqLoadIdentity();  // a later model matrix does not move the lights
    shadingPrepareDraw(drawCore().shading);
    EXPECT_EQ(device.constants[8], (std::vector<f32>{1.0f, 0.0f, 0.0f, 0.0f}));
    // A direction set afterwards goes through the same matrix.
    ASSERT_EQ(wqSetLightDirection(wqGetDefaultLight(), 1, 0, 0), 0);
    shadingPrepareDraw(drawCore().shading);
    EXPECT_EQ(device.constants[8], (std::vector<f32>{0.0f, 0.0f, -1.0f, 0.0f}));
}

TEST(InvertTransformMatrix, UndoesTheTransformOrGivesTheIdentity) {
    f32 inverse[16];
    wqInvertTransformMatrix(kModel, inverse);
    f32 product[16];
    multiply4(product, kModel, inverse);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(product[i], i % 5 == 0 ? 1.0f : 0.0f, 1e-5f) << i;
    for (int r = 0; r < 4; ++r) EXPECT_EQ(inverse[4 * r + 3], r == 3 ? 1.0f : 0.0f) << r;
    // A point moved by the matrix comes back.
    const std::vector<f32> back = times(times({1, -2, 3, 1}, kModel), inverse);
    EXPECT_NEAR(back[0], 1.0f, 1e-4f);
    EXPECT_NEAR(back[1], -2.0f, 1e-4f);
    EXPECT_NEAR(back[2], 3.0f, 1e-4f);

    struct Case { const char* what; f32 m[16]; };
    const Case singular[] = {
        {"zero column", {1, 0, 0, 0, 0, 0, 2, 0, 3, 0, 1, 0, 4, 5, 6, 1}},
        {"tiny determinant", {0.01f, 0, 0, 0, 0, 0.01f, 0, 0, 0, 0, 0.01f, 0, 4, 5, 6, 1}},
        {"dependent rows", {1, 2, 3, 0, 2, 4, 6, 0, 0, 1, 1, 0, 0, 0, 0, 1}},
    };
    for (const auto& c : singular) {
        f32 out[16];
        std::fill(out, out + 16, 9.0f);
        wqInvertTransformMatrix(c.m, out);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(out[i], i % 5 == 0 ? 1.0f : 0.0f) << c.what << " " << i;
    }
}

}  // namespace
