// The shell's rules, free of the platform: settings values, display tables and the survey's
// answer, the version and instance rules, path formatting, the cursor counts, the window hook
// and the dialog requests.
#include "app_shell.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

u32 g_close_requested = 0;
u16 g_app_active = 1;
s32 g_quit_enable = 1;
u32 g_game_started = 0;

u32 g_window_size = 0;
u32 g_bpp_index = 1;
u32 g_fullscreen = 0;
u32 g_display_extra = 0;

const display_size display_size_table[display_size_count] = {
    { 640, 480 }, { 800, 600 }, { 1024, 768 }, { 1280, 960 }, { 1600, 1200 },
};
const u32 display_colour_bits[2] = { 16, 32 };
const u32 display_window_flag[2] = { 1, 0 };
const u32 display_presentation[2] = { 0, 2 };

// The order matters: display_mode_available picks rows by number, 0 and 1 for 32-bit colour and 2
// to 4 for 16-bit. Row 5 is reached only through the desktop format.
const u32 display_survey_formats[display_survey_rows] = { 22, 21, 24, 25, 23, 20 };
u8 g_display_survey_ok = 0;
display_desktop_mode g_desktop_mode = {};
u8 g_display_survey[display_survey_rows][display_size_count] = {};

void (*g_app_post_close)() = nullptr;
bool (*g_display_change_hook)(u32, u32, u32, u32) = nullptr;

dialog_request g_dialog_yes_no = {};
dialog_request g_dialog_ok = {};

const char* const settings_key_names[settings_key_count] = { "WINDOWSIZE", "BPP", "FULLSCREEN" };

bool display_mode_values_for(u32 size, u32 colour, u32 fullscreen, u32 extra, display_mode_values* out) {
    // The checks come before any write, so a failed call leaves *out as it was.
    if (size >= display_size_count || colour >= 2 || fullscreen >= 2 || extra >= 2 || !out) return false;
    out->width = display_size_table[size].width;
    out->height = display_size_table[size].height;
    out->colour_bits = display_colour_bits[colour];
    // A window gives 1 | 8 = 9, full screen 0 | 8 = 8.
    out->flags = display_window_flag[fullscreen] | display_copy_swap_flag;
    out->depth_bits = display_depth_bits;
    out->presentation = display_presentation[extra];
    return true;
}

void display_survey_clear() {
    std::memset(g_display_survey, 0, sizeof g_display_survey);
    // Dropping the flag as well makes display_mode_available answer 0 until a new survey
    // completes.
    g_display_survey_ok = 0;
}

// Sizes outside the table are ignored, and a size reported more than once just sets the same cell
// to 1 again.
void display_survey_note_mode(u32 row, u32 width, u32 height) {
    if (row >= display_survey_rows) return;
    for (u32 size = 0; size < display_size_count; ++size)
        if (display_size_table[size].width == width && display_size_table[size].height == height)
            g_display_survey[row][size] = 1;
}

u32 display_mode_available(u32 size, u32 colour, u32 fullscreen, u32) {
    if (!g_display_survey_ok || size >= display_size_count) return 0;
    if (fullscreen) {
        // One of the two formats is enough; the cells hold 0 or 1, so the OR is itself a 0 or 1
        // answer.
        if (colour == 1) return g_display_survey[0][size] | g_display_survey[1][size];
        if (colour == 0) return g_display_survey[2][size] | g_display_survey[3][size] | g_display_survey[4][size];
        return 0;
    }
    // A desktop format that is not among the six rows falls out of the loop and gives 0.
    for (u32 row = 0; row < display_survey_rows; ++row)
        if (display_survey_formats[row] == g_desktop_mode.format) return g_display_survey[row][size];
    return 0;
}

bool display_change_mode(u32 size, u32 colour, u32 fullscreen, u32 extra) {
    // With a hook set, the whole change is its job, including storing the four indexes.
    if (g_display_change_hook) return g_display_change_hook(size, colour, fullscreen, extra);
    // Filled only to validate the indexes; the values themselves are not used. The globals are
    // written after the check, so a refused mode leaves all four unchanged.
    display_mode_values wanted{};
    if (!display_mode_values_for(size, colour, fullscreen, extra, &wanted)) return false;
    g_window_size = size;
    g_bpp_index = colour;
    g_fullscreen = fullscreen;
    g_display_extra = extra;
    return true;
}

u32 settings_parse_value(u32 key, const char* value, u32 current) {
    // An unknown key also keeps the current value.
    if (!value || !*value || key >= settings_key_count) return current;
    // strtol reads what the C library's decimal conversion reads, and a number beyond long
    // saturates: it stays "any other number" instead of wrapping into range as atoi may.
    const long number = std::strtol(value, nullptr, 10);
    switch (key) {
    // "3" gives 3 (1280x960), while "5" gives 0 (640x480) although the size table has a row 4.
    case settings_key_window_size: return number >= 1 && number <= 4 ? static_cast<u32>(number) : 0;
    // The value is an index and not a bit count, so "BPP=32" gives 0, which is 16-bit.
    default: return number == 1 ? 1 : 0;   // BPP and FULLSCREEN
    }
}

u32 settings_ini_format(char* out, u32 size, u32 window_size, u32 bpp, u32 fullscreen) {
    if (!out || size == 0) return 0;
    const int n = std::snprintf(out, size, "[%s]\r\nWINDOWSIZE=%u\r\nBPP=%u\r\nFULLSCREEN=%u\r\n", app_settings_section,
                                window_size, bpp, fullscreen);
    // snprintf returns the length the full text needs without its terminator, so n equal to size
    // is already a cut. Three one-digit values make 46 characters and need a size of at least 47.
    // A cut text is emptied so that no partial file can be written from it.
    if (n < 0 || static_cast<u32>(n) >= size) {
        out[0] = '\0';
        return 0;
    }
    return 1;
}

u32 app_format_save_folder(char* out, u32 size, const char* base, const char* maker, const char* product) {
    if (!out || size == 0) return 0;
    out[0] = '\0';
    if (!base || !maker || !product) return 0;
    // A base that already ends in a separator (a drive root) does not get a second one.
    std::size_t base_length = std::strlen(base);
    // Removes one separator at most: "C:\" becomes "C:" and the format puts the backslash back.
    // The base string is not changed, since the precision in "%.*s" limits what is read.
    if (base_length > 0 && (base[base_length - 1] == '\\' || base[base_length - 1] == '/')) --base_length;
    // Keeps the length well within int for the cast below.
    if (base_length > 0xFFFF) return 0;
    const int n = std::snprintf(out, size, "%.*s\\%s\\%s\\", static_cast<int>(base_length), base, maker, product);
    if (n < 0 || static_cast<u32>(n) >= size) {
        out[0] = '\0';
        return 0;
    }
    return 1;
}

u32 app_os_version_rule(u32 platform, u32 major, u32 minor, const char* csd_text, u32 w9x_major, u32 w9x_minor,
                        u32 nt_major, u32 nt_minor, u32 nt_service_pack) {
    if (platform == 0) return 0;
    if (platform == 1) return major > w9x_major || (major == w9x_major && minor >= w9x_minor) ? 1 : 0;
    if (platform != 2) return 1;
    // The first differing number decides, and the service pack counts only when major and minor
    // are equal. Against a wanted 5.1 with pack 2, 5.2 passes with no pack while 5.1 with "Service
    // Pack 1" fails.
    if (major != nt_major) return major > nt_major ? 1 : 0;
    if (minor != nt_minor) return minor > nt_minor ? 1 : 0;
    int pack = 0;
    // Missing or unreadable text counts as pack 0, which passes only when no pack is asked for.
    if (!csd_text || std::sscanf(csd_text, "Service Pack %d", &pack) != 1) pack = 0;
    return pack >= 0 && static_cast<u32>(pack) >= nt_service_pack ? 1 : 0;
}

u32 app_format_mutex_name(char* out, u32 size, const char* name, u32 global) {
    if (!out || size == 0) return 0;
    out[0] = '\0';
    if (!name) return 0;
    // The "Global\" prefix puts the name in the namespace shared by all Windows sessions. It adds
    // 7 characters, so app_mutex_name (18) then needs 26 bytes with the terminator.
    const int n = global ? std::snprintf(out, size, "%s%s", "Global\\", name) : std::snprintf(out, size, "%s", name);
    if (n < 0 || static_cast<u32>(n) >= size) {
        out[0] = '\0';
        return 0;
    }
    return 1;
}

u32 app_instance_rule(bool have_handle, u32 last_error) {
    constexpr u32 error_access_denied = 5;
    constexpr u32 error_already_exists = 183;
    // The error is tested before the handle because CreateMutex returns a valid handle even when
    // the mutex already exists; going by the handle alone would report a second instance as the
    // first.
    if (last_error == error_already_exists || last_error == error_access_denied) return app_instance_second;
    return have_handle ? app_instance_first : app_instance_unknown;
}

bool app_arg_is_switch(const char* argument, const char* name) {
    if (!argument || !name) return false;
    // Only the argument is lowered, and the cast keeps bytes above 127 valid for tolower. An
    // argument shorter than the name stops here, since its terminator differs from the next name
    // character.
    for (; *name; ++name, ++argument)
        if (std::tolower(static_cast<unsigned char>(*argument)) != *name) return false;
    // The argument must end together with the name: "-IG" matches "-ig", "-igx" does not.
    return *argument == '\0';
}

bool app_arg_is_reset_switch(const char* argument) { return app_arg_is_switch(argument, app_reset_display_switch); }

// Returns 1 for a message it answers itself, with the answer in record->result if there is a
// record, and 0 for those it only observes or ignores.
int app_window_hook(WqNativeWindow, u32 message, uintptr_t wparam, intptr_t, WindowMessage* record, void*) {
    constexpr u32 wm_activate = 6, wm_close = 16, wm_activateapp = 28, wm_syscommand = 274;
    constexpr u32 wm_powerbroadcast = 536;
    constexpr uintptr_t sc_keymenu = 0xF100, sc_screensave = 0xF140, sc_monitorpower = 0xF170;
    constexpr intptr_t broadcast_query_deny = 0x424D5144;
    switch (message) {
    case wm_close:
        // Only a request is noted here; the window is not destroyed, so the frame loop can still
        // ask or refuse.
        g_close_requested = 1;
        if (record) record->result = 1;
        return 1;
    case wm_activate:
    case wm_activateapp:
        // The whole wparam is compared, so a WM_ACTIVATE that carries the minimised state in its
        // high word counts as inactive.
        g_app_active = wparam == 1 || wparam == 2 ? 1 : 0;
        return 0;
    case wm_syscommand:
        if (wparam == sc_keymenu || wparam == sc_screensave || wparam == sc_monitorpower) {
            if (record) record->result = 1;
            return 1;
        }
        return 0;
    case wm_powerbroadcast:
        if (wparam == 0 || wparam == 7) {
            if (record) record->result = broadcast_query_deny;
            return 1;
        }
        return 0;
    default: return 0;
    }
}

void app_cursor_show_with(cursor_show_fn show) {
    if (!show) return;
    // The count can only be learnt by changing it, so the first call raises it and the loop takes
    // back any excess. From -1 it goes to 0 and stops; from 3 it goes to 4 and then down to 0.
    s32 count = show(1);
    // A guard against a count that never moves: ShowCursor steps by one, so 64 calls are
    // plenty for any count the game can have made.
    for (u32 guard = 0; count >= 1 && guard < 64; ++guard) count = show(0);
}

void app_cursor_hide_with(cursor_show_fn show) {
    if (!show) return;
    // The mirror case: from 0 it reaches -1 and stops, from -1 it reaches -2 and one call brings
    // it back to -1.
    s32 count = show(0);
    for (u32 guard = 0; count < -1 && guard < 64; ++guard) count = show(1);
}

s32 app_quit_decision() {
    if (g_quit_enable == 0) return app_quit_now;
    if (g_quit_enable == 1) return app_quit_ask;
    return app_quit_never;
}

void app_quit_without_asking() {
    // Set before the close is posted, so that app_quit_decision already answers app_quit_now when
    // that close is handled.
    g_quit_enable = 0;
    if (g_app_post_close) g_app_post_close();
}

void dialog_request_yes_no(const char* text, const char* caption, dialog_yes_no_fn callback) {
    // Only the pointers are stored, so both strings must stay valid until the dialog has been
    // shown. The struct takes the caption before the text, the reverse of the parameters.
    g_dialog_yes_no = dialog_request{ 1, caption, text, callback, nullptr };
}

void dialog_request_ok(const char* text, const char* caption, dialog_ok_fn callback) {
    g_dialog_ok = dialog_request{ 1, caption, text, nullptr, callback };
}

void dialog_finish_yes_no(s32 box_result) {
    constexpr s32 id_yes = 6;
    // Copied out because the request is wiped before the callback runs.
    const dialog_yes_no_fn callback = g_dialog_yes_no.yes_no_callback;
    // Cleared first: a callback may ask for the next dialog, which then stays pending.
    g_dialog_yes_no = dialog_request{};
    // Any result other than Yes is passed on as 0.
    if (callback) callback(box_result == id_yes ? 1 : 0);
}

void dialog_finish_ok() {
    // Same order as in dialog_finish_yes_no: copy, clear, then call, so a request made by the
    // callback survives.
    const dialog_ok_fn callback = g_dialog_ok.ok_callback;
    g_dialog_ok = dialog_request{};
    if (callback) callback();
}
