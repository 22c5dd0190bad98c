// Running the real game program from a Windows test or benchmark under the rig: a private
// copy of the program folder, the program's trace read as a debug-output monitor reads it,
// keys typed and screens captured through the rig's X tools, and its dialogs answered.
#pragma once

#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "wine_unix.h"

namespace gamerun {

inline std::filesystem::path program_folder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    return std::filesystem::path(path).parent_path();
}

// The private copies a test program made, removed when it ends: each holds the whole data pack
// (about a hundred megabytes), and a dozen runs' copies left in the rig's temporary folder would
// fill a small disk.
struct CopiedFolders {
    std::mutex lock;
    std::vector<std::filesystem::path> folders;
    ~CopiedFolders() {
        std::error_code ignored;
        for (const auto& folder : folders) std::filesystem::remove_all(folder, ignored);
    }
};

inline CopiedFolders& copied_folders() {
    static CopiedFolders copies;
    return copies;
}

// A private copy of the program folder: the game, the engine libraries and the data pack (the
// archives and the SOUND folder), without the archives or folder named in `leave_out`.
inline std::filesystem::path copy_game_folder(const std::string& name, const std::vector<std::string>& leave_out = {}) {
    const std::filesystem::path from = program_folder();
    const std::filesystem::path to = std::filesystem::temp_directory_path() / name;
    std::error_code ignored;
    std::filesystem::remove_all(to, ignored);
    std::filesystem::create_directories(to);
    {
        std::lock_guard<std::mutex> hold(copied_folders().lock);
        copied_folders().folders.push_back(to);
    }
    for (const auto& entry : std::filesystem::directory_iterator(from)) {
        const std::string file = entry.path().filename().string();
        const bool wanted = file == "KaVXJDoroz.exe" || (file.rfind("WQL-", 0) == 0 && entry.path().extension() == ".dll") ||
                            entry.path().extension() == ".HAB";
        const bool sounds = file == "SOUND" && entry.is_directory();
        if (!(wanted || sounds) || std::find(leave_out.begin(), leave_out.end(), file) != leave_out.end()) continue;
        if (sounds)
            std::filesystem::copy(entry.path(), to / file,
                                  std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        else
            std::filesystem::copy_file(entry.path(), to / file, std::filesystem::copy_options::overwrite_existing);
    }
    return to;
}

// The folder the game keeps its settings in, as the game finds it.
inline std::filesystem::path settings_folder() {
    char base[MAX_PATH] = {};
    SHGetSpecialFolderPathA(nullptr, base, CSIDL_APPDATA, FALSE);
    return std::filesystem::path(base) / "VESK" / "KAV XJ DOROZ";
}

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Reads what every process writes with OutputDebugString while no debugger is attached: the
// system-wide monitor protocol (a shared buffer and two events). One monitor per session.
class DebugMonitor {
public:
    DebugMonitor() {
        buffer_ready_ = CreateEventA(nullptr, FALSE, FALSE, "DBWIN_BUFFER_READY");
        data_ready_ = CreateEventA(nullptr, FALSE, FALSE, "DBWIN_DATA_READY");
        mapping_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, "DBWIN_BUFFER");
        view_ = mapping_ ? MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, 4096) : nullptr;
        if (buffer_ready_ && data_ready_ && view_) thread_ = std::thread([this] { run(); });
    }
    ~DebugMonitor() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (view_) UnmapViewOfFile(view_);
        for (HANDLE h : { mapping_, buffer_ready_, data_ready_ })
            if (h) CloseHandle(h);
    }
    bool ready() const { return thread_.joinable(); }
    std::string text(DWORD pid) {
        std::lock_guard<std::mutex> guard(lock_);
        return texts_[pid];
    }
    // Waits until the process's output holds `what`: the time it took, or -1 on time-out.
    double wait_for(DWORD pid, const std::string& what, DWORD timeout_ms) {
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            if (text(pid).find(what) != std::string::npos)
                return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(timeout_ms)) return -1;
            Sleep(1);
        }
    }

private:
    void run() {
        while (!stop_) {
            SetEvent(buffer_ready_);
            if (WaitForSingleObject(data_ready_, 50) != WAIT_OBJECT_0) continue;
            DWORD pid = 0;
            std::memcpy(&pid, view_, sizeof pid);
            const char* text = static_cast<const char*>(view_) + sizeof pid;
            std::lock_guard<std::mutex> guard(lock_);
            texts_[pid].append(text, strnlen(text, 4096 - sizeof pid));
        }
    }
    HANDLE buffer_ready_ = nullptr, data_ready_ = nullptr, mapping_ = nullptr;
    void* view_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stop_{ false };
    std::mutex lock_;
    std::map<DWORD, std::string> texts_;
};

class GameProcess {
public:
    GameProcess() = default;
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;
    ~GameProcess() {
        if (process_.hProcess) {
            if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 99);
            CloseHandle(process_.hProcess);
            CloseHandle(process_.hThread);
        }
    }
    bool start(const std::filesystem::path& folder, const std::string& arguments = "") {
        std::string command = "\"" + (folder / "KaVXJDoroz.exe").string() + "\"";
        if (!arguments.empty()) command += " " + arguments;
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        return CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.string().c_str(),
                              &startup, &process_) != 0;
    }
    DWORD pid() const { return process_.dwProcessId; }
    HANDLE handle() const { return process_.hProcess; }
    bool running() const { return process_.hProcess && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }
    // The exit code, or -1 (as a DWORD) when it has not ended within the time.
    DWORD wait_exit(DWORD timeout_ms) const {
        if (WaitForSingleObject(process_.hProcess, timeout_ms) != WAIT_OBJECT_0) return 0xFFFFFFFEu;
        DWORD code = 0;
        GetExitCodeProcess(process_.hProcess, &code);
        return code;
    }
    // The process's visible top-level window of the class, or null.
    HWND window(const char* class_name, DWORD timeout_ms = 0) const {
        const DWORD start = GetTickCount();
        for (;;) {
            Search search{ pid(), class_name, nullptr };
            EnumWindows(find_window, reinterpret_cast<LPARAM>(&search));
            if (search.found || GetTickCount() - start >= timeout_ms) return search.found;
            Sleep(20);
        }
    }

private:
    struct Search {
        DWORD pid;
        const char* class_name;
        HWND found;
    };
    static BOOL CALLBACK find_window(HWND window, LPARAM argument) {
        auto* search = reinterpret_cast<Search*>(argument);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        char name[64] = {};
        GetClassNameA(window, name, sizeof name);
        if (owner == search->pid && std::strcmp(name, search->class_name) == 0 && IsWindowVisible(window)) {
            search->found = window;
            return FALSE;
        }
        return TRUE;
    }
    PROCESS_INFORMATION process_{};
};

// Answers the process's message box (a dialog of class "#32770") with the given button:
// true once it was found and answered within the time.
inline bool answer_dialog(const GameProcess& game, int button, DWORD timeout_ms, std::string* caption = nullptr) {
    HWND dialog = game.window("#32770", timeout_ms);
    if (!dialog) return false;
    if (caption) {
        char text[128] = {};
        GetWindowTextA(dialog, text, sizeof text);
        *caption = text;
    }
    return PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                        reinterpret_cast<LPARAM>(GetDlgItem(dialog, button))) != 0;
}

using wine_unix::run_unix;

// The X window behind a Wine window (Xvfb runs no window manager: keys go where the X focus is).
inline unsigned long x_window(HWND window) {
    return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(GetPropA(window, "__wine_x11_whole_window")));
}

// Gives the window the X focus. Without --sync: that wait of xdotool's asks the server until it
// names exactly this window as focused, for up to 15 s, and then ends as though it had; on a
// loaded rig it outlasted the bound on the program and failed keys the window would have had.
// Wine takes the focus over a moment after the X server, and the program's keyboard is acquired
// again in its next frame: keys sent sooner are lost, so the window is waited for as Wine's
// foreground, and a moment more. Starting xdotool through Wine now and then fails on a loaded
// rig: tried three times.
inline bool focus_window(HWND window) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (wine_unix::run_xdotool("windowfocus " + std::to_string(x_window(window)))) {
            for (int i = 0; i < 250 && GetForegroundWindow() != window; ++i) Sleep(20);
            Sleep(500);
            return true;
        }
        Sleep(300);
    }
    return false;
}

// The X focus on the window, given the first time and again only once Wine holds another window
// as the foreground: the rig's X server runs no window manager, so the focus given stays where it
// is put. Focusing it before every key cost a process and a half-second wait each time, and keys
// typed just before were lost. Then xdotool `actions` (chained commands) with the focus there.
inline bool hold_focus(HWND window) {
    static HWND focused = nullptr;
    if (focused != window || GetForegroundWindow() != window) {
        if (!focus_window(window)) return false;
        focused = window;
    }
    return true;
}

inline bool xdotool_in_window(HWND window, const std::string& actions) {
    return hold_focus(window) && wine_unix::run_xdotool(actions);
}

// One key pressed and released, held long enough for a slowed game to read it down; it has been
// released when this returns, so a next press of the same key is a new press.
inline bool type_key(HWND window, const char* key) {
    return xdotool_in_window(window, std::string("keydown ") + key + " sleep 0.25 keyup " + key);
}

// The X key name of a character the romaji can hold: letters and digits name themselves,
// punctuation by its keysym name.
inline std::string x_key_name(char c) {
    switch (c) {
    case '-': return "minus";
    case '.': return "period";
    case ',': return "comma";
    case '\'': return "apostrophe";
    case ' ': return "space";
    default: break;
    }
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return std::string(1, c);
}

// Keys typed in one go at a player's pace, `delay_ms` from one key to the next, each held down
// for more than half of that: a key pressed and released between two of the game's reads of
// the keyboard would be lost. For typing whole words before the enemies carrying them walk up.
inline bool type_keys(HWND window, const std::string& keys, unsigned delay_ms = 100) {
    if (keys.empty()) return true;
    const std::string hold = std::to_string(delay_ms * 6 / 10 / 1000.0), gap = std::to_string(delay_ms * 4 / 10 / 1000.0);
    std::string actions;
    for (char c : keys) actions += " keydown " + x_key_name(c) + " sleep " + hold + " keyup " + x_key_name(c) + " sleep " + gap;
    return xdotool_in_window(window, actions);
}

// A big-endian 32-bit field of an xwd file, 0 past its end.
inline uint64_t xwd_field(const std::string& bytes, std::size_t at) {
    if (at + 4 > bytes.size()) return 0;
    return uint64_t(uint8_t(bytes[at])) << 24 | uint64_t(uint8_t(bytes[at + 1])) << 16 | uint64_t(uint8_t(bytes[at + 2])) << 8 |
           uint64_t(uint8_t(bytes[at + 3]));
}

// The window read from the X server as an xwd file: its bytes, or "" when xwd did not run or its
// file did not come whole within the time. start /unix comes back before xwd has written its
// file, and xwd writes it in pieces (the header, then the pixels): the file is whole once it is
// as long as its header says (header, colour table and rows). A size that held still between
// two reads was taken for the end, and a loaded rig pausing xwd between its pieces gave half a
// file.
inline std::string capture_xwd(HWND window, const std::string& name, DWORD timeout_ms = 8000) {
    const std::string unix_path = "/tmp/" + name + "-" + std::to_string(GetCurrentProcessId()) + ".xwd";
    std::string dos = "Z:" + unix_path;
    std::replace(dos.begin(), dos.end(), '/', '\\');
    DeleteFileA(dos.c_str());
    if (!run_unix("/usr/bin/xwd -silent -id " + std::to_string(x_window(window)) + " -out " + unix_path)) return "";
    std::string bytes;
    bool whole = false;
    for (const DWORD start = GetTickCount(); !whole && GetTickCount() - start < timeout_ms;) {
        Sleep(50);
        bytes = read_file(dos);
        if (bytes.size() < 100) continue;
        const uint64_t header = xwd_field(bytes, 0), height = xwd_field(bytes, 20), line = xwd_field(bytes, 48),
                       colours = xwd_field(bytes, 76);
        // Fields beyond any window's size would never be met: read on until the time is up.
        if (header < 100 || height > 16384 || line > 65536 || colours > 65536) continue;
        whole = bytes.size() >= header + colours * 12 + line * height;
    }
    DeleteFileA(dos.c_str());
    return whole ? bytes : "";
}

// A capture of the window from the X server (xwd's format): the number of pixels that differ
// from the picture's most common colour, or a negative number when no capture could be made.
inline long capture_varied_pixels(HWND window, const std::string& name) {
    const std::string bytes = capture_xwd(window, name);
    if (bytes.empty()) return -1;
    auto be32 = [&bytes](std::size_t at) { return xwd_field(bytes, at); };
    const uint64_t header = be32(0), width = be32(16), height = be32(20), bits = be32(44), line = be32(48);
    const uint64_t colours = be32(76);
    const uint64_t data = header + colours * 12;
    if (bits != 32 || data + line * height > bytes.size() || width * 4 > line) return -3;
    std::map<uint32_t, long> counts;
    for (uint64_t y = 0; y < height; ++y)
        for (uint64_t x = 0; x < width; ++x) {
            uint32_t pixel = 0;
            std::memcpy(&pixel, bytes.data() + data + y * line + x * 4, 4);
            ++counts[pixel & 0xFFFFFFu];
        }
    long most = 0;
    for (const auto& c : counts) most = std::max(most, c.second);
    return long(width * height) - most;
}

}  // namespace gamerun
