// WQL-Sound-2.2: SRB0 sound banks played through DirectSound 8 on pooled voices.
//
// Order of use: wqSndInitialize, optionally wqInitializeMixer, wqInitializeSoundPlayer and
// wqInitializeSoundResource, then loads and plays, wqSndUpdate once a frame, wqSndTerminate.
// Results: 0 or positive on success, else one of the codes below.
#pragma once

#include "wq_types.h"

enum : s32 {
    WQ_SND_UNSUPPORTED_FORMAT = -3003,  // mixer format, short bank data, a parameter the buffer refuses,
                                        // or a wave no stage can play (VAG without its plug-in)
    WQ_SND_NO_MEMORY = -3021,
    WQ_SND_NOT_SRB0 = -3022,            // bad header, or a segment naming no wave of the bank
    WQ_SND_NOT_SUPPORTED = -3023,
    WQ_SND_NULL = -3031,
    WQ_SND_NO_VOICE = -3032,            // no free voice or sound, or a device call failed
    WQ_SND_PLAYING = -3033,
    WQ_SND_NO_THREAD = -19,
    WQ_SND_HEADER_UNREADABLE = -49,
};

enum : u32 {
    WQ_SND_PLAY_LOOP = 0x01,            // loop the whole segment list endlessly
    WQ_SND_PLAY_STOP_OTHERS = 0x10,     // first stop every sound playing one of these segments
    WQ_SND_PLAY_EXCLUSIVE = 0x20,       // refuse (-3033) while one of these segments plays
    WQ_SND_LOAD_STREAM = 0x04,          // keep the file (or image) and stream segments from it
};

struct Sound;
struct SoundResource;
struct SoundEffect;
struct SoundPath;
// Memory a program offers the players for parameter records. The players keep every sound's
// parameters in its voice's own record and take nothing from it.
struct SoundAllocatorObject {
    void* (*allocate)(SoundAllocatorObject* self, u32 size);   // null when there is no room
    void (*free)(SoundAllocatorObject* self, void* address);
};

// ---------------------------------------------------------------------------------------
// System

WQ_API void wqGetSoundLibraryVersion(int* major, int* minor, int* build);  // 2, 2, 14 through non-null pointers
WQ_API s32 wqSndInitialize(s32 a, s32 b);                // 0, or -3032 no window or device (stays uninitialised)
WQ_API void wqSndTerminate();                            // releases players, resources, buffers, device, plug-ins
WQ_API s32 wqSndUpdate();                                // 0; the work is done once per vblank count
WQ_API s32 wqSndVolume(f32 volume);                      // 0; master volume clamped to 0..1
WQ_API void wqSndGetSpeakerType(s32* out);
WQ_API void wqSndSetSpeakerType(s32 type);               // 2 stereo; others fold stereo data to mono
WQ_API s32 wqInitializeMixer(u32 rate, u32 format, u32 channels, u32 d);  // 0, -3003 format not 1 or 4, -3032

// ---------------------------------------------------------------------------------------
// Players

// n sounds and n voices (at most 63: one wait covers every voice); b and c are not used.
WQ_API s32 wqInitializeSoundPlayer(u32 n, u32 b, u32 c); // 0, or -19 when a thread cannot be made
WQ_API s32 wqTerminateSoundPlayer();                     // 0; returns after the threads have ended
WQ_API s32 wqAllocateGlobalMemoryForSoundPlayers(SoundAllocatorObject* allocator);  // 0, or -3021 for an allocator
                                                         // without both functions; nothing is allocated from it
WQ_API void wqDeallocateGlobalMemoryForSoundPlayers();  // nothing to give back
WQ_API Sound* wqCreateSound();                           // null when none is free
WQ_API Sound* wqReleaseSound(Sound* sound);              // the sound; a playing one goes free when it ends
WQ_API s32 wqStartSound(Sound* sound, u32 segment, u32 flags);          // 0, -3031, -3032, -3033, -3003
WQ_API s32 wqStartSoundForList(Sound* sound, const u32* segments, s32 count, u32 flags);
// A sound taken here without an out pointer returns to the free list by itself when it ends.
WQ_API s32 wqPlaySound(u32 segment, u32 flags, Sound** out);           // *out the sound, or null on failure
WQ_API s32 wqPlaySoundList(const u32* segments, s32 count, u32 flags, Sound** out);
WQ_API s32 wqStopSound(Sound* sound);                    // 0 or -3031
WQ_API void wqStopAllSounds();
WQ_API s32 wqStopSegmentSound(u32 segment);              // 0 or -3031
WQ_API s32 wqStopSoundResourceSound(SoundResource* resource);  // 0 or -3031
WQ_API s32 wqPauseSound(Sound* sound);                   // 0, -3031
WQ_API s32 wqResumeSound(Sound* sound);                  // 0, -3031
WQ_API int wqIsSoundPlaying(Sound* sound);               // nonzero while it has a voice
WQ_API s32 wqSetSoundVolume(Sound* sound, f32 volume);   // 0, -3031; clamped to 0..1
WQ_API s32 wqSetSoundPan(Sound* sound, f32 pan);         // 0, -3031; clamped to -1..1
WQ_API s32 wqSetSoundPitch(Sound* sound, f32 pitch);     // 0, -3031; negative becomes 0

// ---------------------------------------------------------------------------------------
// Resources (SRB0 banks) and segment handles

WQ_API s32 wqInitializeSoundResource(u32 n);             // 0
WQ_API s32 wqTerminateSoundResource();                   // 0
WQ_API SoundResource* wqLoadSoundResource(const char* path, u32 flags);   // null: not ready, null path, none free, bad bank
WQ_API SoundResource* wqLoadSoundResourceBuffer(const void* address, u32 size, u32 flags);  // the image must outlive a streamed bank
WQ_API void wqReleaseSoundResource(SoundResource* resource);  // stops its sounds first
WQ_API u32 wqGetSegmentCount(SoundResource* resource);   // 0 for null
WQ_API u32 wqGetSegment(SoundResource* resource, u32 index);   // handle, 0 out of range
WQ_API void wqGetSegmentList(SoundResource* resource, const u32* indices, u32* out, u32 n);

// ---------------------------------------------------------------------------------------
// Kept for programs written against richer sound systems

WQ_API s32 wqStartSoundForLoopedList(Sound* sound, const u32* segments, s32 count, u32 flags);  // -3023 (-3031 null)
WQ_API s32 wqPlaySoundForLoopedList(const u32* segments, s32 count, u32 flags, Sound** out);   // 0, plays nothing
WQ_API s32 wqLoadBand(const char* path);                 // -3023
WQ_API s32 wqUnloadBand(u32 band);                       // -3023
WQ_API s32 wqSetSoundEffect(Sound* sound, SoundEffect* effect);  // -3023
WQ_API SoundEffect* wqCreateSoundEffect(u32 kind);       // null
WQ_API SoundPath* wqCreateSoundPath(u32 kind);           // null
WQ_API SoundPath* wqGetSoundPath(Sound* sound);          // null
WQ_API s32 wqSetSoundPath(Sound* sound, SoundPath* path);  // 0
WQ_API void wqReleaseSoundEffect(SoundEffect* effect);
WQ_API void wqReleaseSoundPath(SoundPath* path);
WQ_API void wqSetSoundEffectLevel(SoundEffect* effect, f32 level);
WQ_API void wqSetSoundEffectParameter(SoundEffect* effect, u32 kind, f32 value);
WQ_API u32 wqGetBandCount(u32 x);                        // 0
WQ_API u32 wqGetBand(u32 x, u32 y);                      // 0
