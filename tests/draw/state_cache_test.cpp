// The render-state cache against a recording device.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "d3d_values.h"
#include "draw_context.h"
#include "recording_device.h"
#include "state_cache.h"
#include "wq_draw.h"

using namespace d3d;

namespace {

// The cache starts from its defaults and the device's record starts empty, so what a test finds on
// the device was sent by its own calls. Setting a value that is already the default therefore
// records nothing.
struct StateCacheTest : ::testing::Test {
    RecordingDevice device;
    RenderStateCache cache;
    void SetUp() override {
        stateCacheReset(cache, &device);
        // Has to follow the reset, which sends every default and would drown the few states a test
        // is after.
        device.clear();
    }
};

TEST_F(StateCacheTest, ResetSendsEveryDefault) {
    // A device of its own, because the fixture's record of the reset has been cleared.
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
    // The capabilities that start on; capability 0 below stands for one that starts off.
    EXPECT_EQ(stateGetCap(c, 2), 1u);
    EXPECT_EQ(stateGetCap(c, 6), 1u);
    EXPECT_EQ(stateGetCap(c, 19), 1u);
    EXPECT_EQ(stateGetCap(c, 20), 1u);
    EXPECT_EQ(stateGetCap(c, 0), 0u);
}

// The values are chosen to differ from the defaults, such as depth mask 0 against the default 1.
// The first call of each five must therefore send, and the other four must not.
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
    // Code 2 sets both address directions at once. This test counts the U direction;
    // OutOfRangeValuesChangeNothing looks at the V direction.
    for (int i = 0; i < 3; ++i) stateSetTextureStageState(cache, 0, 2, 2);  // mirror; clamp is the default
    int address_u = 0;
    // Adds 1 for each matching record, since the comparison gives 0 or 1. The record is counted by
    // hand because it also holds the V direction.
    for (const auto& s : device.stage_states) address_u += s.second.state == TSS_ADDRESSU;
    EXPECT_EQ(address_u, 1);
}

TEST_F(StateCacheTest, CapabilitiesFollowTheirTable) {
    // The return value is the capability's value after the call; an unknown capability gives 0
    // even when 1 was asked for.
    EXPECT_EQ(stateSetCap(cache, 19, 1), 1u);  // same value: returns it, sends nothing
    EXPECT_TRUE(device.render_states.empty());
    EXPECT_EQ(stateSetCap(cache, 5, 1), 0u);   // not a stored capability
    EXPECT_EQ(stateGetCap(cache, 5), 0u);
    // Numbers outside the table, above and below, are refused before they can index it. The number
    // is signed, so the lower end needs its own check.
    EXPECT_EQ(stateSetCap(cache, 23, 1), 0u);
    EXPECT_EQ(stateSetCap(cache, -1, 1), 0u);
    // Capability 4 also clears 19, so the two are not independent: code that turns 4 on and wants
    // culling again must turn 19 back on.
    stateSetCap(cache, 4, 1);                  // two-sided: culling off
    EXPECT_EQ(stateGetCap(cache, 19), 0u);
    EXPECT_EQ(device.lastValue(RS_CULLMODE), CULL_NONE);
    // Turning capability 6 off sends a function that always passes; turning it on again brings
    // back less-or-equal, which the cache has kept.
    stateSetCap(cache, 6, 0);
    EXPECT_EQ(device.lastValue(RS_ZFUNC), CMP_ALWAYS);
    stateSetCap(cache, 6, 1);
    EXPECT_EQ(device.lastValue(RS_ZFUNC), CMP_LESSEQUAL);
    // These two select a shader variant. The exact comparison also shows that capabilities 4 and 6
    // above added no bits of their own.
    stateSetCap(cache, 3, 1);
    stateSetCap(cache, 16, 1);
    EXPECT_EQ(cache.variant, VARIANT_SPECULAR | VARIANT_TEXTURE_MATRIX);
}

// Three modes follow one another on the same cache. Each has to set what the one before it
// changed, not just what it needs itself: the second turns off the alpha test that the first
// turned on, and the third turns it on again.
TEST_F(StateCacheTest, BlendModesSetFactorsAlphaTestAndStageZero) {
    stateSetBlendMode(cache, 0x5430000);
    EXPECT_EQ(device.lastValue(RS_SRCBLEND), BLEND_SRCALPHA);
    EXPECT_EQ(device.lastValue(RS_DESTBLEND), BLEND_INVSRCALPHA);
    EXPECT_EQ(stateGetCap(cache, 21), 1u);
    // With a greater-than test, pixels whose alpha does not exceed the reference are dropped
    // before blending.
    EXPECT_EQ(device.lastValue(RS_ALPHAFUNC), CMP_GREATER);
    EXPECT_EQ(device.lastStageValue(0, TSS_COLOROP), TOP_MODULATE);

    stateSetBlendMode(cache, 0x100000);
    EXPECT_EQ(device.lastValue(RS_SRCBLEND), BLEND_ONE);
    EXPECT_EQ(device.lastValue(RS_DESTBLEND), BLEND_ZERO);
    EXPECT_EQ(stateGetCap(cache, 21), 0u);

    stateSetBlendMode(cache, 0x80000000);
    EXPECT_EQ(stateGetCap(cache, 21), 1u);
    // The texture's colour is taken alone here, where the first mode multiplied it with the
    // current colour.
    EXPECT_EQ(device.lastStageValue(0, TSS_COLOROP), TOP_SELECTARG1);
    // Read from the cache, because argument 1 may have been the texture already, and then nothing
    // is sent to the device.
    EXPECT_EQ(cache.stages[0].colour_arg[1], TA_TEXTURE);
}

TEST_F(StateCacheTest, OutOfRangeValuesChangeNothing) {
    // Factors run from 1. The destination factor 1 is valid, but the pair is refused as a whole,
    // so nothing reaches the device.
    stateSetBlendFactor(cache, 0, 1);
    stateSetBlendEquation(cache, 6);
    EXPECT_TRUE(device.render_states.empty());
    // Texture functions run from 0 to 10, so 11 is the first number past the end.
    EXPECT_EQ(stateSetTextureFunction(cache, 0, 11), -1005);
    EXPECT_EQ(stateSetTextureStageState(cache, 0, 3, 0), -1005);
    u32 value = 0;
    // Code 2 can be set but not read, since it stands for two directions that may differ. Codes 10
    // and 11 read them one at a time.
    EXPECT_EQ(stateGetTextureStageState(cache, 0, 2, &value), -1005);
    // Code 10 is readable, so it is the null output pointer that is refused here.
    EXPECT_EQ(stateGetTextureStageState(cache, 0, 10, nullptr), -1005);
    // Setting 0 through code 2 is read back through code 10 and seen on the device as wrapping in
    // V, which shows that both directions were reached.
    stateSetTextureStageState(cache, 0, 2, 0);
    EXPECT_EQ(stateGetTextureStageState(cache, 0, 10, &value), 0);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(device.lastStageValue(0, TSS_ADDRESSV), TADDRESS_WRAP);
    // 9 has no Direct3D address mode. The getter still returns it, while the device keeps
    // wrapping.
    stateSetTextureStageState(cache, 0, 11, 9);  // stored, nothing sent
    EXPECT_EQ(stateGetTextureStageState(cache, 0, 11, &value), 0);
    EXPECT_EQ(value, 9u);
    EXPECT_EQ(device.lastStageValue(0, TSS_ADDRESSV), TADDRESS_WRAP);
}

TEST_F(StateCacheTest, TextureFactorPacksClampedChannels) {
    // Given as red, green, blue, alpha and packed with alpha on top: 2 clamps to 0xFF, 0.5 x 255 =
    // 127.5 is cut to 0x7F, -1 clamps to 0 and alpha 1 gives 0xFF.
    stateSetTextureFactor(cache, 2.0f, 0.5f, -1.0f, 1.0f);
    EXPECT_EQ(device.lastValue(RS_TEXTUREFACTOR), 0xFFFF7F00u);
}

// The cull mode comes from both settings together. From front face 1 and cull face 2, which give
// CULL_CCW, changing the cull face to 1 turns the mode round, and changing the front face to 0
// turns it back. Cull face 3 gives no culling.
TEST_F(StateCacheTest, FrontAndCullFaceChooseTheCullMode) {
    stateSetCullFace(cache, 1);
    EXPECT_EQ(device.lastValue(RS_CULLMODE), CULL_CW);
    stateSetFrontFace(cache, 0);
    EXPECT_EQ(device.lastValue(RS_CULLMODE), CULL_CCW);
    stateSetCullFace(cache, 3);
    EXPECT_EQ(device.lastValue(RS_CULLMODE), CULL_NONE);
}

// After a device reset the device has lost its states while the cache still believes them sent, so
// the usual setters would send nothing. Reapplying goes past that comparison.
TEST_F(StateCacheTest, ReapplySendsTheCachedValuesAgain) {
    stateSetBlendFactor(cache, 7, 8);
    stateSetDepthMask(cache, 0);
    // Drops the records of the two setters, so that only what the reapply sends can satisfy the
    // checks.
    device.clear();
    stateCacheReapply(cache);
    EXPECT_EQ(device.lastValue(RS_SRCBLEND), BLEND_SRCALPHA);
    EXPECT_EQ(device.lastValue(RS_ZWRITEENABLE), 0u);
    // The cull mode depends on several cached fields but is still sent just once.
    EXPECT_EQ(device.countOf(RS_CULLMODE), 1);
}

// The device's state of one stage after a call: the last value the cache sent for each state,
// from a device that saw the whole reset first.
constexpr u32 kAny = 0xFFFFFFFF;  // a value the texture-function table leaves open

// One row of the table below. An argument is left open where the operation does not read it:
// TOP_SELECTARG1 reads argument 1 alone, so argument 2 may hold anything. Colour argument 0 is
// fixed only for function 10, whose multiply-add takes three arguments. Alpha argument 0 has no
// field, as none of the alpha operations here reads it.
struct StageState { u32 colour_op, colour_arg0, colour_arg1, colour_arg2, alpha_op, alpha_arg1, alpha_arg2; };

// The texture functions as the device must hold them, whatever the stage held before.
const StageState kFunctions[11] = {
    {TOP_DISABLE, kAny, kAny, kAny, TOP_DISABLE, kAny, kAny},                                    // 0
    {TOP_SELECTARG2, kAny, kAny, TA_CURRENT, TOP_SELECTARG2, kAny, TA_CURRENT},                  // 1
    {TOP_SELECTARG1, kAny, TA_TEXTURE, kAny, TOP_SELECTARG1, TA_TEXTURE, kAny},                  // 2
    {TOP_BLENDTEXTUREALPHA, kAny, TA_TEXTURE, TA_CURRENT, TOP_SELECTARG2, kAny, TA_CURRENT},     // 3
    {TOP_MODULATE, kAny, TA_TEXTURE, TA_CURRENT, TOP_MODULATE, TA_TEXTURE, TA_CURRENT},          // 4
    {TOP_ADD, kAny, TA_TEXTURE, TA_CURRENT, TOP_MODULATE, TA_TEXTURE, TA_CURRENT},               // 5
    {TOP_ADDSMOOTH, kAny, TA_TEXTURE, TA_CURRENT, TOP_MODULATE, TA_TEXTURE, TA_CURRENT},         // 6
    {TOP_MODULATE, kAny, TA_TEXTURE, TA_CURRENT, TOP_SELECTARG1, TA_TEXTURE, kAny},              // 7
    {TOP_MODULATECOLOR_ADDALPHA, kAny, TA_CURRENT, TA_TEXTURE, TOP_ADD, TA_TEXTURE, TA_CURRENT}, // 8
    {TOP_MODULATECOLOR_ADDALPHA, kAny, TA_CURRENT, TA_TEXTURE, TOP_SELECTARG1, TA_TEXTURE, kAny},// 9
    {TOP_MULTIPLYADD, TA_CURRENT, TA_TEXTURE, TA_TFACTOR, TOP_SELECTARG2, kAny, TA_CURRENT},     // 10
};

// Compares the last value the device was sent for each state with one table row. The device must
// have seen the reset, because a state equal to its default is never sent again and would have no
// record.
void expectStage(const RecordingDevice& d, u32 stage, const StageState& want, const std::string& what) {
    const std::pair<u32, u32> fields[7] = {
        {TSS_COLOROP, want.colour_op},   {TSS_COLORARG0, want.colour_arg0}, {TSS_COLORARG1, want.colour_arg1},
        {TSS_COLORARG2, want.colour_arg2}, {TSS_ALPHAOP, want.alpha_op},   {TSS_ALPHAARG1, want.alpha_arg1},
        {TSS_ALPHAARG2, want.alpha_arg2}};
    for (const auto& [state, value] : fields) {
        // kAny is all ones, which no operation or argument in the table equals, so it can mark the
        // open fields.
        if (value == kAny) continue;
        EXPECT_EQ(d.lastStageValue(stage, state), value) << what << ", stage state " << state;
    }
}

// Every function after every other one, on two stages, from the defaults and from arguments
// the operands set elsewhere: the cache sends only what differs, so a value it believes sent
// but the device lacks shows up here.
TEST(StateCacheFunctions, EachTextureFunctionLeavesTheDeviceAsItsTableSays) {
    // scrambled tells whether the stage's arguments are first set to values that the functions do
    // not use.
    struct Start { u32 stage; bool scrambled; };
    // Two stages, each from two starting points, with 11 x 11 pairs of functions: 484 runs. Each
    // has its own device and cache, so a failure depends only on the pair named in its message.
    for (const Start start : {Start{0, false}, Start{0, true}, Start{2, false}, Start{2, true}}) {
        const u32 stage = start.stage;
        for (u32 before = 0; before <= 10; ++before) {
            for (u32 function = 0; function <= 10; ++function) {
                RecordingDevice device;
                RenderStateCache cache;
                // The record is not cleared after this reset. expectStage needs the defaults in it
                // for states that no later call changes.
                stateCacheReset(cache, &device);
                if (start.scrambled) {
                    // Goes through the colour (0) and alpha (1) arguments. Complemented diffuse
                    // appears in no table row, so an argument that a function needs but fails to
                    // set is sure to show.
                    for (int which = 0; which < 2; ++which)
                        for (u32 argument = 0; argument < 3; ++argument)
                            stateSetTextureOperand(cache, stage, which, argument, 2, 1);  // diffuse, complemented
                }
                // Leaves the arguments and operations of another function behind. The function
                // under test must replace each one it reads, including those that before ==
                // function has already set.
                ASSERT_EQ(stateSetTextureFunction(cache, stage, before), 0);
                ASSERT_EQ(stateSetTextureFunction(cache, stage, function), 0);
                // The message names the pair, the stage and the start, since a bare value would
                // not tell which of the runs failed.
                expectStage(device, stage, kFunctions[function],
                            "function " + std::to_string(function) + " after " + std::to_string(before) + " on stage " +
                                std::to_string(stage) + (start.scrambled ? ", arguments set elsewhere" : ""));
                // A stage number beyond the device's range must not be sent, whatever the function
                // does to neighbouring stages.
                for (const auto& call : device.stage_states) EXPECT_LT(call.first, kStageCount);
                // Stage 0 is checked against 1, and stage 2 against 0. The expected TOP_DISABLE
                // comes from the reset, so it holds only if the function left the other stage
                // alone.
                const u32 other = stage == 0 ? 1 : 0;
                EXPECT_EQ(device.lastStageValue(other, TSS_COLOROP), TOP_DISABLE) << "the other stage stays";
            }
        }
    }
    RenderStateCache cache;
    // This cache was never reset onto a device, so the stage number has to be refused before
    // anything is sent.
    EXPECT_EQ(stateSetTextureFunction(cache, 4, 2), -1005);  // stages 0..3
}

// One call from the reset state and exactly the stage states it sends.
struct StageCall {
    // Label printed when a row fails.
    const char* call;
    // A plain function pointer, so the lambdas in the table cannot capture anything; the cache is
    // all they get.
    void (*apply)(RenderStateCache&);
    std::vector<std::pair<u32, u32>> sent;  // (state, value) on stage 1
};

// An empty list means one of two things: the value is already the default, as with combiner 0, or
// an argument is out of range and the call does nothing. Modifier 3 joins complement and alpha
// replicate on a colour argument, but on an alpha argument only the complement bit is sent,
// because there is just one channel to take.
const StageCall kStageCalls[] = {
    // Combiners 0..6 on the colour (which 0) and alpha (which 1) operation.
    {"combiner colour 1", [](RenderStateCache& c) { stateSetTextureCombiner(c, 1, 0, 1); }, {{TSS_COLOROP, TOP_SELECTARG1}}},
    {"combiner colour 2", [](RenderStateCache& c) { stateSetTextureCombiner(c, 1, 0, 2); }, {{TSS_COLOROP, TOP_MODULATE}}},
    {"combiner colour 3", [](RenderStateCache& c) { stateSetTextureCombiner(c, 1, 0, 3); }, {{TSS_COLOROP, TOP_ADD}}},
    {"combiner alpha 4", [](RenderStateCache& c) { stateSetTextureCombiner(c, 1, 1, 4); }, {{TSS_ALPHAOP, TOP_ADDSIGNED}}},
    {"combiner alpha 5", [](RenderStateCache& c) { stateSetTextureCombiner(c, 1, 1, 5); }, {{TSS_ALPHAOP, TOP_SUBTRACT}}},
    {"combiner alpha 6", [](RenderStateCache& c) { stateSetTextureCombiner(c, 1, 1, 6); }, {{TSS_ALPHAOP, TOP_LERP}}},
    {"combiner 0 is the default", [](RenderStateCache& c) { stateSetTextureCombiner(c, 1, 0, 0); }, {}},
    {"combiner 7", [](RenderStateCache& c) { stateSetTextureCombiner(c, 1, 0, 7); }, {}},
    {"combiner which 2", [](RenderStateCache& c) { stateSetTextureCombiner(c, 1, 2, 2); }, {}},
    // Operands: argument 0, 1, 2 are Direct3D's arguments 1, 2, 0; sources current, texture,
    // diffuse, specular, texture, factor; modifiers none, complement, alpha replicate, both.
    {"colour argument 0 diffuse complemented", [](RenderStateCache& c) { stateSetTextureOperand(c, 1, 0, 0, 2, 1); },
     {{TSS_COLORARG1, TA_DIFFUSE | TA_COMPLEMENT}}},
    {"colour argument 1 specular", [](RenderStateCache& c) { stateSetTextureOperand(c, 1, 0, 1, 3, 0); },
     {{TSS_COLORARG2, TA_SPECULAR}}},
    {"colour argument 2 factor", [](RenderStateCache& c) { stateSetTextureOperand(c, 1, 0, 2, 5, 0); },
     {{TSS_COLORARG0, TA_TFACTOR}}},
    {"colour argument 1 texture alpha", [](RenderStateCache& c) { stateSetTextureOperand(c, 1, 0, 1, 4, 2); },
     {{TSS_COLORARG2, TA_TEXTURE | TA_ALPHAREPLICATE}}},
    {"colour argument 0 current both", [](RenderStateCache& c) { stateSetTextureOperand(c, 1, 0, 0, 0, 3); },
     {{TSS_COLORARG1, TA_CURRENT | TA_COMPLEMENT | TA_ALPHAREPLICATE}}},
    {"alpha argument 0 factor", [](RenderStateCache& c) { stateSetTextureOperand(c, 1, 1, 0, 5, 0); },
     {{TSS_ALPHAARG1, TA_TFACTOR}}},
    {"alpha argument 1 specular both: no replicate bit", [](RenderStateCache& c) { stateSetTextureOperand(c, 1, 1, 1, 3, 3); },
     {{TSS_ALPHAARG2, TA_SPECULAR | TA_COMPLEMENT}}},
    {"alpha argument 2 diffuse", [](RenderStateCache& c) { stateSetTextureOperand(c, 1, 1, 2, 2, 0); },
     {{TSS_ALPHAARG0, TA_DIFFUSE}}},
    {"operand source 6", [](RenderStateCache& c) { stateSetTextureOperand(c, 1, 0, 0, 6, 0); }, {}},
    {"operand modifier 4", [](RenderStateCache& c) { stateSetTextureOperand(c, 1, 0, 0, 2, 4); }, {}},
    {"operand argument 3", [](RenderStateCache& c) { stateSetTextureOperand(c, 1, 0, 3, 2, 0); }, {}},
    {"operand which 2", [](RenderStateCache& c) { stateSetTextureOperand(c, 1, 2, 0, 2, 0); }, {}},
};

TEST(StateCacheStages, CombinersAndOperandsSendTheirMappedValues) {
    for (const auto& c : kStageCalls) {
        RecordingDevice device;
        RenderStateCache cache;
        stateCacheReset(cache, &device);
        // Drops the defaults the reset sent, so that the record holds this one call.
        device.clear();
        c.apply(cache);
        std::vector<std::pair<u32, u32>> sent;
        for (const auto& call : device.stage_states) {
            // Every row works on stage 1, so a record for another stage is an error even if its
            // state and value are right.
            EXPECT_EQ(call.first, 1u) << c.call;
            sent.push_back({call.second.state, call.second.value});
        }
        // Compares order and number as well as values, so an extra or doubled send fails too.
        EXPECT_EQ(sent, c.sent) << c.call;
        EXPECT_TRUE(device.render_states.empty()) << c.call;
        // The second call finds its values in the cache. The record is not cleared in between, so
        // its size must stay that of the first call.
        c.apply(cache);  // the same again reaches the device no more
        EXPECT_EQ(device.stage_states.size(), c.sent.size()) << c.call;
    }
}

// One call from the reset state and exactly the render states it sends.
struct RenderCall {
    const char* call;
    void (*apply)(RenderStateCache&);
    // The states in the order the call sends them. States whose value the cache already holds are
    // left out.
    std::vector<std::pair<u32, u32>> sent;
};

// Some rows list fewer states than the call sets. "Stencil less" passes reference 0 and a full
// mask, both defaults, so only the function is sent. In "invert, keep, keep" the codes 0 and 1
// both mean keep, yet only the 0 is sent, because the cache already holds the 1. In the colour
// mask any nonzero argument counts as one bit: (0, 0, 3, 1) gives 4 + 8 = 0xC.
const RenderCall kRenderCalls[] = {
    // Stencil test: the compare table; reference and mask as given.
    {"stencil never, 5, 0xF0", [](RenderStateCache& c) { stateSetStencilTest(c, 0, 5, 0xF0); },
     {{RS_STENCILFUNC, CMP_NEVER}, {RS_STENCILREF, 5}, {RS_STENCILMASK, 0xF0}}},
    {"stencil less", [](RenderStateCache& c) { stateSetStencilTest(c, 3, 0, 0xFFFFFFFF); }, {{RS_STENCILFUNC, CMP_LESS}}},
    {"stencil equal", [](RenderStateCache& c) { stateSetStencilTest(c, 5, 0, 0xFFFFFFFF); }, {{RS_STENCILFUNC, CMP_EQUAL}}},
    {"stencil greater-equal", [](RenderStateCache& c) { stateSetStencilTest(c, 6, 0, 0xFFFFFFFF); },
     {{RS_STENCILFUNC, CMP_GREATEREQUAL}}},
    {"stencil not-equal", [](RenderStateCache& c) { stateSetStencilTest(c, 8, 0, 0xFFFFFFFF); }, {{RS_STENCILFUNC, CMP_NOTEQUAL}}},
    {"stencil always is the default", [](RenderStateCache& c) { stateSetStencilTest(c, 2, 0, 0xFFFFFFFF); }, {}},
    // Stencil operations through their table.
    {"stencil ops zero, replace, increment-saturate", [](RenderStateCache& c) { stateSetStencilOperation(c, 2, 3, 4); },
     {{RS_STENCILFAIL, STENCIL_ZERO}, {RS_STENCILZFAIL, STENCIL_REPLACE}, {RS_STENCILPASS, STENCIL_INCRSAT}}},
    {"stencil ops increment, decrement-saturate, decrement", [](RenderStateCache& c) { stateSetStencilOperation(c, 5, 6, 7); },
     {{RS_STENCILFAIL, STENCIL_INCR}, {RS_STENCILZFAIL, STENCIL_DECRSAT}, {RS_STENCILPASS, STENCIL_DECR}}},
    {"stencil ops invert, keep, keep", [](RenderStateCache& c) { stateSetStencilOperation(c, 8, 0, 1); },
     {{RS_STENCILFAIL, STENCIL_INVERT}, {RS_STENCILZFAIL, STENCIL_KEEP}}},
    {"stencil write mask", [](RenderStateCache& c) { stateSetStencilMask(c, 0x0F); }, {{RS_STENCILWRITEMASK, 0x0F}}},
    // Colour mask: one bit per nonzero argument, red lowest.
    {"colour mask red", [](RenderStateCache& c) { stateSetColourMask(c, 1, 0, 0, 0); }, {{RS_COLORWRITEENABLE, 0x1}}},
    {"colour mask blue, alpha", [](RenderStateCache& c) { stateSetColourMask(c, 0, 0, 3, 1); }, {{RS_COLORWRITEENABLE, 0xC}}},
    {"colour mask green, alpha", [](RenderStateCache& c) { stateSetColourMask(c, 0, 7, 0, 1); }, {{RS_COLORWRITEENABLE, 0xA}}},
    {"colour mask none", [](RenderStateCache& c) { stateSetColourMask(c, 0, 0, 0, 0); }, {{RS_COLORWRITEENABLE, 0}}},
    {"colour mask all is the default", [](RenderStateCache& c) { stateSetColourMask(c, 1, 1, 1, 1); }, {}},
    // Blend equations 1..5: add, subtract, reverse subtract, min, max.
    {"blend subtract", [](RenderStateCache& c) { stateSetBlendEquation(c, 2); }, {{RS_BLENDOP, 2}}},
    {"blend reverse subtract", [](RenderStateCache& c) { stateSetBlendEquation(c, 3); }, {{RS_BLENDOP, 3}}},
    {"blend min", [](RenderStateCache& c) { stateSetBlendEquation(c, 4); }, {{RS_BLENDOP, 4}}},
    {"blend max", [](RenderStateCache& c) { stateSetBlendEquation(c, 5); }, {{RS_BLENDOP, 5}}},
    {"blend add is the default", [](RenderStateCache& c) { stateSetBlendEquation(c, 1); }, {}},
    {"blend 0", [](RenderStateCache& c) { stateSetBlendEquation(c, 0); }, {}},
    // Blend factors through their table, 11-14 zero.
    {"blend factors destination colour, inverse destination alpha",
     [](RenderStateCache& c) { stateSetBlendFactor(c, 5, 10); }, {{RS_SRCBLEND, BLEND_DESTCOLOR}, {RS_DESTBLEND, BLEND_INVDESTALPHA}}},
    {"blend factors 12 and saturate", [](RenderStateCache& c) { stateSetBlendFactor(c, 12, 15); },
     {{RS_SRCBLEND, BLEND_ZERO}, {RS_DESTBLEND, BLEND_SRCALPHASAT}}},
};

// Each row is checked three ways: the first call sends exactly its list, the same call again sends
// nothing, and a reapply onto another device brings the listed values there.
TEST(StateCacheRenderStates, EachCallSendsExactlyItsMappedStates) {
    for (const auto& c : kRenderCalls) {
        RecordingDevice device;
        RenderStateCache cache;
        stateCacheReset(cache, &device);
        device.clear();
        c.apply(cache);
        std::vector<std::pair<u32, u32>> sent;
        for (const auto& call : device.render_states) sent.push_back({call.state, call.value});
        EXPECT_EQ(sent, c.sent) << c.call;
        // Render states and stage states are recorded apart, so a call that also touched a texture
        // stage would go unseen without this check.
        EXPECT_TRUE(device.stage_states.empty()) << c.call;
        c.apply(cache);
        EXPECT_EQ(device.render_states.size(), c.sent.size()) << c.call << ": sent again";
        // A device reset sends the cache again: the device ends where the call left it.
        RecordingDevice fresh;
        // The new device has no history, so the values found on it can only come from the reapply.
        // For rows with an empty list the loop below has nothing to check.
        cache.device = &fresh;
        stateCacheReapply(cache);
        for (const auto& [state, value] : c.sent) EXPECT_EQ(fresh.lastValue(state), value) << c.call << " after a reset";
    }
}

// The exports over the library's own state: the LOD bias goes straight to the device, the
// material reaches the shaders' light-times-material registers channel by channel.
class StateExports : public ::testing::Test {
protected:
    // These tests go through the exported functions, which work on the library's shared state and
    // not on a cache passed in. SetUp therefore builds that state around this device, and TearDown
    // empties it.
    RecordingDevice device;
    // Storage for the matrix stack. The shared state points into this fixture, so it must be
    // cleared before the fixture goes away.
    Matrix4 slots[2];
    void SetUp() override {
        DrawCore& core = drawCoreBuilt();
        // The stack starts empty at its first slot, and end points one past the last. matrixInit
        // works on these pointers, so they are set before it runs.
        core.stack.base = core.stack.top = slots;
        core.stack.end = slots + 2;
        matrixInit(core.stack);
        core.view = View{};
        // Must follow the assignment above, which replaces the whole view and would wipe the
        // pointer.
        core.view.stack = &core.stack;
        stateCacheReset(core.states, &device);
        // Comes after the cache reset and the view setup, because the shading is handed the
        // addresses of all of them.
        shadingCreate(core.shading, &device, &core.states, &core.stack, &core.view, 96);
        // Sends the first full set of constants now, so that after the clear only changes made by
        // a test are recorded.
        shadingPrepareDraw(core.shading);
        device.clear();
    }
    void TearDown() override {
        // Replaces the shared state with an empty one, so that no pointer to this fixture's device
        // or slots outlives the test.
        drawCore() = DrawCore{};
    }
};

TEST_F(StateExports, LodBiasIsSentEveryTimeToItsStage) {
    // The bias travels as the bits of a float in a 32-bit word, the form Direct3D takes;
    // 0x3F000000 is 0.5f.
    const u32 minus_one = 0xBF800000;  // -1.0f
    wqSetMipmapLODBias(1, minus_one);
    wqSetMipmapLODBias(1, minus_one);  // no cache: sent again
    wqSetMipmapLODBias(3, 0x3F000000);
    wqSetMipmapLODBias(4, minus_one);  // stages 0..3 only
    // Two equal entries for stage 1, since a repeat is not held back, and none for stage 4, which
    // is ignored.
    const std::vector<std::pair<u32, std::pair<u32, u32>>> expected{
        {1, {TSS_MIPMAPLODBIAS, minus_one}}, {1, {TSS_MIPMAPLODBIAS, minus_one}}, {3, {TSS_MIPMAPLODBIAS, 0x3F000000}}};
    std::vector<std::pair<u32, std::pair<u32, u32>>> sent;
    for (const auto& c : device.stage_states) sent.push_back({c.first, {c.second.state, c.second.value}});
    EXPECT_EQ(sent, expected);
}

TEST_F(StateExports, MaterialChannelsReachTheLightRegisters) {
    // A light of three different channels, so that a channel taken from the wrong byte shows.
    Shading& s = drawCore().shading;
    // Set before the cases and sent by the prepare call below, so that from then on only the
    // material changes.
    ASSERT_EQ(wqSetLightColor(wqGetDefaultLight(), 1.0f, 0.5f, 0.25f), 0);
    shadingPrepareDraw(s);
    // One material call and the product expected in the register after it. Alpha is the material's
    // own and is not multiplied by the light.
    struct Case { int face; u32 argb; f32 r, g, b, a; };
    // 0x80402010 is alpha 0x80, red 0x40, green 0x20, blue 0x10, so red is 1 x 64 / 255 = 0.251
    // and green 0.5 x 32 / 255 = 0.063. The order of rows matters: the face 1 row expects the
    // values left by the row before it.
    const Case cases[] = {
        {0, 0x80402010, 1.0f * 0x40 / 255, 0.5f * 0x20 / 255, 0.25f * 0x10 / 255, 0x80 / 255.0f},
        {0, 0xFF00FF00, 0.0f, 0.5f, 0.0f, 1.0f},
        {1, 0x11223344, 0.0f, 0.5f, 0.0f, 1.0f},  // face 1: nothing changes
        {0, 0x00FFFFFF, 1.0f, 0.5f, 0.25f, 0.0f},
    };
    for (const auto& c : cases) {
        // Empties the list of registers sent but leaves their last values readable, and the face 1
        // row depends on both.
        device.clear();
        wqSetMaterial(c.face, c.argb);
        // wqSetMaterial alone is not enough: the constants go to the device when the next draw is
        // prepared.
        shadingPrepareDraw(s);
        const std::vector<f32>& c11 = device.constants[11];
        // Stops before the four reads below if the register was never sent in full.
        ASSERT_EQ(c11.size(), 4u);
        EXPECT_FLOAT_EQ(c11[0], c.r) << std::hex << c.argb;
        EXPECT_FLOAT_EQ(c11[1], c.g) << std::hex << c.argb;
        EXPECT_FLOAT_EQ(c11[2], c.b) << std::hex << c.argb;
        EXPECT_FLOAT_EQ(c11[3], c.a) << std::hex << c.argb;
        // The specular colour is the light's own, whatever the material.
        EXPECT_EQ(device.constants[21], (std::vector<f32>{1.0f, 0.5f, 0.25f, 1.0f}));
        // The values alone could not tell a skipped call from the same constants sent twice, so
        // the list of registers is checked too.
        if (c.face != 0) {
            EXPECT_TRUE(device.constant_registers.empty()) << "face 1 sends nothing";
        }
    }
}

}  // namespace
