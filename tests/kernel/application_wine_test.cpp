// wqMain, the main loop, the vblank pace, windows and hooks, through the kernel DLL.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "wq_kernel.h"

namespace {

constexpr u32 kPoolSize = 0x2000000;
constexpr u32 kPoolBlocks = 6000;
constexpr u32 kFrameLimit = 2000;  // every loop here ends by itself long before this

HWND mainHandle() {
    HWND hwnd = nullptr;
    wqGetWindowNativeHandle(wqGetMainWindow(), &hwnd);
    return hwnd;
}

// The state one wqMain run records; reset by each test.
struct Run {
    int frames = 0;
    bool term_called = false;
    int close_at_frame = -1;
    int stop_at_frame = -1;
    u32 stop_after_ms = 0;
    u32 started_ms = 0;
    u32 vblank_at_start = 0;
    u32 vblank_at_end = 0;
    std::vector<u32> frame_results;
    std::vector<u32> hook_messages;
};
Run g_run;

int initKernel() {
    if (wqInitializeEx(kPoolSize, kPoolBlocks) != 0) return 0;
    g_run.started_ms = wqGetTickCount();
    g_run.vblank_at_start = wqGetVblankCount();
    return 1;
}

int frameScripted() {
    ++g_run.frames;
    if (g_run.frames == g_run.close_at_frame) PostMessageA(mainHandle(), WM_CLOSE, 0, 0);
    if (g_run.frames == g_run.stop_at_frame || g_run.frames >= static_cast<int>(kFrameLimit)) return -1;
    if (g_run.stop_after_ms && wqGetTickCount() - g_run.started_ms >= g_run.stop_after_ms) return -1;
    // Only exactly -1 ends the loop.
    return g_run.frames % 2 ? 1 : -2;
}

void termKernel() {
    g_run.term_called = true;
    g_run.vblank_at_end = wqGetVblankCount();
    wqTerminate();
}

TEST(WqMain, InitFailureReturnsMinusOneWithoutLoopOrTerm) {
    g_run = {};
    const int result = wqMain([] { return 0; }, frameScripted, termKernel, 0);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(g_run.frames, 0);
    EXPECT_FALSE(g_run.term_called);
}

TEST(WqMain, RunsFramesAtTheVblankPace) {
    g_run = {};
    g_run.stop_after_ms = 1000;
    ASSERT_EQ(wqMain(initKernel, frameScripted, termKernel, 0), 0);
    EXPECT_TRUE(g_run.term_called);
    // About 60 a second. The machine is noisy, so the lower bounds are loose; but with an
    // interval of 1 there is never more than one frame per vblank.
    const u32 vblanks = g_run.vblank_at_end - g_run.vblank_at_start;
    EXPECT_GE(vblanks, 30u);
    EXPECT_LE(vblanks, 80u);
    EXPECT_GE(g_run.frames, 15);
    EXPECT_LE(static_cast<u32>(g_run.frames), vblanks + 1);
}

TEST(WqMain, UnhandledCloseEndsTheLoopBeforeAnotherFrame) {
    g_run = {};
    g_run.close_at_frame = 5;
    ASSERT_EQ(wqMain(initKernel, frameScripted, termKernel, 0), 0);
    EXPECT_EQ(g_run.frames, 5);
    EXPECT_TRUE(g_run.term_called);
}

int hookTakingClose(HWND, u32 message, uintptr_t, intptr_t, WindowMessage*, void*) {
    if (message == WM_CLOSE) g_run.hook_messages.push_back(message);
    return message == WM_CLOSE;
}

TEST(WqMain, CloseTakenByAHookKeepsTheLoopAndWindow) {
    g_run = {};
    g_run.close_at_frame = 5;
    g_run.stop_at_frame = 20;
    bool window_alive = false;
    static bool* alive = &window_alive;
    const int result = wqMain(
        [] {
            wqAddWindowHook(hookTakingClose, nullptr);
            return initKernel();
        },
        frameScripted,
        [] {
            *alive = IsWindow(mainHandle()) != FALSE;
            termKernel();
        },
        0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(g_run.frames, 20);
    EXPECT_EQ(g_run.hook_messages, std::vector<u32>{WM_CLOSE});
    EXPECT_TRUE(window_alive);
}

// Hooks for the message-order test: each records its turn; the second handles one message.
constexpr u32 kProbe = WM_APP + 1;
constexpr u32 kProbeUnwritten = WM_APP + 2;
std::vector<int> g_hook_order;

int firstHook(HWND, u32 message, uintptr_t, intptr_t, WindowMessage*, void* argument) {
    if (message == kProbe || message == kProbeUnwritten) g_hook_order.push_back(*static_cast<int*>(argument));
    return 0;
}
int secondHook(HWND, u32 message, uintptr_t wparam, intptr_t, WindowMessage* record, void* argument) {
    if (message != kProbe && message != kProbeUnwritten) return 0;
    g_hook_order.push_back(*static_cast<int*>(argument));
    EXPECT_EQ(record->message, message);
    EXPECT_EQ(record->wparam, wparam);
    if (message == kProbe) record->result = 1234;
    return 1;
}
int thirdHook(HWND, u32 message, uintptr_t, intptr_t, WindowMessage*, void*) {
    if (message == kProbe || message == kProbeUnwritten) ADD_FAILURE() << "a hook after the handling one ran";
    return 0;
}

class KernelStarted : public ::testing::Test {
protected:
    void SetUp() override {
        wqBeginProcess(0);
        ASSERT_EQ(wqInitializeEx(kPoolSize, kPoolBlocks), 0);
    }
    void TearDown() override { wqEndProcess(); }
};

void drainMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// Counted in vblanks rather than wall time, so a busy machine cannot change the outcome:
// with interval 1 every period start sees a new vblank; with interval 0 none waits at all.
TEST_F(KernelStarted, PeriodWaitFollowsTheInterval) {
    wqSetPeriodInterval(1);
    drainMessages();
    wqWaitForPeriodStart();  // the first call only sets the period start
    u32 previous = wqGetVblankCount();
    for (int i = 0; i < 5; ++i) {
        drainMessages();
        if (wqWaitForPeriodStart() != 1) continue;  // a message came first: no period
        const u32 now = wqGetVblankCount();
        EXPECT_GT(now, previous);
        previous = now;
    }
    for (u32 interval : {0u, 2u}) {
        wqSetPeriodInterval(interval);
        const u32 before = wqGetVblankCount();
        for (int i = 0; i < 200; ++i) EXPECT_EQ(wqWaitForPeriodStart(), 1);
        // 200 waits of one vblank each would take 200 ticks; these took almost none.
        EXPECT_LT(wqGetVblankCount() - before, 100u) << interval;
    }
    wqSetPeriodInterval(1);
}

TEST_F(KernelStarted, HooksRunInOrderAndAHandledMessageSkipsTheRest) {
    static int one = 1, two = 2, three = 3;
    ASSERT_EQ(wqAddWindowHook(firstHook, &one), 0);
    ASSERT_EQ(wqAddWindowHook(secondHook, &two), 0);
    ASSERT_EQ(wqAddWindowHook(thirdHook, &three), 0);
    g_hook_order.clear();
    EXPECT_EQ(SendMessageA(mainHandle(), kProbe, 7, 0), 1234);
    EXPECT_EQ(g_hook_order, (std::vector<int>{1, 2}));
    // A hook that handles a message without writing the record returns the window handle.
    EXPECT_EQ(SendMessageA(mainHandle(), kProbeUnwritten, 7, 0), reinterpret_cast<LRESULT>(mainHandle()));
    for (int i = 3; i < 16; ++i) EXPECT_EQ(wqAddWindowHook(firstHook, &one), 0);
    EXPECT_EQ(wqAddWindowHook(firstHook, &one), WQ_ERR_NO_FREE_RECORD);
}

TEST_F(KernelStarted, MainWindowLivesUntilItsLastReference) {
    KernelWindow* window = wqGetMainWindow();
    ASSERT_NE(window, nullptr);
    const HWND hwnd = mainHandle();
    ASSERT_TRUE(IsWindow(hwnd));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(wqCreateMainWindow(), window);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(wqReleaseWindow(window), 0);
        EXPECT_TRUE(IsWindow(hwnd));
    }
    EXPECT_EQ(wqTerminate(), 0);  // drops the kernel's own reference
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(wqGetMainWindow(), nullptr);
}

TEST_F(KernelStarted, BadWindowHandlesAreRefused) {
    HWND out = reinterpret_cast<HWND>(1);
    wqGetWindowNativeHandle(nullptr, &out);
    EXPECT_EQ(out, nullptr);
    alignas(16) char foreign[64] = {};
    auto* fake = reinterpret_cast<KernelWindow*>(foreign);
    out = reinterpret_cast<HWND>(1);
    wqGetWindowNativeHandle(fake, &out);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(wqReleaseWindow(fake), 0);
    EXPECT_EQ(wqReleaseWindow(nullptr), 0);
    wqSetWindowVisibility(fake, 1);
    wqSetWindowVisibility(nullptr, 1);
    EXPECT_EQ(wqAddWindowHook(nullptr, nullptr), WQ_ERR_NULL_ARGUMENT);
    EXPECT_TRUE(IsWindow(mainHandle()));
}

TEST_F(KernelStarted, VblankWaitsFollowTheTick) {
    const u32 before = wqGetVblankCount();
    EXPECT_EQ(wqWaitVblank(), 1);
    EXPECT_GT(wqGetVblankCount(), before);
    // The count is read after the wait has returned: on a loaded machine the next tick can come
    // in between now and then, so a read or two of ten may be odd. A wait of one tick makes every
    // other read odd.
    int even = 0;
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(wqWaitVblankEx(2), 1);
        even += wqGetVblankCount() % 2 == 0 ? 1 : 0;
    }
    EXPECT_GE(even, 8);
    EXPECT_FLOAT_EQ(wqGetDisplayFrequency(), 59.94f);
}

TEST(KernelNotStarted, CallsBeforeStartUpNeitherHangNorCrash) {
    wqBeginProcess(0);
    EXPECT_EQ(wqGetMainWindow(), nullptr);
    EXPECT_EQ(wqWaitVblank(), 1);  // no timer: returns at once instead of waiting for ever
    EXPECT_EQ(wqWaitVblankEx(2), 1);
    EXPECT_EQ(wqWaitForPeriodStart(), 1);
    EXPECT_EQ(wqCreateMainWindow(), nullptr);  // no class registered yet
    EXPECT_EQ(wqGetAppArg(wqGetAppArgCount()), nullptr);
    wqEndProcess();
}

TEST_F(KernelStarted, RegisteringALibraryTracesItsBannerEachTime) {
    static std::vector<std::string> traced;
    traced.clear();
    wqSetTraceProc([](const char* text) { traced.emplace_back(text); });
    HMODULE kernel = GetModuleHandleA("WQL-Kernel-2.2.dll");
    ASSERT_NE(kernel, nullptr);
    LibraryRecord* first = wqRegisterLibrary(kernel, "KernelAgain");
    LibraryRecord* second = wqRegisterLibrary(kernel, "KernelAgain");
    wqSetTraceProc(nullptr);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    ASSERT_EQ(traced.size(), 4u);
    EXPECT_EQ(traced[0], "WQL KernelAgain Library 2.2.1.0\n");
    EXPECT_EQ(traced[2], traced[0]);
}

// Child runs: the test program started again with a mode word reports what it saw.
std::string runChild(const std::string& arguments) {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, sizeof self);
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read_end = nullptr, write_end = nullptr;
    if (!CreatePipe(&read_end, &write_end, &inherit, 0)) return "pipe failed";
    SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = write_end;
    startup.hStdError = write_end;
    PROCESS_INFORMATION process{};
    std::string line = "\"" + std::string(self) + "\" " + arguments;
    const BOOL started = CreateProcessA(self, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    CloseHandle(write_end);
    std::string output;
    if (started) {
        char buffer[512];
        DWORD got = 0;
        while (ReadFile(read_end, buffer, sizeof buffer, &got, nullptr) && got) output.append(buffer, got);
        WaitForSingleObject(process.hProcess, 30000);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(read_end);
    return started ? output : "child did not start";
}

int childMain(const char* mode) {
    wqBeginProcess(0);
    if (std::strcmp(mode, "--child-args") == 0) {
        for (u32 i = 1; i < wqGetAppArgCount(); ++i) std::printf("[%s]", wqGetAppArg(i));
        std::printf("#%u", wqGetAppArgCount());
    } else if (std::strcmp(mode, "--child-instance") == 0) {
        std::printf("%d", wqCheckMultipleInstances(1));
    }
    std::fflush(stdout);
    wqEndProcess();
    return 0;
}

TEST(CommandLine, ArgumentsReachTheProgramSplitAsGiven) {
    EXPECT_EQ(runChild("--child-args \"a b\"c d\t e"), "[--child-args][a b][d\t][e]#5");  // only a space ends one
    std::string many = "--child-args";
    for (int i = 0; i < 40; ++i) many += " x" + std::to_string(i);
    const std::string output = runChild(many);
    EXPECT_NE(output.find("[x29]#32"), std::string::npos) << output;
    EXPECT_EQ(output.find("[x30]"), std::string::npos) << output;
}

TEST(SingleInstance, ASecondInstanceSeesTheFirst) {
    wqBeginProcess(0);
    EXPECT_EQ(runChild("--child-instance"), "0");  // nobody holds the mutex yet
    EXPECT_EQ(wqCheckMultipleInstances(1), 0);
    EXPECT_EQ(runChild("--child-instance"), "1");
    wqEndProcess();  // closes the mutex
    EXPECT_EQ(runChild("--child-instance"), "0");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strncmp(argv[1], "--child-", 8) == 0) return childMain(argv[1]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
