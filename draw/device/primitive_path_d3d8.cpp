// The primitive path of user-memory draws: the pre-draw update, shader selection, software
// skinning and the quad list.
#include <cstring>

#include "draw_codes.h"
#include "draw_context.h"
#include "draw_d3d8.h"
#include "primitive_path_d3d8.h"
#include "shader_table.h"
#include "shadow_volume.h"
#include "skinning.h"
#include "vertex_buffers_d3d8.h"
#include "wq_draw.h"

namespace {

// Quad list: each pair of 32-byte vertices gives an axis-aligned rectangle; the rectangles of
// a batch are joined into one strip by repeating a vertex on each side of the seam.
s32 drawQuads(Display& d, const u8* vertices, u32 count, const u16* indices, u32 index_count) {
    const u32 pairs = (indices ? index_count : count) / 2;
    if (pairs == 0) return 0;
    const u32 per_batch = (d.quad_buffer_size / 32 + 2) / 6;
    if (per_batch == 0 || !d.quad_buffer) return DRAW_ERR_NO_MEMORY;
    auto vertexAt = [&](u32 i) -> const f32* {
        const u32 index = indices ? indices[i] : i;
        return index < count ? reinterpret_cast<const f32*>(vertices + 32 * index) : nullptr;
    };
    u32 done = 0;
    while (done < pairs) {
        const u32 batch = pairs - done < per_batch ? pairs - done : per_batch;
        f32* out = reinterpret_cast<f32*>(d.quad_buffer);
        u32 written = 0;
        for (u32 k = 0; k < batch; ++k) {
            const f32* a = vertexAt(2 * (done + k));
            const f32* b = vertexAt(2 * (done + k) + 1);
            if (!a || !b) return DRAW_ERR_BAD_ARGUMENT;  // an index past the vertices
            f32 quad[4][8];
            const f32 corners[4][4] = {{a[0], a[1], a[6], a[7]}, {b[0], a[1], b[6], a[7]},
                                       {a[0], b[1], a[6], b[7]}, {b[0], b[1], b[6], b[7]}};
            for (int q = 0; q < 4; ++q) {
                std::memcpy(quad[q], b, 32);
                quad[q][0] = corners[q][0];
                quad[q][1] = corners[q][1];
                quad[q][6] = corners[q][2];
                quad[q][7] = corners[q][3];
            }
            if (k > 0) {
                std::memcpy(out + 8 * written, out + 8 * (written - 1), 32);
                ++written;
                std::memcpy(out + 8 * written, quad[0], 32);
                ++written;
            }
            std::memcpy(out + 8 * written, quad, sizeof quad);
            written += 4;
        }
        primitiveDrawer().drawUser(5, d.quad_buffer, written, 32);
        done += batch;
    }
    return 0;
}

// The device's own drawer: engine types become Direct3D types and primitive counts.
class DevicePrimitiveDrawer final : public PrimitiveDrawer {
public:
    s32 drawUser(u32 type, const void* vertices, u32 count, u32 stride) override {
        u32 primitives = 0;
        const D3DPRIMITIVETYPE t = primitiveType(type, count, primitives);
        IDirect3DDevice8* device = display().device;
        if (device && t != D3DPT_FORCE_DWORD) device->DrawPrimitiveUP(t, primitives, vertices, stride);
        return 0;
    }
    s32 drawIndexedUser(u32 type, const void* vertices, u32 count, const u16* indices, u32 index_count,
                        u32 stride) override {
        u32 primitives = 0;
        const D3DPRIMITIVETYPE t = primitiveType(type, index_count, primitives);
        IDirect3DDevice8* device = display().device;
        if (device && t != D3DPT_FORCE_DWORD)
            device->DrawIndexedPrimitiveUP(t, 0, count, primitives, indices, D3DFMT_INDEX16, vertices, stride);
        return 0;
    }
    s32 draw(u32 type, u32 start, u32 count) override {
        u32 primitives = 0;
        const D3DPRIMITIVETYPE t = primitiveType(type, count, primitives);
        IDirect3DDevice8* device = display().device;
        if (device && t != D3DPT_FORCE_DWORD) device->DrawPrimitive(t, start, primitives);
        return 0;
    }
    s32 drawIndexed(u32 type, u32 vertex_count, u32 index_count) override {
        u32 primitives = 0;
        const D3DPRIMITIVETYPE t = primitiveType(type, index_count, primitives);
        IDirect3DDevice8* device = display().device;
        if (device && t != D3DPT_FORCE_DWORD) device->DrawIndexedPrimitive(t, 0, vertex_count, 0, primitives);
        return 0;
    }
};

DevicePrimitiveDrawer g_device_drawer;

}  // namespace

PrimitiveDrawer& primitiveDrawer() {
    // Inside a shadow-volume pass every draw goes through the pass's stencil drawer.
    return shadowDrawer(g_device_drawer);
}

bool needsSoftwareSkinning(const DrawCore& core, u32 kind) {
    return skinnedOutputKind(kind) && core.shading.constants.resident_palette != skinnedPalette(kind) + 1;
}

D3DPRIMITIVETYPE primitiveType(u32 type, u32 n, u32& primitives) {
    switch (type) {
    case 1: primitives = n; return D3DPT_POINTLIST;
    case 2: primitives = n / 2; return D3DPT_LINELIST;
    case 3: primitives = n ? n - 1 : 0; return D3DPT_LINESTRIP;
    case 4: primitives = n / 3; return D3DPT_TRIANGLELIST;
    case 5: primitives = n > 2 ? n - 2 : 0; return D3DPT_TRIANGLESTRIP;
    case 6: primitives = n > 2 ? n - 2 : 0; return D3DPT_TRIANGLEFAN;
    default: primitives = 0; return D3DPT_FORCE_DWORD;
    }
}

s32 selectShader(Display& d, DrawCore& core, u32 kind, u32& stride) {
    stride = kindStride(kind);
    if (stride == 0) return DRAW_ERR_BAD_ARGUMENT;  // not a vertex kind
    u32 handle = 0;
    if (!shaderHandleFor(d.shaders, kind, core.states.variant & 15, handle)) return DRAW_ERR_CANNOT_RUN;
    d.device->SetVertexShader(handle);
    return 0;
}

s32 drawUser(u32 type, u32 kind, const void* vertices, u32 count, const u16* indices, u32 index_count) {
    DrawCore& core = drawCore();
    Display& d = display();
    if (!core.initialised || !d.device) return 0;
    shadingPrepareDraw(core.shading);
    // Skinned kinds whose palette the shaders do not hold are transformed here first.
    const ShaderConstants& constants = core.shading.constants;
    // The two-stream kinds read their second texture set from stream 1, which only a device
    // buffer can fill: user memory gives one stream, so they are refused rather than drawn
    // with whatever stream 1 last held.
    if (isTwoStreamKind(kind)) return DRAW_ERR_CANNOT_RUN;
    if (needsSoftwareSkinning(core, kind)) {
        if (!d.skin_buffer || u64(count) * 32 > kSkinBufferSize) return DRAW_ERR_CANNOT_RUN;
        kind = skinVertices(kind, constants.palette[skinnedPalette(kind)], vertices, count, d.skin_buffer);
        vertices = d.skin_buffer;
    }
    u32 stride = 0;
    if (s32 r = selectShader(d, core, kind, stride)) return r;
    if (type == 7) {
        // The quad list writes 32-byte vertices: a wider kind would read past each of them.
        if (stride > 32) return DRAW_ERR_BAD_ARGUMENT;
        return drawQuads(d, static_cast<const u8*>(vertices), count, indices, index_count);
    }
    if (indices) return primitiveDrawer().drawIndexedUser(type, vertices, count, indices, index_count, stride);
    return primitiveDrawer().drawUser(type, vertices, count, stride);
}

WQ_API s32 wqDrawPrimitive(u32 type, u32 kind, const void* vertices, u32 count, u32) {
    if (!vertices || count == 0) return DRAW_ERR_BAD_ARGUMENT;
    return drawUser(type, kind, vertices, count, nullptr, 0);
}

WQ_API s32 wqDrawIndexedPrimitive(u32 type, u32 kind, const void* vertices, u32 vertex_count, const u16* indices,
                                  u32 index_count, u32) {
    if (!vertices || vertex_count == 0) return DRAW_ERR_BAD_ARGUMENT;
    if (!indices) return DRAW_ERR_BAD_ARGUMENT;  // the indexed draw reads them
    return drawUser(type, kind, vertices, vertex_count, indices, index_count);
}
