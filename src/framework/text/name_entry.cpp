#include "name_entry.h"

#include <cstring>

#include "frontend_services.h"
#include "keyboard_input.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "name_entry_pictures.h"
#include "render_calls.h"
#include "render_states.h"
#include "resource_queue.h"
#include "sound_cues.h"
#include "sprites.h"
#include "typing_kana_table.h"
#include "typing_matcher.h"
#include "wq_kernel.h"

u32 g_name_entry_flags = 0;
u8 g_name_entry_cursor_ready = 0;
kana_input_line g_name_entry_line;
u32 g_name_entry_variant = 0;

namespace {

u8 g_rebuild[name_entry_chars];
constexpr int kPanelCap = 1;   // the capability the panel's models draw with
const char kUnderscore[3] = { '\x81', '\x51', 0 };   // the full-width low line
// The dialog lies over everything of the screen that opened it (the tally's columns, a best-times
// table): its sprites and glyphs are queued on a layer drawn after the screens' own, and pass the
// depth test wherever the screen's nearer text was drawn. Within the layer the dim, the panel and
// the panel's text keep their order by depth.
constexpr u32 kDialogLayer = 13;
constexpr u32 kDepthAlways = 0x700;   // sprite flags: depth function index 7
constexpr s32 kDepthFuncAlways = 8;   // the renderer's value for the glyph models
bool empty_refused = false;   // a first Enter on an empty name has been refused

// The bytes of the character at text: 2 for a lead byte with a trail byte, else 1; 0 at the end.
u32 char_bytes(const char* text) {
    const u8 b = static_cast<u8>(text[0]);
    if (!b) return 0;
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    return lead && text[1] ? 2 : 1;
}

void draw(u32 picture, name_entry_place at, f32 depth, f32 alpha, u32 flags) {
    sprite_draw_alpha(picture, at.x, at.y, depth, 1.0f, 1.0f, alpha, flags | kDepthAlways);
}

}  // namespace

void text_open_name_entry() {
    for (u8& r : g_rebuild) r = 1;
    res_request_picture_group(picture_name_entry_group_number);
    res_wait_all();
}

void text_close_name_entry() {
    for (u32 i = 0; i < name_entry_chars; ++i)
        if (model_slot_loaded(name_entry_first_slot + i)) model_release(name_entry_first_slot + i);
    if (model_slot_loaded(name_entry_cursor_slot)) model_release(name_entry_cursor_slot);
    res_request_picture_group_unload(picture_name_entry_group_number);
    res_wait_all();
}

void text_begin_name_entry() {
    g_name_entry_flags = 0;
    empty_refused = false;
    text_open_name_entry();
    g_name_entry_cursor_ready = text_render_glyph_to_slot(name_entry_cursor_slot, kUnderscore) ? 1 : 0;
    kana_input_reset(&g_name_entry_line);
    g_name_entry_line.kind = g_typing_input_mode != 'A' ? 1 : 0;
}

void text_end_name_entry(char* out, u32 out_size) {
    if (out && out_size) kana_copy_chars(out, out_size, g_name_entry_line.text, s32(name_entry_chars));
    text_close_name_entry();
}

void text_cancel_name_entry() { text_close_name_entry(); }

void text_name_char_offset(u32 n, f32* x, f32* y) {
    if (x) *x = static_cast<f32>(n) * name_entry_char_step + name_entry_char_left;
    if (y) *y = name_entry_char_top;
}

u32 name_entry_slot_marked(u32 n) { return n < name_entry_chars ? g_rebuild[n] : 0; }

void text_draw_name_entry(const char* name, u32 variant, f32 alpha) {
    const render_calls& api = render_api();
    api.set_cap_state(kPanelCap, 1);
    const u32 sprite_layer = g_render.sprite_layer, model_layer = g_render.model_layer;
    render_set_sprite_layer(kDialogLayer);
    render_set_model_layer(kDialogLayer);
    render_override_depth_func(kDepthFuncAlways);
    sprite_draw_alpha(picture_name_entry_dim, 0.0f, 0.0f, name_entry_dim_depth, name_entry_dim_scale_x, name_entry_dim_scale_y, 0.5f,
                      5 | kDepthAlways);
    draw(picture_name_entry_panel, name_entry_panel_centre, name_entry_panel_depth, alpha, 10);
    draw(picture_name_entry_label, name_entry_label_at, name_entry_label_depth, alpha, 5);
    const u32 flags = g_name_entry_flags;
    if (!(flags & 0x60) && (flags & 0x01)) {
        draw(picture_name_entry_heading, name_entry_heading_at, name_entry_text_depth, alpha, 5);
        const u32 hint = flags & 0x02 ? picture_name_entry_alt_hint : picture_name_entry_hint;
        draw(hint, name_entry_hint_at, name_entry_text_depth, alpha, 5);
        draw(flags & 0x08 ? picture_name_entry_lit_underline : picture_name_entry_underline, name_entry_underline_at,
             name_entry_text_depth, alpha, 5);
        // Variant 11's prompt is the key hint's own picture: drawn twice it reads "ENTER OK" twice.
        const u32 prompt = picture_name_entry_prompt0 + variant;
        if (prompt != hint) draw(prompt, name_entry_prompt_at, name_entry_text_depth, alpha, 5);
    } else if (flags & 0x60) {
        if (flags & 0x20) draw(picture_name_entry_question, name_entry_question_at, name_entry_text_depth, alpha, 5);
        if (flags & 0x40) draw(picture_name_entry_question_alt, name_entry_question_alt_at, name_entry_text_depth, alpha, 5);
        draw(picture_name_entry_yes, name_entry_yes_at, name_entry_text_depth, alpha, 5);
        draw(picture_name_entry_no, name_entry_no_at, name_entry_text_depth, alpha, 5);
        draw(picture_name_entry_marker, variant ? name_entry_marker_yes_at : name_entry_marker_no_at, name_entry_text_depth, alpha, 5);
    }
    if ((flags & 0x21) && name) {
        const char* at = name;
        for (u32 i = 0; i < name_entry_chars; ++i) {
            const u32 bytes = char_bytes(at);
            if (!bytes) break;
            if (g_rebuild[i] && text_render_char_to_slot(name_entry_first_slot + i, at, bytes)) g_rebuild[i] = 0;
            at += bytes;
            const u32 slot = name_entry_first_slot + i;
            if (g_rebuild[i] || !model_slot_loaded(slot) || !matrix_push(nullptr)) continue;
            matrix_identity();
            if (u8* model = model_get_handle(slot)) model_set_colour(model, 0.392f, 0.471f, 0.627f);
            f32 x = 0, y = 0;
            text_name_char_offset(i, &x, &y);
            matrix_translate(x, y, -name_entry_glyph_depth);
            matrix_rotate_x(16384);
            matrix_scale(name_entry_glyph_scale, name_entry_glyph_scale, name_entry_glyph_scale);
            model_draw_alpha(slot, 0.99f);
            matrix_pop(1);
        }
    }
    render_override_depth_func(-1);
    render_set_model_layer(model_layer);
    render_set_sprite_layer(sprite_layer);
    api.set_cap_state(kPanelCap, 0);
}

u32 text_name_entry_step(u32 player, u32) {
    if (key_get_pressed(player) == key_code_enter) {
        if (g_name_entry_line.text[0] || empty_refused) return 1;
        sound_play_cue(name_entry_cue_refused);
        empty_refused = true;
    }
    g_name_entry_flags |= 0x01;
    const kana_input_line before = g_name_entry_line;
    kana_input_key(&g_name_entry_line, player, kana_input_mode_any);
    kana_input_truncate(&g_name_entry_line, s32(name_entry_chars));
    // The line as it changes, for a reader of the trace to know when a name is in.
    if (std::strncmp(before.text, g_name_entry_line.text, sizeof before.text) != 0)
        wqTrace("name entry: \"%s\"\n", g_name_entry_line.text);
    // Characters from the first one that changed need their glyphs again.
    u32 first = 0;
    while (first < kana_input_text_size && before.text[first] == g_name_entry_line.text[first] && before.text[first]) ++first;
    const char* at = g_name_entry_line.text;
    for (u32 i = 0; i < name_entry_chars; ++i) {
        const u32 bytes = char_bytes(at);
        if (u32(at - g_name_entry_line.text) + bytes > first || bytes == 0) g_rebuild[i] = 1;
        at += bytes;
    }
    text_draw_name_entry(g_name_entry_line.text, g_name_entry_variant, 1.0f);
    return 0;
}
