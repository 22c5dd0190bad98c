// The SOUND folder of the data pack: short effects synthesised here as PCM WAV files, under
// the names the game's cues play (sound_files.h), and one piece of music, synthesised as a WAV
// and encoded to WMA with ffmpeg at build time, as the game's music is WMA.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "sound_files.h"
#include "sound_wav.h"

namespace wqcontent {

// A deterministic noise source, so every build writes the same bytes.
struct SoundNoise {
    std::uint32_t state = 0x12345678u;
    float next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

inline std::vector<std::uint8_t> pcm16(const std::vector<float>& samples) {
    std::vector<std::uint8_t> bytes(samples.size() * 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        float v = samples[i];
        v = v > 1.0f ? 1.0f : v < -1.0f ? -1.0f : v;
        const auto s = static_cast<std::int16_t>(std::lround(v * 32000.0f));
        bytes[2 * i] = static_cast<std::uint8_t>(s & 0xFF);
        bytes[2 * i + 1] = static_cast<std::uint8_t>((s >> 8) & 0xFF);
    }
    return bytes;
}

inline std::vector<std::uint8_t> wavFile(const std::vector<float>& samples, std::uint16_t channels, std::uint32_t rate) {
    const std::vector<std::uint8_t> data = pcm16(samples);
    std::vector<std::uint8_t> file(sound_wav_file_size(static_cast<u32>(data.size())));
    sound_wav_write(file.data(), channels, rate, 16, data.data(), static_cast<u32>(data.size()));
    return file;
}

// One effect of a role, mono at the effects' rate.
inline std::vector<float> synthesiseEffect(sound_effect_role role) {
    const float rate = static_cast<float>(sound_effect_rate);
    const float pi2 = 6.2831853f;
    SoundNoise noise;
    std::vector<float> out;
    auto seconds = [&](float s) { out.assign(static_cast<std::size_t>(s * rate), 0.0f); };
    switch (role) {
    case sound_role_key_hit:   // a short click with a bright tick
        seconds(0.045f);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = static_cast<float>(i) / rate;
            const float decay = std::exp(-t * 120.0f);
            out[i] = decay * (0.5f * noise.next() + 0.5f * std::sin(pi2 * 2200.0f * t));
        }
        break;
    case sound_role_miss:   // a low buzz
        seconds(0.16f);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = static_cast<float>(i) / rate;
            const float square = std::sin(pi2 * 110.0f * t) >= 0.0f ? 0.6f : -0.6f;
            out[i] = square * std::exp(-t * 14.0f);
        }
        break;
    case sound_role_word_done:   // two rising chime notes
        seconds(0.28f);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = static_cast<float>(i) / rate;
            const float f = t < 0.1f ? 880.0f : 1320.0f;
            const float local = t < 0.1f ? t : t - 0.1f;
            out[i] = 0.6f * std::sin(pi2 * f * t) * std::exp(-local * 12.0f);
        }
        break;
    case sound_role_shot:   // a noise burst over a falling thump
        seconds(0.22f);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = static_cast<float>(i) / rate;
            const float thump = std::sin(pi2 * (120.0f - 200.0f * t) * t) * std::exp(-t * 18.0f);
            out[i] = 0.7f * noise.next() * std::exp(-t * 30.0f) + 0.5f * thump;
        }
        break;
    case sound_role_zombie_groan:   // a slow, wavering growl
    default:
        seconds(1.2f);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = static_cast<float>(i) / rate;
            const float pitch = 75.0f + 12.0f * std::sin(pi2 * 3.0f * t) - 10.0f * t;
            const float phase = std::fmod(pitch * t, 1.0f);
            const float envelope = std::sin(3.14159265f * t / 1.2f);
            out[i] = envelope * (0.5f * (2.0f * phase - 1.0f) + 0.15f * noise.next());
        }
        break;
    }
    return out;
}

// About six seconds of a small tune, stereo at 44.1 kHz: the source of the WMA file.
inline std::vector<float> synthesiseMusic() {
    const float rate = 44100.0f;
    const float pi2 = 6.2831853f;
    const float notes[] = { 220.0f, 261.63f, 329.63f, 293.66f, 220.0f, 196.0f, 246.94f, 220.0f,
                            174.61f, 220.0f, 261.63f, 246.94f, 220.0f, 164.81f, 196.0f, 220.0f };
    const float beat = 0.375f;
    const std::size_t count = static_cast<std::size_t>(beat * 16 * rate);
    std::vector<float> out(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / rate;
        const std::size_t n = static_cast<std::size_t>(t / beat) % 16;
        const float local = t - static_cast<float>(n) * beat;
        const float tone = std::sin(pi2 * notes[n] * t) + 0.3f * std::sin(pi2 * notes[n] * 2.0f * t);
        const float bass = std::sin(pi2 * notes[n / 4 * 4] * 0.5f * t);
        const float v = 0.35f * tone * std::exp(-local * 4.0f) + 0.25f * bass;
        out[2 * i] = v;
        out[2 * i + 1] = 0.9f * v;
    }
    return out;
}

// "\SE\COMMON\X.WAV" under the folder, with the host's separators.
inline std::filesystem::path soundPath(const std::filesystem::path& sound_folder, const char* name) {
    std::filesystem::path path = sound_folder;
    std::string part;
    for (const char* c = name; *c; ++c) {
        if (*c == '\\') {
            if (!part.empty()) path /= part;
            part.clear();
        } else {
            part += *c;
        }
    }
    return path / part;
}

inline bool writeWhole(const std::filesystem::path& target, const std::vector<std::uint8_t>& bytes) {
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    const std::filesystem::path partial = target.string() + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::filesystem::rename(partial, target, error);
    return !error;
}

// Writes the effects and the music into sound_folder (the program's SOUND folder). The music
// is encoded by ffmpeg from a WAV in the system's temporary folder. False, with a message, on
// any failure.
inline bool writeSoundFolder(const std::filesystem::path& sound_folder) {
    u32 effects = 0;
    for (u32 i = 0; i < sound_generated_effect_count; ++i) {
        const sound_generated_effect& e = sound_generated_effects[i];
        char name[sound_name_size];
        if (!sound_effect_name(e.category, e.index, name, sizeof name)) return false;
        const std::filesystem::path target = soundPath(sound_folder, name);
        if (!writeWhole(target, wavFile(synthesiseEffect(e.role), 1, sound_effect_rate))) {
            std::fprintf(stderr, "make_data_pack: cannot write %s\n", target.string().c_str());
            return false;
        }
        ++effects;
    }

    char music_name[sound_name_size];
    if (!sound_music_name(sound_generated_music_track, music_name, sizeof music_name)) return false;
    const std::filesystem::path music = soundPath(sound_folder, music_name);
    std::error_code error;
    const std::filesystem::path source =
        std::filesystem::temp_directory_path(error) / ("wq_music_" + std::to_string(std::rand()) + ".wav");
    if (error || !writeWhole(source, wavFile(synthesiseMusic(), 2, 44100))) {
        std::fprintf(stderr, "make_data_pack: cannot write the music's source\n");
        return false;
    }
    const std::filesystem::path partial = music.string() + ".part.wma";
    const std::string command = "ffmpeg -nostdin -y -loglevel error -i \"" + source.string() +
                                "\" -ac 2 -c:a wmav2 -b:a 128k \"" + partial.string() + "\"";
    const int encoded = std::system(command.c_str());
    std::filesystem::remove(source, error);
    if (encoded != 0 || !std::filesystem::exists(partial)) {
        std::fprintf(stderr, "make_data_pack: ffmpeg could not encode the music (tools/setup.sh installs it)\n");
        return false;
    }
    std::filesystem::rename(partial, music, error);
    if (error) {
        std::fprintf(stderr, "make_data_pack: cannot write %s\n", music.string().c_str());
        return false;
    }
    std::printf("SOUND: %u effects, 1 piece of music\n", effects);
    return true;
}

}  // namespace wqcontent
