#include "overlay_d3d8.h"

#include "draw_context.h"
#include "primitive_path_d3d8.h"
#include "state_cache.h"
#include "wq_draw.h"

void overlaySetUp() {
    spritesSetUp();
    meterDeviceSetUp();
}

void overlayTearDown() { consoleRelease(); }

void overlayFlipBeforePresent(Display& d) { meterDeviceFlip(d); }

void overlayFlipAfterPresent(bool presented) {
    if (presented) spritesResetPriority();
    meterDeviceFlipEnd();
}

Saved2D overlaySave2D() {
    RenderStateCache& c = drawCore().states;
    return Saved2D{stateSetCap(c, 2, 0), stateSetCap(c, 0, 0), stateSetCap(c, 19, 0)};
}

void overlayRestore2D(const Saved2D& saved) {
    RenderStateCache& c = drawCore().states;
    stateSetCap(c, 2, saved.depth_write);
    stateSetCap(c, 0, saved.fog);
    stateSetCap(c, 19, saved.culling);
}

void overlayUnbindStage0() {
    // Through the texture manager, which keeps the stage's binding; before the surface area
    // exists nothing tracks the stage and the device is told directly.
    if (wqSetSurfaceAsTexture(nullptr) == 0) return;
    Display& d = display();
    if (d.device) d.device->SetTexture(0, nullptr);
}

void overlayDrawStrip(const ScreenVertex* v, u32 count) { drawUser(5, kScreenVertexKind, v, count, nullptr, 0); }
