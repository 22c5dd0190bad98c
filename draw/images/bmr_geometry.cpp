/*
 * Works out a chip's region, centre, texture coordinates and flags from plain numbers, touching no
 * surface and keeping no state. chipGeometry fills in what the caller left out, then has
 * chipTextureCoordinates scale the region by the texture size rounded up to powers of two.
 */
#include "bmr_geometry.h"

// 0 and 1 give 1, so the divisions below never meet zero; 100 gives 128. Values above 2^31 give
// 2^32, hence the 64-bit result.
u64 chipRoundUpToPowerOfTwo(u32 value) {
    u64 p = 1;
    while (p < value) p <<= 1;
    return p;
}

void chipTextureCoordinates(const WqRect& region, u32 texture_width, u32 texture_height, f32 uv[4], u32* flags) {
    const f32 w = static_cast<f32>(chipRoundUpToPowerOfTwo(texture_width));
    const f32 h = static_cast<f32>(chipRoundUpToPowerOfTwo(texture_height));
    // For the whole of a 100 by 48 texture, w is 128 and h is 64, so uv becomes 0, 0.75, 0,
    // 0.78125.
    uv[0] = static_cast<f32>(region.top) / h;
    uv[1] = static_cast<f32>(region.bottom) / h;
    uv[2] = static_cast<f32>(region.left) / w;
    uv[3] = static_cast<f32>(region.right) / w;
    // Compared with the unrounded texture size, in 64 bits so that a negative edge cannot match a
    // huge size.
    const bool whole = region.left == 0 && region.top == 0 && s64(region.right) == s64(texture_width) &&
                       s64(region.bottom) == s64(texture_height);
    *flags = whole ? *flags & ~CHIP_PARTIAL : *flags | CHIP_PARTIAL;
}

ChipGeometry chipGeometry(const ChipSurfaceSize* surface, const WqPoint* centre, const WqRect* region) {
    ChipGeometry g{};
    if (region)
        g.region = *region;
    else if (surface)
        g.region = {0, 0, s32(surface->width), s32(surface->height)};
    if (centre) {
        g.centre = *centre;
    } else {
        // Halves of the signed differences, in 64 bits so that a hostile region cannot wrap.
        g.centre.x = s32((s64(g.region.right) - g.region.left) / 2);
        g.centre.y = s32((s64(g.region.bottom) - g.region.top) / 2);
    }
    if (surface) chipTextureCoordinates(g.region, surface->texture_width, surface->texture_height, g.uv, &g.flags);
    return g;
}
