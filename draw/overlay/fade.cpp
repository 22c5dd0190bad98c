/*
 * Makes the packed colour, the blend mode and the screen-sized quad of a fade; the strength
 * decides both the mode and the quad's alpha.
 */
#include "fade.h"

#include "sprites.h"

namespace {
u32 clampedByte(f32 value) {
    if (!(value > 0.0f)) return 0;  // NaN too
    return value >= 255.0f ? 255 : static_cast<u32>(value);
}
}  // namespace

u32 fadeColour(const f32 rgb[3]) {
    return 0xFF000000u | clampedByte(rgb[0] * 255.0f) << 16 | clampedByte(rgb[1] * 255.0f) << 8 |
           clampedByte(rgb[2] * 255.0f);
}

u32 fadeBlendMode(f32 strength) { return strength < 1.0f ? kBlendAlpha : kBlendFadeOpaque; }

void fadeBuild(u32 colour, f32 strength, u32 width, u32 height, ScreenVertex out[4]) {
    // The colour's own top byte is replaced by the strength: 0.5 gives 127.5, cut to 0x7F.
    const u32 argb = clampedByte(strength * 255.0f) << 24 | (colour & 0xFFFFFF);
    screenRect(out, 0.0f, 0.0f, static_cast<f32>(width), static_cast<f32>(height), argb);
    const f32 us[4] = {0, 1, 0, 1}, vs[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        out[i].u = us[i];
        out[i].v = vs[i];
    }
}
