/*
 * Holds the single shadow pass and sets the render states for marking the stencil and for
 * darkening by it. shadowBegin picks a builder and lets the stencil test pass everywhere,
 * shadowDrawer then puts that builder in front of the ordinary drawer for each draw, and shadowEnd
 * goes back to the null builder. Darkening is a separate step outside a pass: shadowDrawBegin
 * returns the kept states, and shadowDrawEnd needs them back once the quad is drawn.
 */
#include "shadow_volume.h"

#include <cstring>
#include <initializer_list>

#include "d3d_values.h"
#include "draw_codes.h"

namespace {
ShadowVolume g_shadow;
}

ShadowVolume& shadowVolume() { return g_shadow; }

void shadowVolumeReset() {
    g_shadow.active = 0;
    g_shadow.builder = &g_shadow.none;
}

s32 shadowUsable(const RenderStateCache& c, bool has_stencil) {
    return stateGetCap(c, 12) && has_stencil ? 0 : DRAW_ERR_LIGHT;
}

s32 shadowBegin(RenderStateCache& c, int mode, bool has_stencil) {
    if (g_shadow.active) return DRAW_ERR_LIGHT;
    if (const s32 r = shadowUsable(c, has_stencil)) return r;
    StencilPassDrawer* builders[3] = {&g_shadow.single, &g_shadow.two, &g_shadow.four};
    for (StencilPassDrawer* b : builders) b->setStates(&c);
    // Mode 2 takes builders[1], the two-pass drawer; mode 0 or 4 takes the null drawer, yet the
    // pass still becomes active and needs shadowEnd.
    g_shadow.builder = mode >= 1 && mode <= 3 ? static_cast<PrimitiveDrawer*>(builders[mode - 1]) : &g_shadow.none;
    g_shadow.active = 1;
    stateSetCap(c, 22, 1);
    stateSetStencilTest(c, 2, c.stencil_reference, c.stencil_mask);  // always
    stateSetStencilMask(c, 0xFFFFFFFF);
    return 0;
}

s32 shadowEnd(RenderStateCache& c) {
    if (!g_shadow.active) return DRAW_ERR_LIGHT;
    shadowVolumeReset();
    stateSetCap(c, 22, 0);
    return 0;
}

PrimitiveDrawer& shadowDrawer(PrimitiveDrawer& ordinary) {
    if (!g_shadow.active) return ordinary;
    // Set on each call, because the ordinary drawer can differ between draws. It is kept by
    // pointer, so it must outlive the draw.
    for (StencilPassDrawer* d : {&g_shadow.single, &g_shadow.two, &g_shadow.four}) d->setDrawer(&ordinary);
    return *g_shadow.builder;
}

ShadowDrawSaved shadowDrawBegin(RenderStateCache& c, u32 flags) {
    const StageRecord& stage = c.stages[0];
    // Copied before the first setter below, while the cache still describes the caller's states.
    const ShadowDrawSaved saved{stage.colour_op, stage.alpha_op, c.depth_write, c.caps[0], c.blend_source,
                                c.blend_destination, c.blend_op, c.caps[20], c.caps[21], stateSaveCull(c)};
    stateSetCap(c, 22, 1);
    stateSetStencilTest(c, 4, 1, 0xFFFFFFFF);  // drawn where 1 <= stencil
    stateSetStencilOperation(c, 1, 1, (flags & 1) ? 2 : 1);
    stateSetTextureFunction(c, 0, 0);
    stateSetBlendFactor(c, 7, 8);
    stateSetBlendEquation(c, 1);
    stateSetCap(c, 20, 1);
    stateSetCap(c, 0, 0);
    stateSetDepthMask(c, 0);
    stateSetCap(c, 21, 0);
    stateSetCullMode(c, d3d::CULL_NONE);
    return saved;
}

void shadowDrawEnd(RenderStateCache& c, const ShadowDrawSaved& s) {
    stateSetStageOperations(c, 0, s.colour_op, s.alpha_op);
    stateSetDepthMask(c, s.depth_write);
    stateSetCap(c, 0, s.fog);
    stateSetBlendFactor(c, int(s.source), int(s.destination));
    stateSetBlendEquation(c, int(s.op));
    stateSetCap(c, 20, s.blend);
    stateSetCap(c, 21, s.alpha_test);
    stateRestoreCull(c, s.cull);
    stateSetCap(c, 22, 0);
}

void shadowQuad(const u32 viewport[4], u32 colour, f32 out[4][8]) {
    // A viewport {10, 20, 100, 50} gives x from 10 to 110 and y from 20 to 70.
    const f32 x0 = f32(viewport[0]), y0 = f32(viewport[1]);
    const f32 x1 = x0 + f32(viewport[2]), y1 = y0 + f32(viewport[3]);
    const f32 corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    for (int i = 0; i < 4; ++i) {
        const f32 v[8] = {corners[i][0], corners[i][1], 0.0f, 1.0f, 0, 0, 0, 0};
        std::memcpy(out[i], v, sizeof v);
        // The colour's bits are copied unchanged into the float slot; a numeric conversion would
        // alter them.
        std::memcpy(&out[i][4], &colour, 4);
    }
}
