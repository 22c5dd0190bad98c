// libFuzzer target for the sound layer's WAV reader and the clone file names: any bytes are a
// file of exactly their size; an accepted file's samples lie inside it and are plain PCM.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "player_clone.h"
#include "sound_wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    sound_wav wav{};
    if (sound_wav_parse(data, static_cast<u32>(size), &wav) == sound_wav_ok) {
        if (u64(wav.data_offset) + wav.data_size > size || wav.data_size == 0) std::abort();
        if (wav.format.format_tag != 1 || wav.format.block_align == 0) std::abort();
    }
    const std::string name(reinterpret_cast<const char*>(data), size < 64 ? size : 64);
    u32 number = 0, year = 0, month = 0, day = 0;
    if (clone_parse_name(name.c_str(), &number, &year, &month, &day) && (number > 999 || year > 9999)) std::abort();
    return 0;
}
