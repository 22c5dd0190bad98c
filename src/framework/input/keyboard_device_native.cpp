// The native build has no keyboard device and no peripheral library: the input layers run on
// whatever source a test installs.
#include "keyboard_input.h"
#include "wq_peripheral.h"

void key_init() {
    key_device_create();
}

s32 key_device_create() {
    return static_cast<s32>(0x80004001);   // E_NOTIMPL: no device, the drains skip slot 0
}

void input_com_release() {
    key_set_source(nullptr);
}

// The game never starts the peripheral library, so its key-status call answers this.
WQ_API s32 wqUpdateKeyStatus(u32) {
    return WQ_PERIPHERAL_BAD_ARGUMENT;
}
