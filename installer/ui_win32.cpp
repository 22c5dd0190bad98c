// Strings, message boxes and system folders of the installer.
#include "installer_win32.h"

#include "path_text.h"

std::string loadString(UINT id) {
    char text[1024];
    // A missing string returns 0 and gives an empty text; a longer one is cut to 1023 bytes.
    const int length = LoadStringA(g_instance, id, text, sizeof text);
    return std::string(text, length > 0 ? static_cast<std::size_t>(length) : 0);
}

int showMessage(HWND owner, UINT id, UINT style, const char* argument, const char* caption) {
    std::string text = loadString(id);
    // Without an argument the text is shown as stored, so a "%%" in it stays doubled.
    if (argument) text = fillTextField(text, argument);
    return MessageBoxA(owner, text.c_str(), caption, style);
}

std::string systemFolder() {
    char folder[MAX_PATH];
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    // When the buffer is too small the call returns the size it needs, which must not be used as a
    // length into `folder`.
    std::string text = length > 0 && length < MAX_PATH ? std::string(folder, length) : std::string();
    removeTrailingBackslash(text);
    return text;
}

std::string windowsFolder() {
    char folder[MAX_PATH];
    const UINT length = GetWindowsDirectoryA(folder, MAX_PATH);
    std::string text = length > 0 && length < MAX_PATH ? std::string(folder, length) : std::string();
    removeTrailingBackslash(text);
    return text;
}
