// Fade and sprite exports: screen quads drawn at once through the primitive path.
#include <cstddef>

#include "draw_context.h"
#include "fade.h"
#include "overlay_d3d8.h"
#include "sprites.h"
#include "state_cache.h"
#include "wq_draw.h"

// Callers pass these records by pointer, so their layout is a contract: a field added, moved or
// resized would shift what is read from them, and stops the build here instead.
static_assert(offsetof(WqSpriteRecord, depth) == 12 && offsetof(WqSpriteRecord, centre_x) == 24);
static_assert(offsetof(WqSpriteRecord, rotation) == 40 && offsetof(WqSpriteRecord, surface) == 48);
static_assert(offsetof(WqSpriteRecord, v_top) == 56 && offsetof(WqSpriteRecord, colour) == 72);
static_assert(sizeof(WqSpriteRecord) == 88);
static_assert(offsetof(WqChipSpriteRecord, rotation) == 24 && offsetof(WqChipSpriteRecord, chip) == 32);
static_assert(offsetof(WqChipSpriteRecord, colour) == 40 && sizeof(WqChipSpriteRecord) == 56);

namespace {

// What lasts between calls. The priority goes back to 0 after a flip that presented; the fade
// colour and chip stay until they are set again or the library is set up anew.
struct Sprites {
    u32 priority = 0;
    u32 fade_colour = 0xFF000000;
    WqBmrChip* fade_chip = nullptr;
};
Sprites g_sprites;

bool live() { return drawCore().initialised && display().device; }

void applyBlend(u32 flags) {
    u32 mode = 0;
    // Flags without a blend bit leave the mode of the draw before in force, and a mode set here is
    // not put back after the sprite.
    if (spriteBlendMode(flags, &mode)) stateSetBlendMode(drawCore().states, mode);
}

// The priority is read and not advanced, so sprites that take their depth from it share one depth
// until the caller sets another.
void drawQuad(const SpriteQuad& q) {
    ScreenVertex v[4];
    spriteBuild(q, g_sprites.priority, drawCore().view, v);
    overlayDrawStrip(v, 4);
}

}  // namespace

void spritesSetUp() { g_sprites = Sprites{}; }
void spritesResetPriority() { g_sprites.priority = 0; }

WQ_API void wqSetFadeColor(const f32* rgb) {
    if (rgb) g_sprites.fade_colour = fadeColour(rgb);
}

// Just the pointer is kept, and the chip is bound anew at every fade; null gives a fade in plain
// colour.
WQ_API void wqSetFadeTexture(WqBmrChip* chip) { g_sprites.fade_chip = chip; }

WQ_API void wqFadeExecute(f32 strength) {
    // A strength of 0 or below draws nothing, and the negated test treats NaN the same way.
    if (!(strength > 0.0f) || !live()) return;
    Display& d = display();
    const Saved2D saved = overlaySave2D();
    stateSetBlendMode(drawCore().states, fadeBlendMode(strength));
    // With no chip, or one that cannot be bound, the stage must be cleared, or the fade would be
    // drawn with the texture an earlier draw left there.
    if (!g_sprites.fade_chip || wqSetBmrChipTexture(g_sprites.fade_chip) != 0) overlayUnbindStage0();
    ScreenVertex v[4];
    fadeBuild(g_sprites.fade_colour, strength, d.presentation.BackBufferWidth, d.presentation.BackBufferHeight, v);
    overlayDrawStrip(v, 4);
    overlayRestore2D(saved);
}

WQ_API s32 wqPutSprite(const WqSpriteRecord* r) {
    // The result is 0 whether or not a sprite was drawn, so callers cannot tell from it that the
    // record was null or the device absent.
    if (!r || !live()) return 0;
    applyBlend(r->flags);
    // A handle that is not a live surface of the pool draws untextured.
    if (!r->surface || wqIsValidSurface(r->surface) != 1 || wqSetSurfaceAsTexture(r->surface) != 0)
        overlayUnbindStage0();
    SpriteQuad q{r->flags, r->x, r->y, r->depth, r->width, r->height, r->centre_x, r->centre_y,
                 r->scale_x, r->scale_y, r->rotation, r->v_top, r->v_bottom, r->u_left, r->u_right,
                 {r->colour[0], r->colour[1], r->colour[2], r->colour[3]}};
    drawQuad(q);
    return 0;
}

WQ_API s32 wqPutBmrSprite(const WqChipSpriteRecord* r) {
    if (!r || !r->chip || !live()) return 0;
    WqRect region;
    WqPoint centre;
    f32 uv[4];  // v top, v bottom, u left, u right
    // All three queries come before the first state change, so a chip refused here leaves blend
    // mode and texture as they were.
    if (wqGetBmrChipRegion(r->chip, &region) != 0 || wqGetBmrChipCenter(r->chip, &centre) != 0 ||
        wqGetBmrChipUV(r->chip, uv) != 0)
        return 0;  // not a live chip
    applyBlend(r->flags);
    wqSetBmrChipTexture(r->chip);
    // Subtracted as signed 64-bit values and tested below, so an inverted region gives size 0 and
    // not a huge unsigned one: left 40 and right 30 make width 0.
    const s64 width = s64(region.right) - region.left, height = s64(region.bottom) - region.top;
    // The quad is filled by position, so the order here must follow the fields of SpriteQuad; uv
    // already comes in its order of v top, v bottom, u left, u right.
    SpriteQuad q{r->flags, r->x, r->y, r->depth, width > 0 ? u32(width) : 0, height > 0 ? u32(height) : 0,
                 centre.x, centre.y, r->scale_x, r->scale_y, r->rotation, uv[0], uv[1], uv[2], uv[3],
                 {r->colour[0], r->colour[1], r->colour[2], r->colour[3]}};
    drawQuad(q);
    return 0;
}

WQ_API u32 wqGetSpritePriority() { return g_sprites.priority; }
// Gives back the new priority, not the one it replaces.
WQ_API u32 wqSetSpritePriority(u32 priority) { return g_sprites.priority = priority; }
