// The surface area's device on Direct3D 8, and the texture tiles debug view that draws
// through the primitive exports.
#include <cstring>

#include "draw_context.h"
#include "draw_d3d8.h"
#include "overlay_d3d8.h"
#include "pixel_formats.h"
#include "surface_area.h"
#include "surfaces.h"
#include "texture_device.h"
#include "wq_draw.h"
#include "wq_kernel.h"

namespace {

// What a DeviceTexture handle really points to. One of the two pointers is set and owns a
// reference; the pool decides whether a level may be locked or has to be copied by the device.
struct D3D8Resource {
    IDirect3DTexture8* texture = nullptr;  // or
    IDirect3DSurface8* surface = nullptr;  // a depth surface
    TexturePool pool = TexturePool::managed;
};

// The casts change only the type, so a null handle becomes a null resource and the callers can
// test for it.
D3D8Resource* resourceOf(DeviceTexture* t) { return reinterpret_cast<D3D8Resource*>(t); }
DeviceTexture* handleOf(D3D8Resource* r) { return reinterpret_cast<DeviceTexture*>(r); }

u32 texelBytes(D3DFORMAT f) { return pixelFormatBits(pixelFormatOfD3DFormat(u32(f))) / 8; }

// Besides bad levels this turns away depth surfaces, whose texture pointer is null, so the callers
// need no separate test.
bool levelDesc(IDirect3DTexture8* t, u32 level, D3DSURFACE_DESC& desc) {
    return t && level < t->GetLevelCount() && SUCCEEDED(t->GetLevelDesc(level, &desc));
}

// Rows of a level between two lockable textures of one size and format.
bool copyByLock(IDirect3DTexture8* from, IDirect3DTexture8* to, u32 level, const D3DSURFACE_DESC& desc) {
    const u32 row = desc.Width * texelBytes(desc.Format);
    // Formats of less than 8 bits per texel divide down to 0 bytes and cannot be copied by rows.
    if (row == 0) return false;
    D3DLOCKED_RECT src, dst;
    if (FAILED(from->LockRect(level, &src, nullptr, D3DLOCK_READONLY))) return false;
    // The source is already locked here and has to be unlocked before giving up.
    if (FAILED(to->LockRect(level, &dst, nullptr, 0))) {
        from->UnlockRect(level);
        return false;
    }
    // Each side advances by its own pitch, as the two may pad their rows differently. A row of 64
    // texels at 2 bytes copies 128 bytes, whatever the pitches are.
    for (u32 y = 0; y < desc.Height; ++y)
        std::memcpy(static_cast<u8*>(dst.pBits) + u64(y) * dst.Pitch, static_cast<const u8*>(src.pBits) + u64(y) * src.Pitch, row);
    to->UnlockRect(level);
    from->UnlockRect(level);
    return true;
}

class D3D8TextureDevice final : public TextureDevice {
public:
    // Has to be set before any method that reaches the display; displayTextureDevice does so
    // before handing the object out.
    Display* d = nullptr;

    void* allocateMemory(u32 size, u32 flags, u32 category) override {
        return wqAllocateSystemMemory(size, flags, category);
    }
    void freeMemory(void* address) override { wqFreeSystemMemory(address); }

    bool canTexture(u32 d3d_format) override { return displayCanTexture(*d, d3d_format); }
    bool paletteTextures() override { return displayCanTexture(*d, D3DFMT_P8); }
    u64 availableTextureMemory() override { return d->device ? d->device->GetAvailableTextureMem() : 0; }

    DeviceTexture* createTexture(u32 width, u32 height, u32 levels, u32 format, TexturePool pool) override {
        if (!d->device) return nullptr;
        const DWORD usage = pool == TexturePool::render_target ? D3DUSAGE_RENDERTARGET : 0;
        // Render targets fall through to the default pool, which Direct3D 8 requires for that
        // usage. Such textures do not survive a device reset and have to be released before it.
        const D3DPOOL d3d_pool = pool == TexturePool::managed         ? D3DPOOL_MANAGED
                                 : pool == TexturePool::system_memory ? D3DPOOL_SYSTEMMEM
                                                                      : D3DPOOL_DEFAULT;
        IDirect3DTexture8* t = nullptr;
        if (FAILED(d->device->CreateTexture(width, height, levels, usage, D3DFORMAT(format), d3d_pool, &t)) || !t)
            return nullptr;
        // Asking for 0 levels makes Direct3D build the whole chain, so the count differs from 0
        // and the texture is refused.
        if (t->GetLevelCount() != levels) {  // the holder addresses exactly the levels it asked for
            t->Release();
            return nullptr;
        }
        // The new resource takes over the texture's reference; release() drops it and frees the
        // record.
        return handleOf(new D3D8Resource{t, nullptr, pool});
    }

    DeviceTexture* createDepthSurface(u32 width, u32 height, u32 format) override {
        IDirect3DSurface8* s = nullptr;
        if (!d->device || FAILED(d->device->CreateDepthStencilSurface(width, height, D3DFORMAT(format),
                                                                      D3DMULTISAMPLE_NONE, &s)) || !s)
            return nullptr;
        // Marked as a render target although it is a depth surface, which also keeps it away from
        // the locking paths.
        return handleOf(new D3D8Resource{nullptr, s, TexturePool::render_target});
    }

    // Gives the surface's size, or the sum over the texture's levels. A level whose description
    // fails adds nothing. The handle must not be null here, unlike in release.
    u64 resourceBytes(DeviceTexture* resource) override {
        D3D8Resource* r = resourceOf(resource);
        u64 bytes = 0;
        D3DSURFACE_DESC desc;
        if (r->surface && SUCCEEDED(r->surface->GetDesc(&desc))) bytes = desc.Size;
        for (u32 l = 0; r->texture && l < r->texture->GetLevelCount(); ++l)
            if (SUCCEEDED(r->texture->GetLevelDesc(l, &desc))) bytes += desc.Size;
        return bytes;
    }

    void release(DeviceTexture* resource) override {
        D3D8Resource* r = resourceOf(resource);
        if (!r) return;
        // Drops the reference taken at creation. Direct3D keeps its own on a texture still bound
        // to a stage, so the memory can outlive this call.
        if (r->texture) r->texture->Release();
        if (r->surface) r->surface->Release();
        delete r;
    }

    bool lockLevel(DeviceTexture* texture, u32 level, const DeviceRect* rect, bool read_only, LockedLevel& out) override {
        D3D8Resource* r = resourceOf(texture);
        D3DSURFACE_DESC desc;
        // Render targets live in the default pool, where textures cannot be locked.
        if (!r || r->pool == TexturePool::render_target || !levelDesc(r->texture, level, desc)) return false;
        u32 left = 0, top = 0, right = desc.Width, bottom = desc.Height;
        if (rect) {
            // Right and bottom are exclusive, so an empty rectangle is refused along with one that
            // leaves the level. The edges are unsigned, so left and top need no test against 0.
            if (rect->left >= rect->right || rect->top >= rect->bottom || rect->right > desc.Width || rect->bottom > desc.Height)
                return false;
            left = rect->left; top = rect->top; right = rect->right; bottom = rect->bottom;
        }
        const RECT area{LONG(left), LONG(top), LONG(right), LONG(bottom)};
        D3DLOCKED_RECT locked;
        if (FAILED(r->texture->LockRect(level, &locked, rect ? &area : nullptr, read_only ? D3DLOCK_READONLY : 0)))
            return false;
        // With a rectangle, the address is that of its top left texel, not of the level's start.
        out.bits = static_cast<u8*>(locked.pBits);
        out.pitch = u32(locked.Pitch);
        // The last row counts only its texels, because a full pitch there could reach past the end
        // of the level. For 16 x 4 texels of 2 bytes with a pitch of 256 this is 3 x 256 + 32 =
        // 800 bytes.
        out.size = u64(bottom - top - 1) * out.pitch + u64(right - left) * texelBytes(desc.Format);
        return true;
    }

    void unlockLevel(DeviceTexture* texture, u32 level) override {
        // Null handles and depth surfaces are ignored, matching lockLevel, which never locks them.
        if (D3D8Resource* r = resourceOf(texture); r && r->texture) r->texture->UnlockRect(level);
    }

    bool copyLevel(DeviceTexture* from_handle, DeviceTexture* to_handle, u32 level) override {
        D3D8Resource* from = resourceOf(from_handle);
        D3D8Resource* to = resourceOf(to_handle);
        D3DSURFACE_DESC a, b;
        if (!from || !to || !levelDesc(from->texture, level, a) || !levelDesc(to->texture, level, b)) return false;
        // Neither way of copying stretches or converts, so the two levels must agree in size and
        // format.
        if (a.Width != b.Width || a.Height != b.Height || a.Format != b.Format) return false;
        // Two lockable textures are copied by the CPU. As soon as one side is a render target, the
        // device has to copy between surfaces instead.
        if (from->pool != TexturePool::render_target && to->pool != TexturePool::render_target)
            return copyByLock(from->texture, to->texture, level, a);
        IDirect3DSurface8 *src = nullptr, *dst = nullptr;
        bool ok = SUCCEEDED(from->texture->GetSurfaceLevel(level, &src)) && SUCCEEDED(to->texture->GetSurfaceLevel(level, &dst)) &&
                  SUCCEEDED(d->device->CopyRects(src, nullptr, 0, dst, nullptr));
        // GetSurfaceLevel adds a reference. If the second call failed, only the first surface is
        // set, so each is tested by itself.
        if (src) src->Release();
        if (dst) dst->Release();
        return ok;
    }

    // Copies part of level 0 to the position x, y of another texture's level 0. The device does
    // the copying whatever the pools are; copyLevel's locking route is not used.
    bool copyRect(DeviceTexture* from_handle, const DeviceRect& rect, DeviceTexture* to_handle, u32 x, u32 y) override {
        D3D8Resource* from = resourceOf(from_handle);
        D3D8Resource* to = resourceOf(to_handle);
        D3DSURFACE_DESC a, b;
        if (!from || !to || !levelDesc(from->texture, 0, a) || !levelDesc(to->texture, 0, b) || a.Format != b.Format) return false;
        // Room is compared by subtraction, after x and y are known to lie inside, so no sum can
        // wrap around. In a target 256 wide, x = 200 leaves 56 texels: a width of 56 fits and 57
        // is refused.
        if (rect.left >= rect.right || rect.top >= rect.bottom || rect.right > a.Width || rect.bottom > a.Height ||
            x >= b.Width || y >= b.Height || rect.right - rect.left > b.Width - x || rect.bottom - rect.top > b.Height - y)
            return false;
        IDirect3DSurface8 *src = nullptr, *dst = nullptr;
        const RECT area{LONG(rect.left), LONG(rect.top), LONG(rect.right), LONG(rect.bottom)};
        const POINT at{LONG(x), LONG(y)};
        bool ok = SUCCEEDED(from->texture->GetSurfaceLevel(0, &src)) && SUCCEEDED(to->texture->GetSurfaceLevel(0, &dst)) &&
                  SUCCEEDED(d->device->CopyRects(src, &area, 1, dst, &at));
        if (src) src->Release();
        if (dst) dst->Release();
        return ok;
    }

    // The three outputs are written only on success; on false they keep the caller's values.
    bool backBufferInfo(u32& width, u32& height, u32& format) override {
        D3DSURFACE_DESC desc;
        if (!d->back_colour || FAILED(d->back_colour->GetDesc(&desc))) return false;
        width = desc.Width;
        height = desc.Height;
        format = u32(desc.Format);
        return true;
    }

    bool copyBackBuffer(DeviceTexture* to_handle) override {
        D3D8Resource* to = resourceOf(to_handle);
        D3DSURFACE_DESC back, level;
        // The texture may be larger than the back buffer, as with 640 x 480 in 1024 x 512. The
        // picture then fills the top left part and the rest of the level keeps its contents.
        if (!to || !d->back_colour || FAILED(d->back_colour->GetDesc(&back)) || !levelDesc(to->texture, 0, level) ||
            back.Width > level.Width || back.Height > level.Height || back.Format != level.Format)
            return false;
        IDirect3DSurface8* dst = nullptr;
        const RECT area{0, 0, LONG(back.Width), LONG(back.Height)};
        const POINT at{0, 0};
        const bool ok = SUCCEEDED(to->texture->GetSurfaceLevel(0, &dst)) &&
                        SUCCEEDED(d->device->CopyRects(d->back_colour, &area, 1, dst, &at));
        // Only the level's surface was acquired here; the back buffer's reference belongs to the
        // display.
        if (dst) dst->Release();
        return ok;
    }

    void setTexture(u32 stage, DeviceTexture* texture) override {
        D3D8Resource* r = resourceOf(texture);
        // A null handle unbinds the stage, and so does a depth surface, since its texture pointer
        // is null.
        if (d->device) d->device->SetTexture(stage, r ? r->texture : nullptr);
    }

    void setPaletteEntries(u32 number, const RgbaEntry (&entries)[256]) override {
        // The cast below relies on both entries having the same size and byte order; the size is
        // checked at compile time.
        static_assert(sizeof(PALETTEENTRY) == sizeof(RgbaEntry));  // red, green, blue, flags (alpha)
        if (d->device) d->device->SetPaletteEntries(number, reinterpret_cast<const PALETTEENTRY*>(entries));
    }

    void setCurrentTexturePalette(u32 number) override {
        if (d->device) d->device->SetCurrentTexturePalette(number);
    }

    s32 setRenderTarget(DeviceTexture* colour, DeviceTexture* depth, bool display_depth) override {
        if (!d->device) return -1003;
        // Without a colour texture the display's own pair is set again, and the depth and
        // display_depth arguments have no effect.
        IDirect3DSurface8* target = d->back_colour;
        IDirect3DSurface8* z = d->back_depth;
        IDirect3DSurface8* level = nullptr;
        if (colour) {
            D3D8Resource* r = resourceOf(colour);
            // A depth surface passed as colour fails here, before the device's target has been
            // touched.
            if (!r->texture || FAILED(r->texture->GetSurfaceLevel(0, &level))) return -1003;
            target = level;
            // An explicit depth surface wins over display_depth. With neither, the target has no
            // depth buffer.
            z = depth ? resourceOf(depth)->surface : display_depth ? d->back_depth : nullptr;
        }
        const bool ok = SUCCEEDED(d->device->SetRenderTarget(target, z));
        // The device holds its own reference to the target it accepted, so this one is dropped
        // whether the call succeeded or not.
        if (level) level->Release();
        if (!ok) return -1003;
        // Done only after the device took the target, so a refused one leaves the depth test
        // alone. It is turned off when there is no depth surface to test against.
        stateSetDepthTestRaw(drawCore().states, z ? 1 : 0);
        return 0;
    }
};

// Called by the walk for each tile. It binds the holder to stage 0 and draws a screen-space strip
// in opaque white, with texture coordinates from 0 to 1, so the whole texture fills the tile.
void drawTile(TextureHolder* h, f32 x0, f32 y0, f32 x1, f32 y1, void*) {
    holderBindToStage(surfaceArea().textures, 0, h);
    const ScreenVertex v[4] = {{x0, y0, 0, 1, 0xFFFFFFFF, 0, 0, 0}, {x1, y0, 0, 1, 0xFFFFFFFF, 0, 1, 0},
                               {x0, y1, 0, 1, 0xFFFFFFFF, 0, 0, 1}, {x1, y1, 0, 1, 0xFFFFFFFF, 0, 1, 1}};
    wqDrawPrimitive(5, 3, v, 4, 0);
}

}  // namespace

bool displayCanTexture(Display& d, u32 d3d_format) {
    D3DDISPLAYMODE mode;
    if (!d.d3d || !d.device || FAILED(d.device->GetDisplayMode(&mode))) return false;
    // The format is checked against the current display mode, so the answer can change with the
    // mode. Usage 0 asks about plain texturing, not about render targets.
    return SUCCEEDED(d.d3d->CheckDeviceFormat(d.adapter, D3DDEVTYPE_HAL, mode.Format, 0, D3DRTYPE_TEXTURE,
                                              D3DFORMAT(d3d_format)));
}

TextureDevice* displayTextureDevice(Display& d) {
    // One object serves all calls, and each call points it at the display given last. Pointers
    // handed out earlier therefore follow that display too.
    static D3D8TextureDevice device;
    device.d = &d;
    return &device;
}

WQ_API u32 wqPutAllTextures(u32 first, u32 sized) {
    if (!surfaceAreaReady() || !display().device) return 0;
    // The sizes start at 0, so the walk gets defined values even if the call writes nothing.
    u32 width = 0, height = 0;
    wqGetScreenSize(&width, &height);
    // Saved before the blend mode is changed, so that the restore after the walk brings back the
    // caller's state.
    const Saved2D saved = overlaySave2D();
    wqSetBlendMode(0x110000);
    const u32 next = textureTilesWalk(surfaceArea().textures, first, sized, width, height, drawTile, nullptr);
    overlayRestore2D(saved);
    return next;
}
