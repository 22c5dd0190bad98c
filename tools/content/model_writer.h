// Writer of the game's model data (the layout of src/framework/models/model_data.h), model packs and
// texture files. Used by the data-pack generator, the tests and the benchmarks; not part of the
// game.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "../fixtures/hab_writer.h"
#include "lz_packer.h"
#include "model_data.h"
#include "model_pack_format.h"

namespace wqcontent {

// Pass words of the kinds the content uses.
constexpr std::uint32_t kPassLessEqualWord1 = 0x80000000u;     // depth index 4: less-equal
constexpr std::uint32_t kPassOpaqueWord2 = 0x20880000u;        // source one, destination zero, fog off, class 1
constexpr std::uint32_t kPassTranslucentWord2 = 0x94900000u;   // source alpha over inverse source alpha, fog off, class 2

struct ModelVertex {
    float x, y, z, nx, ny, nz, u, v;
};

struct ModelBlock {
    std::uint32_t flags = model_block_triangles;   // cull index in bits 0-1, a size bit, packed 0x20
    std::vector<ModelVertex> vertices;              // strip: in strip order; triangles: 3 each
};

struct ModelPart {
    std::uint32_t pass[4] = { 0x80000000u, kPassLessEqualWord1, kPassOpaqueWord2, 0 };
    float sphere[4] = { 0, 0, 0, 1 };
    std::uint32_t texture = model_texture_none;   // a record index of the group's table
    std::uint32_t second_colour = 0xFFFFFFFFu;
    float colour[4] = { 1, 1, 1, 1 };              // alpha, red, green, blue
    std::vector<ModelBlock> blocks;
};

struct ModelPlan {
    std::uint32_t flags = 0;
    float bounds[4] = { 0, 0, 0, 1 };
    std::vector<ModelPart> parts;
};


// The first word of a whole vertex has its lowest bit set: x is nudged by one unit in the last
// place at most.
WQ_CONTENT float markedWhole(float x) {
    std::uint32_t bits;
    std::memcpy(&bits, &x, 4);
    bits |= 1u;
    std::memcpy(&x, &bits, 4);
    return x;
}

WQ_CONTENT void putF32(std::vector<std::uint8_t>& b, std::size_t at, float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    wqfix::putLe32(b, at, bits);
}

WQ_CONTENT void appendVertex(std::vector<std::uint8_t>& out, const ModelVertex& v) {
    const std::size_t at = out.size();
    out.resize(at + sizeof(model_vertex));
    const float f[8] = { markedWhole(v.x), v.y, v.z, v.nx, v.ny, v.nz, v.u, v.v };
    for (int i = 0; i < 8; ++i) putF32(out, at + 4 * i, f[i]);
}

WQ_CONTENT std::int32_t blockCount(const ModelBlock& b) {
    const auto n = static_cast<std::int32_t>(b.vertices.size());
    if (b.flags & model_block_strip) return n;
    if (b.flags & model_block_triangles) return n / 3;
    if (b.flags & model_block_quads) return n / 4;
    return n;
}

// The model's bytes. Packed blocks share repeated vertices: a vertex equal to one already
// written whole (anywhere earlier in the model) becomes an 8-byte back reference to it.
WQ_CONTENT std::vector<std::uint8_t> writeModel(const ModelPlan& plan) {
    std::vector<std::uint8_t> out(sizeof(model_header), 0);
    struct Written {
        ModelVertex v;
        std::size_t at;
    };
    std::vector<Written> whole;
    auto same = [](const ModelVertex& a, const ModelVertex& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (const ModelPart& part : plan.parts) {
        const std::size_t header_at = out.size();
        out.resize(header_at + sizeof(model_part_header), 0);
        for (int i = 0; i < 4; ++i) wqfix::putLe32(out, header_at + 4 * i, part.pass[i]);
        for (int i = 0; i < 4; ++i) putF32(out, header_at + 16 + 4 * i, part.sphere[i]);
        wqfix::putLe32(out, header_at + 32, part.texture);
        wqfix::putLe32(out, header_at + 36, part.second_colour);
        for (int i = 0; i < 4; ++i) putF32(out, header_at + 44 + 4 * i, part.colour[i]);
        for (const ModelBlock& block : part.blocks) {
            const std::size_t at = out.size();
            out.resize(at + sizeof(model_block_header));
            wqfix::putLe32(out, at, block.flags);
            wqfix::putLe32(out, at + 4, static_cast<std::uint32_t>(blockCount(block)));
            for (const ModelVertex& v : block.vertices) {
                const Written* earlier = nullptr;
                if (block.flags & model_block_packed)
                    for (const Written& w : whole)
                        if (same(w.v, v)) earlier = &w;
                if (earlier) {
                    const std::size_t ref_at = out.size();
                    out.resize(ref_at + sizeof(model_vertex_reference));
                    wqfix::putLe32(out, ref_at, 0);
                    const auto offset = static_cast<std::int64_t>(earlier->at) - static_cast<std::int64_t>(ref_at + 8);
                    wqfix::putLe32(out, ref_at + 4, static_cast<std::uint32_t>(static_cast<std::int32_t>(offset)));
                } else {
                    whole.push_back({ v, out.size() });
                    appendVertex(out, v);
                }
            }
        }
        wqfix::putLe32(out, header_at + 76, static_cast<std::uint32_t>(out.size() - header_at - sizeof(model_part_header)));
    }
    const std::size_t end_at = out.size();
    out.resize(end_at + 4, 0);   // the zero word that ends the parts
    wqfix::putLe32(out, 0, static_cast<std::uint32_t>(out.size()));
    wqfix::putLe32(out, 4, plan.flags);
    for (int i = 0; i < 4; ++i) putF32(out, 8 + 4 * i, plan.bounds[i]);
    return out;
}

// A model pack (model_pack_format.h): a directory of one entry per model and one more giving
// the end, then the models, each on a model_pack_alignment boundary with its data at its start.
// A model whose flag in `hierarchy` is set is marked as a hierarchy (its bytes as given).
WQ_CONTENT std::vector<std::uint8_t> writeModelPack(const std::vector<std::vector<std::uint8_t>>& models,
                                                const std::vector<bool>& hierarchy = {}) {
    constexpr std::size_t align = model_pack_alignment;
    const std::size_t directory = (models.size() + 1) * sizeof(model_pack_entry);
    std::vector<std::uint8_t> out((directory + align - 1) & ~(align - 1), 0);
    for (std::size_t i = 0; i < models.size(); ++i) {
        const std::size_t at = out.size();
        const bool tree = i < hierarchy.size() && hierarchy[i];
        wqfix::putLe32(out, i * sizeof(model_pack_entry), static_cast<std::uint32_t>(at) | (tree ? model_pack_hierarchy_bit : 0u));
        wqfix::putLe32(out, i * sizeof(model_pack_entry) + 4, static_cast<std::uint32_t>(at));
        out.insert(out.end(), models[i].begin(), models[i].end());
        out.resize((out.size() + align - 1) & ~(align - 1), 0);
    }
    wqfix::putLe32(out, models.size() * sizeof(model_pack_entry), static_cast<std::uint32_t>(out.size()));
    wqfix::putLe32(out, models.size() * sizeof(model_pack_entry) + 4, static_cast<std::uint32_t>(out.size()));
    return out;
}

// 16-bit R5G6B5 texel from 8-bit channels.
WQ_CONTENT std::uint16_t rgb565(unsigned r, unsigned g, unsigned b) {
    return static_cast<std::uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

}  // namespace wqcontent
