// What the DirectInput side of the library shares: the library state, the window and the
// shared system-keyboard device used by keyboard 0 and the keyboard pad.
#pragma once

#define DIRECTINPUT_VERSION 0x0800
#include <windows.h>
#include <dinput.h>

#include "wq_types.h"

IDirectInput8A* peripheralDirectInput();   // null before the first start or when creation failed
HWND peripheralWindow();                   // the bound window, else the kernel's main window (one reference)

// The shared keyboard device, counted by its users; null when it cannot be made.
IDirectInputDevice8A* peripheralAcquireKeyboardDevice();
void peripheralReleaseKeyboardDevice();

void padReleaseAll();                      // the last stop releases the pads too
