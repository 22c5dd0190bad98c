// One batch of primitives handed to the device, from user memory or from the streams already
// set. The primitive path draws through one of these: the device's own drawer, or a stencil
// pass drawer while a shadow-volume pass is active. Types are the engine's 1-6.
#pragma once

#include "wq_types.h"

class PrimitiveDrawer {
public:
    virtual s32 drawUser(u32 type, const void* vertices, u32 count, u32 stride) = 0;
    virtual s32 drawIndexedUser(u32 type, const void* vertices, u32 count, const u16* indices, u32 index_count,
                                u32 stride) = 0;
    virtual s32 draw(u32 type, u32 start, u32 count) = 0;
    virtual s32 drawIndexed(u32 type, u32 vertex_count, u32 index_count) = 0;

protected:
    ~PrimitiveDrawer() = default;
};

// Draws nothing: the builder of a shadow pass with a mode other than 1, 2 or 3.
class NullDrawer final : public PrimitiveDrawer {
public:
    s32 drawUser(u32, const void*, u32, u32) override { return 0; }
    s32 drawIndexedUser(u32, const void*, u32, const u16*, u32, u32) override { return 0; }
    s32 draw(u32, u32, u32) override { return 0; }
    s32 drawIndexed(u32, u32, u32) override { return 0; }
};
