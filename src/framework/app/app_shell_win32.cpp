// The shell's Windows side: start-up of the engine libraries in their fixed order, the frame,
// shutdown, the single-instance mutex, the settings file, the save folder, the cursor and the
// message boxes.
#include <windows.h>

#include <shlobj.h>
#include <winnls32.h>

#include <cstdio>
#include <cstring>

#include "app_shell.h"
#include "archive_loader.h"
#include "frame_present.h"
#include "game_state.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "minigame_services.h"
#include "player_clone.h"
#include "resource_queue.h"
#include "save_data.h"
#include "sound_layer.h"
#include "stage_services.h"
#include "task_tree.h"
#include "wq_draw.h"
#include "wq_kernel.h"
#include "wq_math.h"
#include "wq_sound.h"

namespace {

constexpr u32 system_memory_size = 0x2000000;
constexpr u32 system_memory_blocks = 6000;
constexpr u32 thread_stack_size = 0x4000;
constexpr u32 mutex_name_size = 256;

// The message of the quit question: "ゲームを終了します。よろしいですか？".
constexpr const char* quit_question_text =
    "\x83\x51\x81\x5b\x83\x80\x82\xf0\x8f\x49\x97\xb9\x82\xb5\x82\xdc\x82\xb7\x81\x42"
    "\x82\xe6\x82\xeb\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82\xa9\x81\x48";
// MB_DEFBUTTON2 puts the focus on No, so an Enter pressed in the heat of play does not end the
// game; dialog_yes_no_flags has no such bit and starts on Yes.
constexpr UINT quit_question_flags = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_TOPMOST;   // 0x40124
constexpr UINT dialog_yes_no_flags = MB_YESNO | MB_ICONQUESTION | MB_TOPMOST;                  // 0x40024
constexpr UINT dialog_ok_flags = MB_OK | MB_ICONQUESTION | MB_TOPMOST;                         // 0x40020
constexpr const char* fatal_caption = "KaVXJDoroz";

// Windows keeps the named mutex in being while a handle to it is open, so this one stays open for
// the whole run and is closed in undo_start or app_term.
HANDLE g_instance_mutex = nullptr;
HWND g_main_hwnd = nullptr;
KernelThread* g_spare_thread = nullptr;
// The engine came up (app_term tears it down); kept apart from the mutex, which a start
// without one may lack.
bool g_engine_up = false;
// The first presented frame and each scene change are traced, for tests and start-up timing.
bool g_first_frame_traced = false;
// Starts at a value that differs from any ordinary scene number, so that even scene 0 is traced as
// a change on the first frame.
u32 g_traced_scene = 0xFFFFFFFFu;

// ShowCursor does not set a state: it raises or lowers a counter and returns the new count, and
// the cursor shows while that is 0 or more. app_cursor_show and app_cursor_hide pass this wrapper
// on as a callback.
s32 show_cursor(s32 show) { return ShowCursor(show ? TRUE : FALSE); }

// Reached through g_app_post_close. The message is posted, not sent, so the caller goes on at once
// and the window handles WM_CLOSE when its queue is next read.
void post_close() {
    HWND window = nullptr;
    wqGetWindowNativeHandle(wqGetMainWindow(), &window);
    if (window) PostMessageA(window, WM_CLOSE, 0, 0);
}

// CREATE_ALWAYS empties an existing file before the new text goes in, so a write that fails part
// way loses the old contents. A short write counts as a failure, and the text's terminator is not
// written.
bool write_text_file(const char* path, const char* text) {
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const DWORD length = static_cast<DWORD>(std::strlen(text));
    DWORD written = 0;
    const bool ok = WriteFile(file, text, length, &written, nullptr) && written == length;
    CloseHandle(file);
    return ok;
}

// The settings file's path: 1, or 0 when it does not fit.
u32 settings_path(char* out, u32 size) {
    // snprintf returns the length the whole path needs, not what it stored. With size 260, a path
    // of 259 characters fits with its terminator, while 260 means it was cut and gives 0.
    const int n = std::snprintf(out, size, "%s%s", app_data_folder(), app_settings_file);
    return n > 0 && static_cast<u32>(n) < size ? 1 : 0;
}

// The archives the boot cannot go without: every one of the nine must open. Returns the count
// missing, their names listed in `names`.
u32 missing_archives(char* names, u32 size) {
    u32 missing = 0;
    names[0] = '\0';
    for (u32 i = 0; i < archive_count; ++i) {
        if (hab_archive_handle(i)) continue;
        // The list is always terminated inside `names`, so size - used is at least 1 and the
        // append cannot run past the end. Once the buffer is full further names are cut, but the
        // count stays right. `size` must not be 0.
        const std::size_t used = std::strlen(names);
        std::snprintf(names + used, size - used, "%s%s", missing ? ", " : "", hab_archive_name(i));
        ++missing;
    }
    return missing;
}

// What a failed start-up had already brought up, given back before the kernel ends.
void undo_start(bool archives_open) {
    // The handles are set to null as they are released, so that app_term, should it run
    // afterwards, does not release them a second time; g_engine_up is still false at each call
    // from app_init.
    if (archives_open) hab_close_archives();
    if (g_spare_thread) {
        wqReleaseThread(g_spare_thread);
        g_spare_thread = nullptr;
    }
    wqMathTerminate();
    if (g_instance_mutex) {
        CloseHandle(g_instance_mutex);
        g_instance_mutex = nullptr;
    }
}

// `flipped` is what frame_present returned. The scene is compared once a frame, after the update,
// so a scene entered and left within one update leaves no trace line.
void trace_frame_progress(u32 flipped) {
    if (flipped && !g_first_frame_traced) {
        g_first_frame_traced = true;
        wqTrace("first frame presented\n");
    }
    if (g_scene != g_traced_scene) {
        g_traced_scene = g_scene;
        wqTrace("scene %u\n", g_scene);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------

void app_report_fatal(const char* japanese, const char* english) {
    // Traced first, because the box blocks until it is answered. The box has no owner, since
    // start-up can fail before there is a window. The Japanese bytes read properly only under a
    // Japanese code page; the English half is plain ASCII and reads under the others too.
    wqTrace("%s\n", english);
    char text[1024];
    std::snprintf(text, sizeof text, "%s\r\n\r\n%s", japanese, english);
    MessageBoxA(nullptr, text, fatal_caption, MB_OK | MB_ICONERROR | MB_TOPMOST | MB_SETFOREGROUND);
}

u32 app_os_version_at_least(u32 w9x_major, u32 w9x_minor, u32 nt_major, u32 nt_minor, u32 nt_service_pack) {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // A failed query answers 0, the same as a system that is too old, so callers take their
    // fallback path.
    if (!GetVersionExA(&info)) return 0;
#pragma GCC diagnostic pop
    return app_os_version_rule(info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion, info.szCSDVersion,
                               w9x_major, w9x_minor, nt_major, nt_minor, nt_service_pack);
}

// Returns the open mutex, or null both for a second instance and for an unknown failure. The
// caller tells these two apart by the last error, so nothing that could change it may come between
// this call and GetLastError.
void* app_single_instance(const char* name) {
    char full[mutex_name_size];
    if (!app_format_mutex_name(full, sizeof full, name, app_os_version_at_least(9, 0, 5, 0, 0))) return nullptr;
    // CreateMutexA reports an existing mutex by a valid handle together with ERROR_ALREADY_EXISTS,
    // so the code must be cleared before the call and read straight after it.
    SetLastError(0);
    HANDLE mutex = CreateMutexA(nullptr, FALSE, full);
    const DWORD error = GetLastError();
    switch (app_instance_rule(mutex != nullptr, error)) {
    case app_instance_second:
        // The handle to the other instance's mutex is given back, and the error is set again
        // afterwards because CloseHandle may overwrite it.
        if (mutex) CloseHandle(mutex);
        SetLastError(error);
        return nullptr;
    case app_instance_unknown:
        SetLastError(error);
        return nullptr;
    default: return mutex;
    }
}

void app_activate_other_instance(const char* class_name, const char* title) {
    HWND other = FindWindowA(class_name, title);
    if (!other) return;
    // SW_SHOWNORMAL also restores a minimised window, which SetForegroundWindow alone would leave
    // minimised.
    ShowWindow(other, SW_SHOWNORMAL);
    SetForegroundWindow(other);
}

// Makes the two folders and copies the product folder's path to `out`. On failure it returns 0
// with `out` empty, if there is a buffer at all, though folders already made stay on the disk.
u32 app_make_save_folder(const char* maker, const char* product, char* out, u32 size) {
    if (!out || size == 0) return 0;
    out[0] = '\0';
    if (!app_os_version_at_least(9, 0, 5, 0, 0)) return 0;
    char base[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathA(nullptr, base, CSIDL_APPDATA, FALSE)) return 0;
    char folder[MAX_PATH];
    if (!app_format_save_folder(folder, sizeof folder, base, maker, product)) return 0;
    // The maker's folder first: the path up to the product's folder.
    char maker_folder[MAX_PATH];
    const int n = std::snprintf(maker_folder, sizeof maker_folder, "%s", folder);
    if (n <= 0) return 0;
    // Cuts the last backslash and the product name off the end. For "D:\x\Maker\Game", 15
    // characters, and the product "Game", the terminator goes to 15 - 4 - 1 = 10, leaving
    // "D:\x\Maker". CreateDirectoryA makes one level at a time, so this parent has to exist first.
    maker_folder[std::strlen(maker_folder) - std::strlen(product) - 1] = '\0';
    const char* const paths[] = { maker_folder, folder };
    for (const char* path : paths)
        if (!CreateDirectoryA(path, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return 0;
    // Equal lengths are refused too, since the terminator needs one more byte.
    if (std::strlen(folder) >= size) return 0;
    std::memcpy(out, folder, std::strlen(folder) + 1);
    return 1;
}

// Chooses the folder on the first call and returns the same static buffer from then on. `chosen`
// is set before the attempt, so a failure is not tried again and the settings and saves stay
// together for the whole run.
const char* app_data_folder() {
    static char folder[MAX_PATH] = {};
    static bool chosen = false;
    if (chosen) return folder;
    chosen = true;
    if (app_make_save_folder(app_maker_folder, app_product_folder, folder, sizeof folder)) return folder;
    // No application-data folder to be had: the program's own folder keeps the files.
    char module[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, module, sizeof module);
    // A returned length equal to the buffer size means the path was cut, so it is not used.
    char* cut = length > 0 && length < sizeof module ? std::strrchr(module, '\\') : nullptr;
    if (cut) {
        cut[1] = '\0';
        std::snprintf(folder, sizeof folder, "%s", module);
    } else {
        // With an empty folder, settings_path yields app_settings_file alone, which is then looked
        // up from the current directory.
        folder[0] = '\0';
    }
    wqTrace("settings and saves: no application-data folder, using \"%s\"\n", folder);
    return folder;
}

// Writes the whole file anew from the three globals. g_display_extra is not among them, so it does
// not outlast the run.
bool settings_ini_write() {
    char path[MAX_PATH];
    char text[128];
    if (!settings_path(path, sizeof path)) return false;
    if (!settings_ini_format(text, sizeof text, g_window_size, g_bpp_index, g_fullscreen)) return false;
    return write_text_file(path, text);
}

// Loads the settings into the globals, first creating the file with defaults when it cannot be
// opened. False means there was no file to read and the globals are untouched.
bool settings_ini_read() {
    char path[MAX_PATH];
    if (!settings_path(path, sizeof path)) return false;
    IniProfile* profile = wqOpenProfile(path);
    if (!profile) {
        char text[128];
        // The defaults are size 0 in a window. The answer of display_mode_available serves
        // directly as the colour index.
        if (!settings_ini_format(text, sizeof text, 0, display_mode_available(0, 1, 0, 0), 0)) return false;
        if (!write_text_file(path, text)) {
            wqTrace("settings: \"%s\" cannot be written\n", path);
            return false;
        }
        profile = wqOpenProfile(path);
        if (!profile) return false;
    }
    // Without the section the globals keep their values and the read still counts as done. Each
    // current value is also handed to settings_parse_value, so the globals must hold valid
    // settings before this call, as app_init sees to.
    if (IniSection* section = wqGetProfileSection(profile, app_settings_section)) {
        u32* const values[settings_key_count] = { &g_window_size, &g_bpp_index, &g_fullscreen };
        for (u32 key = 0; key < settings_key_count; ++key)
            *values[key] = settings_parse_value(key, wqGetProfileString(profile, section, settings_key_names[key]),
                                                *values[key]);
    }
    wqCloseProfile(profile);
    return true;
}

namespace {
// The draw library's mode change, display_change_mode's while the window lives.
bool change_mode_on_device(u32 size, u32 colour, u32 fullscreen, u32 extra) {
    // The wanted mode is looked up before anything changes, so a combination that does not exist
    // leaves both the screen and the globals alone.
    display_mode_values wanted{};
    if (!display_mode_values_for(size, colour, fullscreen, extra, &wanted)) {
        wqTrace("screen mode %u/%u/%u/%u does not exist: not changed\n", size, colour, fullscreen, extra);
        return false;
    }
    if (wqChangeScreenMode(wanted.width, wanted.height, wanted.colour_bits, wanted.flags, wanted.depth_bits,
                           wanted.presentation, 0) != 0) {
        // The globals still describe the mode from before the attempt, so it can be looked up
        // again and put back.
        display_mode_values current{};
        if (display_mode_values_for(g_window_size, g_bpp_index, g_fullscreen, g_display_extra, &current))
            wqChangeScreenMode(current.width, current.height, current.colour_bits, current.flags, current.depth_bits,
                               current.presentation, 0);
        return false;
    }
    // Set only once the device has accepted the mode, because the failure path above relies on
    // them naming the last working one.
    g_window_size = size;
    g_bpp_index = colour;
    g_fullscreen = fullscreen;
    g_display_extra = extra;
    if (fullscreen)
        app_cursor_hide();
    else
        app_cursor_show();
    // The result is ignored: the new mode stands for this run even when the file cannot be
    // written.
    settings_ini_write();
    return true;
}
} // namespace

void app_cursor_show() { app_cursor_show_with(show_cursor); }
void app_cursor_hide() { app_cursor_hide_with(show_cursor); }

// Returns 1 to quit and 0 to play on. MessageBoxA does not return until it is answered, so
// app_frame stands still meanwhile; the effects are stopped beforehand, and in full screen the
// cursor is shown just for the box.
u32 app_quit_question() {
    const s32 decision = app_quit_decision();
    if (decision != app_quit_ask) return decision == app_quit_now ? 1 : 0;
    sound_stop_effects();
    if (g_fullscreen) app_cursor_show();
    SetActiveWindow(g_main_hwnd);
    const int answer = MessageBoxA(g_main_hwnd, quit_question_text, dialog_default_caption, quit_question_flags);
    SetActiveWindow(g_main_hwnd);
    if (g_fullscreen) app_cursor_hide();
    // Keys pressed while the box was open must not count.
    input_reset_all();
    // Only Yes quits. No, or the 0 MessageBoxA returns when the box cannot be made, keeps the game
    // running.
    return answer == IDYES ? 1 : 0;
}

// Run by app_frame when a request is pending. The raw button code goes to dialog_finish_yes_no,
// and that can be 0 if the box could not be opened as well as IDYES or IDNO.
void dialog_show_yes_no() {
    sound_stop_effects();
    if (g_fullscreen) app_cursor_show();
    SetActiveWindow(g_main_hwnd);
    const int answer = MessageBoxA(g_main_hwnd, g_dialog_yes_no.text ? g_dialog_yes_no.text : "",
                                   g_dialog_yes_no.caption ? g_dialog_yes_no.caption : dialog_default_caption,
                                   dialog_yes_no_flags);
    SetActiveWindow(g_main_hwnd);
    if (g_fullscreen) app_cursor_hide();
    dialog_finish_yes_no(answer);
}

void dialog_show_ok() {
    sound_stop_effects();
    if (g_fullscreen) app_cursor_show();
    SetActiveWindow(g_main_hwnd);
    MessageBoxA(g_main_hwnd, g_dialog_ok.text ? g_dialog_ok.text : "",
                g_dialog_ok.caption ? g_dialog_ok.caption : dialog_default_caption, dialog_ok_flags);
    SetActiveWindow(g_main_hwnd);
    if (g_fullscreen) app_cursor_hide();
    dialog_finish_ok();
}

// ---------------------------------------------------------------------------------------

int app_init() {
    // Comes before everything else, so a second start leaves before it has surveyed the display or
    // reserved any memory.
    g_instance_mutex = app_single_instance(app_mutex_name);
    if (!g_instance_mutex) {
        const DWORD error = GetLastError();
        // The handle is null in both cases, so the rule is asked again with the error that
        // app_single_instance put back: a second instance ends here, while any other failure goes
        // on without a mutex.
        if (app_instance_rule(false, error) == app_instance_second) {
            app_activate_other_instance(app_window_class, app_window_title);
            return 0;
        }
        wqTrace("single-instance mutex not made (error %lu): starting anyway\n", error);
    }
    // Uses a Direct3D 9 object of its own and releases it, so it can run before the engine exists.
    // Its result is needed further down, when a full-screen setting is checked.
    display_mode_survey();
    wqSetTitle(app_window_class, app_window_title);
    if (wqInitializeEx(system_memory_size, system_memory_blocks) != 0) {
        app_report_fatal("\x83\x81\x83\x82\x83\x8a\x82\xf0\x8a\x6d\x95\xdb\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1"
                         "\x82\xc5\x82\xb5\x82\xbd\x81\x42",   // "メモリを確保できませんでした。"
                         "The game could not reserve its memory.");
        undo_start(false);
        return 0;
    }
    // The message boxes use this handle as their owner, so it is fetched as soon as the engine has
    // made its window.
    wqGetWindowNativeHandle(wqGetMainWindow(), &g_main_hwnd);
    wqAddWindowHook(app_window_hook, nullptr);
    g_app_post_close = post_close;
    g_display_change_hook = change_mode_on_device;
    wqMathInitialize();
    wqRandomize(wqGetTimeSec());
    wqMount("/modules", "./", 0);
    wqSetModuleDir("/modules");
    wqMount("/data", "./", 0);
    wqSetWorkDir("/data");
    wqEnableInterrupt(1);
    wqSetPeriodInterval(0);   // the pace comes from the flip and the present step
    g_spare_thread = wqCreateThread(thread_stack_size);

    hab_open_archives();
    char missing[256];
    // Checked before the draw library starts, so on this path undo_start has no device to take
    // down.
    if (missing_archives(missing, sizeof missing)) {
        char english[512];
        std::snprintf(english, sizeof english,
                      "A data file of the game is missing or damaged: %s.\r\nPlease install the game again.", missing);
        app_report_fatal("\x83\x66\x81\x5b\x83\x5e\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa\x8c\xa9\x82\xc2\x82\xa9"
                         "\x82\xe7\x82\xc8\x82\xa2\x82\xa9\x81\x41\x89\xf3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb7"
                         "\x81\x42\x83\x51\x81\x5b\x83\x80\x82\xf0\x93\xfc\x82\xea\x92\xbc\x82\xb5\x82\xc4\x82\xad"
                         "\x82\xbe\x82\xb3\x82\xa2\x81\x42",   // "データファイルが見つからないか、壊れています。ゲームを入れ直してください。"
                         english);
        undo_start(true);
        return 0;
    }

    u32 config[8] = {};
    // The current configuration is read first, so that the entries not changed here go back as
    // they were. This must precede wqDrawInitializeEx, which starts the library.
    wqGetDrawConfiguration(config, sizeof config);
    config[1] = 0x140000;
    config[3] = 0x1000;
    config[4] |= 1;
    wqSetDrawConfiguration(config, sizeof config);

    save_set_folder(app_data_folder());   // the save folder is made here, once; the saves live in it
    // These values stand if settings_ini_read fails, and they are valid mode indexes by
    // themselves.
    g_window_size = 0;
    g_bpp_index = 1;
    g_fullscreen = 0;
    g_display_extra = 0;
    settings_ini_read();
    // Argument 0 is the program itself, so both scans start at 1.
    for (u32 i = 1; i < wqGetAppArgCount(); ++i)
        if (app_arg_is_switch(wqGetAppArg(i), app_demo_switch)) g_start_with_demo = 1;
    // Runs after the settings are read, so the switch overrides the file. The reset is also
    // written back and therefore holds for later starts; one match is enough.
    for (u32 i = 1; i < wqGetAppArgCount(); ++i) {
        if (!app_arg_is_reset_switch(wqGetAppArg(i))) continue;
        g_window_size = 0;
        g_bpp_index = display_mode_available(0, 1, 0, 0);
        g_fullscreen = 0;
        g_display_extra = 0;
        settings_ini_write();
        break;
    }

    // A full screen the survey did not find (the display offers none of the five sizes, or
    // not this one) would leave the draw library to pick whatever mode it finds: the game
    // starts in a window instead, and the file keeps the player's choice for the next start.
    if (g_fullscreen && g_display_survey_ok && !display_mode_available(g_window_size, g_bpp_index, 1, 0)) {
        wqTrace("full screen %ux%u is not offered by the display: starting in a window\n",
                display_size_table[g_window_size].width, display_size_table[g_window_size].height);
        g_fullscreen = 0;
    }
    display_mode_values mode{};
    display_mode_values_for(g_window_size, g_bpp_index, g_fullscreen, g_display_extra, &mode);   // indexes parsed in range
    const s32 drawn = wqDrawInitializeEx(mode.width, mode.height, mode.colour_bits, mode.flags, mode.depth_bits,
                                         mode.presentation);
    if (drawn != 0) {
        char english[256];
        std::snprintf(english, sizeof english, "The screen could not be set up for the game (draw library %d).",
                      static_cast<int>(drawn));
        app_report_fatal("\x89\xe6\x96\xca\x82\xf0\x8f\x89\x8a\xfa\x89\xbb\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1"
                         "\x82\xc5\x82\xb5\x82\xbd\x81\x42",   // "画面を初期化できませんでした。"
                         english);
        undo_start(true);
        return 0;
    }
    // Set only after the draw library is up, since app_term takes this flag as leave to shut down
    // drawing, sound and the archives.
    g_engine_up = true;
    frame_set_device(&frame_engine_device());
    if (g_fullscreen)
        app_cursor_hide();
    else
        app_cursor_show();
    wqInitializeBmr(0x800, 0x1000);
    wqSndInitialize(0x18, 1);
    // The draw library's console carries the game's debug text (and the stand-in scenes' names).
    wqInitializeDebugConsole();
    stage_constants_init();
    minigame_word_deck_init();
    return static_cast<int>(app_post_init());
}

// The last stage of start-up. Its 1 becomes app_init's result, where the early exits return 0.
u32 app_post_init() {
    frame_pacing_start();
    key_init();   // the keyboard device, before the game's input is reset
    game_init();
    // Set after game_init, so that app_term calls game_term only for a game that was really
    // initialised.
    g_game_started = 1;
    // Turns the input method editor off, so key presses reach the game instead of starting a text
    // composition.
    WINNLSEnableIME(nullptr, FALSE);
    clone_clear_buffers();
    save_request_load();
    return 1;
}

// One turn of the main loop: 0 to go on, -1 to end. Resources load first, then the game updates,
// the picture is presented and the sound follows.
int app_frame() {
    if (g_close_requested == 1) {
        const u32 quit = app_quit_question();
        // Cleared whatever the answer, or a No would bring the question back on the next frame.
        g_close_requested = 0;
        if (quit) return -1;
    }
    wqGetTickCount();
    // At most four queue steps a frame, fewer when res_queue_step returns 0, so a long queue is
    // spread over several frames instead of being worked off in one.
    for (u32 step = 0; step < 4 && res_queue_step(); ++step) {
    }
    game_update();
    trace_frame_progress(frame_present());
    sound_update();
    wqSndUpdate();
    // Shown after the present, so the box lies over the current frame. If both dialogs are pending
    // they come one after the other, the question first.
    if (g_dialog_yes_no.pending) dialog_show_yes_no();
    if (g_dialog_ok.pending) dialog_show_ok();
    return 0;
}

// Takes things down from the top: the game while its libraries still run, then sound, input and
// textures, and the draw library only after the textures and tasks that may depend on it. The
// flags and null checks let it run after a failed start-up too.
void app_term() {
    if (g_game_started == 1) game_term();
    if (g_engine_up) {
        sound_term();
        wqSndTerminate();
        input_com_release();
        render_release_textures();
        task_free_all();
        frame_set_device(nullptr);
        wqDrawTerminate();
        wqMathTerminate();
        hab_close_archives();
        if (g_spare_thread) {
            wqReleaseThread(g_spare_thread);
            g_spare_thread = nullptr;
        }
        g_engine_up = false;
    }
    // Cleared so that no later call reaches the window or the draw library through these hooks.
    g_app_post_close = nullptr;
    g_display_change_hook = nullptr;
    // Released after the engine, so a new start is still turned away as a second instance while
    // this one is shutting down.
    if (g_instance_mutex) {
        CloseHandle(g_instance_mutex);
        g_instance_mutex = nullptr;
    }
    wqTrace("ended\n");
}

// Hands the three callbacks to wqMain, which drives them; its return value becomes the program's
// result.
int app_win_main() { return wqMain(app_init, app_frame, app_term, 0); }
