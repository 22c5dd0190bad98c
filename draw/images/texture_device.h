// What the surface area (texture manager, palettes, surfaces) needs of a Direct3D device: a
// few resource, lock, copy and binding operations, plus the system memory its records and
// pixel copies come from. Direct3D 8 implements it in texture_device_d3d8.cpp; tests use a
// memory-backed fake, so that the whole pool logic runs natively.
#pragma once

#include "pixel_convert.h"
#include "wq_types.h"

class DeviceTexture;  // a texture or depth surface of the device; opaque to the area

enum class TexturePool : u32 {
    managed,        // the device keeps it across resets
    system_memory,  // a staging copy: lockable, never sampled
    render_target,  // default pool with render-target usage: lost at a reset, not lockable
};

struct LockedLevel {
    u8* bits = nullptr;  // first pixel of the locked rectangle
    u32 pitch = 0;       // bytes between rows
    u64 size = 0;        // bytes reachable from bits: (rows - 1) x pitch + row bytes
};

struct DeviceRect { u32 left, top, right, bottom; };  // right and bottom exclusive

class TextureDevice {
public:
    virtual ~TextureDevice() = default;

    // Memory for records (flags 0x200, category 9) and pixel or palette copies (category 12).
    virtual void* allocateMemory(u32 size, u32 flags, u32 category) = 0;
    virtual void freeMemory(void* address) = 0;

    // Capabilities.
    virtual bool canTexture(u32 d3d_format) = 0;  // the format can be sampled as a texture
    virtual bool paletteTextures() = 0;           // P8 textures and texture palettes
    virtual u64 availableTextureMemory() = 0;

    // Resources; null when the device refuses. levels >= 1.
    virtual DeviceTexture* createTexture(u32 width, u32 height, u32 levels, u32 d3d_format, TexturePool pool) = 0;
    virtual DeviceTexture* createDepthSurface(u32 width, u32 height, u32 d3d_format) = 0;
    virtual u64 resourceBytes(DeviceTexture* resource) = 0;  // as the device reports it
    virtual void release(DeviceTexture* resource) = 0;

    // One level of a texture (not of a render target); rect null for the whole level.
    virtual bool lockLevel(DeviceTexture* texture, u32 level, const DeviceRect* rect, bool read_only,
                           LockedLevel& out) = 0;
    virtual void unlockLevel(DeviceTexture* texture, u32 level) = 0;
    // Whole level between two textures of the same size and format (any pools); false when
    // the sizes or formats differ or the device refuses.
    virtual bool copyLevel(DeviceTexture* from, DeviceTexture* to, u32 level) = 0;
    // Level 0 rectangle copy to (x, y); false when refused or outside either texture.
    virtual bool copyRect(DeviceTexture* from, const DeviceRect& rect, DeviceTexture* to, u32 x, u32 y) = 0;

    // The back buffer: its size and Direct3D format (false when it cannot be reached), and a
    // copy of it into level 0 of a texture at least as large, top left.
    virtual bool backBufferInfo(u32& width, u32& height, u32& d3d_format) = 0;
    virtual bool copyBackBuffer(DeviceTexture* to) = 0;

    // Bindings. A null texture unbinds the stage.
    virtual void setTexture(u32 stage, DeviceTexture* texture) = 0;
    virtual void setPaletteEntries(u32 number, const RgbaEntry (&entries)[256]) = 0;
    virtual void setCurrentTexturePalette(u32 number) = 0;
    // Colour target: level 0 of a render-target texture, or null for the back buffer with its
    // own depth buffer. depth: a depth surface, or null for the display's depth buffer when
    // display_depth is set, else none. 0, or -1003 when refused.
    virtual s32 setRenderTarget(DeviceTexture* colour, DeviceTexture* depth, bool display_depth) = 0;
};
