// The library's start and stop, its window, the shared keyboard device and keyboard 0.
#include "peripheral_dinput8.h"

#include <memory>

#include "keyboard_state.h"
#include "wq_kernel.h"
#include "wq_peripheral.h"

namespace {

// Counts the starts of the library and owns what its users share: the DirectInput object, the
// window and one system keyboard device. The first start creates DirectInput and the last stop
// tears everything down, while the window and the keyboard device are made when first asked for.
// The keyboard device has its own user count, because keyboard 0 and the keyboard pad both read
// it. Keyboard 0 turns the buffered events into key states at each wqUpdateKeyStatus, and the key
// queries read that stored state.
constexpr u32 kMajor = 2, kMinor = 2, kBuild = 11, kRevision = 0;
// Both the device's buffer size and the length of the arrays in keyboardUpdate, so one read can
// empty a full buffer.
constexpr DWORD kBufferedEvents = 256;

u32 g_count = 0;
IDirectInput8A* g_input = nullptr;
// Set only when the library asked the kernel for the window; it is the reference that the last
// stop releases.
KernelWindow* g_kernel_window = nullptr;
HWND g_window = nullptr;
bool g_window_bound = false;   // a program's own window outlives a stop of the library
HINSTANCE g_module = nullptr;   // this DLL, recorded when it is loaded
IDirectInputDevice8A* g_keyboard_device = nullptr;
u32 g_keyboard_device_users = 0;

struct Keyboard {
    IDirectInputDevice8A* device = nullptr;
    // True only after an update has read the device. While false, the next update first discards
    // what is buffered.
    bool acquired = false;
    KeyboardState state;
};
std::unique_ptr<Keyboard> g_keyboard;   // the list holds at most keyboard 0

Keyboard* keyboardAt(u32 n) { return n == 0 ? g_keyboard.get() : nullptr; }

// Brings the key states up to date from the events since the last call. A failed read tries to
// acquire the device but still reports the failure; reading resumes at the next update.
s32 keyboardUpdate(Keyboard& k) {
    DWORD count = INFINITE;
    // A null array with an INFINITE count empties the buffer, so keys pressed before the first
    // update or around a loss of the device are not replayed.
    if (!k.acquired) k.device->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), nullptr, &count, 0);
    DIDEVICEOBJECTDATA data[kBufferedEvents];
    count = kBufferedEvents;
    const HRESULT hr = k.device->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), data, &count, 0);
    s32 result = 0;
    if (FAILED(hr)) {
        // Only the first failure after a good read clears the keys, so none stays held while the
        // device is lost.
        if (k.acquired) keyboardClear(k.state);
        k.device->Acquire();
        k.acquired = false;
        result = WQ_PERIPHERAL_DEVICE_FAILED;
    } else {
        k.acquired = true;
        if (count > kBufferedEvents) count = kBufferedEvents;
        KeyEvent events[kBufferedEvents];
        for (DWORD i = 0; i < count; ++i)
            events[i] = {static_cast<u8>(data[i].dwOfs), (data[i].dwData & 0x80) != 0};
        keyboardApplyEvents(k.state, events, count);
    }
    // Runs after a failed read as well, so every update is closed in the same way.
    keyboardEndUpdate(k.state);
    return result;
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void*) {
    if (reason == DLL_PROCESS_ATTACH) g_module = module;
    return TRUE;
}

IDirectInput8A* peripheralDirectInput() { return g_input; }

// Asks for the kernel window only while there is no handle, so repeated calls take no further
// reference. If it cannot be made, the result is null and the next call tries again.
HWND peripheralWindow() {
    if (!g_window) {
        g_kernel_window = wqCreateMainWindow();
        if (g_kernel_window) wqGetWindowNativeHandle(g_kernel_window, &g_window);
    }
    return g_window;
}

// Each non-null result is one use and needs one peripheralReleaseKeyboardDevice. A failed creation
// counts no use, so a later call starts afresh.
IDirectInputDevice8A* peripheralAcquireKeyboardDevice() {
    if (g_keyboard_device_users > 0) {
        ++g_keyboard_device_users;
        return g_keyboard_device;
    }
    if (!g_input) return nullptr;
    IDirectInputDevice8A* device = nullptr;
    if (FAILED(g_input->CreateDevice(GUID_SysKeyboard, &device, nullptr))) return nullptr;
    DIPROPDWORD buffer{};
    buffer.diph.dwSize = sizeof(DIPROPDWORD);
    buffer.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    buffer.diph.dwHow = DIPH_DEVICE;
    buffer.dwData = kBufferedEvents;
    // These settings come before Acquire, since DirectInput refuses to change the data format or
    // buffer size of an acquired device.
    if (FAILED(device->SetDataFormat(&c_dfDIKeyboard)) ||
        FAILED(device->SetCooperativeLevel(peripheralWindow(), DISCL_NONEXCLUSIVE | DISCL_FOREGROUND)) ||
        FAILED(device->SetProperty(DIPROP_BUFFERSIZE, &buffer.diph))) {
        device->Release();
        return nullptr;
    }
    device->Acquire();   // may fail while the window is in the background; updates retry
    g_keyboard_device = device;
    g_keyboard_device_users = 1;
    return device;
}

void peripheralReleaseKeyboardDevice() {
    // The test for 0 matters during the last stop: the device is already gone when the keyboard
    // pad's destructor calls here.
    if (g_keyboard_device_users == 0 || --g_keyboard_device_users > 0) return;
    g_keyboard_device->Unacquire();
    g_keyboard_device->Release();
    g_keyboard_device = nullptr;
}

WQ_API void wqGetPeripheralLibraryVersion(u32* major, u32* minor, u32* build) {
    if (major) *major = kMajor;
    if (minor) *minor = kMinor;
    if (build) *build = kBuild;
}

// A start counts even when DirectInput could not be created, so it needs its own stop. Creation is
// tried again only after the count has returned to 0.
WQ_API s32 wqPeripheralInitialize() {
    if (g_count == 0) {
        wqOutputLibraryVersion("Peripheral", kBuild, kRevision, kMajor, kMinor);
        HINSTANCE module = g_module ? g_module : GetModuleHandleA(nullptr);
        void* input = nullptr;
        // Reported, and every device made later fails cleanly instead of calling through null.
        if (FAILED(DirectInput8Create(module, DIRECTINPUT_VERSION, IID_IDirectInput8A, &input, nullptr))) {
            wqTrace("Peripheral: DirectInput8Create failed\n");
            input = nullptr;
        }
        g_input = static_cast<IDirectInput8A*>(input);
    }
    ++g_count;
    return 0;
}

// Returns the number of starts still open, or 0 once the library is down. With two starts, the
// first stop returns 1 and releases nothing.
WQ_API s32 wqPeripheralTerminate() {
    if (g_count == 0) return 0;
    if (--g_count > 0) return static_cast<s32>(g_count);
    g_keyboard.reset();
    if (g_keyboard_device_users > 0) {
        // Drops the device in one call however many users remain; pads released below then find
        // the count at 0.
        g_keyboard_device_users = 1;
        peripheralReleaseKeyboardDevice();
    }
    padReleaseAll();
    if (g_kernel_window) wqReleaseWindow(g_kernel_window);
    g_kernel_window = nullptr;
    if (!g_window_bound) g_window = nullptr;
    if (g_input) g_input->Release();
    g_input = nullptr;
    return 0;
}

// A null pointer or handle leaves the current window in place. Devices keep the window they were
// set up with, so bind before starting keyboards or searching for pads.
WQ_API void wqBindNativeWindowToPeripherals(WqNativeWindow* window) {
    if (!window || !*window) return;
    g_window = *window;
    g_window_bound = true;
}

// Each successful call adds a library start, even if keyboard 0 already exists; the failure path
// takes its own start back.
WQ_API s32 wqKeyboardInitialize(u32) {
    const s32 started = wqPeripheralInitialize();
    if (started < 0) return started;
    if (g_keyboard) return 0;
    IDirectInputDevice8A* device = peripheralAcquireKeyboardDevice();
    if (!device) {
        wqPeripheralTerminate();
        return WQ_PERIPHERAL_DEVICE_FAILED;
    }
    g_keyboard = std::make_unique<Keyboard>();
    g_keyboard->device = device;
    return 0;
}

// The first call frees keyboard 0 and its use of the device; each call gives up one library start.
WQ_API s32 wqKeyboardTerminate() {
    if (g_keyboard) {
        g_keyboard.reset();
        peripheralReleaseKeyboardDevice();
    }
    wqPeripheralTerminate();
    return 0;
}

WQ_API s32 wqUpdateKeyStatus(u32 n) {
    Keyboard* k = keyboardAt(n);
    return k ? keyboardUpdate(*k) : WQ_PERIPHERAL_BAD_ARGUMENT;
}

// The key code is reduced to its low eight bits, which keeps the index inside the table. The
// result is the flag bit itself, so test it for non-zero rather than for 1.
WQ_API u32 wqIsKeyDown(u32 n, u32 key) {
    const Keyboard* k = keyboardAt(n);
    return k ? k->state.keys[key & 0xFF] & kKeyHeld : 0;
}
WQ_API u32 wqIsKeyPushed(u32 n, u32 key) {
    const Keyboard* k = keyboardAt(n);
    return k ? k->state.keys[key & 0xFF] & kKeyPushed : 0;
}
WQ_API u32 wqIsKeyReleased(u32 n, u32 key) {
    const Keyboard* k = keyboardAt(n);
    return k ? k->state.keys[key & 0xFF] & kKeyReleased : 0;
}

WQ_API u32 wqGetKeyDown(u32 n, u8* keys, u32 count) {
    const Keyboard* k = keyboardAt(n);
    return k ? keyboardHeldKeys(k->state, keys, count) : 0;
}

namespace {
// Copies what fits and returns the number copied: five keys with room for three give 3. A null
// `out` gives 0, not the length.
u32 copyList(const u8* list, u32 length, u8* out, u32 count) {
    if (!out) return 0;
    const u32 n = length < count ? length : count;
    for (u32 i = 0; i < n; ++i) out[i] = list[i];
    return n;
}
}  // namespace

WQ_API u32 wqGetKeyPushed(u32 n, u8* keys, u32 count) {
    const Keyboard* k = keyboardAt(n);
    return k ? copyList(k->state.pushed, k->state.pushed_count, keys, count) : 0;
}
WQ_API u32 wqGetKeyReleased(u32 n, u8* keys, u32 count) {
    const Keyboard* k = keyboardAt(n);
    return k ? copyList(k->state.released, k->state.released_count, keys, count) : 0;
}

WQ_API u32 wqGetInputText(u32 n, char* buffer, u32 size) {
    const Keyboard* k = keyboardAt(n);
    return k ? keyboardInputText(k->state, buffer, size) : 0;
}

// Returns the earlier setting so that a caller can restore it; 0 also stands for a keyboard that
// does not exist.
WQ_API u32 wqEnableKeyRepeat(u32 n, u32 on) {
    Keyboard* k = keyboardAt(n);
    if (!k) return 0;
    const u32 previous = k->state.repeat_on;
    k->state.repeat_on = on;
    return previous;
}

WQ_API s32 wqSetKeyRepeat(u32 n, u32 delay, u32 interval) {
    Keyboard* k = keyboardAt(n);
    if (!k) return WQ_PERIPHERAL_BAD_ARGUMENT;
    k->state.repeat_delay = delay;
    k->state.repeat_interval = interval;
    return 0;
}

// Lists keyboard 0 only after a successful update, so it gives 0 right after wqKeyboardInitialize
// and while the device is lost.
WQ_API u32 wqGetAllConnectedKeyboards(u32* indices, u32 count) {
    if (!indices || count == 0 || !g_keyboard || !g_keyboard->acquired) return 0;
    indices[0] = 0;
    return 1;
}

WQ_API s32 wqGetKeyboardLEDStatus(u32, u32*) { return 0; }
WQ_API s32 wqSetKeyboardLEDMode(u32, u32) { return 0; }
WQ_API s32 wqSetKeyboardLEDStatus(u32, u32) { return 0; }
