/*
 * Draws the menu's text from pictures, one per character, and the tiles behind it. A text is
 * walked byte by byte with a pen in pixels: one-byte characters and two-byte Shift JIS codes each
 * look up a picture, and one without a picture leaves a gap of its usual width. Colour goes
 * through the renderer's shared tint, while depth, scale and alpha travel with each sprite.
 */
#include <cstring>

#include "options_pictures.h"
#include "options_screen.h"
#include "render_states.h"
#include "sprites.h"
#include "texture_table.h"

namespace {

constexpr f32 grid_x = 16.0f, grid_y = 28.0f;
constexpr f32 narrow_advance = 16.0f, wide_advance = 32.0f;
constexpr f32 small_letter_drop = 7.0f;
constexpr f32 backdrop_depth = 200.0f;

// The picture of a one-byte character and where it sits against the pen; false leaves a gap.
struct narrow_glyph {
    u16 picture;
    f32 dx, dy;
};
bool narrow_picture(u8 c, u32 flags, narrow_glyph* out) {
    // C and G are drawn a little left so their round sides line up with the straight letters.
    const f32 nudge = (flags & 0x80) ? 0.0f : -3.0f;
    *out = { 0, 0.0f, 0.0f };
    // Each run of letters counts from its own base picture, so F is picture_options_capital_d + 2;
    // the pictures within a run must stay consecutive.
    if (c >= '0' && c <= '9') out->picture = u16(picture_options_digit0 + (c - '0'));
    else if (c == ':') out->picture = picture_options_colon;
    else if (c == '/') *out = { picture_options_slash, 1.0f, 4.0f };
    else if (c >= 'A' && c <= 'C') out->picture = u16(picture_options_capital_a + (c - 'A'));
    else if (c >= 'D' && c <= 'K') out->picture = u16(picture_options_capital_d + (c - 'D'));
    else if (c >= 'L' && c <= 'R') out->picture = u16(picture_options_capital_l + (c - 'L'));
    else if (c == 'S') out->picture = picture_options_capital_s;
    else if (c >= 'T' && c <= 'Z') out->picture = u16(picture_options_capital_t + (c - 'T'));
    else if (c >= 'a' && c <= 'l') *out = { u16(picture_options_small_a + (c - 'a')), 0.0f, small_letter_drop };
    else if (c >= 'm' && c <= 'z') *out = { u16(picture_options_small_m + (c - 'm')), 0.0f, small_letter_drop };
    else if (c == '~') out->picture = picture_options_tilde;
    else return false;
    if (c == 'C' || c == 'G') out->dx = nudge;
    return true;
}

u16 wide_picture(u16 code) {
    for (const options_glyph_picture& g : options_glyph_pictures)
        if (g.code == code) return g.picture;
    return 0;
}

// Bytes 0xA0 to 0xDF are not lead bytes: they go the one-byte way, find no picture and leave a
// 16-pixel gap.
bool sjis_lead(u8 c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

struct pen {
    f32 depth, scale, alpha;
};
void draw_picture(u32 picture, f32 x, f32 y, f32 scale_x, f32 scale_y, const pen& p) {
    sprite_params s{};
    s.picture = s32(picture);
    s.x = x, s.y = y, s.depth = p.depth;
    s.scale_x = scale_x, s.scale_y = scale_y;
    s.u1 = 1.0f, s.v1 = 1.0f;
    s.colour = 1;
    s.alpha = p.alpha;
    s.blend = -1;
    s.flags = tex_flag_tint;
    sprite_draw_params(s);
}

} // namespace

void options_draw_text(s32 column, s32 row, const char* text, u32 flags) {
    if (!text) return;
    f32 x = f32(column) * grid_x, y = f32(row) * grid_y;
    pen p{ (flags & 0x100) ? 0.9f : 1.0f, 1.0f, (flags & 8) ? 0.5f : 1.0f };
    // Only the glyphs shrink: the pen still moves 16 or 32 pixels a character.
    if (flags & 4) x = f32(column), y = f32(row), p.scale = 0.8f;
    // Half of 16 pixels a byte; a two-byte character advances 32, so it fits the same sum. Four
    // letters start at 320 - 32 = 288. This comes after the pixel placement and replaces its x.
    if (flags & 2) x = 320.0f - f32(std::strlen(text)) * 8.0f;
    f32 r = 1.0f, g = 1.0f, b = 1.0f;
    // Later tests win: red overrides both greys, and 0.6 overrides 0.5.
    if (flags & 0x200) r = g = b = 0.5f;
    if (flags & 0x40) r = g = b = 0.6f;
    if (flags & 0x10) r = 1.0f, g = b = 0.0f;
    render_set_tint(r, g, b);

    // Matched by content, not by pointer; the whole text is then one picture.
    if (std::strcmp(text, options_best_time_text) == 0) {
        draw_picture(picture_options_best_time, x + 37.0f, y + 7.0f, p.scale * 0.9f, p.scale, p);
    } else {
        for (const char* at = text; *at;) {
            const u8 c = u8(*at);
            if (sjis_lead(c)) {
                // Stepping two bytes from here would jump over the terminator and read past the
                // text.
                if (at[1] == 0) break;   // a lead byte with the text cut after it
                const u16 picture = wide_picture(u16(c << 8 | u8(at[1])));
                if (picture) draw_picture(picture, x + 4.0f, y - 1.0f, p.scale * 1.4f, p.scale * 1.2f, p);
                x += wide_advance;
                at += 2;
                continue;
            }
            narrow_glyph glyph{};
            if (narrow_picture(c, flags, &glyph)) draw_picture(glyph.picture, x + glyph.dx, y + glyph.dy, p.scale, p.scale, p);
            x += narrow_advance;
            ++at;
        }
    }
    // The tint outlasts this call, so white is put back for whatever is drawn next.
    render_set_tint(1.0f, 1.0f, 1.0f);
}

void options_draw_backdrop() {
    // Tiles fill row by row from the top left, at a depth behind the menu panel's 100.
    for (u32 k = 0; k < options_tile_count; ++k)
        sprite_draw(picture_options_tile0 + k, f32((k % options_tile_columns) * options_tile_side),
                    f32((k / options_tile_columns) * options_tile_side), backdrop_depth, 1.0f, 1.0f, 0, 0);
}
