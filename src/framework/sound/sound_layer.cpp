/*
 * Plays effects from a fixed pool of slots, each owning one device buffer, and music and voice
 * through one stream player each. All output goes through a replaceable sound_device. sound_init
 * comes first; sound_play then loads, restarts or duplicates a buffer, and sound_update has to run
 * regularly to notice ended sounds, restore lost buffers and loop streams. Effects need the
 * manager open, while streams need only a device, so music can play when the effect device failed.
 * kind_category decides which folder an effect kind reads, and sound_term releases everything.
 */
#include "sound_layer.h"
#include "framework_services.h"
#include "sound_files.h"
#include "user_data.h"
#include "wq_kernel.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr u32 path_size = 260;
constexpr u64 largest_wav = 64u << 20;   // no effect of the game comes near it

// A slot whose one-shot sound ended stays in_use with its buffer loaded, so the same sound can
// start again without reading its file.
struct sound_slot {
    u8 in_use;
    s32 kind;
    s32 index;
    u8 loop;
    u8 stopped;      // free to reuse: never played, or a one-shot sound that reached its end
    void* buffer;
    char file_name[path_size];
    u8 playing;
};

// A stopped player keeps its stream open; the next sound_stream_play of its kind or sound_term
// releases it.
struct sound_stream_player {
    u8 in_use;
    s32 kind;
    s32 category;
    s32 index;
    u8 loop;
    void* stream;
};

// An effect kind at -1 has no category, and sound_request_valid refuses it until
// sound_kind_set_bank gives it one.
const s32 kind_category_start[sound_kind_count] = { 2, 0, 1, 3, 8, -1, -1, -1, 0, 0 };

const sound_device* device = nullptr;
// Kept apart from the pointer because null is a valid choice: without it dev() would look up the
// platform device again.
bool device_chosen = false;
sound_manager manager{};   // open: the effect device is there
// Set even when the effect device fails to open, so that sound_term still pairs begin() with
// end().
bool begun = false;
s32 kind_category[sound_kind_count] = { 2, 0, 1, 3, 8, -1, -1, -1, 0, 0 };
sound_slot slots[sound_slot_count];
sound_stream_player streams[2];   // music, voice
char folder[path_size] = {};
bool folder_fixed = false;

const sound_device* dev() {
    if (!device_chosen) {
        device = sound_platform_device();
        device_chosen = true;
    }
    return device;
}

// Only forgets the buffer; slot_release is the one that frees it. Kind and index become -1 because
// 0 is a real value for both.
void slot_clear(sound_slot& s) {
    s = sound_slot{};
    s.kind = -1;
    s.index = -1;
    s.stopped = 1;
}

// Stops and releases what the slot holds and makes it free.
void slot_release(sound_slot& s) {
    if (s.buffer && dev()) {
        dev()->stop(s.buffer);
        dev()->release_buffer(s.buffer);
    }
    slot_clear(s);
}

void slot_start(sound_slot& s, u32 loop) {
    s.stopped = 0;
    s.loop = loop ? 1 : 0;
    dev()->play(s.buffer, s.loop != 0);
    s.playing = 1;
}

// The first slot not in use; else the first in-use slot whose sound ended, released first.
sound_slot* slot_take() {
    for (sound_slot& s : slots)
        if (!s.in_use) return &s;
    for (sound_slot& s : slots) {
        if (s.stopped) {
            slot_release(s);
            return &s;
        }
    }
    // Every slot is looping or still sounding, so the caller has to drop the new sound.
    return nullptr;
}

sound_stream_player* player_of(s32 kind) {
    if (kind == sound_kind_music) return &streams[0];
    if (kind == sound_kind_voice) return &streams[1];
    return nullptr;
}

void player_clear(sound_stream_player& p) {
    p = sound_stream_player{};
    p.kind = p.category = p.index = -1;
}

void player_release(sound_stream_player& p) {
    if (p.stream && dev()) {
        dev()->stream_stop(p.stream);
        dev()->stream_release(p.stream);
    }
    player_clear(p);
}

// Kind must already be in range, as it indexes kind_category. With kind 3 on category 3, index 7
// gives the folder followed by \SE\STAGE1_SE\STAGE1_SE_007_22.WAV.
bool file_path(s32 kind, s32 index, char* out) {
    char name[sound_name_size];
    bool named = false;
    if (kind == sound_kind_music) named = sound_music_name(static_cast<u32>(index), name, sizeof name);
    else if (kind == sound_kind_voice) named = sound_voice_name(static_cast<u32>(index), name, sizeof name);
    else named = sound_effect_name(static_cast<u32>(kind_category[kind]), static_cast<u32>(index), name, sizeof name);
    if (!named || !folder[0]) return false;
    const int n = std::snprintf(out, path_size, "%s%s", folder, name);
    return n > 0 && static_cast<u32>(n) < path_size;
}

// The whole WAV file, read and checked here; the device only gets samples of a known format.
void* load_wav(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        wqTrace("sound: \"%s\" cannot be read\n", path);
        return nullptr;
    }
    std::vector<u8> bytes;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    // An empty file is refused, and the upper limit also keeps the size within the u32 passed to
    // the parser.
    ok = ok && size > 0 && static_cast<u64>(size) <= largest_wav && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    if (!ok) {
        wqTrace("sound: \"%s\" cannot be read whole\n", path);
        return nullptr;
    }
    sound_wav wav{};
    const sound_wav_result parsed = sound_wav_parse(bytes.data(), static_cast<u32>(bytes.size()), &wav);
    if (parsed != sound_wav_ok) {
        wqTrace("sound: \"%s\": %s\n", path, sound_wav_result_text(parsed));
        return nullptr;
    }
    // The bytes are freed on return, so create_buffer has to take its own copy of the samples.
    void* buffer = dev()->create_buffer(wav.format, bytes.data() + wav.data_offset, wav.data_size);
    if (!buffer) wqTrace("sound: \"%s\": the device takes no buffer of its format\n", path);
    return buffer;
}

// Fills in only the buffer and the file name; the caller sets in_use, kind and index. On failure
// the slot is unchanged and still free.
bool load_into(sound_slot& s, s32 kind, s32 index) {
    char path[path_size];
    if (!sound_request_valid(kind, index) || !manager.open || !file_path(kind, index, path)) return false;
    void* buffer = load_wav(path);
    if (!buffer) return false;
    s.buffer = buffer;
    std::snprintf(s.file_name, sizeof s.file_name, "%s", path);
    return true;
}

void set_speaker(u32 config) {
    if (!manager.open) return;
    u32 before = 0;
    const bool known = dev()->get_speaker_config(&before);
    // A refused configuration is followed by setting the earlier one again, if it could be read.
    if (!dev()->set_speaker_config(config) && known) dev()->set_speaker_config(before);
}

// Gives the slots and players their cleared state before sound_init runs; plain zeroes would read
// as kind 0, index 0.
struct reset_on_start {
    reset_on_start() {
        for (sound_slot& s : slots) slot_clear(s);
        for (sound_stream_player& p : streams) player_clear(p);
    }
} const reset_at_start;

} // namespace

const sound_device* sound_set_device(const sound_device* new_device) {
    // Asking dev() first means the caller gets the platform device back even if nothing had used
    // it yet. Buffers and streams still held would later be released through the new device, so
    // swap only when none are held.
    const sound_device* previous = dev();
    device = new_device;
    device_chosen = true;
    return previous;
}

void sound_set_folder(const char* new_folder) {
    // A folder given here outlasts sound_init; passing null lets sound_init ask the device for one
    // again.
    folder_fixed = new_folder != nullptr;
    folder[0] = '\0';
    if (new_folder) std::snprintf(folder, sizeof folder, "%s", new_folder);
}

bool sound_request_valid(s32 kind, s32 index) {
    if (index < 0) return false;
    if (kind == sound_kind_music) return index < static_cast<s32>(sound_music_count);
    if (kind == sound_kind_voice) return index < static_cast<s32>(sound_voice_count);
    if (kind < 0 || kind >= static_cast<s32>(sound_kind_count)) return false;
    // The limit follows the kind's current category: kind 0 starts on category 2, which has 2
    // files, so only indexes 0 and 1 pass.
    const s32 category = kind_category[kind];
    return category >= 0 && category < static_cast<s32>(sound_category_count) &&
           index < static_cast<s32>(sound_category_file_counts[category]);
}

bool sound_manager_create(sound_manager* m, void* window) {
    if (!m || !dev()) return false;
    m->open = false;
    if (!dev()->open(window)) return false;
    // This value is what sound_term sets again; stereo stands in when the current one cannot be
    // read.
    if (!dev()->get_speaker_config(&m->saved_speaker_config)) m->saved_speaker_config = sound_speaker_stereo;
    // Stereo, else mono; when neither can be set the device goes again as it came.
    if (!dev()->set_speaker_config(sound_speaker_stereo) && !dev()->set_speaker_config(sound_speaker_mono)) {
        dev()->set_speaker_config(m->saved_speaker_config);
        dev()->close();
        wqTrace("sound: no speaker configuration could be set: effects stay silent\n");
        return false;
    }
    // The speaker configuration is the system's, not the game's: a primary buffer that cannot
    // be had gives it back as it was found.
    if (!dev()->open_primary()) {
        dev()->set_speaker_config(m->saved_speaker_config);
        dev()->close();
        wqTrace("sound: no primary buffer: effects stay silent\n");
        return false;
    }
    m->open = true;
    return true;
}

u32 sound_init() {
    // Cleared, not released: whatever the slots and players still hold must have gone through
    // sound_term before.
    for (sound_slot& s : slots) slot_clear(s);
    for (sound_stream_player& p : streams) player_clear(p);
    std::memcpy(kind_category, kind_category_start, sizeof kind_category);
    manager = sound_manager{};
    if (!dev()) return 0;
    if (!folder_fixed && !dev()->folder(folder, sizeof folder)) folder[0] = '\0';
    dev()->begin();
    begun = true;
    if (!sound_manager_create(&manager, dev()->main_window ? dev()->main_window() : nullptr)) {
        wqTrace("sound: no effect device: effects stay silent\n");
        return 0;
    }
    return 1;
}

void sound_term() {
    if (!dev()) return;
    // Buffers go before the device that made them is closed, and the speaker configuration is put
    // back while it is still open.
    for (sound_slot& s : slots) slot_release(s);
    if (manager.open) {
        dev()->set_speaker_config(manager.saved_speaker_config);
        dev()->close();
        manager.open = false;
    }
    for (sound_stream_player& p : streams) player_release(p);
    if (begun) dev()->end();
    begun = false;
}

void sound_update() {
    if (!dev()) return;
    for (sound_stream_player& p : streams) {
        // State 2 is a running stream; a paused or stopped one is not checked for its end.
        if (!p.stream || dev()->stream_state(p.stream) != 2) continue;
        if (!dev()->stream_take_complete(p.stream)) continue;
        // At its end the stream is rewound, then runs again when it loops, else stops there.
        if (p.loop == 1) {
            dev()->stream_stop(p.stream);
            dev()->stream_run(p.stream);
        } else {
            dev()->stream_stop(p.stream);
        }
    }
    for (sound_slot& s : slots) {
        if (!s.in_use || !s.buffer) continue;
        if (dev()->lost(s.buffer)) {
            dev()->restore(s.buffer);
            // The end of a restored buffer is not looked at until the next update.
            continue;
        }
        // Looping sounds are left out, so slot_take cannot reuse their slots until something stops
        // them.
        if (!s.stopped && !s.loop && dev()->ended(s.buffer)) {
            s.stopped = 1;
            s.playing = 0;
        }
    }
}

bool sound_play(s32 kind, s32 index, u32 loop) {
    if (!dev() || !manager.open || !sound_request_valid(kind, index)) return false;
    sound_slot* found = nullptr;
    for (sound_slot& s : slots) {
        if (s.in_use && s.kind == kind && s.index == index) {
            found = &s;
            break;
        }
    }
    if (!found) {
        sound_slot* s = slot_take();
        // When loading fails the slot stays free, but an ended sound that slot_take released from
        // it is gone.
        if (!s || !load_into(*s, kind, index)) return false;
        s->in_use = 1;
        s->kind = kind;
        s->index = index;
        slot_start(*s, loop);
        return true;
    }
    // The sound has ended and its buffer is still loaded, so it is rewound and played without
    // touching the file.
    if (found->stopped) {
        dev()->stop(found->buffer);
        dev()->rewind(found->buffer);
        slot_start(*found, loop);
        return true;
    }
    // Still sounding: another slot plays a copy, so the sound overlaps itself.
    void* original = found->buffer;
    char name[path_size];
    std::memcpy(name, found->file_name, sizeof name);
    // This cannot take the original's slot, whose stopped flag is 0, so the buffer to duplicate
    // stays valid.
    sound_slot* s = slot_take();
    if (!s) return false;
    void* copy = dev()->duplicate_buffer(original);
    if (!copy) return false;
    s->buffer = copy;
    std::memcpy(s->file_name, name, sizeof name);
    s->in_use = 1;
    s->kind = kind;
    s->index = index;
    dev()->rewind(copy);
    slot_start(*s, loop);
    return true;
}

void sound_stop_effect(s32 kind, s32 index) {
    for (sound_slot& s : slots) {
        if (s.in_use && s.playing && s.kind == kind && s.index == index) {
            // Only the first sounding match is released; overlapping copies of the same effect
            // play on.
            slot_release(s);
            return;
        }
    }
}

void sound_stop_kind(s32 kind) {
    for (sound_slot& s : slots)
        if (s.in_use && s.kind == kind) slot_release(s);
}

void sound_stop_effects() {
    // Kinds 0 and 4 are not stopped here and keep sounding.
    sound_stop_kind(1);
    sound_stop_kind(2);
    sound_stop_kind(3);
}

u32 sound_kind_set_bank(s32 kind, s32 category) {
    if (kind < 0 || kind >= static_cast<s32>(sound_kind_count)) return 0;
    // Slots are matched by kind and index, not category. Without this stop, index 5 loaded from
    // STAGE1_SE would be played again after kind 3 moved to STAGE2_SE.
    sound_stop_kind(kind);
    kind_category[kind] = category;
    return 1;
}

s32 sound_kind_category(s32 kind) {
    return kind >= 0 && kind < static_cast<s32>(sound_kind_count) ? kind_category[kind] : -1;
}

void sound_pause_effects(u32 flag) {
    if (!dev()) return;
    for (sound_slot& s : slots) {
        // Pausing leaves playing at 1, which is how the resume finds the same slots; flags other
        // than 0 and 1 do nothing.
        if (!s.in_use || !s.playing || !s.buffer) continue;
        if (flag == 1) dev()->stop(s.buffer);
        else if (flag == 0) dev()->play(s.buffer, s.loop != 0);
    }
}

void sound_stream_play(s32 kind, s32 index, u32 loop) {
    sound_stream_player* p = player_of(kind);
    if (!p || !dev() || !sound_request_valid(kind, index)) return;
    // An invalid request has returned by now and leaves the old stream alone; from here on a
    // failure leaves the player empty.
    player_release(*p);
    char path[path_size];
    if (!file_path(kind, index, path)) return;
    void* stream = dev()->stream_open(path);
    if (!stream) return;
    p->stream = stream;
    p->in_use = 1;
    p->kind = kind;
    p->category = kind_category[kind];
    p->index = index;
    p->loop = loop ? 1 : 0;
    dev()->stream_run(stream);
}

void sound_stream_pause(s32 kind, u32 flag) {
    sound_stream_player* p = player_of(kind);
    if (!p || !p->stream) return;
    const u32 state = dev()->stream_state(p->stream);
    // State 1 is paused. Checking the state keeps a resume from starting a stream that was not
    // paused.
    if (flag == 1 && state == 2) dev()->stream_pause(p->stream);
    else if (flag == 0 && state == 1) dev()->stream_run(p->stream);
}

void sound_stream_stop(s32 kind) {
    sound_stream_player* p = player_of(kind);
    if (p && p->stream) dev()->stream_stop(p->stream);
}

u32 sound_is_stream_playing(s32 kind) {
    sound_stream_player* p = player_of(kind);
    return p && p->stream && dev()->stream_state(p->stream) == 2 ? 1 : 0;
}

f64 sound_stream_position(s32 kind) {
    sound_stream_player* p = player_of(kind);
    return p && p->stream ? dev()->stream_position(p->stream) : 0.0;
}

void sound_pause_all(u32 flag) {
    // Tests of the callers watch the pauses through the framework's call hook.
    const f64 reported = flag;
    standin_record("sound_pause_all", &reported, 1);
    sound_pause_effects(flag);
    sound_stream_pause(sound_kind_voice, flag);
    sound_stream_pause(sound_kind_music, flag);
}

void sound_set_speaker_mono() { set_speaker(sound_speaker_mono); }
void sound_set_speaker_stereo() { set_speaker(sound_speaker_stereo); }

void sound_apply_speaker_setting() {
    if (g_user_data[user_data_sound_output]) sound_set_speaker_mono();
    else sound_set_speaker_stereo();
}

sound_slot_view sound_slot_state(u32 slot) {
    // The same values as a cleared slot, so a number past the pool reads as a free one.
    if (slot >= sound_slot_count) return { 0, -1, -1, 0, 1, 0, nullptr };
    const sound_slot& s = slots[slot];
    return { s.in_use, s.kind, s.index, s.loop, s.stopped, s.playing, s.buffer };
}

u32 sound_slots_in_use() {
    u32 n = 0;
    // Ended sounds count too, as their slots stay in use until released.
    for (const sound_slot& s : slots) n += s.in_use;
    return n;
}
