// The model-matrix stack: local operations put a transform in front of the top
// (top := T x top), global ones behind it (top := top x T).
#pragma once

#include "wq_math.h"
#include "wq_types.h"

struct MatrixStack {
    Matrix4* base = nullptr;
    Matrix4* end = nullptr;
    Matrix4* top = nullptr;
    u32 changed = 0;
};

s32 matrixStackCreate(MatrixStack& s, u32 depth);  // 0, -1005 depth 0, -1007 no memory
void matrixStackRelease(MatrixStack& s);
void matrixInit(MatrixStack& s);
s32 matrixPush(MatrixStack& s);  // 0, or -1005 when full (nothing changes)
void matrixPop(MatrixStack& s);
void matrixLoad(MatrixStack& s, const f32* m);
void matrixMultiply(MatrixStack& s, const f32* m);        // top := m x top
void matrixGlobalMultiply(MatrixStack& s, const f32* m);  // top := top x m
void matrixTranslate(MatrixStack& s, f32 x, f32 y, f32 z);
void matrixScale(MatrixStack& s, f32 x, f32 y, f32 z);
void matrixRotate(MatrixStack& s, int axis, f32 sine, f32 cosine);        // local; axis 0 x, 1 y, 2 z
void matrixGlobalRotate(MatrixStack& s, int axis, f32 sine, f32 cosine);  // global
void matrixGlobalTranslate(MatrixStack& s, f32 x, f32 y, f32 z);
void matrixStackRotateQuaternion(MatrixStack& s, f32 x, f32 y, f32 z, f32 w);

void multiply4(f32* out, const f32* a, const f32* b);  // out := a x b; out may alias
void identity4(f32* m);
