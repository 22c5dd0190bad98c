// Shadow volumes: a pass during which every draw of the primitive path marks the stencil buffer
// through one of the stencil pass drawers, a shadow draw that darkens the viewport wherever the
// stencil is at least 1, and a reset of the stencil. Everything needs capability 12 and a
// stencil buffer on the current target; all states go through the render-state cache.
#pragma once

#include "primitive_drawer.h"
#include "state_cache.h"
#include "stencil_drawers.h"

struct ShadowVolume {
    u32 active = 0;
    StencilPassDrawer single{StencilPasses::single};
    StencilPassDrawer two{StencilPasses::two};
    StencilPassDrawer four{StencilPasses::four};
    NullDrawer none;
    PrimitiveDrawer* builder = &none;
};

ShadowVolume& shadowVolume();
void shadowVolumeReset();  // no pass, the null builder (initialise and terminate)
// -1031 unless capability 12 is on and the target has a stencil buffer.
s32 shadowUsable(const RenderStateCache& c, bool has_stencil);
// 0; -1031 when a pass is active or shadows are not usable. Mode 1, 2, 3: one, two or four
// stencil passes per draw; any other mode draws nothing while the pass lasts.
s32 shadowBegin(RenderStateCache& c, int mode, bool has_stencil);
s32 shadowEnd(RenderStateCache& c);  // 0; -1031 without a pass
// The drawer the primitive path uses: the pass's builder over `ordinary`, or `ordinary`.
PrimitiveDrawer& shadowDrawer(PrimitiveDrawer& ordinary);

// The shadow draw's states: stencil test 1 <= stencil (pass keeps, or zeroes with flags bit 0),
// stage 0 off so the vertex colour is drawn, source alpha over inverse source alpha, no fog, no
// depth write, no culling and no alpha test. End puts every kept state back and switches the
// stencil test off.
struct ShadowDrawSaved {
    u32 colour_op, alpha_op, depth_write, fog, source, destination, op, blend, alpha_test;
    CullState cull;
};
ShadowDrawSaved shadowDrawBegin(RenderStateCache& c, u32 flags);
void shadowDrawEnd(RenderStateCache& c, const ShadowDrawSaved& saved);
// The region's quad over a viewport {x, y, width, height}: four kind-3 vertices (x, y, z, rhw,
// diffuse, specular, u, v) in strip order, all in the colour.
void shadowQuad(const u32 viewport[4], u32 colour, f32 out[4][8]);
