// The renderer's deferred translucent list: translucent objects met during the opaque pass
// are queued with the matrix they were met under and drawn after it.
#pragma once

#include "matrix_stack.h"
#include "wq_types.h"

inline constexpr u32 kTranslucentCapacity = 512;

struct TranslucentList {
    const void* objects[kTranslucentCapacity];
    f32 matrices[kTranslucentCapacity][16];
    u32 object_count = 0;
    u32 matrix_count = 0;
};

// Stores the object when there is room and, separately, its matrix when there is room.
void translucentAdd(TranslucentList& list, const void* object, const f32* matrix);
// Draws the stored objects in order, each with the top of the stack set to its matrix
// between a push and a pop; an object whose matrix was not stored is drawn under the current
// top. Returns how many were drawn. The list is left as it is.
using TranslucentDrawer = void (*)(const void* object, void* context);
u32 translucentDraw(const TranslucentList& list, MatrixStack& stack, TranslucentDrawer draw, void* context);
void translucentReset(TranslucentList& list);
