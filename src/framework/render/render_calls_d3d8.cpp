// The renderer's calls bound to the draw library's exports.
#include "picture_texture.h"
#include "render_calls.h"
#include "wq_draw.h"

namespace {

// Filled by position, so the order must follow render_calls member for member; two neighbours of
// the same signature, such as front face and cull face, could change places without a compile
// error. The picture converter is the renderer's own function, not an export.
const render_calls engine_calls = {
    wqSetCapState, wqGetCapState, wqDisable, wqSetBlendMode, wqSetAlphaTest, wqSetDepthMask, wqSetFrontFace,
    wqSetCullFace, wqSetMaterial, wqSetTextureStageState, wqSetTextureParameter, wqSetTextureFunction,
    wqSetTextureCombiner, wqSetTextureOperand, wqSetTextureFactor, wqSetReflectionParameter,
    wqSetReflectionStrength, wqSetShadowColor, wqSetClearColor,
    wqInitMatrix, wqLoadMatrix, wqSetViewMatrix, wqIsSphereVisible, wqGetScreenSize,
    wqGetDefaultLight, wqCreateLight, wqSetLightSwitch, wqSetLightColor, wqSetLightPosition, wqSetLightDirection,
    wqUpdateLight, wqSetAmbientLight, wqSetFogColor, wqSetFogRange,
    wqDrawPrimitive, wqAssignBmrChipToTextureStage, wqReleaseBmrChip, wqReleaseBmr, wqDrawFlush,
    tex_chip_from_picture, wqClear,
};

} // namespace

// In use whenever no other table is installed.
const render_calls& render_calls_engine() { return engine_calls; }
