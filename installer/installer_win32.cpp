// The installer's procedure on the main thread: settings, payload header, cabinet search,
// start question, CRC check, destination, extraction, then the setup command and the
// clean-up.
#include "installer_win32.h"

#include <commctrl.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstring>
#include <vector>

#include "cabinet_scan.h"
#include "command_line.h"
#include "crc32.h"
#include "path_text.h"
#include "pe_layout.h"
#include "resource.h"
#include "setup_command.h"

HINSTANCE g_instance = nullptr;
PayloadHeader installerSettings = {};
std::atomic<int> cancelCode{0};
s64 cabinetOffset = -1;
std::vector<std::string> extractedFileList;
bool temporaryFolderMark = false;

void appendExtractedFile(const std::string& path) { extractedFileList.push_back(path); }

namespace {

constexpr DWORD kCrcReadSize = 2048;
constexpr s64 kCrcProgressUnit = 102400;
constexpr const char* kCrcCaption = "Warning";

// The stub runs from wherever it was downloaded to: a DLL planted beside it must never be
// loaded, so every DLL loaded at run time comes from System32.
void restrictDllSearch() {
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    const auto restrict = procAddress<SetDefaultDllDirectoriesFn>(GetModuleHandleA("kernel32.dll"),
                                                                  "SetDefaultDllDirectories");
    if (restrict) restrict(LOAD_LIBRARY_SEARCH_SYSTEM32);
    SetDllDirectoryA("");  // also takes the current folder out where the call above is missing
}

PathLookup systemPathLookup() {
    PathLookup lookup;
    lookup.findFile = [](const std::string& name) {
        char full[MAX_PATH];
        const DWORD length = SearchPathA(nullptr, name.c_str(), nullptr, MAX_PATH, full, nullptr);
        if (length == 0 || length >= MAX_PATH) return std::string();
        const DWORD attributes = GetFileAttributesA(full);
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return std::string();
        return std::string(full, length);
    };
    lookup.isFolder = [](const std::string& path) {
        const DWORD attributes = GetFileAttributesA(path.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    };
    return lookup;
}

std::string ownPath() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::string(path, length) : std::string();
}

// The payload offset from the image's own headers as loaded, bounded by the mapped region.
u64 ownPayloadOffset() {
    const auto base = reinterpret_cast<const u8*>(GetModuleHandleA(nullptr));
    MEMORY_BASIC_INFORMATION region = {};
    if (!base || !VirtualQuery(base, &region, sizeof region)) return 0;
    const std::size_t mapped = region.RegionSize - (base - static_cast<const u8*>(region.BaseAddress));
    return findPayloadOffset(base, mapped);
}

std::size_t readFully(int file, u8* buffer, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const int got = _read(file, buffer + done, static_cast<unsigned>(count - done));
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

// The header's settings replace the command line's (its destination only when it has one).
bool adoptPayloadHeader(PayloadHeader header, const std::string& archivePath) {
    if (!header.command[0]) {
        header.deleteAfter = 0;
        header.variant = kVariantPlain;
    }
    if (header.variant == kVariant64) {
        if (!wow64Redirection(-1)) {
            showMessage(nullptr, IDS_NEEDS_64BIT, MB_ICONERROR);
            return false;
        }
        installerSettings.variant = kVariant64;
    }
    std::string destination;
    temporaryFolderMark = expandDestinationMacro(destination, fieldText(header.destination), header.deleteAfter != 0,
                                                 archivePath, systemFolderLookup());
    if (!destination.empty() && !copyText(installerSettings.destination, destination)) {
        showMessage(nullptr, IDS_BAD_DESTINATION, MB_ICONERROR, destination.c_str());
        return false;
    }
    std::memcpy(installerSettings.command, header.command, sizeof header.command);
    installerSettings.noQuestions = header.noQuestions;
    installerSettings.openFolder = header.openFolder;
    installerSettings.deleteAfter = header.deleteAfter;
    installerSettings.noDialog = header.noDialog;
    installerSettings.expectedCrc = header.expectedCrc;
    std::memcpy(installerSettings.title, header.title, sizeof header.title);
    std::memcpy(installerSettings.question, header.question, sizeof header.question);
    return true;
}

// Sets cabinetOffset to the first signature at or behind `from`; returns the file's length,
// or -1 when the file cannot be opened.
s64 findCabinetOffset(const std::string& path, s64 from) {
    const int file = _open(path.c_str(), _O_RDONLY | _O_BINARY | _O_SEQUENTIAL);
    if (file < 0) return -1;
    const s64 length = _filelengthi64(file);
    cabinetOffset = -1;
    if (_lseeki64(file, from, SEEK_SET) == from) {
        cabinetOffset = findCabinetSignature(
            [file](u8* buffer, std::size_t count) {
                const int got = _read(file, buffer, static_cast<unsigned>(count));
                return got > 0 ? static_cast<std::size_t>(got) : std::size_t{0};
            },
            from);
    }
    _close(file);
    return length;
}

void pumpOneMessage(HWND dialog) {
    MSG message;
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) return;
    if (dialog && IsDialogMessageA(dialog, &message)) return;
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

// The CRC-32 of everything from `start` to the end of the file against `expected`. A
// mismatch, or a file that cannot be read, is reported; the caller then stops.
bool checkPayloadCrc(const std::string& path, s64 start, u32 expected) {
    const int file = _open(path.c_str(), _O_RDONLY | _O_BINARY | _O_SEQUENTIAL);
    if (file < 0) {
        showMessage(nullptr, IDS_CANNOT_OPEN, MB_ICONERROR);
        return false;
    }
    const HWND dialog = CreateDialogParamA(g_instance, MAKEINTRESOURCEA(IDD_CRC), nullptr, nullptr, 0);
    if (dialog) ShowWindow(dialog, SW_SHOW);
    const s64 length = _filelengthi64(file);
    bool readable = _lseeki64(file, start, SEEK_SET) == start;
    SendDlgItemMessageA(dialog, IDC_PROGRESS, PBM_SETRANGE32, 0,
                        static_cast<LPARAM>((length - start) / kCrcProgressUnit));
    crcInitTable();
    std::vector<u8> buffer(kCrcReadSize);
    s64 done = 0;
    while (readable) {
        const int got = _read(file, buffer.data(), kCrcReadSize);
        if (got < 0) readable = false;
        if (got <= 0) break;
        crcUpdate(buffer.data(), static_cast<std::size_t>(got));
        done += got;
        Sleep(0);
        SendDlgItemMessageA(dialog, IDC_PROGRESS, PBM_SETPOS, static_cast<WPARAM>(done / kCrcProgressUnit), 0);
        pumpOneMessage(dialog);
    }
    _close(file);
    if (dialog) DestroyWindow(dialog);
    if (readable && crcResult() == expected) return true;
    showMessage(nullptr, IDS_CRC_ERROR, MB_ICONERROR, path.c_str(), kCrcCaption);
    return false;
}

// Runs the message loop until the progress dialog closes, then waits for the worker while
// still answering its messages, so that no SendMessage of the worker can block it.
DWORD runExtraction(const std::string& archivePath, u64 cabinetSize) {
    if (!showProgressDialog(cabinetSize)) return static_cast<DWORD>(-1);
    const HANDLE worker = CreateThread(nullptr, 0, extractThread, const_cast<std::string*>(&archivePath), 0, nullptr);
    if (!worker) {
        DestroyWindow(progressDialog());
        return static_cast<DWORD>(-1);
    }
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        const HWND dialog = progressDialog();
        if (dialog && IsDialogMessageA(dialog, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    while (MsgWaitForMultipleObjects(1, &worker, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    DWORD result = static_cast<DWORD>(-1);
    GetExitCodeThread(worker, &result);
    CloseHandle(worker);
    return result;
}

HWND findSetupWindow(std::string& className, std::string& title) {
    className.clear();
    title.clear();
    for (const char* name : {"MsiDialogCloseClass", "InstallShield_Win"}) {
        if (const HWND window = FindWindowA(name, nullptr)) {
            className = name;
            return window;
        }
    }
    if (const HWND window = FindWindowA(nullptr, "Setup")) {
        title = "Setup";
        return window;
    }
    return nullptr;
}

void runInf(const std::string& path, const std::string& workFolder) {
    char shortPath[MAX_PATH];
    const DWORD length = GetShortPathNameA(path.c_str(), shortPath, MAX_PATH);
    const std::string infPath = length > 0 && length < MAX_PATH ? std::string(shortPath, length) : path;
    // By its full path: a rundll32.exe beside the stub or in the working folder is never run.
    const std::string rundll = systemFolder() + "\\rundll32.exe";
    const DWORD attributes = GetFileAttributesA(rundll.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
    std::string commandLine = "\"" + rundll + "\" setupapi.dll,InstallHinfSection DefaultInstall 132 " + infPath;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(rundll.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        workFolder.c_str(), &startup, &process)) {
        return;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

// Starts the program and, with delete-after, waits for it and for an installer window that
// it hands over to, so that nothing is deleted while the setup still reads it.
void runProgram(const std::string& path, const std::string& parameters, const std::string& workFolder,
                bool deleteAfter) {
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = "open";
    info.lpFile = path.c_str();
    info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    info.lpDirectory = workFolder.c_str();
    info.nShow = SW_SHOWDEFAULT;
    if (!ShellExecuteExA(&info) || !info.hProcess) return;
    WaitForInputIdle(info.hProcess, INFINITE);
    DWORD exitCode = 0;
    if (!GetExitCodeProcess(info.hProcess, &exitCode) || !deleteAfter) {
        CloseHandle(info.hProcess);
        return;
    }
    int rounds = 3000;
    if (exitCode == STILL_ACTIVE) {
        while (WaitForSingleObject(info.hProcess, 0) != WAIT_OBJECT_0) Sleep(100);
        rounds = 200;
    }
    CloseHandle(info.hProcess);
    Sleep(1000);
    std::string className;
    std::string title;
    bool found = false;
    for (int i = 0; i < rounds && !found; ++i) {
        Sleep(10);
        found = findSetupWindow(className, title) != nullptr;
    }
    if (!found) return;
    while (FindWindowA(className.empty() ? nullptr : className.c_str(), title.empty() ? nullptr : title.c_str())) {
        Sleep(100);
    }
}

void runSetupCommand(const std::string& command, const std::string& destination, bool deleteAfter) {
    const SetupCommand setup = splitSetupCommand(command);
    const std::string path = destination + setup.file;
    if (setup.kind == SetupKind::None || path.size() >= MAX_PATH) return;
    std::string workFolder;
    splitPath(path, &workFolder, nullptr);
    if (setup.kind == SetupKind::Inf) {
        // A setup for 64-bit Windows must reach the 64-bit system folder even from a 32-bit
        // process; in a 64-bit one there is nothing redirected and the call changes nothing.
        const bool redirectionOff = installerSettings.variant == kVariant64 && wow64Redirection(0);
        runInf(path, workFolder);
        if (redirectionOff) wow64Redirection(1);
    } else {
        runProgram(path, setup.parameters, workFolder, deleteAfter);
    }
}

int removeEmptyFolders(const std::string& folder, const std::string& root) {
    std::string name = folder;
    removeTrailingBackslash(name);
    if (!name.empty() && name.back() == '.') return 1;
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((folder + "*.*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    do {
        const std::string entry = found.cFileName;
        // A junction is never walked: its target lies outside what was extracted.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
            entry == "." || entry == "..") {
            continue;
        }
        removeEmptyFolders(folder + entry + "\\", root);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    if (!equalsNoCase(folder, root)) {
        SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_ARCHIVE);
        RemoveDirectoryA(folder.c_str());
    }
    return 1;
}

void deleteExtractedFiles(const std::string& destination) {
    const bool nested = anyInSubfolder(extractedFileList, destination);
    for (const auto& path : extractedFileList) {
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
    }
    if (nested) removeEmptyFolders(destination, destination);
    if (temporaryFolderMark) RemoveDirectoryA(destination.c_str());
}

void openFolderInExplorer(const std::string& destination) {
    // explorer.exe lives in the Windows folder; started by its full path like rundll32.
    const std::string explorer = windowsFolder() + "\\explorer.exe";
    std::string folder = destination;
    // A quoted "X:\" would end in an escaped quote; a drive root needs no quotes.
    if (folder.size() > 3) removeTrailingBackslash(folder);
    const std::string parameter = folder.size() > 3 ? "\"" + folder + "\"" : folder;
    ShellExecuteA(nullptr, "open", explorer.c_str(), parameter.c_str(), nullptr, SW_SHOWDEFAULT);
    MessageBeep(MB_ICONASTERISK);
}

}  // namespace

int installerRun(std::string archivePath) {
    bool haveHeader = false;
    u64 payloadOffset = 0;
    s64 scanFrom = 0;
    if (archivePath.empty()) {
        archivePath = ownPath();
        const int file = archivePath.empty() ? -1 : _open(archivePath.c_str(), _O_RDONLY | _O_BINARY);
        if (file < 0) {
            showMessage(nullptr, IDS_CANNOT_OPEN, MB_ICONERROR);
            return 0;
        }
        const s64 length = _filelengthi64(file);
        payloadOffset = ownPayloadOffset();
        if (payloadOffset == 0 || static_cast<s64>(payloadOffset) >= length) {
            _close(file);
            return 0;  // a bare stub: nothing appended
        }
        u8 bytes[kPayloadHeaderSize];
        std::size_t got = 0;
        if (_lseeki64(file, static_cast<s64>(payloadOffset), SEEK_SET) == static_cast<s64>(payloadOffset)) {
            got = readFully(file, bytes, sizeof bytes);
        }
        _close(file);
        PayloadHeader header;
        if (readPayloadHeader(bytes, got, header)) {
            if (!adoptPayloadHeader(header, archivePath)) return 0;
            haveHeader = true;
        }
        // Never from the start of the file: the stub's own bytes may hold the signature.
        scanFrom = static_cast<s64>(payloadOffset) + (haveHeader ? static_cast<s64>(kPayloadHeaderSize) : 0);
    }

    const s64 length = findCabinetOffset(archivePath, scanFrom);
    if (length < 0) {
        showMessage(nullptr, IDS_CANNOT_OPEN, MB_ICONERROR);
        return 0;
    }
    if (cabinetOffset < 0) {
        showMessage(nullptr, IDS_NOT_CABINET, MB_ICONERROR);
        return 0;
    }
    const u64 cabinetSize = static_cast<u64>(length - cabinetOffset);

    if (installerSettings.question[0] &&
        MessageBoxA(nullptr, installerSettings.question, installerSettings.title, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return 0;
    }

    // A payload that fails its check is never extracted nor run, with or without a command.
    if (haveHeader && installerSettings.expectedCrc != 0 &&
        !checkPayloadCrc(archivePath, static_cast<s64>(payloadOffset + kPayloadHeaderSize), installerSettings.expectedCrc)) {
        return 0;
    }

    if (!settleDestination(archivePath)) return 0;

    const DWORD extracted = runExtraction(archivePath, cabinetSize);
    if (cancelCode.load() != 0) {
        extractedFileList.clear();
        return 0;
    }
    // A cabinet that did not extract whole runs nothing and deletes nothing.
    if (extracted != 0) {
        extractedFileList.clear();
        showMessage(nullptr, IDS_EXTRACT_FAILED, MB_ICONERROR);
        return 0;
    }

    const std::string destination = fieldText(installerSettings.destination);
    const std::string command = fieldText(installerSettings.command);
    if (!command.empty()) {
        runSetupCommand(command, destination, installerSettings.deleteAfter != 0);
        if (installerSettings.deleteAfter && !extractedFileList.empty()) deleteExtractedFiles(destination);
    } else if (installerSettings.openFolder) {
        openFolderInExplorer(destination);
    }
    extractedFileList.clear();
    return 1;
}

int installerWinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    restrictDllSearch();
    setLeadByteTest([](unsigned char c) { return IsDBCSLeadByte(c) != 0; });
    InitCommonControls();
    g_instance = instance;
    installerSettings = {};
    installerSettings.openFolder = 1;
    std::string archivePath;
    const std::string line = commandLine ? commandLine : "";
    if (!line.empty() && !parseCommandLine(line, installerSettings, archivePath, systemPathLookup())) return 0;
    installerRun(archivePath);
    return 0;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    return installerWinMain(instance, previous, commandLine, show);
}
