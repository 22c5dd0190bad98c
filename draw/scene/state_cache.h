// The render-state cache: every device state the library manages, sent only when its value
// changes, and sent again whole after a device reset.
#pragma once

#include "render_device.h"
#include "wq_types.h"

inline constexpr u32 kCapCount = 23;
inline constexpr u32 kStageCount = 4;

enum : u32 {
    VARIANT_SPECULAR = 1,
    VARIANT_REFLECTION = 2,
    VARIANT_THREE_LIGHTS = 4,
    VARIANT_TEXTURE_MATRIX = 8,
};

struct StageRecord {
    u32 min_value, mag_value, address_u, address_v;
    u32 colour_op, alpha_op;
    u32 colour_arg[3], alpha_arg[3];  // arguments 0, 1, 2
};

struct RenderStateCache {
    RenderDevice* device = nullptr;
    u32 caps[kCapCount] = {};
    u32 front_face = 1, cull_face = 2, cull_enabled = 1;
    u32 depth_test = 1, depth_function = 4;  // Direct3D compare value
    u32 alpha_function = 2;                  // engine compare number
    f32 alpha_reference = 0.0f;
    u32 colour_write = 0xF, depth_write = 1;
    u32 stencil_function = 2, stencil_reference = 0, stencil_mask = 0xFFFFFFFF;
    u32 stencil_op[3] = {1, 1, 1};
    u32 stencil_write_mask = 0xFFFFFFFF;
    u32 blend_source = 2, blend_destination = 1, blend_op = 1;
    u32 texture_factor = 0xFFFFFFFF;
    StageRecord stages[kStageCount] = {};
    u32 variant = 0;  // VARIANT_* bits the vertex-shader selection reads
};

void stateCacheReset(RenderStateCache& c, RenderDevice* device);  // defaults, all sent
void stateCacheReapply(RenderStateCache& c);                      // after a device reset
u32 stateSetCap(RenderStateCache& c, int cap, u32 value);         // previous value; 0 outside 0..22
u32 stateGetCap(const RenderStateCache& c, int cap);
void stateSetBlendMode(RenderStateCache& c, u32 mode);
void stateSetBlendFactor(RenderStateCache& c, int source, int destination);
void stateSetBlendEquation(RenderStateCache& c, int op);
void stateSetAlphaTest(RenderStateCache& c, int function, f32 reference);
void stateSetStencilTest(RenderStateCache& c, int function, u32 reference, u32 mask);
void stateSetStencilOperation(RenderStateCache& c, int fail, int depth_fail, int pass);
void stateSetColourMask(RenderStateCache& c, u32 r, u32 g, u32 b, u32 a);
void stateSetDepthMask(RenderStateCache& c, u32 on);
void stateSetStencilMask(RenderStateCache& c, u32 mask);
void stateSetFrontFace(RenderStateCache& c, u32 face);
void stateSetCullFace(RenderStateCache& c, u32 face);
void stateSetDepthTestRaw(RenderStateCache& c, u32 on);  // the target binding's D3DRS_ZENABLE
s32 stateSetTextureFunction(RenderStateCache& c, u32 stage, u32 function);
s32 stateSetTextureStageState(RenderStateCache& c, u32 stage, int state, u32 value);
s32 stateGetTextureStageState(const RenderStateCache& c, u32 stage, int state, u32* value);
void stateSetTextureCombiner(RenderStateCache& c, u32 stage, int which, int combiner);
void stateSetTextureOperand(RenderStateCache& c, u32 stage, int which, u32 argument, int source,
                            int modifier);
void stateSetTextureFactor(RenderStateCache& c, f32 r, f32 g, f32 b, f32 a);

u32 packColour(f32 r, f32 g, f32 b, f32 a);  // each channel x 255, truncated, clamped; ARGB

// Culling as the cache keeps it, for code that sets a Direct3D cull mode for a while (the
// stencil passes) and puts everything back afterwards, all through the cache.
struct CullState {
    u32 front_face, cull_face, cull_enabled, cap4, cap19;
};
CullState stateSaveCull(const RenderStateCache& c);
void stateRestoreCull(RenderStateCache& c, const CullState& saved);
void stateSetCullMode(RenderStateCache& c, u32 d3d_mode);  // CULL_NONE, CULL_CW or CULL_CCW
u32 stateCullMode(const RenderStateCache& c);              // the Direct3D value the device has
// A stage's Direct3D colour and alpha operations put back as they were saved from its record.
void stateSetStageOperations(RenderStateCache& c, u32 stage, u32 colour_op, u32 alpha_op);
