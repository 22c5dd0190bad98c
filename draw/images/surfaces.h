// Surfaces: the library's images in one fixed pool. A surface's pixels live in a system
// copy, in a device texture (its texture holder), or both. The area (texture manager,
// palettes, surfaces) is one object of the draw context, made after the display.
#pragma once

#include "palettes.h"
#include "texture_manager.h"
#include "wq_draw.h"
#include "wq_types.h"

enum : u32 {
    SURFACE_CREATED = 0x1,
    SURFACE_LOCKED = 0x2,
    SURFACE_READ_ONLY = 0x10,
    SURFACE_PALETTE_CHANGED = 0x80,
    SURFACE_OWN_COPY = 0x100,
    SURFACE_EXPAND_INDEXED = 0x200,  // indexed, expanded through the palette at every upload
    SURFACE_CONVERT = 0x400,         // another format the device does not sample: converted at upload
};

enum : s32 { SURFACE_SYSTEM = 1, SURFACE_TEXTURE = 2, SURFACE_DEPTH = 3, SURFACE_RENDER_TARGET = 4 };

struct SurfacePool;

struct Surface {
    u32 flags;
    s32 type;                 // -1 while free
    u32 width, height;
    u32 pitch;                // bytes per row of the system copy
    u8* system;               // system copy, or null
    u64 system_size;
    u32 format;
    TextureHolder* texture;
    Palette* palette;
    u32 references;
    u8* lock_address;
    u16 mip_levels;           // extra levels
    s16 locked_level;
    SurfacePool* owner;       // null while free
    Surface* next_free;
    Surface* next_listener;   // in the attached palette's listeners
};

struct SurfacePool {
    Surface* array = nullptr;
    u32 capacity = 0, count = 0;
    Surface* free_head = nullptr;
};

struct SurfaceArea {
    TextureDevice* device = nullptr;
    TextureManager textures;
    PalettePool palettes;
    SurfacePool surfaces;
    bool ready = false;
};

SurfaceArea& surfaceArea();
Surface* asSurface(WqSurface* handle);  // null unless a created record of the pool
Palette* asPalette(WqPalette* handle);  // likewise

Surface* surfaceCreate(const WqSurfaceDesc& desc);
void surfaceRelease(Surface* s);
// report_levels: the lock record gets the mip level count (level-0 lock) or 0 (level lock).
s32 surfaceLock(Surface* s, u32 level, WqSurfaceLock* lock, u32 flags, bool report_levels);
s32 surfaceUnlock(Surface* s);
s32 surfaceLoad(Surface* s, u32 flags);
s32 surfaceUnload(Surface* s);
s32 surfaceBind(u32 stage, Surface* s);  // null unbinds
s32 surfaceSetPalette(Surface* s, Palette* palette);
s32 surfaceCopy(Surface* from, const WqPoint* point, Surface* to, const WqRect* rect);
Surface* surfaceCreateDepthFor(u32 bits, Surface* s);
// A palette's entries changed: surfaces expanded in software upload again.
void surfacePaletteRefresh(Surface* s);
