// Writer of attachment-channel data (the layout of src/framework/models/model_channel_format.h) and a
// finder of the whole vertices of written model data, whose offsets the channel's target lists
// hold. Used by the data-pack generator and the tests; not part of the game.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "../fixtures/hab_writer.h"
#include "model_channel_format.h"
#include "model_data.h"

namespace wqcontent {

struct ChannelPlan {
    std::int16_t a = 0;                              // 2a bytes before each record's target list
    std::int16_t b = 2;                              // words of each list, terminator included
    std::uint32_t keys = 0;                          // 20-byte keys (zero-filled)
    std::vector<std::vector<std::uint32_t>> frames;  // per key frame: model-data offsets of its vertices
};

// The channel's bytes: header, key block, target block. A frame's list that is longer than
// b - 1 offsets is cut (the terminator always fits).
WQ_CONTENT std::vector<std::uint8_t> writeChannel(const ChannelPlan& plan) {
    const std::uint32_t a = plan.a > 0 ? std::uint32_t(plan.a) : 0u;
    const std::uint32_t b = plan.b > 0 ? std::uint32_t(plan.b) : 0u;
    const std::uint32_t stride = 2 * a + 4 * b;
    const std::uint32_t key_size = plan.keys * model_channel_key_bytes;
    const std::uint32_t target_size = stride * std::uint32_t(plan.frames.size());
    std::vector<std::uint8_t> out(sizeof(model_channel_header) + key_size + target_size, 0);
    wqfix::putLe32(out, 4, sizeof(model_channel_header));
    wqfix::putLe32(out, 8, key_size);
    wqfix::putLe32(out, 12, sizeof(model_channel_header) + key_size);
    wqfix::putLe32(out, 16, target_size);
    out[20] = std::uint8_t(plan.a), out[21] = std::uint8_t(std::uint16_t(plan.a) >> 8);
    out[22] = std::uint8_t(plan.b), out[23] = std::uint8_t(std::uint16_t(plan.b) >> 8);
    for (std::size_t f = 0; f < plan.frames.size() && b > 0; ++f) {
        const std::size_t list = sizeof(model_channel_header) + key_size + f * stride + 2 * a;
        std::uint32_t w = 0;
        for (; w < plan.frames[f].size() && w + 1 < b; ++w) wqfix::putLe32(out, list + 4 * w, plan.frames[f][w]);
        wqfix::putLe32(out, list + 4 * w, model_channel_list_end);
    }
    return out;
}

// Offsets of the whole vertices of model data (writeModel's output), in walk order.
WQ_CONTENT std::vector<std::uint32_t> modelWholeVertexOffsets(const std::vector<std::uint8_t>& model) {
    std::vector<std::uint32_t> out;
    auto rd = [&](std::size_t at) {
        std::uint32_t v = 0;
        if (at + 4 <= model.size()) std::memcpy(&v, &model[at], 4);
        return v;
    };
    std::size_t at = sizeof(model_header);
    while (at + sizeof(model_part_header) <= model.size() && (rd(at) & model_part_marker)) {
        const std::size_t end = at + sizeof(model_part_header) + (rd(at + 76) & ~3u);
        std::size_t p = at + sizeof(model_part_header);
        while (p + sizeof(model_block_header) <= end) {
            const std::uint32_t flags = rd(p);
            const std::int64_t n = model_block_vertex_count(flags, std::int32_t(rd(p + 4)));
            p += sizeof(model_block_header);
            if (n < 0) break;
            for (std::int64_t i = 0; i < n && p < end; ++i) {
                if ((flags & model_block_packed) && (rd(p) & 1) == 0) {
                    p += sizeof(model_vertex_reference);
                    continue;
                }
                out.push_back(std::uint32_t(p));
                p += sizeof(model_vertex);
            }
        }
        at = end;
    }
    return out;
}

} // namespace wqcontent
