/*
 * Chip records live in one fixed array whose unused entries are chained through next_free, so
 * taking and releasing a chip allocates nothing. Handles are record addresses, and chipFromHandle
 * turns them back into objects. A chip gets its geometry from chipGeometry in construct and passes
 * binding on to the surface calls. The pool, the frame-buffer chip and the memory table are shared
 * by all callers, with no locking here.
 */
#include "bmr_chips.h"

#include <cstring>
#include <new>

#include "bmr_image.h"
#include "draw_codes.h"
#include "draw_memory.h"
#include "pool_record.h"
#include "surface_area.h"

namespace {

const BmrMemory kDrawMemory{drawAllocate, drawFree};
const BmrMemory* g_memory = &kDrawMemory;

struct ChipPool {
    PoolChip* array = nullptr;
    u32 capacity = 0, count = 0;
    PoolChip* free_head = nullptr;
};
ChipPool g_pool;
FrameBufferChip g_frame_buffer;

// False can come after width and height were already written, so out counts only when the result
// is true.
bool surfaceSize(WqSurface* surface, ChipSurfaceSize* out) {
    WqRect whole{};
    if (!surface || wqGetSurfaceRect(surface, &whole) != 0) return false;
    out->width = u32(whole.right);
    out->height = u32(whole.bottom);
    return surfaceTextureSize(surface, &out->texture_width, &out->texture_height);
}

PoolChip* poolRecord(WqBmrChip* handle) { return poolRecordAt(g_pool.array, g_pool.capacity, handle); }

}  // namespace

// bmrFree goes through whichever table is set at that moment, so switch tables only while no block
// from bmrAllocate is outstanding.
void bmrSetMemory(const BmrMemory* memory) { g_memory = memory ? memory : &kDrawMemory; }

void* bmrAllocate(u64 size) { return size <= 0xFFFFFFFFu ? g_memory->allocate(u32(size)) : nullptr; }

void bmrFree(void* address) {
    if (address) g_memory->release(address);
}

// Chips ----------------------------------------------------------------------------------
void BmrChip::construct(WqSurface* s, const WqPoint* c, const WqRect* r) {
    ChipSurfaceSize size{};
    const bool sized = surfaceSize(s, &size);
    // Without a usable size the caller's region and centre are still taken, but uv stays zero.
    const ChipGeometry g = chipGeometry(sized ? &size : nullptr, c, r);
    surface = s;
    flags = g.flags;
    centre = g.centre;
    region = g.region;
    std::memcpy(uv, g.uv, sizeof uv);
}

void BmrChip::release() {
    if (surface) wqReleaseSurface(surface);
    surface = nullptr;
}

void BmrChip::setCenter(const WqPoint& c) { centre = c; }

void BmrChip::setRegion(const WqRect& r) {
    region = r;
    // When the surface cannot be measured, the new region is kept while uv and flags stay as they
    // were.
    ChipSurfaceSize size{};
    if (surfaceSize(surface, &size)) chipTextureCoordinates(region, size.texture_width, size.texture_height, uv, &flags);
}

s32 BmrChip::assignToTextureStage(u32 stage) {
    if (!surface) return wqAssignSurfaceToTextureStage(stage, nullptr);
    if (!wqIsValidSurface(surface)) return DRAW_ERR_BAD_SURFACE;
    return wqAssignSurfaceToTextureStage(stage, surface);
}

s32 BmrChip::unloadTexture() {
    if (!wqIsValidSurface(surface)) return DRAW_ERR_BAD_SURFACE;
    return wqUnloadSurfaceFromTexture(surface);
}

s32 BmrChip::attachDepthBuffer(WqSurface* depth) {
    if (!surface) return DRAW_ERR_WRONG_SURFACE;
    return surfaceAttachDepthBuffer(depth, surface);
}

s32 FrameBufferChip::assignToTextureStage(u32) { return frameBufferTextureBind(); }
s32 FrameBufferChip::unloadTexture() { return DRAW_ERR_BAD_ARGUMENT; }
s32 FrameBufferChip::attachDepthBuffer(WqSurface*) { return DRAW_ERR_BAD_ARGUMENT; }

// Pool -----------------------------------------------------------------------------------
s32 chipPoolCreate(u32 capacity) {
    chipPoolDestroy();
    if (capacity == 0) return 0;
    void* memory = bmrAllocate(u64(capacity) * sizeof(PoolChip));
    if (!memory) return DRAW_ERR_NO_MEMORY;
    g_pool.array = static_cast<PoolChip*>(memory);
    g_pool.capacity = capacity;
    // Filled from the last record down, so that the list starts at record 0: with capacity 3, the
    // first takes give records 0, 1 and 2.
    for (u32 i = capacity; i-- > 0;) {
        PoolChip* chip = new (&g_pool.array[i]) PoolChip();
        chip->next_free = g_pool.free_head;
        g_pool.free_head = chip;
    }
    return 0;
}

void chipPoolReleaseAll() {
    for (u32 i = 0; i < g_pool.capacity; ++i)
        if (g_pool.array[i].in_use) chipPoolRelease(chipHandle(&g_pool.array[i]));
}

void chipPoolDestroy() {
    // Surfaces are given up while the records that point to them still exist.
    chipPoolReleaseAll();
    bmrFree(g_pool.array);
    g_pool = ChipPool{};
}

u32 chipPoolCount() { return g_pool.count; }

PoolChip* chipPoolTake() {
    PoolChip* chip = g_pool.free_head;
    if (!chip) return nullptr;
    // The link is read before the reset below clears it.
    g_pool.free_head = chip->next_free;
    *chip = PoolChip();
    chip->in_use = true;
    ++g_pool.count;
    return chip;
}

void chipPoolRelease(WqBmrChip* handle) {
    PoolChip* chip = poolRecord(handle);
    if (!chip || !chip->in_use) return;
    // Comes before the reset, which clears the surface pointer and would leave the reference held
    // for good.
    chip->release();
    *chip = PoolChip();
    chip->next_free = g_pool.free_head;
    g_pool.free_head = chip;
    --g_pool.count;
}

FrameBufferChip* frameBufferChip() { return &g_frame_buffer; }

BmrChip* chipFromHandle(WqBmrChip* handle) {
    if (!handle) return nullptr;
    // A free pool record ends the search with null; the other kinds of chip are not tried.
    if (PoolChip* chip = poolRecord(handle)) return chip->in_use ? chip : nullptr;
    if (handle == chipHandle(&g_frame_buffer)) return &g_frame_buffer;
    return bmrImageChip(handle);
}
