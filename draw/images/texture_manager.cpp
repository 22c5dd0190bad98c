/*
 * Runs a fixed pool of texture records and the device resources behind them, through creation,
 * upload, binding and device resets. Pixels enter by holderLoad or holderWriteRect, which lock a
 * level, convert into it and unlock; where a staging copy exists it takes the lock and is then
 * copied to the device texture. The stage records, render target and byte counts in the manager
 * must match the device, which is why holders gain and lose resources through createResource and
 * dropResource. A reset needs textureManagerReleaseBeforeReset before it and
 * textureManagerRestoreAfterReset after it.
 */
#include "texture_manager.h"

#include <cstring>
#include <initializer_list>

#include "draw_codes.h"
#include "pixel_formats.h"

namespace {

constexpr u32 kRecordFlags = 0x200, kRecordCategory = 9;
// A power of two itself, so a side that passes the check in holderCreate cannot grow beyond this
// limit when it is rounded up.
constexpr u32 kMaxTextureSide = 1u << 15;

// Doubles from 1, so 640 becomes 1024, 512 stays 512 and 0 becomes 1. Values must not exceed 2^31,
// or p would wrap to 0 and the loop would not end.
u32 roundUpToPowerOfTwo(u32 v) {
    u32 p = 1;
    while (p < v) p <<= 1;
    return p;
}

// Halves once per level and stops at 1: a 64x8 texture is 4x1 at level 4.
u32 levelSide(u32 side, u32 level) { return side >> level ? side >> level : 1; }
bool isIndexed(u32 format) { return format == PIXEL_INDEX4 || format == PIXEL_INDEX8; }
u32 deviceD3DFormat(const TextureHolder& h) { return d3dFormatOfPixelFormat(h.device_format, true); }

// Call once per resource made: the counter is overwritten, so counting a second resource into it
// first would leave the old amount in in_use.
void countBytes(TextureManager& m, u64& counted, DeviceTexture* resource) {
    counted = m.device->resourceBytes(resource);
    m.in_use += counted;
    if (m.in_use > m.peak) m.peak = m.in_use;
}

// Subtracts exactly what was added for the resource, so the free figure never drifts.
void uncountBytes(TextureManager& m, u64& counted) {
    m.in_use = counted <= m.in_use ? m.in_use - counted : 0;
    counted = 0;
}

// Goes by the stage records, not by asking the device. Direct3D 8 holds a reference to a texture
// set on a stage, so it has to be unset before a release can free it.
void unbindEverywhere(TextureManager& m, const TextureHolder* h) {
    for (u32 s = 0; s < kTextureStages; ++s) {
        if (m.stages[s] != h) continue;
        m.device->setTexture(s, nullptr);
        m.stages[s] = nullptr;
    }
}

// Releases the device resource; the stage records stay when a reset will bring it back.
void dropResource(TextureManager& m, TextureHolder& h, bool keep_bindings) {
    if (!h.resource) return;
    if (!keep_bindings) unbindEverywhere(m, &h);
    // Drawing goes back to the back buffer before the texture behind the current target is
    // released.
    if (m.render_target == &h) {
        m.device->setRenderTarget(nullptr, nullptr, false);
        m.render_target = nullptr;
    }
    m.device->release(h.resource);
    h.resource = nullptr;
    uncountBytes(m, h.bytes);
}

// Staging copies are not part of in_use, so there is nothing to uncount here.
void dropStaging(TextureManager& m, TextureHolder& h) {
    if (h.staging) m.device->release(h.staging);
    h.staging = nullptr;
}

// Same size, levels and device format as the holder's texture, because copyLevel refuses a pair
// that differs.
DeviceTexture* createStaging(TextureManager& m, const TextureHolder& h) {
    return m.device->createTexture(h.width, h.height, h.levels, deviceD3DFormat(h), TexturePool::system_memory);
}

// The device side of a holder as it was made (also after a reset): 0 or -1007.
s32 createResource(TextureManager& m, TextureHolder& h) {
    const u32 d3d = deviceD3DFormat(h);
    if (h.flags & HOLDER_DEPTH)
        h.resource = m.device->createDepthSurface(h.width, h.height, d3d);
    else if (h.flags & HOLDER_RENDER_TARGET)
        h.resource = m.device->createTexture(h.width, h.height, 1, d3d, TexturePool::render_target);
    else
        h.resource = m.device->createTexture(h.width, h.height, h.levels, d3d, TexturePool::managed);
    // On failure the resource stays null and nothing has been counted, so a later dropResource on
    // this holder does nothing.
    if (!h.resource) return DRAW_ERR_NO_MEMORY;
    countBytes(m, h.bytes, h.resource);
    return 0;
}

// Brings the staging copy up to date only if the device side changed since, as holderCopyDevice
// and holderSetAsRenderTarget mark it. Clearing the flag spares the next lock the same copy.
void copyStagingFromDevice(TextureManager& m, TextureHolder& h) {
    if (!(h.flags & HOLDER_STAGING_STALE) || !h.resource || !h.staging) return;
    for (u32 l = 0; l < h.levels; ++l) m.device->copyLevel(h.resource, h.staging, l);
    h.flags &= ~HOLDER_STAGING_STALE;
}

// Repeats each row's last pixel to the texture width (2- and 4-byte texels), then the last
// row down to the texture height, one pixel wider than the image when the columns were
// padded: bilinear filtering at the image's edges then reads its own edge colour.
void padEdges(const LockedLevel& l, u32 bytes, u32 image_w, u32 image_h, u32 tex_w, u32 tex_h) {
    // A 100x50 image in a 128x64 texture gets columns 100 to 127 from column 99, then rows 50 to
    // 63 from the first 101 pixels of row 49. The image must be at least 1x1, or the "last" pixel
    // and row would lie before the buffer; holderUploadLevel returns early for less.
    const bool columns = (bytes == 2 || bytes == 4) && tex_w > image_w;
    if (columns) {
        for (u32 y = 0; y < image_h; ++y) {
            u8* row = l.bits + u64(y) * l.pitch;
            const u8* last = row + u64(image_w - 1) * bytes;
            for (u32 x = image_w; x < tex_w; ++x) std::memcpy(row + u64(x) * bytes, last, bytes);
        }
    }
    const u32 n = columns ? image_w + 1 : image_w;
    const u8* last_row = l.bits + u64(image_h - 1) * l.pitch;
    for (u32 y = image_h; y < tex_h; ++y) std::memcpy(l.bits + u64(y) * l.pitch, last_row, u64(n) * bytes);
}

// The row is the wanted format and its entries are the formats to try, best first, beginning with
// the wanted one. Each filled row holds the same eleven formats in its own order, so order decides
// quality, not whether something is found. Empty rows are all zero, which findTextureFormat reads
// as the end.
const u32 kCandidates[16][11] = {
    {},
    {1, 2, 3, 12, 4, 9, 13, 11, 10, 15, 14},
    {2, 3, 1, 12, 4, 9, 13, 11, 10, 15, 14},
    {3, 12, 10, 14, 4, 1, 2, 9, 13, 11, 15},
    {4, 10, 14, 3, 12, 1, 2, 9, 13, 11, 15},
    {}, {}, {}, {},
    {9, 13, 11, 10, 15, 14, 1, 2, 3, 12, 4},
    {10, 14, 4, 3, 12, 11, 9, 15, 13, 1, 2},
    {11, 10, 9, 15, 14, 13, 1, 2, 3, 12, 4},
    {12, 3, 10, 14, 4, 1, 2, 9, 13, 11, 15},
    {13, 9, 15, 14, 11, 10, 1, 12, 2, 3, 4},
    {14, 10, 4, 3, 12, 15, 13, 11, 9, 1, 2},
    {15, 14, 13, 11, 10, 9, 1, 2, 3, 12, 4},
};

}  // namespace

// Returns the first candidate the device can sample, or 0 for none. holderCreate treats a 0 in the
// device_format table as a format it must reject.
u32 findTextureFormat(TextureDevice& device, u32 format) {
    if (format >= 16) return 0;
    for (u32 candidate : kCandidates[format]) {
        if (candidate == 0) break;
        const u32 d3d = d3dFormatOfPixelFormat(candidate);
        if (d3d != d3dfmt::UNKNOWN && device.canTexture(d3d)) return candidate;
    }
    return 0;
}

// Levels lie one behind the other, each a quarter of the one before. With 262144 bytes at level 0,
// level 1 starts at 262144 and level 2 at 262144 + 65536 = 327680.
u64 systemLevelOffset(u64 level0_bytes, u32 level) {
    u64 offset = 0, bytes = level0_bytes;
    for (u32 l = 0; l < level && l < 64; ++l, bytes /= 4) offset += bytes;
    return offset;
}

// The offset just past the last level is the total size: one extra level on 262144 bytes gives
// 327680.
u64 systemCopySize(u64 level0_bytes, u32 extra_levels) { return systemLevelOffset(level0_bytes, extra_levels + 1); }

s32 textureManagerCreate(TextureManager& m, TextureDevice* device, u32 capacity) {
    // The old contents are overwritten without being released, so a manager in use has to go
    // through textureManagerDestroy first.
    m = TextureManager{};
    if (!device || capacity == 0) return DRAW_ERR_BAD_ARGUMENT;
    const u64 bytes = u64(capacity) * sizeof(TextureHolder);
    if (bytes > 0xFFFFFFFFu) return DRAW_ERR_NO_MEMORY;
    m.array = static_cast<TextureHolder*>(device->allocateMemory(u32(bytes), kRecordFlags, kRecordCategory));
    if (!m.array) return DRAW_ERR_NO_MEMORY;
    std::memset(static_cast<void*>(m.array), 0, bytes);
    // Set only once the array exists: after a failed setup the device stays null, and the other
    // functions take that as "not running".
    m.device = device;
    m.capacity = capacity;
    // Linked from the end so that the free list starts at array[0] and hands out records in array
    // order.
    for (u32 i = capacity; i-- > 0;) {
        m.array[i].next_free = m.free_head;
        m.free_head = &m.array[i];
    }
    m.palette_textures = device->paletteTextures();
    for (u32 f : {1u, 2u, 3u, 4u, 9u, 10u, 11u, 12u, 13u, 14u, 15u}) m.device_format[f] = findTextureFormat(*device, f);
    // Indexed images stay indexed if the device has palette textures; otherwise they get a 32-bit
    // texture and holderUploadLevel expands them through the palette.
    m.device_format[PIXEL_INDEX4] = m.device_format[PIXEL_INDEX8] = m.palette_textures ? PIXEL_INDEX8 : PIXEL_B8G8R8A8;
    // Depth formats map to themselves without asking the device; one it does not support shows up
    // as a failed createDepthSurface in createResource.
    m.device_format[PIXEL_DEPTH32] = PIXEL_DEPTH32;
    m.device_format[PIXEL_DEPTH24] = PIXEL_DEPTH24;
    m.device_format[PIXEL_DEPTH16] = PIXEL_DEPTH16;
    m.available_at_setup = device->availableTextureMemory();
    return 0;
}

void textureManagerDestroy(TextureManager& m) {
    if (!m.device) return;
    for (u32 s = 0; s < kTextureStages; ++s) m.device->setTexture(s, nullptr);
    if (m.render_target) m.device->setRenderTarget(nullptr, nullptr, false);
    m.render_target = nullptr;
    // holderRelease writes each record back to the free list, so the array may be freed only after
    // this loop.
    for (u32 i = 0; i < m.capacity; ++i)
        if (m.array[i].flags & HOLDER_CREATED) holderRelease(&m.array[i]);
    if (m.frame.texture) {
        m.device->release(m.frame.texture);
        uncountBytes(m, m.frame.bytes);
    }
    m.device->freeMemory(m.array);
    m = TextureManager{};
}

// Direct3D 8 cannot reset while default-pool resources exist, so depth surfaces, render targets
// and such a frame texture go, while managed textures stay. The stage records and the sizes and
// formats are left alone, since textureManagerRestoreAfterReset rebuilds from them.
void textureManagerReleaseBeforeReset(TextureManager& m) {
    if (!m.device) return;
    for (u32 s = 0; s < kTextureStages; ++s) m.device->setTexture(s, nullptr);
    if (m.render_target) m.device->setRenderTarget(nullptr, nullptr, false);
    m.render_target = nullptr;
    if (m.frame.texture && m.frame.default_pool) {
        m.device->release(m.frame.texture);
        m.frame.texture = nullptr;
        uncountBytes(m, m.frame.bytes);
    }
    for (u32 i = 0; i < m.capacity; ++i) {
        TextureHolder& h = m.array[i];
        if ((h.flags & HOLDER_CREATED) && (h.flags & (HOLDER_DEPTH | HOLDER_RENDER_TARGET))) dropResource(m, h, true);
    }
}

// One failure does not stop the rest; the last error is returned. Resources come back without
// their former pixels, and the back buffer remains the target until holderSetAsRenderTarget is
// called again.
s32 textureManagerRestoreAfterReset(TextureManager& m) {
    if (!m.device) return 0;
    s32 result = 0;
    if (m.frame.used && !m.frame.texture) {
        m.frame.texture = m.device->createTexture(m.frame.width, m.frame.height, 1, m.frame.d3d_format,
                                                  TexturePool::render_target);
        if (m.frame.texture) countBytes(m, m.frame.bytes, m.frame.texture);
        else result = DRAW_ERR_NO_MEMORY;
    }
    for (u32 i = 0; i < m.capacity; ++i) {
        TextureHolder& h = m.array[i];
        if (!(h.flags & HOLDER_CREATED) || !(h.flags & (HOLDER_DEPTH | HOLDER_RENDER_TARGET)) || h.resource) continue;
        if (s32 r = createResource(m, h)) result = r;
    }
    // Managed textures need this too, as every stage was unset before the reset. It runs after the
    // resources are made again, so that the new ones are bound.
    for (u32 s = 0; s < kTextureStages; ++s) {
        if (m.stage_frame_buffer[s]) m.device->setTexture(s, m.frame.texture);
        else if (m.stages[s]) holderBindToStage(m, s, m.stages[s]);
    }
    return result;
}

s32 holderCreate(TextureManager& m, u32 width, u32 height, u32 format, u32 extra_levels, u32 usage,
                 TextureHolder** out) {
    *out = nullptr;
    if (!m.device || format > 20 || !m.device_format[format]) return DRAW_ERR_BAD_ARGUMENT;
    if (width == 0 || height == 0 || width > kMaxTextureSide || height > kMaxTextureSide) return DRAW_ERR_BAD_ARGUMENT;
    const bool depth = isDepthFormat(format);
    // A render target holds colours, so neither a depth format nor one kept as palette indices on
    // the device can serve.
    if ((usage & USAGE_RENDER_TARGET) && (depth || m.device_format[format] == PIXEL_INDEX8)) return DRAW_ERR_FORMAT_REFUSED;
    if (depth && extra_levels) return DRAW_ERR_FORMAT_REFUSED;
    TextureHolder* h = m.free_head;
    if (!h) return DRAW_ERR_NO_MEMORY;
    m.free_head = h->next_free;
    *h = TextureHolder{};
    h->owner = &m;
    // The holder keeps the rounded size, so a 100x50 request makes a 128x64 texture. The image's
    // own size is not stored here and has to be passed to each upload.
    h->width = roundUpToPowerOfTwo(width);
    h->height = roundUpToPowerOfTwo(height);
    h->format = format;
    h->device_format = m.device_format[format];
    h->bits = pixelFormatBits(format);
    h->levels = extra_levels + 1;
    s32 result = 0;
    if (depth) {
        h->flags = HOLDER_DEPTH;
        result = createResource(m, *h);
    } else if (usage & USAGE_RENDER_TARGET) {
        h->flags = HOLDER_RENDER_TARGET | ((usage & USAGE_DISPLAY_DEPTH) ? u32(HOLDER_DISPLAY_DEPTH) : 0u);
        h->levels = 1;
        result = createResource(m, *h);
    } else {
        // A deferred holder gets no device texture yet; holderLoad makes it on first use.
        if (usage & USAGE_DEFERRED) h->flags |= HOLDER_DEFERRED;
        else result = createResource(m, *h);
        if (result == 0 && (usage & USAGE_STAGING)) {
            h->staging = createStaging(m, *h);
            if (h->staging) h->flags |= HOLDER_STAGING;
            else result = DRAW_ERR_NO_MEMORY;
        }
    }
    if (result != 0) {
        // Undoes a half-made holder, for example when the texture was made but its staging copy
        // was refused. The record goes back to the head of the free list, and count has not been
        // raised yet.
        dropResource(m, *h, false);
        dropStaging(m, *h);
        *h = TextureHolder{};
        h->next_free = m.free_head;
        m.free_head = h;
        return result;
    }
    h->flags |= HOLDER_CREATED;
    ++m.count;
    *out = h;
    return 0;
}

bool holderIsLive(const TextureManager& m, const TextureHolder* h) {
    // The range test comes before the owner is read, so a pointer from outside the pool is not
    // followed.
    if (!h || !m.array || h < m.array || h >= m.array + m.capacity) return false;
    return h->owner == &m && (h->flags & HOLDER_CREATED);
}

void holderRelease(TextureHolder* h) {
    if (!h || !h->owner || !(h->flags & HOLDER_CREATED)) return;
    TextureManager& m = *h->owner;
    dropResource(m, *h, false);
    dropStaging(m, *h);
    // dropResource returns early for a holder without a device texture, so stages that still name
    // such a holder are cleared here.
    for (u32 s = 0; s < kTextureStages; ++s)
        if (m.stages[s] == h) m.stages[s] = nullptr;
    // No holder may keep this one as its depth buffer.
    if (h->flags & HOLDER_DEPTH)
        for (u32 i = 0; i < m.capacity; ++i)
            if (m.array[i].depth == h) m.array[i].depth = nullptr;
    *h = TextureHolder{};
    h->next_free = m.free_head;
    m.free_head = h;
    if (m.count) --m.count;
}

bool holderOnDevice(const TextureHolder* h) { return h && (h->flags & HOLDER_CREATED) && h->resource; }

s32 holderLockLevel(TextureHolder* h, u32 level, bool read_only, const DeviceRect* rect, LockedLevel& out) {
    if (!h || !(h->flags & HOLDER_CREATED) || (h->flags & HOLDER_DEPTH) || level >= h->levels)
        return DRAW_ERR_TEXTURE_LOCK;
    TextureManager& m = *h->owner;
    DeviceTexture* target = h->resource;
    bool made_here = false;
    if (!h->staging) {
        // Render targets cannot be locked: a staging copy stands in for the lock. Without a
        // device texture (deferred, not loaded yet) the pixels wait in a staging copy.
        if (!h->resource || (h->flags & HOLDER_RENDER_TARGET)) {
            h->staging = createStaging(m, *h);
            if (!h->staging) return DRAW_ERR_TEXTURE_LOCK;
            made_here = true;
            if (h->resource && !m.device->copyLevel(h->resource, h->staging, level)) {
                dropStaging(m, *h);
                return DRAW_ERR_TEXTURE_LOCK;
            }
            target = h->staging;
        }
    } else {
        copyStagingFromDevice(m, *h);
        target = h->staging;
    }
    if (!m.device->lockLevel(target, level, rect, read_only, out)) {
        // A copy made just for this lock is dropped on failure if a device texture exists. Without
        // one it stays, as the place where the pixels wait for holderLoad.
        if (made_here && h->resource) dropStaging(m, *h);
        return DRAW_ERR_TEXTURE_LOCK;
    }
    // Kept for holderUnlockLevel, which has no such parameter. There is one flag per holder, so it
    // describes the latest lock only.
    h->lock_read_only = read_only;
    return 0;
}

s32 holderUnlockLevel(TextureHolder* h, u32 level) {
    if (!h || !(h->flags & HOLDER_CREATED) || level >= h->levels) return DRAW_ERR_TEXTURE_LOCK;
    TextureManager& m = *h->owner;
    if (h->staging) {
        m.device->unlockLevel(h->staging, level);
        // Only a writing lock is copied back. With no device texture yet, the pixels remain in
        // staging until holderLoad copies them.
        if (!h->lock_read_only && h->resource) m.device->copyLevel(h->staging, h->resource, level);
        if (h->flags & HOLDER_RENDER_TARGET) dropStaging(m, *h);
    } else if (h->resource) {
        m.device->unlockLevel(h->resource, level);
    }
    h->lock_read_only = false;
    return 0;
}

s32 holderUploadLevel(TextureHolder* h, u32 level, const u8* source, u64 source_size, u32 width, u32 height,
                      u32 pitch) {
    if (!h || !(h->flags & HOLDER_CREATED) || (h->flags & HOLDER_DEPTH) || level >= h->levels)
        return DRAW_ERR_TEXTURE_STATE;
    if (!h->resource && !h->staging) return DRAW_ERR_TEXTURE_STATE;
    TextureManager& m = *h->owner;
    const u32 tex_w = levelSide(h->width, level), tex_h = levelSide(h->height, level);
    // The image's sides are halved without stopping at 1, unlike levelSide. A 100x50 image is
    // 50x25 at level 1 but 1x0 at level 6, where the level is left untouched and the call
    // succeeds.
    u32 image_w = width >> level, image_h = height >> level;
    const u32 image_pitch = pitch >> level;
    if (image_w == 0 || image_h == 0) return 0;
    if (image_w > tex_w) image_w = tex_w;
    if (image_h > tex_h) image_h = tex_h;
    // An indexed image expanded to colours needs its palette's entries; without them the
    // level stays as it is.
    const bool expand = isIndexed(h->format) && h->device_format != PIXEL_INDEX8;
    if (expand && (!h->palette || !h->palette->converted)) return 0;
    LockedLevel l;
    if (holderLockLevel(h, level, false, nullptr, l) != 0) return DRAW_ERR_TARGET_REFUSED;
    const PixelTarget dst{l.bits, l.size, h->device_format, l.pitch};
    const PixelSource src{source, source_size, h->format, image_pitch};
    s32 result;
    if (isIndexed(h->format)) {
        static const RgbaEntry kNoEntries[256] = {};
        const RgbaEntry (&entries)[256] = expand ? *reinterpret_cast<const RgbaEntry(*)[256]>(h->palette->converted)
                                                 : kNoEntries;
        result = expandIndexedPixels(dst, src, entries, image_w, image_h);
    } else {
        result = convertPixels(dst, src, image_w, image_h);
        if (result == 0) padEdges(l, pixelFormatBits(h->device_format) / 8, image_w, image_h, tex_w, tex_h);
    }
    // Unlocked even after a failed conversion, or the level would stay locked.
    holderUnlockLevel(h, level);
    if (result == 0) m.uploaded += u64(l.pitch) * tex_h;
    return result;
}

s32 holderLoad(TextureHolder* h, const u8* source, u64 source_size, u32 width, u32 height, u32 pitch) {
    if (!h || !(h->flags & HOLDER_CREATED) || (h->flags & HOLDER_DEPTH)) return DRAW_ERR_TEXTURE_STATE;
    TextureManager& m = *h->owner;
    // Makes the texture of a deferred holder on first load, or of an evicted one again.
    if (!h->resource)
        if (s32 r = createResource(m, *h)) return r;
    if (source) {
        // The source must be laid out as systemLevelOffset describes. A copy holding fewer levels
        // than the texture ends the loop without an error, and the remaining levels keep what they
        // had.
        const u64 level0 = u64(pitch) * height;
        for (u32 l = 0; l < h->levels; ++l) {
            const u64 offset = systemLevelOffset(level0, l);
            if (offset >= source_size) break;
            if (s32 r = holderUploadLevel(h, l, source + offset, source_size - offset, width, height, pitch)) return r;
        }
    } else if (h->staging) {
        for (u32 l = 0; l < h->levels; ++l) m.device->copyLevel(h->staging, h->resource, l);
        h->flags &= ~HOLDER_STAGING_STALE;
    }
    return 0;
}

// Reads level 0 under a read-only lock, so the unlock does not copy anything back to the device.
// The size is clipped to the texture, and a failed conversion is reported as a lock error.
s32 holderDownload(TextureHolder* h, u8* dst, u64 dst_size, u32 dst_pitch, u32 dst_format, u32 width, u32 height) {
    if (!holderOnDevice(h) && !(h && h->staging)) return DRAW_ERR_CANNOT_RUN;
    LockedLevel l;
    if (holderLockLevel(h, 0, true, nullptr, l) != 0) return DRAW_ERR_TEXTURE_LOCK;
    const s32 result = convertPixels({dst, dst_size, dst_format, dst_pitch}, {l.bits, l.size, h->device_format, l.pitch},
                                     width < h->width ? width : h->width, height < h->height ? height : h->height);
    holderUnlockLevel(h, 0);
    return result == 0 ? 0 : DRAW_ERR_TEXTURE_LOCK;
}

s32 holderWriteRect(TextureHolder* h, const u8* src, u64 src_size, u32 src_pitch, u32 src_format, u32 x, u32 y,
                    u32 width, u32 height) {
    if (!h || !(h->flags & HOLDER_CREATED) || (h->flags & HOLDER_DEPTH)) return DRAW_ERR_TEXTURE_STATE;
    // Subtracting from the side avoids the overflow that x + width could have. In a 128-wide
    // texture with x = 100, at most 28 columns fit.
    if (x >= h->width || y >= h->height || width > h->width - x || height > h->height - y) return DRAW_ERR_BAD_ARGUMENT;
    if (width == 0 || height == 0) return 0;
    const DeviceRect rect{x, y, x + width, y + height};
    LockedLevel l;
    if (holderLockLevel(h, 0, false, &rect, l) != 0) return DRAW_ERR_TEXTURE_LOCK;
    s32 result;
    if (src_format == h->device_format && h->bits >= 8) {
        const u64 row = u64(width) * (pixelFormatBits(src_format) / 8);
        // The last row needs only its own pixels, not a full pitch: 10 rows of 40 bytes at pitch
        // 512 need 9 x 512 + 40 = 4648 bytes. Both buffers are checked before the first row is
        // written.
        result = (u64(height) - 1) * src_pitch + row <= src_size && (u64(height) - 1) * l.pitch + row <= l.size
                     ? 0
                     : DRAW_ERR_BAD_ARGUMENT;
        for (u32 r = 0; result == 0 && r < height; ++r)
            std::memmove(l.bits + u64(r) * l.pitch, src + u64(r) * src_pitch, row);
    } else {
        result = convertPixels({l.bits, l.size, h->device_format, l.pitch}, {src, src_size, src_format, src_pitch},
                               width, height);
    }
    holderUnlockLevel(h, 0);
    return result;
}

s32 holderCopyDevice(TextureHolder* to, TextureHolder* from, u32 x, u32 y, const DeviceRect& rect) {
    if (!holderOnDevice(to) || !holderOnDevice(from) || (to->flags & HOLDER_DEPTH) || (from->flags & HOLDER_DEPTH))
        return DRAW_ERR_TEXTURE_STATE;
    TextureManager& m = *to->owner;
    copyStagingFromDevice(m, *from);
    if (!m.device->copyRect(from->resource, rect, to->resource, x, y)) return DRAW_ERR_TARGET_REFUSED;
    // The pixels changed on the device alone, so a staging copy is marked stale and the next lock
    // fetches them first.
    to->flags |= HOLDER_DEVICE_NEWER;
    if (to->staging) to->flags |= HOLDER_STAGING_STALE;
    return 0;
}

s32 holderAttachDepth(TextureHolder* h, TextureHolder* depth) {
    if (!h || !(h->flags & HOLDER_CREATED) || !depth || !(depth->flags & HOLDER_CREATED) ||
        !(depth->flags & HOLDER_DEPTH) || !depth->resource)
        return DRAW_ERR_TEXTURE_STATE;
    // The depth holder is only pointed at, not owned; releasing it clears this pointer in each
    // holder that uses it.
    h->depth = depth;
    return 0;
}

// Gives up the device texture but keeps the staging copy, which then holds the only pixels; hence
// the refresh before the drop. Stages using the texture are cleared, so after holderLoad with a
// null source has rebuilt it, it must be bound again.
void holderEvict(TextureHolder* h) {
    if (!holderOnDevice(h) || !h->staging || (h->flags & (HOLDER_DEPTH | HOLDER_RENDER_TARGET))) return;
    TextureManager& m = *h->owner;
    copyStagingFromDevice(m, *h);
    dropResource(m, *h, false);
}

s32 holderSetAsRenderTarget(TextureManager& m, TextureHolder* h) {
    if (!m.device) return DRAW_ERR_CANNOT_RUN;
    if (!h) {
        m.render_target = nullptr;
        return m.device->setRenderTarget(nullptr, nullptr, false);
    }
    if (!holderIsLive(m, h) || !h->resource || (h->flags & HOLDER_DEPTH)) return DRAW_ERR_TEXTURE_STATE;
    // An attached depth surface comes first, then the display's own if the holder was made with
    // that flag, otherwise none.
    DeviceTexture* depth = h->depth && h->depth->resource ? h->depth->resource : nullptr;
    const bool display_depth = !depth && (h->flags & HOLDER_DISPLAY_DEPTH);
    const s32 result = m.device->setRenderTarget(h->resource, depth, display_depth);
    if (result != 0) return result;
    h->flags |= HOLDER_DEVICE_NEWER;
    if (h->staging) h->flags |= HOLDER_STAGING_STALE;
    // Recorded only after the device accepted it, so a refusal leaves the previous target on
    // record.
    m.render_target = h;
    return 0;
}

s32 holderBindToStage(TextureManager& m, u32 stage, TextureHolder* h) {
    if (stage >= kTextureStages) return DRAW_ERR_BAD_ARGUMENT;
    if (!m.device) return DRAW_ERR_CANNOT_RUN;
    // The holder is recorded even if it has no device texture and the stage ends up empty.
    // textureManagerRestoreAfterReset rebinds from this record, and tests the frame buffer flag
    // first, so that flag must be cleared here.
    m.stages[stage] = h;
    m.stage_frame_buffer[stage] = false;
    DeviceTexture* resource = h && !(h->flags & HOLDER_DEPTH) ? h->resource : nullptr;
    m.device->setTexture(stage, resource);
    // Direct3D 8 has one current texture palette for all stages, so the last indexed texture bound
    // decides it.
    if (resource && h->palette && h->palette->number >= 0 && m.palette_textures)
        m.device->setCurrentTexturePalette(u32(h->palette->number));
    return 0;
}

s32 frameBufferBind(TextureManager& m) {
    if (!m.device) return DRAW_ERR_CANNOT_RUN;
    FrameBufferTexture& f = m.frame;
    if (!f.texture) {
        u32 w = 0, h = 0, d3d = 0;
        if (!m.device->backBufferInfo(w, h, d3d) || w == 0 || h == 0) return DRAW_ERR_CANNOT_RUN;
        // A 640x480 back buffer gets a 1024x512 texture with the picture at the top left. The
        // texture is made once and reused, while the copy below is repeated on each call.
        f.width = roundUpToPowerOfTwo(w);
        f.height = roundUpToPowerOfTwo(h);
        f.d3d_format = d3d;
        f.default_pool = true;
        f.texture = m.device->createTexture(f.width, f.height, 1, d3d, TexturePool::render_target);
        if (!f.texture) {
            // A managed texture is the second choice; it survives a reset, so
            // textureManagerReleaseBeforeReset leaves it in place.
            f.default_pool = false;
            f.texture = m.device->createTexture(f.width, f.height, 1, d3d, TexturePool::managed);
        }
        if (!f.texture) return DRAW_ERR_NO_MEMORY;
        countBytes(m, f.bytes, f.texture);
        f.used = true;
    }
    if (!m.device->copyBackBuffer(f.texture)) return DRAW_ERR_TARGET_REFUSED;
    m.stages[0] = nullptr;
    m.stage_frame_buffer[0] = true;
    m.device->setTexture(0, f.texture);
    return 0;
}

// Draws one screenful of texture tiles and returns the value to pass as first for the next one, or
// 0 once the pool is done. Positions count only textures that pass the filter below, not array
// slots.
u32 textureTilesWalk(TextureManager& m, u32 first, u32 sized, u32 screen_width, u32 screen_height, TileDrawFn draw,
                     void* argument) {
    u32 index = 0, drawn = 0;
    u32 x = 10, y = 10;
    for (u32 i = 0; i < m.capacity; ++i) {
        TextureHolder& h = m.array[i];
        if (!(h.flags & HOLDER_CREATED) || !h.resource || (h.flags & HOLDER_DEPTH)) continue;
        if (index++ < first) continue;
        u32 w = 100;
        if (sized) {
            // One pixel of width per 256 bytes: a texture of 16384 bytes is 64 wide. The upper
            // limit leaves room for the left margin of 10, so that even the widest tile fits on a
            // row of its own.
            const u64 by_size = h.bytes / 256;
            const u32 widest = screen_width > 10 ? screen_width - 10 : 1;
            w = by_size < 1 ? 1 : by_size > widest ? widest : u32(by_size);
        }
        if (x + w > screen_width) {
            x = 10;
            y += 110;
        }
        if (y + 100 > screen_height) return first + drawn;
        draw(&h, f32(x), f32(y), f32(x + w), f32(y + 100), argument);
        ++drawn;
        x += w + 10;
    }
    return 0;
}
