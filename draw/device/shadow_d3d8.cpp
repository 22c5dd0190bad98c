// Shadow-volume exports: the pure pass and draw states (shadow_volume.cpp) with the device's
// stencil buffer, viewport and clear.
#include "draw_codes.h"
#include "draw_context.h"
#include "draw_d3d8.h"
#include "primitive_path_d3d8.h"
#include "shadow_volume.h"
#include "wq_draw.h"

namespace {
// Worked out afresh on each call, because the answer follows the current target; a missing device
// counts as no stencil.
bool hasStencil() {
    const Display& d = display();
    return drawCore().initialised && d.device && d.target_stencil;
}
}  // namespace

WQ_API s32 wqBeginShadowVolume(int mode) { return shadowBegin(drawCore().states, mode, hasStencil()); }

WQ_API s32 wqEndShadowVolume() { return shadowEnd(drawCore().states); }

WQ_API s32 wqDrawShadow(u32 flags) {
    DrawCore& core = drawCore();
    // Refused while a pass is active: the primitive path would hand the quad to the pass's
    // builder, which marks the stencil instead of darkening the picture.
    if (shadowVolume().active) return DRAW_ERR_LIGHT;
    if (const s32 r = shadowUsable(core.states, hasStencil())) return r;
    Display& d = display();
    D3DVIEWPORT8 vp{};
    d.device->GetViewport(&vp);
    const u32 viewport[4] = {vp.X, vp.Y, vp.Width, vp.Height};
    f32 quad[4][8];
    shadowQuad(viewport, core.shadow_colour, quad);
    const ShadowDrawSaved saved = shadowDrawBegin(core.states, flags);
    drawUser(5, 3, quad, 4, nullptr, 0);
    shadowDrawEnd(core.states, saved);
    return 0;
}

WQ_API s32 wqResetShadowRegion() {
    if (shadowVolume().active) return DRAW_ERR_LIGHT;
    if (const s32 r = shadowUsable(drawCore().states, hasStencil())) return r;
    // With only the stencil flag set, the colour 0 and depth 1.0 are ignored; with no rectangles
    // the clear covers the current viewport.
    display().device->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0);
    return 0;
}
