// The sound layer's effect device on DirectSound 8: one device on the main window, a primary
// buffer of 44.1 kHz 16-bit stereo, and one static buffer per effect (the layer reads and
// checks the WAV file) with a notification at its last byte, which the layer polls to see a
// one-shot sound end.
#include "sound_layer.h"
#include "wq_kernel.h"

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <cstdio>
#include <cstring>

namespace {

// open_primary, the two speaker calls and the two functions that make buffers test device for null
// first, so before open or after close they report failure instead of crashing.
IDirectSound8* device = nullptr;
IDirectSoundBuffer* primary = nullptr;

// What the layer holds as an opaque void* handle. The record owns one reference on buffer and the
// event handle, and release_buffer gives both back.
struct effect_buffer {
    IDirectSoundBuffer8* buffer;
    HANDLE end_event;
    bool started;   // played and not stopped since: a one-shot that stops by itself has ended
};

// Takes the pointer by reference so it can be nulled: a second release does nothing, and later
// null tests see the object as gone.
template <class T>
void release(T*& p) {
    if (p) p->Release();
    p = nullptr;
}

void* main_window() {
    WqNativeWindow native = nullptr;
    if (KernelWindow* window = wqGetMainWindow()) wqGetWindowNativeHandle(window, &native);
    return native;
}

bool open(void* window) {
    if (FAILED(DirectSoundCreate8(&DSDEVID_DefaultPlayback, &device, nullptr))) return false;
    DSCAPS caps{};
    caps.dwSize = sizeof caps;
    // Before the kernel has a window (the layer's own tests) the desktop stands in.
    HWND cooperation = window ? static_cast<HWND>(window) : GetDesktopWindow();
    // The priority level is what lets open_primary call SetFormat on the primary buffer. When
    // either call fails the device is released again, so device stays non-null only after a
    // complete open.
    if (FAILED(device->GetCaps(&caps)) || FAILED(device->SetCooperativeLevel(cooperation, DSSCL_PRIORITY))) {
        release(device);
        return false;
    }
    return true;
}

bool open_primary() {
    if (!device) return false;
    // DirectSound wants a primary buffer described with no size and no format, so both stay zero
    // here and the format is given afterwards through SetFormat.
    DSBUFFERDESC description{};
    description.dwSize = sizeof description;
    description.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 44100;
    format.wBitsPerSample = 16;
    // One frame is 2 channels * 16 bits / 8 = 4 bytes, and 44100 frames * 4 bytes give the 176400
    // below.
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = 176400;
    if (FAILED(device->CreateSoundBuffer(&description, &primary, nullptr)) || FAILED(primary->SetFormat(&format))) {
        release(primary);
        return false;
    }
    return true;
}

// The primary buffer goes before the device that made it. Both pointers end up null, so closing
// twice is harmless.
void close() {
    release(primary);
    release(device);
}

bool get_speaker_config(u32* config) {
    DWORD value = 0;
    if (!device || FAILED(device->GetSpeakerConfig(&value))) return false;
    *config = value;
    return true;
}

bool set_speaker_config(u32 config) { return device && SUCCEEDED(device->SetSpeakerConfig(config)); }

// The notification at the buffer's last byte, on a manual-reset event of the buffer's own.
effect_buffer* with_notification(IDirectSoundBuffer8* buffer) {
    // The function takes over the caller's reference on buffer: it lands in the returned record,
    // or is released on failure. Manual reset keeps the event signalled through repeated polls
    // until play clears it.
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    IDirectSoundNotify* notify = nullptr;
    DSBCAPS caps{};
    caps.dwSize = sizeof caps;
    bool ok = event && SUCCEEDED(buffer->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify))) &&
              SUCCEEDED(buffer->GetCaps(&caps)) && caps.dwBufferBytes > 0;
    if (ok) {
        // Offsets count from 0, so a buffer of 1000 bytes notifies at 999. The dwBufferBytes > 0
        // test above keeps the subtraction from wrapping.
        DSBPOSITIONNOTIFY position{ caps.dwBufferBytes - 1, event };
        ok = SUCCEEDED(notify->SetNotificationPositions(1, &position));
    }
    // The interface is needed only to set the position, so it is dropped on success and failure
    // alike.
    release(notify);
    if (!ok) {
        if (event) CloseHandle(event);
        buffer->Release();
        return nullptr;
    }
    return new effect_buffer{ buffer, event, false };
}

void* create_buffer(const sound_wav_format& wav_format, const u8* samples, u32 size) {
    if (!device || !samples || size == 0) return nullptr;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = wav_format.channels;
    format.nSamplesPerSec = wav_format.samples_per_second;
    format.nAvgBytesPerSec = wav_format.bytes_per_second;
    format.nBlockAlign = wav_format.block_align;
    format.wBitsPerSample = wav_format.bits_per_sample;
    DSBUFFERDESC description{};
    description.dwSize = sizeof description;
    // Without DSBCAPS_CTRLPOSITIONNOTIFY the buffer would not offer IDirectSoundNotify, and
    // with_notification would fail.
    description.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPOSITIONNOTIFY;
    description.dwBufferBytes = size;
    description.lpwfxFormat = &format;
    IDirectSoundBuffer* first = nullptr;
    if (FAILED(device->CreateSoundBuffer(&description, &first, nullptr))) return nullptr;
    void* part1 = nullptr;
    void* part2 = nullptr;
    DWORD size1 = 0, size2 = 0;
    // Lock may hand the range back in two pieces, so the sizes must add up to the whole and the
    // second copy continues at samples + size1. Usually part2 is null when locking from offset 0.
    bool ok = SUCCEEDED(first->Lock(0, size, &part1, &size1, &part2, &size2, 0));
    if (ok) {
        ok = size1 + size2 == size;
        if (ok) {
            std::memcpy(part1, samples, size1);
            if (part2) std::memcpy(part2, samples + size1, size2);
        }
        // Runs even when the sizes did not add up, because a successful Lock must be paired with
        // Unlock.
        first->Unlock(part1, size1, part2, size2);
    }
    IDirectSoundBuffer8* buffer = nullptr;
    ok = ok && SUCCEEDED(first->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&buffer)));
    // Dropped whether or not the query worked; on success the IDirectSoundBuffer8 pointer holds a
    // reference of its own.
    first->Release();
    if (!ok) {
        release(buffer);
        return nullptr;
    }
    return with_notification(buffer);
}

// A duplicate shares the original's sample memory but has its own play position, so one sound can
// overlap itself without a second load. It also gets its own event, so each copy's end is seen
// separately.
void* duplicate_buffer(void* handle) {
    auto* original = static_cast<effect_buffer*>(handle);
    if (!device || !original) return nullptr;
    IDirectSoundBuffer* copy = nullptr;
    if (FAILED(device->DuplicateSoundBuffer(reinterpret_cast<IDirectSoundBuffer*>(original->buffer), &copy))) return nullptr;
    IDirectSoundBuffer8* buffer = nullptr;
    const bool ok = SUCCEEDED(copy->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&buffer)));
    copy->Release();
    return ok ? with_notification(buffer) : nullptr;
}

void release_buffer(void* handle) {
    auto* b = static_cast<effect_buffer*>(handle);
    if (!b) return;
    // The buffer is stopped and released before its event is closed, so DirectSound is not left
    // with a notification on a closed handle.
    b->buffer->Stop();
    b->buffer->Release();
    CloseHandle(b->end_event);
    delete b;
}

void play(void* handle, bool loop) {
    auto* b = static_cast<effect_buffer*>(handle);
    // Must come before Play: an event still set from the last run would make ended report the new
    // one finished at once.
    ResetEvent(b->end_event);
    b->started = SUCCEEDED(b->buffer->Play(0, 0, loop ? DSBPLAY_LOOPING : 0));
}

void stop(void* handle) {
    auto* b = static_cast<effect_buffer*>(handle);
    // Cleared so that ended does not take a deliberate stop for a sound that ran out. A signal
    // already given stays set until the next play.
    b->started = false;
    b->buffer->Stop();
}
void rewind(void* handle) { static_cast<effect_buffer*>(handle)->buffer->SetCurrentPosition(0); }

bool lost(void* handle) {
    DWORD status = 0;
    // A failed status query counts as not lost.
    return SUCCEEDED(static_cast<effect_buffer*>(handle)->buffer->GetStatus(&status)) && (status & DSBSTATUS_BUFFERLOST);
}

void restore(void* handle) { static_cast<effect_buffer*>(handle)->buffer->Restore(); }

// The notification at the last byte, or a buffer that stopped by itself: not every
// DirectSound signals the notification of a duplicated buffer.
bool ended(void* handle) {
    auto* b = static_cast<effect_buffer*>(handle);
    // The zero timeout makes this a poll that does not block the frame. A looping buffer passes
    // its last byte too, so true does not mean that it has gone silent.
    if (WaitForSingleObject(b->end_event, 0) == WAIT_OBJECT_0) return true;
    DWORD status = 0;
    return b->started && SUCCEEDED(b->buffer->GetStatus(&status)) && !(status & DSBSTATUS_PLAYING);
}

bool folder(char* out, u32 size) {
    char module[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, module, sizeof module);
    // GetModuleFileNameA returns the full buffer size when it had to cut the path, so only a
    // shorter length is accepted. C:\Game\play.exe is cut at its last backslash and gives
    // C:\Game\SOUND.
    char* cut = length > 0 && length < sizeof module ? std::strrchr(module, '\\') : nullptr;
    if (!cut) return false;
    *cut = '\0';
    const int n = std::snprintf(out, size, "%s\\SOUND", module);
    // snprintf returns the length it needed, so n >= size means the path was truncated and is
    // refused.
    return n > 0 && static_cast<u32>(n) < size;
}

void begin() { CoInitialize(nullptr); }
void end() { CoUninitialize(); }

sound_device make_device() {
    sound_device d{};
    d.open = open;
    d.open_primary = open_primary;
    d.close = close;
    d.main_window = main_window;
    d.get_speaker_config = get_speaker_config;
    d.set_speaker_config = set_speaker_config;
    d.create_buffer = create_buffer;
    d.duplicate_buffer = duplicate_buffer;
    d.release_buffer = release_buffer;
    d.play = play;
    d.stop = stop;
    d.rewind = rewind;
    d.lost = lost;
    d.restore = restore;
    d.ended = ended;
    d.folder = folder;
    d.begin = begin;
    d.end = end;
    sound_dshow_fill_streams(&d);
    return d;
}

} // namespace

const sound_device* sound_platform_device() {
    // Built once, on the first call; the returned pointer stays valid until the program exits.
    static const sound_device device_record = make_device();
    return &device_record;
}
