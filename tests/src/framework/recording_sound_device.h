// A sound device that plays nothing and records what the layer asks of it: buffers are
// records whose end a test signals, streams are records whose state and end a test sets.
// SoundFiles writes every effect file of the game as a small WAV whose samples are the file's
// own name, so the device can tell which file the layer loaded; paths are shown under "SND".
// Streams "exist" when their path holds no "MISSING".
#pragma once

#include "sound_files.h"
#include "sound_layer.h"
#include "sound_wav.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#if WQ_NATIVE
#include <unistd.h>
#else
#include <process.h>
#endif

struct RecordingSoundDevice {
    struct Buffer {
        std::string path;
        bool playing = false;
        bool looping = false;
        bool ended = false;
        bool lost = false;
        bool released = false;
        u32 plays = 0;
        u32 rewinds = 0;
    };
    struct Stream {
        std::string path;
        u32 state = 0;
        bool complete = false;
        bool released = false;
        u32 runs = 0;
        u32 stops = 0;
    };
    std::vector<Buffer*> buffers;
    std::vector<Stream*> streams;
    std::vector<std::string> calls;
    std::string folder;          // the sound folder the test wrote its files to
    bool open_ok = true;
    bool primary_ok = true;
    void* window = nullptr;      // the main window the device reports
    void* opened_on = nullptr;   // the window the layer opened the device on
    u32 speaker = 0x10;          // what the system had before the game
    std::vector<u32> speakers_set;
    bool stereo_fails = false;
    bool mono_fails = false;

    ~RecordingSoundDevice() {
        for (Buffer* b : buffers) delete b;
        for (Stream* s : streams) delete s;
    }

    static RecordingSoundDevice*& current() {
        static RecordingSoundDevice* d = nullptr;
        return d;
    }
    static RecordingSoundDevice& me() { return *current(); }

    const sound_device* install() {
        current() = this;
        static const sound_device device = make();
        return sound_set_device(&device);
    }

    u32 playing_paths(const std::string& part) const {
        u32 n = 0;
        for (const Buffer* b : buffers) n += !b->released && b->playing && b->path.find(part) != std::string::npos;
        return n;
    }

    Stream* last_stream() { return streams.empty() ? nullptr : streams.back(); }

private:
    static sound_device make() {
        sound_device d{};
        d.open = [](void* window) {
            me().calls.push_back("open");
            me().opened_on = window;
            return me().open_ok;
        };
        d.open_primary = [] {
            me().calls.push_back("primary");
            return me().primary_ok;
        };
        d.close = [] { me().calls.push_back("close"); };
        d.main_window = [] { return me().window; };
        d.get_speaker_config = [](u32* c) {
            *c = me().speaker;
            return true;
        };
        d.set_speaker_config = [](u32 c) {
            me().calls.push_back("speaker " + std::to_string(c));
            if (c == sound_speaker_stereo && me().stereo_fails) return false;
            if (c == sound_speaker_mono && me().mono_fails) return false;
            me().speaker = c;
            me().speakers_set.push_back(c);
            return true;
        };
        // The test's WAV files carry their own name as samples (SoundFiles below).
        d.create_buffer = [](const sound_wav_format&, const u8* samples, u32 size) -> void* {
            Buffer* b = new Buffer{};
            b->path = "SND" + std::string(reinterpret_cast<const char*>(samples), size);
            me().calls.push_back("load " + b->path);
            me().buffers.push_back(b);
            return b;
        };
        d.duplicate_buffer = [](void* original) -> void* {
            Buffer* b = new Buffer{};
            b->path = static_cast<Buffer*>(original)->path;
            me().calls.push_back("duplicate " + b->path);
            me().buffers.push_back(b);
            return b;
        };
        d.release_buffer = [](void* b) { static_cast<Buffer*>(b)->released = true; };
        d.play = [](void* h, bool loop) {
            Buffer* b = static_cast<Buffer*>(h);
            b->playing = true;
            b->looping = loop;
            b->ended = false;
            ++b->plays;
        };
        d.stop = [](void* b) { static_cast<Buffer*>(b)->playing = false; };
        d.rewind = [](void* b) { ++static_cast<Buffer*>(b)->rewinds; };
        d.lost = [](void* b) { return static_cast<Buffer*>(b)->lost; };
        d.restore = [](void* b) { static_cast<Buffer*>(b)->lost = false; };
        d.ended = [](void* b) { return static_cast<Buffer*>(b)->ended; };
        d.stream_open = [](const char* path) -> void* {
            if (std::strstr(path, "MISSING")) return nullptr;
            Stream* s = new Stream{};
            const std::string full = path;
            const size_t cut = full.find(me().folder);
            s->path = cut == 0 ? "SND" + full.substr(me().folder.size()) : full;
            me().calls.push_back("stream " + s->path);
            me().streams.push_back(s);
            return s;
        };
        d.stream_release = [](void* s) { static_cast<Stream*>(s)->released = true; };
        d.stream_run = [](void* h) {
            Stream* s = static_cast<Stream*>(h);
            s->state = 2;
            ++s->runs;
        };
        d.stream_pause = [](void* s) { static_cast<Stream*>(s)->state = 1; };
        d.stream_stop = [](void* h) {
            Stream* s = static_cast<Stream*>(h);
            s->state = 0;
            ++s->stops;
        };
        d.stream_state = [](void* s) { return static_cast<Stream*>(s)->state; };
        d.stream_take_complete = [](void* h) {
            Stream* s = static_cast<Stream*>(h);
            const bool c = s->complete;
            s->complete = false;
            return c;
        };
        d.stream_position = [](void*) { return 0.0; };
        d.folder = [](char* out, u32 size) {
            std::snprintf(out, size, "%s", me().folder.c_str());
            return true;
        };
        d.begin = [] { me().calls.push_back("begin"); };
        d.end = [] { me().calls.push_back("end"); };
        return d;
    }
};

// Every effect file of the game, each a WAV of its own name, written once per program under
// the temporary folder. The layer joins the folder and the names with backslashes, as the
// game's paths are; on a POSIX host such a path is one file name, and is written as one.
// Test programs run side by side and each writes the files: the folder carries the process id
// so that none truncates a file another is reading, and it goes when the program ends.
struct SoundFiles {
    static const std::string& folder() {
        static const Folder made;
        return made.base;
    }

private:
    struct Folder {
        std::filesystem::path dir;
        std::string base;
        Folder() {
            dir = std::filesystem::temp_directory_path() / ("wq_sound_files-" + std::to_string(process_id()));
            std::filesystem::create_directories(dir);
            base = (dir / "SND").string();   // so that even one-name files stay inside `dir`
            for (u32 c = 0; c < sound_category_count; ++c) {
                for (u32 i = 0; i < sound_category_file_counts[c]; ++i) {
                    char name[sound_name_size];
                    sound_effect_name(c, i, name, sizeof name);
                    const std::filesystem::path path(base + name);
                    std::filesystem::create_directories(path.parent_path());
                    const u32 length = static_cast<u32>(std::strlen(name));
                    std::vector<u8> file(sound_wav_file_size(length));
                    sound_wav_write(file.data(), 1, 11025, 8, reinterpret_cast<const u8*>(name), length);
                    std::ofstream out(path, std::ios::binary | std::ios::trunc);
                    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
                }
            }
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    };
    static long process_id() {
#if WQ_NATIVE
        return long(getpid());
#else
        return long(_getpid());
#endif
    }
};
