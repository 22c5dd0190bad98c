// Word panel frame, lock corners and glyph models. Glyph id arrays hold 64 slots: every walk
// over them stops there, whatever the text's length or the panel's width says.
#include "panel_frame.h"

#include <cstring>

#include "framework_services.h"
#include "game_state.h"
#include "model_bank.h"
#include "model_data.h"
#include "panel_layout.h"
#include "resource_queue.h"
#include "text_font.h"
#include "typing_matcher.h"
#include "word_panels.h"

u8 g_panel_two_lines = 0;
f32 g_panel_fade = 1.0f;

namespace {

// Item kinds 0 and 13 have no model.
const u32 item_model_table[item_model_kinds] = {
    0,    7141, 7133, 7142, 7129, 7140, 7130, 7125, 7126, 7124, 7136,
    7131, 7135, 0,    7139, 7138, 7143, 7128, 7134, 7132, 7123, 7127,
};

// Until target_set_glyph_slot_count is called this is 0, and the cycle hands out the first id
// every time.
s32 glyph_slot_last = 0;     // the cycle's last index (count - 1)
s32 glyph_slot_index = 0;    // index of the next id

constexpr f32 placement_unit = 0.1f;

// Replaces the current matrix instead of adding to it, so callers push before it and pop after
// their draw.
void place(const hud_placement& p) {
    matrix_identity();
    matrix_translate(placement_unit * p.x, placement_unit * p.y, placement_unit * p.z);
}

// The colour stays on the shared bank model until the next paint, so a model drawn in two colours
// has to be painted again between the draws.
void paint(u32 model, f32 r, f32 g, f32 b) { model_set_colour(model_get_handle(model), r, g, b); }

// Captions are two-byte text throughout, so characters are bytes halved; the length limit keeps
// the count bounded.
u32 caption_chars(const word_target& t) {
    return t.prompt.caption ? u32(strnlen(t.prompt.caption, word_copy_text_size) / 2) : 0;
}

// Builds the pending glyphs among the first `chars` slots; a failed one stays pending.
void build_pending(s32* slots, const char* text, u32 chars, s32 size) {
    // A slot holds 0 for no glyph, a negative id for one still to be built and the positive id
    // once it is. Slot -7725 asks for model 7725 and turns to 7725 when the build returns 0;
    // otherwise it stays negative and the next refresh tries again.
    if (!text) return;
    if (chars > word_glyph_slots) chars = word_glyph_slots;
    for (u32 k = 0; k < chars; ++k) {
        if (slots[k] >= 0) continue;
        if (text_make_char_model(text + 2 * k, -slots[k], size) == 0) slots[k] = -slots[k];
    }
}

// A corner spinning about y, tilted about z to point outwards.
void corner_draw(const hud_placement& p, f32 x, f32 y, s32 z_turn, f32 c) {
    matrix_push(nullptr);
    matrix_identity();
    matrix_translate(placement_unit * x, placement_unit * y, placement_unit * p.z);
    matrix_rotate_z(z_turn);
    // With 65536 to a turn, 546 a frame is one turn in about 120 frames. The product is unsigned,
    // so it wraps at a whole number of turns and the spin does not jump.
    matrix_rotate_y(s32(546u * g_frame_count));
    matrix_scale(c, c, c);
    model_draw(panel_lock_corner_model);
    matrix_pop(1);
}

} // namespace

void panel_part_draw(const hud_placement* placement, u32 model) {
    if (!placement) return;
    const hud_placement& p = *placement;
    render_override_cull(1);
    matrix_push(nullptr);
    place(p);
    matrix_scale(placement_unit * p.scale_x * p.scale, placement_unit * p.scale_y * p.scale, placement_unit * p.scale);
    // Only a fading panel takes the alpha path; at full fade the frame pieces are drawn opaque,
    // while panel_glyph_draw uses alpha at any fade.
    if (g_panel_fade < 1.0f) model_draw_alpha(model, g_panel_fade);
    else model_draw(model);
    matrix_pop(1);
    render_override_cull(-1);
}

void panel_glyph_draw(const hud_placement* placement, u32 model) {
    if (!placement) return;
    const hud_placement& p = *placement;
    matrix_push(nullptr);
    place(p);
    matrix_rotate_x(16384);
    matrix_scale(placement_unit * p.scale_x * p.scale, placement_unit * p.scale_y * p.scale, placement_unit * p.scale);
    model_draw_alpha(model, g_panel_fade);
    matrix_pop(1);
}

void panel_frame_draw(hud_placement* placement, s32 width) {
    if (!placement) return;
    hud_placement& p = *placement;
    p.scale_x = p.scale_y = 1.0f;
    // The clamp multiplies the scale by the depth outside its middle band, so it must run once per
    // placement: at z -80 and the normal word size one call doubles the scale and a second would
    // double it again. Corners drawn after the frame therefore go through panel_lock_corners_fit,
    // which does not clamp.
    hud_panel_clamp_to_screen(&p, width);
    const f32 w = f32(width);
    if (p.z != 0) {
        // The frame's width in pixels, with 30 for its ends; z is negative in front of the eye,
        // hence -p.z. A panel measuring 800 has its scale multiplied by 0.8. rect_at in the layout
        // repeats this sum, and the two must agree or panels are kept apart at places where they
        // are not drawn.
        const f32 on_screen = 30 + p.scale * (w - 2) * g_focal_scale / -p.z;
        if (on_screen > 640) p.scale = p.scale * 640 / on_screen;
    }

    // Green when the enemy is near, blue when far; blinking once it is at the player.
    f32 r, g, b;
    // Bit 2 of the frame counter gives four frames on and four off.
    const bool blink = (g_frame_count & 4) != 0;
    // The parameter is the target's distance factor. At 1 the colour is (0, 0.392, 1), at 0.01
    // nearly pure green; below that it blinks red and yellow, and below -1000 yellow and white.
    if (p.parameter >= 0.01f) r = 0, g = 1 - 0.608f * p.parameter, b = p.parameter;
    else if (p.parameter >= -1000) r = 1, g = blink ? 1.0f : 0.0f, b = 0;
    else r = 1, g = 1, b = blink ? 1.0f : 0.0f;
    for (u32 row = 0; row < 3; ++row)
        for (u32 col = 0; col < 3; ++col)
            if (row != 1 || col != 1) paint(panel_frame_models[row][col], r, g, b);

    // The loop uses the placement as scratch for each piece. It is put back at the end, so the
    // caller gets the clamped centre and scale, not the last corner's.
    const hud_placement kept = p;
    const f32 s = p.scale;
    // Distance between the outer columns' centres: 10 characters at scale 1 give 8, so the columns
    // stand at x - 4, x and x + 4.
    const f32 span = (w - 2) * s;
    const f32 left = p.x - span / 2;
    const f32 h = g_panel_two_lines ? 1.3f : 1.0f;
    const f32 rows_y[3] = {
        kept.y - s - (g_panel_two_lines ? 0.65f * s : 0.0f),
        kept.y - s - (g_panel_two_lines ? 0.65f * s : 0.0f) - h * s,
        kept.y - s - (g_panel_two_lines ? 0.65f * s : 0.0f) - 2 * h * s,
    };
    const f32 cols_x[3] = { left, left + span / 2, left + span };
    for (u32 row = 0; row < 3; ++row) {
        for (u32 col = 0; col < 3; ++col) {
            p.x = cols_x[col];
            p.y = rows_y[row];
            const bool middle_col = col == 1, middle_row = row == 1;
            if (middle_col && middle_row) {
                // Corners keep a fixed size and only the pieces between them stretch: for 10
                // characters on one line the centre gets 1.96 by 0.65, and the top and bottom
                // edges 4.47 wide.
                p.scale_x = ((w - 0.5f) * 0.5f - 0.08f * w - 0.03f) * 0.5f;
                p.scale_y = (h + 0.3f) * 0.5f;
            } else if (middle_col) {
                p.scale_x = (w - 1) * 0.5f - 0.03f;
                p.scale_y = 0.25f;
            } else {
                p.scale_x = 0.25f;
                p.scale_y = middle_row ? h + 0.25f : 0.25f;
            }
            panel_part_draw(&p, panel_frame_models[row][col]);
        }
    }
    p = kept;
}

void panel_lock_corners_draw(const hud_placement* placement, f32 dx, f32 dy, u32 lock_flags) {
    if (!placement || !(lock_flags & (target_flag_locked_p0 | target_flag_locked_p1))) return;
    const hud_placement& p = *placement;
    const bool both = (lock_flags & target_flag_locked_p0) && (lock_flags & target_flag_locked_p1);
    const bool left_red = (lock_flags & target_flag_locked_p0) != 0;
    // Player 0 alone gives red on both sides, player 1 alone blue on both, and the two together
    // red left and blue right.
    const bool right_red = left_red && !both;
    const f32 c = 0.075f * p.scale;
    const f32 dy_low = g_panel_two_lines ? 1.3f * dy : dy;
    auto colour = [](bool red) { paint(panel_lock_corner_model, red ? 1.0f : 0.0f, 0.0f, red ? 0.0f : 1.0f); };
    colour(left_red);
    // The tilts are 225, 315, 135 and 45 degrees for upper left, lower left, upper right and lower
    // right.
    corner_draw(p, p.x - dx, p.y + dy, 40960, c);
    corner_draw(p, p.x - dx, p.y - dy_low, 57344, c);
    colour(right_red);
    corner_draw(p, p.x + dx, p.y + dy, 24576, c);
    corner_draw(p, p.x + dx, p.y - dy_low, 8192, c);
}

void panel_lock_corners_fit(const hud_placement* placement, s32 width, u32 lock_flags) {
    if (!placement) return;
    const f32 s = placement->scale;
    panel_lock_corners_draw(placement, (f32(width) + 0.2f) * s * 0.5f, 2.1f * s, lock_flags);
}

void panel_lock_corners_clamped(hud_placement* placement, s32 width, u32 lock_flags) {
    if (!placement) return;
    placement->scale_x = placement->scale_y = 1.0f;
    hud_panel_clamp_to_screen(placement, width);
    panel_lock_corners_fit(placement, width, lock_flags);
}

f32 glyph_metric(const char* text, u32 which) {
    if (!text) return which == 0 ? 0.4f : 0.0f;
    const u32 code = u32(u8(text[0])) << 8 | u8(text[1]);
    if (code < 0x8260 || code > 0x829A) return which == 0 ? 0.4f : 0.0f;
    // Full-width Latin letters: capitals (and the seven codes between Z and a) are wider;
    // I, i, j and l are narrow and start further in.
    const bool narrow = code == 0x8289 || code == 0x828A || code == 0x828C;
    const bool inset = narrow || code == 0x8268;
    if (which != 0) return inset ? 0.2f : 0.0f;
    if (code <= 0x8280) return 0.9f;
    return narrow ? 0.6f : 0.8f;
}

f32 glyph_row_width(const char* text) {
    if (!text) return 0;
    f32 sum = 0;
    // Stops at a zero in either byte, so an odd last byte is neither counted nor stepped over.
    for (const char* c = text; c[0] && c[1]; c += 2) sum += glyph_metric(c, 0) - glyph_metric(c, 1);
    return sum;
}

void panel_item_model_draw(const hud_placement* placement, s32 item_kind) {
    if (!placement) return;
    // Negative kinds are caught before the cast, which would turn them into huge numbers.
    const u32 model = item_kind >= 0 ? item_model_of_kind(u32(item_kind)) : 0;
    if (model == 0) return;
    const hud_placement& p = *placement;
    light_apply_custom(0.75f, 8192, 57343, 1.0f, 1.0f, 1.0f);
    light_set_ambient4(1.0f, 0.75f, 0.75f, 0.75f);
    const f32 c = 0.075f * p.scale;
    matrix_push(nullptr);
    matrix_identity();
    matrix_translate(placement_unit * p.x, placement_unit * p.y + 3 * c, placement_unit * p.z);
    // One turn in about 180 frames.
    matrix_rotate_y(s32(364u * g_frame_count));
    matrix_scale(c, c, c);
    model_draw(model);
    matrix_pop(1);
    light_apply_scene_light0();
}

void panel_caption_glyphs_draw(hud_placement* placement, const word_target* target) {
    if (!placement) return;
    hud_placement& p = *placement;
    render_set_lights_off(1);
    // Larger z is nearer the eye, so the row stands just in front of what was drawn at this depth.
    // The caller's placement keeps this and the changes to x and scale below.
    p.z += 0.01f;
    p.scale_x = p.scale_y = 1.0f;
    if (target && target->prompt.caption) {
        const f32 g = 1.6f * p.scale;
        p.scale = g;
        // Bytes less two, that is twice the gaps between glyphs. Five characters give 8: the row
        // starts 1.4625 g left and, at 0.75 g a step, ends 1.5375 g right.
        const f32 n = f32(strnlen(target->prompt.caption, word_copy_text_size)) - 2;
        p.x -= (0.5f * n - 0.1f) * 0.375f * g;
        p.alpha = 1.0f;
        const u32 slots = target->panel_width < 0 ? 0 : u32(target->panel_width);
        for (u32 i = 0; i < slots && i < word_glyph_slots; ++i) {
            // A glyph still pending is skipped, but x moves on all the same, so the others stay in
            // place.
            if (target->caption_glyphs[i] > 0) panel_glyph_draw(&p, u32(target->caption_glyphs[i]));
            p.x += 0.75f * g;
        }
    }
    render_set_lights_off(0);
}

s32 panel_width_for_caption(const word_target& target, u32 caption_chars, s32 width) {
    if (!(target.flags & target_flag_minigame)) return width;
    // A caption glyph takes 1.2 of the frame's units (a letter 0.75), rounded up; the row
    // stands half a glyph right of the frame's middle, so three units of room, not two.
    const s32 caption = s32((12 * caption_chars + 9) / 10) + 3;
    return caption > width ? caption : width;
}

void target_panel_refresh(word_target* target) {
    if (!target || !target->prompt.caption) return;
    const actor* a = target_actor(target);
    if (!a || !(a->flags & actor_alive)) return;
    const bool kana = g_typing_input_mode == 'K';
    const u32 chars = caption_chars(*target);
    s32 n = s32(chars), m;
    char reading[typing_text_capacity] = {};
    u32 reading_chars = 0;
    if (kana) {
        // The hiragana lives in a buffer the next call overwrites: keep a copy.
        const char* r = typing_prompt_text(&target->prompt);
        // One byte short of the zeroed buffer, so the copy is always terminated.
        const u32 bytes = u32(strnlen(r, sizeof reading - 1));
        std::memcpy(reading, r, bytes);
        reading_chars = bytes / 2;
        m = s32(reading_chars) + 4;
    } else {
        m = target->prompt.text_length;
        // A caption of 4 characters over 4 letters counts as 6 and gives a width of 8.
        if (n >= 4 && n == m) n += 2;
    }
    s32 width = panel_width_for_caption(*target, chars, (n > m ? n : m) + 2);
    if (kana && target->prompt.text_length == 1 && !(target->flags & target_flag_minigame)) width = 3;
    // The width only grows, so a repeated refresh never shrinks a panel.
    if (width > target->panel_width) target->panel_width = width;

    if (!(target->word_flags & word_flag_no_caption_glyphs))
        build_pending(target->caption_glyphs, target->prompt.caption, chars, 2);
    if (kana) build_pending(target->kana_glyphs, reading, reading_chars, 1);
}

void target_set_glyph_slot_count(s32 count) {
    glyph_slot_last = count > 0 ? count - 1 : 0;
    // An index beyond a shortened cycle starts again at the first id.
    if (glyph_slot_index > glyph_slot_last) glyph_slot_index = 0;
}

s32 target_glyph_slot_take() {
    // Nothing checks whether an id is still in use: with a count of 3 the fourth call returns 7721
    // again, so the count must cover the glyphs alive at one time.
    const s32 id = glyph_slot_first + glyph_slot_index;
    glyph_slot_index = glyph_slot_index >= glyph_slot_last ? 0 : glyph_slot_index + 1;
    return id;
}

void panel_glyph_model_flags(u32 model, u32 flag) {
    // Waiting comes before the handle is fetched, so the flags are set on loaded data.
    res_wait_all();
    u8* data = model_get_handle(model);
    model_parts_set_top_bits(data);
    if (flag == 0) model_parts_set_flag_100000(data);
    else model_parts_set_flag_2000(data);
}

void hud_texture_chain_reset(u32 model) {
    u8* data = model_get_handle(model);
    if (!data) return;
    for (model_part_header* part = model_first_part(data); part; part = model_next_part(part))
        part->second_colour = 0;
}

u32 item_model_of_kind(u32 kind) { return kind < item_model_kinds ? item_model_table[kind] : 0; }

void target_panel_models_prepare() {
    for (const auto& row : panel_frame_models)
        for (u32 model : row) panel_glyph_model_flags(model, 1);
    // Codes without a letter model give 0 and are skipped.
    for (u32 c = 0; c < panel_letter_code_count; ++c)
        if (const u32 model = panel_letter_model(u8(c))) panel_glyph_model_flags(model, 1);
    paint(panel_frame_models[1][1], 0.0f, 0.0f, 0.0f);
    // The resets below do not wait for the resource queue themselves; they rely on the flag calls
    // above having done so.
    hud_texture_chain_reset(panel_lock_corner_model);
    for (u32 model = 7463; model <= 7483; ++model) hud_texture_chain_reset(model);
    hud_texture_chain_reset(7073);
    hud_texture_chain_reset(7081);
    hud_texture_chain_reset(7431);
    for (u32 c = 0; c < panel_letter_code_count; ++c)
        if (const u32 model = panel_letter_model(u8(c))) hud_texture_chain_reset(model);
}
