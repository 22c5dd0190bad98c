// Palettes of indexed surfaces (formats 7 and 8): 16 or 256 entries, a numbered device
// palette each (its index in the pool), converted entries for the device and for software
// expansion, and the surfaces that listen to their changes.
#pragma once

#include "texture_manager.h"
#include "wq_types.h"

struct Surface;
struct PalettePool;

enum : u32 {
    PALETTE_CREATED = 0x1,
    PALETTE_SOFTWARE = 0x2,  // entries kept for software expansion (no palette textures)
    PALETTE_COPY = 0x4,      // keeps its own copy of the entries
};

struct Palette {
    PalettePool* owner;     // null while free
    u32 flags;
    u32 size;               // 0: 16 entries, 1: 256 entries; 2 while free
    u32 entry_format;       // 9, 10, 12 or 14
    u8* entries;            // copy in the entry format, or null
    u32 references;
    u32 load_count;
    DevicePalette device;   // converted entries always kept, so a reset can write them again
    Surface* listeners;     // newest first, linked through Surface::next_listener
    Palette* next_free;
};

struct PalettePool {
    TextureManager* textures = nullptr;
    TextureDevice* device = nullptr;
    Palette* array = nullptr;
    u32 capacity = 0, count = 0;
    Palette* free_head = nullptr;
    bool keep_copy = true;
};

s32 palettePoolCreate(PalettePool& p, TextureManager& textures, u32 capacity, bool keep_copy);  // 0 or -1007
void palettePoolDestroy(PalettePool& p);
void palettesRestoreAfterReset(PalettePool& p);

u32 paletteEntryCount(const Palette* palette);  // 16 or 256
bool paletteIsLive(const PalettePool& p, const Palette* palette);
// Creation flags: bit 0 keep entries for software expansion, bit 1 not loaded at creation.
// Null on failure; *code (when given) says why: -1001, -1005, -1007.
Palette* paletteCreate(PalettePool& p, u32 flags, u32 size, u32 entry_format, const void* entries, s32* code);
void paletteRelease(Palette* palette);  // one reference
s32 paletteLoad(Palette* palette);      // 0; -1007 no device palette
void paletteUnload(Palette* palette);
s32 paletteGetEntries(const Palette* palette, u32 first, u32 count, void* out);
s32 paletteSetEntries(Palette* palette, u32 first, u32 count, u32 format, const void* entries);

// For surfaces: listeners and texture bindings.
void paletteAttach(Palette* palette, Surface* surface);  // joins the listeners, one reference more
void paletteDetach(Palette* palette, Surface* surface);  // leaves them, one reference less
void paletteLoadForTexture(Palette* palette, TextureHolder* holder);
