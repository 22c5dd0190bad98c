// What the pure drawing state needs of a device: render states, texture-stage states and
// vertex-shader constants. The Direct3D device implements it; tests record it.
#pragma once

#include "wq_types.h"

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual void setRenderState(u32 state, u32 value) = 0;
    virtual void setTextureStageState(u32 stage, u32 state, u32 value) = 0;
    virtual void setVertexShaderConstant(u32 first_register, const f32* data, u32 register_count) = 0;
    virtual bool setFogColour(u32 argb) = 0;  // false when the device refuses it
};
