// The WAV files of the sound layer: RIFF "WAVE" with a "fmt " chunk of PCM and a "data"
// chunk. The reader takes bytes and a size and checks every chunk size against them before it
// looks inside; anything but plain PCM is refused.
#pragma once

#include "wq_types.h"

struct sound_wav_format {       // PCMWAVEFORMAT, as the device takes it
    u16 format_tag;             // 1 PCM
    u16 channels;
    u32 samples_per_second;
    u32 bytes_per_second;
    u16 block_align;
    u16 bits_per_sample;
};

struct sound_wav {
    sound_wav_format format;
    u32 data_offset;            // of the samples in the file
    u32 data_size;
};

enum sound_wav_result : u32 {
    sound_wav_ok = 0,
    sound_wav_not_riff,         // no "RIFF" ... "WAVE" header
    sound_wav_bad_chunk,        // a chunk runs past the file or past its RIFF chunk
    sound_wav_no_format,        // no "fmt " chunk before "data", or one shorter than 16 bytes
    sound_wav_not_pcm,          // a format other than PCM, or values PCM cannot have
    sound_wav_no_data,          // no "data" chunk, or an empty one
};

sound_wav_result sound_wav_parse(const u8* bytes, u32 size, sound_wav* out);
const char* sound_wav_result_text(sound_wav_result result);

// A PCM file of the given samples (tests, tools and the data-pack generator).
u32 sound_wav_file_size(u32 data_size);
void sound_wav_write(u8* out, u16 channels, u32 rate, u16 bits, const u8* samples, u32 data_size);
