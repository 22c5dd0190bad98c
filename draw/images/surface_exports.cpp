// Exports of surfaces, palettes and texture memory. Every handle is checked against its pool
// (inside the record array, on a record boundary, created) before it is read.
#include <cstring>

#include "draw_codes.h"
#include "surface_area.h"
#include "surfaces.h"
#include "wq_draw.h"

namespace {
// A handle is the record's own address, so the cast needs no lookup and a null record becomes a
// null handle. The way back goes through asSurface or asPalette, which check the address first.
WqSurface* asHandle(Surface* s) { return reinterpret_cast<WqSurface*>(s); }
WqPalette* asHandle(Palette* p) { return reinterpret_cast<WqPalette*>(p); }
}  // namespace

// Surfaces --------------------------------------------------------------------------------
WQ_API WqSurface* wqCreateSurface(const WqSurfaceDesc* desc) { return desc ? asHandle(surfaceCreate(*desc)) : nullptr; }

WQ_API WqSurface* wqCreateDepthBufferForSurface(u32 bits, WqSurface* surface) {
    // A bad handle and a failed creation look the same to the caller: null.
    Surface* s = asSurface(surface);
    return s ? asHandle(surfaceCreateDepthFor(bits, s)) : nullptr;
}

// A bad handle turns into null here, which surfaceRelease ignores.
WQ_API void wqReleaseSurface(WqSurface* surface) { surfaceRelease(asSurface(surface)); }

WQ_API s32 wqCopySurface(WqSurface* source, const WqPoint* point, WqSurface* destination, const WqRect* rect) {
    Surface* from = asSurface(source);
    Surface* to = asSurface(destination);
    // Both handles are checked before the point and rectangle are looked at. Those two may be
    // null, meaning the destination's top left corner and the whole source.
    if (!from || !to) return DRAW_ERR_BAD_SURFACE;
    return surfaceCopy(from, point, to, rect);
}

WQ_API u32 wqGetSurfaceCount() { return surfaceAreaReady() ? surfaceArea().surfaces.count : 0; }

WQ_API u32 wqGetAllSurfaces(WqSurface** out, u32 capacity) {
    if (!out || capacity == 0 || !surfaceAreaReady()) return 0;
    const SurfacePool& pool = surfaceArea().surfaces;
    u32 n = 0;
    // Created records can lie anywhere in the pool after releases, so the whole array is scanned,
    // not just the first count records. The scan ends early once out is full, so the result can be
    // lower than wqGetSurfaceCount.
    for (u32 i = 0; i < pool.capacity && n < capacity; ++i)
        if (pool.array[i].flags & SURFACE_CREATED) out[n++] = asHandle(&pool.array[i]);
    return n;
}

WQ_API s32 wqIsValidSurface(WqSurface* surface) { return asSurface(surface) ? 1 : 0; }

WQ_API s32 wqLockSurface(WqSurface* surface, WqSurfaceLock* lock, u32 flags) {
    Surface* s = asSurface(surface);
    // The last argument makes this lock report the surface's mip level count; wqLockMipmapSurface
    // passes false and reports 0 there.
    return s ? surfaceLock(s, 0, lock, flags, true) : DRAW_ERR_BAD_SURFACE;
}

WQ_API s32 wqLockMipmapSurface(WqSurface* surface, u32 level, WqSurfaceLock* lock, u32 flags) {
    Surface* s = asSurface(surface);
    return s ? surfaceLock(s, level, lock, flags, false) : DRAW_ERR_BAD_SURFACE;
}

WQ_API s32 wqUnlockSurface(WqSurface* surface) {
    Surface* s = asSurface(surface);
    return s ? surfaceUnlock(s) : DRAW_ERR_BAD_SURFACE;
}

WQ_API s32 wqGetSurfaceInfo(WqSurface* surface, WqSurfaceInfo* info) {
    Surface* s = asSurface(surface);
    if (!s) return DRAW_ERR_BAD_SURFACE;
    if (!info) return DRAW_ERR_BAD_ARGUMENT;
    // Clears the whole structure first, so that whatever is not filled in below reads as 0.
    std::memset(info, 0, sizeof *info);
    info->width = s->width;
    info->height = s->height;
    info->format = s->format;
    info->mip_levels = s->mip_levels;
    return 0;
}

WQ_API s32 wqGetSurfaceType(WqSurface* surface) {
    Surface* s = asSurface(surface);
    // -1 cannot be mistaken for a created surface's type here, because free records carry it too.
    return s ? s->type : -1;
}

WQ_API s32 wqGetSurfaceRect(WqSurface* surface, WqRect* rect) {
    Surface* s = asSurface(surface);
    if (!s) return DRAW_ERR_BAD_SURFACE;
    if (!rect) return DRAW_ERR_BAD_ARGUMENT;
    *rect = WqRect{0, 0, s32(s->width), s32(s->height)};
    return 0;
}

WQ_API s32 wqIsSurfaceLoaded(WqSurface* surface) {
    Surface* s = asSurface(surface);
    // A render target gives 0 even while its texture is on the device, since just SURFACE_TEXTURE
    // counts.
    return s && s->type == SURFACE_TEXTURE && holderOnDevice(s->texture) ? 1 : 0;
}

WQ_API s32 wqAssignSurfaceToTextureStage(u32 stage, WqSurface* surface) {
    if (!surfaceAreaReady()) return DRAW_ERR_CANNOT_RUN;
    // Null is a request to clear the stage, so it must be told apart from a bad handle before
    // asSurface turns both into null.
    if (!surface) return surfaceBind(stage, nullptr);
    Surface* s = asSurface(surface);
    return s ? surfaceBind(stage, s) : DRAW_ERR_BAD_SURFACE;
}

WQ_API s32 wqSetSurfaceAsTexture(WqSurface* surface) { return wqAssignSurfaceToTextureStage(0, surface); }

WQ_API s32 wqLoadSurfaceToTexture(WqSurface* surface, u32 flags) {
    Surface* s = asSurface(surface);
    return s ? surfaceLoad(s, flags) : DRAW_ERR_BAD_SURFACE;
}

WQ_API s32 wqUnloadSurfaceFromTexture(WqSurface* surface) {
    Surface* s = asSurface(surface);
    return s ? surfaceUnload(s) : DRAW_ERR_BAD_SURFACE;
}

WQ_API u32 wqGetSurfaceTextureAddress(WqSurface*) { return 0; }

// Named in the surface family, but with no defined behaviour to build: callers learn that at once.
WQ_API s32 wqDrawSymmetricSurface(WqSurface*) { return DRAW_ERR_NOT_SUPPORTED; }

// Palettes --------------------------------------------------------------------------------
WQ_API WqPalette* wqCreatePalette(u32 flags, u32 size, u32 format, const void* entries) {
    if (!surfaceAreaReady()) return nullptr;
    return asHandle(paletteCreate(surfaceArea().palettes, flags, size, format, entries, nullptr));
}

WQ_API s32 wqIsValidPalette(WqPalette* palette) { return asPalette(palette) ? 1 : 0; }

WQ_API void wqReleasePalette(WqPalette* palette) { paletteRelease(asPalette(palette)); }

WQ_API s32 wqLoadPalette(WqPalette* palette) {
    Palette* p = asPalette(palette);
    return p ? paletteLoad(p) : DRAW_ERR_BAD_PALETTE;
}

WQ_API s32 wqUnloadPalette(WqPalette* palette) {
    Palette* p = asPalette(palette);
    if (!p) return DRAW_ERR_BAD_PALETTE;
    paletteUnload(p);
    return 0;
}

WQ_API u32 wqGetPalettePixelFormat(WqPalette* palette) {
    Palette* p = asPalette(palette);
    return p ? p->entry_format : 0;
}

WQ_API u32 wqGetPaletteIndexFormat(WqPalette* palette) {
    Palette* p = asPalette(palette);
    // A bad handle gives 2 rather than 0 or a negative code.
    return p ? p->size : 2;
}

WQ_API s32 wqGetPaletteEntries(WqPalette* palette, u32 first, u32 count, void* out) {
    Palette* p = asPalette(palette);
    return p ? paletteGetEntries(p, first, count, out) : DRAW_ERR_BAD_PALETTE;
}

WQ_API s32 wqSetPaletteEntries(WqPalette* palette, u32 first, u32 count, u32 format, const void* entries) {
    Palette* p = asPalette(palette);
    return p ? paletteSetEntries(p, first, count, format, entries) : DRAW_ERR_BAD_PALETTE;
}

WQ_API s32 wqSetPaletteToSurface(WqSurface* surface, WqPalette* palette) {
    Surface* s = asSurface(surface);
    if (!s) return DRAW_ERR_BAD_SURFACE;
    // A bad palette handle arrives as null and is refused there with DRAW_ERR_BAD_PALETTE, so this
    // call cannot remove a palette. The surface's format is checked first: a surface without
    // indexed pixels gives DRAW_ERR_WRONG_SURFACE whatever the palette.
    return surfaceSetPalette(s, asPalette(palette));
}

WQ_API WqPalette* wqGetPalette(WqSurface* surface) {
    Surface* s = asSurface(surface);
    return s ? asHandle(s->palette) : nullptr;
}

// Texture memory --------------------------------------------------------------------------
WQ_API u32 wqGetAvailableTextureMemorySize() {
    if (!surfaceAreaReady()) return 0;
    TextureManager& m = surfaceArea().textures;
    // Reading the figure also restarts the peak at the bytes in use, the same peak that
    // textureMemoryTake reports.
    m.peak = m.in_use;
    // The comparison keeps the unsigned subtraction from wrapping when more is in use than was
    // reported at set-up.
    const u64 free = m.available_at_setup > m.in_use ? m.available_at_setup - m.in_use : 0;
    // The internal figures are 64-bit: 5 GB free is reported as 0xFFFFFFFF instead of wrapping to
    // 1 GB.
    return free > 0xFFFFFFFFu ? 0xFFFFFFFFu : u32(free);
}

WQ_API s32 wqSetDrawBufferAsTexture() { return frameBufferTextureBind(); }
