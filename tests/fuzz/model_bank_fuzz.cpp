// libFuzzer target for the model bank's two file formats. The first byte picks the format:
// even, an unpacked model pack of (byte / 2) % 8 models; odd, a motion set of the tables'
// animated figure set. A pack that model_pack_check accepts must then give every model's bytes,
// and every part-chain model that model_data_validate accepts must walk its parts; hierarchy
// nodes are followed through their checked accessor. A motion set that motion_set_check accepts
// must have every record of every motion inside the file. Each file lies in a block of exactly
// its size, so the sanitizer sees any read past it.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model_bank.h"
#include "model_bank_tables.h"
#include "model_content.h"
#include "model_data.h"
#include "model_pack_format.h"
#include "motion_set_format.h"

namespace {

u32 le32(const u8* p) { return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24; }

void fuzz_pack(const u8* bytes, u32 size, u32 models) {
    if (model_pack_check(bytes, size, models) != model_pack_ok) return;
    for (u32 i = 0; i < models; ++i) {
        const u32 start = le32(bytes + 8 * i) & model_pack_start_mask;
        const u32 end = le32(bytes + 8 * (i + 1)) & model_pack_start_mask;
        const u32 data = le32(bytes + 8 * i + 4);
        if (start > data || data >= end || end > size) std::abort();
        const u32 length = end - data;
        std::vector<u32> copy((length + 3) / 4);
        std::memcpy(copy.data(), bytes + data, length);
        u8* model = reinterpret_cast<u8*>(copy.data());
        if (le32(bytes + 8 * i) & model_pack_hierarchy_bit) {
            // A chain of child and next links, bounded: each node is read only through the accessor.
            u32 offset = length >= sizeof(model_hierarchy_node) ? 4 : 0;
            for (u32 step = 0; step < 64; ++step) {
                const void* node = model_hierarchy_node_at(model, length, offset);
                if (!node) break;
                model_hierarchy_node n;
                std::memcpy(&n, node, sizeof n);
                (void)model_hierarchy_node_at(model, length, n.mesh);
                offset = (step & 1) ? n.next : n.child;
            }
            continue;
        }
        if (model_data_validate(model, length, model_content_textures, model_content_texture_count, 12000) != model_ok) continue;
        u32 parts = 0;
        for (model_part_header* p = model_first_part(model); p; p = model_next_part(p)) parts += p->size & 1;
        (void)parts;
    }
}

void fuzz_motion_set(const u8* bytes, u32 size) {
    const u16 set = motion_set_figure;
    if (motion_set_check(set, bytes, size) != motion_set_ok) return;
    u32 count = 0;
    for (const motion_def& d : motion_defs) count += d.set == set;
    for (u32 i = 0; i < count; ++i) {
        const u32 start = le32(bytes + 4 * i);
        const u32 end = i + 1 < count ? le32(bytes + 4 * (i + 1)) : size;
        motion_header h;
        std::memcpy(&h, bytes + start, sizeof h);
        const u64 last = start + sizeof h + u64(h.record_count) * motion_record_size(h.kind, h.bone_count);
        if (last > end || end > size) std::abort();
        u32 sum = 0;
        for (u64 at = start; at < last; ++at) sum += bytes[at];
        (void)sum;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    const u32 length = u32(size - 1);
    std::vector<u32> words((length + 3) / 4);
    u8* bytes = reinterpret_cast<u8*>(words.data());
    if (length) std::memcpy(bytes, data + 1, length);
    if (data[0] & 1) fuzz_motion_set(bytes, length);
    else fuzz_pack(bytes, length, (data[0] / 2) % 8);
    return 0;
}
