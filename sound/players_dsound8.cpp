// Sounds and their voices: each playing sound owns a voice whose source reads its segment
// list (from the bank's memory, or streamed by the source worker into a ring of chunks)
// and whose DirectSound buffer is refilled half by half on the notification thread. A wave
// of a format a plug-in decodes goes through the plug-in's stage on the decode worker,
// which fills the same ring with PCM.
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "sound_dsound8.h"
#include "sound_params.h"
#include "sound_plugin.h"
#include "sound_resources.h"
#include "sound_threads_win32.h"
#include "wq_kernel.h"
#include "wq_sound.h"

namespace {
struct Voice;
}

struct Sound {
    u32 owned = 0;             // 1 while a caller holds it
    Voice* voice = nullptr;    // null when not playing
    f32 volume = 1.0f, pan = 0.0f, pitch = 1.0f;
    Sound* previous = nullptr;
    Sound* next = nullptr;     // playing list
    bool in_use = false;
};

namespace {

enum : LONG { kStateIdle = 0, kStatePlaying = 2, kStatePaused = 3, kStateEnded = 4 };
constexpr u32 kChunks = 18;
constexpr u32 kCodedSize = 4096;   // coded bytes read ahead for a decode stage

struct StreamJob final : SoundJob {
    Voice* voice = nullptr;
    s32 run() override;
};

struct Voice {
    u32 index = 0;
    bool in_use = false;
    IDirectSoundBuffer8* buffer = nullptr;
    u32 half = 0;
    u32 next_half = 0;
    volatile LONG state = kStateIdle;
    u32 rate = 0, channels = 0, bits = 0;
    SegmentList list{};            // the voice parameter node
    u32 segment_offset = 0;
    bool source_ended = false;     // the list has no more data (set by whoever reads it)
    bool output_ended = false;     // the buffer has had the last data (notification side)
    u32 fills_after_end = 0;
    // Streaming: the source worker fills chunks, the notification thread drains them.
    bool streaming = false;
    std::unique_ptr<u8[]> ring;
    u32 chunk_size = 0;
    u32 chunk_length[kChunks] = {};
    volatile LONG produced = 0, consumed = 0;
    u32 chunk_position = 0;
    volatile LONG producer_done = 0;
    StreamJob job;
    SoundWorker* worker = nullptr;        // runs the job: source worker, or decode worker
    // Decoding: the plug-in's stage and the coded bytes read for it.
    SoundDecodeStage* decoder = nullptr;
    std::unique_ptr<u8[]> coded;
    u32 coded_length = 0, coded_used = 0;
};

struct Players {
    bool ready = false;
    std::vector<Sound> sounds;
    std::vector<Voice> voices;
    Sound* playing = nullptr;
    SoundEventWaiter waiter;
    SoundWorker source_worker;
    SoundWorker decode_worker;   // runs plug-in decode stages; idle while no sound needs one
};
Players g_players;

// Reads the next bytes of the segment list, moving through it; short only at its end.
u32 readList(Voice& v, u8* out, u32 size) {
    u32 done = 0;
    while (done < size && !v.source_ended) {
        const SegmentList::Entry& e = v.list.entries[v.list.current];
        const u32 n = soundReadSegment(e.bank_id, e.segment, v.segment_offset, out + done, size - done);
        done += n;
        v.segment_offset += n;
        if (n == 0) {
            v.segment_offset = 0;
            if (!segmentListAdvance(v.list)) v.source_ended = true;
        }
    }
    return done;
}

// Coded bytes of the current segment only, so that the decoder starts afresh at each one.
u32 readCoded(Voice& v, u8* out, u32 size) {
    while (!v.source_ended) {
        const SegmentList::Entry& e = v.list.entries[v.list.current];
        if (v.segment_offset == 0) v.decoder->reset();
        const u32 n = soundReadSegment(e.bank_id, e.segment, v.segment_offset, out, size);
        if (n > 0) {
            v.segment_offset += n;
            return n;
        }
        v.segment_offset = 0;
        if (!segmentListAdvance(v.list)) v.source_ended = true;
    }
    return 0;
}

// PCM from the decode stage; short only at the list's end or when no further unit fits.
u32 decodeList(Voice& v, u8* out, u32 size) {
    u8* coded = v.coded.get();
    u32 done = 0;
    while (done < size) {
        if (v.coded_used == v.coded_length) {
            v.coded_used = 0;
            v.coded_length = readCoded(v, coded, kCodedSize);
            if (v.coded_length == 0) break;   // the list has ended
        }
        const u32 left = v.coded_length - v.coded_used;
        u32 used = 0;
        u32 n = v.decoder->decode(coded + v.coded_used, left, out + done, size - done, &used);
        // A plug-in's counts are never trusted beyond what it was given.
        if (used > left) used = left;
        if (n > size - done) n = size - done;
        v.coded_used += used;
        done += n;
        if (n != 0 || used != 0) continue;
        if (done > 0) break;   // no room for another unit: this chunk ends short
        // A unit cut by the read: keep its start and read the rest of the segment behind it.
        const SegmentList::Entry& e = v.list.entries[v.list.current];
        std::memmove(coded, coded + v.coded_used, left);
        const u32 more = left < kCodedSize
            ? soundReadSegment(e.bank_id, e.segment, v.segment_offset, coded + left, kCodedSize - left) : 0;
        v.segment_offset += more;
        v.coded_used = 0;
        v.coded_length = more ? left + more : 0;   // a partial unit at a segment's end is dropped
    }
    return done;
}

s32 StreamJob::run() {
    Voice& v = *voice;
    while (v.produced - v.consumed < static_cast<LONG>(kChunks) && !v.producer_done) {
        const u32 slot = static_cast<u32>(v.produced) % kChunks;
        u8* out = v.ring.get() + slot * v.chunk_size;
        v.chunk_length[slot] = v.decoder ? decodeList(v, out, v.chunk_size) : readList(v, out, v.chunk_size);
        if (v.source_ended) InterlockedExchange(&v.producer_done, 1);
        if (v.chunk_length[slot] == 0) break;
        InterlockedIncrement(&v.produced);
    }
    return 0;   // posted again when the notification thread has drained chunks
}

// Takes streamed bytes; short when the ring is empty (an underrun, filled with silence).
u32 drainRing(Voice& v, u8* out, u32 size) {
    u32 done = 0;
    while (done < size && v.consumed < v.produced) {
        const u32 slot = static_cast<u32>(v.consumed) % kChunks;
        u32 take = v.chunk_length[slot] - v.chunk_position;
        if (take > size - done) take = size - done;
        memcpy(out + done, v.ring.get() + slot * v.chunk_size + v.chunk_position, take);
        done += take;
        v.chunk_position += take;
        if (v.chunk_position == v.chunk_length[slot]) {
            v.chunk_position = 0;
            InterlockedIncrement(&v.consumed);
        }
    }
    return done;
}

bool streamFinished(const Voice& v) { return v.producer_done && v.consumed == v.produced; }

void fillRegion(Voice& v, u8* out, u32 size) {
    u32 n = 0;
    if (v.streaming) {
        n = drainRing(v, out, size);
        // The worker's end of the list is not the buffer's: the ring may still hold chunks.
        if (n < size && streamFinished(v)) v.output_ended = true;
    } else {
        n = readList(v, out, size);
        v.output_ended = v.source_ended;
    }
    copySamples(out, out, n, v.channels, v.bits, soundFoldStereo());
    clearSamples(out + n, size - n, v.bits);
}

void fill(Voice& v, u32 offset, u32 size) {
    void *p1 = nullptr, *p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    if (FAILED(v.buffer->Lock(offset, size, &p1, &n1, &p2, &n2, 0))) return;
    fillRegion(v, static_cast<u8*>(p1), n1);
    if (p2) fillRegion(v, static_cast<u8*>(p2), n2);
    v.buffer->Unlock(p1, n1, p2, n2);
    if (v.streaming && !v.producer_done) v.worker->post(&v.job);
    // Once the data have ended, the silence written after them must play out first.
    if (v.output_ended && ++v.fills_after_end >= 3) {
        v.buffer->Stop();
        InterlockedExchange(&v.state, kStateEnded);
    }
}

// The notification thread's refill, under the waiter's lock.
s32 refill(void* stream) {
    Voice& v = *static_cast<Voice*>(stream);
    if (v.state == kStateEnded) return 0;
    DWORD play = 0, write = 0;
    if (FAILED(v.buffer->GetCurrentPosition(&play, &write))) return 1;
    if (play / v.half != v.next_half) {
        fill(v, v.next_half * v.half, v.half);
        v.next_half ^= 1;
    }
    return v.state == kStateEnded ? 0 : 1;
}

s32 applyParameters(Voice& v, const Sound& s) {
    if (FAILED(v.buffer->SetVolume(volumeToHundredthsDb(s.volume * soundMasterVolume())))) return WQ_SND_UNSUPPORTED_FORMAT;
    if (FAILED(v.buffer->SetPan(panToHundredthsDb(s.pan)))) return WQ_SND_UNSUPPORTED_FORMAT;
    if (FAILED(v.buffer->SetFrequency(pitchToFrequency(s.pitch, v.rate)))) return WQ_SND_UNSUPPORTED_FORMAT;
    return 0;
}

s32 playVoice(Voice& v) {
    if (v.state == kStatePaused) {
        if (FAILED(v.buffer->Play(0, 0, DSBPLAY_LOOPING))) return WQ_SND_NO_VOICE;
        InterlockedExchange(&v.state, kStatePlaying);
        return 0;
    }
    if (v.state != kStateIdle) return 0;
    if (v.decoder) {
        // The decode worker makes the first chunks; the first fill waits briefly for them
        // (a slow plug-in only costs an underrun of silence).
        v.worker->post(&v.job);
        const DWORD start = GetTickCount();
        while (v.produced < 2 && !v.producer_done && GetTickCount() - start < 500) Sleep(1);
    } else if (v.streaming) {
        v.job.run();   // the first chunks, before the first fill
    }
    EnterCriticalSection(&g_players.waiter.lock());
    fill(v, 0, 2 * v.half);
    v.next_half = 0;
    LeaveCriticalSection(&g_players.waiter.lock());
    IDirectSoundNotify* notify = nullptr;
    if (FAILED(v.buffer->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify))))
        return WQ_SND_NO_VOICE;
    DSBPOSITIONNOTIFY positions[2] = {{v.half - 1, g_players.waiter.event(v.index)},
                                      {2 * v.half - 1, g_players.waiter.event(v.index)}};
    ResetEvent(g_players.waiter.event(v.index));
    const HRESULT hr = notify->SetNotificationPositions(2, positions);
    notify->Release();
    if (FAILED(hr)) return WQ_SND_NO_VOICE;
    InterlockedExchange(&v.state, kStatePlaying);
    g_players.waiter.registerStream(v.index, &v);
    if (FAILED(v.buffer->Play(0, 0, DSBPLAY_LOOPING))) return WQ_SND_NO_VOICE;
    return 0;
}

void resetVoice(Voice& v) {
    if (v.decoder) v.decoder->destroy();
    const u32 index = v.index;
    v.~Voice();
    new (&v) Voice{};
    v.index = index;
}

void releaseVoice(Voice& v) {
    g_players.waiter.unregisterStream(v.index);
    if (v.buffer) v.buffer->Stop();
    if (v.streaming) v.worker->cancel(&v.job);   // before the ring and the decoder go
    if (v.buffer) {
        IDirectSoundNotify* notify = nullptr;
        if (SUCCEEDED(v.buffer->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify)))) {
            notify->SetNotificationPositions(0, nullptr);
            notify->Release();
        }
        v.buffer->Release();
    }
    resetVoice(v);
}

// Builds a voice for the list and starts it. Only PCM reaches the buffer as it is; other
// formats need a decode stage from a plug-in that registered one for the format.
s32 startVoice(Sound& s, const u32* handles, u32 count, u32 flags) {
    Voice* v = nullptr;
    for (auto& candidate : g_players.voices)
        if (!candidate.in_use) {
            v = &candidate;
            break;
        }
    if (!v) return WQ_SND_NO_VOICE;
    resetVoice(*v);
    segmentListFill(v->list, handles, count, flags);
    if (v->list.count == 0) return WQ_SND_NULL;
    const SegmentList::Entry& first = v->list.entries[0];
    const SoundBank* bank = soundFindBank(first.bank_id);
    if (!bank || first.segment >= bank->segment_count) return WQ_SND_NULL;
    const BankWave& wave = bank->waves[bank->segments[first.segment].wave];
    const bool decoded = wave.format != kFormatPcm;
    if (!decoded && (wave.rate == 0 || (wave.bits != 8 && wave.bits != 16))) return WQ_SND_UNSUPPORTED_FORMAT;
    // One buffer plays the whole list, so every segment must share the first one's format.
    for (u32 i = 0; i < v->list.count; ++i) {
        const SoundBank* b = soundFindBank(v->list.entries[i].bank_id);
        if (!b || v->list.entries[i].segment >= b->segment_count) return WQ_SND_NULL;
        const BankWave& w = b->waves[b->segments[v->list.entries[i].segment].wave];
        if (w.format != wave.format || w.rate != wave.rate || w.channels != wave.channels || w.bits != wave.bits)
            return WQ_SND_UNSUPPORTED_FORMAT;
        if (!b->data) v->streaming = true;
    }
    if (!soundDevice().device) return WQ_SND_NO_VOICE;   // the system was not initialised

    u32 rate = wave.rate, channels = wave.channels, bits = wave.bits;
    if (decoded) {
        // A VAG (or other) wave without a plug-in's stage is refused, never played as PCM.
        v->decoder = pluginCreateStage(wave.format, wave.rate, wave.channels, wave.bits);
        if (!v->decoder) return WQ_SND_UNSUPPORTED_FORMAT;
        v->decoder->outputFormat(&rate, &channels, &bits);
        if (rate == 0 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16)) {
            resetVoice(*v);
            return WQ_SND_UNSUPPORTED_FORMAT;
        }
        v->streaming = true;   // decoded PCM reaches the buffer through the ring
        v->coded.reset(new u8[kCodedSize]);
    }
    v->worker = decoded ? &g_players.decode_worker : &g_players.source_worker;

    WAVEFORMATEX wf{};
    wf.wFormatTag = WAVE_FORMAT_PCM;
    wf.nChannels = static_cast<WORD>(channels);
    wf.nSamplesPerSec = rate;
    wf.wBitsPerSample = static_cast<WORD>(bits);
    wf.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    wf.nAvgBytesPerSec = rate * wf.nBlockAlign;
    // A chunk is about an eighth of a second.
    u32 chunk = (wf.nAvgBytesPerSec / 8) / wf.nBlockAlign * wf.nBlockAlign;
    if (chunk < 1024) chunk = 1024;
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = 0x101E0;   // frequency, pan and volume control, notification, current position
    desc.dwBufferBytes = 2 * chunk;
    desc.lpwfxFormat = &wf;
    IDirectSoundBuffer* plain = nullptr;
    if (FAILED(soundDevice().device->CreateSoundBuffer(&desc, &plain, nullptr))) {
        resetVoice(*v);
        return WQ_SND_NO_VOICE;
    }
    const HRESULT hr = plain->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&v->buffer));
    plain->Release();
    if (FAILED(hr)) {
        v->buffer = nullptr;
        releaseVoice(*v);
        return WQ_SND_NO_VOICE;
    }
    v->in_use = true;
    v->buffer->SetCurrentPosition(0);
    v->half = chunk;
    v->rate = rate;
    v->channels = channels;
    v->bits = bits;
    v->job.voice = v;
    if (v->streaming) {
        v->chunk_size = chunk;
        v->ring.reset(new u8[kChunks * chunk]);
    }
    s32 result = applyParameters(*v, s);
    if (result == 0) result = playVoice(*v);
    if (result != 0) {
        releaseVoice(*v);
        return result;
    }
    s.voice = v;
    return 0;
}

void unlinkPlaying(Sound& s) {
    if (s.previous) s.previous->next = s.next;
    else g_players.playing = s.next;
    if (s.next) s.next->previous = s.previous;
    s.previous = s.next = nullptr;
}

// Takes a sound's voice away; a sound nobody owns goes back to the free list.
void dismantle(Sound& s) {
    if (!s.voice) return;
    releaseVoice(*s.voice);
    s.voice = nullptr;
    unlinkPlaying(s);
    if (!s.owned) s.in_use = false;
}

bool playsSegment(const Sound& s, u32 handle) { return s.voice && segmentListContains(s.voice->list, handle); }

template <typename Pred>
void stopWhere(Pred pred) {
    EnterCriticalSection(&soundUpdateLock());
    for (Sound* s = g_players.playing; s;) {
        Sound* next = s->next;
        if (pred(*s)) dismantle(*s);
        s = next;
    }
    LeaveCriticalSection(&soundUpdateLock());
}

void stopBankSounds(u32 bank_id) {
    stopWhere([bank_id](const Sound& s) {
        for (u32 i = 0; i < s.voice->list.count; ++i)
            if (s.voice->list.entries[i].bank_id == bank_id) return true;
        return false;
    });
}

Sound* validSound(Sound* s) {
    if (!s || g_players.sounds.empty()) return nullptr;
    if (s < g_players.sounds.data() || s >= g_players.sounds.data() + g_players.sounds.size()) return nullptr;
    return s->in_use ? s : nullptr;
}

s32 startSound(Sound& s, const u32* handles, s32 count, u32 flags) {
    if (s.voice) return WQ_SND_PLAYING;
    if (!handles || count <= 0) return WQ_SND_NULL;
    const u32 n = static_cast<u32>(count);
    if (flags & WQ_SND_PLAY_STOP_OTHERS)
        stopWhere([&](const Sound& other) {
            for (u32 i = 0; i < n; ++i)
                if (playsSegment(other, handles[i])) return true;
            return false;
        });
    if (flags & WQ_SND_PLAY_EXCLUSIVE)
        for (Sound* other = g_players.playing; other; other = other->next)
            for (u32 i = 0; i < n; ++i)
                if (playsSegment(*other, handles[i])) return WQ_SND_PLAYING;
    const s32 result = startVoice(s, handles, n, flags);
    if (result != 0) return result;
    EnterCriticalSection(&soundUpdateLock());
    s.previous = nullptr;
    s.next = g_players.playing;
    if (s.next) s.next->previous = &s;
    g_players.playing = &s;
    LeaveCriticalSection(&soundUpdateLock());
    return 0;
}

Sound* takeSound() {
    for (auto& s : g_players.sounds)
        if (!s.in_use) {
            s = Sound{};
            s.in_use = true;
            s.owned = 1;
            return &s;
        }
    return nullptr;
}

}  // namespace

void playersAdvance() {
    for (Sound* s = g_players.playing; s;) {
        Sound* next = s->next;
        const LONG state = s->voice->state;
        if (state != kStatePlaying && state != kStatePaused) dismantle(*s);
        s = next;
    }
}

void playersApplyMasterVolume() {
    for (Sound* s = g_players.playing; s; s = s->next) applyParameters(*s->voice, *s);
}

void playersShutdown() { wqTerminateSoundPlayer(); }

WQ_API s32 wqInitializeSoundPlayer(u32 n, u32, u32) {
    if (g_players.ready) wqTerminateSoundPlayer();
    if (n == 0) n = 1;
    // One wait covers every voice's event and the stop event.
    if (n > SoundEventWaiter::kLimit) n = SoundEventWaiter::kLimit;
    g_players.sounds = std::vector<Sound>(n);
    g_players.voices = std::vector<Voice>(n);
    for (u32 i = 0; i < n; ++i) g_players.voices[i].index = i;
    s32 result = g_players.waiter.start(n, refill);
    if (result == 0) result = g_players.source_worker.start(THREAD_PRIORITY_ABOVE_NORMAL);
    if (result == 0) result = g_players.decode_worker.start(THREAD_PRIORITY_BELOW_NORMAL);
    soundSetBankReleaseHook(stopBankSounds);
    g_players.ready = true;
    if (result != 0) wqTerminateSoundPlayer();
    return result;
}

WQ_API s32 wqTerminateSoundPlayer() {
    if (!g_players.ready) return 0;
    stopWhere([](const Sound&) { return true; });
    // The threads end before the pools they read are freed.
    g_players.waiter.stop();
    g_players.source_worker.stop();
    g_players.decode_worker.stop();
    soundSetBankReleaseHook(nullptr);
    g_players.sounds.clear();
    g_players.voices.clear();
    g_players.playing = nullptr;
    g_players.ready = false;
    return 0;
}

// A sound's parameters live in its voice's own record, made with the voices; no parameter
// record is ever taken from a second pool, so the program's memory is not touched and
// nothing of it is held past a terminate.
WQ_API s32 wqAllocateGlobalMemoryForSoundPlayers(SoundAllocatorObject* allocator) {
    return allocator && allocator->allocate && allocator->free ? 0 : WQ_SND_NO_MEMORY;
}

WQ_API void wqDeallocateGlobalMemoryForSoundPlayers() {}

WQ_API Sound* wqCreateSound() { return g_players.ready ? takeSound() : nullptr; }

WQ_API Sound* wqReleaseSound(Sound* sound) {
    Sound* s = validSound(sound);
    if (!s) return sound;
    s->owned = 0;
    if (!s->voice) s->in_use = false;   // a playing one goes free when it ends
    return sound;
}

WQ_API s32 wqStartSound(Sound* sound, u32 segment, u32 flags) { return wqStartSoundForList(sound, &segment, 1, flags); }

WQ_API s32 wqStartSoundForList(Sound* sound, const u32* segments, s32 count, u32 flags) {
    Sound* s = validSound(sound);
    if (!s) return WQ_SND_NULL;
    return startSound(*s, segments, count, flags);
}

WQ_API s32 wqPlaySound(u32 segment, u32 flags, Sound** out) {
    if (segment == 0) {
        if (out) *out = nullptr;
        return WQ_SND_NULL;
    }
    return wqPlaySoundList(&segment, 1, flags, out);
}

WQ_API s32 wqPlaySoundList(const u32* segments, s32 count, u32 flags, Sound** out) {
    if (out) *out = nullptr;
    if (!segments) return WQ_SND_NULL;
    Sound* s = g_players.ready ? takeSound() : nullptr;
    if (!s) return WQ_SND_NO_VOICE;
    const s32 result = startSound(*s, segments, count, flags);
    if (result != 0) {
        s->in_use = false;
        return result;
    }
    // Without an out pointer nobody could release it: it goes free when it ends.
    if (out) *out = s;
    else s->owned = 0;
    return 0;
}

WQ_API s32 wqStopSound(Sound* sound) {
    Sound* s = validSound(sound);
    if (!s) return WQ_SND_NULL;
    EnterCriticalSection(&soundUpdateLock());
    dismantle(*s);
    LeaveCriticalSection(&soundUpdateLock());
    return 0;
}

WQ_API void wqStopAllSounds() {
    if (g_players.ready) stopWhere([](const Sound&) { return true; });
}

WQ_API s32 wqStopSegmentSound(u32 segment) {
    if (segment == 0) return WQ_SND_NULL;
    if (g_players.ready) stopWhere([segment](const Sound& s) { return playsSegment(s, segment); });
    return 0;
}

WQ_API s32 wqStopSoundResourceSound(SoundResource* resource) {
    const u32 bank_id = soundResourceBankId(resource);
    if (bank_id == 0) return WQ_SND_NULL;
    if (g_players.ready) stopBankSounds(bank_id);
    return 0;
}

WQ_API s32 wqPauseSound(Sound* sound) {
    Sound* s = validSound(sound);
    if (!s) return WQ_SND_NULL;
    if (!s->voice || s->voice->state != kStatePlaying) return 0;
    if (FAILED(s->voice->buffer->Stop())) return WQ_SND_NO_VOICE;
    InterlockedExchange(&s->voice->state, kStatePaused);
    return 0;
}

WQ_API s32 wqResumeSound(Sound* sound) {
    Sound* s = validSound(sound);
    if (!s) return WQ_SND_NULL;
    return s->voice ? playVoice(*s->voice) : 0;
}

WQ_API int wqIsSoundPlaying(Sound* sound) {
    const Sound* s = validSound(sound);
    return s && s->voice ? 1 : 0;
}

WQ_API s32 wqSetSoundVolume(Sound* sound, f32 volume) {
    Sound* s = validSound(sound);
    if (!s) return WQ_SND_NULL;
    const f32 v = clampVolume(volume);
    if (v == s->volume) return 0;
    s->volume = v;
    return s->voice ? applyParameters(*s->voice, *s) : 0;
}

WQ_API s32 wqSetSoundPan(Sound* sound, f32 pan) {
    Sound* s = validSound(sound);
    if (!s) return WQ_SND_NULL;
    const f32 p = clampPan(pan);
    if (p == s->pan) return 0;
    s->pan = p;
    return s->voice ? applyParameters(*s->voice, *s) : 0;
}

WQ_API s32 wqSetSoundPitch(Sound* sound, f32 pitch) {
    Sound* s = validSound(sound);
    if (!s) return WQ_SND_NULL;
    const f32 p = clampPitch(pitch);
    if (p == s->pitch) return 0;
    s->pitch = p;
    return s->voice ? applyParameters(*s->voice, *s) : 0;
}
