// The destination step: default and dialog, resolution against the archive's folder, the
// question before creating a missing folder, and the folder macros' system lookups.
#include "installer_win32.h"

#include <objbase.h>
#include <shlobj.h>

#include "destination.h"
#include "entry_name.h"
#include "path_text.h"
#include "resource.h"

namespace {

constexpr const char* kShellFolders = "Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr int kMaxNoDialogPasses = 4;  // a "..\" retry needs one more pass; nothing needs more

// Reached through the dialog's DWLP_USER slot. `destination` points at the caller's string, which
// the dialog procedure overwrites in place; the dialog is modal, so the caller's string and this
// struct outlive it.
struct DestinationDialog {
    std::string* destination;
    std::string archiveName;
};

bool isFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Returns an empty string for every failure: a missing key or value, a type other than the two
// string types, or data longer than 255 bytes. A REG_EXPAND_SZ value comes back with its
// %variables% unexpanded.
std::string readShellFolder(HKEY root, const char* keyPath, const char* valueName) {
    HKEY key;
    if (RegOpenKeyExA(root, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    char value[256] = {};
    DWORD type = 0;
    DWORD size = sizeof value - 1;  // room for a NUL the stored value may lack
    const LONG result = RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
    // The registry does not promise a terminated string, so the NUL goes right after the bytes
    // received; `size` is at most 255 here, the last index of `value`.
    value[size < sizeof value ? size : sizeof value - 1] = '\0';
    return value;
}

// On success GetTempPathA returns the length without the NUL; for a buffer that is too small it
// returns the size needed, so a result of MAX_PATH or more means `folder` was not filled.
std::string tempFolder() {
    char folder[MAX_PATH];
    const DWORD length = GetTempPathA(MAX_PATH, folder);
    return length > 0 && length < MAX_PATH ? std::string(folder, length) : std::string();
}

std::string dialogText(HWND dialog, int control) {
    char text[kMaxPathLength + 1] = {};
    GetDlgItemTextA(dialog, control, text, sizeof text);
    return text;
}

// Preselects the folder once the browse window exists. TRUE says that `data` is a path string
// rather than an item list; it is the pointer browseForFolder put in `lParam`.
int CALLBACK browseCallback(HWND window, UINT message, LPARAM, LPARAM data) {
    if (message == BFFM_INITIALIZED) SendMessageA(window, BFFM_SETSELECTIONA, TRUE, data);
    return 0;
}

// `path` is both the folder shown first and the result. It changes only when a file system folder
// was chosen; after a cancel it keeps its text and the function returns false.
bool browseForFolder(HWND owner, std::string& path) {
    // The new dialog style needs COM on this thread.
    const bool comStarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    const std::string title = loadString(IDS_BROWSE_TITLE);
    BROWSEINFOA browse = {};
    browse.hwndOwner = owner;
    browse.lpszTitle = title.c_str();
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    browse.lpfn = browseCallback;
    // The callback reads this buffer while the browse window is open, so `path` must not be
    // modified before SHBrowseForFolderA returns.
    browse.lParam = reinterpret_cast<LPARAM>(path.c_str());
    bool chosen = false;
    if (const auto list = SHBrowseForFolderA(&browse)) {
        char folder[MAX_PATH];
        if (SHGetPathFromIDListA(list, folder)) {
            path = folder;
            chosen = true;
        }
        // The item list belongs to the caller and is freed whether or not it had a path, before
        // COM is released. CoUninitialize may only balance a successful start, hence `comStarted`.
        CoTaskMemFree(list);
    }
    if (comStarted) CoUninitialize();
    return chosen;
}

INT_PTR CALLBACK destinationDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<DestinationDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            // Messages sent before WM_INITDIALOG find a null `state`; from here on each call gets
            // it back from DWLP_USER.
            SetWindowLongPtrA(dialog, DWLP_USER, lParam);
            state = reinterpret_cast<DestinationDialog*>(lParam);
            // Typing stops at 259 characters, which is what dialogText's buffer holds besides its
            // NUL.
            SendDlgItemMessageA(dialog, IDC_DESTINATION, EM_LIMITTEXT, kMaxPathLength, 0);
            SetDlgItemTextA(dialog, IDC_DESTINATION, state->destination->c_str());
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK:
                    *state->destination = dialogText(dialog, IDC_DESTINATION);
                    EndDialog(dialog, IDOK);
                    return TRUE;
                case IDCANCEL:
                    EndDialog(dialog, IDCANCEL);
                    return TRUE;
                case IDC_BROWSE:
                    *state->destination = dialogText(dialog, IDC_DESTINATION);
                    // The edit text was stored first so that browsing starts at what the user has
                    // typed, not at the text the dialog opened with.
                    if (browseForFolder(dialog, *state->destination)) {
                        SetDlgItemTextA(dialog, IDC_DESTINATION, state->destination->c_str());
                    }
                    return TRUE;
                case IDC_ARCHIVE_FOLDER:
                    if (HIWORD(wParam) == BN_CLICKED) {
                        const bool checked = IsDlgButtonChecked(dialog, IDC_ARCHIVE_FOLDER) == BST_CHECKED;
                        const std::string text =
                            toggleArchiveFolder(dialogText(dialog, IDC_DESTINATION), state->archiveName, checked);
                        SetDlgItemTextA(dialog, IDC_DESTINATION, text.c_str());
                    }
                    return TRUE;
            }
            break;
    }
    return FALSE;
}

// Returns IDOK, IDCANCEL, or a failure value when the dialog cannot be created; the caller treats
// everything but IDOK as a cancel.
INT_PTR showDestinationDialog(std::string& destination, const std::string& archiveName) {
    DestinationDialog state{&destination, archiveName};
    return DialogBoxParamA(g_instance, MAKEINTRESOURCEA(IDD_DESTINATION), nullptr, destinationDialogProc,
                           reinterpret_cast<LPARAM>(&state));
}

}  // namespace

// Creates the missing levels from the outside in, since CreateDirectoryA makes only one level per
// call: for "C:\A\B\" first "C:\A\", then "C:\A\B\". After a failure the levels already made stay.
bool createFolderPath(const std::string& path) {
    std::vector<std::string> levels;
    if (!folderLevels(path, levels)) return false;
    for (const auto& level : levels) {
        if (isFolder(level)) continue;
        // A failed creation still counts as success if the folder exists now, for instance because
        // another process made it after the check above.
        if (!CreateDirectoryA(level.c_str(), nullptr) && !isFolder(level)) return false;
    }
    return true;
}

// The lookups are stored as callables, so the registry and the system are asked only when one of
// them is called.
FolderLookup systemFolderLookup() {
    FolderLookup lookup;
    lookup.desktop = [] { return readShellFolder(HKEY_CURRENT_USER, kShellFolders, "Desktop"); };
    lookup.myDocuments = [] { return readShellFolder(HKEY_CURRENT_USER, kShellFolders, "Personal"); };
    lookup.windowsFolder = windowsFolder;
    lookup.systemFolder = systemFolder;
    lookup.tempFolder = tempFolder;
    return lookup;
}

// On success the settings hold the final destination, ending in '\', and the folder exists. On
// false the settings' destination is unchanged.
bool settleDestination(const std::string& archivePath) {
    std::string base;
    splitPath(archivePath, &base, nullptr);
    const std::string archiveName = archiveNameOf(archivePath);
    std::string destination = fieldText(installerSettings.destination);
    if (destination.empty()) destination = base;

    // With the dialog the user may try as often as needed. Without it, passes 0 to 3 resolve the
    // text and pass 4 gives up with a message.
    for (int pass = 0;; ++pass) {
        if (!installerSettings.noDialog) {
            if (showDestinationDialog(destination, archiveName) != IDOK) return false;
        } else if (pass >= kMaxNoDialogPasses) {
            showMessage(nullptr, IDS_BAD_DESTINATION, MB_ICONERROR, destination.c_str());
            return false;
        }
        const DestinationResolution resolution = resolveDestination(destination, base);
        // Taken over before the verdict is looked at, so a retry shows or resolves the corrected
        // text instead of the rejected one.
        destination = resolution.text;
        if (resolution.verdict == DestinationVerdict::Resolved) break;
        // Without the dialog nobody can correct a forbidden character: asking again would
        // only loop.
        if (installerSettings.noDialog && resolution.verdict == DestinationVerdict::Invalid) {
            showMessage(nullptr, IDS_BAD_DESTINATION, MB_ICONERROR, destination.c_str());
            return false;
        }
    }

    // Blanks must go before the '\' is added: "C:\App " would otherwise become "C:\App \". The
    // length check comes last so that it counts the added '\'.
    trimTrailingSpaces(destination);
    appendBackslash(destination);
    if (destination.size() > kMaxPathLength) {
        showMessage(nullptr, IDS_BAD_DESTINATION, MB_ICONERROR, destination.c_str());
        return false;
    }
    if (!isFolder(destination)) {
        if (!installerSettings.noQuestions &&
            showMessage(nullptr, IDS_CREATE_FOLDER, MB_OKCANCEL | MB_ICONQUESTION, destination.c_str()) != IDOK) {
            return false;
        }
        if (!createFolderPath(destination)) {
            showMessage(nullptr, IDS_FOLDER_FAILED, MB_ICONERROR);
            return false;
        }
    }
    copyText(installerSettings.destination, destination);
    return true;
}
