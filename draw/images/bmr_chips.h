// Chips: rectangles of surfaces with a centre point, the unit that sprites, texture lists
// and scenes bind to a texture stage. Pool chips are made one by one and hold a surface
// reference; chips of BMR images live inside their image and hold none; the frame-buffer
// chip binds a copy of the back buffer.
#pragma once

#include "bmr_geometry.h"
#include "wq_draw.h"
#include "wq_types.h"

// Memory of the chip pool, images and texture lists: the draw allocator (flags 512,
// category 9). Tests and fuzz targets route it to exact-size heap blocks so the sanitizers
// see each record's true end; null restores the draw allocator.
struct BmrMemory {
    void* (*allocate)(u32 size);
    void (*release)(void* address);
};
void bmrSetMemory(const BmrMemory* memory);
void* bmrAllocate(u64 size);  // null for sizes above 32 bits, too
void bmrFree(void* address);

class BmrChip {
public:
    virtual void release();                    // gives up the surface reference (pool chips)
    virtual void setCenter(const WqPoint& centre);
    virtual void setRegion(const WqRect& region);  // recomputes the coordinates; the centre stays
    // Binds the surface (loading it first when needed); no surface unbinds the stage. 0;
    // -1002 surface not a created pool surface; the surface binding's codes.
    virtual s32 assignToTextureStage(u32 stage);
    virtual s32 unloadTexture();               // 0; -1002 surface not a created pool surface
    virtual s32 attachDepthBuffer(WqSurface* depth);  // 0; -1008 no surface; the attach codes

    // Region, centre and coordinates over a surface (or none); takes no reference.
    void construct(WqSurface* surface, const WqPoint* centre, const WqRect* region);

    u32 flags = 0;
    WqSurface* surface = nullptr;
    WqPoint centre{};
    WqRect region{};
    f32 uv[4]{};  // v top, v bottom, u left, u right
    u32 user = 0;

protected:
    ~BmrChip() = default;  // records live in pools and images, never deleted one by one
};

// A BMR image's chip: built in place in the image's chip array.
class ImageChip final : public BmrChip {};

class PoolChip final : public BmrChip {
public:
    PoolChip* next_free = nullptr;
    bool in_use = false;
};

// Binding copies the back buffer into the frame-buffer texture and binds that to stage 0,
// whatever stage was asked; it owns nothing, so release, centre and region do nothing.
class FrameBufferChip final : public BmrChip {
public:
    void release() override {}
    void setCenter(const WqPoint&) override {}
    void setRegion(const WqRect&) override {}
    s32 assignToTextureStage(u32 stage) override;
    s32 unloadTexture() override;
    s32 attachDepthBuffer(WqSurface* depth) override;
};

// The chip pool. Replacing it releases every chip in use first; 0 or -1007 (the pool is
// then empty).
s32 chipPoolCreate(u32 capacity);
void chipPoolReleaseAll();  // every chip in use back to the pool
void chipPoolDestroy();
u32 chipPoolCount();
PoolChip* chipPoolTake();   // null when none is free
// Only records of the pool that are in use are released; anything else is ignored.
void chipPoolRelease(WqBmrChip* handle);
FrameBufferChip* frameBufferChip();

// The chip behind a handle: an in-use pool chip, the frame-buffer chip or a chip of a loaded
// image; null for anything else.
BmrChip* chipFromHandle(WqBmrChip* handle);
inline WqBmrChip* chipHandle(BmrChip* chip) { return reinterpret_cast<WqBmrChip*>(chip); }
