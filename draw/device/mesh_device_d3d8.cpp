// The mesh renderer's device: part vertices in system memory (drawn from user memory) or in
// managed device vertex buffers (drawn from streams), through the library's primitive path. A
// second texture-coordinate stream always needs a device stream, so system-memory storage gets
// a device copy for it when it is drawn as a stream, made again after every write.
#include <cstring>
#include <new>

#include "draw_codes.h"
#include "draw_context.h"
#include "draw_d3d8.h"
#include "draw_memory.h"
#include "mesh_device.h"
#include "mesh_device_d3d8.h"
#include "primitive_path_d3d8.h"
#include "vertex_buffers_d3d8.h"

struct VertexStorage {
    u8* memory;                   // system-memory storage, or null
    DeviceVertexBuffer* buffer;   // device storage, or the stream copy of system memory
    u32 bytes;
    bool copy_stale;
    bool device_storage;
    VertexStorage* next;
};

namespace {

VertexStorage* g_storages = nullptr;

DeviceVertexBuffer* newBuffer(u32 bytes, const void* data) {
    Display& d = display();
    if (!d.device) return nullptr;
    return vertexBufferNew(d, VertexFormat{1, 0}, bytes, data, 0);  // managed, readable for skinning
}

// The buffer a storage is drawn from as a stream.
DeviceVertexBuffer* streamBuffer(VertexStorage* s) {
    if (s->device_storage) return s->buffer;
    if (s->buffer && !s->copy_stale) return s->buffer;
    vertexBufferDelete(s->buffer);
    s->buffer = newBuffer(s->bytes, s->memory);
    s->copy_stale = false;
    return s->buffer;
}

class D3D8MeshDevice final : public MeshDevice {
public:
    VertexStorage* createStorage(u32 bytes, bool device_buffer) override {
        if (bytes == 0) return nullptr;
        auto* s = static_cast<VertexStorage*>(drawAllocate(sizeof(VertexStorage)));
        if (!s) return nullptr;
        *s = VertexStorage{nullptr, nullptr, bytes, true, device_buffer, g_storages};
        if (device_buffer) s->buffer = newBuffer(bytes, nullptr);
        else s->memory = static_cast<u8*>(drawAllocate(bytes));
        if (!s->buffer && !s->memory) {
            drawFree(s);
            return nullptr;
        }
        g_storages = s;
        return s;
    }

    void releaseStorage(VertexStorage* s) override {
        for (VertexStorage** at = &g_storages; *at; at = &(*at)->next) {
            if (*at != s) continue;
            *at = s->next;
            vertexBufferDelete(s->buffer);
            if (s->memory) drawFree(s->memory);
            drawFree(s);
            return;
        }
    }

    u8* lock(VertexStorage* s) override {
        if (!s) return nullptr;
        if (s->memory) {
            s->copy_stale = true;
            return s->memory;
        }
        return s->buffer ? static_cast<u8*>(s->buffer->lock(false)) : nullptr;
    }

    void unlock(VertexStorage* s) override {
        if (s && !s->memory && s->buffer) s->buffer->unlock();
    }

    s32 draw(const PartDraw& p) override {
        Display& d = display();
        DrawCore& core = drawCore();
        if (!core.initialised || !d.device || !p.main) return 0;
        VertexStorage* main = p.main;
        if (!p.second && main->memory)
            return drawUser(p.type, p.kind, main->memory + u64(p.first) * p.stride, p.count, nullptr, 0);
        if (p.second) {
            DeviceVertexBuffer* second = streamBuffer(p.second);
            if (!second) return 0;  // its device storage is gone: nothing to draw
            second->setStream(d, 1, 8);
        }
        // The palette the shaders hold decides whether the CPU skins the vertices.
        shadingPrepareDraw(core.shading);
        if (needsSoftwareSkinning(core, p.kind)) {
            const bool locked = !main->memory;
            const u8* source = locked ? static_cast<const u8*>(main->buffer ? main->buffer->lock(false) : nullptr)
                                      : main->memory;
            if (!source) return 0;
            const s32 r = drawSkinned(p.type, p.kind, source + u64(p.first) * p.stride, p.count, 0);
            if (locked) main->buffer->unlock();
            return r;
        }
        DeviceVertexBuffer* stream = streamBuffer(main);
        if (!stream) return 0;
        stream->setStream(d, 0, p.stride);
        return drawBuffered(p.type, p.kind, p.count, p.first);
    }
};

D3D8MeshDevice g_device;

}  // namespace

MeshDevice& meshDeviceD3D8() { return g_device; }

void meshDeviceReleaseDeviceBuffers() {
    Display& d = display();
    if (d.device)
        for (UINT stream = 0; stream < 2; ++stream) d.device->SetStreamSource(stream, nullptr, 0);
    for (VertexStorage* s = g_storages; s; s = s->next) {
        vertexBufferDelete(s->buffer);
        s->buffer = nullptr;
        s->copy_stale = true;
    }
}
