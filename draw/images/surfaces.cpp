/*
 * Keeps surfaces as pooled records whose pixels live in a system copy, a device texture, or both.
 * Creation picks the places from type and format; loading uploads the system copy, a lock hands
 * out one side's memory, and unlocking sends a changed level to the device. Wherever the device
 * may hold newer pixels, the system copy is refreshed before it is used. Attached palettes are
 * loaded and unloaded in step with the textures that use them. One shared SurfaceArea owns the
 * pools and the texture manager, and surfaceAreaCreate must succeed before handles resolve or
 * surfaces can be made.
 */
#include "surfaces.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "draw_codes.h"
#include "pixel_formats.h"
#include "pool_record.h"
#include "surface_area.h"

namespace {

constexpr u32 kRecordFlags = 0x200, kRecordCategory = 9;
constexpr u32 kPixelFlags = 0x10000, kPixelCategory = 12;

// The 1-bit and 2-bit index formats are not included, so surfaces in them cannot take a palette.
bool isIndexed(u32 format) { return format == PIXEL_INDEX4 || format == PIXEL_INDEX8; }
bool isTextureType(s32 type) { return type == SURFACE_TEXTURE || type == SURFACE_RENDER_TARGET; }
// Widened before multiplying, because pitch and height are both 32-bit and their product may not
// fit.
u64 level0Bytes(const Surface& s) { return u64(s.pitch) * s.height; }

// The texture's upload reads the attached palette's entries.
void syncPaletteBinding(Surface& s) {
    // This pointer leads into the attached palette's record, so it has to be renewed before an
    // upload after the palette may have changed; with no palette it becomes null.
    if (s.texture) s.texture->palette = s.palette ? &s.palette->device : nullptr;
}

// Expanding indices needs colours, so such a surface has nothing to upload until a palette is
// attached.
bool canUpload(const Surface& s) { return !((s.flags & SURFACE_EXPAND_INDEXED) && !s.palette); }

s32 uploadAll(Surface& s) {
    syncPaletteBinding(s);
    return holderLoad(s.texture, s.system, s.system_size, s.width, s.height, s.pitch);
}

// The device holds newer pixels (a render target, a device copy): bring them into the system
// copy before it is read. Indexed images cannot come back from their expanded colours.
void downloadIfNewer(Surface& s) {
    // Without a system copy there is nothing to refresh, and the device's pixels are used
    // directly.
    if (!s.system || !s.texture || !(s.texture->flags & HOLDER_DEVICE_NEWER)) return;
    if (!isIndexed(s.format) && holderOnDevice(s.texture))
        holderDownload(s.texture, s.system, level0Bytes(s), s.pitch, s.format, s.width, s.height);
    // The mark is dropped for indexed images as well: their system copy stays the reference, and
    // the next upload is made from it.
    s.texture->flags &= ~HOLDER_DEVICE_NEWER;
}

// Resetting the record clears SURFACE_CREATED, which is what makes asSurface reject the old
// handle. The record goes to the head of the free list, so the last one returned is the next one
// handed out.
void returnRecord(SurfacePool& pool, Surface* s) {
    *s = Surface{};
    s->type = -1;
    s->next_free = pool.free_head;
    pool.free_head = s;
}

// A rectangle between two pixel buffers: the same format is copied (sub-byte indices pixel by
// pixel, leftmost in the low bits), other formats go through the converter. Every row is
// checked against both buffers; rows run backwards when the destination follows the source
// inside one buffer.
s32 copyPixelRect(u8* dst, u64 dst_size, u32 dst_pitch, u32 dst_format, u32 dx, u32 dy, const u8* src, u64 src_size,
                  u32 src_pitch, u32 src_format, u32 sx, u32 sy, u32 w, u32 h) {
    // Leaving early for an empty rectangle also keeps y + height - 1 in the check below from
    // wrapping at height 0.
    if (w == 0 || h == 0) return 0;
    const u32 bits = pixelFormatBits(dst_format);
    auto fits = [](u64 size, u32 pitch, u32 x, u32 y, u32 bits_per_pixel, u32 width, u32 height) {
        // The last row needs just the bytes it uses, not a full pitch. For x 1, y 0, 3 x 2 pixels
        // of 4 bits and a pitch of 4: 1 * 4 + (16 + 7) / 8 = 6 bytes.
        const u64 last = u64(y + height - 1) * pitch + (u64(x + width) * bits_per_pixel + 7) / 8;
        return last <= size;
    };
    if (!fits(dst_size, dst_pitch, dx, dy, bits, w, h) || !fits(src_size, src_pitch, sx, sy, pixelFormatBits(src_format), w, h))
        return DRAW_ERR_BAD_ARGUMENT;
    if (dst_format == src_format) {
        // Moving rows 0-2 down by one within a buffer must go 2 to 3, 1 to 2, 0 to 1; forwards,
        // row 1 would be overwritten before it was read. Within the same row the horizontal order
        // decides. For separate buffers either direction gives the same result.
        const bool backwards = dst > src || (dst == src && (dy > sy || (dy == sy && dx > sx)));
        for (u32 i = 0; i < h; ++i) {
            const u32 r = backwards ? h - 1 - i : i;
            u8* drow = dst + u64(dy + r) * dst_pitch;
            const u8* srow = src + u64(sy + r) * src_pitch;
            if (bits >= 8) {
                // Source and destination may overlap within one row, which memmove allows and
                // memcpy does not.
                std::memmove(drow + u64(dx) * (bits / 8), srow + u64(sx) * (bits / 8), u64(w) * (bits / 8));
                continue;
            }
            // With 4 bits there are 2 pixels per byte and the mask is 15, so pixel 3 sits in byte
            // 1 at shift 4.
            const u32 per_byte = 8 / bits, mask = (1u << bits) - 1;
            for (u32 k = 0; k < w; ++k) {
                const u32 c = backwards ? w - 1 - k : k;
                const u32 from = sx + c, to = dx + c;
                const u32 v = srow[from / per_byte] >> (from % per_byte * bits) & mask;
                u8& out = drow[to / per_byte];
                const u32 shift = to % per_byte * bits;
                // The neighbouring pixels in the byte must survive, so the old bits are masked out
                // alone: 0xA5 with value 3 at shift 4 becomes 0x05 | 0x30 = 0x35.
                out = u8((out & ~(mask << shift)) | v << shift);
            }
        }
        return 0;
    }
    // The converter is given a start address in whole bytes, which cannot point at a pixel inside
    // a byte. Sub-byte formats are therefore copied only between equal formats.
    if (bits < 8 || pixelFormatBits(src_format) < 8) return DRAW_ERR_WRONG_SURFACE;
    const u64 dst_offset = u64(dy) * dst_pitch + u64(dx) * (bits / 8);
    const u64 src_offset = u64(sy) * src_pitch + u64(sx) * (pixelFormatBits(src_format) / 8);
    // Each size shrinks by the offset added to its pointer, so the converter's own checks still
    // end at the real end of the buffer.
    const s32 r = convertPixels({dst + dst_offset, dst_size - dst_offset, dst_format, dst_pitch},
                                {src + src_offset, src_size - src_offset, src_format, src_pitch}, w, h);
    return r == DRAW_ERR_NOT_SUPPORTED ? DRAW_ERR_WRONG_SURFACE : r;
}

}  // namespace

SurfaceArea& surfaceArea() {
    static SurfaceArea area;
    return area;
}

bool surfaceAreaReady() { return surfaceArea().ready; }

s32 surfaceAreaCreate(TextureDevice* device, u32 capacity, bool keep_palette_copies) {
    SurfaceArea& a = surfaceArea();
    // Creating again replaces the old area, and handles from it stop being valid. This happens
    // before the device is checked, so a null device also ends with no area.
    if (a.ready) surfaceAreaDestroy();
    if (!device) return DRAW_ERR_BAD_ARGUMENT;
    if (capacity == 0) capacity = 512;
    if (s32 r = textureManagerCreate(a.textures, device, capacity)) return r;
    if (s32 r = palettePoolCreate(a.palettes, a.textures, capacity, keep_palette_copies)) {
        // Each later failure undoes the earlier steps in reverse order, so nothing stays half
        // made.
        textureManagerDestroy(a.textures);
        return r;
    }
    const u64 bytes = u64(capacity) * sizeof(Surface);
    SurfacePool& pool = a.surfaces;
    pool = SurfacePool{};
    // The allocator takes a 32-bit size. A larger pool leaves the array null and ends in the
    // out-of-memory path below.
    if (bytes <= 0xFFFFFFFFu) pool.array = static_cast<Surface*>(device->allocateMemory(u32(bytes), kRecordFlags, kRecordCategory));
    if (!pool.array) {
        palettePoolDestroy(a.palettes);
        textureManagerDestroy(a.textures);
        return DRAW_ERR_NO_MEMORY;
    }
    std::memset(static_cast<void*>(pool.array), 0, bytes);
    pool.capacity = capacity;
    // Records are pushed from last to first, so that the free list starts at record 0: a capacity
    // of 3 pushes 2, 1, 0 and hands out 0, 1, 2.
    for (u32 i = capacity; i-- > 0;) returnRecord(pool, &pool.array[i]);
    a.device = device;
    // Set last, since asSurface, asPalette and surfaceCreate refuse to work until it is true.
    a.ready = true;
    return 0;
}

void surfaceAreaDestroy() {
    SurfaceArea& a = surfaceArea();
    if (!a.ready) return;
    SurfacePool& pool = a.surfaces;
    for (u32 i = 0; i < pool.capacity; ++i) {
        Surface& s = pool.array[i];
        if (!(s.flags & SURFACE_CREATED)) continue;
        // Outstanding references no longer count at shutdown; with 1 left, the single release
        // below frees the surface. This has to run while the device, palettes and textures still
        // exist, because the release uses them.
        s.references = 1;
        surfaceRelease(&s);
    }
    a.device->freeMemory(pool.array);
    pool = SurfacePool{};
    palettePoolDestroy(a.palettes);
    textureManagerDestroy(a.textures);
    a.device = nullptr;
    a.ready = false;
}

void surfaceAreaReleaseBeforeReset() {
    if (surfaceArea().ready) textureManagerReleaseBeforeReset(surfaceArea().textures);
}

s32 surfaceAreaRestoreAfterReset() {
    SurfaceArea& a = surfaceArea();
    if (!a.ready) return 0;
    const s32 r = textureManagerRestoreAfterReset(a.textures);
    // Palettes are restored even when the textures failed, but the returned code is the textures'
    // one.
    palettesRestoreAfterReset(a.palettes);
    return r;
}

Surface* asSurface(WqSurface* handle) {
    SurfaceArea& a = surfaceArea();
    if (!a.ready) return nullptr;
    // The address is checked before the flags are read, so a stray pointer is never dereferenced.
    // A free record passes the address check but lacks SURFACE_CREATED.
    Surface* s = poolRecordAt(a.surfaces.array, a.surfaces.capacity, handle);
    return s && (s->flags & SURFACE_CREATED) ? s : nullptr;
}

Palette* asPalette(WqPalette* handle) {
    SurfaceArea& a = surfaceArea();
    if (!a.ready) return nullptr;
    Palette* p = poolRecordAt(a.palettes.array, a.palettes.capacity, handle);
    return paletteIsLive(a.palettes, p) ? p : nullptr;
}

Surface* surfaceCreate(const WqSurfaceDesc& desc) {
    SurfaceArea& a = surfaceArea();
    if (!a.ready || !a.surfaces.free_head) return nullptr;
    // The two equivalent formats are stored under one number, so that surfaceCopy, which requires
    // equal formats, accepts copies between them.
    const u32 format = desc.format == PIXEL_B8G8R8A8_ALT ? PIXEL_B8G8R8A8 : desc.format;
    const u32 bits = pixelFormatBits(format);
    // An unknown format has 0 bits and is refused together with empty sizes.
    if (!bits || desc.width == 0 || desc.height == 0) return nullptr;
    const u16 mips = u16(desc.mip_levels & 0xFFFF);
    // Rows are whole bytes, so an odd width of 4-bit pixels still holds its last pixel.
    const u64 pitch = pixelRowBytes(format, desc.width);
    if (pitch > 0xFFFFFFFFu) return nullptr;
    const s32 type = s32(desc.type);
    u32 flags = SURFACE_CREATED;
    bool need_copy = false;
    TextureHolder* holder = nullptr;
    TextureManager& m = a.textures;
    if (type == SURFACE_DEPTH) {
        // Depth surfaces have just a device resource: no system copy is made, which fits with
        // surfaceLock and surfaceCopy refusing them.
        if (!isDepthFormat(format) || holderCreate(m, desc.width, desc.height, format, 0, 0, &holder) != 0) return nullptr;
    } else if (isTextureType(type)) {
        if (isDepthFormat(format)) return nullptr;
        // Three outcomes: without palette textures both index formats are expanded from a system
        // copy; with them, 4-bit indices are unpacked from a system copy, and 8-bit indices go to
        // the device as they are and need none.
        if (isIndexed(format)) {
            // Without palette textures the indices are expanded at upload; 4-bit indices are
            // unpacked into a P8 texture.
            if (!m.palette_textures) flags |= SURFACE_EXPAND_INDEXED;
            else if (format == PIXEL_INDEX4) flags |= SURFACE_CONVERT;
            need_copy = !m.palette_textures || format == PIXEL_INDEX4;
        } else if (m.device_format[format] != format) {
            flags |= SURFACE_CONVERT;
            need_copy = true;
        }
        u32 usage = 0;
        // The meaning of the description's flags depends on the type: 4 is read for render
        // targets, 2 and 1 for textures, and the others are ignored.
        if (type == SURFACE_RENDER_TARGET) usage = USAGE_RENDER_TARGET | ((desc.flags & 4) ? u32(USAGE_DISPLAY_DEPTH) : 0u);
        else usage = ((desc.flags & 2) ? u32(USAGE_DEFERRED) : 0u) | ((desc.flags & 1) ? u32(USAGE_STAGING) : 0u);
        if (holderCreate(m, desc.width, desc.height, format, type == SURFACE_RENDER_TARGET ? 0 : mips, usage, &holder) != 0)
            return nullptr;
    } else {
        // Any other type lives in system memory alone and has no texture holder.
        need_copy = true;
    }
    // With 0 levels, surfaceLock accepts just level 0 for these types.
    const u16 levels = type == SURFACE_DEPTH || type == SURFACE_RENDER_TARGET ? 0 : mips;
    u8* system = nullptr;
    u64 system_size = 0;
    if (need_copy) {
        // Every kind of surface with a system copy holds its mip levels in it, so that a level
        // lock never reaches past the copy.
        system_size = systemCopySize(pitch * desc.height, levels);
        if (system_size <= 0xFFFFFFFFu) system = static_cast<u8*>(a.device->allocateMemory(u32(system_size), kPixelFlags, kPixelCategory));
        if (!system) {
            // No record owns the holder yet, so it must be given back here or it would be lost.
            holderRelease(holder);
            return nullptr;
        }
        std::memset(system, 0, system_size);
        flags |= SURFACE_OWN_COPY;
    }
    SurfacePool& pool = a.surfaces;
    // The record is taken only after every step that can fail, so the failure returns above leave
    // the pool untouched. Its next_free must be read before the reset below wipes it.
    Surface* s = pool.free_head;
    pool.free_head = s->next_free;
    ++pool.count;
    *s = Surface{};
    s->flags = flags;
    s->type = type;
    s->width = desc.width;
    s->height = desc.height;
    s->pitch = u32(pitch);
    s->system = system;
    s->system_size = system_size;
    s->format = format;
    s->texture = holder;
    s->references = 1;
    s->mip_levels = levels;
    s->owner = &pool;
    return s;
}

void surfaceRelease(Surface* s) {
    if (!s || !(s->flags & SURFACE_CREATED)) return;
    // With other references left, only the count drops; texture, pixels and palette stay as they
    // are.
    if (s->references > 1) {
        --s->references;
        return;
    }
    SurfaceArea& a = surfaceArea();
    // Noted before the holder is released, because afterwards it can no longer be asked.
    const bool was_on = holderOnDevice(s->texture);
    holderRelease(s->texture);
    s->texture = nullptr;
    if (s->system) a.device->freeMemory(s->system);
    if (s->palette) {
        // Matches the paletteLoad made when the texture went onto the device. The detach has to
        // follow before returnRecord clears the palette pointer.
        if (was_on) paletteUnload(s->palette);
        paletteDetach(s->palette, s);
    }
    returnRecord(a.surfaces, s);
    if (a.surfaces.count) --a.surfaces.count;
}

s32 surfaceLock(Surface* s, u32 level, WqSurfaceLock* lock, u32 flags, bool report_levels) {
    if (!lock) return DRAW_ERR_BAD_ARGUMENT;
    if (s->type == SURFACE_DEPTH) return DRAW_ERR_WRONG_SURFACE;
    // A converted or expanded texture whose system copy was freed after its load keeps its
    // pixels only in the device's format: handed out under the surface's format they would be
    // read and written in the wrong layout, so the lock is refused.
    if (!s->system && (s->flags & (SURFACE_CONVERT | SURFACE_EXPAND_INDEXED))) return DRAW_ERR_WRONG_SURFACE;
    // A surface holds one lock at a time, since the record has room for a single level and
    // address.
    if ((s->flags & SURFACE_LOCKED) || level > s->mip_levels) return DRAW_ERR_BAD_ARGUMENT;
    const bool read_only = flags & 1;
    u8* address;
    u32 pitch;
    if (s->system) {
        // The caller may read or change part of the pixels, so the copy must be current before its
        // address is handed out.
        downloadIfNewer(*s);
        address = s->system + systemLevelOffset(level0Bytes(*s), level);
        // In the system copy each level's rows are half as long as the previous one's: a pitch of
        // 64 becomes 16 at level 2. A device lock reports its own pitch instead.
        pitch = s->pitch >> level;
    } else if (s->texture) {
        LockedLevel l;
        if (s32 r = holderLockLevel(s->texture, level, read_only, nullptr, l)) return r;
        address = l.bits;
        pitch = l.pitch;
    } else {
        return DRAW_ERR_WRONG_SURFACE;
    }
    *lock = WqSurfaceLock{s->width >> level, s->height >> level, s32(pitch), address, s->format,
                          report_levels ? s->mip_levels : 0u};
    // Set only after the lock has worked, so a failed device lock leaves the surface unlocked.
    s->flags |= SURFACE_LOCKED | (read_only ? u32(SURFACE_READ_ONLY) : 0u);
    s->locked_level = s16(level);
    s->lock_address = address;
    return 0;
}

s32 surfaceUnlock(Surface* s) {
    if (!(s->flags & SURFACE_LOCKED)) return DRAW_ERR_NOT_LOCKED;
    const u32 level = u32(s->locked_level);
    s32 result = 0;
    // A surface without a system copy holds a real device lock, which must be released even when
    // it was read-only.
    if (s->texture && !s->system) {
        result = holderUnlockLevel(s->texture, level);
    } else if (s->system && s->texture && !(s->flags & SURFACE_READ_ONLY) && holderOnDevice(s->texture) && canUpload(*s)) {
        syncPaletteBinding(*s);
        const u64 offset = systemLevelOffset(level0Bytes(*s), level);
        // Only the address and remaining size move to the locked level; width, height and pitch
        // are those of level 0.
        result = holderUploadLevel(s->texture, level, s->system + offset, s->system_size - offset, s->width, s->height,
                                   s->pitch);
    }
    // The lock ends even when the upload failed, so the surface can be locked again; the failure
    // is still returned.
    s->flags &= ~(SURFACE_LOCKED | SURFACE_READ_ONLY);
    s->locked_level = 0;
    s->lock_address = nullptr;
    return result;
}

s32 surfaceLoad(Surface* s, u32 flags) {
    if (!s->texture || s->type == SURFACE_DEPTH) return DRAW_ERR_WRONG_SURFACE;
    const bool was_on = holderOnDevice(s->texture);
    if (isIndexed(s->format) && s->palette) paletteLoadForTexture(s->palette, s->texture);
    // An expanded surface without a palette reports success here with nothing uploaded.
    if (!canUpload(*s)) return 0;
    if (s32 r = uploadAll(*s)) return r;
    // Done only when the texture goes from off to on. Repeating a load must not add palette loads
    // that the single paletteUnload on leaving would not match.
    if (!was_on && holderOnDevice(s->texture) && isIndexed(s->format) && s->palette) paletteLoad(s->palette);
    // Bit 0 gives up the system copy after the upload. From then on locks go to the device
    // texture, and an expanded image can no longer follow palette changes.
    if ((flags & 1) && s->system) {
        surfaceArea().device->freeMemory(s->system);
        s->system = nullptr;
        s->system_size = 0;
        s->flags &= ~SURFACE_OWN_COPY;
    }
    return 0;
}

s32 surfaceUnload(Surface* s) {
    // A texture that is off the device or has no staging counterpart is left as it is, and the
    // caller still gets 0.
    if (!holderOnDevice(s->texture) || !s->texture->staging) return 0;
    holderEvict(s->texture);
    if (isIndexed(s->format) && s->palette) paletteUnload(s->palette);
    return 0;
}

s32 surfaceBind(u32 stage, Surface* s) {
    TextureManager& m = surfaceArea().textures;
    if (stage >= kTextureStages) return DRAW_ERR_BAD_ARGUMENT;
    if (!s) return holderBindToStage(m, stage, nullptr);
    if (!isTextureType(s->type)) return DRAW_ERR_WRONG_SURFACE;
    if (!holderOnDevice(s->texture)) {
        // Textures are loaded on first use, so callers may bind without loading first. A texture
        // already on the device skips surfaceLoad, so its palette is prepared in the other branch.
        if (s32 r = surfaceLoad(s, 0)) return r;
    } else if (s->palette) {
        paletteLoadForTexture(s->palette, s->texture);
    }
    return holderBindToStage(m, stage, s->texture);
}

s32 surfaceSetPalette(Surface* s, Palette* palette) {
    if (!isIndexed(s->format)) return DRAW_ERR_WRONG_SURFACE;
    // The new palette is checked before anything changes: a refusal keeps the old one.
    if (!palette || paletteEntryCount(palette) != (s->format == PIXEL_INDEX4 ? 16u : 256u)) return DRAW_ERR_BAD_PALETTE;
    // Setting the same palette again must not detach and attach it, nor repeat its load.
    if (palette == s->palette) return 0;
    const bool on = holderOnDevice(s->texture);
    if (Palette* old = s->palette) {
        // The old palette's load is undone and its link removed before the new one is attached, so
        // the surface is never tied to two palettes.
        if (on) paletteUnload(old);
        s->palette = nullptr;
        paletteDetach(old, s);
    }
    paletteAttach(palette, s);
    s->palette = palette;
    if (on) {
        paletteLoad(palette);
        paletteLoadForTexture(palette, s->texture);
        // Expanded textures have the old colours baked into their pixels, so they are built again
        // from the indices, which needs the system copy.
        if ((s->flags & SURFACE_EXPAND_INDEXED) && s->system) return uploadAll(*s);
    }
    return 0;
}

void surfacePaletteRefresh(Surface* s) {
    // Just expanded textures need rebuilding for new colours. One that is off the device gets them
    // at its next load.
    if ((s->flags & SURFACE_EXPAND_INDEXED) && s->system && holderOnDevice(s->texture)) uploadAll(*s);
}

s32 surfaceCopy(Surface* from, const WqPoint* point, Surface* to, const WqRect* rect) {
    // Worked in 64 bits, so differences of 32-bit edges cannot overflow and mixed signs compare
    // correctly.
    s64 sx = 0, sy = 0, w = from->width, h = from->height;
    if (rect) {
        if (rect->left < 0 || rect->top < 0 || rect->left >= s64(from->width) || rect->top >= s64(from->height))
            return DRAW_ERR_BAD_ARGUMENT;
        sx = rect->left;
        sy = rect->top;
        w = s64(rect->right) - rect->left;
        h = s64(rect->bottom) - rect->top;
        if (w <= 0 || h <= 0) return DRAW_ERR_BAD_ARGUMENT;
    }
    const s64 dx = point ? point->x : 0, dy = point ? point->y : 0;
    if (dx < 0 || dy < 0 || dx >= s64(to->width) || dy >= s64(to->height)) return DRAW_ERR_BAD_ARGUMENT;
    // The start points must lie inside both surfaces, but the size is clipped. From x 40 of a
    // 64-wide source a width of 40 becomes 24, and at x 90 of a 100-wide destination it becomes
    // 10. At least one pixel is left.
    if (w > s64(from->width) - sx) w = s64(from->width) - sx;
    if (h > s64(from->height) - sy) h = s64(from->height) - sy;
    if (w > s64(to->width) - dx) w = s64(to->width) - dx;
    if (h > s64(to->height) - dy) h = s64(to->height) - dy;
    if (from->format != to->format || from->type == SURFACE_DEPTH || to->type == SURFACE_DEPTH)
        return DRAW_ERR_WRONG_SURFACE;
    const u32 cw = u32(w), ch = u32(h);

    // Device to device when neither keeps its pixels elsewhere.
    if (!from->system && !to->system && holderOnDevice(from->texture) && holderOnDevice(to->texture) &&
        !from->texture->staging && !to->texture->staging) {
        const DeviceRect r{u32(sx), u32(sy), u32(sx) + cw, u32(sy) + ch};
        // A refused device copy is not an error yet; the copy goes on through locked memory below.
        if (holderCopyDevice(to->texture, from->texture, u32(dx), u32(dy), r) == 0) return 0;
    }

    const u8* src;
    u64 src_size;
    u32 src_pitch, src_format;
    bool locked = false;
    if (from->system) {
        downloadIfNewer(*from);
        src = from->system;
        // Only level 0 is offered, not the whole system copy, so the rows cannot run on into the
        // smaller mip levels.
        src_size = level0Bytes(*from);
        src_pitch = from->pitch;
        src_format = from->format;
    } else if (from->texture) {
        LockedLevel l;
        if (s32 r = holderLockLevel(from->texture, 0, true, nullptr, l)) return r;
        locked = true;
        src = l.bits;
        src_size = l.size;
        src_pitch = l.pitch;
        // The locked memory is in the device's layout, which may differ from the surface's format.
        src_format = from->texture->device_format;
        if (to->texture == from->texture && !to->system) {
            // Within one device texture: the level cannot be locked twice, so the rows go
            // through a copy of their own.
            const u32 bytes = pixelFormatBits(src_format) / 8;
            const u64 offset = u64(sy) * src_pitch + u64(sx) * bytes, row = u64(cw) * bytes;
            // Checks the end of the last row before any row is read, and a format without whole
            // bytes per pixel is refused. The lock has to be released on this path too.
            if (bytes == 0 || offset + (u64(ch) - 1) * src_pitch + row > src_size) {
                holderUnlockLevel(from->texture, 0);
                return DRAW_ERR_WRONG_SURFACE;
            }
            std::vector<u8> rows(row * ch);
            for (u32 r = 0; r < ch; ++r) std::memcpy(rows.data() + r * row, src + offset + u64(r) * src_pitch, row);
            // All rows are in the separate buffer by now, so the level can be unlocked for the
            // write and overlapping rectangles do no harm.
            holderUnlockLevel(from->texture, 0);
            return holderWriteRect(to->texture, rows.data(), rows.size(), u32(row), src_format, u32(dx), u32(dy), cw, ch);
        }
    } else {
        return DRAW_ERR_WRONG_SURFACE;
    }
    s32 result;
    if (to->system) {
        // Only the rectangle is overwritten, and the upload below sends the whole level. Without
        // the refresh, stale pixels around the rectangle would replace the device's newer ones.
        downloadIfNewer(*to);
        result = copyPixelRect(to->system, level0Bytes(*to), to->pitch, to->format, u32(dx), u32(dy), src, src_size,
                               src_pitch, src_format, u32(sx), u32(sy), cw, ch);
        if (result == 0 && holderOnDevice(to->texture) && canUpload(*to)) {
            syncPaletteBinding(*to);
            result = holderUploadLevel(to->texture, 0, to->system, to->system_size, to->width, to->height, to->pitch);
        }
    } else if (to->texture) {
        const u32 bytes = pixelFormatBits(src_format) / 8;
        const u64 offset = u64(sy) * src_pitch + u64(sx) * bytes;
        // Testing the offset first keeps src_size - offset from wrapping below zero.
        result = bytes == 0 || offset >= src_size
                     ? DRAW_ERR_WRONG_SURFACE
                     : holderWriteRect(to->texture, src + offset, src_size - offset, src_pitch, src_format, u32(dx),
                                       u32(dy), cw, ch);
        if (result == DRAW_ERR_NOT_SUPPORTED) result = DRAW_ERR_WRONG_SURFACE;
    } else {
        result = DRAW_ERR_WRONG_SURFACE;
    }
    // Released only now, because src points into the locked level until the destination is
    // written.
    if (locked) holderUnlockLevel(from->texture, 0);
    return result;
}

Surface* surfaceCreateDepthFor(u32 bits, Surface* s) {
    // Bit depths other than 16, 24 and 32 give no format and so no surface.
    const u32 format = bits == 16 ? u32(PIXEL_DEPTH16) : bits == 24 ? u32(PIXEL_DEPTH24) : bits == 32 ? u32(PIXEL_DEPTH32) : 0u;
    if (!format || !s) return nullptr;
    const WqSurfaceDesc desc{0, u32(SURFACE_DEPTH), s->width, s->height, format, 0};
    Surface* depth = surfaceCreate(desc);
    if (!depth) return nullptr;
    // A depth surface that cannot be attached is of no use to the caller, so its only reference is
    // released, which frees it.
    if (surfaceAttachDepthBuffer(reinterpret_cast<WqSurface*>(depth), reinterpret_cast<WqSurface*>(s)) != 0) {
        surfaceRelease(depth);
        return nullptr;
    }
    return depth;
}

// Operations the rest of the library uses --------------------------------------------------
void surfaceAddReference(WqSurface* surface) {
    // Each reference added here needs one surfaceRelease of its own before the surface is freed.
    if (Surface* s = asSurface(surface)) ++s->references;
}

bool surfaceTextureSize(const WqSurface* surface, u32* width, u32* height) {
    const Surface* s = asSurface(const_cast<WqSurface*>(surface));
    if (!s) return false;
    const u32 w = s->texture ? s->texture->width : s->width, h = s->texture ? s->texture->height : s->height;
    if (width) *width = w;
    if (height) *height = h;
    return true;
}

u32 surfaceTextureBytes(const WqSurface* surface) {
    const Surface* s = asSurface(const_cast<WqSurface*>(surface));
    if (!s || !s->texture) return 0;
    return s->texture->bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : u32(s->texture->bytes);
}

bool surfaceHasPalette(const WqSurface* surface) {
    const Surface* s = asSurface(const_cast<WqSurface*>(surface));
    return s && s->palette;
}

s32 surfaceAttachDepthBuffer(WqSurface* depth, WqSurface* target) {
    Surface* d = asSurface(depth);
    Surface* t = asSurface(target);
    if (!d || d->type != SURFACE_DEPTH || !d->texture || !t || !t->texture) return DRAW_ERR_WRONG_SURFACE;
    // The depth surface's holder may exist while its device resource does not, which gets a code
    // of its own.
    if (!d->texture->resource) return DRAW_ERR_TEXTURE_STATE;
    return holderAttachDepth(t->texture, d->texture);
}

s32 surfaceSetAsRenderTarget(WqSurface* surface) {
    SurfaceArea& a = surfaceArea();
    if (!a.ready) return DRAW_ERR_CANNOT_RUN;
    if (!surface) return holderSetAsRenderTarget(a.textures, nullptr);
    Surface* s = asSurface(surface);
    if (!s || !s->texture) return DRAW_ERR_BAD_SURFACE;
    const s32 r = holderSetAsRenderTarget(a.textures, s->texture);
    // Callers see one code for a surface that cannot be a target, whether it has no texture or the
    // texture is in the wrong state.
    return r == DRAW_ERR_TEXTURE_STATE ? DRAW_ERR_BAD_SURFACE : r;
}

s32 frameBufferTextureBind() {
    SurfaceArea& a = surfaceArea();
    return a.ready ? frameBufferBind(a.textures) : DRAW_ERR_CANNOT_RUN;
}

TextureMemoryFigures textureMemoryTake() {
    TextureManager& m = surfaceArea().textures;
    TextureMemoryFigures f{m.in_use, m.available_at_setup > m.in_use ? m.available_at_setup - m.in_use : 0, m.peak,
                           m.uploaded};
    // The figures are copied above before the restart, so the caller gets the values of the
    // interval that ends here.
    m.peak = m.in_use;
    m.uploaded = 0;
    return f;
}
