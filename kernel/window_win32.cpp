// The shared main window, its class and procedure, the message hooks and the
// single-instance test.
#include "application_win32.h"

#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

// Keeps window records in a fixed pool and ties each to a Win32 window through the window's extra
// word, while the class's extra word leads the procedure to the shared hook list.
// windowSystemCreate must run first, because it builds the free list, then windowClassRegister,
// and only then can a main window be made. Messages pass through the hooks before the default
// procedure. Records are reference counted, and the last release destroys the window and returns
// its record to the pool.
struct WindowSystem;

struct KernelWindow {
    WindowSystem* owner = nullptr;
    HWND handle = nullptr;
    u32 references = 0;
    u32 closed = 0;           // set when the procedure sees an unhandled WM_CLOSE; never cleared
    KernelWindow* next_free = nullptr;
    bool in_use = false;
};

namespace {

constexpr u32 kMaxHooks = 16;
constexpr u32 kWindowPoolSize = 16;
constexpr WORD kKernelIconId = 101;

struct HookSlot {
    WindowHookProc function;
    void* argument;
};

}  // namespace

struct WindowSystem {
    HINSTANCE instance = nullptr;
    ATOM class_atom = 0;
    // Holds only an icon this code must destroy; the LoadIconA fallback is a shared resource and
    // is not stored here.
    HICON extracted_icon = nullptr;
    HookSlot hooks[kMaxHooks] = {};
    u32 hook_count = 0;
    KernelWindow pool[kWindowPoolSize];
    KernelWindow* free_head = nullptr;
    u32 windows_in_use = 0;
};

namespace {

WindowSystem g_windows;

// The range test comes before in_use, so null or a pointer outside the pool is rejected without
// being read.
bool isPoolRecord(const KernelWindow* window) {
    return window >= std::begin(g_windows.pool) && window < std::end(g_windows.pool) && window->in_use;
}

void resetPool() {
    g_windows.free_head = nullptr;
    // Counting down from 15 to 0 leaves pool[0] at the head of the list; testing before the
    // decrement stops the unsigned index from wrapping.
    for (u32 i = kWindowPoolSize; i-- > 0;) {
        g_windows.pool[i] = KernelWindow{};
        g_windows.pool[i].owner = &g_windows;
        g_windows.pool[i].next_free = g_windows.free_head;
        g_windows.free_head = &g_windows.pool[i];
    }
    g_windows.windows_in_use = 0;
}

LRESULT CALLBACK kernelWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* system = reinterpret_cast<WindowSystem*>(GetClassLongPtrA(hwnd, 0));
    KernelWindow* window = nullptr;
    // The creation parameter carries the record. Messages that arrive before WM_CREATE find a zero
    // extra word and run with a null window.
    if (message == WM_CREATE) {
        window = static_cast<KernelWindow*>(reinterpret_cast<CREATESTRUCTA*>(lparam)->lpCreateParams);
        SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(window));
    } else {
        window = reinterpret_cast<KernelWindow*>(GetWindowLongPtrA(hwnd, 0));
        if (message == WM_DESTROY) {
            SetWindowLongPtrA(hwnd, 0, 0);
            if (window) window->handle = nullptr;  // the handle may be reused once destroyed
        }
    }

    WindowMessage record{reinterpret_cast<intptr_t>(hwnd), message, wparam, lparam};
    if (system) {
        // Hooks run in the order they were added. The first to return nonzero ends the message
        // with record.result, so a hook that handles WM_CLOSE also keeps closed from being set.
        for (u32 i = 0; i < system->hook_count; ++i) {
            const HookSlot& hook = system->hooks[i];
            if (hook.function(hwnd, message, wparam, lparam, &record, hook.argument)) return record.result;
        }
    }
    // The default procedure destroys the window on WM_CLOSE, but the record stays in use until its
    // references are released, so windowIsClosed can still report it.
    if (window && message == WM_CLOSE) window->closed = 1;
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

KernelWindow* createWindow(const char* title) {
    std::lock_guard lock(kernelGlobalLock());
    KernelWindow* window = g_windows.free_head;
    if (!window) return nullptr;
    // The record stays on the free list until the window exists, so a failure needs no undoing.
    // Hooks called during creation see a record whose handle is still null.
    const HWND hwnd = CreateWindowExA(0, application().class_name, title,
                                      WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, CW_USEDEFAULT,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                      g_windows.instance, window);
    if (!hwnd) return nullptr;
    g_windows.free_head = window->next_free;
    window->next_free = nullptr;
    window->handle = hwnd;
    window->references = 1;
    window->closed = 0;
    window->in_use = true;
    ++g_windows.windows_in_use;
    return window;
}

void destroyWindow(KernelWindow* window) {
    // The handle is already null when WM_CLOSE led to the window's destruction; then only the
    // record remains to be returned.
    if (window->handle) DestroyWindow(window->handle);
    std::lock_guard lock(kernelGlobalLock());
    window->handle = nullptr;
    window->in_use = false;
    window->next_free = g_windows.free_head;
    g_windows.free_head = window;
    --g_windows.windows_in_use;
}

}  // namespace

void windowSystemCreate() {
    const HINSTANCE instance = kernelModule();
    g_windows.instance = instance;
    g_windows.class_atom = 0;
    g_windows.extracted_icon = nullptr;
    std::fill(std::begin(g_windows.hooks), std::end(g_windows.hooks), HookSlot{});
    g_windows.hook_count = 0;
    resetPool();
}

void windowSystemDestroy() { windowClassUnregister(); }

s32 windowClassRegister() {
    if (g_windows.class_atom) return 0;
    Application& app = application();
    char executable[MAX_PATH] = {};
    GetModuleFileNameA(app.instance, executable, sizeof executable);
    HICON icon = ExtractIconA(app.instance, executable, 0);
    // ExtractIcon gives 1 for a file that is not an executable and null for one without icons.
    if (icon == reinterpret_cast<HICON>(1)) icon = nullptr;
    g_windows.extracted_icon = icon;
    if (!icon) icon = LoadIconA(g_windows.instance, MAKEINTRESOURCEA(kKernelIconId));

    WNDCLASSA wc{};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    // The class starts with the default procedure because its extra word is still zero until a
    // window exists to set it through.
    wc.lpfnWndProc = DefWindowProcA;
    wc.cbClsExtra = sizeof(void*);
    wc.cbWndExtra = sizeof(void*);
    wc.hInstance = g_windows.instance;
    wc.hIcon = icon;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = app.class_name;
    g_windows.class_atom = RegisterClassA(&wc);
    if (!g_windows.class_atom) {
        if (g_windows.extracted_icon) DestroyIcon(g_windows.extracted_icon);
        g_windows.extracted_icon = nullptr;
        return WQ_ERR_NO_WINDOW_CLASS;
    }

    // The class's extra word and procedure are set through a first, hidden window, so
    // every window made afterwards reaches the hooks.
    if (KernelWindow* first = createWindow("")) {
        // The word is set before the procedure that reads it. Changing the class procedure affects
        // only windows created later, so this first window keeps DefWindowProcA to its end.
        SetClassLongPtrA(first->handle, 0, reinterpret_cast<LONG_PTR>(&g_windows));
        SetClassLongPtrA(first->handle, GCLP_WNDPROC, reinterpret_cast<LONG_PTR>(kernelWindowProc));
        wqReleaseWindow(first);
    }
    return 0;
}

// The class goes before the icon it uses. Both fields are cleared, so a repeated call does
// nothing.
void windowClassUnregister() {
    if (g_windows.class_atom) {
        UnregisterClassA(application().class_name, g_windows.instance);
        g_windows.class_atom = 0;
    }
    if (g_windows.extracted_icon) {
        DestroyIcon(g_windows.extracted_icon);
        g_windows.extracted_icon = nullptr;
    }
}

bool windowIsClosed(KernelWindow* window) { return isPoolRecord(window) && window->closed; }

// Later calls share the existing window: two successful calls need two releases. Gives null when
// the class is not registered or creation fails.
WQ_API KernelWindow* wqCreateMainWindow() {
    Application& app = application();
    if (isPoolRecord(app.main_window)) {
        std::lock_guard lock(kernelGlobalLock());
        ++app.main_window->references;
        return app.main_window;
    }
    if (!g_windows.class_atom) return nullptr;
    app.main_window = createWindow(app.title);
    return app.main_window;
}

// Adds no reference, so the caller must not release the result on account of this call.
WQ_API KernelWindow* wqGetMainWindow() {
    KernelWindow* window = application().main_window;
    return isPoolRecord(window) ? window : nullptr;
}

WQ_API s32 wqReleaseWindow(KernelWindow* window) {
    if (!isPoolRecord(window) || window->references == 0) return 0;
    {
        std::lock_guard lock(kernelGlobalLock());
        if (--window->references != 0) return 0;
    }
    // Cleared before destruction, so a hook that asks for the main window during WM_DESTROY gets
    // null. The global lock is no longer held here while the hooks run.
    if (application().main_window == window) application().main_window = nullptr;
    destroyWindow(window);
    return 0;
}

WQ_API void wqGetWindowNativeHandle(KernelWindow* window, WqNativeWindow* out) {
    if (out) *out = isPoolRecord(window) ? window->handle : nullptr;
}

WQ_API void wqSetWindowVisibility(KernelWindow* window, int show) {
    if (!isPoolRecord(window) || !window->handle) return;
    if (show) {
        ShowWindow(window->handle, SW_SHOW);
        UpdateWindow(window->handle);
    } else {
        ShowWindow(window->handle, SW_HIDE);
    }
}

// Entries stay until windowSystemCreate clears the list, and a pair added twice is called twice.
// With 16 hooks present, the next is refused.
WQ_API s32 wqAddWindowHook(WindowHookProc hook, void* argument) {
    if (!hook) return WQ_ERR_NULL_ARGUMENT;
    if (g_windows.hook_count >= kMaxHooks) return WQ_ERR_NO_FREE_RECORD;
    g_windows.hooks[g_windows.hook_count++] = {hook, argument};
    return 0;
}

// A null argument leaves that string unchanged. The class name must be settled before
// windowClassRegister, since window creation and unregistering look the class up by the current
// name; the title is read only at creation.
WQ_API s32 wqSetTitle(const char* class_name, const char* title) {
    Application& app = application();
    if (class_name) wqCopyString(app.class_name, sizeof app.class_name, 0, class_name);
    if (title) wqCopyString(app.title, sizeof app.title, 0, title);
    return 0;
}

// Returns 0 when this process made the named mutex, and 1 when it already existed or could not be
// created. Flag 2 also brings the other instance's window to the front.
WQ_API int wqCheckMultipleInstances(u32 flags) {
    Application& app = application();
    // The prefix's sizeof is 8 with its terminator, so 257 bytes hold 7 prefix characters, 249 of
    // the name and the final zero.
    char name[sizeof "Global\\" + 249] = {};
    // Every 64-bit Windows is NT 5.0 or later, so flag 1 always asks for the global name.
    if (flags & 1) std::snprintf(name, sizeof name, "Global\\%.249s", app.class_name);
    else wqCopyString(name, sizeof name, 0, app.class_name);

    HANDLE mutex = CreateMutexA(nullptr, FALSE, name);
    if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        mutex = nullptr;
        if (app.main_window) {
            // A local copy is needed because wqReleaseWindow may clear app.main_window. The
            // release precedes FindWindowA, which searches by the class name this window shares.
            KernelWindow* own = app.main_window;
            wqReleaseWindow(own);
            app.main_window = nullptr;
        }
        if (flags & 2) {
            if (HWND other = FindWindowA(app.class_name, nullptr)) {
                if (IsIconic(other)) ShowWindow(other, SW_RESTORE);
                SetForegroundWindow(other);
            }
        }
    }
    if (app.instance_mutex) CloseHandle(app.instance_mutex);
    // The open handle keeps the named mutex in existence, which is what a later instance detects;
    // ownership is never taken.
    app.instance_mutex = mutex;
    return mutex ? 0 : 1;
}
