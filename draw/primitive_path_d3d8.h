// The library's primitive path, shared by the exports and the buffered draws.
#pragma once

#include "draw_context.h"
#include "draw_d3d8.h"

// True when a skinned kind's palette is not held by the shaders, so the CPU transforms it.
bool needsSoftwareSkinning(const DrawCore& core, u32 kind);
// Direct3D type and primitive count for an engine type 1-6 and n elements; D3DPT_FORCE_DWORD
// for any other type.
D3DPRIMITIVETYPE primitiveType(u32 type, u32 n, u32& primitives);
// Sets the shader of the kind under the current variant; returns the kind's stride.
u32 selectShader(Display& d, DrawCore& core, u32 kind);
// Draws from user memory (indices may be null). 0 also when there is no device.
s32 drawUser(u32 type, u32 kind, const void* vertices, u32 count, const u16* indices, u32 index_count);
