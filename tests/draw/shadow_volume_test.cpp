// Shadow volumes and stencil pass drawers natively: the passes each drawer makes with their
// cull modes and stencil operations, every state put back afterwards through the cache, the
// pass phases and their refusals, and the shadow draw's state frame.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "d3d_values.h"
#include "draw/recording_device.h"
#include "shadow_volume.h"
#include "state_cache.h"
#include "stencil_drawers.h"

namespace {

using namespace d3d;

// Records each draw with the cull mode, stencil pass operation and depth function the device
// had been sent at that moment.
struct PassRecorder final : PrimitiveDrawer {
    // Not owned. SetUp points it at the fixture's device, and note() reads through it, so it has
    // to be set before the first draw.
    RecordingDevice* device = nullptr;
    struct Pass { u32 cull, stencil_pass, zfunc; };
    std::vector<Pass> passes;
    // Reads the device while the draw is under way. By the time the test looks, the drawer has put
    // the states back, so they have to be copied here.
    void note() {
        passes.push_back({device->lastValue(RS_CULLMODE), device->lastValue(RS_STENCILPASS), device->lastValue(RS_ZFUNC)});
    }
    // All four entry points record the same way, so a test may draw through whichever it likes.
    // The 0 is the result the test expects to get back from the stencil drawer.
    s32 drawUser(u32, const void*, u32, u32) override { note(); return 0; }
    s32 drawIndexedUser(u32, const void*, u32, const u16*, u32, u32) override { note(); return 0; }
    s32 draw(u32, u32, u32) override { note(); return 0; }
    s32 drawIndexed(u32, u32, u32) override { note(); return 0; }
};

class ShadowVolumes : public ::testing::Test {
protected:
    // cache and inner both hold pointers to device, so the three live together in the fixture.
    RecordingDevice device;
    RenderStateCache cache;
    PassRecorder inner;

    void SetUp() override {
        // Has to come first: it attaches the device and sends every default. The setters below
        // then send only what differs from those defaults.
        stateCacheReset(cache, &device);
        // A state unlike the passes' own, so that putting it back shows.
        stateSetDepthMask(cache, 1);
        // Both are the opposite of what the reset leaves: capability 20 starts at 1 and 21 at 0.
        stateSetCap(cache, 20, 0);
        stateSetCap(cache, 21, 1);
        stateSetBlendFactor(cache, 7, 8);
        stateSetBlendEquation(cache, 2);
        // With the default front face this gives CULL_CW, while the single pass draws with
        // CULL_CCW, so a cull mode left behind would show.
        stateSetCullFace(cache, 1);
        stateSetStencilOperation(cache, 1, 1, 3);
        stateSetTextureFunction(cache, 0, 4);  // modulate: the shadow draw turns it off for a while
        inner.device = &device;
        // The pass phase lives in one shared object, reached through shadowVolume() and not
        // through the fixture. It is reset before and after each test so that a pass left open by
        // a failed test cannot reach the next.
        shadowVolumeReset();
    }
    void TearDown() override { shadowVolumeReset(); }

    // The render states compared before and after a draw. The stencil states are not among them,
    // so the tests check those separately.
    struct Snapshot {
        u32 zwrite, blend, alpha_test, src, dst, op, cull, zfunc;
        bool operator==(const Snapshot&) const = default;
    };
    // Reads what the device was sent, not what the cache holds, so a restore that changed only the
    // cache would be noticed.
    Snapshot sent() const {
        return {device.lastValue(RS_ZWRITEENABLE), device.lastValue(RS_ALPHABLENDENABLE), device.lastValue(RS_ALPHATESTENABLE),
                device.lastValue(RS_SRCBLEND), device.lastValue(RS_DESTBLEND), device.lastValue(RS_BLENDOP),
                device.lastValue(RS_CULLMODE), device.lastValue(RS_ZFUNC)};
    }
};

TEST_F(ShadowVolumes, EachDrawerMakesItsPassesAndPutsEveryStateBack) {
    struct Case {
        StencilPasses kind;
        std::vector<PassRecorder::Pass> passes;
    };
    // CULL_CCW leaves the faces turned to the viewer, CULL_CW those turned away. Take a receiver
    // at depth 0.5 and a volume from 0.3 to 0.7: the front face passes and adds 1, the back face
    // fails, and the pixel stays marked with 1. A volume wholly in front gives +1 - 1 = 0. The
    // four-pass kind first counts with the depth test always passing and the signs swapped, which
    // cancels for a closed volume seen from outside but still marks correctly when the front faces
    // are cut away because the viewer is inside.
    const Case cases[] = {
        {StencilPasses::single, {{CULL_CCW, STENCIL_INCR, CMP_LESSEQUAL}}},
        {StencilPasses::two, {{CULL_CCW, STENCIL_INCR, CMP_LESSEQUAL}, {CULL_CW, STENCIL_DECR, CMP_LESSEQUAL}}},
        {StencilPasses::four,
         {{CULL_CW, STENCIL_INCR, CMP_ALWAYS}, {CULL_CCW, STENCIL_DECR, CMP_ALWAYS},
          {CULL_CCW, STENCIL_INCR, CMP_LESSEQUAL}, {CULL_CW, STENCIL_DECR, CMP_LESSEQUAL}}},
    };
    for (const Case& c : cases) {
        StencilPassDrawer drawer(c.kind);
        drawer.setDrawer(&inner);
        drawer.setStates(&cache);
        inner.passes.clear();
        const Snapshot before = sent();
        // A copy of the whole cache. The device and the cache must both return to their old
        // values: if they disagreed, the cache would later hold back a state that the device
        // lacks.
        const RenderStateCache cached = cache;
        EXPECT_EQ(drawer.draw(4, 0, 3), 0);
        // Stops here on a wrong count, since the loop below indexes inner.passes by the expected
        // size.
        ASSERT_EQ(inner.passes.size(), c.passes.size()) << int(c.kind);
        for (size_t i = 0; i < c.passes.size(); ++i) {
            EXPECT_EQ(inner.passes[i].cull, c.passes[i].cull) << int(c.kind) << " pass " << i;
            EXPECT_EQ(inner.passes[i].stencil_pass, c.passes[i].stencil_pass) << int(c.kind) << " pass " << i;
            EXPECT_EQ(inner.passes[i].zfunc, c.passes[i].zfunc) << int(c.kind) << " pass " << i;
        }
        EXPECT_TRUE(sent() == before) << int(c.kind);
        EXPECT_EQ(cache.depth_write, cached.depth_write);
        EXPECT_EQ(cache.caps[20], cached.caps[20]);
        EXPECT_EQ(cache.caps[21], cached.caps[21]);
        EXPECT_EQ(cache.cull_face, cached.cull_face);
        // Capability 6 switches the depth function between always and less-or-equal, the two
        // values the four-pass kind goes through.
        EXPECT_EQ(cache.caps[6], cached.caps[6]);
    }
    // While drawing, colour is left alone and depth is not written.
    StencilPassDrawer drawer(StencilPasses::single);
    drawer.setDrawer(&inner);
    drawer.setStates(&cache);
    struct Peek final : PrimitiveDrawer {
        RecordingDevice* d;
        // 9 is none of the expected values, so a draw that never reached peek fails the checks
        // below.
        u32 zwrite = 9, src = 9, dst = 9;
        s32 drawUser(u32, const void*, u32, u32) override {
            zwrite = d->lastValue(RS_ZWRITEENABLE);
            src = d->lastValue(RS_SRCBLEND);
            dst = d->lastValue(RS_DESTBLEND);
            return 0;
        }
        s32 drawIndexedUser(u32, const void*, u32, const u16*, u32, u32) override { return 0; }
        s32 draw(u32, u32, u32) override { return 0; }
        s32 drawIndexed(u32, u32, u32) override { return 0; }
    } peek;
    peek.d = &device;
    // Takes the place of inner, so that the states are read during the pass.
    drawer.setDrawer(&peek);
    drawer.drawUser(5, nullptr, 4, 32);
    EXPECT_EQ(peek.zwrite, 0u);
    // Zero times the source plus one times the target leaves the target's colour as it was.
    EXPECT_EQ(peek.src, u32(BLEND_ZERO));
    EXPECT_EQ(peek.dst, u32(BLEND_ONE));
}

// The calls run in order on one shared phase: a begin needs capability 12, a stencil buffer and no
// open pass, and an end needs an open pass. Each refusal gives -1031 and leaves the phase
// unchanged, which the next call relies on.
TEST_F(ShadowVolumes, PassesRunInTheirPhaseOnlyWithCapabilityTwelveAndAStencil) {
    EXPECT_EQ(shadowBegin(cache, 2, true), -1031);  // capability 12 off
    stateSetCap(cache, 12, 1);
    EXPECT_EQ(shadowBegin(cache, 2, false), -1031);  // no stencil buffer
    EXPECT_EQ(shadowEnd(cache), -1031);               // no pass
    EXPECT_EQ(shadowBegin(cache, 2, true), 0);
    EXPECT_EQ(cache.caps[22], 1u);
    // The stencil test passes everywhere and all bits may be written, so the depth test alone
    // decides what is counted.
    EXPECT_EQ(device.lastValue(RS_STENCILFUNC), u32(CMP_ALWAYS));
    EXPECT_EQ(device.lastValue(RS_STENCILWRITEMASK), 0xFFFFFFFFu);
    EXPECT_EQ(shadowBegin(cache, 2, true), -1031);   // already in a pass
    // Mode 2 selects the shared two-pass drawer, which forwards to inner: one draw arrives there
    // as two passes.
    EXPECT_EQ(&shadowDrawer(inner), &shadowVolume().two);
    shadowDrawer(inner).draw(4, 0, 3);
    EXPECT_EQ(inner.passes.size(), 2u);
    EXPECT_EQ(shadowEnd(cache), 0);
    EXPECT_EQ(cache.caps[22], 0u);
    // Outside a pass the caller's own drawer comes back, so ordinary draws are not wrapped.
    EXPECT_EQ(&shadowDrawer(inner), &inner);
    // Any other mode draws nothing while the pass lasts.
    EXPECT_EQ(shadowBegin(cache, 0, true), 0);
    // The two passes recorded above would otherwise hide whether mode 0 let a draw through.
    inner.passes.clear();
    shadowDrawer(inner).drawUser(5, nullptr, 4, 32);
    EXPECT_TRUE(inner.passes.empty());
    EXPECT_EQ(shadowEnd(cache), 0);
}

TEST_F(ShadowVolumes, TheShadowDrawSetsItsFrameAndPutsItBack) {
    const Snapshot before = sent();
    const u32 colour_op = cache.stages[0].colour_op;
    // The second round starts from whatever the first put back, so an incomplete restore in
    // shadowDrawEnd would also upset it.
    for (u32 flags : {0u, 1u}) {
        const ShadowDrawSaved saved = shadowDrawBegin(cache, flags);
        EXPECT_EQ(device.lastValue(RS_STENCILENABLE), 1u);
        // Direct3D compares the reference with the stored value: 1 <= 0 fails and 1 <= 1 or 1 <= 2
        // passes, so only marked pixels are shaded.
        EXPECT_EQ(device.lastValue(RS_STENCILFUNC), u32(CMP_LESSEQUAL));
        EXPECT_EQ(device.lastValue(RS_STENCILREF), 1u);
        EXPECT_EQ(cache.stencil_op[2], flags ? 2u : 1u);  // zero as it draws, or keep
        EXPECT_EQ(device.lastValue(RS_SRCBLEND), u32(BLEND_SRCALPHA));
        EXPECT_EQ(device.lastValue(RS_DESTBLEND), u32(BLEND_INVSRCALPHA));
        EXPECT_EQ(device.lastValue(RS_ALPHABLENDENABLE), 1u);
        EXPECT_EQ(device.lastValue(RS_ZWRITEENABLE), 0u);
        // With stage 0 off, the quad's own colour comes through without a texture.
        EXPECT_EQ(cache.stages[0].colour_op, u32(TOP_DISABLE));
        shadowDrawEnd(cache, saved);
        EXPECT_TRUE(sent() == before) << flags;
        EXPECT_EQ(cache.stages[0].colour_op, colour_op);
        EXPECT_EQ(device.lastValue(RS_STENCILENABLE), 0u);
    }
    // x, y, width and height: the far corner is 10 + 300 = 310 and 20 + 200 = 220.
    const u32 viewport[4] = {10, 20, 300, 200};
    f32 quad[4][8];
    shadowQuad(viewport, 0x7F000000, quad);
    EXPECT_EQ(quad[0][0], 10.0f);
    EXPECT_EQ(quad[3][0], 310.0f);
    EXPECT_EQ(quad[3][1], 220.0f);
    u32 colour;
    // The fifth float holds the packed colour's bits, so they are copied out rather than converted
    // as a number.
    std::memcpy(&colour, &quad[2][4], 4);
    EXPECT_EQ(colour, 0x7F000000u);
}

}  // namespace
