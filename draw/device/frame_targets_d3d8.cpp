// The current render target (the back buffer or a surface), clearing it, and the viewport
// clipped to it.
#include "draw_codes.h"
#include "draw_context.h"
#include "draw_d3d8.h"
#include "surface_area.h"
#include "wq_draw.h"

namespace {

bool hasStencil(D3DFORMAT f) { return f == D3DFMT_D15S1 || f == D3DFMT_D24S8 || f == D3DFMT_D24X4S4; }

// Clips (x, y, w, h) to the current target as the viewport rules say and sets it; false when
// nothing remains (the viewport is then unchanged) or the device refuses.
enum class Clip { SET, EMPTY, REFUSED };
Clip applyViewport(Display& d, s64 x, s64 y, s64 w, s64 h) {
    const s64 W = d.target_width, H = d.target_height;
    if (x < 0) { w += x; x = 0; }
    if (y < 0) { h += y; y = 0; }
    if (x > W || y > H) return Clip::EMPTY;
    if (w > W - x) w = W - x;
    if (h > H - y) h = H - y;
    if (w <= 0 || h <= 0) return Clip::EMPTY;
    D3DVIEWPORT8 vp{DWORD(x), DWORD(y), DWORD(w), DWORD(h), 0.0f, 1.0f};
    if (FAILED(d.device->SetViewport(&vp))) return Clip::REFUSED;
    d.viewport[0] = u32(x); d.viewport[1] = u32(y); d.viewport[2] = u32(w); d.viewport[3] = u32(h);
    return Clip::SET;
}

// The projection's screen ratio follows the viewport (or the chip's region).
void setAspect(u32 width, u32 height) { drawCoreSetViewportRatio(drawCore(), width, height); }

// Binds a surface (null: the back buffer) and takes the new target's size; the viewport
// becomes the whole target, or the region when one is given.
s32 changeTarget(WqSurface* surface, const WqRect* region) {
    Display& d = display();
    if (!drawCore().initialised || !d.device) return DRAW_ERR_CANNOT_RUN;
    if (surface) {
        const s32 bound = surfaceSetAsRenderTarget(surface);
        if (bound != 0) return bound;
        d.target_surface = surface;
        targetRead(d);
    } else {
        const s32 bound = targetBindBackBuffer(d);
        if (bound != 0) return bound;
    }
    if (region) {
        const s64 w = s64(region->right) - region->left, h = s64(region->bottom) - region->top;
        if (applyViewport(d, region->left, region->top, w, h) != Clip::SET)
            applyViewport(d, 0, 0, d.target_width, d.target_height);
        setAspect(w > 0 ? u32(w) : 0, h > 0 ? u32(h) : 0);
    } else {
        applyViewport(d, 0, 0, d.target_width, d.target_height);
        setAspect(d.viewport[2], d.viewport[3]);
    }
    return 0;
}

}  // namespace

void targetRead(Display& d) {
    d.target_width = d.target_height = 0;
    d.target_depth = d.target_stencil = false;
    if (!d.device) return;
    IDirect3DSurface8* colour = nullptr;
    if (SUCCEEDED(d.device->GetRenderTarget(&colour)) && colour) {
        D3DSURFACE_DESC desc;
        if (SUCCEEDED(colour->GetDesc(&desc))) {
            d.target_width = desc.Width;
            d.target_height = desc.Height;
        }
        colour->Release();
    }
    IDirect3DSurface8* depth = nullptr;
    if (SUCCEEDED(d.device->GetDepthStencilSurface(&depth)) && depth) {
        D3DSURFACE_DESC desc;
        if (SUCCEEDED(depth->GetDesc(&desc))) {
            d.target_depth = true;
            d.target_stencil = hasStencil(desc.Format);
        }
        depth->Release();
    }
}

s32 targetBindBackBuffer(Display& d) {
    if (!d.target_surface) return 0;  // already current, and its size already read
    d.target_surface = nullptr;
    const s32 bound = surfaceSetAsRenderTarget(nullptr);
    targetRead(d);
    return bound;
}

WQ_API s32 wqSetSurfaceAsRenderTarget(WqSurface* surface) { return changeTarget(surface, nullptr); }

WQ_API s32 wqSetRenderTarget(WqBmrChip* chip) {
    if (!chip) return changeTarget(nullptr, nullptr);
    WqSurface* surface = wqGetBmrChipSurface(chip);
    if (!surface) return DRAW_ERR_BAD_SURFACE;
    WqRect region{};
    if (wqGetBmrChipRegion(chip, &region) != 0) return DRAW_ERR_BAD_SURFACE;
    return changeTarget(surface, &region);
}

WQ_API void wqClear(u32 flags) {
    Display& d = display();
    if (!d.device || !d.back_colour || d.target_width == 0) return;
    DWORD d3d_flags = 0;
    if (flags & 1) d3d_flags |= D3DCLEAR_TARGET;
    if ((flags & 2) && d.target_depth) d3d_flags |= D3DCLEAR_ZBUFFER;
    if ((flags & 4) && d.target_stencil) d3d_flags |= D3DCLEAR_STENCIL;
    if (!d3d_flags) return;
    const f32* c = d.clear_colour;
    auto channel = [](f32 v) { return static_cast<u32>(static_cast<s32>(v * 255.0f)) & 0xFF; };
    const D3DCOLOR colour = channel(c[3]) << 24 | channel(c[0]) << 16 | channel(c[1]) << 8 | channel(c[2]);
    d.device->Clear(0, nullptr, d3d_flags, colour, d.clear_depth, d.clear_stencil);
}

// The back buffer whole, even while a surface is the target; the target and its viewport
// come back afterwards.
WQ_API void wqClearScreen() {
    Display& d = display();
    if (!d.device) return;
    WqSurface* current = d.target_surface;
    if (!current) {
        wqClear(7);
        return;
    }
    const u32 viewport[4] = {d.viewport[0], d.viewport[1], d.viewport[2], d.viewport[3]};
    if (targetBindBackBuffer(d) != 0) return;
    wqClear(7);
    if (surfaceSetAsRenderTarget(current) != 0) {  // the surface went away meanwhile
        targetBindBackBuffer(d);
        applyViewport(d, 0, 0, d.target_width, d.target_height);
        return;
    }
    d.target_surface = current;
    targetRead(d);
    applyViewport(d, viewport[0], viewport[1], viewport[2], viewport[3]);
}

WQ_API s32 wqSetViewport(const WqViewportRect* rect) {
    Display& d = display();
    if (!d.device) return DRAW_ERR_CANNOT_RUN;
    const Clip clip = rect ? applyViewport(d, rect->x, rect->y, rect->width, rect->height)
                           : applyViewport(d, 0, 0, d.target_width, d.target_height);
    return clip == Clip::REFUSED ? DRAW_ERR_CANNOT_RUN : 0;
}
