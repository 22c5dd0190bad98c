/*
 * Keeps a pool of reference-counted palettes, each with an optional copy in its own format and a
 * converted RGBA table of 256 entries. Creation fills both and writes the table to the device
 * palette whose number is the record's pool index. A change goes through the copy, the converted
 * table and the device, and then to the listening surfaces. Free records are chained through
 * next_free, and PALETTE_CREATED tells live records from free ones.
 */
#include "palettes.h"

#include <cstring>

#include "draw_codes.h"
#include "pixel_formats.h"
#include "surfaces.h"

namespace {

constexpr u32 kRecordFlags = 0x200, kRecordCategory = 9, kCopyCategory = 12;

// Format 9 takes four bytes for each entry here, although its pixels take three. 0 marks a format
// that palettes do not accept.
u32 entryBytes(u32 format) {
    switch (format) {
    case PIXEL_B8G8R8: case PIXEL_B8G8R8A8: case PIXEL_R8G8B8A8: return 4;
    case PIXEL_X1B5G5R5: return 2;
    default: return 0;
    }
}

u32 storedFormat(u32 format) { return format == PIXEL_B8G8R8A8_ALT ? PIXEL_B8G8R8A8 : format; }

// The device call takes a reference to exactly 256 entries, so the buffer must be that long even
// for a 16-entry palette.
RgbaEntry (&entryArray(RgbaEntry* converted))[256] { return *reinterpret_cast<RgbaEntry(*)[256]>(converted); }

// Does nothing without palette textures; the converted entries then serve software expansion only.
void writeDevice(const PalettePool& p, const Palette& palette) {
    if (p.textures->palette_textures && palette.device.converted && palette.device.number >= 0)
        p.device->setPaletteEntries(u32(palette.device.number), entryArray(palette.device.converted));
}

// Frees both buffers and puts the record back on the free list. Clearing owner and flags is what
// makes paletteIsLive refuse it. The pool's count is left to the caller, since a creation that
// fails has not been counted yet.
void freeRecord(PalettePool& p, Palette* palette) {
    if (palette->entries) p.device->freeMemory(palette->entries);
    if (palette->device.converted) p.device->freeMemory(palette->device.converted);
    *palette = Palette{};
    palette->size = 2;
    palette->next_free = p.free_head;
    p.free_head = palette;
}

}  // namespace

s32 palettePoolCreate(PalettePool& p, TextureManager& textures, u32 capacity, bool keep_copy) {
    // The old contents are overwritten without being freed, so the pool must be empty or destroyed
    // before this call.
    p = PalettePool{};
    if (!textures.device || capacity == 0) return DRAW_ERR_BAD_ARGUMENT;
    const u64 bytes = u64(capacity) * sizeof(Palette);
    // The device allocator takes a 32-bit size, so a larger one is refused rather than cut short.
    if (bytes > 0xFFFFFFFFu) return DRAW_ERR_NO_MEMORY;
    p.array = static_cast<Palette*>(textures.device->allocateMemory(u32(bytes), kRecordFlags, kRecordCategory));
    if (!p.array) return DRAW_ERR_NO_MEMORY;
    std::memset(static_cast<void*>(p.array), 0, bytes);
    p.textures = &textures;
    p.device = textures.device;
    p.capacity = capacity;
    p.keep_copy = keep_copy;
    // Pushing from the last record down leaves record 0 at the head, so it is handed out first.
    for (u32 i = capacity; i-- > 0;) {
        p.array[i].size = 2;
        p.array[i].device.number = -1;
        p.array[i].next_free = p.free_head;
        p.free_head = &p.array[i];
    }
    return 0;
}

void palettePoolDestroy(PalettePool& p) {
    if (!p.array) return;
    // Records are freed whatever their reference count, and listening surfaces are not told.
    for (u32 i = 0; i < p.capacity; ++i)
        if (p.array[i].flags & PALETTE_CREATED) freeRecord(p, &p.array[i]);
    p.device->freeMemory(p.array);
    p = PalettePool{};
}

void palettesRestoreAfterReset(PalettePool& p) {
    for (u32 i = 0; i < p.capacity; ++i) {
        const Palette& palette = p.array[i];
        // A palette that is not loaded is skipped; paletteLoad or paletteLoadForTexture writes it
        // when it is next needed.
        if ((palette.flags & PALETTE_CREATED) && palette.device.loaded) writeDevice(p, palette);
    }
}

u32 paletteEntryCount(const Palette* palette) { return palette && palette->size == 1 ? 256 : 16; }

bool paletteIsLive(const PalettePool& p, const Palette* palette) {
    // The address range is tested before the record is read, so a pointer from elsewhere is not
    // followed.
    if (!palette || !p.array || palette < p.array || palette >= p.array + p.capacity) return false;
    return palette->owner == &p && (palette->flags & PALETTE_CREATED);
}

Palette* paletteCreate(PalettePool& p, u32 flags, u32 size, u32 entry_format, const void* entries, s32* code) {
    auto fail = [code](s32 c) -> Palette* {
        if (code) *code = c;
        return nullptr;
    };
    if (!p.array || !p.textures || !p.device) return fail(DRAW_ERR_CANNOT_RUN);
    const u32 format = storedFormat(entry_format);
    const u32 bytes = entryBytes(format);
    // Arguments are checked before a record leaves the free list, so these failures have nothing
    // to undo.
    if (!bytes || size > 1 || !entries) return fail(DRAW_ERR_BAD_ARGUMENT);
    Palette* palette = p.free_head;
    if (!palette) return fail(DRAW_ERR_NO_MEMORY);
    p.free_head = palette->next_free;
    *palette = Palette{};
    palette->owner = &p;
    palette->size = size;
    palette->entry_format = format;
    palette->device.number = s32(palette - p.array);
    // Without palette textures, palettes are marked for software expansion whatever the caller
    // asked.
    if (!p.textures->palette_textures) flags |= 1;
    const u32 count = size ? 256 : 16;
    // Reading or changing entries later needs this copy; without it both calls give
    // DRAW_ERR_CANNOT_RUN.
    if (p.keep_copy) {
        palette->entries = static_cast<u8*>(p.device->allocateMemory(count * bytes, 0, kCopyCategory));
        if (!palette->entries) {
            freeRecord(p, palette);
            return fail(DRAW_ERR_NO_MEMORY);
        }
        std::memcpy(palette->entries, entries, u64(count) * bytes);
        palette->flags |= PALETTE_COPY;
    }
    palette->device.converted = static_cast<RgbaEntry*>(p.device->allocateMemory(256 * sizeof(RgbaEntry), 0, kCopyCategory));
    if (!palette->device.converted) {
        freeRecord(p, palette);
        return fail(DRAW_ERR_NO_MEMORY);
    }
    // A 16-entry palette leaves the other 240 entries zero, so the full table can go to the
    // device.
    std::memset(palette->device.converted, 0, 256 * sizeof(RgbaEntry));
    convertPaletteEntries(palette->device.converted, entries, u64(count) * bytes, format, count);
    writeDevice(p, *palette);
    palette->references = 1;
    if (flags & 1) palette->flags |= PALETTE_SOFTWARE;
    if (!(flags & 2)) {
        palette->device.loaded = true;
        palette->load_count = 1;
    }
    // Set last, so the record does not count as live until everything it needs is in place.
    palette->flags |= PALETTE_CREATED;
    ++p.count;
    if (code) *code = 0;
    return palette;
}

void paletteRelease(Palette* palette) {
    if (!palette || !palette->owner || !(palette->flags & PALETTE_CREATED)) return;
    // Surfaces hold references through paletteAttach, so the record outlives its creator's release
    // while one still uses it.
    if (palette->references > 1) {
        --palette->references;
        return;
    }
    PalettePool& p = *palette->owner;
    freeRecord(p, palette);
    if (p.count) --p.count;
}

s32 paletteLoad(Palette* palette) {
    if (!palette->device.loaded) {
        if (palette->device.number < 0) return DRAW_ERR_NO_MEMORY;
        palette->device.loaded = true;
        writeDevice(*palette->owner, *palette);
    }
    ++palette->load_count;
    return 0;
}

void paletteUnload(Palette* palette) {
    if (palette->load_count == 0) return;
    // Only palettes marked for software expansion become unloaded at zero; the others keep loaded
    // set, so a reset writes them again.
    if (--palette->load_count == 0 && (palette->flags & PALETTE_SOFTWARE)) palette->device.loaded = false;
}

s32 paletteGetEntries(const Palette* palette, u32 first, u32 count, void* out) {
    if (!out) return DRAW_ERR_BAD_ARGUMENT;
    const u32 total = paletteEntryCount(palette);
    // Comparing with total - first avoids a sum that could wrap: first 250 and count 10 of 256
    // fail because 10 > 6.
    if (first > total || count > total - first) return DRAW_ERR_BAD_ARGUMENT;
    if (!palette->entries) return DRAW_ERR_CANNOT_RUN;
    const u32 bytes = entryBytes(palette->entry_format);
    std::memcpy(out, palette->entries + u64(first) * bytes, u64(count) * bytes);
    return 0;
}

s32 paletteSetEntries(Palette* palette, u32 first, u32 count, u32 format, const void* entries) {
    if (!palette->entries) return DRAW_ERR_CANNOT_RUN;
    if (!entries) return DRAW_ERR_BAD_ARGUMENT;
    const u32 total = paletteEntryCount(palette);
    if (first > total || count > total - first) return DRAW_ERR_BAD_ARGUMENT;
    // Entries are not converted between formats; only format 16 is taken as 10, as at creation.
    if (storedFormat(format) != palette->entry_format) return DRAW_ERR_FORMAT_REFUSED;
    const u32 bytes = entryBytes(palette->entry_format);
    std::memcpy(palette->entries + u64(first) * bytes, entries, u64(count) * bytes);
    convertPaletteEntries(palette->device.converted + first, entries, u64(count) * bytes, palette->entry_format, count);
    if (palette->device.loaded) writeDevice(*palette->owner, *palette);
    // The next link is read after the refresh, so surfacePaletteRefresh must not take the surface
    // off this list.
    for (Surface* s = palette->listeners; s; s = s->next_listener) surfacePaletteRefresh(s);
    return 0;
}

void paletteAttach(Palette* palette, Surface* surface) {
    // Overwrites the surface's only link, so it must not be on a listener list already.
    surface->next_listener = palette->listeners;
    palette->listeners = surface;
    ++palette->references;
}

void paletteDetach(Palette* palette, Surface* surface) {
    // Walking the links themselves lets the head be removed in the same way as a later surface.
    for (Surface** link = &palette->listeners; *link; link = &(*link)->next_listener) {
        if (*link != surface) continue;
        *link = surface->next_listener;
        break;
    }
    surface->next_listener = nullptr;
    // The texture points into this palette's record, so it is cleared before the release that may
    // free the record.
    if (surface->texture) surface->texture->palette = nullptr;
    paletteRelease(palette);
}

void paletteLoadForTexture(Palette* palette, TextureHolder* holder) {
    if (!palette->device.loaded && palette->device.number >= 0) {
        palette->device.loaded = true;
        writeDevice(*palette->owner, *palette);
    }
    // Points into the record itself and adds neither a reference nor a load; paletteDetach clears
    // it.
    if (holder) holder->palette = &palette->device;
}
