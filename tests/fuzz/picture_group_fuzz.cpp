// libFuzzer target for picture-group files. The first byte picks the record table: below the
// number of the project's groups, that group's own table; otherwise byte 1 gives a count of
// up to 15 records read from the input. The rest is the group file (a packed item). A file
// that unpacks must then convert every record that picture_record_fits accepts, reading only
// inside the unpacked bytes; the item lies in a block of exactly its size.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kernel_internal.h"
#include "picture_content.h"
#include "picture_groups.h"
#include "picture_texture.h"
#include "task_tree.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The task heap the unpacked pixels go to takes its blocks from the kernel's pool.
    return memorySystemStart(0x4000000, 2000) == 0 ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > (1u << 20)) return 0;
    std::vector<picture_record> own;
    const picture_record* records = nullptr;
    u32 count = 0;
    size_t at = 1;
    if (data[0] < picture_groups_defined_count) {
        records = picture_records_defined[data[0]];
        count = picture_groups_defined[data[0]].count;
    } else {
        count = data[1] % 16;
        at = 2;
        if (size < at + 12 * size_t(count)) return 0;
        own.resize(count);
        if (count) std::memcpy(own.data(), data + at, 12 * size_t(count));
        at += 12 * size_t(count);
        records = own.data();
    }
    const std::vector<u8> item(data + at, data + size);
    void* block = nullptr;
    u32 unpacked = 0;
    const u8* pixels = picture_group_unpack(item.data(), u32(item.size()), &block, &unpacked);
    if (!pixels) return 0;
    for (u32 k = 0; k < count; ++k) {
        const picture_record& r = records[k];
        if (!picture_record_fits(r, unpacked, 12000)) continue;
        const u64 texels = u64(r.width) * u64(r.height);
        if (texels > (1u << 22)) continue;   // a layout that reads nothing may name any size
        std::vector<u16> out(texels);
        if (!picture_convert(r, pixels + r.data_offset, unpacked - r.data_offset, out.data(), u32(r.width) * 2))
            std::abort();   // a record that fits its data must convert
    }
    task_free_block(block);
    return 0;
}
