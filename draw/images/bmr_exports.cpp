// Exports of chips, BMR images and texture lists. Every chip, image and list handle is the
// address of its record; chips and images are checked against their pools before use.
#include <cstring>
#include <utility>

#include "bmr_chips.h"
#include "bmr_image.h"
#include "draw_codes.h"
#include "surface_area.h"
#include "texture_lists.h"
#include "wq_draw.h"

namespace {

// Takes no surface reference, so each caller settles ownership itself: one hands over the
// reference it created, the other adds one. On null no record was taken and the surface is
// untouched.
WqBmrChip* newPoolChip(WqSurface* surface, const WqPoint* centre, const WqRect* region) {
    PoolChip* chip = chipPoolTake();
    if (!chip) return nullptr;
    chip->construct(surface, centre, region);
    return chipHandle(chip);
}

// The context must be the address and size pair that wqLoadBmrFromMemory builds; the cast cannot
// check it.
s32 runFromMemory(Loader& loader, const void* context) {
    const auto* span = static_cast<const std::pair<const void*, u32>*>(context);
    return loadFromMemory(loader, span->first, span->second);
}

}  // namespace

// Chips ----------------------------------------------------------------------------------
WQ_API WqBmrChip* wqCreateBmrChip(const WqSurfaceDesc* desc, const WqPoint* centre) {
    WqSurface* surface = wqCreateSurface(desc);
    if (!surface) return nullptr;
    // The reference from wqCreateSurface passes to the chip and is given up by its release. The
    // null region makes the chip cover the whole surface.
    WqBmrChip* chip = newPoolChip(surface, centre, nullptr);
    if (!chip) wqReleaseSurface(surface);  // no record free: the surface goes again
    return chip;
}

WQ_API WqBmrChip* wqCreateBmrChipFromSurface(WqSurface* surface, const WqPoint* centre, const WqRect* region) {
    if (!wqIsValidSurface(surface)) return nullptr;
    WqBmrChip* chip = newPoolChip(surface, centre, region);
    // Added only once a record was found, so failure leaves the count alone. The chip's release
    // gives up this reference; the caller keeps its own.
    if (chip) surfaceAddReference(surface);
    return chip;
}

// The handle must not be used after this: the record becomes the head of the free list, so the
// next chip made gets the same address and an old handle would name that chip.
WQ_API void wqReleaseBmrChip(WqBmrChip* chip) { chipPoolRelease(chip); }

WQ_API s32 wqGetBmrChipCenter(WqBmrChip* handle, WqPoint* out) {
    BmrChip* chip = chipFromHandle(handle);
    if (!chip || !out) return DRAW_ERR_BAD_ARGUMENT;
    *out = chip->centre;
    return 0;
}

WQ_API s32 wqGetBmrChipRegion(WqBmrChip* handle, WqRect* out) {
    BmrChip* chip = chipFromHandle(handle);
    if (!chip || !out) return DRAW_ERR_BAD_ARGUMENT;
    *out = chip->region;
    return 0;
}

WQ_API s32 wqGetBmrChipUV(WqBmrChip* handle, f32* out) {
    BmrChip* chip = chipFromHandle(handle);
    if (!chip || !out) return DRAW_ERR_BAD_ARGUMENT;
    // Copies all four coordinates, so out needs room for four floats.
    std::memcpy(out, chip->uv, sizeof chip->uv);
    return 0;
}

WQ_API void wqSetBmrChipCenter(WqBmrChip* handle, const WqPoint* centre) {
    BmrChip* chip = chipFromHandle(handle);
    // The call is virtual, so the frame-buffer chip accepts it and changes nothing.
    if (chip && centre) chip->setCenter(*centre);
}

WQ_API void wqSetBmrChipRegion(WqBmrChip* handle, const WqRect* region) {
    BmrChip* chip = chipFromHandle(handle);
    if (chip && region) chip->setRegion(*region);
}

WQ_API s32 wqAssignBmrChipToTextureStage(u32 stage, WqBmrChip* handle) {
    BmrChip* chip = chipFromHandle(handle);
    // A null handle is a request to unbind the stage, while a non-null handle that names no chip
    // is an error and leaves the stage as it was.
    if (!chip) return handle ? DRAW_ERR_BAD_ARGUMENT : wqAssignSurfaceToTextureStage(stage, nullptr);
    return chip->assignToTextureStage(stage);
}

WQ_API s32 wqSetBmrChipTexture(WqBmrChip* chip) { return wqAssignBmrChipToTextureStage(0, chip); }

WQ_API s32 wqUnloadBmrChip(WqBmrChip* handle) {
    BmrChip* chip = chipFromHandle(handle);
    return chip ? chip->unloadTexture() : DRAW_ERR_BAD_ARGUMENT;
}

WQ_API s32 wqIsBmrChipLoaded(WqBmrChip* handle) {
    BmrChip* chip = chipFromHandle(handle);
    // Only a result of exactly 1 counts as loaded; a chip without a surface gives 0, as an unknown
    // handle does.
    return chip && chip->surface && wqIsSurfaceLoaded(chip->surface) == 1 ? 1 : 0;
}

WQ_API u32 wqGetBmrChipTextureMemorySize(WqBmrChip* handle, u32 with_palette) {
    BmrChip* chip = chipFromHandle(handle);
    if (!chip || !chip->surface) return 0;
    // Added in 64 bits and then capped: 0xFFFFF000 bytes plus 0x40000 for the palette make
    // 0x10003F000, which is returned as 0xFFFFFFFF instead of wrapping to a small size.
    const u64 bytes = u64(surfaceTextureBytes(chip->surface)) + (with_palette && surfaceHasPalette(chip->surface) ? 0x40000 : 0);
    return bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : u32(bytes);
}

WQ_API u32 wqGetBmrChipUserData(WqBmrChip* handle) {
    BmrChip* chip = chipFromHandle(handle);
    // A result of 0 may mean an unknown handle or a value of 0, which is also what a new chip
    // holds.
    return chip ? chip->user : 0;
}

WQ_API void wqSetBmrChipUserData(WqBmrChip* handle, u32 value) {
    if (BmrChip* chip = chipFromHandle(handle)) chip->user = value;
}

WQ_API WqSurface* wqGetBmrChipSurface(WqBmrChip* handle) {
    BmrChip* chip = chipFromHandle(handle);
    // Hands out the chip's own pointer without adding a reference, so a caller that keeps it
    // longer than the chip must add one.
    return chip ? chip->surface : nullptr;
}

WQ_API s32 wqAttachDepthBufferToBmrChip(WqSurface* depth, WqBmrChip* handle) {
    BmrChip* chip = chipFromHandle(handle);
    return chip ? chip->attachDepthBuffer(depth) : DRAW_ERR_BAD_ARGUMENT;
}

WQ_API WqBmrChip* wqGetFrameBufferBmrChip(u32 index) { return index == 0 ? chipHandle(frameBufferChip()) : nullptr; }

WQ_API void wqSetBmrChipList(u32 count, WqBmrChip** chips) { textureListSetInline(count, chips); }

WQ_API u32 wqGetBmrChipCount() { return chipPoolCount(); }

// BMR images -----------------------------------------------------------------------------
WQ_API s32 wqInitializeBmr(u32 images, u32 chips) {
    // Both pools are created before either result is looked at, so a negative code can leave one
    // of them in place. When both fail, the image pool's code is the one returned.
    const s32 image_result = bmrImagePoolCreate(images);
    const s32 chip_result = chipPoolCreate(chips);
    return image_result < 0 ? image_result : chip_result;
}

WQ_API s32 wqTerminateBmr() {
    chipPoolDestroy();
    bmrImagePoolDestroy();
    return 0;
}

WQ_API WqBmrImage* wqLoadBmrFromMemory(const void* address, u32 size, u32 surface_type, u32 residency) {
    // The pair lives on this stack frame and is passed by address, so it serves only a load that
    // finishes within this call.
    const std::pair<const void*, u32> span{address, size};
    return bmrLoadImage({surface_type, residency}, runFromMemory, &span, nullptr);
}

WQ_API s32 wqReleaseBmr(WqBmrImage* handle) {
    BmrImage* image = bmrImageFromHandle(handle);
    if (!image) return DRAW_ERR_BAD_ARGUMENT;
    bmrReleaseImage(image);
    return 0;
}

WQ_API u32 wqGetBmrSurfaceCount(WqBmrImage* handle) {
    BmrImage* image = bmrImageFromHandle(handle);
    return image ? image->surface_count : 0;
}

WQ_API WqBmrChip* wqGetBmrChip(WqBmrImage* handle, u32 index) {
    BmrImage* image = bmrImageFromHandle(handle);
    // The index is checked against the image's own count, so null answers both an unknown image
    // and an index equal to chip_count or above.
    return image && index < image->chip_count ? image->chip_table[index] : nullptr;
}

WQ_API s32 wqSetBmrChipTextureByIndex(WqBmrImage* handle, u32 index) {
    BmrImage* image = bmrImageFromHandle(handle);
    if (!image || index >= image->chip_count) return DRAW_ERR_BAD_ARGUMENT;
    // Goes through the handle again, so a null table entry unbinds stage 0 and is not an error.
    return wqAssignBmrChipToTextureStage(0, image->chip_table[index]);
}

WQ_API void wqSetBmr(WqBmrImage* handle) {
    // A handle that names no image clears the current list, so later binds by index do not go on
    // using the previous one.
    BmrImage* image = bmrImageFromHandle(handle);
    if (image)
        textureListSetInline(image->chip_count, image->chip_table);
    else
        textureListSetCurrent(nullptr);
}

WQ_API u32 wqGetAllBmr(WqBmrImage** out, u32 capacity) { return bmrImagesInSlotOrder(out, capacity); }

WQ_API u32 wqGetBmrCount() { return bmrImageCount(); }

// Texture lists --------------------------------------------------------------------------
WQ_API WqTextureList* wqCreateTextureList(u32 count, WqBmrChip** chips, u32 flags) {
    // Only bit 0 of flags is passed on: 3 acts like 1, and 2 like 0.
    return reinterpret_cast<WqTextureList*>(textureListCreate(count, chips, flags & 1));
}

WQ_API WqTextureList* wqCreateTextureListFromBmr(WqBmrImage* handle) {
    BmrImage* image = bmrImageFromHandle(handle);
    return image ? reinterpret_cast<WqTextureList*>(textureListCreate(image->chip_count, image->chip_table, true)) : nullptr;
}

// List handles are only cast, with no pool to check them against, so the caller must pass null or
// a list that still exists.
WQ_API void wqReleaseTextureList(WqTextureList* list) { textureListRelease(reinterpret_cast<TextureList*>(list)); }

WQ_API s32 wqSetBmrChipToTextureList(WqTextureList* handle, u32 index, WqBmrChip* chip) {
    auto* list = reinterpret_cast<TextureList*>(handle);
    if (!list || !list->chips || index >= list->count) return DRAW_ERR_BAD_ARGUMENT;
    // The handle is stored unchecked and no reference is taken. It is looked up when the list is
    // used, so a null entry is allowed.
    list->chips[index] = chip;
    return 0;
}

WQ_API s32 wqSetTextureList(WqTextureList* list) {
    textureListSetCurrent(reinterpret_cast<TextureList*>(list));
    return 0;
}

WQ_API s32 wqSetTextureFromList(u32 index) { return textureListBindCurrent(index); }

WQ_API s32 wqUnloadTextureList(WqTextureList* handle) {
    auto* list = reinterpret_cast<TextureList*>(handle);
    if (!list) return DRAW_ERR_BAD_ARGUMENT;
    // A list without a chip array unloads nothing and still succeeds. Entries that no longer name
    // a chip are skipped, and a failed unload does not stop the rest.
    for (u32 i = 0; list->chips && i < list->count; ++i)
        if (BmrChip* chip = chipFromHandle(list->chips[i])) chip->unloadTexture();
    return 0;
}
