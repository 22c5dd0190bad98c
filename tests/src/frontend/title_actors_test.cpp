// The title figure's part walk over model data: each part number reaches its own chunk (the
// order table plus the two leading chunks), a hide keeps the chunk's visibility and a show puts
// it back; a walk that cannot reach its chunk (the list ends, the buffer ends, a chunk that is
// not a part, a size that jumps out) changes nothing, nor does a part number past the table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../../tools/content/title_pack.h"
#include "model_data.h"
#include "title_scene.h"

namespace {

using Bytes = std::vector<u8>;

Bytes figure_bytes() { return wqcontent::writeModel(wqcontent::titleFigure()); }

// Offset of chunk i of a well-formed model.
u32 chunk_at(Bytes& data, u32 i) {
    model_part_header* p = model_first_part(data.data());
    for (u32 k = 0; p && k < i; ++k) p = model_next_part(p);
    EXPECT_NE(p, nullptr) << "chunk " << i;
    return p ? u32(reinterpret_cast<u8*>(p) - data.data()) : 0;
}

f32 visibility(Bytes& data, u32 chunk) {
    f32 v;
    std::memcpy(&v, data.data() + chunk_at(data, chunk) + title_part_visibility_offset, sizeof v);
    return v;
}

TEST(TitleFigurePartWalk, EachPartHidesAndShowsItsOwnChunkOnly) {
    Bytes data = figure_bytes();
    ASSERT_EQ(model_data_validate(data.data(), data.size(), nullptr, 0, 0), model_ok);
    ASSERT_EQ(chunk_at(data, title_figure_chunks - 1) != 0, true);
    const Bytes original = data;
    for (u32 n = 0; n < title_figure_parts; ++n) {
        const u32 chunk = title_figure_part_order[n] + 2;
        const f32 radius = visibility(data, chunk);
        ASSERT_GT(radius, 0.0f);
        ASSERT_EQ(title_figure_part_show(data.data(), u32(data.size()), n, 0), 1u) << n;
        EXPECT_EQ(visibility(data, chunk), -1.0f) << n;
        EXPECT_EQ(title_figure_part_saved[n], radius) << n;
        for (u32 other = 0; other < title_figure_chunks; ++other)
            if (other != chunk) EXPECT_GT(visibility(data, other), 0.0f) << "part " << n << " touched chunk " << other;
        ASSERT_EQ(title_figure_part_show(data.data(), u32(data.size()), n, 1), 1u) << n;
        EXPECT_EQ(data, original) << "a show puts back exactly what the hide took, part " << n;
    }
}

struct BadWalk {
    const char* what;
    void (*damage)(Bytes& data);   // null: the figure as it is
    u32 n;
};

void put_u32(Bytes& data, u32 at, u32 v) { std::memcpy(data.data() + at, &v, sizeof v); }

const BadWalk kBadWalks[] = {
    { "a part number of 10", nullptr, 10 },
    { "a part number far past the table", nullptr, 0xFFFFFFFFu },
    // Part 9 is chunk 2, part 8 chunk 11 (the last).
    { "the list ends before the chunk", [](Bytes& d) { put_u32(d, chunk_at(d, 5), 0); }, 8 },
    { "a chunk that is not a part", [](Bytes& d) { put_u32(d, chunk_at(d, 1), 0x00000001u); }, 9 },
    { "the buffer ends inside the list", [](Bytes& d) { d.resize(chunk_at(d, 9) + 40); }, 8 },
    { "the buffer ends inside the chunk's header", [](Bytes& d) { d.resize(chunk_at(d, 11) + 20); }, 8 },
    { "a size that jumps past the buffer",
      [](Bytes& d) { put_u32(d, chunk_at(d, 3) + u32(offsetof(model_part_header, size)), 0xFFFFFFF0u); }, 8 },
    { "a size that would wrap a 32-bit offset",
      [](Bytes& d) { put_u32(d, chunk_at(d, 0) + u32(offsetof(model_part_header, size)), 0xFFFFFFA0u); }, 9 },
};

TEST(TitleFigurePartWalk, AWalkThatCannotReachItsChunkChangesNothing) {
    for (const BadWalk& c : kBadWalks) {
        Bytes data = figure_bytes();
        if (c.damage) c.damage(data);
        const Bytes before = data;
        const u32 kept = c.n < title_figure_parts ? c.n : 0;
        title_figure_part_saved[kept] = 123.0f;
        for (u32 show : { 0u, 1u }) {
            EXPECT_EQ(title_figure_part_show(data.data(), u32(data.size()), c.n, show), 0u) << c.what << ", show " << show;
            EXPECT_EQ(data, before) << c.what << ", show " << show;
            EXPECT_EQ(title_figure_part_saved[kept], 123.0f) << c.what;
        }
    }
    EXPECT_EQ(title_figure_part_show(nullptr, 4096, 0, 0), 0u) << "no model loaded";
}

} // namespace
