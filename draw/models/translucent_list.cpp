#include "translucent_list.h"

#include <cstring>

void translucentAdd(TranslucentList& list, const void* object, const f32* matrix) {
    if (list.object_count < kTranslucentCapacity) list.objects[list.object_count++] = object;
    if (list.matrix_count < kTranslucentCapacity && matrix)
        std::memcpy(list.matrices[list.matrix_count++], matrix, sizeof list.matrices[0]);
}

u32 translucentDraw(const TranslucentList& list, MatrixStack& stack, TranslucentDrawer draw, void* context) {
    if (!draw) return 0;
    for (u32 i = 0; i < list.object_count; ++i) {
        // A full stack cannot take the object's matrix; drawing it under another would put it
        // in the wrong place, so it is left out.
        if (matrixPush(stack) != 0) return i;
        if (i < list.matrix_count) matrixLoad(stack, list.matrices[i]);
        draw(list.objects[i], context);
        matrixPop(stack);
    }
    return list.object_count;
}

void translucentReset(TranslucentList& list) { list.object_count = list.matrix_count = 0; }
