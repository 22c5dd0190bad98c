// Files of the data pack's SOUND folder: samples to 16-bit PCM WAV files, the folder's names
// (sound_files.h) to host paths, and whole-file writes under a temporary name.
#pragma once
#include "content_linkage.h"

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

// Turns float samples into little-endian 16-bit bytes, the first step of the write path: wavFile
// wraps them in a WAV image and writeWhole can put that on disk. The other way, the bytes from
// readWhole can go to readPcm16, which gives floats again. The functions share no state, and
// failure shows only as an empty result or false.
WQ_CONTENT std::vector<std::uint8_t> pcm16(const std::vector<float>& samples) {
    std::vector<std::uint8_t> bytes(samples.size() * 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        float v = samples[i];
        v = v > 1.0f ? 1.0f : v < -1.0f ? -1.0f : v;
        // Full scale maps to 32000, not 32767, so 1.0 read back through readPcm16 gives 32000 /
        // 32768, about 0.977.
        const auto s = static_cast<std::int16_t>(std::lround(v * 32000.0f));
        bytes[2 * i] = static_cast<std::uint8_t>(s & 0xFF);
        bytes[2 * i + 1] = static_cast<std::uint8_t>((s >> 8) & 0xFF);
    }
    return bytes;
}

WQ_CONTENT std::vector<std::uint8_t> wavFile(const std::vector<float>& samples, std::uint16_t channels, std::uint32_t rate) {
    const std::vector<std::uint8_t> data = pcm16(samples);
    std::vector<std::uint8_t> file(sound_wav_file_size(static_cast<u32>(data.size())));
    sound_wav_write(file.data(), channels, rate, 16, data.data(), static_cast<u32>(data.size()));
    return file;
}

// The samples of a 16-bit PCM WAV file (as a synthesiser wrote it), scaled to -1..1; empty
// when the file is not one.
struct PcmSamples {
    std::vector<float> samples;   // interleaved
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
};
WQ_CONTENT PcmSamples readPcm16(const std::vector<std::uint8_t>& file) {
    PcmSamples out;
    sound_wav wav{};
    // The size test must come first: the parser takes a 32-bit length, and the cast would cut a
    // larger one short.
    if (file.size() > 0xFFFFFFFFu ||
        sound_wav_parse(file.data(), static_cast<u32>(file.size()), &wav) != sound_wav_ok ||
        wav.format.bits_per_sample != 16 || wav.format.channels == 0)
        return out;
    out.channels = wav.format.channels;
    out.rate = wav.format.samples_per_second;
    // An odd last byte is dropped: 5 data bytes give 2 samples.
    out.samples.resize(wav.data_size / 2);
    const std::uint8_t* data = file.data() + wav.data_offset;
    for (std::size_t i = 0; i < out.samples.size(); ++i) {
        // The cast restores the sign: bytes 00 80 make 0x8000, which becomes -32768 and then -1.0.
        const auto v = static_cast<std::int16_t>(data[2 * i] | (data[2 * i + 1] << 8));
        out.samples[i] = static_cast<float>(v) / 32768.0f;
    }
    return out;
}

// A file that can't be opened or read gives the same empty result as an empty file.
WQ_CONTENT std::vector<std::uint8_t> readWhole(const std::filesystem::path& path) {
    // Opening at the end lets tellg give the size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const std::streamoff size = in.tellg();
    std::vector<std::uint8_t> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
    in.seekg(0);
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return {};
    return bytes;
}

// "\SE\COMMON\X.WAV" under the folder, with the host's separators.
WQ_CONTENT std::filesystem::path soundPath(const std::filesystem::path& sound_folder, const char* name) {
    std::filesystem::path path = sound_folder;
    std::string part;
    for (const char* c = name; *c; ++c) {
        if (*c == '\\') {
            // Skipping empty parts means a leading or doubled backslash adds nothing to the path.
            if (!part.empty()) path /= part;
            part.clear();
        } else {
            part += *c;
        }
    }
    return path / part;
}

WQ_CONTENT bool writeWhole(const std::filesystem::path& target, const std::vector<std::uint8_t>& bytes) {
    std::error_code error;
    // An error here is not tested; without the folder the open below fails and the function
    // returns false.
    std::filesystem::create_directories(target.parent_path(), error);
    const std::filesystem::path partial = target.string() + ".part";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::filesystem::rename(partial, target, error);
    return !error;
}

}  // namespace wqcontent
