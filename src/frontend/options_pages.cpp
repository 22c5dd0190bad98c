/*
 * Supplies the main and game pages' row functions and the menu tables of all three options pages.
 * A page function copies its table into g_options_page and runs the task tree at g_options_root.
 * Row functions draw their value, if they have one, and return unless the cursor is on their row
 * with the right button pressed. Game settings are edited in g_options_work, between
 * options_load_game, which fills it from the user data, and options_commit_game, which writes it
 * back.
 */
#include <cstring>

#include "frontend_services.h"
#include "game_state.h"
#include "keyboard_input.h"
#include "options_pictures.h"
#include "options_screen.h"
#include "save_data.h"
#include "sound_cues.h"
#include "sprites.h"
#include "task_tree.h"
#include "user_data.h"

namespace {

// The user data's mark for free play. The working copy holds it as 0, and loading and committing
// translate between the two.
constexpr u8 credit_free_play = 255;
// Off is written as 4, though any value other than 0 is shown as Off.
constexpr s8 violence_off = 4;

// User data offsets of the game page's values.
enum : u32 {
    offset_difficulty = 0,
    offset_lives = 1,
    offset_violence = 3,
    offset_input_method = 5,
    offset_word_size = 7,
    offset_setting_8 = 8,
    offset_credit = 12,
};

// The row is the item's index in its page's table, so moving an entry means changing the number
// its function passes here.
bool confirm_on(s32 row) {
    return g_options_work[options_cursor] == row && (g_pad_pressed & options_button_confirm);
}
bool toggle_on(s32 row) { return g_options_work[options_cursor] == row && options_arrow_pressed(options_button_toggle); }

// ---- Main page.
void main_game_setting() {
    if (!confirm_on(0)) return;
    sound_play_cue(options_cue_open);
    // The values are loaded on every entry, so edits left uncommitted from an earlier visit are
    // not shown again.
    options_load_game();
    g_options_work[options_cursor] = 0;
    g_options_page_fn = options_page_game;
}

void main_screen_setting() {
    if (!confirm_on(1)) return;
    sound_play_cue(options_cue_open);
    options_display_open();
    g_options_work[options_cursor] = 0;
    g_options_page_fn = options_page_display;
}

// The rankings and the password entry come back here by the scene route.
void main_rankings() {
    if (!confirm_on(2)) return;
    sound_play_cue(options_cue_confirm);
    rank_screen_entry = 1;
    options_leave_to(scene_rank_screens);
}

void main_password() {
    if (!confirm_on(3)) return;
    sound_play_cue(options_cue_confirm);
    options_leave_to(scene_password);
}

void main_exit() {
    if (!confirm_on(4)) return;
    sound_play_cue(options_cue_confirm);
    // The same scene state the back button sets in options_page_main.
    g_scene_state = 2;
}

// ---- Game page. Values read from the user data may be anything: each is shown and flipped
// as one of its two settings, and goes back unchanged unless the player changed it.
void game_input_method() {
    // A reference into the working copy, so the flip below takes effect there directly. The
    // picture is drawn first, so a new value shows from the next call.
    s8& value = g_options_work[options_input_method];
    if (value == 0) sprite_draw(picture_options_romaji, 574.0f, 98.0f, 1.0f, 1.0f, 1.0f, 0, 10);
    else sprite_draw(picture_options_kana_keys, 602.0f, 98.0f, 1.0f, 1.0f, 1.0f, 0, 10);
    if (!toggle_on(0)) return;
    // A stored 7 is shown as kana keys, flips to 0 and then to 1; the 7 does not come back.
    value = value == 0 ? 1 : 0;
    sound_play_cue(options_cue_move);
}

void game_word_size() {
    s8& value = g_options_work[options_word_size];
    // Both texts are padded to six characters, and those of the violence row to three, so all end
    // at the same column: 32 + 6 = 35 + 3 = 38.
    options_draw_text(32, 4, value == 0 ? "Normal" : " Large", 1);
    if (!toggle_on(1)) return;
    value = value == 0 ? 1 : 0;
    sound_play_cue(options_cue_move);
}

void game_violence() {
    s8& value = g_options_work[options_violence];
    options_draw_text(35, 5, value == 0 ? " On" : "Off", 1);
    if (!toggle_on(2)) return;
    value = value == 0 ? violence_off : 0;
    sound_play_cue(options_cue_move);
}

// The defaults come from the save layer's own reset, run on the user data and taken back at
// once: nothing is stored until EXIT.
void game_default() {
    if (!confirm_on(3)) return;
    sound_play_cue(options_cue_default);
    static u8 kept[user_data_size];
    // The whole block is saved, so whatever the reset touches is undone. options_load_game must
    // run between the reset and the copy back, while the defaults are still in the user data.
    std::memcpy(kept, g_user_data, user_data_size);
    save_reset_game_settings();
    options_load_game();
    std::memcpy(g_user_data, kept, user_data_size);
}

const options_label label_game_setting = { 2, 3, "Game Setting" };
const options_label label_screen_setting = { 2, 4, "Screen Setting" };
const options_label label_rankings = { 2, 7, "Rankings" };
const options_label label_password = { 2, 8, "Password Entry" };
// Shared by all three menus, so moving it moves EXIT on every page.
const options_label label_exit = { 15, 15, "EXIT" };
const options_label label_input_method = { 2, 3, "Input Method" };
const options_label label_word_size = { 2, 4, "Word Size" };
const options_label label_violence = { 2, 5, "Violence" };
const options_label label_default = { 2, 13, "Default" };
const options_label label_resolution = { 2, 3, "Resolution" };
const options_label label_colour = { 2, 4, "ColorMode" };
const options_label label_fullscreen = { 2, 5, "FullScreen" };

// The order is tied to the row numbers in the functions: main_password stands at index 3 and tests
// row 3.
const options_menu_item menu_main[] = {
    { &label_game_setting, main_game_setting }, { &label_screen_setting, main_screen_setting },
    { &label_rankings, main_rankings },         { &label_password, main_password },
    { &label_exit, main_exit },
};
const options_menu_item menu_game[] = {
    { &label_input_method, game_input_method }, { &label_word_size, game_word_size },
    { &label_violence, game_violence },         { &label_default, game_default },
    { &label_exit, nullptr },   // the menu walk commits and goes back
};
const options_menu_item menu_display[] = {
    { &label_resolution, options_display_resolution }, { &label_colour, options_display_colour },
    { &label_fullscreen, options_display_fullscreen }, { &label_default, options_display_default },
    { &label_exit, options_display_exit },
};

void run_page(const options_page& page) {
    // Set before the tree runs, so that anything in it that reads g_options_page finds this page.
    g_options_page = page;
    task_run_tree(g_options_root);
}

} // namespace

const options_page options_menu_main = { 4, 5, menu_main, options_page_id_main };
const options_page options_menu_game = { 4, 5, menu_game, options_page_id_game };
const options_page options_menu_display = { 4, 5, menu_display, options_page_id_display };

void options_page_main() {
    if (g_pad_pressed & options_button_back) {
        sound_play_cue(options_cue_back);
        // The page still runs once more below. A cursor of -1 matches no row, so a confirm pressed
        // together with back sets off no item.
        g_options_work[options_cursor] = s8(-1);
        g_scene_state = 2;
    }
    run_page(options_menu_main);
}

void options_page_game() { run_page(options_menu_game); }
void options_page_display() { run_page(options_menu_display); }

// Bytes above 127 turn negative in the working copy and return unchanged through the u8 casts of
// the commit: 200 is held as -56 and written as 200.
void options_load_game() {
    const u8* u = g_user_data;
    g_options_work[options_difficulty] = s8(u[offset_difficulty]);
    g_options_work[options_lives] = s8(u[offset_lives]);
    g_options_work[options_credit] = s8(u[offset_credit] == credit_free_play ? 0 : u[offset_credit]);
    g_options_work[options_input_method] = s8(u[offset_input_method]);
    g_options_work[options_setting_8] = s8(u[offset_setting_8]);
    g_options_work[options_word_size] = s8(u[offset_word_size]);
    g_options_work[options_violence] = s8(u[offset_violence]);
}

// Needs an earlier options_load_game, since all seven settings are written, edited or not. The
// other bytes of the user data are left alone.
void options_commit_game() {
    u8* u = g_user_data;
    u[offset_difficulty] = u8(g_options_work[options_difficulty]);
    u[offset_lives] = u8(g_options_work[options_lives]);
    u[offset_credit] = g_options_work[options_credit] == 0 ? credit_free_play : u8(g_options_work[options_credit]);
    u[offset_input_method] = u8(g_options_work[options_input_method]);
    u[offset_word_size] = u8(g_options_work[options_word_size]);
    u[offset_violence] = u8(g_options_work[options_violence]);
    u[offset_setting_8] = u8(g_options_work[options_setting_8]);
}
