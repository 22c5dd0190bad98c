// libFuzzer target for message text. The first byte picks the highlight (low nibble: index,
// high nibble: colour), the rest is the message, copied into an exact-size buffer so that any
// read past its terminator is caught. Setting, measuring and drawing the message must stay
// inside every buffer; the kept copy is a prefix of the message of at most 512 bytes; there is
// one texture per character of the copy, at most 256; every texture made is released; each
// character is one four-vertex quad with finite corners.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "render_calls.h"
#include "render_queue.h"
#include "sjis_text.h"
#include "text_font.h"

namespace {

alignas(16) char fake_chips[text_message_glyph_limit + 1][16];
u32 chips_made = 0, chips_released = 0, quads = 0;

WqBmrChip* make_chip(const picture_record*, const void* pixels, u32 size) {
    if (!pixels || size != 2048) std::abort();
    return reinterpret_cast<WqBmrChip*>(fake_chips[chips_made++ % (text_message_glyph_limit + 1)]);
}
void release_chip(WqBmrChip*) { ++chips_released; }
s32 draw(u32 type, u32 kind, const void* vertices, u32 count, u32) {
    if (type != 5 || kind != 3 || count != 4) std::abort();
    const auto* v = static_cast<const render_screen_vertex*>(vertices);
    for (u32 i = 0; i < 4; ++i)
        if (!std::isfinite(v[i].x) || !std::isfinite(v[i].y)) std::abort();
    ++quads;
    return 0;
}

const render_calls& calls() {
    static const render_calls table = [] {
        render_calls t = render_calls_engine();
        t.chip_from_picture = make_chip;
        t.release_chip = release_chip;
        t.draw_primitive = draw;
        return t;
    }();
    return table;
}

// Characters of a kept copy, walked by the same rules: line feeds and 3-byte escapes are none.
u32 characters(const char* copy) {
    u32 n = 0;
    for (u64 at = 0, length = std::strlen(copy); at < length;) {
        if (copy[at] == '\n') ++at;
        else if (copy[at] == '$') at += 3;
        else at += sjis_char_size(copy + at, length - at), ++n;
    }
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 4096) return 0;
    render_set_calls(&calls());
    chips_made = chips_released = quads = 0;

    auto text = std::make_unique<char[]>(size);
    std::memcpy(text.get(), data + 1, size - 1);
    text[size - 1] = 0;
    text_set_message(text.get());
    text_set_highlight(data[0] & 15, data[0] >> 4);

    const char* copy = text_message_copy();
    const size_t kept = std::strlen(copy);
    if (kept > text_message_copy_size || std::memcmp(copy, text.get(), kept) != 0) std::abort();
    const u32 count = text_message_texture_count();
    if (count > text_message_glyph_limit || count != characters(copy) || count != chips_made) std::abort();

    (void)text_measure_line_x(copy, 0, 640);
    (void)text_measure_lines_y(copy, 0, 480);
    text_draw_message_window(20, 20, 600, 440);
    if (quads != count) std::abort();

    text_release_message();
    if (chips_released != chips_made || text_message_texture_count() != 0) std::abort();
    render_set_calls(nullptr);
    return 0;
}
