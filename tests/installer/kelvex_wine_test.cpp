// The installer stub end to end: real payloads (the stripped stub, a 512-byte header with
// the CRC-32 of what follows it, a cabinet from gcab or from the test's own writer) joined
// into one program, run under Wine. The headers ask no questions and show no destination
// dialog; the message boxes the stub does show are read and answered by a watcher, so no
// run can wait for a person, and every wait here is bounded.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cabinet_writer.h"
#include "crc32.h"
#include "payload_header.h"

namespace {

constexpr DWORD kRunLimitMs = 90000;
constexpr DWORD kPollMs = 25;

std::string fixture(const std::string& name) {
    std::string path = std::string(KELVEX_FIXTURES) + "/" + name;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

std::vector<u8> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::vector<u8>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::wstring widen(const std::string& text) {
    const int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 1), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), n);
    wide.resize(wide.size() - 1);
    return wide;
}

std::string narrow(const std::wstring& text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), n, nullptr, nullptr);
    out.resize(out.size() - 1);
    return out;
}

void removeTree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            const std::string path = folder + "\\" + name;
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) removeTree(path);
            else DeleteFileA(path.c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

struct FileFacts {
    u64 size = 0;
    FILETIME written = {};
    FILETIME created = {};
};

// Every file below `root` by its path relative to it; folders as "name\".
std::map<std::string, FileFacts> listTree(const std::string& root, const std::string& below = "") {
    std::map<std::string, FileFacts> files;
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((root + "\\" + below + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return files;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            files[below + name + "\\"] = {};
            files.merge(listTree(root, below + name + "\\"));
        } else {
            files[below + name] = {static_cast<u64>(found.nFileSizeHigh) << 32 | found.nFileSizeLow,
                                   found.ftLastWriteTime, found.ftCreationTime};
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return files;
}

std::set<std::string> namesOf(const std::map<std::string, FileFacts>& files) {
    std::set<std::string> names;
    for (const auto& [name, facts] : files) names.insert(name);
    return names;
}

bool sameTime(const FILETIME& a, const FILETIME& b) {
    return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

// A folder of its own below the temporary folder, removed with everything in it.
class WorkFolder {
public:
    WorkFolder() {
        static int serial = 0;
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        path_ = std::string(temp) + "kvx" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++serial);
        removeTree(path_);
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~WorkFolder() { removeTree(path_); }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

private:
    std::string path_;
};

// The stub's own strings, as it loads them in the rig's language.
std::wstring stubString(UINT id) {
    const HMODULE stub = LoadLibraryExA(fixture("kelvex_stub.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    wchar_t text[1024] = {};
    if (stub) {
        LoadStringW(stub, id, text, 1024);
        FreeLibrary(stub);
    }
    return text;
}

// The parts of a message template in front of and behind its "%s".
std::wstring templateHead(UINT id) {
    const std::wstring text = stubString(id);
    return text.substr(0, text.find(L"%s"));
}
std::wstring templateTail(UINT id) {
    const std::wstring text = stubString(id);
    const std::size_t at = text.find(L"%s");
    return at == std::wstring::npos ? std::wstring() : text.substr(at + 2);
}

struct SeenWindow {
    std::wstring caption;
    std::wstring text;
};

struct RunResult {
    bool finished = false;
    DWORD exitCode = 0;
    std::vector<SeenWindow> messages;    // the stub's message boxes, answered with OK
    std::vector<std::wstring> unexpected;  // any other dialog (a question), cancelled
    bool progressShown = false;
};

struct Watch {
    DWORD processId;
    RunResult* result;
    std::set<HWND>* handled;
};

std::wstring windowText(HWND window) {
    wchar_t text[2048] = {};
    GetWindowTextW(window, text, 2048);
    return text;
}

BOOL CALLBACK collectStatic(HWND child, LPARAM param) {
    wchar_t className[64] = {};
    GetClassNameW(child, className, 64);
    if (lstrcmpiW(className, L"Static") == 0) {
        auto* text = reinterpret_cast<std::wstring*>(param);
        *text += windowText(child);
    }
    return TRUE;
}

BOOL CALLBACK watchWindow(HWND window, LPARAM param) {
    auto& watch = *reinterpret_cast<Watch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != watch.processId || !IsWindowVisible(window)) return TRUE;
    if (GetDlgItem(window, 1004) && !GetDlgItem(window, IDYES)) {
        watch.result->progressShown = true;  // the CRC and extraction progress dialogs
        return TRUE;
    }
    if (!watch.handled->insert(window).second) return TRUE;
    const std::wstring caption = windowText(window);
    if (caption == L"VED-ARI" || caption == L"Warning") {
        std::wstring text;
        EnumChildWindows(window, collectStatic, reinterpret_cast<LPARAM>(&text));
        watch.result->messages.push_back({caption, text});
        PostMessageW(window, WM_COMMAND, GetDlgItem(window, IDOK) ? IDOK : IDCANCEL, 0);
    } else {
        std::wstring text;
        EnumChildWindows(window, collectStatic, reinterpret_cast<LPARAM>(&text));
        watch.result->unexpected.push_back(caption + L": " + text);
        PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    return TRUE;
}

// Runs `program` with `arguments` in `folder`, answering its message boxes, for at most
// kRunLimitMs; a run that takes longer is ended and reported unfinished.
RunResult runProgram(const std::string& program, const std::string& arguments, const std::string& folder) {
    RunResult result;
    std::string commandLine = "\"" + program + "\"" + (arguments.empty() ? "" : " " + arguments);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &process)) {
        ADD_FAILURE() << "cannot start " << program;
        return result;
    }
    std::set<HWND> handled;
    Watch watch{process.dwProcessId, &result, &handled};
    const DWORD start = GetTickCount();
    while (WaitForSingleObject(process.hProcess, kPollMs) == WAIT_TIMEOUT) {
        EnumWindows(watchWindow, reinterpret_cast<LPARAM>(&watch));
        if (GetTickCount() - start > kRunLimitMs) {
            TerminateProcess(process.hProcess, 99);
            WaitForSingleObject(process.hProcess, 10000);
            ADD_FAILURE() << "the installer did not end within " << kRunLimitMs << " ms";
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
            return result;
        }
    }
    result.finished = true;
    GetExitCodeProcess(process.hProcess, &result.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return result;
}

PayloadHeader quietHeader(const std::string& destination, const std::string& command = "", bool deleteAfter = false) {
    PayloadHeader header = {};
    std::memcpy(header.magic, kPayloadMagic, sizeof kPayloadMagic);
    header.variant = kVariantPlain;
    std::strncpy(header.destination, destination.c_str(), sizeof header.destination - 1);
    std::strncpy(header.command, command.c_str(), sizeof header.command - 1);
    header.noQuestions = 1;
    header.noDialog = 1;
    header.openFolder = 0;
    header.deleteAfter = deleteAfter ? 1 : 0;
    return header;
}

// The stripped stub, the header with the CRC-32 of the cabinet, the cabinet.
std::vector<u8> joinInstaller(PayloadHeader header, const std::vector<u8>& cabinet) {
    std::vector<u8> program = readFile(fixture("kelvex_stub.exe"));
    EXPECT_GT(program.size(), 0u) << "missing stub fixture";
    header.expectedCrc = crc32Of(cabinet.data(), cabinet.size());
    const auto* bytes = reinterpret_cast<const u8*>(&header);
    program.insert(program.end(), bytes, bytes + sizeof header);
    program.insert(program.end(), cabinet.begin(), cabinet.end());
    return program;
}

std::string writeInstaller(const WorkFolder& work, const std::vector<u8>& program, const std::string& name = "installer.exe") {
    const std::string path = work / name;
    writeFile(path, program);
    return path;
}

void expectQuietRun(const RunResult& run) {
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0u);
    for (const auto& u : run.unexpected) ADD_FAILURE() << "dialog shown: " << narrow(u);
    for (const auto& m : run.messages) ADD_FAILURE() << "message shown: " << narrow(m.text);
}

// The extracted tree holds exactly the fixture tree: same files, bytes, sizes and times.
void expectSameTree(const std::string& source, const std::string& extracted, const std::set<std::string>& extra = {}) {
    const auto expected = listTree(source);
    const auto actual = listTree(extracted);
    auto names = namesOf(expected);
    names.insert(extra.begin(), extra.end());
    EXPECT_EQ(namesOf(actual), names);
    for (const auto& [name, facts] : expected) {
        if (name.back() == '\\') continue;
        const auto found = actual.find(name);
        if (found == actual.end()) continue;
        EXPECT_EQ(found->second.size, facts.size) << name;
        EXPECT_TRUE(readFile(source + "\\" + name) == readFile(extracted + "\\" + name)) << name << " differs";
        EXPECT_TRUE(sameTime(found->second.written, facts.written)) << name << ": last-write time";
        EXPECT_TRUE(sameTime(found->second.created, facts.written)) << name << ": creation time";
    }
}

TEST(Kelvex, ABareStubEndsAtOnceWithoutAWindow) {
    WorkFolder work;
    const std::string stub = writeInstaller(work, readFile(fixture("kelvex_stub.exe")));
    const RunResult run = runProgram(stub, "", work.path());
    expectQuietRun(run);
    EXPECT_FALSE(run.progressShown);
}

TEST(Kelvex, ExtractsEveryFileByteForByteWithItsTime) {
    for (const char* cabinet : {"mszip.cab", "stored.cab"}) {
        SCOPED_TRACE(cabinet);
        WorkFolder work;
        const std::string destination = work / "out";
        const auto program = joinInstaller(quietHeader(destination), readFile(fixture(cabinet)));
        const RunResult run = runProgram(writeInstaller(work, program), "", work.path());
        expectQuietRun(run);
        EXPECT_TRUE(run.progressShown);
        expectSameTree(fixture("tree"), destination);
    }
}

TEST(Kelvex, ExtractsACabinetNamedOnTheCommandLineIntoTheFolderNamedAfterIt) {
    WorkFolder work;
    const std::string destination = work / "given";
    CreateDirectoryA(destination.c_str(), nullptr);
    const std::string stub = writeInstaller(work, readFile(fixture("kelvex_stub.exe")));
    const std::string arguments = "/H /O /N \"" + fixture("mszip.cab") + "\" \"" + destination + "\"";
    const RunResult run = runProgram(stub, arguments, work.path());
    expectQuietRun(run);
    expectSameTree(fixture("tree"), destination);
}

TEST(Kelvex, RunsTheSetupProgramWaitsForItAndDeletesWhatItExtracted) {
    WorkFolder work;
    const std::string destination = work / "setup";
    // No '.' in the arguments: a last '.' there would make the whole command the file name.
    const auto header = quietHeader(destination, "probe.exe marker docs\\deep\\er", true);
    const RunResult run = runProgram(writeInstaller(work, joinInstaller(header, readFile(fixture("run.cab")))), "",
                                     work.path());
    expectQuietRun(run);
    // The probe ran with both arguments while its files were there; the stub waited for it
    // (the marker exists as soon as the stub has ended), then removed every extracted file
    // and folder. The marker is no extracted file and stays.
    const auto marker = readFile(destination + "\\marker");
    EXPECT_EQ(std::string(marker.begin(), marker.end()), "args=2;present");
    EXPECT_EQ(namesOf(listTree(destination)), std::set<std::string>{"marker"});
}

TEST(Kelvex, DoesNotWaitForTheSetupProgramWithoutDeleteAfter) {
    WorkFolder work;
    const std::string destination = work / "setup";
    const std::string gateName = "kvx_gate_" + std::to_string(GetCurrentProcessId());
    const HANDLE gate = CreateEventA(nullptr, TRUE, FALSE, gateName.c_str());
    ASSERT_NE(gate, nullptr);
    const auto header = quietHeader(destination, "probe.exe marker data " + gateName, false);
    const RunResult run = runProgram(writeInstaller(work, joinInstaller(header, readFile(fixture("run.cab")))), "",
                                     work.path());
    expectQuietRun(run);
    // The probe is still held at its gate: the stub ended without waiting for it.
    EXPECT_FALSE(exists(destination + "\\marker"));
    SetEvent(gate);
    for (int i = 0; i < 600 && !exists(destination + "\\marker"); ++i) Sleep(50);
    CloseHandle(gate);
    const auto marker = readFile(destination + "\\marker");
    EXPECT_EQ(std::string(marker.begin(), marker.end()), "args=3;present");
    expectSameTree(fixture("run-tree"), destination, {"marker"});
}

TEST(Kelvex, TemporaryFolderMacroGetsAFolderOfItsOwnThatGoesAfterTheRun) {
    WorkFolder work;
    const std::string name = "kvx" + std::to_string(GetCurrentProcessId()) + ".exe";
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string generated = std::string(temp) + "~" + name;
    // The marker goes outside the generated folder, so that the folder can go; its path must
    // hold no '.', which would end the program's name.
    ASSERT_EQ((work / "marker").find('.'), std::string::npos);
    const auto header = quietHeader("%temp%", "probe.exe " + (work / "marker") + " docs", true);
    const RunResult run = runProgram(writeInstaller(work, joinInstaller(header, readFile(fixture("run.cab"))), name), "",
                                     work.path());
    expectQuietRun(run);
    const auto marker = readFile(work / "marker");
    EXPECT_EQ(std::string(marker.begin(), marker.end()), "args=2;present");
    EXPECT_FALSE(exists(generated)) << generated << " was left behind";
    removeTree(generated);
}

std::string readMarkerValue() {
    char value[64] = {};
    DWORD size = sizeof value - 1;
    if (RegGetValueA(HKEY_CURRENT_USER, "Software\\KelvexTest", "Marker", RRF_RT_REG_SZ, nullptr, value, &size) !=
        ERROR_SUCCESS) {
        return {};
    }
    return value;
}

TEST(Kelvex, InstallsAnInfFileThroughSystemRundll32) {
    const std::string inf =
        "[Version]\r\nSignature=\"$Windows NT$\"\r\n\r\n"
        "[DefaultInstall]\r\nAddReg=Marker\r\n\r\n"
        "[Marker]\r\nHKCU,\"Software\\KelvexTest\",\"Marker\",,\"installed\"\r\n";
    // A setup marked for 64-bit Windows passes the stub's check here and runs the same way.
    for (const char variant : {kVariantPlain, kVariant64}) {
        SCOPED_TRACE(variant);
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\KelvexTest");
        WorkFolder work;
        const std::string destination = work / "long folder name";
        // An .INF in capitals takes the same road.
        const auto cabinet = writeStoredCabinet({{"inf\\Setup.INF", inf}});
        PayloadHeader header = quietHeader(destination, "inf\\Setup.INF", true);
        header.variant = variant;
        const RunResult run = runProgram(writeInstaller(work, joinInstaller(header, cabinet)), "", work.path());
        expectQuietRun(run);
        EXPECT_EQ(readMarkerValue(), "installed");
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\KelvexTest");
        // rundll32 was waited for: the INF went afterwards, with its folder.
        EXPECT_EQ(namesOf(listTree(destination)), std::set<std::string>{});
    }
}

TEST(Kelvex, ACrcMismatchStopsBeforeAnythingIsExtractedOrRun) {
    struct Case { const char* command; bool deleteAfter; };
    // Without a command the payload is not trusted either.
    for (const Case c : {Case{"probe.exe marker", true}, Case{"", false}}) {
        SCOPED_TRACE(c.command);
        WorkFolder work;
        const std::string destination = work / "setup";
        const auto cabinet = readFile(fixture("run.cab"));
        auto program = joinInstaller(quietHeader(destination, c.command, c.deleteAfter), cabinet);
        program[program.size() - cabinet.size() / 2] ^= 0x01;  // one flipped bit in the cabinet
        const std::string installer = writeInstaller(work, program);
        const RunResult run = runProgram(installer, "", work.path());
        EXPECT_TRUE(run.finished);
        EXPECT_TRUE(run.unexpected.empty());
        ASSERT_EQ(run.messages.size(), 1u);
        EXPECT_EQ(run.messages[0].caption, L"Warning");
        EXPECT_EQ(run.messages[0].text.rfind(templateHead(8), 0), 0u) << "not the CRC message";
        EXPECT_FALSE(exists(destination)) << "the destination was made";
        EXPECT_EQ(namesOf(listTree(work.path())), std::set<std::string>{"installer.exe"});
    }
}

TEST(Kelvex, HostileEntryNamesAreSkippedAndNothingLandsOutsideTheDestination) {
    const std::vector<std::string> hostile = {
        "C:\\evil3.txt",    "C:evil4.txt",     "\\\\srv\\share\\evil5.txt", "bad*evil8.txt",
        "bad?evil9.txt",   "bad|evil10.txt",  "bad\"evil11.txt",       "bad<evil12.txt",
        "bad:evil13.txt",  "con.txt",
        ". .\\evil14.txt",
    };
    // Still a dot part once its parent references are gone: reported as it then reads.
    const std::string leftDot = "..\\.\\evil15.txt";
    // Parent references are dropped from a name: these land below the destination.
    const std::vector<std::string> climbing = {"..\\up1.txt", "../up2.txt", "sub\\..\\..\\up3.txt", "sub/../../up4.txt"};
    std::vector<CabinetEntry> entries = {{"ok\\good.txt", "good\r\n"}};
    for (const auto& name : hostile) entries.push_back({name, "evil " + name});
    entries.push_back({leftDot, "evil"});
    for (const auto& name : climbing) entries.push_back({name, "up " + name});
    entries.push_back({"\\lead.txt", "lead\r\n"});  // one leading '\' is dropped

    WorkFolder work;
    const std::string destination = work / "dest";
    const auto program = joinInstaller(quietHeader(destination), writeStoredCabinet(entries));
    const RunResult run = runProgram(writeInstaller(work, program), "", work.path());
    EXPECT_TRUE(run.finished);
    EXPECT_TRUE(run.unexpected.empty());

    // Each refused name was reported once, in the stub's own words, and skipped.
    std::vector<std::string> shown = hostile;
    shown.push_back(".\\evil15.txt");
    ASSERT_EQ(run.messages.size(), shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(run.messages[i].caption, L"VED-ARI");
        EXPECT_NE(run.messages[i].text.find(widen(shown[i])), std::wstring::npos) << shown[i];
        EXPECT_NE(run.messages[i].text.find(templateTail(6)), std::wstring::npos) << shown[i];
    }
    // The extraction went on past them, and only the good entries exist, all below dest.
    EXPECT_EQ(namesOf(listTree(work.path())),
              (std::set<std::string>{"installer.exe", "dest\\", "dest\\ok\\", "dest\\ok\\good.txt", "dest\\lead.txt",
                                     "dest\\up1.txt", "dest\\up2.txt", "dest\\sub\\", "dest\\sub\\up3.txt",
                                     "dest\\sub\\up4.txt"}));
    const std::string up3 = "up sub\\..\\..\\up3.txt";
    EXPECT_TRUE(readFile(destination + "\\sub\\up3.txt") == std::vector<u8>(up3.begin(), up3.end()));
    EXPECT_FALSE(exists("C:\\evil3.txt"));
    EXPECT_FALSE(exists("C:\\evil4.txt"));
}

}  // namespace
