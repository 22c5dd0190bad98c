// Screen-space sprites: the four vertices of a sprite quad and the blend mode its flags ask
// for. Pure, so that the geometry is tested without a device.
#pragma once

#include "overlay_vertex.h"
#include "view.h"
#include "wq_types.h"

enum : u32 {
    SPRITE_DEPTH_BY_VALUE = 0x8,     // z from the record's depth value as a priority
    SPRITE_ALPHA = 0x10,
    SPRITE_ADDITIVE = 0x20,
    SPRITE_OPAQUE = 0x40,
    SPRITE_MIRROR = 0x100,           // u left and u right swapped
    SPRITE_FLIP = 0x200,             // v top and v bottom swapped
    SPRITE_DEPTH_MASK = 0xC00,
    SPRITE_DEPTH_VIEW = 0x400,       // depth value is a view distance
    SPRITE_DEPTH_DIRECT = 0x800,     // depth value is z itself
};

inline constexpr u32 kBlendOpaque = 0x80000000u;
inline constexpr u32 kBlendAlpha = 0x5430000u;
inline constexpr u32 kBlendAdditive = 0x1430000u;
inline constexpr u32 kBlendReplace = 0x100000u;   // one, zero: the meters and bars
inline constexpr u32 kBlendFadeOpaque = 0x110000u;

// What both sprite records come down to once the chip's region, centre and texture
// coordinates have been read.
struct SpriteQuad {
    u32 flags;
    f32 x, y;
    f32 depth;
    u32 width, height;
    s32 centre_x, centre_y;
    f32 scale_x, scale_y;
    f32 rotation;
    f32 v_top, v_bottom, u_left, u_right;
    f32 colour[4];  // r, g, b, a
};

// The blend mode for the flags: opaque wins over alpha, alpha over additive. false when the
// flags leave the current mode alone.
bool spriteBlendMode(u32 flags, u32* mode);
u32 spriteColour(const f32 rgba[4]);  // ARGB, each channel x 255 truncated to 8 bits, no clamping
f32 spriteDepth(const SpriteQuad& q, u32 priority, const View& view);
// The strip (left, top), (right, top), (left, bottom), (right, bottom) about the centre point,
// turned by the rotation and moved to the sprite's position less half a pixel.
void spriteBuild(const SpriteQuad& q, u32 priority, const View& view, ScreenVertex out[4]);
