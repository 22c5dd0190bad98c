// The render-state cache against a recording device.
#include <gtest/gtest.h>

#include "d3d_values.h"
#include "recording_device.h"
#include "state_cache.h"

using namespace d3d;

namespace {

struct StateCacheTest : ::testing::Test {
    RecordingDevice device;
    RenderStateCache cache;
    void SetUp() override {
        stateCacheReset(cache, &device);
        device.clear();
    }
};

TEST_F(StateCacheTest, ResetSendsEveryDefault) {
    RecordingDevice fresh;
    RenderStateCache c;
    stateCacheReset(c, &fresh);
    EXPECT_EQ(fresh.lastValue(RS_ZWRITEENABLE), 1u);
    EXPECT_EQ(fresh.lastValue(RS_ZFUNC), CMP_LESSEQUAL);
    EXPECT_EQ(fresh.lastValue(RS_ALPHABLENDENABLE), 1u);
    EXPECT_EQ(fresh.lastValue(RS_CULLMODE), CULL_CCW);  // front face 1, cull face 2
    EXPECT_EQ(fresh.lastValue(RS_SRCBLEND), BLEND_ONE);
    EXPECT_EQ(fresh.lastValue(RS_DESTBLEND), BLEND_ZERO);
    EXPECT_EQ(fresh.lastValue(RS_COLORWRITEENABLE), 0xFu);
    EXPECT_EQ(stateGetCap(c, 2), 1u);
    EXPECT_EQ(stateGetCap(c, 6), 1u);
    EXPECT_EQ(stateGetCap(c, 19), 1u);
    EXPECT_EQ(stateGetCap(c, 20), 1u);
    EXPECT_EQ(stateGetCap(c, 0), 0u);
}

TEST_F(StateCacheTest, ARepeatedStateReachesTheDeviceOnce) {
    for (int i = 0; i < 5; ++i) stateSetCap(cache, 21, 1);
    for (int i = 0; i < 5; ++i) stateSetBlendFactor(cache, 7, 8);
    for (int i = 0; i < 5; ++i) stateSetAlphaTest(cache, 7, 0.5f);
    for (int i = 0; i < 5; ++i) stateSetDepthMask(cache, 0);
    for (int i = 0; i < 5; ++i) stateSetTextureFactor(cache, 0.5f, 0.5f, 0.5f, 1.0f);
    EXPECT_EQ(device.countOf(RS_ALPHATESTENABLE), 1);
    EXPECT_EQ(device.countOf(RS_SRCBLEND), 1);
    EXPECT_EQ(device.countOf(RS_DESTBLEND), 1);
    EXPECT_EQ(device.countOf(RS_ALPHAFUNC), 1);
    EXPECT_EQ(device.countOf(RS_ZWRITEENABLE), 1);
    EXPECT_EQ(device.countOf(RS_TEXTUREFACTOR), 1);
    for (int i = 0; i < 3; ++i) stateSetTextureStageState(cache, 0, 2, 2);  // mirror; clamp is the default
    int address_u = 0;
    for (const auto& s : device.stage_states) address_u += s.second.state == TSS_ADDRESSU;
    EXPECT_EQ(address_u, 1);
}

TEST_F(StateCacheTest, CapabilitiesFollowTheirTable) {
    EXPECT_EQ(stateSetCap(cache, 19, 1), 1u);  // same value: returns it, sends nothing
    EXPECT_TRUE(device.render_states.empty());
    EXPECT_EQ(stateSetCap(cache, 5, 1), 0u);   // not a stored capability
    EXPECT_EQ(stateGetCap(cache, 5), 0u);
    EXPECT_EQ(stateSetCap(cache, 23, 1), 0u);
    EXPECT_EQ(stateSetCap(cache, -1, 1), 0u);
    stateSetCap(cache, 4, 1);                  // two-sided: culling off
    EXPECT_EQ(stateGetCap(cache, 19), 0u);
    EXPECT_EQ(device.lastValue(RS_CULLMODE), CULL_NONE);
    stateSetCap(cache, 6, 0);
    EXPECT_EQ(device.lastValue(RS_ZFUNC), CMP_ALWAYS);
    stateSetCap(cache, 6, 1);
    EXPECT_EQ(device.lastValue(RS_ZFUNC), CMP_LESSEQUAL);
    stateSetCap(cache, 3, 1);
    stateSetCap(cache, 16, 1);
    EXPECT_EQ(cache.variant, VARIANT_SPECULAR | VARIANT_TEXTURE_MATRIX);
}

TEST_F(StateCacheTest, BlendModesSetFactorsAlphaTestAndStageZero) {
    stateSetBlendMode(cache, 0x5430000);
    EXPECT_EQ(device.lastValue(RS_SRCBLEND), BLEND_SRCALPHA);
    EXPECT_EQ(device.lastValue(RS_DESTBLEND), BLEND_INVSRCALPHA);
    EXPECT_EQ(stateGetCap(cache, 21), 1u);
    EXPECT_EQ(device.lastValue(RS_ALPHAFUNC), CMP_GREATER);
    EXPECT_EQ(device.lastStageValue(0, TSS_COLOROP), TOP_MODULATE);

    stateSetBlendMode(cache, 0x100000);
    EXPECT_EQ(device.lastValue(RS_SRCBLEND), BLEND_ONE);
    EXPECT_EQ(device.lastValue(RS_DESTBLEND), BLEND_ZERO);
    EXPECT_EQ(stateGetCap(cache, 21), 0u);

    stateSetBlendMode(cache, 0x80000000);
    EXPECT_EQ(stateGetCap(cache, 21), 1u);
    EXPECT_EQ(device.lastStageValue(0, TSS_COLOROP), TOP_SELECTARG1);
    EXPECT_EQ(cache.stages[0].colour_arg[1], TA_TEXTURE);
}

TEST_F(StateCacheTest, OutOfRangeValuesChangeNothing) {
    stateSetBlendFactor(cache, 0, 1);
    stateSetBlendEquation(cache, 6);
    EXPECT_TRUE(device.render_states.empty());
    EXPECT_EQ(stateSetTextureFunction(cache, 0, 11), -1005);
    EXPECT_EQ(stateSetTextureStageState(cache, 0, 3, 0), -1005);
    u32 value = 0;
    EXPECT_EQ(stateGetTextureStageState(cache, 0, 2, &value), -1005);
    EXPECT_EQ(stateGetTextureStageState(cache, 0, 10, nullptr), -1005);
    stateSetTextureStageState(cache, 0, 2, 0);
    EXPECT_EQ(stateGetTextureStageState(cache, 0, 10, &value), 0);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(device.lastStageValue(0, TSS_ADDRESSV), TADDRESS_WRAP);
    stateSetTextureStageState(cache, 0, 11, 9);  // stored, nothing sent
    EXPECT_EQ(stateGetTextureStageState(cache, 0, 11, &value), 0);
    EXPECT_EQ(value, 9u);
    EXPECT_EQ(device.lastStageValue(0, TSS_ADDRESSV), TADDRESS_WRAP);
}

TEST_F(StateCacheTest, TextureFactorPacksClampedChannels) {
    stateSetTextureFactor(cache, 2.0f, 0.5f, -1.0f, 1.0f);
    EXPECT_EQ(device.lastValue(RS_TEXTUREFACTOR), 0xFFFF7F00u);
}

TEST_F(StateCacheTest, FrontAndCullFaceChooseTheCullMode) {
    stateSetCullFace(cache, 1);
    EXPECT_EQ(device.lastValue(RS_CULLMODE), CULL_CW);
    stateSetFrontFace(cache, 0);
    EXPECT_EQ(device.lastValue(RS_CULLMODE), CULL_CCW);
    stateSetCullFace(cache, 3);
    EXPECT_EQ(device.lastValue(RS_CULLMODE), CULL_NONE);
}

TEST_F(StateCacheTest, ReapplySendsTheCachedValuesAgain) {
    stateSetBlendFactor(cache, 7, 8);
    stateSetDepthMask(cache, 0);
    device.clear();
    stateCacheReapply(cache);
    EXPECT_EQ(device.lastValue(RS_SRCBLEND), BLEND_SRCALPHA);
    EXPECT_EQ(device.lastValue(RS_ZWRITEENABLE), 0u);
    EXPECT_EQ(device.countOf(RS_CULLMODE), 1);
}

}  // namespace
