// WQL-Peripheral-2.2: keyboards and game pads through DirectInput 8.
//
// The library is counted: every user starts and stops it, and only the first start and the
// last stop do work. Keyboard calls take a keyboard index (only 0 exists); pad calls a pad
// index below wqGetPadCount(). Failures: -2032 bad argument or keyboard index, -2033 bad pad
// index or a device that cannot be read or acquired, -2043 vibration not available.
#pragma once

#include "wq_types.h"

enum : s32 {
    WQ_PERIPHERAL_BAD_ARGUMENT = -2032,
    WQ_PERIPHERAL_DEVICE_FAILED = -2033,
    WQ_PERIPHERAL_NO_VIBRATION = -2043,
};

// ---------------------------------------------------------------------------------------
// Library

WQ_API void wqGetPeripheralLibraryVersion(u32* major, u32* minor, u32* build);  // 2, 2, 11 through non-null pointers
WQ_API s32 wqPeripheralInitialize();                     // 0; a DirectInput failure is traced and devices then fail
WQ_API s32 wqPeripheralTerminate();                      // the remaining count; the last stop releases everything
WQ_API void wqBindNativeWindowToPeripherals(WqNativeWindow* window);  // later devices use *window; null ignored

// ---------------------------------------------------------------------------------------
// Keyboards. Key codes are DirectInput's (DIK_*); states are read once per update.

WQ_API s32 wqKeyboardInitialize(u32 reserved);           // 0, or -2033 when the keyboard device cannot be made
WQ_API s32 wqKeyboardTerminate();                        // 0
WQ_API s32 wqUpdateKeyStatus(u32 n);                     // 0; -2032 no such keyboard, -2033 read failed (re-acquired)
WQ_API u32 wqIsKeyDown(u32 n, u32 key);                  // nonzero while held (key modulo 256); 0 for a bad index
WQ_API u32 wqIsKeyPushed(u32 n, u32 key);                // nonzero when pushed (or repeated) at the last update
WQ_API u32 wqIsKeyReleased(u32 n, u32 key);              // nonzero when released at the last update
WQ_API u32 wqGetKeyDown(u32 n, u8* keys, u32 count);     // held keys written, ascending, at most count
WQ_API u32 wqGetKeyPushed(u32 n, u8* keys, u32 count);   // pushed keys in event order, at most count
WQ_API u32 wqGetKeyReleased(u32 n, u8* keys, u32 count); // released keys in event order, at most count
WQ_API u32 wqGetInputText(u32 n, char* buffer, u32 size);  // length of the zero-terminated text of the pushed keys
WQ_API u32 wqEnableKeyRepeat(u32 n, u32 on);             // the previous switch; 0 for a bad index
WQ_API s32 wqSetKeyRepeat(u32 n, u32 delay, u32 interval);  // 0, or -2032; both counted in updates
WQ_API u32 wqGetAllConnectedKeyboards(u32* indices, u32 count);  // indices written of keyboards read successfully
WQ_API s32 wqGetKeyboardLEDStatus(u32 n, u32* status);   // 0; not supported
WQ_API s32 wqSetKeyboardLEDMode(u32 n, u32 mode);        // 0; not supported
WQ_API s32 wqSetKeyboardLEDStatus(u32 n, u32 status);    // 0; not supported

// ---------------------------------------------------------------------------------------
// Pads: up to four game controllers, and optionally the keyboard as a pad.

enum : u32 {
    WQ_PAD_SEARCH_CONTROLLERS = 1,
    WQ_PAD_SEARCH_KEYBOARD = 2,
    WQ_PAD_TYPE_DIRECTINPUT = 1,
    WQ_PAD_TYPE_KEYBOARD = 15,
    WQ_PAD_PROPERTY_BUTTONS = 1,
    WQ_PAD_PROPERTY_AXES = 2,
};

struct PadButtonStatus { u32 held, pushed, released; };
struct PadStatus {
    u32 held, pushed, released;
    s32 axes[4];       // scaled to the shared range; missing axes hold its centre
    u32 reserved[3];   // always 0
};

WQ_API s32 wqPadInitialize();                            // 0; range -128..127, limit 4, search with flags 3
WQ_API void wqPadTerminate();
WQ_API u32 wqSearchPadDevices(u32 limit, u32 flags);     // pads found (limit cut to 4); earlier pads released first
WQ_API u32 wqGetPadCount();
WQ_API s32 wqSetPadAxisRange(s32 min, s32 max);          // 0, or -2032 when min is not below max (range kept)
WQ_API s32 wqUpdatePadStatus(u32 n);                     // 0, or -2033 bad index or failed poll (state cleared)
WQ_API s32 wqGetPadButtonStatus(u32 n, PadButtonStatus* out);     // 0, or -2033; mapped button words
WQ_API s32 wqGetPadRawButtonStatus(u32 n, PadButtonStatus* out);  // 0, or -2033; raw words (bits 16-19 directions)
WQ_API s32 wqGetPadAxisStatus(u32 n, s32* axes, u32 count);      // 0, or -2033
WQ_API s32 wqGetPadStatus(u32 n, PadStatus* out);        // 0, or -2033
WQ_API u32 wqGetPadType(u32 n);                          // 1 or 15; 0 for a bad index
WQ_API s32 wqGetPadProperty(u32 n, u32 kind, u32* out);  // 0; -2032 null out, -2033 bad index
WQ_API s32 wqStartPadVibration(u32 n, f32 strength);     // 0; -2033 bad index or device, -2043 no effect
WQ_API s32 wqStopPadVibration(u32 n);                    // 0; -2033 bad index or device, -2043 no effect
