// libFuzzer target for picture data and packed vertex streams, both read from files. The
// first bytes give a picture record (a small size, any format word), the rest is its pixel
// data: the conversion writes only the rows of an exact-size destination and never reads past
// the data it was given. The same bytes as a packed vertex stream: gathering stays inside the
// stream and its room.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "frame_present.h"
#include "picture_texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6 || size > (1u << 16)) return 0;
    picture_record record{};
    record.width = s16(data[0] % 70);
    record.height = s16(data[1] % 70);
    record.format = u16(data[2] | data[3] << 8);
    const u8* pixels = data + 4;
    const u32 pixel_size = u32(size - 4);
    // The data in a buffer of its exact size, so that a read past it is caught.
    std::vector<u8> exact(pixels, pixels + pixel_size);
    const u32 pitch = u32(record.width > 0 ? record.width : 1) * 2 + (data[4] & 3) * 2;
    std::vector<u8> image(size_t(pitch) * u32(record.height > 0 ? record.height : 1));
    const bool converted = picture_convert(record, exact.data(), pixel_size, image.data(), pitch);
    const u32 layout = record.format >> 8;
    if (converted && layout != picture_layout_untouched &&
        picture_data_bytes_needed(layout, u32(record.width), u32(record.height)) > pixel_size)
        std::abort();

    const u32 room = data[5] % 16;
    std::vector<u8> vertices(size_t(room) * packed_vertex_size + 1);
    const s64 end = render_gather_vertices(vertices.data(), room, exact.data(), pixel_size, data[4] % 64, room);
    if (end > s64(pixel_size)) std::abort();
    return 0;
}
