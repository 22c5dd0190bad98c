// The game's keyboard device: DirectInput 8 in buffered mode, foreground and non-exclusive,
// handing its events to the input layers as key_input_records.
#define DIRECTINPUT_VERSION 0x0800
#include <windows.h>
#include <dinput.h>

#include "keyboard_input.h"
#include "wq_kernel.h"

namespace {

constexpr DWORD cooperation = DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_NOWINKEY;
static_assert(cooperation == 0x16);
constexpr DWORD device_buffer_size = 640;

IDirectInput8A* direct_input = nullptr;
IDirectInputDevice8A* keyboard = nullptr;
bool com_started = false;

s32 read_keyboard(key_input_record* records, u32* count) {
    DIDEVICEOBJECTDATA data[key_drain_records];
    DWORD n = *count < key_drain_records ? *count : key_drain_records;
    const HRESULT result = keyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), data, &n, 0);
    if (FAILED(result)) {
        *count = 0;
        return result;
    }
    for (DWORD i = 0; i < n; ++i)
        records[i] = key_input_record{ data[i].dwOfs, data[i].dwData, data[i].dwTimeStamp, data[i].dwSequence };
    *count = n;
    return result;
}

s32 acquire_keyboard() {
    return keyboard->Acquire();
}

const key_source dinput_source = { read_keyboard, acquire_keyboard };

void release_device() {
    key_set_source(nullptr);
    if (keyboard) {
        keyboard->Unacquire();
        keyboard->Release();
        keyboard = nullptr;
    }
    if (direct_input) {
        direct_input->Release();
        direct_input = nullptr;
    }
}

} // namespace

void key_init() {
    key_device_create();   // a keyboard that cannot be had leaves the game without keys, not stopped
}

s32 key_device_create() {
    if (keyboard) return 0;   // a second system reset keeps the device it has
    if (!com_started) com_started = SUCCEEDED(CoInitialize(nullptr));
    HRESULT result = DirectInput8Create(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                        reinterpret_cast<void**>(&direct_input), nullptr);
    if (FAILED(result)) {
        direct_input = nullptr;
        wqTrace("keyboard: DirectInput8Create failed (0x%08lx)\n", result);
        return result;
    }
    result = direct_input->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr);
    if (FAILED(result)) {
        keyboard = nullptr;
        wqTrace("keyboard: CreateDevice failed (0x%08lx)\n", result);
        release_device();
        return result;
    }
    HWND window = nullptr;
    wqGetWindowNativeHandle(wqGetMainWindow(), &window);
    DIPROPDWORD buffer_size{};
    buffer_size.diph.dwSize = sizeof buffer_size;
    buffer_size.diph.dwHeaderSize = sizeof buffer_size.diph;
    buffer_size.diph.dwHow = DIPH_DEVICE;
    buffer_size.dwData = device_buffer_size;
    const char* step = "SetCooperativeLevel";
    result = keyboard->SetCooperativeLevel(window, cooperation);
    if (SUCCEEDED(result)) {
        step = "SetProperty";
        result = keyboard->SetProperty(DIPROP_BUFFERSIZE, &buffer_size.diph);
    }
    if (SUCCEEDED(result)) {
        step = "SetDataFormat";
        result = keyboard->SetDataFormat(&c_dfDIKeyboard);
    }
    if (FAILED(result)) {
        wqTrace("keyboard: %s failed (0x%08lx)\n", step, result);
        release_device();
        return result;
    }
    // From here the device is usable: a window without the focus cannot acquire it yet, and
    // the drain acquires it again once it can.
    key_set_source(&dinput_source);
    return keyboard->Acquire();
}

void input_com_release() {
    release_device();
    if (com_started) CoUninitialize();
    com_started = false;
}
