// Device vertex and index buffers, and the draws that read them: the mesh renderer keeps its
// geometry in these, and software skinning writes into one dynamic vertex buffer.
#pragma once

#include "draw_d3d8.h"

// Stride and fixed-function format of a vertex kind, for creating buffers: kind 3 {32, 0x1C4},
// kind 20 {48, 0x3C4}, every other kind {its stride, 0}.
struct VertexFormat { u32 stride, fvf; };
VertexFormat kindFormat(u32 kind);
// Bytes of one stream-0 vertex of a kind (the two-stream kinds keep 8 bytes in stream 1).
u32 kindStreamStride(u32 kind);

enum : u32 {
    VB_DYNAMIC = 1,     // default pool when also write-only, else system memory
    VB_WRITE_ONLY = 2,
};

class DeviceVertexBuffer {
public:
    // size = stride x count; data (when given) is copied in. 0, -1005 for a size of 0 or past
    // 32 bits, -1001 when the device refuses.
    s32 create(Display& d, VertexFormat format, u32 count, const void* data, u32 flags);
    s32 createSized(Display& d, u32 bytes, u32 flags);
    void setStream(Display& d, u32 stream, u32 stride);
    void release();
    void* lock(bool discard);  // null when there is no buffer or the lock fails
    void unlock();
    u32 size() const { return size_; }
    bool exists() const { return buffer_ != nullptr; }

private:
    IDirect3DVertexBuffer8* buffer_ = nullptr;
    u32 size_ = 0;
    u32 flags_ = 0;
};

class DeviceIndexBuffer {
public:
    // 16-bit indices, write-only, managed, filled from indices. 0, -1005, -1001 refused.
    s32 create(Display& d, u32 count, const u16* indices);
    void release();
    void setIndices(Display& d, u32 base_vertex);
    u32 count() const { return count_; }

private:
    IDirect3DIndexBuffer8* buffer_ = nullptr;
    u32 count_ = 0;
};

// Wrappers for the mesh renderer, from the library's allocator; null when memory or the
// device refuses.
DeviceVertexBuffer* vertexBufferNew(Display& d, VertexFormat format, u32 count, const void* data, u32 flags);
void vertexBufferDelete(DeviceVertexBuffer* buffer);
DeviceIndexBuffer* indexBufferNew(Display& d, u32 count, const u16* indices);
void indexBufferDelete(DeviceIndexBuffer* buffer);

// The software-skinning stream: made at initialise and after every reset, released before.
s32 skinStreamCreate(Display& d);
void skinStreamRelease(Display& d);

// The renderer's shared dynamic vertex buffer of configuration word 2 (0 bytes: none), made
// and released with the skinning stream. A refusal is traced: only the draws that would fill
// it go without. 0, or the creation's code.
s32 sharedBufferCreate(Display& d, u32 bytes);
void sharedBufferRelease(Display& d);
DeviceVertexBuffer& sharedVertexBuffer();  // exists() is false when there is none

// Draws from the buffers set on the device (streams, and the index buffer for the indexed
// form); each adds its element count to the frame's statistics. Quad lists cannot be drawn
// this way (-1001). Skinned kinds without the hardware palette are refused here: their
// vertices must come through drawSkinned.
s32 drawBuffered(u32 type, u32 kind, u32 vertex_count, u32 start = 0);  // from vertex `start` of the streams
s32 drawIndexedBuffered(u32 type, u32 kind, u32 vertex_count, u32 index_count);
void setIndexBuffer(Display& d, DeviceIndexBuffer* buffer, u32 base_vertex);
// Skinned vertices (stream 0 in system memory) through the palette into the skinning stream,
// then drawn from it; index_count > 0 draws with the index buffer set on the device. Stream 1
// of the two-stream kinds stays as the caller set it. -1001 without the stream or when the
// vertices do not fit it.
s32 drawSkinned(u32 type, u32 kind, const void* vertices, u32 vertex_count, u32 index_count);
