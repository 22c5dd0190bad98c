/*
 * Reads and writes small PCM WAV images held in memory. Parsing walks the RIFF chunks in order,
 * remembers the format when it meets one, and stops at the first data chunk, reporting where the
 * samples lie rather than copying them. The caller's bytes must therefore outlive any use of that
 * offset. Writing produces a fixed 44-byte header followed by the samples, which the parser
 * accepts when the values are within its limits. Numbers are assembled byte by byte, so neither
 * direction depends on the host's byte order or alignment.
 */
#include "sound_wav.h"

#include <cstring>

namespace {

u32 le32(const u8* at) { return u32(at[0]) | u32(at[1]) << 8 | u32(at[2]) << 16 | u32(at[3]) << 24; }
u16 le16(const u8* at) { return static_cast<u16>(at[0] | at[1] << 8); }
void put32(u8* at, u32 v) {
    for (u32 i = 0; i < 4; ++i) at[i] = static_cast<u8>(v >> (8 * i));
}
void put16(u8* at, u16 v) {
    at[0] = static_cast<u8>(v);
    at[1] = static_cast<u8>(v >> 8);
}

} // namespace

// out may be null for a check alone, and is written only on success. The 12 bytes are the RIFF id,
// its size and the WAVE id.
sound_wav_result sound_wav_parse(const u8* bytes, u32 size, sound_wav* out) {
    if (!bytes || size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return sound_wav_not_riff;
    // The chunks end where the RIFF chunk says, but never past the bytes there are.
    const u64 riff_end = 8 + u64(le32(bytes + 4));
    // The size field leaves out the first 8 bytes, and the sum is 64-bit so a huge value cannot
    // wrap to a small one. Bytes after the RIFF end are ignored.
    if (riff_end > size) return sound_wav_bad_chunk;
    const u32 end = static_cast<u32>(riff_end);
    bool have_format = false;
    sound_wav wav{};
    u64 at = 12;
    // Fewer than 8 bytes left cannot hold a chunk header, so such a tail ends the walk without an
    // error.
    while (at + 8 <= end) {
        const u32 chunk_size = le32(bytes + at + 4);
        const u64 body = u64(at) + 8;
        if (body + chunk_size > end) return sound_wav_bad_chunk;
        const u8* id = bytes + at;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (chunk_size < 16) return sound_wav_no_format;
            const u8* f = bytes + body;
            wav.format = sound_wav_format{ le16(f), le16(f + 2), le32(f + 4), le32(f + 8), le16(f + 12), le16(f + 14) };
            const sound_wav_format& p = wav.format;
            if (p.format_tag != 1) return sound_wav_not_pcm;
            // The derived fields must agree with the basic ones: 16-bit stereo at 44100 needs
            // block_align 2 * 16 / 8 = 4 and bytes_per_second 176400.
            if (p.channels < 1 || p.channels > 2 || (p.bits_per_sample != 8 && p.bits_per_sample != 16) ||
                p.samples_per_second < 100 || p.samples_per_second > 200000 ||
                p.block_align != p.channels * p.bits_per_sample / 8 ||
                p.bytes_per_second != p.samples_per_second * p.block_align)
                return sound_wav_not_pcm;
            have_format = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (!have_format) return sound_wav_no_format;
            if (chunk_size == 0) return sound_wav_no_data;
            wav.data_offset = static_cast<u32>(body);
            wav.data_size = chunk_size;
            if (out) *out = wav;
            return sound_wav_ok;
        }
        // Chunks are padded to an even size.
        at = body + chunk_size + (chunk_size & 1);
    }
    // Reached only when no data chunk was found.
    return have_format ? sound_wav_no_data : sound_wav_no_format;
}

const char* sound_wav_result_text(sound_wav_result result) {
    switch (result) {
    case sound_wav_ok: return "ok";
    case sound_wav_not_riff: return "not a RIFF WAVE file";
    case sound_wav_bad_chunk: return "a chunk runs past the file";
    case sound_wav_no_format: return "no PCM format chunk before the data";
    case sound_wav_not_pcm: return "not plain PCM";
    case sound_wav_no_data: return "no samples";
    }
    return "unknown";
}

// Three data bytes take 44 + 3 + 1 = 48, the 1 being the pad byte.
u32 sound_wav_file_size(u32 data_size) { return 44 + data_size + (data_size & 1); }

// out must have room for sound_wav_file_size(data_size) bytes; samples may be null only when
// data_size is 0.
void sound_wav_write(u8* out, u16 channels, u32 rate, u16 bits, const u8* samples, u32 data_size) {
    const u16 block = static_cast<u16>(channels * bits / 8);
    std::memcpy(out, "RIFF", 4);
    put32(out + 4, sound_wav_file_size(data_size) - 8);
    std::memcpy(out + 8, "WAVEfmt ", 8);
    put32(out + 16, 16);
    put16(out + 20, 1);
    put16(out + 22, channels);
    put32(out + 24, rate);
    put32(out + 28, rate * block);
    put16(out + 32, block);
    put16(out + 34, bits);
    std::memcpy(out + 36, "data", 4);
    // Holds the unpadded length, while the RIFF size above counts the pad byte.
    put32(out + 40, data_size);
    if (data_size) std::memcpy(out + 44, samples, data_size);
    if (data_size & 1) out[44 + data_size] = 0;
}
