// What the mesh renderer needs of a device: storage for a part's vertices (system memory or a
// device vertex buffer), locks to fill it, and a draw of a range of it through the library's
// primitive path. The Direct3D 8 side implements it (mesh_device_d3d8.cpp); tests fake it.
#pragma once

#include "wq_types.h"

struct VertexStorage;

struct PartDraw {
    u32 type;                // engine primitive type (4 list, 5 strip)
    u32 kind;                // vertex kind
    u32 stride;              // bytes of one stream-0 vertex
    VertexStorage* main;     // stream 0
    VertexStorage* second;   // stream 1 (8-byte texture pairs) of the two-stream kinds, else null
    u32 first;               // first vertex
    u32 count;
};

class MeshDevice {
public:
    // bytes of storage: a device vertex buffer when device_buffer is set, else system memory.
    // Null when it cannot be had.
    virtual VertexStorage* createStorage(u32 bytes, bool device_buffer) = 0;
    virtual void releaseStorage(VertexStorage* storage) = 0;
    // The storage's bytes for reading and writing, or null; unlock after every lock that
    // succeeded.
    virtual u8* lock(VertexStorage* storage) = 0;
    virtual void unlock(VertexStorage* storage) = 0;
    // 0, or the primitive path's code.
    virtual s32 draw(const PartDraw& draw) = 0;

protected:
    ~MeshDevice() = default;
};
