#include <cstring>

#include "credits.h"
#include "frame_present.h"
#include "frontend_services.h"
#include "game_state.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "matrix_transforms.h"
#include "layouts.h"
#include "menu_panels.h"
#include "menu_pictures.h"
#include "minigame_services.h"
#include "options_pictures.h"
#include "options_screen.h"
#include "render_states.h"
#include "resource_queue.h"
#include "save_data.h"
#include "sound_cues.h"
#include "sprites.h"
#include "task_tree.h"
#include "typing_records.h"
#include "user_data.h"
#include "wq_kernel.h"

s8 g_options_work[options_work_count] = {};
options_page g_options_page = {};
options_page_fn g_options_page_fn = nullptr;
task_header* g_options_root = nullptr;

namespace {

constexpr s32 setup_wait_frames = 60;
constexpr u32 game_mode_minigames = 10;
constexpr f32 exit_centre_x = 320.0f, exit_drop = 24.0f;
constexpr u32 exit_flags = 0x200A;
constexpr u32 options_panel = 0;
constexpr f32 panel_depth = 100.0f;

s32 setup_wait = -1;    // -1: not waiting
// The row that left for the rankings or the password entry: their way back by the scene route
// puts the cursor there again, not on the first row.
s8 return_row = 0;
u32 traced_page_id = ~0u;   // the page last named in the trace
u8* backup = nullptr;   // the user data as it was when the screen opened; null when the heap had no room

u32 confirm_pressed() { return (g_pad_pressed & options_button_confirm) ? 1 : 0; }

// Saves when the user data changed; without a copy to compare with, it may have: saved.
void save_if_changed() {
    if (!options_user_data_changed()) return;
    u32 first = 0;
    while (backup && first < user_data_size && g_user_data[first] == backup[first]) ++first;
    wqTrace("options: the user data changed from byte %u: saved\n", first);
    save_user_data_if_enabled();
}

void unload_pictures() {
    res_request_picture_group_unload(picture_options_group_number);
    res_request_picture_group_unload(picture_options_shared_group_number);
    res_wait_all();
}

// What every way out of the scene does first: the user data saved when it changed, the copy
// given back and the pictures unloaded, so the next visit loads them again.
void leave_scene() {
    save_if_changed();
    task_free_block(backup);
    backup = nullptr;
    unload_pictures();
    frame_skip_flip();
}

void draw_title() {
    switch (g_options_page.page_id) {
    case options_page_id_main: sprite_draw(picture_options_title_main, 320.0f, 16.0f, 1.0f, 1.0f, 1.0f, 0, 6); break;
    case options_page_id_game: sprite_draw(picture_options_title_game, 344.0f, 16.0f, 1.0f, 1.0f, 1.0f, 0, 6); break;
    default: break;
    }
}

void draw_exit(const options_label& label, bool selected) {
    if (selected) render_set_tint(1.0f, 0.0f, 0.0f);
    sprite_draw(picture_options_exit, exit_centre_x, f32(label.row) * 28.0f + exit_drop, 1.0f, 1.0f, 1.0f, 0, exit_flags);
    render_set_tint(1.0f, 1.0f, 1.0f);
}

} // namespace

u32 options_user_data_changed() {
    if (!backup) return 1;
    return std::memcmp(g_user_data, backup, user_data_size) != 0 ? 1 : 0;
}

u32 options_arrow_pressed(u32 mask) { return (g_pad_pressed & mask & 0xF000F0u) ? 1 : 0; }

void options_scene_step() {
    switch (g_scene_state) {
    case 0: options_setup(); break;
    case 1: options_run(); break;
    case 2: options_exit(); break;
    default: break;
    }
}

void options_setup() {
    if (setup_wait < 0) setup_wait = setup_wait_frames;
    if (--setup_wait > 0) return;
    setup_wait = -1;
    sound_stop_all();
    task_free_all();   // also gives back a copy an earlier visit left behind
    backup = nullptr;
    res_release_all();
    res_wait_all_if_pending();
    // A scene change drops the textures of the groups but not their loaded state: a group some
    // scene left loaded would load nothing and draw nothing. Each is unloaded, then loaded.
    unload_pictures();
    res_request_picture_group(picture_options_group_number);
    res_request_picture_group(picture_options_shared_group_number);
    res_wait_all();
    backup = static_cast<u8*>(task_alloc(user_data_size));
    if (backup) wqCopyMemory(backup, g_user_data, user_data_size);
    else wqTrace("options: no room for the copy of the user data: it is saved whenever the screen ends\n");
    g_options_root = task_start_tree(options_root_setup);
    g_options_work[options_cursor] = return_row;
    return_row = 0;
    matrix_identity();
    g_options_page_fn = options_page_main;
    g_options_page = options_menu_main;
    traced_page_id = ~0u;
    g_scene_state = 1;
}

void options_run() {
    if (g_options_page_fn) g_options_page_fn();
    // Each page shown is named once, for a test of the real program to follow the screen.
    if (g_scene_state == 1 && g_options_page.page_id != traced_page_id) {
        traced_page_id = g_options_page.page_id;
        wqTrace("options: page %u\n", traced_page_id);
    }
}

void options_exit() {
    leave_scene();
    credit_clear();
    game_request_reset();
    if (minigame_return_request == 0) {
        scene_goto(scene_mode_select);
        return;
    }
    scene_goto(scene_stage_play);
    g_game_mode = game_mode_minigames;
    g_area_resume = 0;
    g_players[0].state = 0;
}

void options_leave_to(u32 scene) {
    return_row = g_options_work[options_cursor];
    leave_scene();
    scene_goto(s32(scene));
}

void options_root_setup(task_header*) {
    task_create(options_cursor_update, sizeof(task_header));
    task_create(options_menu_update, sizeof(task_header));
}

void options_cursor_update(task_header*) {
    const s32 rows = g_options_page.item_count;
    if (rows <= 0) return;
    s8& cursor = g_options_work[options_cursor];
    if (g_pad_pressed & options_button_up) {
        cursor = s8(cursor <= 0 || cursor >= rows ? rows - 1 : cursor - 1);
        sound_play_cue(options_cue_move);
    } else if (g_pad_pressed & options_button_down) {
        cursor = s8(cursor < 0 || cursor + 1 >= rows ? 0 : cursor + 1);
        sound_play_cue(options_cue_move);
    }
}

void options_menu_update(task_header*) {
    options_draw_backdrop();
    // The shared panel drawer puts its window at depth 0, in front of everything; the window
    // belongs between the backdrop and the menu. Panel 0's window leaves the labels of column
    // 2 a margin inside it.
    sprite_draw_all_parts_at_depth(picture_menu_panel, menu_panel_layout(options_panel), 1.0f, panel_depth);
    draw_title();

    // The page as chosen at the frame's start: a handler that opens another page or leaves
    // the scene ends the walk, so nothing of this page acts on the same press again.
    const options_page page = g_options_page;
    const options_page_fn page_fn = g_options_page_fn;
    const u32 state = g_scene_state;
    const s32 request = g_scene_request;
    auto page_left = [&] { return g_options_page_fn != page_fn || g_scene_state != state || g_scene_request != request; };
    for (s32 i = 0; i < page.item_count; ++i) {
        const options_menu_item& item = page.menu[i];
        const bool on_row = g_options_work[options_cursor] == i;
        if (i == page.exit_row) {
            draw_exit(*item.label, on_row);
        } else {
            u32 flags = item.handler ? 1 : 9;
            if (on_row) flags |= 0x110;
            options_draw_text(item.label->column, item.label->row, item.label->text, flags);
        }
        if (item.handler) {
            item.handler();
        } else if (i == page.exit_row && page.page_id == options_page_id_game && on_row && confirm_pressed()) {
            options_commit_game();
            g_options_work[options_cursor] = 0;
            sound_play_cue(options_cue_confirm);
            g_options_page_fn = options_page_main;
        }
        if (page_left()) return;
    }

    const s8 cursor = g_options_work[options_cursor];
    if (confirm_pressed()) {
        if (page.page_id == options_page_id_game && cursor >= 0 && cursor < page.exit_row && cursor != 3) {
            g_options_work[options_cursor] = s8(page.exit_row);
            sound_play_cue(options_cue_move);
        }
        return;
    }
    if (!(g_pad_pressed & options_button_back)) return;
    if (page.page_id == options_page_id_game) {
        g_options_work[options_cursor] = 0;   // the working values are dropped with the page
    } else if (page.page_id == options_page_id_display) {
        // A question on its way keeps the page: its answer must reach its machine.
        if (options_display_busy()) return;
        g_options_work[options_cursor] = 1;   // the applied mode stays
    } else {
        return;   // the main page's own function handles Back
    }
    sound_play_cue(options_cue_back);
    g_options_page_fn = options_page_main;
}
