#include "text_font.h"

#include <cstring>

#include "archive_loader.h"
#include "frame_present.h"
#include "model_bank.h"
#include "model_data.h"
#include "picture_texture.h"
#include "render_calls.h"
#include "render_queue.h"
#include "render_replay.h"
#include "sjis_text.h"
#include "text_glyph_models.h"
#include "texture_table.h"
#include "typing_kana_table.h"
#include "wq_kernel.h"

const u32 text_colour_table[8] = {
    0xFF000000u, 0xFF0000FFu, 0xFFFF0000u, 0xFFFF00FFu, 0xFF00FF00u, 0xFF00FFFFu, 0xFFFFFF00u, 0xFFFFFFFFu,
};

namespace {

constexpr u32 side = text_glyph_buffer_side;
constexpr u32 glyph_buffer_bytes = side * side * sizeof(u16);       // 2,048
constexpr u32 glyph_origin = 2;
constexpr u32 glyph_corner_limit = side - font_glyph_side;           // 8: the glyph stays inside
constexpr f32 cell_width = 24.0f;                                    // a full-width character
constexpr f32 line_height = 24.0f;
constexpr f32 quad_side = 32.0f;
constexpr u32 primitive_strip = 5;
constexpr u32 vertex_kind_screen = 3;
constexpr u16 outline_alpha = 0x8000;

// The glyph textures' picture record: 32 x 32 ARGB1555 rows (pixel format 0, layout 9).
constexpr picture_record glyph_record = { 32, 32, 0x0900, 0, 0 };

// The font stays for the whole run once loaded; a static block cannot fail to be had.
alignas(16) u8 font[font_file_size];
bool font_in = false;

alignas(16) u16 glyph_pixels[side * side];
s32 style = 0;
s32 provider_marker = -1;

struct message_state {
    char copy[text_message_copy_size + 1];
    WqBmrChip* textures[text_message_glyph_limit];
    u32 count;
    u32 centring;               // bit 0 each line across, bit 1 the block down
    s32 highlight;
    s32 highlight_colour;
};
constexpr message_state default_message_state() {
    message_state m{};
    m.highlight = -1;
    m.highlight_colour = text_colour_white;
    return m;
}
message_state message = default_message_state();

// The glyph model: one part of one four-vertex strip, 0.875 units square with its top-left
// corner at the origin, textured with the glyph buffer. It lies in the x-z plane, facing +y:
// every drawer turns it a quarter about x, which stands it up facing the view (x right, its
// rows running down -y).
struct char_model_template {
    model_header header;
    model_part_header part;
    model_block_header block;
    model_vertex corners[4];
    u32 end;
};
static_assert(sizeof(char_model_template) == 24 + 80 + 8 + 4 * 32 + 4);
alignas(32) char_model_template char_model{};
constexpr f32 char_model_side = 0.875f;
constexpr s32 char_model_marker_base = s32(text_glyph_entry_offset);
constexpr s32 char_model_record_base = s32(text_glyph_model_first);

// The lowest bit of x marks a whole vertex in a packed stream; the template's are whole.
f32 whole_vertex_x(f32 x) {
    u32 bits;
    std::memcpy(&bits, &x, 4);
    bits |= 1;
    std::memcpy(&x, &bits, 4);
    return x;
}

void set_char_model_corners() {
    char_model_template& m = char_model;
    m.header.size = sizeof m;   // the chain's zero word included
    m.header.flags = 0;
    const f32 half = char_model_side / 2;
    m.header.bounds[0] = half;
    m.header.bounds[1] = 0;
    m.header.bounds[2] = half;
    m.header.bounds[3] = half * 1.5f;
    m.part.pass[0] = model_part_marker;
    for (u32 i = 0; i < 4; ++i) m.part.sphere[i] = m.header.bounds[i];
    m.part.size = sizeof m.block + sizeof m.corners;
    m.block.flags = model_block_strip;
    m.block.count = 4;
    static const f32 corner_xz[4][2] = { { 0, 0 }, { 0, char_model_side }, { char_model_side, 0 },
                                         { char_model_side, char_model_side } };
    static const f32 corner_uv[4][2] = { { 0, 0 }, { 0, 1 }, { 1, 0 }, { 1, 1 } };
    for (u32 i = 0; i < 4; ++i)
        m.corners[i] = { whole_vertex_x(corner_xz[i][0]), 0, corner_xz[i][1], 0, 1, 0, corner_uv[i][0], corner_uv[i][1] };
    m.end = 0;
}

void reset_message_state() { message = default_message_state(); }

// The texture table's provider of glyph models: text_glyph_buffer, with the buffer's size so
// that the table never reads past it.
const void* glyph_provider(const picture_record&, u32* out_size) {
    if (out_size) *out_size = glyph_buffer_bytes;
    return text_glyph_buffer();
}

void put_outlined(u32 at, u32 value) {
    const u16 g = static_cast<u16>(value & 31);
    glyph_pixels[at] = static_cast<u16>(outline_alpha | g << 10 | g << 5 | g);
    // Every neighbour becomes at least opaque: empty ones turn black, the outline. Neighbours
    // past the buffer's edge are left out.
    const s32 row = static_cast<s32>(at / side), column = static_cast<s32>(at % side);
    for (s32 r = row - 1; r <= row + 1; ++r)
        for (s32 c = column - 1; c <= column + 1; ++c)
            if (r >= 0 && c >= 0 && r < s32(side) && c < s32(side) && (r != row || c != column))
                glyph_pixels[r * side + c] |= outline_alpha;
}

u16 ink_pixel(u32 p) {
    if (p < 3) {
        const u16 r = static_cast<u16>((3 - p) * 31 / 3);
        const u16 gb = static_cast<u16>(static_cast<f32>(r) * 0.85f);
        return static_cast<u16>(0x8000 | r << 10 | gb << 5 | gb);
    }
    switch (style) {
    case 4: return 0x801F;
    case 5: return 0xE000;
    case 6: return 0x8018;
    default: return 0x8000;
    }
}

bool ink_style() { return style >= 3 && style <= 7; }

// The code a single byte of a message is drawn as: half-width katakana as their full-width
// kana, ASCII as the kana tables' full-width character; 0 for none.
u32 single_byte_code(u8 b) {
    if (sjis_is_halfwidth_kana(b)) return sjis_halfwidth_kana_to_fullwidth(b);
    if (b & 0x80) return 0;
    const u16 glyph = kana_glyph_from_ascii(static_cast<char>(b));
    char wide[2];
    if (glyph == kana_not_found || kana_glyph_to_sjis(glyph, wide) == wide) return 0;
    return static_cast<u32>(static_cast<u8>(wide[0]) << 8 | static_cast<u8>(wide[1]));
}

// One step of a walk over a message copy: a line feed, a whole escape or a character.
enum class token_kind { end, line_feed, escape, character };
struct token {
    token_kind kind;
    u32 size;
};
token next_token(const char* text, u64 available) {
    if (available == 0 || text[0] == 0) return { token_kind::end, 0 };
    if (text[0] == '\n') return { token_kind::line_feed, 1 };
    if (text[0] == '$') {
        // An escape cut by the end of the text is no escape: the text ends before it.
        if (available < 3 || text[1] == 0 || text[2] == 0) return { token_kind::end, 0 };
        return { token_kind::escape, 3 };
    }
    return { token_kind::character, sjis_char_size(text, available) };
}

// Half-width state after an "$S" escape: only "$SH" turns it on.
bool escape_half_width(const char* escape, bool half) {
    if (escape[1] != 'S') return half;
    return escape[2] == 'H';
}

void draw_quad(f32 x0, f32 y0, f32 x1, f32 y1, f32 u0, f32 v0, f32 u1, f32 v1, u32 colour, WqBmrChip* texture) {
    const render_calls& api = render_api();
    const render_screen_vertex quad[4] = {
        { x0, y0, 0.0f, 1.0f, colour, 0, u0, v0 },
        { x1, y0, 0.0f, 1.0f, colour, 0, u1, v0 },
        { x0, y1, 0.0f, 1.0f, colour, 0, u0, v1 },
        { x1, y1, 0.0f, 1.0f, colour, 0, u1, v1 },
    };
    api.assign_chip_to_stage(0, texture);
    api.draw_primitive(primitive_strip, vertex_kind_screen, quad, 4, 0);
}

// The states of glyph quads and frame cells; the caller puts capability 0 back.
u32 begin_text_states() {
    const render_calls& api = render_api();
    const u32 saved = api.get_cap_state(0);
    api.disable(0);
    api.set_blend_mode(text_blend_mode);
    return saved;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Font and glyphs.

void text_load_font() {
    if (!font_in) {
        void* data = nullptr;
        u32 size = 0;
        if (!hab_load_item_now(archive_sys, font_file_name, &data, &size)) {
            wqTrace("text: %s cannot be loaded; text is drawn without glyphs\n", font_file_name);
        } else if (size != font_file_size) {
            wqTrace("text: %s has %u bytes, not %u; text is drawn without glyphs\n", font_file_name, size, font_file_size);
        } else {
            std::memcpy(font, data, font_file_size);
            font_in = true;
            text_messages_reset();
        }
        if (data) wqReleaseHabItem(data);
    }
    set_char_model_corners();
}

u32 text_font_loaded() { return font_in ? 1 : 0; }

void text_font_forget_for_test() {
    font_in = false;
    std::memset(font, 0, sizeof font);
}

const u8* text_glyph_of_code(u32 code) {
    const s32 index = font_glyph_index(code);
    if (!font_in || index < 0) return nullptr;
    return font + static_cast<u32>(index) * font_glyph_bytes;
}

void text_set_style(s32 value) { style = value; }

void text_clear_glyph_buffer() { std::memset(glyph_pixels, 0, sizeof glyph_pixels); }

void text_render_glyph(u32 row, const u8* glyph, u32 column) {
    if (!glyph || row > glyph_corner_limit || column > glyph_corner_limit) return;
    const bool ink = ink_style();
    for (u32 y = 0; y < font_glyph_side; ++y) {
        for (u32 x = 0; x < font_glyph_side; ++x) {
            const u32 p = (glyph[y * font_glyph_row_bytes + x / 4] >> (6 - 2 * (x % 4))) & 3;
            if (p == 0) continue;
            const u32 at = (row + y) * side + column + x;
            if (ink) {
                glyph_pixels[at] = ink_pixel(p);
            } else {
                static const u32 grey[4] = { 0, 85, 170, 255 };
                put_outlined(at, grey[p]);
            }
        }
    }
}

const u16* text_render_code_glyph(u32 code) {
    style = 0;
    text_clear_glyph_buffer();
    if (const u8* glyph = text_glyph_of_code(code)) text_render_glyph(glyph_origin, glyph, glyph_origin);
    return glyph_pixels;
}

const u16* text_glyph_pixels() { return glyph_pixels; }

const u16* text_glyph_buffer() {
    provider_marker = -1;
    return glyph_pixels;
}

// ---------------------------------------------------------------------------------------
// Glyph models.

s32 text_make_char_model(const char* sjis_char, s32 model_slot, s32 style_word) {
    if (!sjis_char) return -1;
    const char character[2] = { sjis_char[0], sjis_char[0] ? sjis_char[1] : '\0' };
    return text_build_char_model(character, model_slot, style_word);
}

s32 text_build_char_model(const char* sjis_char, s32 model_slot, s32 style_word) {
    text_clear_glyph_buffer();
    style = style_word;
    if (sjis_char) {
        const u32 code = static_cast<u32>(static_cast<u8>(sjis_char[0]) << 8 | static_cast<u8>(sjis_char[1]));
        const u8* glyph = text_glyph_of_code(code);
        if (!glyph) return -1;
        text_render_glyph(glyph_origin, glyph, glyph_origin);
    }
    // Slots outside the glyph models have no glyph texture record: refused before anything changes.
    if (model_slot < char_model_record_base || model_slot >= char_model_record_base + s32(text_glyph_model_count))
        return -1;
    const u32 slot = static_cast<u32>(model_slot);
    if (model_slot_loaded(slot)) model_release(slot);

    set_char_model_corners();
    tex_set_pixel_provider(glyph_provider);
    // The template's one part takes the colour: white, yellow for style 2.
    char_model.part.colour[0] = 1.0f;
    char_model.part.colour[1] = 1.0f;
    char_model.part.colour[2] = 1.0f;
    char_model.part.colour[3] = style_word == 2 ? 0.0f : 1.0f;
    provider_marker = model_slot - char_model_marker_base;
    char_model.part.texture = static_cast<u32>(model_slot - char_model_record_base);
    model_load_now(slot, reinterpret_cast<const u8*>(&char_model), sizeof char_model, glyph_pixels);
    tex_set_pixel_provider(nullptr);
    if (provider_marker == -1) return 0;
    provider_marker = -1;
    return -1;
}

// ---------------------------------------------------------------------------------------
// Messages.

void text_messages_reset() {
    const render_calls& api = render_api();
    for (u32 i = 0; i < message.count && i < text_message_glyph_limit; ++i) {
        if (!message.textures[i]) continue;
        render_replay_forget_chip(message.textures[i]);   // a frame kept for the pause may draw it
        api.release_chip(message.textures[i]);
    }
    reset_message_state();
}

void text_release_message() {
    if (message.count > 0) text_messages_reset();
}

void text_set_message(const char* text) {
    text_release_message();
    std::memset(message.copy, 0, sizeof message.copy);
    message.count = 0;
    if (!text) return;
    const u64 length = std::strlen(text);
    u64 in = 0, out = 0;
    while (message.count < text_message_glyph_limit) {
        const token t = next_token(text + in, length - in);
        if (t.kind == token_kind::end) break;
        if (out + t.size > text_message_copy_size) break;   // what does not fit whole is left out
        if (t.kind == token_kind::character) {
            u32 code = 0;
            if (t.size == 2) code = sjis_code_at(text + in, 2);
            else code = single_byte_code(static_cast<u8>(text[in]));
            text_render_code_glyph(code);
            message.textures[message.count++] = render_api().chip_from_picture(&glyph_record, glyph_pixels, glyph_buffer_bytes);
        }
        std::memcpy(message.copy + out, text + in, t.size);
        out += t.size;
        in += t.size;
    }
}

void text_set_highlight(s32 index, s32 colour_index) {
    message.highlight = index;
    message.highlight_colour = colour_index;
}

f32 text_measure_line_x(const char* text, f32 x, f32 w) {
    if (message.count == 0 || !text) return x;
    const u64 length = std::strlen(text);
    u32 units = 0;
    bool half = false;
    for (u64 at = 0;;) {
        const token t = next_token(text + at, length - at);
        if (t.kind == token_kind::end || t.kind == token_kind::line_feed) break;
        if (t.kind == token_kind::escape) half = escape_half_width(text + at, half);
        else units += (t.size == 2 && !half) ? 2 : 1;
        at += t.size;
    }
    return x + w / 2 - 12.0f * static_cast<f32>(units) / 2;
}

f32 text_measure_lines_y(const char* text, f32 y, f32 h) {
    if (message.count == 0 || !text) return y;
    const u64 length = std::strlen(text);
    u32 lines = 1;
    for (u64 at = 0;;) {
        const token t = next_token(text + at, length - at);
        if (t.kind == token_kind::end) break;
        at += t.size;
        if (t.kind == token_kind::line_feed && at < length) ++lines;
    }
    return y + h / 2 - 12.0f * static_cast<f32>(lines);
}

void text_draw_message(f32 x, f32 y, f32 w, f32 h) {
    if (message.count == 0 || !frame_is_drawn()) return;
    const render_calls& api = render_api();
    const u32 saved = begin_text_states();
    const char* copy = message.copy;
    const u64 length = std::strlen(copy);
    const bool across = (message.centring & 1) != 0;
    f32 pen_x = across ? text_measure_line_x(copy, x, w) : x;
    f32 pen_y = (message.centring & 2) ? text_measure_lines_y(copy, y, h) : y;
    // Every draw starts white and full-width, so a message drawn each frame looks the same
    // each frame whatever escapes its end left set.
    s32 colour = text_colour_white;
    bool half = false;
    u32 next_texture = 0;
    for (u64 at = 0;;) {
        const token t = next_token(copy + at, length - at);
        if (t.kind == token_kind::end) break;
        const char* s = copy + at;
        at += t.size;
        if (t.kind == token_kind::line_feed) {
            pen_y += line_height;
            pen_x = across ? text_measure_line_x(copy + at, x, w) : x;
        } else if (t.kind == token_kind::escape) {
            if (s[1] == '@') {
                const bool digit = s[2] >= '0' && s[2] <= '9';
                colour = digit && s[2] - '0' == message.highlight ? message.highlight_colour : text_colour_white;
            } else if (s[1] == 'C') {
                colour = s[2] & 7;
            } else {
                half = escape_half_width(s, half);
            }
        } else {
            if (next_texture >= message.count) break;
            const f32 scale = (t.size == 1 || half) ? 0.5f : 1.0f;
            WqBmrChip* texture = message.textures[next_texture++];
            draw_quad(pen_x, pen_y, pen_x + quad_side * scale, pen_y + quad_side, 0.0f, 0.0f, 1.0f, 1.0f,
                      text_colour_table[static_cast<u32>(colour) & 7], texture);
            pen_x += cell_width * scale;
        }
    }
    api.set_cap_state(0, saved);
}

void text_draw_message_centred(f32 x, f32 y, f32 w, f32 h) {
    message.centring = 3;
    text_draw_message(x, y, w, h);
}

void text_draw_message_window(f32 x, f32 y, f32 w, f32 h) {
    text_draw_frame(x, y, w, h);
    text_draw_message_centred(x, y, w, h);
}

void text_draw_frame(f32 x, f32 y, f32 w, f32 h) {
    if (!frame_is_drawn()) return;
    WqBmrChip* texture = tex_get_handle(text_frame_texture_entry);
    if (!texture) return;   // the frame's picture is not loaded: as for any sprite, nothing
    const u32 saved = begin_text_states();
    const f32 xs[4] = { x - 16.0f, x, x + w, x + w + 16.0f };
    const f32 ys[4] = { y - 16.0f, y, y + h, y + h + 16.0f };
    static const f32 uv[4] = { 0.0f, 0.25f, 0.75f, 1.0f };
    for (u32 i = 0; i < 9; ++i) {
        const u32 c = i % 3, r = i / 3;
        draw_quad(xs[c], ys[r], xs[c + 1], ys[r + 1], uv[c], uv[r], uv[c + 1], uv[r + 1], 0xFFFFFFFFu, texture);
    }
    render_api().set_cap_state(0, saved);
}

const char* text_message_copy() { return message.copy; }
u32 text_message_texture_count() { return message.count; }
