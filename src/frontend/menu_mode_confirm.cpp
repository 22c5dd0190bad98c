/*
 * Carries out the mode select's chosen entry. menu_mode_confirm turns the cursor into a code, and
 * menu_mode_start_code then opens a strip, arms a play start, changes the scene or quits. A play
 * entry whose mode is not playable opens a panel instead, which menu_mode_panel_step draws and
 * closes. The cursor is shared by drum and strips, so the drum's position is kept aside while a
 * strip is open.
 */
#include "menu_mode_select.h"

#include "app_shell.h"
#include "credits.h"
#include "frontend_services.h"
#include "game_state.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "menu_panels.h"
#include "menu_mode_pictures.h"
#include "sound_cues.h"
#include "sprites.h"
#include "wq_kernel.h"

u32 g_pair_start_flags[2] = {};

namespace {

constexpr u32 start_bits[2] = { 0x8, 0x80000 };
// The panel's picture centred on the screen, the window frame just outside it.
constexpr f32 panel_x = 320.0f - mode_not_yet_width / 2, panel_y = 240.0f - mode_not_yet_height / 2;
constexpr menu_frame_rect panel_rect = { panel_x - 8.0f, panel_y - 8.0f, panel_x + mode_not_yet_width,
                                         panel_y + mode_not_yet_height };

// The range test relies on the codes from 0 to menu_code_attack_extra all being play entries; a
// new code that is not one must be numbered outside it.
bool is_play_code(u32 code) {
    return code <= menu_code_attack_extra || code == menu_code_mini_game || code == menu_code_doubles ||
           code == menu_code_goal_courses;
}

void open_panel(menu_mode_work& w, u32 code) {
    w.panel_open = 1;
    w.panel_code = u16(code);
    wqTrace("mode select: entry %u (game mode %d) is not ready yet\n", code, menu_mode_game_mode(code));
}

} // namespace

void menu_mode_confirm(menu_mode_work& w) {
    // Player 0 wins when both press start together; a confirm without player 0's start bit counts
    // as player 1's.
    g_start_player = (g_pad_pressed & start_bits[0]) ? 0 : 1;
    w.idle = 0;
    const u8 code = w.list ? menu_list_code_at(*w.list, g_menu_mode_cursor) : 0xFF;
    if (code == 0xFF) return;
    if (code != menu_code_exit) sound_play_cue(menu_cue_confirm);
    menu_mode_start_code(w, code);
}

void menu_mode_start_code(menu_mode_work& w, u32 code) {
    if (g_scene_state == menu_mode_state_drum) {
        g_menu_mode_main_cursor = g_menu_mode_cursor;
        // visible[] turns the cursor's position into the item's index in the main list, and items
        // 1, 3 and 5 open strips. This looks at the cursor and not at code, so on the drum the two
        // must name the same entry.
        const u32 strip = menu_mode_strip_of_main_item(menu_mode_list(menu_list_main).visible[g_menu_mode_cursor & 7]);
        if (strip) {
            g_scene_state = menu_mode_state_strip;
            // Item 0 may be hidden; the search then gives position 0 as well, the first visible
            // entry. With VS Boss hidden, the Attack strip opens on Typing Masters.
            g_menu_mode_cursor = s16(menu_list_find_position(menu_mode_list(strip), 0));
            menu_mode_list_enter(w);
            wqTrace("mode select: strip %u opens\n", strip);
            return;
        }
    }
    if (is_play_code(code)) {
        const s32 mode = menu_mode_game_mode(code);
        // Tested before the start is armed, so a refused entry leaves the game mode, credits and
        // start flags as they were.
        if (!menu_mode_is_playable(mode)) {
            open_panel(w, code);
            return;
        }
        if (code == menu_code_doubles) g_pair_start_flags[0] = g_pair_start_flags[1] = 1;
        g_menu_start_armed = 1;
        credit_set(menu_mode_credits_for_code(code));
        g_game_mode = u32(mode);
        g_area_resume = 0;
        // Adds the starting player's start bit to this frame's presses, so code that reads them
        // later in the frame sees a start from that player.
        if (code == menu_code_vs_characters) g_pad_pressed |= start_bits[g_start_player & 1];
    } else {
        switch (code) {
        case menu_code_rankings:
            rank_screen_entry = 1;
            scene_goto(scene_rank_screens);
            break;
        case menu_code_options:
            rank_screen_entry = 1;
            scene_goto(scene_options);
            break;
        case menu_code_password: scene_goto(scene_password); break;
        case menu_code_network: scene_goto(scene_pass_through); break;
        case menu_code_exit:
            // Exit on a strip goes back to the drum, at the position saved when the strip opened.
            // The return skips the last-code record below, since nothing was started.
            if (g_scene_state == menu_mode_state_strip) {
                g_scene_state = menu_mode_state_drum;
                g_menu_mode_cursor = g_menu_mode_main_cursor;
                menu_mode_list_enter(w);
                sound_play_cue(menu_cue_confirm);
                return;
            }
            app_quit_without_asking();
            break;
        default: return;   // the strip openers have no action of their own
        }
    }
    g_mode_select_last_code = u16(code);
    key_set_reset_count(30);
}

void menu_mode_panel_step(menu_mode_work& w) {
    // Only the backdrop under the panel, so that nothing of the menu stands in front of the
    // frame.
    if (g_scene_state == menu_mode_state_strip) menu_mode_sub_draw_backdrop();
    else menu_mode_draw_ring_backdrop();
    sprite_draw(picture_mode_not_yet, panel_x, panel_y, 3.0f, 1.0f, 1.0f, 0, 0);
    menu_draw_frame(panel_rect);
    if (!(g_pad_pressed & (menu_pad_confirm | menu_pad_back))) return;
    w.panel_open = 0;
    sound_play_cue(menu_cue_back);
    // A strip's confirm made its cursor a list position: lay the strip out again around it.
    menu_mode_list_enter(w);
}
