#include "password_scene.h"

#include <cstdlib>
#include <iterator>

#include "camera_slots.h"
#include "frame_present.h"
#include "frontend_services.h"
#include "game_state.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "layouts.h"
#include "light_faders.h"
#include "matrix_transforms.h"
#include "menu_panels.h"
#include "menu_pictures.h"
#include "model_bank.h"
#include "password_codes.h"
#include "password_pictures.h"
#include "password_unlocks.h"
#include "render_states.h"
#include "resource_queue.h"
#include "save_data.h"
#include "scene_lights.h"
#include "sound_cues.h"
#include "sprites.h"
#include "task_tree.h"
#include "text_font.h"
#include "text_grid.h"
#include "vs_result.h"
#include "wq_kernel.h"

u8 g_password_glyph_dirty[7] = {};
u8 g_password_cursor_dirty = 0;

namespace {

static_assert(sizeof g_password_glyph_dirty == password_entry_chars);

constexpr u32 top_left = 5, centred = 10;
constexpr f32 back_depth = 100.0f, heading_depth = 10.0f, field_depth = 5.0f;
// The shared panel drawer puts its window at depth 0, nearest of all, where it would hide the
// heading and the field: the window is drawn between the backdrop and them instead.
constexpr f32 panel_depth = 50.0f;
constexpr u32 panel = 1;
// The entry's pictures lie on sprite layer 8; the glyph models come after all of them.
constexpr u32 picture_layer = 8, glyph_layer = 9;
constexpr s32 depth_test_off = 8, depth_restore = -1;
constexpr s32 quarter_turn = 0x4000;
constexpr f32 glyph_alpha = 0.99f;
constexpr u8 input_kind_romaji = 0, charset_alphanumeric = 2;
constexpr u8 text_changed = 0x80, char_inserted = 0x02;
const char cursor_glyph[3] = { '\x81', '\x51', 0 };   // the full-width low line

bool leaving = false;   // Escape, or a match's notice done: the scene ends at this frame's end

// A right code says what it opened before the scene leaves: a notice under the field and the
// line in green, for three seconds or until Enter or Escape after its first moments (the
// press that entered the code, held a little long, must not cut it short). The line takes no
// keys meanwhile.
constexpr u32 notice_frames = 180, notice_firm_frames = 20;
u32 notice_left = 0;
s32 notice_code = -1;

// A refused code shakes the line from side to side, in red, dying away over half a second;
// the text stays for editing.
constexpr u32 refusal_frames = 30;
constexpr f32 refusal_swing = 0.12f;   // view units at the start of the shake
u32 refusal_left = 0;

f32 refusal_offset() {
    if (refusal_left == 0) return 0.0f;
    const f32 swing = refusal_swing * f32(refusal_left) / f32(refusal_frames);
    return (refusal_left / 2) % 2 ? swing : -swing;
}

void set_all_glyphs_dirty() {
    for (u8& d : g_password_glyph_dirty) d = 1;
}

void draw_glyph_model(u32 slot, u32 cell, f32 alpha) {
    if (!matrix_push(nullptr)) return;
    matrix_identity();
    matrix_translate(f32(cell) * password_cell_step + password_cell_left + refusal_offset(), password_cell_top,
                     -password_glyph_depth);
    matrix_rotate_x(quarter_turn);
    matrix_scale(password_glyph_scale, password_glyph_scale, password_glyph_scale);
    model_draw_alpha(slot, alpha);
    matrix_pop(1);
}

// One player's key of this frame: Enter checks the line, Escape leaves; every key then goes
// to the line, and a change of its text keeps it to seven characters.
void take_key(u32 player) {
    kana_input_line& line = g_name_input_line;
    const u8 key = key_get_pressed(player);
    if (notice_left > 0) {
        const bool firm = notice_frames - notice_left >= notice_firm_frames;
        if (firm && (key == key_code_enter || key == key_code_escape)) notice_left = 1;
        return;
    }
    if (key == key_code_enter) {
        const s32 index = password_check();
        if (index >= 0) {
            wqTrace("password entry: code %d accepted\n", index);
            password_apply_unlocks(index);
            sound_play_cue(password_cue_accepted);
            notice_code = index;
            notice_left = notice_frames;
        } else {
            wqTrace("password entry: no code matches\n");
            sound_play_cue(password_cue_refused);
            refusal_left = refusal_frames;
        }
    } else if (key == key_code_escape) {
        sound_play_cue(password_cue_stop_effects);
        sound_play_cue(password_cue_back);
        leaving = true;
    }
    const u8 status = kana_input_key(&line, player, kana_input_mode_any);
    if (!(status & text_changed)) return;
    kana_input_truncate(&line, s32(password_entry_chars));
    sound_play_cue((status & char_inserted) ? password_cue_inserted : password_cue_edited);
    set_all_glyphs_dirty();
}

void draw_pictures() {
    for (u32 k = 0; k < 5; ++k)
        sprite_draw_alpha(picture_password_back0 + k, f32(k) * 128.0f, password_back_y, back_depth, 1.0f, 1.0f, 1.0f,
                          top_left);
    render_set_sprite_layer(picture_layer);
    sprite_draw_alpha(picture_password_heading, password_heading_x, password_heading_y, heading_depth, 1.0f, 1.0f,
                      1.0f, top_left);
    sprite_draw_alpha(picture_password_field, password_field_x, password_field_y, field_depth, 1.0f, 1.0f, 1.0f,
                      top_left);
    sprite_draw_all_parts_at_depth(picture_menu_panel, menu_panel_layout(panel), 1.0f, panel_depth);
    if (notice_left > 0 && notice_code >= 0 && u32(notice_code) < std::size(password_notice_pictures)) {
        sprite_draw_alpha(picture_password_notice_heading, password_notice_x, password_notice_heading_y, field_depth,
                          1.0f, 1.0f, 1.0f, centred);
        sprite_draw_alpha(password_notice_pictures[notice_code], password_notice_x, password_notice_line_y,
                          field_depth, 1.0f, 1.0f, 1.0f, centred);
    }
}

// The line's characters, each once its glyph model is built; characters past the seventh are
// never there (the line is cut after every change).
void draw_glyphs() {
    const char* at = g_name_input_line.text;
    const char* end = g_name_input_line.text + sizeof g_name_input_line.text;
    for (u32 i = 0; i < password_entry_chars && at < end && *at; ++i) {
        const u32 bytes = (u8(*at) & 0x80) && at + 1 < end && at[1] ? 2 : 1;
        if (g_password_glyph_dirty[i] && text_render_char_to_slot(password_glyph_first_slot + i, at, bytes)) g_password_glyph_dirty[i] = 0;
        if (!g_password_glyph_dirty[i]) draw_glyph_model(password_glyph_first_slot + i, i, glyph_alpha);
        at += bytes;
    }
}

// The cursor blinks in the cell after the character it stands behind, while that cell is one
// of the seven.
void draw_cursor() {
    const s32 cell = text_grid_cell_of_char(&g_name_input_line, password_grid_width, g_name_input_line.cursor);
    if (cell >= s32(password_entry_chars)) return;
    if (!g_password_cursor_dirty && model_slot_loaded(password_cursor_slot)) {
        const f32 alpha = f32(std::abs(20 - s32(g_scene_timer % 40))) / 20.0f * 0.8f + 0.19f;
        draw_glyph_model(password_cursor_slot, u32(cell), alpha);
    } else if (text_render_glyph_to_slot(password_cursor_slot, cursor_glyph)) {
        g_password_cursor_dirty = 0;
    }
}

} // namespace

void password_scene_step() {
    switch (g_scene_state) {
    case 0: password_scene_setup(); break;
    case 1: password_scene_run(); break;
    default: break;
    }
}

void password_scene_setup() {
    sound_stop_all();
    task_free_all();
    res_release_all();
    res_wait_all_if_pending();
    frame_skip_flip();
    camera_reset_all();
    text_load_font();
    light_params_init(&g_light_state);
    light_params_init(&g_light_state_b);
    light_apply_scene_light1();
    light_apply_scene_light0();
    // A scene change drops the textures of the groups but not their loaded state: a group left
    // loaded by an earlier visit would load nothing and draw nothing. It is unloaded, then loaded.
    res_request_picture_group_unload(picture_password_entry_group_number);
    res_request_picture_group(picture_password_entry_group_number);
    res_wait_all();
    g_scene_timer = 0;
    leaving = false;
    refusal_left = 0;
    notice_left = 0;
    notice_code = -1;
    for (u8& d : g_password_glyph_dirty) d = 0;
    // Built once more by the first frame that draws it.
    g_password_cursor_dirty = text_render_glyph_to_slot(password_cursor_slot, cursor_glyph) ? 1 : 0;
    kana_input_reset(&g_name_input_line);
    g_name_input_line.kind = input_kind_romaji;
    g_name_input_line.charset = charset_alphanumeric;
    sound_play_cue(password_cue_music);
    wqTrace("password entry: open\n");
    g_scene_state += 1;
}

void password_scene_run() {
    g_scene_timer += 1;
    take_key(0);
    take_key(1);
    draw_pictures();
    render_override_depth_func(depth_test_off);
    render_set_model_layer(glyph_layer);
    if (refusal_left > 0) render_set_tint(1.0f, 0.25f, 0.25f);
    else if (notice_left > 0) render_set_tint(0.35f, 1.0f, 0.35f);
    draw_glyphs();
    if (notice_left == 0) draw_cursor();
    if (refusal_left > 0 || notice_left > 0) render_reset_tint();
    if (refusal_left > 0) --refusal_left;
    if (notice_left > 0 && --notice_left == 0) leaving = true;
    render_set_model_layer(0);
    render_override_depth_func(depth_restore);
    render_set_sprite_layer(0);
    if (!leaving) return;
    // Escape too passes the user data to the save: it holds nothing new then.
    save_user_data_if_enabled();
    res_request_picture_group_unload(picture_password_entry_group_number);
    frame_skip_flip();
    scene_goto_next();
}
