// The bounded walk over a model's parts and vertices that the scenery props edit through: it
// visits what a sound model holds, and on damaged words it stops inside the model (the buffers
// here are exactly the model's size, so a read past it is caught by the address sanitizer).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "../../../tools/content/model_writer.h"
#include "model_vertex_walk.h"
#include "wq_math.h"

namespace {

// Two parts: three whole vertices in a triangle block, then a packed strip whose fourth vertex
// repeats the first (a back reference) and a negative-count block after it in the first part.
std::vector<u8> sound_model() {
    wqcontent::ModelPlan plan;
    wqcontent::ModelPart a;
    wqcontent::ModelBlock tri;
    tri.vertices = { { 1, 0, 0, 0, 0, 1, 0, 0 }, { 2, 0, 0, 0, 0, 1, 1, 0 }, { 3, 1, 0, 0, 0, 1, 0, 1 } };
    a.blocks.push_back(tri);
    wqcontent::ModelPart b;
    wqcontent::ModelBlock strip;
    strip.flags = model_block_strip | model_block_packed;
    strip.vertices = { { 4, 0, 0, 0, 0, 1, 0, 0 }, { 5, 0, 0, 0, 0, 1, 0, 0 }, { 6, 0, 0, 0, 0, 1, 0, 0 },
                       { 4, 0, 0, 0, 0, 1, 0, 0 } };
    b.blocks.push_back(strip);
    plan.parts = { a, b };
    return wqcontent::writeModel(plan);
}

constexpr u32 kWhole = 6;                       // 3 + 3; the reference is not a whole vertex
constexpr u32 kPart0 = sizeof(model_header);
constexpr u32 kPart0Blocks = kPart0 + sizeof(model_part_header);
constexpr u32 kPart1 = kPart0Blocks + sizeof(model_block_header) + 3 * sizeof(model_vertex);

struct Seen {
    u32 parts = 0;
    std::vector<f32> xs;
};
void count_part(model_part_header*, void* c) { ++static_cast<Seen*>(c)->parts; }
void note_vertex(model_vertex* v, void* c) { static_cast<Seen*>(c)->xs.push_back(std::floor(v->x)); }

// The walk over a copy of exactly `size` bytes of the model.
Seen walk(const std::vector<u8>& model, u32 size, u32* visited = nullptr) {
    std::unique_ptr<u8[]> exact(new u8[size]);
    std::memcpy(exact.get(), model.data(), std::min<size_t>(size, model.size()));
    Seen seen;
    const u32 n = model_vertex_walk(exact.get(), size, { count_part, note_vertex, &seen });
    if (visited) *visited = n;
    return seen;
}

void put(std::vector<u8>& m, u32 at, u32 word) { std::memcpy(m.data() + at, &word, sizeof word); }

TEST(ModelVertexWalk, VisitsEveryPartAndWholeVertexOfASoundModel) {
    const std::vector<u8> m = sound_model();
    ASSERT_EQ(model_data_validate(m.data(), m.size(), nullptr, 0, 0), model_ok);
    u32 visited = 0;
    const Seen s = walk(m, u32(m.size()), &visited);
    EXPECT_EQ(s.parts, 2u);
    EXPECT_EQ(visited, kWhole);
    EXPECT_EQ(s.xs, (std::vector<f32>{ 1, 2, 3, 4, 5, 6 }));
}

TEST(ModelVertexWalk, DamagedWordsEndTheWalkInsideTheModel) {
    const std::vector<u8> sound = sound_model();
    const u32 size = u32(sound.size());
    struct Case {
        const char* what;
        u32 at;          // a word to overwrite, or ~0u for none
        u32 word;
        u32 buffer;      // bytes handed to the walk
        u32 parts, whole;
    };
    const Case cases[] = {
        { "the first part's size runs past the model", kPart0 + 76, 0xFFFFFFF0u, size, 0, 0 },
        { "the second part's size runs past the model", kPart1 + 76, 0x7FFFFFFCu, size, 1, 3 },
        { "the buffer ends inside the second part", ~0u, 0, kPart1 + 100, 1, 3 },
        { "the size word is larger than the buffer", 0, 0xFFFFFFFFu, kPart1 + 100, 1, 3 },
        { "the size word ends the model inside its first part", 0, kPart0 + 90, size, 0, 0 },
        { "the buffer is shorter than a header", ~0u, 0, 20, 0, 0 },
        { "the second part lost its marker", kPart1, 0x00000001u, size, 1, 3 },
        { "the first part ends inside its last vertex", kPart0 + 76, 8 + 3 * 32 - 8, size, 1, 2 },
        { "a block's count is far beyond its part", kPart0Blocks + 4, 0x7FFFFFFFu, size, 2, 6 },
        { "a block's count is negative: the part's blocks end", kPart0Blocks + 4, 0x80000000u, size, 2, 3 },
        { "a part of no blocks: the next header is read after it (a block: the end)", kPart0 + 76, 0, size, 1, 0 },
    };
    for (const Case& c : cases) {
        std::vector<u8> m = sound;
        if (c.at != ~0u) put(m, c.at, c.word);
        const Seen s = walk(m, c.buffer);
        EXPECT_EQ(s.parts, c.parts) << c.what;
        EXPECT_EQ(s.xs.size(), c.whole) << c.what;
    }
}

TEST(ModelVertexWalk, RefusesWhatIsNoModelBuffer) {
    const std::vector<u8> m = sound_model();
    Seen s;
    const model_vertex_visitor v{ count_part, note_vertex, &s };
    EXPECT_EQ(model_vertex_walk(nullptr, 1000, v), 0u);
    std::vector<u8> shifted(m.size() + 4);
    std::memcpy(shifted.data() + 1, m.data(), m.size());
    EXPECT_EQ(model_vertex_walk(shifted.data() + 1, u32(m.size()), v), 0u);   // unaligned
    EXPECT_EQ(s.parts, 0u);
}

// Whatever a file's bytes say, the walk ends and reads nothing past the buffer.
TEST(ModelVertexWalk, RandomDamageNeverLeavesTheBuffer) {
    const std::vector<u8> sound = sound_model();
    wqRandomize(48);
    for (u32 round = 0; round < 3000; ++round) {
        std::vector<u8> m = sound;
        const u32 hits = 1 + u32(wqRand(0, 32767)) % 4;
        for (u32 h = 0; h < hits; ++h) {
            const u32 at = u32(wqRand(0, 32767)) % u32(m.size() / 4) * 4;
            const u32 word = u32(wqRand(0, 32767)) << 17 ^ u32(wqRand(0, 32767)) << 2 ^ u32(wqRand(0, 3));
            put(m, at, word);
        }
        const u32 buffer = round % 3 == 0 ? u32(wqRand(0, 32767)) % u32(m.size()) + 1 : u32(m.size());
        u32 visited = 0;
        const Seen s = walk(m, buffer, &visited);
        EXPECT_LE(visited, buffer / sizeof(model_vertex)) << round;
        EXPECT_EQ(visited, s.xs.size()) << round;
    }
}

} // namespace
