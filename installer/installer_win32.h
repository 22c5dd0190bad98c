// The installer's Windows side: state shared by the procedure on the main thread and the
// extraction on the worker thread, and the steps' entry points.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "folder_macro.h"
#include "payload_header.h"

constexpr const char* kMessageCaption = "VED-ARI";

extern HINSTANCE g_instance;
// The settings: command line first, then a valid payload header over it.
extern PayloadHeader installerSettings;
// 0 while all is well; 100 after the user cancelled; -1 after an entry's folder could not
// be created. Both threads write and read it.
extern std::atomic<int> cancelCode;
// File offset of the cabinet's signature, -1 while not found; 0 for a continuation cabinet.
extern s64 cabinetOffset;
// Full paths of the extracted files, kept with delete-after: the worker appends while it
// runs, the main thread walks the list after the worker has ended.
extern std::vector<std::string> extractedFileList;
// The destination was made from "%temp%" for this run and goes when the run ends.
extern bool temporaryFolderMark;

void appendExtractedFile(const std::string& path);

// -1: 1 when the system offers Wow64EnableWow64FsRedirection, else 0.
// 0 or 1: turns the calling thread's file-system redirection off or on and gives the call's
// result, or 0 when the system has no such call.
int wow64Redirection(int mode);

// The program: settings from the command line, then the run; always exits with 0.
int installerWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);
// One run over `archivePath` (empty: the stub's own payload); 1 after a completed run, 0
// after a refusal, a failure or a cancel.
int installerRun(std::string archivePath);

// Helpers (ui_win32.cpp).
std::string loadString(UINT id);
// A message box with string `id`, its "%s" filled with `argument` when one is given.
int showMessage(HWND owner, UINT id, UINT style, const char* argument = nullptr,
                const char* caption = kMessageCaption);
std::string systemFolder();   // System32, no trailing '\'
std::string windowsFolder();  // no trailing '\'
// An export looked up at run time, typed.
template <typename Fn>
Fn procAddress(HMODULE module, const char* name) {
    return module ? reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name))) : nullptr;
}

// Destination step (destination_win32.cpp): leaves an existing destination ending in '\'
// in the settings, or shows why not and gives false.
bool settleDestination(const std::string& archivePath);
bool createFolderPath(const std::string& path);
FolderLookup systemFolderLookup();

// Extraction step (extract_fdi.cpp).
HWND showProgressDialog(u64 cabinetSize);
HWND progressDialog();
// The worker: `param` points to the archive path, which outlives the thread. Exits with 0
// after a complete extraction, else -1.
DWORD WINAPI extractThread(void* param);
