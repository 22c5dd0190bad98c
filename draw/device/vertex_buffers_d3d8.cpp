/*
 * Creates Direct3D 8 vertex and index buffers and issues the draws that read them. Buffered draws
 * use the streams and indices already set on the device, pick a shader for the vertex kind and
 * pass the primitive on to the shared drawer. Skinned draws first transform the caller's vertices
 * into a file-level dynamic buffer, bind it as stream 0 and then join the same path. That buffer
 * and the shared one live as long as the program, so their device memory has to be created and
 * released by explicit calls.
 */
#include "vertex_buffers_d3d8.h"

#include <cstring>
#include <new>

#include "draw_codes.h"
#include "draw_context.h"
#include "draw_memory.h"
#include "primitive_path_d3d8.h"
#include "shader_table.h"
#include "skinning.h"

namespace {

DeviceVertexBuffer g_skin_stream;
DeviceVertexBuffer g_shared_buffer;

void countElements(DrawCore& core, u32 count) {
    if (core.statistics_on) core.statistics_running += count;
}

}  // namespace

VertexFormat kindFormat(u32 kind) { return {kindStride(kind), kindFixedFormat(kind)}; }

// A two-stream kind with a 40-byte stride gives 32 here. The test for more than 8 keeps the
// unsigned subtraction from wrapping or giving 0.
u32 kindStreamStride(u32 kind) {
    const u32 stride = kindStride(kind);
    return isTwoStreamKind(kind) && stride > 8 ? stride - 8 : stride;
}

s32 DeviceVertexBuffer::create(Display& d, VertexFormat format, u32 count, const void* data, u32 flags) {
    // The product is taken in 64 bits: 0x10000 vertices of 0x10000 bytes would wrap to 0 in 32. A
    // refused size returns before release(), so the old buffer survives it; later failures leave
    // the object empty.
    const u64 bytes = u64(format.stride) * count;
    if (bytes == 0 || bytes > 0xFFFFFFFFu) return DRAW_ERR_BAD_ARGUMENT;
    release();
    if (!d.device) return DRAW_ERR_CANNOT_RUN;
    DWORD usage = softwareProcessingUsage(d);
    D3DPOOL pool = D3DPOOL_MANAGED;
    if (flags & VB_DYNAMIC) {
        usage |= D3DUSAGE_DYNAMIC;
        // Direct3D 8 does not allow dynamic usage in the managed pool. A default-pool buffer must
        // be released before a device reset, whereas managed and system-memory ones survive it.
        pool = (flags & VB_WRITE_ONLY) ? D3DPOOL_DEFAULT : D3DPOOL_SYSTEMMEM;
    }
    if (flags & VB_WRITE_ONLY) usage |= D3DUSAGE_WRITEONLY;
    if (FAILED(d.device->CreateVertexBuffer(u32(bytes), usage, format.fvf, pool, &buffer_))) {
        buffer_ = nullptr;
        return DRAW_ERR_CANNOT_RUN;
    }
    size_ = u32(bytes);
    flags_ = flags;
    if (data) {
        void* out = lock(false);
        if (!out) {
            release();
            return DRAW_ERR_CANNOT_RUN;
        }
        std::memcpy(out, data, size_);
        unlock();
    }
    return 0;
}

// A stride of 1 makes the count a byte count, and format 0 ties the buffer to no fixed-function
// layout; setStream supplies the real stride later.
s32 DeviceVertexBuffer::createSized(Display& d, u32 bytes, u32 flags) {
    return create(d, VertexFormat{1, 0}, bytes, nullptr, flags);
}

void DeviceVertexBuffer::setStream(Display& d, u32 stream, u32 stride) {
    if (d.device && buffer_) d.device->SetStreamSource(stream, buffer_, stride);
}

// Drops only this object's reference; a stream still bound on the device holds its own. Calling it
// again is harmless because the pointer is cleared.
void DeviceVertexBuffer::release() {
    if (buffer_) buffer_->Release();
    buffer_ = nullptr;
    size_ = 0;
}

void* DeviceVertexBuffer::lock(bool discard) {
    if (!buffer_) return nullptr;
    BYTE* data = nullptr;
    // Discard is valid only on dynamic buffers, so other buffers get a plain lock. After a discard
    // the old contents are gone and the caller must write everything it will draw.
    const DWORD flags = discard && (flags_ & VB_DYNAMIC) ? D3DLOCK_DISCARD : 0;
    return SUCCEEDED(buffer_->Lock(0, 0, &data, flags)) ? data : nullptr;
}

void DeviceVertexBuffer::unlock() {
    if (buffer_) buffer_->Unlock();
}

s32 DeviceIndexBuffer::create(Display& d, u32 count, const u16* indices) {
    // The upper limit keeps count * 2 within 32 bits: 0x7FFFFFFF indices take 0xFFFFFFFE bytes.
    if (count == 0 || !indices || count > 0x7FFFFFFFu) return DRAW_ERR_BAD_ARGUMENT;
    release();
    if (!d.device) return DRAW_ERR_CANNOT_RUN;
    const DWORD usage = D3DUSAGE_WRITEONLY | softwareProcessingUsage(d);
    if (FAILED(d.device->CreateIndexBuffer(count * 2, usage, D3DFMT_INDEX16, D3DPOOL_MANAGED, &buffer_))) {
        buffer_ = nullptr;
        return DRAW_ERR_CANNOT_RUN;
    }
    BYTE* out = nullptr;
    if (FAILED(buffer_->Lock(0, 0, &out, 0))) {
        release();
        return DRAW_ERR_CANNOT_RUN;
    }
    std::memcpy(out, indices, count * 2);
    buffer_->Unlock();
    count_ = count;
    return 0;
}

void DeviceIndexBuffer::release() {
    if (buffer_) buffer_->Release();
    buffer_ = nullptr;
    count_ = 0;
}

void DeviceIndexBuffer::setIndices(Display& d, u32 base_vertex) {
    if (d.device && buffer_) d.device->SetIndices(buffer_, base_vertex);
}

DeviceVertexBuffer* vertexBufferNew(Display& d, VertexFormat format, u32 count, const void* data, u32 flags) {
    void* memory = drawAllocate(sizeof(DeviceVertexBuffer));
    if (!memory) return nullptr;
    // The allocator hands out raw memory, so the constructor runs here and vertexBufferDelete runs
    // the destructor by hand.
    auto* buffer = new (memory) DeviceVertexBuffer();
    if (buffer->create(d, format, count, data, flags) != 0) {
        vertexBufferDelete(buffer);
        return nullptr;
    }
    return buffer;
}

void vertexBufferDelete(DeviceVertexBuffer* buffer) {
    if (!buffer) return;
    // The class has no destructor that drops the device reference, so release() must come before
    // the memory is freed.
    buffer->release();
    buffer->~DeviceVertexBuffer();
    drawFree(buffer);
}

DeviceIndexBuffer* indexBufferNew(Display& d, u32 count, const u16* indices) {
    void* memory = drawAllocate(sizeof(DeviceIndexBuffer));
    if (!memory) return nullptr;
    auto* buffer = new (memory) DeviceIndexBuffer();
    if (buffer->create(d, count, indices) != 0) {
        indexBufferDelete(buffer);
        return nullptr;
    }
    return buffer;
}

void indexBufferDelete(DeviceIndexBuffer* buffer) {
    if (!buffer) return;
    buffer->release();
    buffer->~DeviceIndexBuffer();
    drawFree(buffer);
}

s32 skinStreamCreate(Display& d) {
    return g_skin_stream.createSized(d, kSkinBufferSize, VB_DYNAMIC | VB_WRITE_ONLY);
}

void skinStreamRelease(Display& d) {
    // The device's own reference goes first; otherwise the release below would not destroy the
    // buffer.
    if (d.device) d.device->SetStreamSource(0, nullptr, 0);
    g_skin_stream.release();
}

s32 sharedBufferCreate(Display& d, u32 bytes) {
    g_shared_buffer.release();
    // Zero bytes means no shared buffer is wanted, which counts as success; createSized would
    // refuse it as a bad argument.
    if (bytes == 0) return 0;
    const s32 result = g_shared_buffer.createSized(d, bytes, VB_DYNAMIC | VB_WRITE_ONLY);
    if (result != 0) wqTrace("Draw: the shared vertex buffer of %u bytes could not be made (%d)\n", bytes, result);
    return result;
}

void sharedBufferRelease(Display& d) {
    // A bound stream keeps the buffer alive on the device, and a reset refuses while a buffer
    // of the default pool lives.
    if (d.device && g_shared_buffer.exists())
        for (UINT stream = 0; stream < 2; ++stream) d.device->SetStreamSource(stream, nullptr, 0);
    g_shared_buffer.release();
}

DeviceVertexBuffer& sharedVertexBuffer() { return g_shared_buffer; }

void setIndexBuffer(Display& d, DeviceIndexBuffer* buffer, u32 base_vertex) {
    if (buffer) buffer->setIndices(d, base_vertex);
    else if (d.device) d.device->SetIndices(nullptr, 0);
}

namespace {

// Common end of the buffered and skinned draws; the streams must already be bound. An index_count
// of 0 selects the unindexed form, the only one that uses start.
s32 drawFromStreams(Display& d, DrawCore& core, u32 type, u32 kind, u32 start, u32 vertex_count, u32 index_count) {
    if (type == 7) return DRAW_ERR_CANNOT_RUN;  // quad lists are built in user memory only
    u32 stride = 0;
    if (s32 r = selectShader(d, core, kind, stride)) return r;
    u32 primitives = 0;
    const u32 elements = index_count ? index_count : vertex_count;
    // D3DPT_FORCE_DWORD stands for nothing to draw here, so the call succeeds without touching the
    // statistics.
    if (primitiveType(type, elements, primitives) == D3DPT_FORCE_DWORD) return 0;
    if (index_count) primitiveDrawer().drawIndexed(type, vertex_count, index_count);
    else primitiveDrawer().draw(type, start, vertex_count);
    countElements(core, elements);
    return 0;
}

s32 drawBufferedForm(u32 type, u32 kind, u32 start, u32 vertex_count, u32 index_count) {
    DrawCore& core = drawCore();
    Display& d = display();
    // Draws made before initialise or without a device are skipped and reported as success.
    if (!core.initialised || !d.device) return 0;
    shadingPrepareDraw(core.shading);
    if (needsSoftwareSkinning(core, kind)) return DRAW_ERR_CANNOT_RUN;  // the CPU needs the vertices
    return drawFromStreams(d, core, type, kind, start, vertex_count, index_count);
}

}  // namespace

s32 drawBuffered(u32 type, u32 kind, u32 vertex_count, u32 start) {
    return drawBufferedForm(type, kind, start, vertex_count, 0);
}

s32 drawIndexedBuffered(u32 type, u32 kind, u32 vertex_count, u32 index_count) {
    return drawBufferedForm(type, kind, 0, vertex_count, index_count);
}

s32 drawSkinned(u32 type, u32 kind, const void* vertices, u32 vertex_count, u32 index_count) {
    DrawCore& core = drawCore();
    Display& d = display();
    if (!core.initialised || !d.device) return 0;
    if (!vertices || vertex_count == 0) return DRAW_ERR_BAD_ARGUMENT;
    shadingPrepareDraw(core.shading);
    // Mirrors the refusal in drawBufferedForm, so a kind is accepted by only one of the two routes
    // at a time.
    if (!needsSoftwareSkinning(core, kind)) return DRAW_ERR_BAD_ARGUMENT;
    // Skinned output takes 32 bytes a vertex, so 1000 vertices need 32000 bytes. The whole batch
    // must fit, as it is never split.
    if (!g_skin_stream.exists() || u64(vertex_count) * 32 > g_skin_stream.size()) return DRAW_ERR_CANNOT_RUN;
    // Each call writes from the start of the buffer, so discarding lets the device finish earlier
    // draws from the old memory.
    void* out = g_skin_stream.lock(true);
    if (!out) return DRAW_ERR_CANNOT_RUN;
    const ShaderConstants& constants = core.shading.constants;
    // Skinning changes the vertex layout, so the shader must be chosen for the returned kind and
    // not for the caller's.
    const u32 converted = skinVertices(kind, constants.palette[skinnedPalette(kind)], vertices, vertex_count, out);
    g_skin_stream.unlock();
    g_skin_stream.setStream(d, 0, 32);
    return drawFromStreams(d, core, type, converted, 0, vertex_count, index_count);
}
