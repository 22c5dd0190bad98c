// The game's sound layer: effects in 64 DirectSound buffers loaded whole from WAV files, music
// and voices through two DirectShow stream players, the speaker setting, pause and shutdown.
// The sound cues (sound_cues.h) turn the game's cue ids into the (kind, index) requests here.
//
// Kinds 0..4 are effect kinds, each reading the effect category the kind-to-category table
// gives it; kind 8 is music, kind 9 voice. The slot bookkeeping is pure (sound_layer.cpp) over
// a device (sound_layer_dsound8.cpp and sound_music_dshow.cpp on Windows; none natively, where
// tests bring a recording one).
//
// Main thread only.
#pragma once

#include "sound_wav.h"
#include "wq_types.h"

constexpr u32 sound_slot_count = 64;
constexpr u32 sound_kind_count = 10;
constexpr s32 sound_kind_music = 8;
constexpr s32 sound_kind_voice = 9;

// What the layer needs of a sound device. Buffers and streams are the device's handles.
struct sound_device {
    // Effects: the DirectSound device cooperating with the window (null: the device's own
    // choice); then its primary buffer (44.1 kHz 16-bit stereo). close releases both.
    bool (*open)(void* window);
    bool (*open_primary)();
    void (*close)();
    void* (*main_window)();                  // the main window's native handle, null before there is one
    bool (*get_speaker_config)(u32* config);
    bool (*set_speaker_config)(u32 config);
    // A static buffer holding the samples (its end signals a notification); null when the
    // device cannot make one of that format.
    void* (*create_buffer)(const sound_wav_format& format, const u8* samples, u32 size);
    void* (*duplicate_buffer)(void* buffer);
    void (*release_buffer)(void* buffer);
    void (*play)(void* buffer, bool loop);   // clears the end notification, plays from where it is
    void (*stop)(void* buffer);              // stays where it is
    void (*rewind)(void* buffer);
    bool (*lost)(void* buffer);
    void (*restore)(void* buffer);
    bool (*ended)(void* buffer);             // the end notification was signalled
    // Streams (DirectShow): a graph rendered for the file, rewound, at full volume; null when
    // the file is missing or cannot be played.
    void* (*stream_open)(const char* path);
    void (*stream_release)(void* stream);
    void (*stream_run)(void* stream);
    void (*stream_pause)(void* stream);
    void (*stream_stop)(void* stream);       // stops and rewinds
    u32 (*stream_state)(void* stream);       // 0 stopped, 1 paused, 2 running
    bool (*stream_take_complete)(void* stream);   // drains the graph's events: true when one was the end
    f64 (*stream_position)(void* stream);    // seconds from the start
    // The program's SOUND folder (no trailing separator); COM around everything.
    bool (*folder)(char* out, u32 size);
    void (*begin)();
    void (*end)();
};
const sound_device* sound_platform_device();                  // DirectSound and DirectShow; null natively
void sound_dshow_fill_streams(sound_device* device);          // the stream members, by DirectShow (Windows)
const sound_device* sound_set_device(const sound_device* device);   // before sound_init; returns the previous one

constexpr u32 sound_speaker_mono = 1;     // DSSPEAKER_MONO
constexpr u32 sound_speaker_stereo = 4;   // DSSPEAKER_STEREO

// The effect manager: the speaker configuration found at its creation (written back when it
// is released) and whether the effect device is open; the device keeps its own handles.
struct sound_manager {
    u32 saved_speaker_config;
    bool open;
};
// Opens the effect device on the window, sets the speakers to stereo (else mono) and makes the
// primary buffer: true, or false with the device closed and the speaker configuration as found.
bool sound_manager_create(sound_manager* manager, void* window);

// Start and end.
u32 sound_init();             // 1, or 0 when the effect manager could not be made (streams still play)
void sound_term();            // slots, the speaker configuration found at start, streams, COM
void sound_update();          // once a frame: stream players, then every slot polled

// Effects.
bool sound_play(s32 kind, s32 index, u32 loop);   // false when nothing plays
void sound_stop_effect(s32 kind, s32 index);      // the first playing slot of the sound, freed
void sound_stop_kind(s32 kind);                   // every slot of the kind, freed
void sound_stop_effects();    // every effect of kinds 1, 2 and 3 stopped and freed
u32 sound_kind_set_bank(s32 kind, s32 category);  // frees the kind's slots; 0 for a kind outside 0..9
s32 sound_kind_category(s32 kind);                // -1 outside 0..9
void sound_pause_effects(u32 flag);               // 1 pauses what plays, 0 plays it on
bool sound_request_valid(s32 kind, s32 index);

// Streams (kinds 8 and 9 only).
void sound_stream_play(s32 kind, s32 index, u32 loop);
void sound_stream_pause(s32 kind, u32 flag);
void sound_stream_stop(s32 kind);
u32 sound_is_stream_playing(s32 kind);
f64 sound_stream_position(s32 kind);              // seconds; 0 without a stream

void sound_pause_all(u32 flag);                   // effects, then voice and music
void sound_set_speaker_mono();
void sound_set_speaker_stereo();
void sound_apply_speaker_setting();               // mono when the system data's sound output is non-zero

// Where the slots are (tests and the debug display).
struct sound_slot_view {
    u8 in_use;
    s32 kind;
    s32 index;
    u8 loop;
    u8 stopped;
    u8 playing;
    void* buffer;
};
sound_slot_view sound_slot_state(u32 slot);       // a free slot for an index past 63
u32 sound_slots_in_use();
void sound_set_folder(const char* folder);        // tests: the SOUND folder (null: the device's)
