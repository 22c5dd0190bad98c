/*
 * Turns the mesh records of a file body into PartSource parts that own their vertices. parseMesh
 * settles a part's flags first, then its vertex kind, then the stride, since each depends on the
 * one before. Plain vertices are copied as they are; packed ones go through decodePacked, which
 * checks a chain of chunks, joins them into one strip and has each vertex written in the layout of
 * its kind. partView then lends a finished part out as pointers.
 */
#include "mesh_source.h"

#include <cstring>

#include "draw_codes.h"
#include "shader_table.h"
#include "skinning.h"

using namespace dataformat;

// kindStride counts both streams of a two-stream kind, so the 8-byte pair of stream 1 is taken
// off: 40 becomes 32. The test for more than 8 keeps a stride of 0 from wrapping.
u32 kindMainStride(u32 kind) {
    const u32 stride = kindStride(kind);
    return isTwoStreamKind(kind) && stride > 8 ? stride - 8 : stride;
}

// The texture count matters only for two-stream parts without an envelope. There the second kind
// has the lower number of each pair (28, 37, 46); everywhere else it has the higher one.
u32 partVertexKind(u32 envelope, u32 flags, u32 texture_count) {
    const bool second_kind = flags & kPartSecondKind;
    const bool two_streams = flags & kPartSecondStream;
    if (envelope == 1) return two_streams ? (second_kind ? 31 : 30) : (second_kind ? 8 : 7);
    if (envelope == 2) return two_streams ? (second_kind ? 35 : 34) : (second_kind ? 14 : 13);
    if (!two_streams) return second_kind ? 2 : 1;
    if (texture_count == 3) return second_kind ? 37 : 38;
    if (texture_count == 4) return second_kind ? 46 : 47;
    return second_kind ? 28 : 29;
}

// Only the first pair counts, and of its format only bits 16-19: 0x31234 is masked to 0x30000 and
// gives 4. Without textures the answer is 2, the same as the default.
u32 singleTextureFunction(u32 texture_count, const TexturePair* textures) {
    if (texture_count == 0 || !textures) return 2;
    switch (textures[0].format & 0xF0000) {
    case 0x10000:
    case 0x30000: return 4;
    case 0x80000: return 8;
    case 0x90000: return 9;
    default: return 2;
    }
}

// Copies no arrays: the pointers last only while s lives and its vectors are not resized. Empty
// vectors become null, so second is null for one-stream kinds.
PartData partView(const PartSource& s) {
    PartData d{};
    d.colour = s.colour;
    d.shininess = s.shininess;
    d.material_flags = s.material_flags;
    d.texture_count = u32(s.textures.size());
    d.textures = s.textures.empty() ? nullptr : s.textures.data();
    d.flags = s.flags;
    d.kind = s.kind;
    d.primitive = s.primitive;
    d.count = s.count;
    d.main = s.main.empty() ? nullptr : s.main.data();
    d.second = s.second.empty() ? nullptr : s.second.data();
    return d;
}

// Red is the lowest byte of the stored word and moves to bits 16-23. 0x80402010 becomes 0xFF1F3F7F
// with a texture and 0xFF102040 without: alpha is scaled in both cases, the colours only when
// textured.
u32 packedColour(u32 stored, bool untextured) {
    // 128 is full intensity: x 1.9921875 (255 / 128), truncated, held at 255 for brighter bytes.
    const auto scale = [](u32 byte) -> u32 {
        const u32 v = u32(f32(byte) * 1.9921875f);
        return v > 255 ? 255 : v;
    };
    const u32 a = stored >> 24, b = stored >> 16 & 0xFF, g = stored >> 8 & 0xFF, r = stored & 0xFF;
    const u32 out_r = untextured ? r : scale(r), out_g = untextured ? g : scale(g), out_b = untextured ? b : scale(b);
    return scale(a) << 24 | out_r << 16 | out_g << 8 | out_b;
}

namespace {

// What the packed reader of a kind reads: the stream element sizes (stream 0 first), the
// one-stream kind whose layout stream 0 gets, and where a two-stream kind's second texture
// pair comes from (the extra stream, or the upper half of a 16-byte texture stream).
struct PackedLayout {
    u32 base;
    u32 streams;
    u32 size[6];
    int pair_stream;        // -1 none
    u32 pair_offset;        // within that stream's element
};

// Kind 29 shows the split: of each 16-byte element of stream 2 the first 8 bytes go to the main
// vertex and the 8 at offset 8 to the second stream. Kinds 37, 38, 46 and 47 have no entry, so
// packed parts of these kinds are refused.
bool packedLayout(u32 kind, PackedLayout& l) {
    switch (kind) {
    case 1: l = {1, 3, {12, 12, 8}, -1, 0}; return true;
    case 29: l = {1, 3, {12, 12, 16}, 2, 8}; return true;
    case 2: l = {2, 3, {12, 4, 8}, -1, 0}; return true;
    case 28: l = {2, 3, {12, 4, 16}, 2, 8}; return true;
    case 7: l = {7, 3, {12, 12, 12}, -1, 0}; return true;
    case 30: l = {7, 4, {12, 12, 12, 8}, 3, 0}; return true;
    case 8: l = {8, 3, {12, 4, 12}, -1, 0}; return true;
    case 31: l = {8, 4, {12, 4, 12, 8}, 3, 0}; return true;
    case 13: l = {13, 5, {12, 12, 8, 16, 16}, -1, 0}; return true;
    case 34: l = {13, 6, {12, 12, 8, 16, 16, 8}, 5, 0}; return true;
    case 14: l = {14, 5, {12, 4, 8, 16, 16}, -1, 0}; return true;
    case 35: l = {14, 6, {12, 4, 8, 16, 16, 8}, 5, 0}; return true;
    default: return false;
    }
}

// The pointers lead straight into the body, so a chunk is usable only while the body is.
struct Chunk {
    const u8* stream[6];
    u32 count;
};

// Writes vertex i of a chunk in the kind's layout.
void emitVertex(const PackedLayout& l, const Chunk& c, u32 i, bool untextured, u8* main, u8* second) {
    const auto at = [&](u32 s) { return c.stream[s] + u64(i) * l.size[s]; };
    // Meaningful only for bases 2, 8 and 14, whose stream 1 holds 4-byte colours; the other bases
    // have 12-byte elements there.
    const auto colour = [&]() {
        const u32 stored = readField<u32>(at(1));
        return packedColour(stored, untextured);
    };
    // Packs four 32-bit indices into one word, the first in the lowest byte: 1, 2, 3, 4 give
    // 0x04030201. Only bases 13 and 14 have them in stream 4.
    const auto bones = [&]() {
        u32 packed = 0;
        for (u32 k = 0; k < 4; ++k) packed |= (readField<u32>(at(4) + 4 * k) & 0xFF) << (8 * k);
        return packed;
    };
    const u32 zero = 0;
    u8* o = main;
    // Moves o along, so the order of the calls is the layout. The sizes of a case must add up to
    // the kind's main stride, or vertices would overlap the next slot and the last would leave the
    // buffer.
    const auto put = [&](const void* src, u32 n) {
        std::memcpy(o, src, n);
        o += n;
    };
    put(at(0), 12);  // position
    switch (l.base) {
    case 1:
        put(at(1), 12);
        put(at(2), 8);
        break;
    case 2: {
        // The colour lands at byte 16 with a zero word on either side, 32 bytes in all. This c
        // hides the chunk's name, but the lambdas still use the chunk.
        const u32 c = colour();
        put(&zero, 4);
        put(&c, 4);
        put(&zero, 4);
        put(at(2), 8);
        break;
    }
    case 7:
        put(at(1), 12);
        put(at(2), 12);
        break;
    case 8: {
        const u32 c = colour();
        put(&zero, 4);
        put(&c, 4);
        put(&zero, 4);
        put(at(2), 12);
        break;
    }
    case 13: {
        // The packed indices go in front of the 16 bytes of stream 3, although their stream
        // follows it in the chunk. The vertex comes to 52 bytes.
        const u32 b = bones();
        put(at(1), 12);
        put(at(2), 8);
        put(&b, 4);
        put(at(3), 16);
        break;
    }
    case 14: {
        // Here the colour follows the position directly, at byte 12, with a single zero word
        // behind it, unlike bases 2 and 8. The vertex comes to 48 bytes.
        const u32 c = colour(), b = bones();
        put(&c, 4);
        put(&zero, 4);
        put(at(2), 8);
        put(&b, 4);
        put(at(3), 16);
        break;
    }
    }
    if (second && l.pair_stream >= 0) std::memcpy(second, at(u32(l.pair_stream)) + l.pair_offset, 8);
}

}  // namespace

// Sets count, main and second only after every chunk has passed, so a failure leaves part as it
// was.
s32 decodePacked(const DataBody& body, u32 stored, u32 kind, bool untextured, PartSource& part) {
    PackedLayout l;
    if (!packedLayout(kind, l)) return DRAW_ERR_CANNOT_RUN;  // no packed reader for the kind
    const u8* block = body.record(stored, kPackedBlockHeader);
    if (!block) return DRAW_ERR_CANNOT_RUN;
    const u8* const end = body.bytes() + body.size();
    std::vector<Chunk> chunks;
    const u8* header = block + kPackedBlockHeader;
    for (;;) {
        // Makes sure the words read from the header lie inside the body, before the chunk's own
        // length is known.
        if (end - header < s64(kChunkStreams)) return DRAW_ERR_CANNOT_RUN;
        const u32 word = readField<u32>(header);
        const u32 kind_bits = chunkKind(word);
        if (kind_bits != kChunkMore && kind_bits != kChunkLast) return DRAW_ERR_CANNOT_RUN;
        // The length counts 16-byte units after the first 16 bytes: 5 gives 96. An accepted extent
        // is at least kChunkStreams, so the walk moves forward and ends.
        const u64 extent = 16 + u64(chunkLength(word)) * 16;
        if (u64(end - header) < extent || extent < kChunkStreams) return DRAW_ERR_CANNOT_RUN;
        Chunk c{};
        c.count = readField<u32>(header + 4 * kChunkCountWord) & 0x7FFF;
        u64 at = kChunkStreams;  // from the chunk's header; every stream must end inside the chunk
        for (u32 s = 0; s < l.streams; ++s) {
            const u64 bytes = u64(c.count) * l.size[s];
            if (at + bytes > extent) return DRAW_ERR_CANNOT_RUN;
            c.stream[s] = header + at;
            at += bytes + streamGapAfter(s);
        }
        // Empty chunks are dropped here because the joins below use vertex n - 1. The test for the
        // last chunk comes afterwards so that its vertices are kept.
        if (c.count) chunks.push_back(c);
        if (kind_bits == kChunkLast) break;
        header += extent;
    }
    // One strip: each chunk after the first starts with its first vertex again; each chunk but
    // the last ends with its last vertex again, twice when its count is odd (the winding stays).
    struct Ref { u32 chunk, vertex; };
    // Chunks of 3 and 4 vertices give 0 1 2 2 2, then 0 0 1 2 3: ten entries. The second chunk's
    // own run starts at position 6; such runs start at even positions, which preserves the
    // winding.
    std::vector<Ref> order;
    for (u32 k = 0; k < chunks.size(); ++k) {
        const u32 n = chunks[k].count;
        if (k > 0) order.push_back({k, 0});
        for (u32 i = 0; i < n; ++i) order.push_back({k, i});
        if (k + 1 < chunks.size()) {
            order.push_back({k, n - 1});
            if (n & 1) order.push_back({k, n - 1});
        }
    }
    const u32 stride = kindMainStride(kind);
    const bool two = isTwoStreamKind(kind);
    part.count = u32(order.size());
    part.main.assign(u64(part.count) * stride, 0);
    part.second.assign(two ? u64(part.count) * 8 : 0, 0);
    for (u32 v = 0; v < part.count; ++v)
        emitVertex(l, chunks[order[v].chunk], order[v].vertex, untextured, part.main.data() + u64(v) * stride,
                   two ? part.second.data() + u64(v) * 8 : nullptr);
    return 0;
}

// Replaces the contents of parts, one entry per file part. A mesh without parts succeeds with an
// empty vector; after an error parts may be partly filled.
s32 parseMesh(const DataBody& body, u32 stored, u32 envelope, std::vector<PartSource>& parts) {
    MeshRecord mesh{};
    if (!body.copy(stored, mesh)) return DRAW_ERR_CANNOT_RUN;
    const u8* descriptors = nullptr;
    const u8* data = nullptr;
    if (mesh.part_count) {
        descriptors = body.record(mesh.descriptors, u64(mesh.part_count) * sizeof(PartDescriptorRecord));
        data = body.record(mesh.part_data, u64(mesh.part_count) * sizeof(PartDataRecord));
        if (!descriptors || !data) return DRAW_ERR_CANNOT_RUN;
    }
    parts.assign(mesh.part_count, PartSource{});
    for (u32 i = 0; i < mesh.part_count; ++i) {
        PartDescriptorRecord d;
        PartDataRecord pd;
        std::memcpy(&d, descriptors + u64(i) * sizeof d, sizeof d);
        std::memcpy(&pd, data + u64(i) * sizeof pd, sizeof pd);
        PartSource& p = parts[i];
        p.colour = d.colour;
        // A shininess of 0 is replaced by 32 only when material flag 0x20 is set; otherwise the 0
        // stays.
        p.shininess = d.shininess == 0.0f && (d.material_flags & 0x20) ? 32.0f : d.shininess;
        p.material_flags = d.material_flags;
        if (d.texture_count) {
            const u8* pairs = body.record(d.textures, u64(d.texture_count) * sizeof(TexturePairRecord));
            if (!pairs) return DRAW_ERR_CANNOT_RUN;
            p.textures.resize(d.texture_count);
            for (u32 t = 0; t < d.texture_count; ++t)
                p.textures[t] = {readField<u32>(pairs + 8 * u64(t)), readField<u32>(pairs + 8 * u64(t) + 4)};
        }
        // A part with more than one texture always takes its second set through stream 1.
        p.flags = pd.flags | (d.texture_count > 1 ? kPartSecondStream : 0);
        // Uses p.flags, not pd.flags: an object without an envelope and two textures gets kind 28
        // or 29 even if the file did not ask for a second stream.
        p.kind = partVertexKind(envelope, p.flags, d.texture_count);
        p.primitive = (p.flags & kPartStrip) ? 5 : 4;
        if (body.string(pd.name, nullptr) == DataBody::kBad) return DRAW_ERR_CANNOT_RUN;
        const bool untextured = d.texture_count == 0;
        // The decoder takes the count from the chunks, so pd.vertex_count plays no part for packed
        // parts.
        if (p.flags & kPartPacked) {
            if (const s32 r = decodePacked(body, pd.vertices, p.kind, untextured, p)) return r;
            continue;
        }
        const u32 stride = kindMainStride(p.kind);
        if (stride == 0) {
            p.kind = 0;  // nothing the library can draw: the part stays empty
            continue;
        }
        p.count = pd.vertex_count;
        // A part with no vertices is valid, and its vertex offset is not looked at.
        if (p.count == 0) continue;
        const u8* vertices = body.record(pd.vertices, u64(p.count) * stride);
        if (!vertices) return DRAW_ERR_CANNOT_RUN;
        p.main.assign(vertices, vertices + u64(p.count) * stride);
        if (isTwoStreamKind(p.kind)) {
            const u8* second = nullptr;
            // Only a bad reference fails. In the other cases second ends up with exactly count
            // pairs, so both streams have the same length.
            const DataBody::Resolve r = body.resolve(pd.second, u64(p.count) * 8, &second);
            if (r == DataBody::kBad) return DRAW_ERR_CANNOT_RUN;
            // A part made two-stream by its texture count may have no second set in the file.
            if (r == DataBody::kOk) p.second.assign(second, second + u64(p.count) * 8);
            else p.second.assign(u64(p.count) * 8, 0);
        }
    }
    return 0;
}
