/*
 * Steps through a text by one- and two-byte characters, either counting them or making a model of
 * each with ids from a wrapping ring.
 */
#include "glyph_ring.h"

#include "text_font.h"

namespace {
// A lead byte just before the terminator counts as one byte, so a step of two cannot jump past the
// end.
bool two_byte(const u8* p) { return ((*p >= 0x81 && *p <= 0x9F) || (*p >= 0xE0 && *p <= 0xFC)) && p[1]; }
} // namespace

u32 glyph_ring_chars(const char* text, u32 most) {
    u32 n = 0;
    for (const u8* p = reinterpret_cast<const u8*>(text); p && *p && n < most; p += two_byte(p) ? 2 : 1) ++n;
    return n;
}

void glyph_ring_make(glyph_ring& ring, s32* out, u32 capacity, const char* text, s32 style) {
    if (capacity == 0) return;
    u32 n = 0;
    for (const u8* p = reinterpret_cast<const u8*>(text); p && *p && n + 1 < capacity;) {
        const bool two = two_byte(p);
        const char ch[3] = { char(p[0]), two ? char(p[1]) : char(0), 0 };
        const s32 id = ring.first + ring.counter;
        ring.counter = ring.counter >= ring.last ? 0 : ring.counter + 1;
        // The id is used up even when the model fails.
        out[n++] = text_make_char_model(ch, id, style) == 0 ? id : 0;
        p += two ? 2 : 1;
    }
    out[n] = 0;
}
