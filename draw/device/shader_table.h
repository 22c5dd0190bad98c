// The vertex kinds, the 75-entry shader table and the programs behind its entries.
#pragma once

#include <vector>

#include "wq_types.h"

inline constexpr u32 kShaderEntries = 75;
inline constexpr u32 kKindLimit = 58;  // kinds 0..57
inline constexpr u32 kFormatKind3 = 0x1C4;
inline constexpr u32 kFormatKind20 = 0x3C4;

struct ShaderSource {
    std::vector<u32> declaration;  // D3DVSD tokens; empty for the fixed-function entries 0 and 69
    std::vector<u32> program;      // vs.1.1 tokens
};

u32 kindStride(u32 kind);                 // 0 for kinds not listed
u32 kindFixedFormat(u32 kind);            // 0x1C4 kind 3, 0x3C4 kind 20, else 0
u32 shaderEntryFor(u32 kind, u32 variant);  // table [kind x 16 + variant]; 0 outside
bool shaderEntryIsFixed(u32 entry);        // entries 0 and 69
ShaderSource shaderSource(u32 entry);      // declaration and program of entry 1..74 (not 69)

// What making the shader table needs of a device: Direct3D implements it, tests refuse
// entries at will.
class ShaderDevice {
public:
    virtual ~ShaderDevice() = default;
    // false when the device refuses the shader; handle is then left alone
    virtual bool createShader(const u32* declaration, const u32* program, u32& handle) = 0;
    virtual void deleteShader(u32 handle) = 0;
};

// Entries 0 and 69 hold their fixed-function formats, the others a created shader or 0 for
// one the device refused.
struct ShaderHandles {
    u32 handle[kShaderEntries] = {};
};

// Creates every entry. A refused shader is traced and leaves only its own entry at 0: the
// kinds of the other entries still draw. Returns how many were refused.
u32 shaderTableCreate(ShaderHandles& h, ShaderDevice& device);
void shaderTableRelease(ShaderHandles& h, ShaderDevice* device);  // deletes what was created; all 0
// The handle a draw of the kind sets under the variant; false when its entry's shader was
// refused, so that the draw is refused rather than run without a vertex shader.
bool shaderHandleFor(const ShaderHandles& h, u32 kind, u32 variant, u32& handle);
