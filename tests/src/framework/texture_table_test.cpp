// The texture table over a recorded draw library: counted entries shared between picture
// groups and models, permanent entries, model texture references, and the sprite draw.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "../../../tools/content/model_pack.h"
#include "frame_present.h"
#include "model_content.h"
#include "render_queue.h"
#include "render_recorder.h"
#include "texture_table.h"
#include "wq_kernel.h"

namespace {

namespace rr = render_recorder;

// Valid entry numbers run from 0 to 63, so kEntries itself is the first number past the end; the
// bad-index test uses it for that. The model tests need entries above 6000 and bring a larger
// block of their own.
constexpr u32 kEntries = 64;
alignas(16) u8 g_block[tex_table_block_size(kEntries)];
alignas(16) u8 g_queue_block[render_queue_block_size];

// Two picture groups whose second records share entry 5; pixels are never read by the fake.
const picture_record kGroupA[2] = { { 8, 8, 0x901, 4, 0 }, { 16, 8, 0x901, 5, 128 } };
// The record fields, in order, are width, height, format, entry and byte offset into the pixel
// data. This record repeats the 16 x 8 size and entry 5 of kGroupA's second record but starts at
// offset 0 instead of 128.
const picture_record kGroupB[1] = { { 16, 8, 0x901, 5, 0 } };
// The contents do not matter, but the size does: it is passed along as the limit for record
// offsets, so offset 128 is inside the data and 4096 is past it.
const u8 kPixels[512] = {};

// gtest builds a new fixture for each test, so the recorder member exists before SetUp and until
// after TearDown. Table calls made in either of them therefore still run with the recorder
// present.
struct TextureTable : ::testing::Test {
    rr::Install recorder;
    void SetUp() override {
        ASSERT_EQ(tex_table_init(g_block, sizeof g_block, kEntries), 1u);
        // Keep mode, the pixel provider and the draw options are set back by hand because tests
        // leave them changed: the model reference test ends with a provider installed and the
        // sprite test with the second draw option at 1.
        tex_set_keep(0);
        tex_set_pixel_provider(nullptr);
        tex_set_draw_options(nullptr, 0);
        render_init(render_queue_capacity, g_queue_block, sizeof g_queue_block);
        // Cleared last, so that the counts in a test start from zero whatever the setup above has
        // recorded.
        rr::g.calls.clear();
    }
    void TearDown() override { tex_table_init(nullptr, 0, 0); }
};

// The first argument of tex_make_picture is an index into the records, so both makes land on entry
// 5. Its user count goes 1, 2, 1, 0: one make_chip at the start and one release_chip when the last
// user goes.
TEST_F(TextureTable, AnEntrySharedByTwoGroupsLivesUntilBothRelease) {
    tex_make_picture(1, kGroupA, 2, kPixels, sizeof kPixels);
    tex_make_picture(0, kGroupB, 1, kPixels, sizeof kPixels);
    EXPECT_EQ(rr::count("make_chip"), 1u) << "the second group finds the texture made";
    EXPECT_EQ(tex_get_count(5), 2);
    EXPECT_EQ(tex_get_width(5), 16u);
    EXPECT_EQ(tex_get_height(5), 8u);
    tex_release_picture(1, kGroupA, 2);
    EXPECT_NE(tex_get_handle(5), nullptr) << "one user left";
    EXPECT_EQ(rr::count("release_chip"), 0u);
    tex_release_picture(0, kGroupB, 1);
    EXPECT_EQ(tex_get_handle(5), nullptr);
    EXPECT_EQ(rr::count("release_chip"), 1u);
    tex_release_picture(0, kGroupB, 1);
    EXPECT_EQ(rr::count("release_chip"), 1u) << "releasing an empty entry does nothing";
}

// Keep mode matters at the moment an entry is made: entry 4 is made with it on and gets the count
// -1, entry 5 with it off and gets an ordinary count.
TEST_F(TextureTable, KeptEntriesSurviveACountedRelease) {
    tex_set_keep(1);
    tex_make_picture(0, kGroupA, 2, kPixels, sizeof kPixels);
    tex_set_keep(0);
    tex_make_picture(1, kGroupA, 2, kPixels, sizeof kPixels);
    EXPECT_EQ(tex_get_count(4), -1);
    // Keep mode is off by now, yet another make and release of entry 4 leave the -1 marker alone.
    tex_make_picture(0, kGroupA, 2, kPixels, sizeof kPixels);
    tex_release_picture(0, kGroupA, 2);
    EXPECT_EQ(tex_get_count(4), -1) << "never counted up or down";
    // Frees entry 5 although its user has not released it, and passes over entry 4 because of its
    // marker.
    tex_release_counted();
    EXPECT_NE(tex_get_handle(4), nullptr);
    EXPECT_EQ(tex_get_handle(5), nullptr);
    EXPECT_EQ(rr::count("draw_flush"), 1u);
    // Ignores the marker, which brings release_chip to two: entry 5 before, entry 4 now.
    tex_release_all();
    EXPECT_EQ(tex_get_handle(4), nullptr);
    EXPECT_EQ(rr::count("release_chip"), 2u);
}

TEST_F(TextureTable, BadIndexesAndFailedMakersLeaveEntriesEmpty) {
    tex_make_picture(2, kGroupA, 2, kPixels, sizeof kPixels);            // past the record table
    const picture_record far_entry[1] = { { 8, 8, 0x901, kEntries, 0 } };
    tex_make_picture(0, far_entry, 1, kPixels, sizeof kPixels);          // past the texture table
    const picture_record far_pixels[1] = { { 8, 8, 0x901, 6, 4096 } };
    tex_make_picture(0, far_pixels, 1, kPixels, sizeof kPixels);         // pixels past the data
    // All three requests are turned down before the draw library is asked for a texture.
    EXPECT_EQ(rr::count("make_chip"), 0u);
    rr::g.chips_fail = true;
    // The trace hook is a plain function pointer, so the lambda cannot capture; a static local can
    // be used without capturing. It keeps its text between runs of the test, hence the clear.
    static std::string traced;
    traced.clear();
    wqSetTraceProc([](const char* line) { traced += line; });
    tex_make_picture(0, kGroupA, 2, kPixels, sizeof kPixels);
    wqSetTraceProc(nullptr);
    EXPECT_EQ(tex_get_handle(4), nullptr);
    EXPECT_NE(traced.find("entry 4 (8 x 8) has no texture"), std::string::npos) << "a picture lost says so: " << traced;
    EXPECT_EQ(tex_get_handle(kEntries), nullptr);
    EXPECT_EQ(tex_table_init(g_block, sizeof g_block - 1, kEntries), 0u) << "a block too small";
    EXPECT_EQ(tex_get_handle(0), nullptr);
}

TEST_F(TextureTable, ModelReferencesResolveAndRelease) {
    // Content entries are 6000+: a table that reaches them.
    static std::vector<u8> big(tex_table_block_size(6100) + 16);
    // Rounds the address up to a multiple of 16, the alignment g_block has. An address ending in 8
    // moves up by 8; the largest move is 15 bytes, which the 16 spare bytes cover.
    u8* block = reinterpret_cast<u8*>((reinterpret_cast<std::uintptr_t>(big.data()) + 15) & ~std::uintptr_t(15));
    ASSERT_EQ(tex_table_init(block, tex_table_block_size(6100), 6100), 1u);
    std::vector<u8> figure = wqcontent::writeModel(wqcontent::lowPolyFigure());
    std::vector<u8> box = wqcontent::writeModel(wqcontent::boxProp());
    // Held as 32-bit words so that the part headers read through f and b are aligned. The extra
    // word makes room for a size that is not a multiple of four: 10 bytes give 3 words.
    std::vector<u32> figure_words(figure.size() / 4 + 1), box_words(box.size() / 4 + 1);
    std::memcpy(figure_words.data(), figure.data(), figure.size());
    std::memcpy(box_words.data(), box.data(), box.size());
    u8* f = reinterpret_cast<u8*>(figure_words.data());
    u8* b = reinterpret_cast<u8*>(box_words.data());
    const std::vector<u8> pixels = wqcontent::contentTexturePixels();
    EXPECT_EQ(tex_make_model_textures(f, model_content_textures, 3, pixels.data(), u32(pixels.size())), 0u);
    tex_make_model_textures(b, model_content_textures, 3, pixels.data(), u32(pixels.size()));
    EXPECT_EQ(tex_get_count(6002), 3) << "cloth: torso and two arms";
    EXPECT_EQ(tex_get_count(6001), 1) << "crate: the box";
    std::vector<u32> refs;
    for (model_part_header* p = model_first_part(f); p; p = model_next_part(p)) refs.push_back(p->texture);
    // A resolved part holds 0x40000000 combined with its table entry in place of its record index;
    // parts without a texture keep model_texture_none. Three of the six parts name 6002, which is
    // the count of 3 above.
    EXPECT_EQ(refs, (std::vector<u32>{ 0x40000000u | 6002, model_texture_none, 0x40000000u | 6002,
                                        0x40000000u | 6002, model_texture_none, model_texture_none }));
    // Made again, a resolved model takes no more users.
    tex_make_model_textures(f, model_content_textures, 3, pixels.data(), u32(pixels.size()));
    EXPECT_EQ(tex_get_count(6002), 3);
    // One call gives back a user for each resolved part, taking 6002 from 3 to 0.
    tex_release_model_textures(f);
    EXPECT_EQ(tex_get_handle(6002), nullptr);
    EXPECT_NE(tex_get_handle(6001), nullptr);
    // Glyph models take their pixels from the provider.
    tex_set_pixel_provider([](const picture_record&, u32* size) -> const void* {
        *size = sizeof kPixels;
        return kPixels;
    });
    // Must come before the copy below: overwriting the resolved references first would lose track
    // of the user held on 6001.
    tex_release_model_textures(b);
    EXPECT_EQ(tex_get_handle(6001), nullptr);
    std::memcpy(box_words.data(), box.data(), box.size());   // unresolved again
    rr::g.calls.clear();
    // With null pixels and size 0, the provider is the only source of pixel data for this make.
    tex_make_model_textures(b, model_content_textures, 3, nullptr, 0);
    EXPECT_EQ(rr::only({ "make_chip" }), (std::vector<std::string>{ "make_chip(6001,512)" }));
}

// A model whose texture could not be made holds no user of its entry: a picture group that
// makes the entry later keeps it through the model's release.
TEST_F(TextureTable, AModelTextureNotMadeIsNotResolvedNorReleased) {
    // Static, so the table's memory is still there when TearDown runs after the test body has
    // ended.
    static std::vector<u8> big(tex_table_block_size(6100) + 16);
    u8* block = reinterpret_cast<u8*>((reinterpret_cast<std::uintptr_t>(big.data()) + 15) & ~std::uintptr_t(15));
    ASSERT_EQ(tex_table_init(block, tex_table_block_size(6100), 6100), 1u);
    std::vector<u8> box = wqcontent::writeModel(wqcontent::boxProp());
    std::vector<u32> words(box.size() / 4 + 1);
    std::memcpy(words.data(), box.data(), box.size());
    u8* b = reinterpret_cast<u8*>(words.data());
    const std::vector<u8> pixels = wqcontent::contentTexturePixels();
    const u32 record = model_first_part(b)->texture;
    // Before it is resolved, a part's texture is an index into the three content records, so it is
    // checked before being used as one.
    ASSERT_LT(record, 3u);
    const u32 entry = model_content_textures[record].entry;

    rr::g.chips_fail = true;
    tex_make_model_textures(b, model_content_textures, 3, pixels.data(), u32(pixels.size()));
    rr::g.chips_fail = false;
    EXPECT_EQ(tex_get_handle(entry), nullptr);
    EXPECT_EQ(model_first_part(b)->texture, record) << "left unresolved";

    tex_make_picture(record, model_content_textures, 3, pixels.data(), u32(pixels.size()));
    ASSERT_EQ(tex_get_count(entry), 1);
    // The reference is still a plain record index, so the release skips it. Counting it down would
    // take the entry from 1 to 0 and free the picture group's texture.
    tex_release_model_textures(b);
    EXPECT_EQ(tex_get_count(entry), 1) << "the picture group's texture stays";
    EXPECT_EQ(rr::count("release_chip"), 0u);

    // Made again once the maker works, the model holds a user like any other.
    tex_make_model_textures(b, model_content_textures, 3, pixels.data(), u32(pixels.size()));
    // One user from the picture group and one from the model.
    EXPECT_EQ(tex_get_count(entry), 2);
    tex_release_model_textures(b);
    EXPECT_EQ(tex_get_count(entry), 1);
}

TEST_F(TextureTable, SpriteDrawMirrorsAndChoosesBlending) {
    tex_make_picture(1, kGroupA, 2, kPixels, sizeof kPixels);
    sprite_params p{};
    p.x = 100, p.y = 50, p.scale_x = p.scale_y = 1, p.u0 = 0, p.v0 = 0, p.u1 = 1, p.v1 = 1;
    p.flags = 0x30;
    p.blend = 1;
    p.alpha = 1.0f;
    g_frame_drawn = 1;
    tex_draw_sprite(p, 5);
    EXPECT_EQ(render_queue_count(), 1u) << "blend 1 at alpha 1.0 is blended, so queued";
    EXPECT_EQ(rr::count("draw"), 0u);
    p.alpha = 1.5f;
    tex_draw_sprite(p, 5 | 0x80000000u);
    ASSERT_EQ(rr::count("draw"), 1u) << "alpha above 1.0 is opaque, drawn at once";
    const auto* v = reinterpret_cast<const render_screen_vertex*>(rr::g.primitives.back().data());
    // The sprite asked for 0 to 1 in both directions; mirrored, the first vertex carries u1 and
    // v1, and the opposite corner, vertex 3, carries u0 and v0.
    EXPECT_EQ(v[0].u, 1.0f) << "mirrored in x";
    EXPECT_EQ(v[0].v, 1.0f) << "mirrored in y";
    EXPECT_EQ(v[3].u, 0.0f);
    EXPECT_EQ(v[3].v, 0.0f);
    // An alpha of 1.5 scaled by 255 would be 382, more than the top byte of the colour can hold;
    // the vertex gets 255.
    EXPECT_EQ(v[0].colour >> 24, 255u);
    tex_draw_sprite(p, 9);
    EXPECT_EQ(rr::count("draw"), 1u) << "an empty entry draws nothing";
    // With this option on, even blend 2 at alpha 0.5 is drawn at once, which takes the draw count
    // from 1 to 2.
    tex_set_draw_options(nullptr, 1);
    p.blend = 2;
    p.alpha = 0.5f;
    tex_draw_sprite(p, 5);
    EXPECT_EQ(rr::count("draw"), 2u) << "the force-opaque option wins";
}

} // namespace
