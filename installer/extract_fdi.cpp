// The extraction step: a worker thread hands the cabinet to the system's cabinet library
// (cabinet.dll, FDI) with callbacks that read a cabinet starting inside the stub as if it
// started at offset 0, decide where each entry goes, ask before replacing, and stamp each
// written file. The main thread keeps the progress dialog alive meanwhile.
#include "installer_win32.h"

#include <commctrl.h>
#include <fcntl.h>
#include <fdi.h>
#include <io.h>
#include <shellapi.h>
#include <sys/stat.h>

#include <cstdlib>

#include "date_text.h"
#include "entry_name.h"
#include "path_text.h"
#include "replace_rule.h"
#include "resource.h"

namespace {

// Private messages of the progress dialog. 1025 and 1026 start and stop the animation; the
// position message sits above WM_USER too, clear of the system's range.
constexpr UINT kMsgPlayAnimation = WM_USER + 1;
constexpr UINT kMsgStopAnimation = WM_USER + 2;
constexpr UINT kMsgProgress = WM_USER + 4;
constexpr int kAnimationId = 1;
constexpr int kShellCopyAnimation = 161;
// 0x01 + 0x02 + 0x04 + 0x20. The mask drops the cabinet's own flags, such as the UTF-8 name mark
// 0x80: attributes 0xA1 become 0x21, read-only and archive.
constexpr USHORT kKeptAttributes = 0x27;  // read-only, hidden, system, archive

// Filled by decideReplace and shown by the replace dialog. With the date in the high half, two
// stamps compare in time order as plain numbers: 5 March 2024, 12:30 is date 0x5865 and time
// 0x63C0, so 0x586563C0.
struct ReplaceQuestion {
    std::string target;
    u32 existingStamp = 0;  // DOS date << 16 | DOS time, local; 0 when unknown
    u32 newStamp = 0;
    u32 existingSize = 0;
    u32 newSize = 0;
};

// Main thread: the progress dialog and its animation. The worker reads the dialog's handle.
std::atomic<HWND> g_progress{nullptr};
HWND g_animation = nullptr;
HMODULE g_shell32 = nullptr;

// Worker thread only.
u64 g_bytesRead = 0;
// Open handles whose cabinet starts at cabinetOffset; -1 marks a free slot. cabOpen enters them,
// cabClose removes them, and cabSeek shifts positions only for these.
INT_PTR g_cabinetHandles[2] = {-1, -1};
std::string g_destination;           // ends in '\'
std::string g_canonicalDestination;  // the same, as the file system resolves it
// The entry in progress: onCopyFile sets path, expected size and decision, and onCloseFile reads
// them back. This works because the library finishes one entry before it announces the next.
std::string g_targetPath;
u64 g_expectedSize = 0;
int g_decision = 0;  // 1 writing the current entry, 0 skipping it
// Set by the Newer button and kept for all later entries of the run; extractThread clears it at
// the start.
bool g_newerOnly = false;
bool g_incomplete = false;  // an entry came out shorter or longer than the cabinet said
HICON g_replaceIcon = nullptr;

// -1 is excluded because it would match a free slot.
bool isCabinetHandle(INT_PTR handle) {
    return handle != -1 && (g_cabinetHandles[0] == handle || g_cabinetHandles[1] == handle);
}

FNALLOC(cabAlloc) { return std::malloc(cb); }

FNFREE(cabFree) { std::free(pv); }

FNOPEN(cabOpen) {
    const int file = _open(pszFile, oflag, pmode);
    if (file < 0) return -1;
    // A cabinet opened for reading starts at cabinetOffset (inside the stub).
    if (cabinetOffset != 0 && (oflag & (_O_WRONLY | _O_RDWR)) != _O_WRONLY) {
        // The library's first read must already find the cabinet's header, so the file is
        // positioned here and not left to a first seek.
        _lseeki64(file, cabinetOffset, SEEK_SET);
        for (auto& slot : g_cabinetHandles) {
            if (slot == -1) {
                slot = file;
                break;
            }
        }
    }
    return file;
}

FNREAD(cabRead) {
    // The value -1 makes the library give up the whole copy, which is how a cancel set on the main
    // thread stops the worker in the middle of an entry.
    if (cancelCode.load() != 0) return static_cast<UINT>(-1);
    const int got = _read(static_cast<int>(hf), pv, cb);
    if (got < 0) return static_cast<UINT>(-1);
    if (const HWND dialog = g_progress.load()) {
        g_bytesRead += static_cast<u64>(got);
        // Sent in KB, the unit of the range set in WM_INITDIALOG, so that large cabinets fit the
        // control's 32-bit positions: 5 GB is 5242880. SendMessageA waits for the main thread,
        // which therefore has to keep handling messages during the extraction.
        SendMessageA(dialog, kMsgProgress, 0, static_cast<LPARAM>(g_bytesRead / 1024));
    }
    return static_cast<UINT>(got);
}

FNWRITE(cabWrite) {
    if (cancelCode.load() != 0) return static_cast<UINT>(-1);
    const int written = _write(static_cast<int>(hf), pv, cb);
    return written < 0 ? static_cast<UINT>(-1) : static_cast<UINT>(written);
}

FNCLOSE(cabClose) {
    // The slot must be freed because the C runtime reuses descriptor numbers: an output file that
    // got the same number would otherwise be taken for a cabinet and have its seeks shifted.
    for (auto& slot : g_cabinetHandles) {
        if (slot == hf) slot = -1;
    }
    return _close(static_cast<int>(hf));
}

// Translates between the library's positions, counted from the cabinet's start, and those of the
// file. With cabinetOffset 65536, a seek to 36 goes to 65572 and returns 36. Relative distances
// need no shift on the way in, but their result is shifted back too. Handles without a slot pass
// through unchanged.
FNSEEK(cabSeek) {
    const int file = static_cast<int>(hf);
    if (!isCabinetHandle(hf)) return static_cast<LONG>(_lseeki64(file, dist, seektype));
    const s64 offset = seektype == SEEK_SET ? dist + cabinetOffset : dist;
    const s64 position = _lseeki64(file, offset, seektype);
    return position < 0 ? -1 : static_cast<LONG>(position - cabinetOffset);
}

// Takes local time, since neither conversion applies a time zone. Dates outside the DOS range,
// which starts in 1980, give 0, the mark for unknown.
u32 stampOf(const SYSTEMTIME& local) {
    FILETIME fileTime;
    WORD date = 0;
    WORD time = 0;
    if (!SystemTimeToFileTime(&local, &fileTime) || !FileTimeToDosDateTime(&fileTime, &date, &time)) return 0;
    return static_cast<u32>(date) << 16 | time;
}

// The existing file's last-write stamp in local time and its size; both 0 when unreadable.
void describeExisting(const std::string& path, ReplaceQuestion& question) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    FILETIME written;
    SYSTEMTIME utc;
    SYSTEMTIME local;
    // The offset of the file's own date, not today's: a stamp from summer stays a summer stamp.
    if (GetFileTime(file, nullptr, nullptr, &written) && FileTimeToSystemTime(&written, &utc) &&
        SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
        question.existingStamp = stampOf(local);
    }
    question.existingSize = GetFileSize(file, nullptr);
    CloseHandle(file);
}

// The reverse of describeExisting's conversion: the DOS stamp is local time and is turned into UTC
// with the offset valid on its own date. In Berlin 12:30 becomes 10:30 UTC for a July stamp and
// 11:30 UTC for a January one. Creation and last-write time are set, last access is left alone.
bool setFileDosTime(const std::string& path, USHORT date, USHORT time) {
    FILETIME localFileTime;
    SYSTEMTIME local;
    SYSTEMTIME utc;
    FILETIME stamp;
    if (!DosDateTimeToFileTime(date, time, &localFileTime) || !FileTimeToSystemTime(&localFileTime, &local) ||
        !TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc) || !SystemTimeToFileTime(&utc, &stamp)) {
        return false;
    }
    // Needs write access and does not share writing, so the file must already be closed by the
    // extraction and must not be read-only yet.
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool done = SetFileTime(file, &stamp, nullptr, &stamp);
    CloseHandle(file);
    return done;
}

// An unknown stamp leaves the control's text as it is. Otherwise the date goes into the loaded
// pattern first, and the size then fills the text field that remains.
void setSizeDateLine(HWND dialog, int control, u32 stamp, u32 size) {
    if (stamp == 0) return;
    const std::string line = formatDosDateTime(stamp, loadString(IDS_SIZE_DATE));
    SetDlgItemTextA(dialog, control, fillTextField(line, formatThousands(size)).c_str());
}

// Runs on the worker thread, inside confirmReplace's modal call. The question is needed only while
// the dialog is set up, so its pointer is not kept.
INT_PTR CALLBACK replaceDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            const auto* question = reinterpret_cast<const ReplaceQuestion*>(lParam);
            char format[512] = {};
            // The control's own text from the dialog resource is the pattern into which the file's
            // name is put.
            GetDlgItemTextA(dialog, IDC_REPLACE_NAME, format, sizeof format);
            std::string leaf;
            splitPath(question->target, nullptr, &leaf);
            SetDlgItemTextA(dialog, IDC_REPLACE_NAME, fillTextField(format, leaf).c_str());
            SHFILEINFOA info = {};
            if (SHGetFileInfoA(question->target.c_str(), 0, &info, sizeof info, SHGFI_ICON) && info.hIcon) {
                // SHGetFileInfoA hands over ownership of the icon, so it is kept until WM_DESTROY
                // frees it. The new file is not on disk yet, so both sides show the existing
                // file's icon.
                g_replaceIcon = info.hIcon;
                SendDlgItemMessageA(dialog, IDC_EXISTING_ICON, STM_SETICON, reinterpret_cast<WPARAM>(g_replaceIcon), 0);
                SendDlgItemMessageA(dialog, IDC_NEW_ICON, STM_SETICON, reinterpret_cast<WPARAM>(g_replaceIcon), 0);
            }
            SendDlgItemMessageA(dialog, IDC_PROGRAM_ICON, STM_SETICON,
                                reinterpret_cast<WPARAM>(LoadIconA(nullptr, IDI_APPLICATION)), 0);
            setSizeDateLine(dialog, IDC_EXISTING_INFO, question->existingStamp, question->existingSize);
            setSizeDateLine(dialog, IDC_NEW_INFO, question->newStamp, question->newSize);
            return TRUE;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDYES: EndDialog(dialog, kAnswerYes); return TRUE;
                case IDNO: EndDialog(dialog, kAnswerNo); return TRUE;
                case IDC_YES_ALL: EndDialog(dialog, kAnswerYesToAll); return TRUE;
                case IDC_NEWER:
                    // Newer has no answer code of its own: it travels as Yes plus this flag, which
                    // decideReplace copies into its state before it evaluates the answer.
                    g_newerOnly = true;
                    EndDialog(dialog, kAnswerYes);
                    return TRUE;
                case IDC_REPLACE_CANCEL:
                case IDCANCEL: EndDialog(dialog, kAnswerCancel); return TRUE;
            }
            break;
        case WM_DESTROY:
            if (g_replaceIcon) DestroyIcon(g_replaceIcon);
            g_replaceIcon = nullptr;
            break;
    }
    return FALSE;
}

// kAnswerYes (also after Newer), kAnswerNo, kAnswerYesToAll, kAnswerCancel (also the close
// box, and a dialog that cannot be shown).
int confirmReplace(const ReplaceQuestion& question) {
    // The progress dialog becomes the owner and is disabled while the question is open. Its
    // animation is stopped for that time and restarted afterwards; without a progress dialog the
    // question has no owner.
    const HWND progress = g_progress.load();
    if (progress) SendMessageA(progress, kMsgStopAnimation, 0, 0);
    const INT_PTR answer = DialogBoxParamA(g_instance, MAKEINTRESOURCEA(IDD_REPLACE), progress, replaceDialogProc,
                                           reinterpret_cast<LPARAM>(&question));
    if (progress) SendMessageA(progress, kMsgPlayAnimation, 0, 0);
    return static_cast<int>(answer);
}

// Whether an existing target is replaced; false with cancelCode set after a cancel.
bool decideReplace(const FDINOTIFICATION& note) {
    ReplaceQuestion question;
    question.target = g_targetPath;
    question.newStamp = static_cast<u32>(note.date) << 16 | note.time;
    question.newSize = static_cast<u32>(note.cb);
    ReplaceState state{installerSettings.noQuestions != 0, g_newerOnly};
    // When no questions are asked the existing file is not opened, and its stamp and size stay 0.
    if (!state.noQuestions) describeExisting(g_targetPath, question);
    // An empty result means that the settings and the stamps do not settle the matter and the user
    // has to answer.
    std::optional<ReplaceDecision> decision = decideWithoutAsking(state, question.existingStamp, question.newStamp);
    if (!decision) {
        const int answer = confirmReplace(question);
        state.newerOnly = g_newerOnly;  // the Newer button sets it
        decision = decideAfterAnswer(answer, state, question.existingStamp, question.newStamp);
        // Carries a change of the state made by the answer over to the settings, so that the
        // following entries are no longer asked about.
        if (state.noQuestions) installerSettings.noQuestions = 1;
    }
    // 100 is also what the progress dialog stores for a cancel; the callbacks react to any value
    // but 0.
    if (*decision == ReplaceDecision::Cancel) cancelCode.store(100);
    return *decision == ReplaceDecision::Replace;
}

// The entry's name in the ANSI code page. A UTF-8 name is converted without best-fit
// mapping, so no look-alike character can turn into a '\' or a '.'; an unmappable one
// becomes '?', which the name check refuses.
std::string entryNameText(const char* raw, USHORT attributes) {
    // Without the flag the bytes are taken as they are, in the ANSI code page.
    if (!(attributes & _A_NAME_IS_UTF)) return raw;
    // Length -1 makes both conversions count the terminating NUL. For "ä.txt" in code page 1252
    // `wideLength` and `length` are both 6, and the resize at the end cuts the text to 5. Invalid
    // UTF-8 gives 0 and the name "?", which is refused as well.
    const int wideLength = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, raw, -1, nullptr, 0);
    if (wideLength <= 0) return "?";
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, raw, -1, wide.data(), wideLength);
    const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, nullptr, 0, "?", nullptr);
    if (length <= 0) return "?";
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, text.data(), length, "?", nullptr);
    text.resize(static_cast<std::size_t>(length - 1));
    return text;
}

// Works on the text of the path alone, so the target need not exist yet. A result that does not
// fit returns the size needed, MAX_PATH or more, and becomes an empty string, which isInsideFolder
// never accepts as a path.
std::string canonicalPath(const std::string& path) {
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    return length > 0 && length < MAX_PATH ? std::string(full, length) : std::string();
}

// 1: extract to `target`; 0: skip the entry (after creating its folder for a folder entry);
// -1: abort, after a folder could not be created.
int makeTargetPath(const std::string& destination, const std::string& name, std::string& target) {
    EntryTarget planned;
    const EntryPlan plan = planEntryTarget(destination, name, planned);
    const HWND owner = g_progress.load();
    // Two checks in this order: the plan judges the name as written, then the resolved target must
    // still lie below the resolved destination. A name that fails either costs only this entry;
    // the extraction goes on after the message.
    if (plan == EntryPlan::Refused || !isInsideFolder(canonicalPath(planned.target), g_canonicalDestination)) {
        showMessage(owner, IDS_INVALID_NAME, MB_ICONWARNING, name.c_str());
        return 0;
    }
    if (!planned.folder.empty() && !createFolderPath(planned.folder)) {
        showMessage(owner, IDS_FOLDER_FAILED, MB_ICONERROR);
        // Stored besides the returned -1, so that the other callbacks stop as well and the failure
        // differs from a user's cancel, which is 100.
        cancelCode.store(-1);
        return -1;
    }
    if (plan == EntryPlan::Folder) return 0;
    target = planned.target;
    return 1;
}

// The result steers the library: -1 aborts, 0 skips the entry, anything else is the handle it
// writes to and later passes to onCloseFile. The target's folder exists once makeTargetPath has
// returned 1.
INT_PTR onCopyFile(const FDINOTIFICATION& note) {
    std::string name = entryNameText(note.psz1, note.attribs);
    stripParentRefs(name);  // makeTargetPath still refuses whatever would leave the destination
    const int plan = makeTargetPath(g_destination, name, g_targetPath);
    // Cleared before any early return, so that an entry that is skipped never looks like one being
    // written.
    g_decision = 0;
    if (plan <= 0) return plan;
    g_expectedSize = static_cast<u64>(note.cb);
    if (GetFileAttributesA(g_targetPath.c_str()) != INVALID_FILE_ATTRIBUTES) {
        // False covers two cases that cancelCode tells apart: a cancel ends the extraction, a
        // plain refusal skips this file and leaves it untouched.
        if (!decideReplace(note)) return cancelCode.load() != 0 ? -1 : 0;
        SetFileAttributesA(g_targetPath.c_str(), FILE_ATTRIBUTE_NORMAL);  // a read-only file too
    }
    if (cancelCode.load() != 0) return -1;
    // Recorded before the file is opened, so the list also names a file whose extraction breaks
    // off halfway.
    if (installerSettings.deleteAfter) appendExtractedFile(g_targetPath);
    if (const HWND dialog = g_progress.load()) SetDlgItemTextA(dialog, IDC_FILE_NAME, name.c_str());
    g_decision = 1;
    return cabOpen(g_targetPath.data(), _O_BINARY | _O_CREAT | _O_TRUNC | _O_WRONLY | _O_SEQUENTIAL,
                   _S_IREAD | _S_IWRITE);
}

INT_PTR onCloseFile(const FDINOTIFICATION& note) {
    if (g_decision == 0) return TRUE;
    // A move by 0 returns the current position, which is the number of bytes written, as the
    // output is written from its start.
    const s64 position = _lseeki64(static_cast<int>(note.hf), 0, SEEK_CUR);
    cabClose(note.hf);
    if (position >= 0 && static_cast<u64>(position) == g_expectedSize) {
        // The order matters: the file is closed first because setting the time opens it again
        // without sharing writes, and the attributes come last because a read-only file could not
        // be opened for that.
        setFileDosTime(g_targetPath, note.date, note.time);
        const USHORT kept = note.attribs & kKeptAttributes;
        SetFileAttributesA(g_targetPath.c_str(), kept ? kept : FILE_ATTRIBUTE_NORMAL);
    } else {
        // A file of the wrong size is removed, but TRUE is still returned: the remaining entries
        // are extracted, and g_incomplete makes the whole run count as failed at the end.
        DeleteFileA(g_targetPath.c_str());
        g_incomplete = true;
    }
    return TRUE;
}

// Called when the data continues in another cabinet; psz3 is its folder, psz1 its name. If no such
// file exists the copy is aborted, since nobody is asked for another location.
INT_PTR onNextCabinet(const FDINOTIFICATION& note) {
    if (cancelCode.load() != 0) return -1;
    const std::string next = std::string(note.psz3 ? note.psz3 : "") + (note.psz1 ? note.psz1 : "");
    const DWORD attributes = GetFileAttributesA(next.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return -1;
    cabinetOffset = 0;  // a continuation cabinet is a file of its own
    return 0;
}

// The library's other notifications are informational here; 0 lets it continue.
FNFDINOTIFY(cabNotify) {
    switch (fdint) {
        case fdintCOPY_FILE: return onCopyFile(*pfdin);
        case fdintCLOSE_FILE_INFO: return onCloseFile(*pfdin);
        case fdintNEXT_CABINET: return onNextCabinet(*pfdin);
        default: return 0;
    }
}

// The window goes first because it plays a resource of the loaded module. Both handles are reset,
// so a second call does nothing.
void closeAnimation() {
    if (g_animation) DestroyWindow(g_animation);
    g_animation = nullptr;
    if (g_shell32) FreeLibrary(g_shell32);
    g_shell32 = nullptr;
}

INT_PTR CALLBACK progressDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            const u64 cabinetSize = static_cast<u64>(lParam);
            SendDlgItemMessageA(dialog, IDC_PROGRESS, PBM_SETRANGE32, 0, static_cast<LPARAM>(cabinetSize / 1024));
            g_shell32 = LoadLibraryExA((systemFolder() + "\\shell32.dll").c_str(), nullptr, 0);
            if (g_shell32) {
                g_animation = CreateWindowExA(0, ANIMATE_CLASSA, nullptr,
                                              WS_CHILD | WS_VISIBLE | ACS_TRANSPARENT | ACS_AUTOPLAY, 0, 0, 0, 0, dialog,
                                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kAnimationId)), g_instance,
                                              nullptr);
                if (g_animation) {
                    // The control is created with no size and takes that of the frames when the
                    // clip opens, so the call below only moves it.
                    SendMessageA(g_animation, ACM_OPENA, reinterpret_cast<WPARAM>(g_shell32),
                                 reinterpret_cast<LPARAM>(MAKEINTRESOURCEA(kShellCopyAnimation)));
                    SetWindowPos(g_animation, nullptr, 50, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
                }
            }
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDCANCEL) {
                cancelCode.store(100);  // the worker sees it at its next read, write or entry
                return TRUE;
            }
            break;
        case WM_SYSCOMMAND:
            // Windows uses the low four bits of the command itself, so they are masked off before
            // the comparison.
            if ((wParam & 0xFFF0) == SC_CLOSE) {
                cancelCode.store(100);
                closeAnimation();
                DestroyWindow(dialog);
                PostQuitMessage(0);
                return TRUE;
            }
            break;
        // Sent by extractThread when it is done; unlike the close box it leaves cancelCode alone.
        // PostQuitMessage ends the main thread's message loop.
        case WM_CLOSE:
            closeAnimation();
            DestroyWindow(dialog);
            PostQuitMessage(0);
            return TRUE;
        case WM_DESTROY:
            // From here on the worker finds no dialog and goes on without showing progress.
            g_progress.store(nullptr);
            break;
        case kMsgProgress:
            SendDlgItemMessageA(dialog, IDC_PROGRESS, PBM_SETPOS, static_cast<WPARAM>(lParam), 0);
            return TRUE;
        case kMsgPlayAnimation:
            // -1 repeats without end, and 0 to 0xFFFF means from the first frame to the last.
            if (g_animation) SendMessageA(g_animation, ACM_PLAY, static_cast<WPARAM>(-1), MAKELPARAM(0, 0xFFFF));
            return TRUE;
        case kMsgStopAnimation:
            if (g_animation) SendMessageA(g_animation, ACM_STOP, 0, 0);
            return TRUE;
    }
    return FALSE;
}

struct CabinetLibrary {
    HMODULE module = nullptr;
    decltype(&FDICreate) create = nullptr;
    decltype(&FDICopy) copy = nullptr;
    decltype(&FDIDestroy) destroy = nullptr;
};

// cabinet.dll is no known DLL: loaded by its System32 path, never found beside the stub.
bool loadCabinetLibrary(CabinetLibrary& library) {
    library.module = LoadLibraryExA((systemFolder() + "\\cabinet.dll").c_str(), nullptr, 0);
    library.create = procAddress<decltype(&FDICreate)>(library.module, "FDICreate");
    library.copy = procAddress<decltype(&FDICopy)>(library.module, "FDICopy");
    library.destroy = procAddress<decltype(&FDIDestroy)>(library.module, "FDIDestroy");
    if (library.create && library.copy && library.destroy) return true;
    if (library.module) FreeLibrary(library.module);
    return false;
}

bool extractCabinet(const std::string& archivePath) {
    CabinetLibrary library;
    if (!loadCabinetLibrary(library)) return false;
    ERF error = {};
    const HFDI context = library.create(cabAlloc, cabFree, cabOpen, cabRead, cabWrite, cabClose, cabSeek,
                                        cpuUNKNOWN, &error);
    bool done = false;
    if (context) {
        std::string folder;
        std::string name;
        splitPath(archivePath, &folder, &name);
        // The library joins folder and name itself, so they are passed separately. Its success is
        // not enough: onCloseFile reports a file of the wrong size only through g_incomplete.
        done = library.copy(context, name.data(), folder.data(), 0, cabNotify, nullptr, nullptr) && !g_incomplete;
        // The context is destroyed through the library's own code, so this must come before
        // FreeLibrary.
        library.destroy(context);
    }
    FreeLibrary(library.module);
    return done;
}

}  // namespace

// To be called before the worker starts, as it resets the byte count that cabRead adds to without
// a lock. If the dialog cannot be created, g_progress stays null and the extraction can run
// without it.
HWND showProgressDialog(u64 cabinetSize) {
    g_bytesRead = 0;
    const HWND dialog = CreateDialogParamA(g_instance, MAKEINTRESOURCEA(IDD_PROGRESS), nullptr, progressDialogProc,
                                           static_cast<LPARAM>(cabinetSize));
    g_progress.store(dialog);
    if (dialog) {
        ShowWindow(dialog, SW_SHOW);
        UpdateWindow(dialog);
    }
    return dialog;
}

HWND progressDialog() { return g_progress.load(); }

// `param` points to the archive's path, which is copied at once. The exit code is 0 only if every
// step succeeded, otherwise -1 as a DWORD.
DWORD WINAPI extractThread(void* param) {
    const std::string archivePath = *static_cast<const std::string*>(param);
    g_destination = fieldText(installerSettings.destination);
    g_canonicalDestination = canonicalPath(g_destination);
    g_incomplete = false;
    g_newerOnly = false;
    bool done = false;
    // Without a resolved destination no entry could be checked against it, so nothing is
    // extracted. The '\' is added because isInsideFolder demands it: without it "C:\App" would
    // also match "C:\Apple\x".
    if (!g_canonicalDestination.empty()) {
        appendBackslash(g_canonicalDestination);
        done = extractCabinet(archivePath);
    }
    // Sent on success and failure alike, since closing the dialog is what ends the main thread's
    // loop. After the user has closed it the handle is null and nothing is sent.
    if (const HWND dialog = g_progress.load()) SendMessageA(dialog, WM_CLOSE, 0, 0);
    return done ? 0 : static_cast<DWORD>(-1);
}
