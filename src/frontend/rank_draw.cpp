#include "rank_draw.h"

#include <cstring>

#include "float_to_int.h"
#include "render_states.h"
#include "sprites.h"
#include "texture_table.h"
#include "wq_math.h"

namespace {

constexpr u32 header_flags = 0;
constexpr f32 pi = 3.14159265358979f;
// Pictures hang from their top-left corner: the history points are 16 x 16, so the graph's
// lines join their centres, 8 pixels right of and below where each is drawn.
constexpr f32 point_centre = 8.0f;
constexpr u32 sprite_anchor_centre = 0xA;   // anchor x 2 and y 2: the middle of the quad

bool player_header(u32 picture) {
    return picture == picture_rank_header0 || picture == picture_rank_header0 + 1 || picture == picture_rank_header_beginner0 ||
           picture == picture_rank_header_beginner0 + 1;
}

// Radians to angle16 (65536 to a turn), in unsigned arithmetic.
u32 angle16_of(f32 radians) { return u32(float_to_int(radians * (32768.0f / pi))) & 0xFFFFu; }

} // namespace

void rank_draw_column_header(u32 picture, s32 column, f32 alpha, u32 mirrored) {
    const f32 flip = mirrored ? -1.0f : 1.0f;
    if (player_header(picture)) {
        const f32 x = f32(column) * 300.0f + 268.0f;
        sprite_draw_alpha(picture, x, 76.0f, 0.2f, 0.288f * flip, 0.36f, alpha, header_flags);
        sprite_draw_alpha(picture_rank_header_backing, x - 24.0f, 40.0f, 0.1f, 0.3f, 0.3f, alpha, header_flags);
        return;
    }
    sprite_draw_alpha(picture, f32(column) * 300.0f + 212.0f, 31.0f, 0.2f, 0.75f * flip, 0.75f, alpha, header_flags);
}

void rank_draw_history_graph(const rank_record* record, s32 column, f32 alpha) {
    if (!record || record->plays == 0) return;
    const s32 n = record->plays < rank_history_size ? record->plays : s32(rank_history_size);
    const u32 picture = record->plays < 9 ? picture_rank_point_few : picture_rank_point_many;
    const f32 width = (record->plays <= 8 ? 8.0f : 4.0f) * alpha;
    const s32 left = column == 0 ? 64 : 365;
    f32 last_x = 0, last_y = 0;
    for (s32 i = 0; i < n; ++i) {
        const f32 x = f32(226 - (i * 226 / n + 113 / n) + left);
        const f32 y = rank_history_heights[record->history[i] % 5];
        sprite_draw(picture, x, y, rank_history_depth, 1.0f, 1.0f, 0, 0);
        if (i > 0) rank_draw_line(last_x, last_y, x + point_centre, y + point_centre, rank_history_depth + 0.01f, width);
        last_x = x + point_centre;
        last_y = y + point_centre;
    }
}

void rank_draw_line(f32 x1, f32 y1, f32 x2, f32 y2, f32 depth, f32 width) {
    const f32 dx = x2 - x1, dy = y2 - y1;
    const f32 length = wqSqrt(dx * dx + dy * dy);
    // The sprite turns a positive angle anticlockwise on the screen (y grows downwards), and
    // hangs from its centre here so that the band runs from one end to the other.
    const u32 angle = angle16_of(wqArcTan2(-dy, dx));
    render_set_tint(64.0f / 255.0f, 148.0f / 255.0f, 54.0f / 255.0f);
    sprite_draw(picture_rank_line, (x1 + x2) * 0.5f, (y1 + y2) * 0.5f, depth, length / 8.0f, width / 8.0f, angle,
                tex_flag_tint | sprite_anchor_centre);
    render_set_tint(1.0f, 1.0f, 1.0f);
}

void rank_menu_text_draw(u32 flags, u32, const char* text, f32 x, f32 y) {
    if (!text) return;
    const bool pixels = flags & rank_text_pixels;
    const f32 length = f32(std::strlen(text));
    f32 at_x = flags & rank_text_centred ? 320.0f - length * 8.0f : pixels ? x : 16.0f * x;
    const f32 at_y = pixels ? y : 16.0f * y;
    const f32 scale = pixels ? 0.8f : 1.0f;
    const f32 depth = flags & rank_text_front ? 0.9f : 1.0f;
    const u32 colour = flags & rank_text_colour0 ? 0u : 1u;
    if (flags & rank_text_red) render_set_tint(1.0f, 0.0f, 0.0f);
    else if (flags & rank_text_grey) render_set_tint(0.6f, 0.6f, 0.6f);
    const u32 tint = flags & (rank_text_red | rank_text_grey) ? tex_flag_tint : 0u;
    for (const char* c = text; *c; ++c) {
        if (*c >= 'A' && *c <= 'Z')
            sprite_draw(picture_rank_capital0 + u32(*c - 'A'), at_x, at_y, depth, scale, scale, colour, tint);
        else if (*c >= 'a' && *c <= 'z')
            sprite_draw(picture_rank_small0 + u32(*c - 'a'), at_x, at_y + 7.0f, depth, scale, scale, colour, tint);
        at_x += 16.0f;
    }
    render_set_tint(1.0f, 1.0f, 1.0f);
}
