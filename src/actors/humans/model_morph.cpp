// Blending two models of one layout into a third: positions and normals of every whole vertex,
// walked part by part and block by block within the model's size. Packed blocks (with back
// references) and models whose layouts differ are left alone.
#include <cstring>

#include "model_bank.h"
#include "model_data.h"
#include "scripted_human.h"

namespace {

u32 read_u32(const u8* p) {
    u32 v;
    std::memcpy(&v, p, 4);
    return v;
}

u32 block_vertices(u32 flags, s32 count) {
    if (flags & model_block_quads) return u32(count) * 4;
    if (flags & model_block_triangles) return u32(count) * 3;
    return u32(count);
}

} // namespace

u32 model_morph_data(u8* target, const u8* a, const u8* b, u32 size, f32 t) {
    if (!target || !a || !b || size < sizeof(model_header)) return 0;
    // One layout: the same header words and part and block headers in all three, checked as
    // the walk meets them.
    u32 offset = sizeof(model_header);
    u32 blended = 0;
    while (offset + sizeof(model_part_header) <= size) {
        const u32 first = read_u32(target + offset);
        if (first == 0) break;
        if (std::memcmp(target + offset, a + offset, sizeof(model_part_header)) != 0 ||
            std::memcmp(target + offset, b + offset, sizeof(model_part_header)) != 0)
            return blended ? 1u : 0u;
        model_part_header part;
        std::memcpy(&part, target + offset, sizeof part);
        const u64 end = u64(offset) + sizeof(model_part_header) + (part.size & ~3u);
        if (end > size) return blended ? 1u : 0u;
        u32 at = offset + u32(sizeof(model_part_header));
        while (u64(at) + sizeof(model_block_header) <= end) {
            model_block_header block;
            std::memcpy(&block, target + at, sizeof block);
            if (block.count < 0 || std::memcmp(target + at, a + at, sizeof block) != 0 ||
                std::memcmp(target + at, b + at, sizeof block) != 0)
                break;
            at += u32(sizeof block);
            if (block.flags & model_block_packed) break;   // back references: not blended
            const u64 bytes = u64(block_vertices(block.flags, block.count)) * sizeof(model_vertex);
            if (at + bytes > end) break;
            for (u64 v = 0; v < bytes; v += sizeof(model_vertex)) {
                f32 va[6], vb[6], out[6];
                std::memcpy(va, a + at + v, sizeof va);
                std::memcpy(vb, b + at + v, sizeof vb);
                for (u32 k = 0; k < 6; ++k) out[k] = va[k] * (1.0f - t) + vb[k] * t;
                std::memcpy(target + at + v, out, sizeof out);
            }
            at += u32(bytes);
            ++blended;
        }
        offset = u32(end);
    }
    return blended ? 1u : 0u;
}

u32 model_morph(u32 target, u32 model_a, u32 model_b, f32 t) {
    if (!model_slot_loaded(target) || !model_slot_loaded(model_a) || !model_slot_loaded(model_b)) return 0;
    const u32 size = model_get_size(target);
    if (size == 0 || model_get_size(model_a) != size || model_get_size(model_b) != size) return 0;
    return model_morph_data(model_get_handle(target), model_get_handle(model_a), model_get_handle(model_b), size, t);
}
