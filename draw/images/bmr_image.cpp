/*
 * Turns a parsed BMR description into one memory block holding surfaces, chips and palettes, and
 * keeps the loaded images in a fixed pool of slots. bmrLoadImage takes a slot, hands a loader to
 * the caller's run function, and the loader parses and builds while the stream is open. Palettes
 * are built first, then the surfaces that use them, then the chips that point at the surfaces.
 * Handles are the addresses of the records, checked by searching the pool. Release undoes it all:
 * texture lists, slot, palettes and surfaces, then the block.
 */
#include "bmr_image.h"

#include <cstring>
#include <new>

#include "draw_codes.h"
#include "pixel_formats.h"
#include "pool_record.h"
#include "surface_area.h"
#include "texture_lists.h"

namespace {

// A slot either holds an image or sits on the free list, except while a load is running, when it
// is in neither state. count covers only slots that hold an image.
struct ImagePool {
    BmrImageSlot* slots = nullptr;
    u32 capacity = 0, count = 0;
    BmrImageSlot* free_head = nullptr;
};
ImagePool g_images;

// Surface flags by residency: 1 keeps a staging copy and defers the device texture to the
// first load, 2 keeps a staging copy only.
u32 residencyFlags(u32 residency) { return residency == 1 ? 3 : residency == 2 ? 1 : 0; }

bool isIndexed(u32 format) { return format == PIXEL_INDEX4 || format == PIXEL_INDEX8; }

// Everything is made while the stream is open, since the pixel data are read from it:
// load parses and builds, build has nothing left to do.
class BmrLoader final : public Loader {
public:
    explicit BmrLoader(const BmrLoadRequest& request) : request_(request) {}
    s32 load(DataStream& stream) override {
        BmrDescription description;
        const s32 parsed = bmrParse(stream, &description);
        if (parsed < 0) return parsed;
        return bmrBuildImage(stream, description, request_, &image_);
    }
    s32 build() override { return 0; }
    BmrImage* image() const { return image_; }

private:
    BmrLoadRequest request_;
    // Null until load succeeds. The loader does not free it; bmrLoadImage either puts it in a slot
    // or releases it.
    BmrImage* image_ = nullptr;
};

// Reads the surface's pixel data and copies every level that can be locked. 0; -1001 the
// data ran past their bounds (the load fails); other codes fail this surface only.
s32 loadPixels(DataStream& stream, const BmrSurfacePlan& plan, WqSurface* surface) {
    // This code fails the one surface: the caller drops it and carries on with the rest of the
    // file.
    if (!plan.pixels_fit) return DRAW_ERR_BAD_ARGUMENT;
    const BmrSurfaceRecord& r = plan.record;
    // At least one byte is asked for, so a null result means lack of memory even when there are no
    // data to read.
    u8* data = static_cast<u8*>(bmrAllocate(plan.data_size ? plan.data_size : 1));
    if (!data) return DRAW_ERR_NO_MEMORY;
    bool read = true;
    if (plan.data_size) {
        const SlideExpander lzss;
        // Packed data must expand to exactly data_size bytes, and stored data must be read in
        // full; a short result fails the whole load.
        read = stream.seek(r.data_offset, 2) == 1 &&
               (r.packing == BMR_STORED ? stream.read(data, plan.data_size)
                                        : stream.readPacked(data, plan.data_size, r.stored_size, lzss)) == plan.data_size;
    }
    if (!read) {
        bmrFree(data);
        return DRAW_ERR_CANNOT_RUN;
    }
    const u64 row0 = pixelRowBytes(r.format, r.width);
    const bool copyable = r.format >= 1 && r.format <= 20;
    u64 offset = 0;
    s32 result = 0;
    // mip_levels counts the levels below the top one, so 0 still copies level 0 and 2 copies
    // levels 0, 1 and 2.
    for (u32 level = 0; level <= plan.mip_levels && result == 0; ++level) {
        WqSurfaceLock lock{};
        if (wqLockMipmapSurface(surface, level, &lock, 0) != 0) continue;  // the data stay for the next level
        const u64 need = bmrLevelSize(r, level);
        // offset never passes data_size, so the subtraction cannot wrap.
        if (need > plan.data_size - offset) {
            result = DRAW_ERR_BAD_ARGUMENT;  // the levels need more than the file gives
        } else if (copyable && lock.format == r.format && lock.address && lock.pitch > 0) {
            // Each level halves the top level's height and row bytes: height 64 with 256-byte rows
            // gives 16 rows of 64 bytes at level 2. The level tests keep the shifts below the
            // width of their types. Rows are packed tightly in the file but lie pitch bytes apart
            // in the surface, and both copy sizes are cut to what the lock offers.
            const u64 height = level < 32 ? r.height >> level : 0;
            const u64 row = level < 64 ? row0 >> level : 0;
            const u64 rows = height < lock.height ? height : lock.height;
            const u64 bytes = row < u64(lock.pitch) ? row : u64(lock.pitch);
            u8* to = static_cast<u8*>(lock.address);
            for (u64 y = 0; y < rows; ++y) std::memcpy(to + y * u64(lock.pitch), data + offset + y * row, bytes);
        }
        // Reached on the error path too, so a locked level is unlocked before the loop ends. A
        // level whose format or pitch did not suit is skipped, yet its data are still stepped
        // over.
        wqUnlockSurface(surface);
        offset += need;
    }
    bmrFree(data);
    return result;
}

// Works on a partly built image, since unbuilt entries are null. It does not free the block
// itself; the caller does that next, as the tables live inside it.
void releaseParts(BmrImage* image) {
    for (u32 i = 0; i < image->palette_count; ++i)
        if (image->palettes[i]) wqReleasePalette(image->palettes[i]);
    for (u32 i = 0; i < image->surface_count; ++i)
        if (image->surfaces[i]) wqReleaseSurface(image->surfaces[i]);
}

// Rounds up to a multiple of the alignment: 45 with 8 gives 52 / 8 * 8 = 48, and 48 stays 48.
u64 alignUp(u64 value, u64 alignment) { return (value + alignment - 1) / alignment * alignment; }

// Lays out the head and four tables in one block, adding sizes in 64 bits, so a single bmrFree
// releases everything. The order of the offsets must match the pointers set below.
BmrImage* allocateImage(u32 surfaces, u32 chips, u32 palettes) {
    u64 at = sizeof(BmrImage);
    const u64 surfaces_at = alignUp(at, alignof(WqSurface*));
    at = surfaces_at + u64(surfaces) * sizeof(WqSurface*);
    const u64 chips_at = alignUp(at, alignof(ImageChip));
    at = chips_at + u64(chips) * sizeof(ImageChip);
    const u64 table_at = alignUp(at, alignof(WqBmrChip*));
    at = table_at + u64(chips) * sizeof(WqBmrChip*);
    const u64 palettes_at = alignUp(at, alignof(WqPalette*));
    at = palettes_at + u64(palettes) * sizeof(WqPalette*);
    u8* memory = static_cast<u8*>(bmrAllocate(at));
    if (!memory) return nullptr;
    // Zeroed tables let releaseParts run at any point of the build.
    std::memset(memory, 0, at);
    BmrImage* image = new (memory) BmrImage{};
    image->surfaces = surfaces ? reinterpret_cast<WqSurface**>(memory + surfaces_at) : nullptr;
    image->chips = chips ? reinterpret_cast<ImageChip*>(memory + chips_at) : nullptr;
    image->chip_table = chips ? reinterpret_cast<WqBmrChip**>(memory + table_at) : nullptr;
    image->palettes = palettes ? reinterpret_cast<WqPalette**>(memory + palettes_at) : nullptr;
    image->surface_count = surfaces;
    image->chip_count = chips;
    image->palette_count = palettes;
    return image;
}

}  // namespace

s32 bmrBuildImage(DataStream& stream, const BmrDescription& d, const BmrLoadRequest& request, BmrImage** out) {
    *out = nullptr;
    BmrImage* image = allocateImage(u32(d.surfaces.size()), u32(d.chips.size()), u32(d.palettes.size()));
    if (!image) return DRAW_ERR_CANNOT_RUN;
    const u32 palette_flags = (request.residency == 1 || request.residency == 2) ? 1 : 0;
    for (u32 i = 0; i < image->palette_count; ++i) {
        const BmrPaletteRecord& p = d.palettes[i];
        const u32 size = bmrPaletteSize(p.entry_count);
        if (!size) continue;  // more entries than any palette holds: none is made
        // Entries the file does not give stay zero: an entry_count of 20 reads 80 bytes and leaves
        // the others at 0.
        u32 entries[kBmrPaletteEntries] = {};
        const u32 bytes = u32(p.entry_count) * 4;
        if (bytes && (stream.seek(p.entries_offset, 2) != 1 || stream.read(entries, bytes) != bytes)) {
            releaseParts(image);
            bmrFree(image);
            return DRAW_ERR_CANNOT_RUN;
        }
        // A null result is not fatal here; an indexed surface that names this palette is dropped
        // further down.
        image->palettes[i] = wqCreatePalette(palette_flags, size == 16 ? 0 : 1, PIXEL_B8G8R8A8, entries);
    }
    for (u32 i = 0; i < image->surface_count; ++i) {
        const BmrSurfacePlan& plan = d.surfaces[i];
        const BmrSurfaceRecord& r = plan.record;
        const WqSurfaceDesc desc{residencyFlags(request.residency), request.surface_type, r.width, r.height, r.format,
                                 plan.mip_levels};
        WqSurface* surface = wqCreateSurface(&desc);
        // The entry stays null, so later surfaces keep the indices that the chip records use.
        if (!surface) continue;
        const s32 pixels = plan.has_pixels ? loadPixels(stream, plan, surface) : 0;
        bool kept = pixels == 0;
        // An indexed surface may state that it has no palette and is then kept; one that names a
        // missing palette is not.
        if (kept && isIndexed(r.format) && r.palette_index != kBmrNoPalette) {
            WqPalette* palette = r.palette_index < image->palette_count ? image->palettes[r.palette_index] : nullptr;
            kept = palette && wqSetPaletteToSurface(surface, palette) == 0;
        }
        // Released before the fatal check below. The surface is not yet in the table, so
        // releaseParts cannot release it a second time.
        if (!kept) wqReleaseSurface(surface);
        if (pixels == DRAW_ERR_CANNOT_RUN) {
            releaseParts(image);
            bmrFree(image);
            return DRAW_ERR_CANNOT_RUN;
        }
        if (kept) image->surfaces[i] = surface;
    }
    for (u32 i = 0; i < image->chip_count; ++i) {
        const BmrChipRecord& c = d.chips[i];
        // An index out of range or a dropped surface gives null. The chip is still constructed, so
        // chip i of the file remains entry i of the table.
        WqSurface* surface = c.surface_index < image->surface_count ? image->surfaces[c.surface_index] : nullptr;
        const WqPoint centre{c.centre_x, c.centre_y};
        const WqRect region{c.left, c.top, c.right, c.bottom};
        ImageChip* chip = new (&image->chips[i]) ImageChip();
        chip->construct(surface, &centre, &region);
        image->chip_table[i] = chipHandle(chip);
    }
    *out = image;
    return 0;
}

s32 bmrImagePoolCreate(u32 capacity) {
    // Images must go before their slots do, and the reset also clears count. A capacity of 0 then
    // leaves an empty pool and succeeds.
    bmrImagePoolDestroy();
    if (capacity == 0) return 0;
    auto* slots = static_cast<BmrImageSlot*>(bmrAllocate(u64(capacity) * sizeof(BmrImageSlot)));
    if (!slots) return DRAW_ERR_NO_MEMORY;
    g_images.slots = slots;
    g_images.capacity = capacity;
    // Links each slot to the next: capacity 3 gives 0, 1, 2, null, so slot 0 is used first.
    for (u32 i = capacity; i-- > 0;) slots[i] = BmrImageSlot{nullptr, i + 1 < capacity ? &slots[i + 1] : nullptr};
    g_images.free_head = slots;
    return 0;
}

// Goes by index rather than along a list, because bmrReleaseImage changes the slot and the free
// list as it runs.
void bmrImagePoolReleaseAll() {
    for (u32 i = 0; i < g_images.capacity; ++i)
        if (g_images.slots[i].image) bmrReleaseImage(g_images.slots[i].image);
}

void bmrImagePoolDestroy() {
    bmrImagePoolReleaseAll();
    bmrFree(g_images.slots);
    g_images = ImagePool{};
}

void bmrReleaseForDrawTerminate() {
    chipPoolReleaseAll();
    bmrImagePoolReleaseAll();
}

u32 bmrImageCount() { return g_images.count; }

u32 bmrImagesInSlotOrder(WqBmrImage** out, u32 capacity) {
    u32 written = 0;
    if (!out) return 0;
    for (u32 i = 0; i < g_images.capacity && written < capacity; ++i)
        if (g_images.slots[i].image) out[written++] = reinterpret_cast<WqBmrImage*>(g_images.slots[i].image);
    return written;
}

BmrImage* bmrImageFromHandle(WqBmrImage* handle) {
    if (!handle) return nullptr;
    // The handle is only compared, not read through, so a stale one does no harm here. The search
    // ends once count images have been seen: two images in slots 0 and 1 stop it after slot 1.
    for (u32 i = 0, seen = 0; i < g_images.capacity && seen < g_images.count; ++i) {
        BmrImage* image = g_images.slots[i].image;
        if (!image) continue;
        if (reinterpret_cast<WqBmrImage*>(image) == handle) return image;
        ++seen;
    }
    return nullptr;
}

BmrChip* bmrImageChip(WqBmrChip* handle) {
    for (u32 i = 0, seen = 0; handle && i < g_images.capacity && seen < g_images.count; ++i) {
        BmrImage* image = g_images.slots[i].image;
        if (!image) continue;
        ++seen;
        if (ImageChip* chip = poolRecordAt(image->chips, image->chip_count, handle)) return chip;
    }
    return nullptr;
}

WqBmrImage* bmrLoadImage(const BmrLoadRequest& request, s32 (*run)(Loader& loader, const void* context),
                         const void* context, s32* code) {
    BmrImageSlot* slot = g_images.free_head;
    if (!slot) {
        if (code) *code = DRAW_ERR_NO_MEMORY;
        return nullptr;
    }
    // Taken off the list before run is called, so a full pool is found without reading any data.
    g_images.free_head = slot->next_free;
    BmrLoader loader(request);
    const s32 result = run(loader, context);
    if (code) *code = result < 0 ? result : 0;
    if (result < 0 || !loader.image()) {
        // run can fail after load has built an image; it has no slot yet, so its parts and block
        // are released directly.
        if (loader.image()) {
            releaseParts(loader.image());
            bmrFree(loader.image());
        }
        slot->next_free = g_images.free_head;
        g_images.free_head = slot;
        return nullptr;
    }
    BmrImage* image = loader.image();
    slot->image = image;
    slot->next_free = nullptr;
    image->slot = slot;
    ++g_images.count;
    return reinterpret_cast<WqBmrImage*>(image);
}

void bmrReleaseImage(BmrImage* image) {
    // Comes first, while the chip table still exists to be looked up by address.
    textureListsForget(image->chip_table);
    BmrImageSlot* slot = image->slot;
    slot->image = nullptr;
    // The slot goes to the head of the list, so the next load reuses it.
    slot->next_free = g_images.free_head;
    g_images.free_head = slot;
    --g_images.count;
    releaseParts(image);
    bmrFree(image);
}
