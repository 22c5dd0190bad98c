// The options screen (scene 12): a text menu on a tiled backdrop with three pages, the main
// page, the game settings and the screen settings. Game settings are edited on working copies
// and written into the user data only when their page is left through EXIT; the user data is
// saved when the scene ends only if it changed. Screen settings go through the display-mode
// change after a question, and can be kept or taken back.
//
// options_scene.cpp: the scene, its tasks and the menu walk; options_pages.cpp: the menus and
// the main and game pages; options_display_page.cpp: the screen page and its two question
// machines; options_text.cpp: the bitmap-font text and the backdrop.
#pragma once

#include "wq_types.h"

struct task_header;

// Working bytes: [0] the cursor row, the rest the working values by the index below.
enum : u32 {
    options_cursor = 0,
    options_difficulty = 1,      // user data offset 0
    options_lives = 2,           // offset 1
    options_credit = 3,          // offset 12; the stored 255 (free play) is held as 0
    options_input_method = 4,    // offset 5: 0 romaji, 1 kana keys
    options_setting_8 = 5,       // offset 8
    options_word_size = 6,       // offset 7: 0 Normal, 1 Large
    options_violence = 11,       // offset 3: 0 on, 4 off
    options_size = 14,           // 0..4
    options_colour = 15,         // 0 16-bit, 1 32-bit
    options_fullscreen = 16,
    options_extra = 17,
    options_work_count = 18,
};
extern s8 g_options_work[options_work_count];

// Sound cues of the menu.
enum : u32 {
    options_cue_move = 0xA9,
    options_cue_confirm = 0x121A9,
    options_cue_back = 0x500A9,
    options_cue_refused = 0x1316A9,
    options_cue_open = 0x3016A9,
    options_cue_default = 0x3E16A9,
};

// Buttons of either player.
enum : u32 {
    options_button_confirm = 0xC000C,
    options_button_back = 0x20002,
    options_button_up = 0x100010,
    options_button_down = 0x200020,
    options_button_left = 0x400040,
    options_button_right = 0x800080,
    options_button_toggle = 0xC000C0,   // Left or Right
};

// Menus. A label is placed on the 16 x 28 text grid; each row's handler runs every frame
// while its page is shown (null: the menu walk handles the row).
struct options_label {
    u8 column;
    u8 row;
    const char* text;
};
using options_handler = void (*)();
struct options_menu_item {
    const options_label* label;
    options_handler handler;
};
enum : u32 {
    options_page_id_main = 0,
    options_page_id_game = 1,
    options_page_id_display = 7,
};
struct options_page {
    s32 exit_row;
    s32 item_count;
    const options_menu_item* menu;
    u32 page_id;
};
extern options_page g_options_page;        // the page shown this frame, chosen by its page function
using options_page_fn = void (*)();
extern options_page_fn g_options_page_fn;  // called every frame while the scene runs
extern task_header* g_options_root;

// The scene (options_scene.cpp).
void options_scene_step();   // frontend_services.h
void options_setup();
void options_run();
void options_exit();
void options_root_setup(task_header* root);
void options_cursor_update(task_header* task);
void options_menu_update(task_header* task);
u32 options_arrow_pressed(u32 mask);   // 1 when an arrow bit of the mask was pressed this frame
// Leaves the scene for another one (the rankings, the password entry): the user data saved
// when it changed, the backup given back, then the scene change. The screen opens again on
// the cursor's row, where the scene route brings the player back.
void options_leave_to(u32 scene);
u32 options_user_data_changed();       // 1 when the user data differs from the copy taken at the start

// Pages (options_pages.cpp).
extern const options_page options_menu_main;
extern const options_page options_menu_game;
extern const options_page options_menu_display;
void options_page_main();
void options_page_game();
void options_page_display();
void options_load_game();     // working game values from the user data
void options_commit_game();   // working game values into the user data

// The screen page (options_display_page.cpp).
struct options_display_mode {
    u32 size;
    u32 colour;
    u32 fullscreen;
};
extern u8 options_exit_dialog;      // 0..7
extern u8 options_default_dialog;   // 0..4
extern options_display_mode g_options_default_mode;
extern options_display_mode g_options_previous_mode;
void options_display_open();        // working values from the applied mode, both machines idle
void options_display_resolution();
void options_display_colour();
void options_display_fullscreen();
void options_display_default();
void options_display_exit();
u32 options_display_busy();         // 1 while a question machine is between its states

// Text (options_text.cpp). Flags: 2 centred on the screen, 4 column and row in pixels at
// scale 0.8, 8 half alpha, 0x10 red, 0x40 grey 0.6, 0x80 no nudge of C and G, 0x100 depth
// 0.9, 0x200 grey 0.5.
void options_draw_text(s32 column, s32 row, const char* text, u32 flags);
void options_draw_backdrop();
