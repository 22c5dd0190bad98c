// The sound system: version, start and stop of the DirectSound device, the per-vblank
// update, master volume, speaker type, the mixer's primary buffer, and the stubs.
#include "sound_dsound8.h"

#include "sound_params.h"
#include "sound_resources.h"
#include "wq_kernel.h"
#include "wq_sound.h"

namespace {

constexpr int kMajor = 2, kMinor = 2, kBuild = 14;

// built and initialised are separate states: built turns true once and stays so, which keeps
// update_lock usable after wqSndTerminate, while initialised follows the opening and closing of
// the device.
struct SoundSystem {
    bool built = false;
    bool initialised = false;
    s32 first_argument = 0;
    s32 speaker_type = 2;
    f32 master_volume = 1.0f;
    u32 last_vblank = 0;
    bool have_vblank = false;
    CRITICAL_SECTION update_lock;
    SoundDevice device;
};
SoundSystem g_system;

// The system object is built on first use: by wqSndInitialize, or by a player call that
// needs the update lock before it.
void build() {
    // InitializeCriticalSection must not run again on a section already in use, so later calls
    // stop here.
    if (g_system.built) return;
    InitializeCriticalSection(&g_system.update_lock);
    g_system.built = true;
}

// Releases the buffers before the device that made them. The null checks let wqSndInitialize call
// this after a partial start, and the final reset also clears the window, so the next start asks
// for it again.
void releaseDevice() {
    SoundDevice& d = g_system.device;
    if (d.keep_alive) {
        d.keep_alive->Stop();
        d.keep_alive->Release();
    }
    if (d.primary) d.primary->Release();
    if (d.device) d.device->Release();
    d = SoundDevice{};
}

}  // namespace

SoundDevice& soundDevice() { return g_system.device; }
bool soundInitialised() { return g_system.initialised; }
f32 soundMasterVolume() { return g_system.master_volume; }
// True for every speaker type other than 2, the default. wqSndSetSpeakerType stores its value
// without a range check, so this test has to accept any number.
bool soundFoldStereo() { return g_system.speaker_type != 2; }
CRITICAL_SECTION& soundUpdateLock() {
    build();
    return g_system.update_lock;
}

WQ_API void wqGetSoundLibraryVersion(int* major, int* minor, int* build) {
    if (major) *major = kMajor;
    if (minor) *minor = kMinor;
    if (build) *build = kBuild;
}

// Opens plug-ins, then the device; a failure at any device step undoes both, so a later call can
// start afresh. When already initialised it reports the version, returns 0 and leaves the first
// argument as it was.
WQ_API s32 wqSndInitialize(s32 a, s32) {
    wqOutputLibraryVersion("Sound", kBuild, 0, kMajor, kMinor);
    if (g_system.initialised) return 0;
    build();
    g_system.first_argument = a;
    pluginsLoad();
    SoundDevice& d = g_system.device;
    if (!d.window) wqGetWindowNativeHandle(wqGetMainWindow(), &d.window);
    // A missing window becomes E_FAIL, so the steps below are skipped and both kinds of failure
    // share one cleanup path.
    HRESULT hr = d.window ? DirectSoundCreate8(nullptr, &d.device, nullptr) : E_FAIL;
    if (SUCCEEDED(hr)) {
        // GetCaps requires the structure's size to be filled in beforehand.
        d.caps.dwSize = sizeof d.caps;
        hr = d.device->GetCaps(&d.caps);
    }
    // DirectSound lets a program set the primary buffer's format only at priority level or above,
    // which wqInitializeMixer depends on.
    if (SUCCEEDED(hr)) hr = d.device->SetCooperativeLevel(d.window, DSSCL_PRIORITY);
    if (FAILED(hr)) {
        wqTrace(d.window ? "Sound: DirectSound cannot be opened (0x%08lx)\n" : "Sound: no main window\n",
                static_cast<unsigned long>(hr));
        releaseDevice();
        pluginsRelease();
        return WQ_SND_NO_VOICE;
    }
    // Makes the first wqSndUpdate advance the players even if the vblank count equals the one
    // stored before a restart.
    g_system.have_vblank = false;
    g_system.initialised = true;
    return 0;
}

WQ_API void wqSndTerminate() {
    // Tests built rather than initialised, because a player call may have built the system without
    // a device. Players go first, as they use the banks, the device and the plug-ins' decode
    // stages; a stage must be destroyed before its module is freed.
    if (!g_system.built) return;
    playersShutdown();
    wqTerminateSoundResource();
    releaseDevice();
    pluginsRelease();
    g_system.initialised = false;
}

WQ_API s32 wqSndUpdate() {
    if (!g_system.initialised) return 0;
    const u32 vblank = wqGetVblankCount();
    // Several calls within one vblank advance the players once. The test is for equality, so a
    // counter that wraps to 0 still counts as a new vblank.
    if (g_system.have_vblank && vblank == g_system.last_vblank) return 0;
    g_system.have_vblank = true;
    g_system.last_vblank = vblank;
    EnterCriticalSection(&g_system.update_lock);
    playersAdvance();
    LeaveCriticalSection(&g_system.update_lock);
    return 0;
}

WQ_API s32 wqSndVolume(f32 volume) {
    const f32 v = clampVolume(volume);
    // The clamped value is compared, so repeating an out-of-range request does not apply the same
    // volume to the players again.
    if (v != g_system.master_volume) {
        g_system.master_volume = v;
        playersApplyMasterVolume();
    }
    return 0;
}

WQ_API void wqSndGetSpeakerType(s32* out) {
    if (out) *out = g_system.speaker_type;
}

WQ_API void wqSndSetSpeakerType(s32 type) { g_system.speaker_type = type; }

// Needs the device from wqSndInitialize. Format 1 selects 8 bits and 4 selects 16. For 44100 Hz, 2
// channels and format 4, a frame is 4 bytes and a second 176400.
WQ_API s32 wqInitializeMixer(u32 rate, u32 format, u32 channels, u32) {
    if (format != 1 && format != 4) return WQ_SND_UNSUPPORTED_FORMAT;
    SoundDevice& d = g_system.device;
    if (!d.device) return WQ_SND_NO_VOICE;
    const WORD bits = format == 1 ? 8 : 16;
    WAVEFORMATEX wf{};
    wf.wFormatTag = WAVE_FORMAT_PCM;
    wf.nChannels = static_cast<WORD>(channels);
    wf.nSamplesPerSec = rate;
    wf.wBitsPerSample = bits;
    wf.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    wf.nAvgBytesPerSec = rate * wf.nBlockAlign;
    if (!d.primary) {
        DSBUFFERDESC desc{};
        desc.dwSize = sizeof desc;
        // A primary buffer must be created without a size or format; SetFormat supplies the format
        // afterwards, and again on each later call.
        desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
        if (FAILED(d.device->CreateSoundBuffer(&desc, &d.primary, nullptr))) return WQ_SND_NO_VOICE;
    }
    if (FAILED(d.primary->SetFormat(&wf))) return WQ_SND_NO_VOICE;
    if (d.keep_alive) return 0;
    // A silent looping buffer keeps the primary buffer running between sounds.
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_STATIC;
    // Room for 1024 frames, for example 4096 bytes in 16-bit stereo.
    desc.dwBufferBytes = wf.nBlockAlign * 1024;
    desc.lpwfxFormat = &wf;
    if (FAILED(d.device->CreateSoundBuffer(&desc, &d.keep_alive, nullptr))) return WQ_SND_NO_VOICE;
    void* p = nullptr;
    DWORD n = 0;
    if (FAILED(d.keep_alive->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER))) return WQ_SND_NO_VOICE;
    // The sample width matters because silence is 0x80 in 8-bit PCM but 0 in 16-bit.
    clearSamples(p, n, bits);
    d.keep_alive->Unlock(p, n, nullptr, 0);
    return FAILED(d.keep_alive->Play(0, 0, DSBPLAY_LOOPING)) ? WQ_SND_NO_VOICE : 0;
}

// Kept for programs written against richer sound systems.
WQ_API s32 wqStartSoundForLoopedList(Sound* sound, const u32*, s32, u32) {
    return sound ? WQ_SND_NOT_SUPPORTED : WQ_SND_NULL;
}
// Returns 0 but leaves the sound pointer untouched, so a caller that reads it afterwards must have
// set it itself.
WQ_API s32 wqPlaySoundForLoopedList(const u32*, s32, u32, Sound**) { return 0; }
WQ_API s32 wqLoadBand(const char*) { return WQ_SND_NOT_SUPPORTED; }
WQ_API s32 wqUnloadBand(u32) { return WQ_SND_NOT_SUPPORTED; }
WQ_API s32 wqSetSoundEffect(Sound*, SoundEffect*) { return WQ_SND_NOT_SUPPORTED; }
WQ_API SoundEffect* wqCreateSoundEffect(u32) { return nullptr; }
WQ_API SoundPath* wqCreateSoundPath(u32) { return nullptr; }
WQ_API SoundPath* wqGetSoundPath(Sound*) { return nullptr; }
WQ_API s32 wqSetSoundPath(Sound*, SoundPath*) { return 0; }
WQ_API void wqReleaseSoundEffect(SoundEffect*) {}
WQ_API void wqReleaseSoundPath(SoundPath*) {}
WQ_API void wqSetSoundEffectLevel(SoundEffect*, f32) {}
WQ_API void wqSetSoundEffectParameter(SoundEffect*, u32, f32) {}
WQ_API u32 wqGetBandCount(u32) { return 0; }
WQ_API u32 wqGetBand(u32, u32) { return 0; }
