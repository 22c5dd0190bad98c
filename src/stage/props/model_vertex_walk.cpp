#include "model_vertex_walk.h"

#include <cstdint>
#include <cstring>

#include "model_bank.h"

namespace {

u32 read_u32(const u8* at) {
    u32 v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

// The vertices of the blocks in [at, end), every offset inside the part.
u32 walk_blocks(u8* data, u64 at, u64 end, const model_vertex_visitor& visitor) {
    u32 visited = 0;
    while (at + sizeof(model_block_header) <= end) {
        model_block_header block;
        std::memcpy(&block, data + at, sizeof block);
        const s64 n = model_block_vertex_count(block.flags, block.count);
        if (n < 0) break;   // ends the part's blocks early
        at += sizeof block;
        const bool packed = (block.flags & model_block_packed) != 0;
        // Each vertex moves on by 8 bytes at least, so a huge count still ends at the part's end.
        for (s64 i = 0; i < n; ++i) {
            if (at + sizeof(u32) > end) return visited;
            if (packed && (read_u32(data + at) & 1) == 0) {
                at += sizeof(model_vertex_reference);
                continue;
            }
            if (at + sizeof(model_vertex) > end) return visited;
            if (visitor.vertex) visitor.vertex(reinterpret_cast<model_vertex*>(data + at), visitor.context);
            ++visited;
            at += sizeof(model_vertex);
        }
    }
    return visited;
}

} // namespace

u32 model_vertex_walk(u8* data, u32 size, const model_vertex_visitor& visitor) {
    if (!data || reinterpret_cast<std::uintptr_t>(data) % alignof(model_vertex) != 0) return 0;
    if (size < model_parts_offset + sizeof(u32)) return 0;
    const u64 limit = read_u32(data) < size ? read_u32(data) : size;   // the model's own size word
    u32 visited = 0;
    u64 at = model_parts_offset;
    while (at + sizeof(model_part_header) <= limit) {
        auto* part = reinterpret_cast<model_part_header*>(data + at);
        if ((part->pass[0] & model_part_marker) == 0) break;   // the end word, or damage
        const u64 begin = at + sizeof(model_part_header);
        const u64 end = begin + (part->size & ~3u);
        if (end > limit) break;
        if (visitor.part) visitor.part(part, visitor.context);
        visited += walk_blocks(data, begin, end, visitor);
        at = end;
    }
    return visited;
}

u32 model_vertex_walk_loaded(u32 model_id, const model_vertex_visitor& visitor) {
    if (!model_slot_loaded(model_id)) return 0;
    return model_vertex_walk(model_get_handle(model_id), model_get_size(model_id), visitor);
}
