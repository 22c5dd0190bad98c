/*
 * Checks a model's bytes and walks its parts. model_data_validate bounds the model by its own size
 * word, steps from part to part and hands a part's block range to check_blocks, which steps on by
 * the count from model_block_vertex_count. The two part walkers carry no end bound: they rely on a
 * chain that has passed the validator, so validation must come first. Nothing here writes to the
 * model.
 */
#include "model_data.h"

#include <cstdint>
#include <cstring>

#include "picture_texture.h"

namespace {

// Copies the word out, so the offset need not be aligned; callers first check that four bytes
// remain.
u32 word_at(const u8* data, u64 at) {
    u32 w;
    std::memcpy(&w, data + at, sizeof w);
    return w;
}

// The blocks of one part, in [begin, end) of the model.
s32 check_blocks(const u8* data, u64 begin, u64 end, u32 flags) {
    u64 at = begin;
    while (at < end) {
        if (at + sizeof(model_block_header) > end) return model_error_block;
        model_block_header block;
        std::memcpy(&block, data + at, sizeof block);
        const s64 n = model_block_vertex_count(block.flags, block.count);
        // The bytes after a negative count stay unchecked; the drawing stops at the same block.
        if (n < 0) return model_ok;
        // Tested before the no-geometry branch, so the limit holds for skipped blocks too.
        if (n > model_gather_capacity) return model_error_vertices;
        at += sizeof block;
        const bool packed = (block.flags & model_block_packed) != 0;
        // Skipped blocks only need lengths that fit: a packed one counts 8 bytes per vertex and
        // its references are not followed.
        if (flags & model_flag_no_geometry) {
            at += u64(n) * (packed ? sizeof(model_vertex_reference) : model_fat_vertex_size);
            if (at > end) return model_error_block;
            continue;
        }
        if (!packed) {
            at += u64(n) * sizeof(model_vertex);
            if (at > end) return model_error_block;
            continue;
        }
        // Packed entries take 32 or 8 bytes, told apart by bit 0 of their first word, so the
        // block's length is known only after stepping through them.
        for (s64 i = 0; i < n; ++i) {
            if (at + 4 > end) return model_error_block;
            if (word_at(data, at) & 1) {
                at += sizeof(model_vertex);
                if (at > end) return model_error_block;
                continue;
            }
            if (at + sizeof(model_vertex_reference) > end) return model_error_block;
            model_vertex_reference ref;
            std::memcpy(&ref, data + at, sizeof ref);
            at += sizeof ref;
            // A whole vertex, wholly before the reference and after the model header.
            const s64 target = s64(at) + ref.offset;
            // A reference stored at 200 ends at 208, so offset -40 reaches 168, whose 32 bytes end
            // exactly at 200, the latest place allowed. The range is tested first because the
            // marker word is then read from the target.
            if (target < s64(model_parts_offset) || u64(target) + sizeof(model_vertex) > at - sizeof ref ||
                (word_at(data, u64(target)) & 1) == 0)
                return model_error_reference;
        }
    }
    return model_ok;
}

} // namespace

u32 model_block_cull_value(u32 flags) {
    static const u32 cull[4] = { 1, 1, 3, 2 };
    return cull[flags & model_block_cull_mask];
}

s64 model_block_vertex_count(u32 flags, s32 count) {
    // Strip is tested first, so it wins when several size bits are set. The products are 64-bit:
    // 0x7FFFFFFF times 4 still fits.
    if (count < 0) return -1;
    if (flags & model_block_strip) return count;
    if (flags & model_block_triangles) return s64(count) * 3;
    if (flags & model_block_quads) return s64(count) * 4;
    return count;
}

s32 model_data_validate(const void* data, u64 size, const picture_record* records, u32 record_count,
                        u32 entry_count) {
    const u8* bytes = static_cast<const u8*>(data);
    // The smallest model is 28 bytes, the header and the zero word ending the chain. The address
    // must be a multiple of 4 because the walkers read part headers in place.
    if (!bytes || size < model_parts_offset + 4 || (reinterpret_cast<std::uintptr_t>(bytes) & 3) != 0)
        return model_error_size;
    model_header header;
    std::memcpy(&header, bytes, sizeof header);
    if (header.size < model_parts_offset + 4 || header.size > size) return model_error_size;
    const u64 model_end = header.size;
    u64 at = model_parts_offset;
    for (;;) {
        // Each part moves the position on by at least 80 bytes, so the loop ends; a chain that
        // reaches the model's end without a zero word fails here.
        if (at + 4 > model_end) return model_error_chain;
        const u32 first = word_at(bytes, at);
        if (first == 0) return model_ok;
        if ((first & model_part_marker) == 0) return model_error_chain;
        if (at + sizeof(model_part_header) > model_end) return model_error_part;
        model_part_header part;
        std::memcpy(&part, bytes + at, sizeof part);
        const u64 begin = at + sizeof part;
        const u64 end = begin + (part.size & ~3u);
        if (end > model_end) return model_error_part;
        // Only values below 0x40000000 are record indexes. Others skip the tables, so records may
        // be null for a model without indexes.
        if (part.texture < model_texture_resolved) {
            if (!records || part.texture >= record_count || records[part.texture].entry >= entry_count)
                return model_error_texture;
        }
        const s32 blocks = check_blocks(bytes, begin, end, header.flags);
        if (blocks != model_ok) return blocks;
        at = end;
    }
}

const char* model_error_text(s32 error) {
    switch (error) {
    case model_ok: return "valid";
    case model_error_size: return "model size does not fit its buffer";
    case model_error_part: return "part runs past the model";
    case model_error_chain: return "part chain does not end";
    case model_error_block: return "block runs past its part";
    case model_error_vertices: return "block holds more vertices than the gather buffer";
    case model_error_reference: return "packed reference does not reach an earlier vertex";
    case model_error_texture: return "texture reference outside the tables";
    default: return "unknown fault";
    }
}

model_part_header* model_first_part(u8* model) {
    if (!model) return nullptr;
    auto* part = reinterpret_cast<model_part_header*>(model + model_parts_offset);
    return (part->pass[0] & model_part_marker) ? part : nullptr;
}

model_part_header* model_next_part(model_part_header* part) {
    auto* next = reinterpret_cast<model_part_header*>(reinterpret_cast<u8*>(part) + sizeof *part + (part->size & ~3u));
    // Reads the word behind the part's blocks; validation has shown that a marked part or the
    // closing zero word is there.
    return (next->pass[0] & model_part_marker) ? next : nullptr;
}

u32 model_size(const u8* model) { return reinterpret_cast<const model_header*>(model)->size; }
u32 model_flags(const u8* model) { return reinterpret_cast<const model_header*>(model)->flags; }
