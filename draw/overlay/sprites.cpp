/*
 * Turns a sprite quad into four screen vertices and its flags into a blend mode, with no device
 * and no stored state. The building step scales the corners about the centre point, turns them,
 * moves them to the position, and takes depth and colour from the other functions. Priority and
 * view are passed in because the depth may depend on either.
 */
#include "sprites.h"

#include <cmath>

#include "wq_math.h"

bool spriteBlendMode(u32 flags, u32* mode) {
    if (flags & SPRITE_OPAQUE) *mode = kBlendOpaque;
    else if (flags & SPRITE_ALPHA) *mode = kBlendAlpha;
    else if (flags & SPRITE_ADDITIVE) *mode = kBlendAdditive;
    else return false;
    return true;
}

u32 spriteColour(const f32 rgba[4]) {
    // Input order is r, g, b, a, output order ARGB. Only the low 8 bits are kept: 1.0 gives 255,
    // while 2.0 gives 510 and so 254.
    return truncatedByte(rgba[3] * 255.0f) << 24 | truncatedByte(rgba[0] * 255.0f) << 16 |
           truncatedByte(rgba[1] * 255.0f) << 8 | truncatedByte(rgba[2] * 255.0f);
}

f32 spriteDepth(const SpriteQuad& q, u32 priority, const View& view) {
    constexpr f32 kStep = 1.0f / 65535.0f;
    switch (q.flags & SPRITE_DEPTH_MASK) {
    case SPRITE_DEPTH_VIEW: {
        const f32 point[3] = {0.0f, 0.0f, q.depth};
        f32 projected[3];
        viewProjectViewPoint(view, point, projected);
        return projected[2];
    }
    case SPRITE_DEPTH_DIRECT: return q.depth;
    default: break;
    }
    // Priority 0 lies at depth 1.0 and a step up brings the sprite 1/65535 nearer. The fraction of
    // a depth value is dropped, so 2.7 counts as priority 2.
    if (q.flags & SPRITE_DEPTH_BY_VALUE) return 1.0f - std::trunc(q.depth) * kStep;
    return 1.0f - static_cast<f32>(priority) * kStep;
}

void spriteBuild(const SpriteQuad& q, u32 priority, const View& view, ScreenVertex out[4]) {
    // Corners are measured from the centre point, which makes it the pivot of the rotation below.
    // Width 64, centre 16 and scale 2 give left -32 and right 96.
    const f32 left = -static_cast<f32>(q.centre_x) * q.scale_x;
    const f32 top = -static_cast<f32>(q.centre_y) * q.scale_y;
    const f32 right = (static_cast<f32>(q.width) - static_cast<f32>(q.centre_x)) * q.scale_x;
    const f32 bottom = (static_cast<f32>(q.height) - static_cast<f32>(q.centre_y)) * q.scale_y;
    f32 cx[4] = {left, right, left, right}, cy[4] = {top, top, bottom, bottom};
    if (q.rotation != 0.0f) {
        f32 s = 0.0f, c = 1.0f;
        wqSinCos(&s, &c, q.rotation);
        for (int i = 0; i < 4; ++i) {
            const f32 x = cx[i], y = cy[i];
            cx[i] = c * x + s * y;
            cy[i] = c * y - s * x;
        }
    }
    // Direct3D 8 has pixel centres at whole coordinates, so the half pixel lines texels up with
    // pixels.
    const f32 ox = q.x - 0.5f, oy = q.y - 0.5f;
    const f32 z = spriteDepth(q, priority, view);
    const u32 colour = spriteColour(q.colour);
    const bool mirror = q.flags & SPRITE_MIRROR, flip = q.flags & SPRITE_FLIP;
    // Mirror and flip swap texture coordinates and leave the corners alone, so the strip's winding
    // stays the same.
    const f32 ul = mirror ? q.u_right : q.u_left, ur = mirror ? q.u_left : q.u_right;
    const f32 vt = flip ? q.v_bottom : q.v_top, vb = flip ? q.v_top : q.v_bottom;
    const f32 us[4] = {ul, ur, ul, ur}, vs[4] = {vt, vt, vb, vb};
    for (int i = 0; i < 4; ++i) out[i] = ScreenVertex{cx[i] + ox, cy[i] + oy, z, 1.0f, colour, 0, us[i], vs[i]};
}
