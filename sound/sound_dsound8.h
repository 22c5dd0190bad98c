// What the DirectSound side of the sound library shares: the device, the update lock, the
// master volume and speaker copier, and the players' hooks the system calls.
#pragma once

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include "wq_types.h"

struct SoundDevice {
    IDirectSound8* device = nullptr;
    DSCAPS caps{};
    HWND window = nullptr;
    IDirectSoundBuffer* primary = nullptr;
    IDirectSoundBuffer* keep_alive = nullptr;
};

SoundDevice& soundDevice();
bool soundInitialised();
f32 soundMasterVolume();
bool soundFoldStereo();          // speaker type other than 2
CRITICAL_SECTION& soundUpdateLock();

// Players (players_dsound8.cpp).
void playersAdvance();           // per vblank, under the update lock
void playersApplyMasterVolume();
void playersShutdown();          // wqSndTerminate: players, threads and pools

// Plug-ins (plugins_win32.cpp): the format registry and the modules beside the library.
void pluginsLoad();
void pluginsRelease();
// A decode stage from the factory a plug-in registered for this format number; null when none.
class SoundDecodeStage;
SoundDecodeStage* pluginCreateStage(u32 format, u32 rate, u32 channels, u32 bits);
u32 pluginCount();
