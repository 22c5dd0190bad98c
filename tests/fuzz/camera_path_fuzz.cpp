// libFuzzer target for camera path files. The first byte picks the file id (which fixes the
// path count), the rest is the file. A file the check accepts must then evaluate every channel
// of every path, at its keys, between them and outside them, without reading past the file.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "camera_paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    const u32 file = data[0] % (path_file_count - 1) + 1;
    const u32 length = u32(size - 1);
    // Exactly the file's bytes in their own block, so the sanitizer sees any read past it.
    std::vector<u32> words((length + 3) / 4);
    u8* bytes = reinterpret_cast<u8*>(words.data());
    if (length) std::memcpy(bytes, data + 1, length);
    if (!path_file_check(file, bytes, length)) return 0;

    const u32 count = path_paths_per_file[file];
    const u8* area = bytes + path_channel_area_offset(count);
    for (u32 p = 0; p < count; ++p) {
        u32 offset;
        std::memcpy(&offset, bytes + 4 * p, 4);
        const path_record* record = reinterpret_cast<const path_record*>(bytes + offset);
        for (u32 c = 0; c < path_channel_count; ++c) {
            const path_channel* channel = reinterpret_cast<const path_channel*>(area + std::size_t(record->channel[c]) * 4);
            u32 last = 0;
            if (!path_channel_key_range(*channel, &last)) std::abort();
            const path_key* keys = reinterpret_cast<const path_key*>(channel + 1);
            const f32 times[] = {keys[0].time - 1.0f, keys[0].time, (keys[0].time + keys[last].time) / 2,
                                 keys[last].time, keys[last].time + 1.0f, NAN};
            for (f32 t : times) (void)path_eval_key_channel(channel, t);
        }
    }
    return 0;
}
