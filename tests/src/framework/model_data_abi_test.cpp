// Model data checked once at registration: the project's own models pass, and each kind of
// damage is refused with its own fault. Fixtures come from the data-pack writer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "../../../tools/content/model_pack.h"
#include "frame_present.h"
#include "lz_stream.h"
#include "model_content.h"
#include "model_data.h"

namespace {

constexpr u32 kEntries = 12000;

// A model's bytes in a 4-aligned buffer that the test may damage.
struct Bytes {
    std::vector<u32> words;
    u32 size = 0;
    explicit Bytes(const std::vector<u8>& b) : words((b.size() + 3) / 4 + 1, 0), size(u32(b.size())) {
        std::memcpy(words.data(), b.data(), b.size());
    }
    u8* data() { return reinterpret_cast<u8*>(words.data()); }
    void put(u64 at, u32 v) { std::memcpy(data() + at, &v, 4); }
    u32 get(u64 at) const {
        u32 v;
        std::memcpy(&v, reinterpret_cast<const u8*>(words.data()) + at, 4);
        return v;
    }
    s32 validate(u32 records = model_content_texture_count, u32 entries = kEntries) {
        return model_data_validate(data(), size, model_content_textures, records, entries);
    }
};

constexpr u64 kFirstPart = model_parts_offset;
constexpr u64 kFirstBlock = kFirstPart + sizeof(model_part_header);

TEST(ModelData, TheProjectsModelsPass) {
    for (const auto& model : wqcontent::contentModels()) EXPECT_EQ(Bytes(model).validate(), model_ok);
    EXPECT_EQ(Bytes(wqcontent::writeModel(wqcontent::generatedFigure(40))).validate(), model_ok);
}

TEST(ModelData, VertexCountsBySizeBit) {
    struct Case { u32 flags; s32 count; s64 vertices; };
    const Case cases[] = { { 0x8, 5, 15 }, { 0x10, 5, 5 }, { 0x18, 5, 5 }, { 0x4, 2, 8 }, { 0x0, 7, 7 },
                           { 0x8, -1, -1 }, { 0x10, 0, 0 } };
    for (const Case& c : cases) EXPECT_EQ(model_block_vertex_count(c.flags, c.count), c.vertices) << c.flags;
    EXPECT_EQ(model_block_cull_value(0), 1u);
    EXPECT_EQ(model_block_cull_value(1), 1u);
    EXPECT_EQ(model_block_cull_value(2), 3u);
    EXPECT_EQ(model_block_cull_value(0x13), 2u);
}

// One damaged model per fault: the ground tile (one part, one 4-vertex strip) or the box
// (one part, a packed triangle list).
TEST(ModelData, DamageIsRefused) {
    const std::vector<u8> tile = wqcontent::writeModel(wqcontent::groundTile());
    const std::vector<u8> box = wqcontent::writeModel(wqcontent::boxProp());
    struct Case {
        const char* what;
        const std::vector<u8>* model;
        void (*damage)(Bytes&);
        s32 fault;
    };
    const Case cases[] = {
        { "size word past the buffer", &tile, [](Bytes& b) { b.put(0, b.size + 4); }, model_error_size },
        { "size word below a header", &tile, [](Bytes& b) { b.put(0, 20); }, model_error_size },
        { "buffer shorter than the header", &tile, [](Bytes& b) { b.size = 16; }, model_error_size },
        { "part size past the model", &tile, [](Bytes& b) { b.put(kFirstPart + 76, b.get(kFirstPart + 76) + 64); }, model_error_part },
        { "chain without its zero word", &tile, [](Bytes& b) { b.put(b.size - 4, 0x1234); }, model_error_chain },
        { "a positive part header", &tile, [](Bytes& b) { b.put(kFirstPart, 0x10); }, model_error_chain },
        { "a strip of 3001 vertices", &tile, [](Bytes& b) { b.put(kFirstBlock + 4, 3001); }, model_error_vertices },
        { "a strip one vertex past its part", &tile, [](Bytes& b) { b.put(kFirstBlock + 4, 5); }, model_error_block },
        { "a triangle count past its part", &box, [](Bytes& b) { b.put(kFirstBlock + 4, 13); }, model_error_block },
        { "a record index past the table", &tile, [](Bytes& b) { b.put(kFirstPart + 32, 3); }, model_error_texture },
        { "a negative count ends the blocks", &tile, [](Bytes& b) { b.put(kFirstBlock + 4, u32(-1)); }, model_ok },
        { "a resolved reference is not a record index", &tile, [](Bytes& b) { b.put(kFirstPart + 32, 0x40000000u | 11999); }, model_ok },
    };
    for (const Case& c : cases) {
        Bytes b(*c.model);
        c.damage(b);
        EXPECT_EQ(b.validate(), c.fault) << c.what << ": " << model_error_text(b.validate());
    }
    // A record whose entry lies past the texture table.
    EXPECT_EQ(Bytes(tile).validate(model_content_texture_count, 6000), model_error_texture);
    // A model that does not start on a word boundary.
    std::vector<u8> shifted(tile.size() + 1);
    std::memcpy(shifted.data() + 1, tile.data(), tile.size());
    EXPECT_EQ(model_data_validate(shifted.data() + 1, tile.size(), model_content_textures, 3, kEntries), model_error_size);
}

// The box's packed stream: the first reference, pointed forward or before the parts, or at
// the middle of a vertex, is refused.
TEST(ModelData, PackedReferencesMustReachAnEarlierWholeVertex) {
    Bytes good(wqcontent::writeModel(wqcontent::boxProp()));
    u64 ref = kFirstBlock + 8;
    while (good.get(ref) & 1) ref += sizeof(model_vertex);
    ASSERT_LT(ref, good.size) << "the box shares vertices";
    const s32 offset = s32(good.get(ref + 4));
    ASSERT_LT(offset, 0);
    const s32 damaged[] = { 8, -s32(ref + 8), -s32(ref + 8) + 4, offset + 4, -16 };
    for (s32 bad : damaged) {
        Bytes b = good;
        b.put(ref + 4, u32(bad));
        EXPECT_EQ(b.validate(), model_error_reference) << bad;
    }
    // The gathered stream equals the vertices as written: six faces of two triangles.
    model_vertex out[36];
    const s64 end = render_gather_vertices(out, 36, good.data(), good.size, u32(kFirstBlock + 8), 36);
    ASSERT_GT(end, 0);
    EXPECT_EQ(u64(end), good.size - 4) << "the stream ends where the zero word starts";
    for (int face = 0; face < 6; ++face) {
        EXPECT_EQ(0, std::memcmp(&out[face * 6 + 2], &out[face * 6 + 3], sizeof(model_vertex))) << face;
        EXPECT_EQ(0, std::memcmp(&out[face * 6 + 1], &out[face * 6 + 4], sizeof(model_vertex))) << face;
    }
}

// The pack the data pack puts in "POL.HAB": a directory with one more entry than models, each
// model on a word boundary and valid; and the texture file of their pictures.
TEST(ModelData, TheDataPacksModelsUnpackValid) {
    const auto allocate = [](u32 size) -> void* { return std::malloc(size); };
    const auto release = [](void* block) { std::free(block); };
    const wqfix::HabItemInput item = wqcontent::contentModelPackItem();
    EXPECT_STREQ(item.name.c_str(), model_content_pack_name);
    u32 size = 0;
    u8* pack = static_cast<u8*>(lz_unpack_item(item.data.data(), u32(item.data.size()), &size, allocate, release));
    ASSERT_NE(pack, nullptr);
    u32 directory[2 * (model_content_count + 1)];
    ASSERT_GE(size, sizeof directory);
    std::memcpy(directory, pack, sizeof directory);
    for (u32 i = 0; i < model_content_count; ++i) {
        const u32 start = directory[2 * i] & 0x7FFFFFFF, next = directory[2 * i + 2] & 0x7FFFFFFF;
        ASSERT_LE(next, size);
        ASSERT_EQ(directory[2 * i + 1] % 4, 0u);
        EXPECT_EQ(model_data_validate(pack + directory[2 * i + 1], next - start, model_content_textures,
                                      model_content_texture_count, kEntries),
                  model_ok) << "model " << model_content_ids[i];
    }
    release(pack);
    const wqfix::HabItemInput textures = wqcontent::contentTextureItem();
    u8* texels = static_cast<u8*>(lz_unpack_item(textures.data.data(), u32(textures.data.size()), &size, allocate, release));
    ASSERT_NE(texels, nullptr);
    EXPECT_EQ(size, model_content_texture_bytes);
    release(texels);
}

TEST(ModelData, PartWalkFollowsSizes) {
    Bytes figure(wqcontent::writeModel(wqcontent::lowPolyFigure()));
    ASSERT_EQ(figure.validate(), model_ok);
    int parts = 0;
    for (model_part_header* p = model_first_part(figure.data()); p; p = model_next_part(p)) ++parts;
    EXPECT_EQ(parts, 6);
    EXPECT_EQ(model_size(figure.data()), figure.size);
}

} // namespace
