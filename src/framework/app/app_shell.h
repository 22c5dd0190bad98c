// The application shell: the program's entry and the kernel loop's three callbacks, the single
// instance, the display settings and their INI file, the window hook that turns a close into
// the quit question, the cursor in full screen, and the message boxes other parts of the game
// ask for during a frame.
//
// The rules (settings values, display tables, the mode survey and its availability answer,
// the Windows version rule, the save-folder path, the cursor counts, the hook, dialog
// requests) are pure and live in app_shell.cpp; what calls Windows lives in
// app_shell_win32.cpp (and the Direct3D 9 survey in app_shell_d3d9.cpp).
//
// Main thread only.
#pragma once

#include "wq_kernel.h"
#include "wq_types.h"

// ---------------------------------------------------------------------------------------
// Fixed names.
inline constexpr const char* app_window_class = "KAV XJ DOROZ";
inline constexpr const char* app_window_title = "Gorvalune\x81\x40\x91\xcc\x8c\xb1\x94\xc5";  // full-width space, "trial edition"
inline constexpr const char* app_mutex_name = "KAVXJ_GLOBAL_MUTEX";
inline constexpr const char* app_maker_folder = "VESK";
inline constexpr const char* app_product_folder = "KAV XJ DOROZ";
inline constexpr const char* app_settings_file = "KaVXJDoroz.INI";
inline constexpr const char* app_settings_section = "GENERAL";
inline constexpr const char* app_reset_display_switch = "-ig";
inline constexpr const char* app_demo_switch = "-demo";   // the boot splash goes on to the demo
constexpr u32 app_path_size = 260;

// ---------------------------------------------------------------------------------------
// Shell state.
extern u32 g_close_requested;     // 1 after WM_CLOSE; the next frame consumes it
extern u16 g_app_active;          // 1 while the main window is active
extern s32 g_quit_enable;         // 1 ask on a close, 0 quit without asking, other: a close never quits
extern u32 g_game_started;        // 1 once app_post_init ran the game's start-up

// The display settings: rows of the tables below. Start-up values 0, 1, 0, 0.
extern u32 g_window_size;         // 0..4, row of display_size_table
extern u32 g_bpp_index;           // 0 16-bit, 1 32-bit
extern u32 g_fullscreen;          // 0 window, 1 full screen
extern u32 g_display_extra;       // 0 or 1: the presentation mode; never in the INI file

constexpr u32 display_size_count = 5;
struct display_size {
    u32 width;
    u32 height;
};
extern const display_size display_size_table[display_size_count];   // 640x480 ... 1600x1200
extern const u32 display_colour_bits[2];     // by g_bpp_index: 16, 32
extern const u32 display_window_flag[2];     // by g_fullscreen: 1 windowed, 0 full screen
extern const u32 display_presentation[2];    // by g_display_extra: 0, 2
constexpr u32 display_copy_swap_flag = 8;    // always added to the window flag
constexpr u32 display_depth_bits = 32;

// The arguments of a screen mode for the draw library, from the four indexes. False (and
// *out untouched) when an index lies outside its table: nothing may be looked up with it.
struct display_mode_values {
    u32 width;
    u32 height;
    u32 colour_bits;
    u32 flags;
    u32 depth_bits;
    u32 presentation;
};
bool display_mode_values_for(u32 size, u32 colour, u32 fullscreen, u32 extra, display_mode_values* out);

// ---------------------------------------------------------------------------------------
// The display-mode survey: which of the five sizes the adapter offers in six formats (rows,
// in Direct3D 9 format codes: X8R8G8B8 22, A8R8G8B8 21, X1R5G5B5 24, A1R5G5B5 25, R5G6B5 23,
// R8G8B8 20), and the desktop's own mode.
constexpr u32 display_survey_rows = 6;
extern const u32 display_survey_formats[display_survey_rows];
struct display_desktop_mode {
    u32 width;
    u32 height;
    u32 refresh_rate;
    u32 format;
};
extern u8 g_display_survey_ok;    // 1 when the survey ran to its end
extern display_desktop_mode g_desktop_mode;
extern u8 g_display_survey[display_survey_rows][display_size_count];

void display_survey_clear();
void display_survey_note_mode(u32 row, u32 width, u32 height);   // marks an exact match of a size
void display_mode_survey();   // Direct3D 9 (app_shell_d3d9.cpp); leaves the survey incomplete on failure
// 1 when the adapter offers the mode: full screen asks the colour's formats for the size;
// a window asks the desktop format's row (the colour index is ignored). 0 for any index
// outside its table or an incomplete survey.
u32 display_mode_available(u32 size, u32 colour, u32 fullscreen, u32 ignored);
// Changes the screen mode (the options screens): true when changed, with the indexes stored,
// the cursor set and the INI file written. False with nothing changed for an index outside its
// table, or when the draw library refused the mode (the previous mode is set again).
bool display_change_mode(u32 size, u32 colour, u32 fullscreen, u32 extra);
// The change on the device, set by the Windows shell while its window lives. Without it (the
// native build, test programs) a mode whose indexes lie inside their tables is taken as set.
extern bool (*g_display_change_hook)(u32 size, u32 colour, u32 fullscreen, u32 extra);

// ---------------------------------------------------------------------------------------
// Settings file.
enum : u32 {
    settings_key_window_size = 0,   // "WINDOWSIZE": 1..4 that size, any other number 0
    settings_key_bpp = 1,           // "BPP": 1 gives 1, anything else 0
    settings_key_fullscreen = 2,    // "FULLSCREEN": 1 gives 1, anything else 0
    settings_key_count = 3,
};
extern const char* const settings_key_names[settings_key_count];
// The index a value gives (read as the C library reads a decimal: leading blanks, a sign,
// digits, anything else ends it; too large a number is "any other number"). A missing or
// empty value keeps `current`.
u32 settings_parse_value(u32 key, const char* value, u32 current);
// The file's text with CR LF line ends: 1 with the text in out, 0 when it does not fit.
u32 settings_ini_format(char* out, u32 size, u32 window_size, u32 bpp, u32 fullscreen);
bool settings_ini_read();         // defaults written when the file is missing; false when it cannot be had
bool settings_ini_write();        // false when the file cannot be written

// The folder of the settings and the saves: "<base>\VESK\KAV XJ DOROZ\". 1 with the path in
// out, 0 (out empty) when it does not fit.
u32 app_format_save_folder(char* out, u32 size, const char* base, const char* maker, const char* product);
// Makes the save folder under the application-data folder and writes its path (ending in a
// backslash) to out: 1, or 0 with out empty when the system is too old or a folder cannot be
// made.
u32 app_make_save_folder(const char* maker, const char* product, char* out, u32 size);
// The folder the game keeps its settings and saves in: the save folder, or the program's own
// folder when that cannot be made. Always ends in a backslash; "" only if neither fits.
const char* app_data_folder();

// ---------------------------------------------------------------------------------------
// Start-up rules.

// The Windows version test: platform 1 (9x) compares major and minor with the 9x pair;
// platform 2 (NT) major, minor, then the service pack read from the CSD text ("Service Pack %d",
// 0 when there is none); platform 0 answers 0, any other platform 1.
u32 app_os_version_rule(u32 platform, u32 major, u32 minor, const char* csd_text, u32 w9x_major, u32 w9x_minor,
                        u32 nt_major, u32 nt_minor, u32 nt_service_pack);
u32 app_os_version_at_least(u32 w9x_major, u32 w9x_minor, u32 nt_major, u32 nt_minor, u32 nt_service_pack);
// The mutex name: "Global\" and the name on NT 5.0 and later, else the name alone. 1, or 0
// when it does not fit.
u32 app_format_mutex_name(char* out, u32 size, const char* name, u32 global);

// What the creation of the single-instance mutex tells: only "already exists" and "access
// denied" mean another instance holds it; any other failure lets this one start.
enum : u32 {
    app_instance_first = 0,       // the mutex is ours
    app_instance_second = 1,      // another instance runs
    app_instance_unknown = 2,     // no mutex, for another reason: start anyway
};
u32 app_instance_rule(bool have_handle, u32 last_error);
void* app_single_instance(const char* name);   // the mutex handle, or null (app_init tells why)
void app_activate_other_instance(const char* class_name, const char* title);

bool app_arg_is_switch(const char* argument, const char* name);   // the name (lower case) in any case
bool app_arg_is_reset_switch(const char* argument);   // "-ig" in any case

// ---------------------------------------------------------------------------------------
// The kernel loop's callbacks and the program's entry.
int app_win_main();
int app_init();       // 1, or 0 (the kernel then ends without app_term)
int app_frame();      // 0 go on, -1 end the loop
void app_term();
u32 app_post_init();  // the game's own start-up: 1

// The window hook: WM_CLOSE becomes a close request; activation is tracked; the key menu, the
// screen saver, monitor power-down and suspend queries are refused.
int app_window_hook(WqNativeWindow window, u32 message, uintptr_t wparam, intptr_t lparam, WindowMessage* record,
                    void* argument);

// ---------------------------------------------------------------------------------------
// Cursor: shown lifts the display count by one without going above 0, hidden lowers it by one
// without going below -1. `show` is ShowCursor: it takes 1 or 0 and gives the new count.
using cursor_show_fn = s32 (*)(s32 show);
void app_cursor_show_with(cursor_show_fn show);
void app_cursor_hide_with(cursor_show_fn show);
void app_cursor_show();
void app_cursor_hide();

// ---------------------------------------------------------------------------------------
// Quitting.
enum : s32 {
    app_quit_ask = -1,            // show the question
    app_quit_never = 0,
    app_quit_now = 1,
};
s32 app_quit_decision();          // by g_quit_enable
u32 app_quit_question();          // nonzero: quit
// The loop ends at the next frame, with no question (the mode select's quit entry).
void app_quit_without_asking();
// Posts WM_CLOSE to the main window; null in the native build, where there is none.
extern void (*g_app_post_close)();

// ---------------------------------------------------------------------------------------
// Dialogs requested during a frame and shown at its end; a later request of the same kind in
// one frame replaces an earlier one. A null caption shows "確認", a null text an empty text.
using dialog_yes_no_fn = void (*)(s32 yes);   // 1 Yes, 0 No
using dialog_ok_fn = void (*)();
struct dialog_request {
    u8 pending;
    const char* caption;
    const char* text;
    dialog_yes_no_fn yes_no_callback;
    dialog_ok_fn ok_callback;
};
extern dialog_request g_dialog_yes_no;
extern dialog_request g_dialog_ok;
inline constexpr const char* dialog_default_caption = "\x8a\x6d\x94\x46";   // "確認"
void dialog_request_yes_no(const char* text, const char* caption, dialog_yes_no_fn callback);
void dialog_request_ok(const char* text, const char* caption, dialog_ok_fn callback);
// The end of a shown dialog: the callback with the answer (box result 6, IDYES, is Yes), then
// the request cleared.
void dialog_finish_yes_no(s32 box_result);
void dialog_finish_ok();
void dialog_show_yes_no();
void dialog_show_ok();

// A missing or damaged data pack, or a display that cannot be had: told to the player once in
// a message box (Japanese, then English), before the program ends.
void app_report_fatal(const char* japanese, const char* english);
