// The ranking screens' category menu (scene 17, state 1).
#include "rank_screens.h"

#include "frame_present.h"
#include "frontend_services.h"
#include "game_state.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "menu_panels.h"
#include "menu_pictures.h"
#include "rank_draw.h"
#include "rank_screen_pictures.h"
#include "rank_screen_sets.h"
#include "render_states.h"
#include "resource_queue.h"
#include "sound_cues.h"
#include "sprites.h"

// Shared by rank_menu_build and rank_menu_step: the first count entries of offered hold category
// numbers, and cursor runs from 0 to count, where count itself stands for the exit line.
rank_menu_state g_rank_menu = {};

namespace {

// A key counts from either half of the pad word, so the bit is tested as it is and again 16 places
// up; it must lie in the low 16 bits.
constexpr u32 both(u32 bit) { return bit | bit << 16; }
constexpr u32 key_up = both(pad_bit_up), key_down = both(pad_bit_down);
constexpr u32 key_confirm = both(pad_bit_enter), key_back = both(pad_bit_escape);

constexpr u32 cue_move = 0xA9, cue_confirm = 0x121A9, cue_back = 0x500A9;
constexpr u32 menu_panel = 1;
constexpr f32 backdrop_depth = 200.0f, panel_depth = 100.0f;
constexpr u32 text_flags = rank_text_centred | 0x81, text_flags_cursor = text_flags | rank_text_red | rank_text_front;
// Counted in 16-pixel cells, as the text flags lack rank_text_pixels: line i stands at y = 16 x (5
// + 2i), that is 80, 112, 144.
constexpr f32 first_line_row = 5.0f;
constexpr f32 exit_y = 444.0f;

// The two picture groups' unloads are requests, so the wait comes after them and before the change
// of scene.
void leave_scene() {
    rank_screen_release(rank_entry_menu, 1);
    res_request_picture_group_unload(rank_backdrop_group);
    res_request_picture_group_unload(picture_rank_screen_group_number);
    res_wait_all();
    frame_skip_flip();
    scene_goto_next();
}

} // namespace

void rank_screen_backdrop() {
    // Tiles of a group that is not loaded draw nothing (sprite_draw checks the group).
    for (u32 row = 0; row < 4; ++row)
        for (u32 column = 0; column < 5; ++column)
            sprite_draw(rank_backdrop_tile0 + row * 5 + column, f32(column * 128), f32(row * 128), backdrop_depth, 1.0f,
                        1.0f, 0, 0);
    rank_screen_window();
}

void rank_screen_window() {
    // The shared panels lie at depth 0, in front of everything: the screens' window goes
    // between the backdrop and what they show.
    sprite_draw_all_parts_at_depth(picture_menu_panel, menu_panel_layout(menu_panel), 1.0f, panel_depth);
}

// Packs the offered categories in rising order, so a line's index and its category number differ
// once one is left out. The clearing also puts the cursor back on the first line.
void rank_menu_build() {
    g_rank_menu = {};
    for (u32 c = 0; c < rank_category_count; ++c)
        if (rank_category_offered(c)) g_rank_menu.offered[g_rank_menu.count++] = u8(c);
}

void rank_menu_step() {
    rank_menu_state& m = g_rank_menu;
    if (m.count > rank_category_count) m.count = rank_category_count;
    if (m.cursor > m.count) m.cursor = 0;
    rank_screen_backdrop();
    sprite_draw(picture_rank_menu_title, 344.0f, 16.0f, 1.0f, 1.0f, 1.0f, 0, 0);
    for (u32 i = 0; i < m.count; ++i)
        rank_menu_text_draw(i == m.cursor ? text_flags_cursor : text_flags, 0, rank_category_name(m.offered[i]), 0.0f,
                            first_line_row + 2.0f * f32(i));
    // Taken before the keys are read, so confirm acts on the line drawn red in this frame.
    const bool on_exit = m.cursor == m.count;
    if (on_exit) render_set_tint(1.0f, 0.0f, 0.0f);
    constexpr u32 centred = 0xA;
    sprite_draw(picture_rank_menu_exit, 320.0f, exit_y, on_exit ? 0.9f : 1.0f, 1.0f, 1.0f, 0,
                on_exit ? centred | tex_flag_tint : centred);
    render_set_tint(1.0f, 1.0f, 1.0f);

    const u32 pressed = g_pad_pressed;
    if (pressed & key_up) {
        // With 3 categories, up from 0 goes to 3, the exit, and down from there goes back to 0.
        m.cursor = m.cursor == 0 ? m.count : m.cursor - 1;
        sound_play_cue(cue_move);
    } else if (pressed & key_down) {
        m.cursor = m.cursor >= m.count ? 0 : m.cursor + 1;
        sound_play_cue(cue_move);
    } else if (pressed & key_confirm) {
        sound_play_cue(cue_confirm);
        if (on_exit) {
            leave_scene();
            return;
        }
        // The cursor is below count here, as the exit has returned above. rank_page_step subtracts
        // the same base to get the category back.
        const u32 state = rank_first_page_state + m.offered[m.cursor];
        g_scene_state = state;
        rank_screen_load(state, 0);
        rank_trace_forget();
    } else if (pressed & key_back) {
        sound_play_cue(sound_cue_stop_all);
        sound_play_cue(cue_back);
        leave_scene();
    }
}
