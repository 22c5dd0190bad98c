// The library's primitive path, shared by the exports and the buffered draws.
#pragma once

#include "draw_context.h"
#include "draw_d3d8.h"
#include "primitive_drawer.h"

// The drawer every draw of the library goes through: the device's, or the stencil drawer of an
// active shadow-volume pass.
PrimitiveDrawer& primitiveDrawer();
// True when a skinned kind's palette is not held by the shaders, so the CPU transforms it.
bool needsSoftwareSkinning(const DrawCore& core, u32 kind);
// Direct3D type and primitive count for an engine type 1-6 and n elements; D3DPT_FORCE_DWORD
// for any other type.
D3DPRIMITIVETYPE primitiveType(u32 type, u32 n, u32& primitives);
// Sets the shader of the kind under the current variant and gives the kind's stride. 0, -1005
// for a kind without vertices, -1001 when the kind's shader could not be created (nothing set).
s32 selectShader(Display& d, DrawCore& core, u32 kind, u32& stride);
// Draws from user memory (indices may be null). 0 also when there is no device; -1001 for the
// two-stream kinds, whose second stream user memory cannot give.
s32 drawUser(u32 type, u32 kind, const void* vertices, u32 count, const u16* indices, u32 index_count);
