// The book games' character models.
#include "book_glyphs.h"

#include "framework_services.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "text_font.h"
#include "text_glyph_models.h"

namespace {
// A book page makes at most 256 character models: the ring wraps from 255 to 0.
constexpr u32 book_glyph_ring_size = 256;
} // namespace

void book_glyphs_make(u16* list, u32 capacity, const char* text, s32 style, u16& ring) {
    if (capacity == 0) return;
    u32 n = 0;
    // Stopping at n + 1 keeps one entry for the ending 0, so text longer than capacity - 1
    // characters is cut.
    for (const char* t = text; *t && n + 1 < capacity;) {
        // A lead byte with nothing after it is taken alone, so t never steps past the string's
        // end.
        const bool two = u8(*t) >= 0x81 && t[1];
        const char ch[3] = { t[0], two ? t[1] : char(0), 0 };
        const u16 slot = u16(text_glyph_model_first + ring);
        ring = u16((ring + 1) % book_glyph_ring_size);
        list[n++] = text_make_char_model(ch, slot, style) == 0 ? slot : 0;
        t += two ? 2 : 1;
    }
    list[n] = 0;
}

void book_glyph_draw(u32 model, f32 x, f32 y, f32 sx, f32 sy, bool turn, f32 alpha) {
    book_glyph_draw_at(model, x, y, 30.0f, sx, sy, turn, alpha);
}

void book_glyph_draw_at(u32 model, f32 x, f32 y, f32 depth, f32 sx, f32 sy, bool turn, f32 alpha) {
    if (!model || g_focal_scale == 0.0f) return;
    // Scaling the offset from the centre (320, 240) by depth over focal scale cancels the
    // perspective divide: x = 420 moves the model 100 * depth / g_focal_scale to the right and
    // lands on the same point at any depth.
    const f32 k = -depth / g_focal_scale;
    matrix_push(nullptr);
    matrix_identity();
    matrix_translate(k * (320.0f - x), -k * (240.0f - y), -depth);
    matrix_scale(sx, sy, 1.0f);
    if (turn) matrix_rotate_x(0x4000);
    model_draw_alpha(model, alpha);
    matrix_pop(1);
}
