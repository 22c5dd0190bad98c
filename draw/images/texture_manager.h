// The texture manager: every device resource behind surfaces (textures, render-target
// textures, depth surfaces and their system-memory staging copies) in a pool of holders, the
// pixel-format to device-format table, the bytes of texture memory in use, the upload and
// download routines, the texture-stage bindings and the frame-buffer texture.
#pragma once

#include "pixel_convert.h"
#include "texture_device.h"
#include "wq_types.h"

enum : u32 {
    HOLDER_CREATED = 0x1,
    HOLDER_DEFERRED = 0x2,        // the device texture is made at the first load
    HOLDER_DEPTH = 0x4,           // the resource is a depth surface
    HOLDER_RENDER_TARGET = 0x8,
    HOLDER_DISPLAY_DEPTH = 0x10,  // render into it with the display's depth buffer
    HOLDER_STAGING = 0x40,        // keeps a staging copy (can be evicted and reloaded)
    HOLDER_DEVICE_NEWER = 0x80,   // the device holds newer pixels than the surface's system copy
    HOLDER_STAGING_STALE = 0x100, // the device changed since the staging copy was taken
};

enum : u32 {
    USAGE_RENDER_TARGET = 0x1,
    USAGE_DEFERRED = 0x2,
    USAGE_STAGING = 0x4,
    USAGE_DISPLAY_DEPTH = 0x8,
};

inline constexpr u32 kTextureStages = 8;

// A palette's device side: the device palette number and its entries as the device takes
// them. Texture holders point at it while the palette is attached to their surface.
struct DevicePalette {
    bool loaded = false;
    s32 number = -1;
    RgbaEntry* converted = nullptr;  // 256 entries
};

struct TextureManager;

struct TextureHolder {
    TextureManager* owner;        // null while free
    u32 flags;
    u32 width, height;            // powers of two
    u32 format;                   // the surface's pixel format
    u32 device_format;            // pixel format of the device texture (table)
    u32 bits;                     // of format
    DeviceTexture* resource;      // null when not on the device
    DeviceTexture* staging;       // system-memory copy, or null
    const DevicePalette* palette; // binding of the attached palette, or null
    u32 levels;                   // extra mip levels + 1
    TextureHolder* depth;         // attached depth surface
    u64 bytes;                    // device bytes counted for the resource; 0 when not on the device
    bool lock_read_only;
    TextureHolder* next_free;
};

struct FrameBufferTexture {
    DeviceTexture* texture = nullptr;
    u64 bytes = 0;
    u32 width = 0, height = 0, d3d_format = 0;
    bool default_pool = false;
    bool used = false;  // made once: it comes back after a reset
};

struct TextureManager {
    TextureDevice* device = nullptr;
    bool palette_textures = false;
    u32 device_format[21] = {};  // pixel format of the device texture for each format, 0 none
    TextureHolder* array = nullptr;
    u32 capacity = 0, count = 0;
    TextureHolder* free_head = nullptr;
    u64 in_use = 0, peak = 0, available_at_setup = 0, uploaded = 0;
    TextureHolder* stages[kTextureStages] = {};
    bool stage_frame_buffer[kTextureStages] = {};
    TextureHolder* render_target = nullptr;  // current colour target, null for the back buffer
    FrameBufferTexture frame;
};

// The first of the format's candidates that the device samples: 0 when none (and for 0,
// 5-8 and above 15).
u32 findTextureFormat(TextureDevice& device, u32 format);

s32 textureManagerCreate(TextureManager& m, TextureDevice* device, u32 capacity);  // 0 or -1007
void textureManagerDestroy(TextureManager& m);  // releases every holder and the frame-buffer texture
void textureManagerReleaseBeforeReset(TextureManager& m);
s32 textureManagerRestoreAfterReset(TextureManager& m);

// Holders. Codes: -1005 format without device format; -1007 pool empty or device refused;
// -1023 format not allowed for the use.
s32 holderCreate(TextureManager& m, u32 width, u32 height, u32 format, u32 extra_levels, u32 usage,
                 TextureHolder** out);
void holderRelease(TextureHolder* h);
bool holderOnDevice(const TextureHolder* h);
bool holderIsLive(const TextureManager& m, const TextureHolder* h);
// Creates a deferred or evicted device texture, then uploads every level from the source (the
// surface's system copy: levels packed one after the other, each a quarter of the previous)
// or, without a source, copies the staging copy to the device.
s32 holderLoad(TextureHolder* h, const u8* source, u64 source_size, u32 width, u32 height, u32 pitch);
// One level of the source into the device (or the staging copy, then the device); -1003 when
// the target cannot be locked.
s32 holderUploadLevel(TextureHolder* h, u32 level, const u8* source, u64 source_size, u32 width, u32 height,
                      u32 pitch);
// Locks a level for the surface (staging copies as needed): 0 or -1016.
s32 holderLockLevel(TextureHolder* h, u32 level, bool read_only, const DeviceRect* rect, LockedLevel& out);
s32 holderUnlockLevel(TextureHolder* h, u32 level);
// Level 0 of the device into system memory in the given format, and back.
s32 holderDownload(TextureHolder* h, u8* dst, u64 dst_size, u32 dst_pitch, u32 dst_format, u32 width,
                   u32 height);
s32 holderWriteRect(TextureHolder* h, const u8* src, u64 src_size, u32 src_pitch, u32 src_format, u32 x, u32 y,
                    u32 width, u32 height);
s32 holderCopyDevice(TextureHolder* to, TextureHolder* from, u32 x, u32 y, const DeviceRect& rect);
s32 holderAttachDepth(TextureHolder* h, TextureHolder* depth);  // 0; -1011
void holderEvict(TextureHolder* h);
s32 holderSetAsRenderTarget(TextureManager& m, TextureHolder* h);  // null: the back buffer
s32 holderBindToStage(TextureManager& m, u32 stage, TextureHolder* h);  // 0; -1005 stage

// The frame-buffer texture: the back buffer copied in, bound to stage 0. 0, -1001, -1007.
s32 frameBufferBind(TextureManager& m);

// The debug view of the textures on the device as tiles: calls draw for each tile and
// returns the index to continue from when the screen ran out, else 0.
using TileDrawFn = void (*)(TextureHolder* h, f32 x0, f32 y0, f32 x1, f32 y1, void* argument);
u32 textureTilesWalk(TextureManager& m, u32 first, u32 sized, u32 screen_width, u32 screen_height,
                     TileDrawFn draw, void* argument);

// Byte offset of a level in a system copy whose level 0 is pitch x height bytes.
u64 systemLevelOffset(u64 level0_bytes, u32 level);
u64 systemCopySize(u64 level0_bytes, u32 extra_levels);
