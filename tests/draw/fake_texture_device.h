// A memory-backed texture device for the surface area's tests: textures are byte arrays with
// tight pitches, the device's texture formats, palette support and memory are set by the
// test, and every call the area makes can be inspected. Memory comes from the host heap and
// is counted, so a test can see that everything came back.
#pragma once

#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "pixel_formats.h"
#include "texture_device.h"

// Keeps each texture as a heap object in the live set and hands it out as an opaque DeviceTexture
// pointer, which is cast back on every call. Textures and depth surfaces are both built by make,
// which applies the size rules and the forced failures, and release destroys them. Locks expose a
// level's bytes directly, and the copy calls move bytes between textures. Stages, palettes and
// targets are only recorded, for a test to read afterwards.
struct FakeTexture {
    u32 width = 0, height = 0, levels = 0, format = 0;
    TexturePool pool = TexturePool::managed;
    bool depth = false;
    std::vector<std::vector<u8>> data;  // one per level
    std::vector<u32> pitch;
    int locks = 0;
};

// A test sets the public fields to choose what the device supports or refuses, and reads them to
// see what the calls did.
class FakeTextureDevice final : public TextureDevice {
public:
    std::set<u32> formats{d3dfmt::A8R8G8B8, d3dfmt::X8R8G8B8, d3dfmt::R5G6B5, d3dfmt::A1R5G5B5, d3dfmt::A4R4G4B4};
    bool palettes = false;
    // A fixed answer of 64 MiB: creating textures does not lower it.
    u64 available = 64u << 20;
    int refuse_creations = 0;  // the next n texture creations fail
    bool refuse_staging = false;  // system-memory textures fail
    int allocations_left = -1;    // memory runs out after this many allocations (-1 never)
    // Address and requested size of each block not yet freed, so empty means that all came back.
    std::map<void*, u32> memory;
    // Owns the textures and depth surfaces not yet released.
    std::set<FakeTexture*> live;
    std::array<FakeTexture*, 8> stage{};
    std::map<u32, std::array<RgbaEntry, 256>> device_palettes;
    // ~0u until a palette is first selected.
    u32 current_palette = ~0u;
    FakeTexture* colour_target = nullptr;
    FakeTexture* depth_target = nullptr;
    bool display_depth = false;
    u32 back_width = 64, back_height = 32, back_format = d3dfmt::X8R8G8B8, back_value = 0x00336699;
    int level_copies = 0;

    // Frees whatever is left, so a test for leaks must look at live and memory before the device
    // goes.
    ~FakeTextureDevice() override {
        for (FakeTexture* t : live) delete t;
        for (auto& [p, size] : memory) std::free(p);
    }

    // Null stays null through both casts, which setTexture and setRenderTarget rely on to unbind.
    static FakeTexture* of(DeviceTexture* t) { return reinterpret_cast<FakeTexture*>(t); }
    static DeviceTexture* handle(FakeTexture* t) { return reinterpret_cast<DeviceTexture*>(t); }
    // Formats not named count as 2 bytes, so one of another size needs its own case.
    static u32 texelBytes(u32 d3d) {
        switch (d3d) {
        case d3dfmt::P8: return 1;
        case d3dfmt::R8G8B8: return 3;
        case d3dfmt::A8R8G8B8: case d3dfmt::X8R8G8B8: case d3dfmt::D32: case d3dfmt::D24S8: return 4;
        default: return 2;
        }
    }
    // Depth surfaces are made in the render_target pool too, and are left out here.
    u64 texturesInPool(TexturePool pool) const {
        u64 n = 0;
        for (FakeTexture* t : live) n += !t->depth && t->pool == pool;
        return n;
    }
    // The pixel at (x, y) of a level as a little-endian value.
    u32 pixel(DeviceTexture* t, u32 x, u32 y, u32 level = 0) const {
        const FakeTexture* f = of(t);
        const u32 b = texelBytes(f->format);
        u32 v = 0;
        // The bytes 99 66 33 00 give 0x00336699.
        for (u32 i = 0; i < b; ++i) v |= u32(f->data[level][u64(y) * f->pitch[level] + u64(x) * b + i]) << (8 * i);
        return v;
    }

    void* allocateMemory(u32 size, u32, u32) override {
        // With 2, two allocations succeed and the third returns null; a negative count is never
        // lowered.
        if (allocations_left == 0) return nullptr;
        if (allocations_left > 0) --allocations_left;
        // malloc(0) may return null, which would look like memory running out.
        void* p = std::malloc(size ? size : 1);
        if (p) memory[p] = size;
        return p;
    }
    void freeMemory(void* address) override {
        if (!address) return;
        memory.erase(address);
        std::free(address);
    }
    bool canTexture(u32 d3d) override { return formats.count(d3d) != 0; }
    bool paletteTextures() override { return palettes; }
    u64 availableTextureMemory() override { return available; }

    DeviceTexture* make(u32 w, u32 h, u32 levels, u32 format, TexturePool pool, bool depth) {
        // Depth surfaces use up this count too, but requests that createTexture turns down itself
        // do not.
        if (refuse_creations > 0) {
            --refuse_creations;
            return nullptr;
        }
        // The longest mip chain, down to 1 x 1: 64 x 32 allows 7 levels.
        u32 most = 1;
        for (u32 side = w > h ? w : h; side > 1; side >>= 1) ++most;
        // Sides must be powers of two: 96 & 95 = 64 is refused. Level count 0 is not taken as a
        // full chain.
        if (levels == 0 || levels > most || (w & (w - 1)) || (h & (h - 1))) return nullptr;
        auto* t = new FakeTexture{w, h, levels, format, pool, depth, {}, {}, 0};
        for (u32 l = 0; l < levels; ++l) {
            // The shorter side stops at 1: level 5 of 64 x 16 is 2 x 1.
            const u32 lw = w >> l ? w >> l : 1, lh = h >> l ? h >> l : 1;
            t->pitch.push_back(lw * texelBytes(format));
            // The 0xCD fill makes texels that were never written stand out from zeros.
            t->data.emplace_back(u64(lw) * texelBytes(format) * lh, u8(0xCD));
        }
        live.insert(t);
        return handle(t);
    }
    DeviceTexture* createTexture(u32 w, u32 h, u32 levels, u32 format, TexturePool pool) override {
        if (format == d3dfmt::P8 && !palettes) return nullptr;
        if (pool == TexturePool::render_target && levels != 1) return nullptr;
        if (pool == TexturePool::system_memory && refuse_staging) return nullptr;
        return make(w, h, levels, format, pool, false);
    }
    DeviceTexture* createDepthSurface(u32 w, u32 h, u32 format) override {
        return make(w, h, 1, format, TexturePool::render_target, true);
    }
    u64 resourceBytes(DeviceTexture* r) override {
        u64 n = 0;
        for (const auto& level : of(r)->data) n += level.size();
        return n;
    }
    void release(DeviceTexture* r) override {
        FakeTexture* t = of(r);
        // Unbinds the texture from every stage before deletion, so no slot keeps a dangling
        // pointer.
        for (FakeTexture*& s : stage)
            if (s == t) s = nullptr;
        live.erase(t);
        delete t;
    }
    bool lockLevel(DeviceTexture* r, u32 level, const DeviceRect* rect, bool, LockedLevel& out) override {
        FakeTexture* t = of(r);
        // Membership in live is tested first, so a released texture's fields are not read. One
        // open lock blocks all levels of the texture.
        if (!live.count(t) || t->depth || t->pool == TexturePool::render_target || level >= t->levels || t->locks) return false;
        const u32 lw = t->width >> level ? t->width >> level : 1, lh = t->height >> level ? t->height >> level : 1;
        DeviceRect all{0, 0, lw, lh};
        const DeviceRect& r2 = rect ? *rect : all;
        // Right and bottom are exclusive. Refusing empty rectangles also keeps the size below from
        // wrapping.
        if (r2.left >= r2.right || r2.top >= r2.bottom || r2.right > lw || r2.bottom > lh) return false;
        const u32 b = texelBytes(t->format);
        out.bits = t->data[level].data() + u64(r2.top) * t->pitch[level] + u64(r2.left) * b;
        out.pitch = t->pitch[level];
        // The last row counts only its own width: 4 x 3 texels of 4 bytes at pitch 256 give 2 *
        // 256 + 16 = 528.
        out.size = u64(r2.bottom - r2.top - 1) * out.pitch + u64(r2.right - r2.left) * b;
        ++t->locks;
        return true;
    }
    void unlockLevel(DeviceTexture* r, u32) override {
        // An unlock without a lock is ignored, so the count stays at 0 or above.
        if (of(r)->locks > 0) --of(r)->locks;
    }
    bool copyLevel(DeviceTexture* from, DeviceTexture* to, u32 level) override {
        FakeTexture *a = of(from), *b = of(to);
        if (level >= a->levels || level >= b->levels || a->format != b->format || a->width != b->width ||
            a->height != b->height)
            return false;
        // Equal format and top-level size make the two levels the same length, so the whole array
        // can be assigned.
        b->data[level] = a->data[level];
        ++level_copies;
        return true;
    }
    bool copyRect(DeviceTexture* from, const DeviceRect& r, DeviceTexture* to, u32 x, u32 y) override {
        FakeTexture *a = of(from), *b = of(to);
        if (a == b) return false;  // as Direct3D: never within one surface
        if (a->format != b->format || r.right > a->width || r.bottom > a->height || x + (r.right - r.left) > b->width ||
            y + (r.bottom - r.top) > b->height)
            return false;
        const u32 bytes = texelBytes(a->format);
        // Only level 0 is copied, row by row, because the two pitches may differ.
        for (u32 row = 0; row < r.bottom - r.top; ++row)
            std::memmove(b->data[0].data() + u64(y + row) * b->pitch[0] + u64(x) * bytes,
                         a->data[0].data() + u64(r.top + row) * a->pitch[0] + u64(r.left) * bytes,
                         u64(r.right - r.left) * bytes);
        return true;
    }
    bool backBufferInfo(u32& w, u32& h, u32& format) override {
        w = back_width;
        h = back_height;
        format = back_format;
        return true;
    }
    bool copyBackBuffer(DeviceTexture* to) override {
        FakeTexture* t = of(to);
        // The target may be larger than the back buffer; only its top left part is then filled.
        if (t->width < back_width || t->height < back_height || t->format != back_format) return false;
        for (u32 y = 0; y < back_height; ++y)
            for (u32 x = 0; x < back_width; ++x) std::memcpy(&t->data[0][u64(y) * t->pitch[0] + x * 4u], &back_value, 4);
        return true;
    }
    void setTexture(u32 s, DeviceTexture* t) override {
        // Stages from 8 up are ignored.
        if (s < stage.size()) stage[s] = of(t);
    }
    void setPaletteEntries(u32 number, const RgbaEntry (&entries)[256]) override {
        // The entries are copied, so the caller may reuse its array.
        std::copy(std::begin(entries), std::end(entries), device_palettes[number].begin());
    }
    void setCurrentTexturePalette(u32 number) override { current_palette = number; }
    s32 setRenderTarget(DeviceTexture* colour, DeviceTexture* depth, bool display) override {
        // A refusal leaves the earlier targets in place. Only the colour target's pool is checked.
        if (colour && of(colour)->pool != TexturePool::render_target) return -1003;
        colour_target = of(colour);
        depth_target = of(depth);
        display_depth = display;
        return 0;
    }
};
