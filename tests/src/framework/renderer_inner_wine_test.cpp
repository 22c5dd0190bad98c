// The game's renderer on a real Direct3D 8 device in a 640 x 480 window, pixels read back from
// the back buffer: lit and textured parts, the three ways of storing geometry, the unlit path,
// the translucent queue's order (far to near, layers first), dropped models, and sprites on the
// normal and the 1280 x 960 screen.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../../../tools/content/model_writer.h"
#include "../../draw/wine_frame.h"
#include "frame_present.h"
#include "matrix_transforms.h"
#include "model_data.h"
#include "picture_texture.h"
#include "render_calls.h"
#include "render_lights.h"
#include "render_queue.h"
#include "render_states.h"
#include "texture_table.h"

namespace {

using namespace wine_frame;
using wqcontent::ModelBlock;
using wqcontent::ModelPart;
using wqcontent::ModelPlan;
using wqcontent::ModelVertex;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

constexpr u32 kEntries = 64;
alignas(16) u8 g_table[tex_table_block_size(kEntries)];
alignas(16) u8 g_queue[render_queue_block_size];

// Two 16 x 16 R5G6B5 pictures: entry 1 white on its left half and grey on its right; entry 2
// yellow.
const picture_record kPictures[2] = { { 16, 16, 0x0901, 1, 0 }, { 16, 16, 0x0901, 2, 512 } };
std::vector<u8> picture_pixels() {
    std::vector<u8> out(1024);
    for (u32 i = 0; i < 256; ++i) {
        const u16 first = (i % 16) < 8 ? 0xFFFF : wqcontent::rgb565(128, 128, 128);
        const u16 second = wqcontent::rgb565(255, 255, 0);
        std::memcpy(&out[2 * i], &first, 2);
        std::memcpy(&out[512 + 2 * i], &second, 2);
    }
    return out;
}

// A 2 x 2 square facing the viewer, in the plane z = 0, stored three ways.
enum class Storage { strip, list, packed };
ModelBlock square(Storage storage) {
    const ModelVertex v[4] = { { -1, 1, 0, 0, 0, 1, 0, 0 }, { 1, 1, 0, 0, 0, 1, 1, 0 },
                               { -1, -1, 0, 0, 0, 1, 0, 1 }, { 1, -1, 0, 0, 0, 1, 1, 1 } };
    ModelBlock b;
    if (storage == Storage::strip) {
        b.flags = model_block_strip;
        b.vertices = { v[0], v[1], v[2], v[3] };
    } else {
        b.flags = model_block_triangles | (storage == Storage::packed ? model_block_packed : 0u);
        b.vertices = { v[0], v[1], v[2], v[2], v[1], v[3] };
    }
    return b;
}

struct Model {
    std::vector<u32> words;
    explicit Model(const ModelPlan& plan) {
        const std::vector<u8> bytes = wqcontent::writeModel(plan);
        words.assign(bytes.size() / 4 + 1, 0);
        std::memcpy(words.data(), bytes.data(), bytes.size());
        EXPECT_EQ(model_data_validate(data(), bytes.size(), kPictures, 2, kEntries), model_ok);
        static const std::vector<u8> pixels = picture_pixels();
        tex_make_model_textures(data(), kPictures, 2, pixels.data(), u32(pixels.size()));
    }
    u8* data() { return reinterpret_cast<u8*>(words.data()); }
};

ModelPlan square_model(Storage storage, u32 texture, f32 r, f32 g, f32 b, u32 word2 = wqcontent::kPassOpaqueWord2) {
    ModelPart part;
    part.pass[2] = word2;
    part.texture = texture;
    part.colour[1] = r, part.colour[2] = g, part.colour[3] = b;
    part.sphere[3] = 1.5f;
    part.blocks.push_back(square(storage));
    ModelPlan plan;
    plan.parts.push_back(part);
    return plan;
}

class Renderer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(initialiseWindow(), 0);
        ASSERT_EQ(wqInitializeBmr(16, 64), 0);
    }
    static void TearDownTestSuite() {
        tex_release_all();
        wqTerminateBmr();
        wqDrawTerminate();
    }
    void SetUp() override {
        ASSERT_EQ(tex_table_init(g_table, sizeof g_table, kEntries), 1u);
        g_frame_drawn = 1;
        render_init(render_queue_capacity, g_queue, sizeof g_queue);
        light_init_slots();
        const f32 ambient[4] = { 0, 0.5f, 0.5f, 0.5f };
        light_set_ambient(ambient);
        render_reset_tint();
        matrix_init_stack(32);
        wqSetProjection(0.45f, 8000.0f, 0.9272934f);
        beginFrame(0, 0, 0);
        render_frame_reset();
    }
    void TearDown() override {
        render_set_lights_off(0);
        tex_release_all();
    }
    // The model 5 units in front of the viewer, moved by (x, y, dz) in view units.
    static void place(f32 x, f32 y, f32 dz) {
        matrix_identity();
        matrix_translate(x, y, -5.0f + dz);
    }
    static Frame end_frame() {
        render_flush_queue();
        EXPECT_EQ(wqEndScene(), 0);
        return capture();
    }
};

// At 5 units the 53-degree view shows 2.5 units each side of the centre: 128 pixels a unit,
// so the square covers (192, 112) - (448, 368).
TEST_F(Renderer, ATexturedLitPartShowsMaterialTimesAmbient) {
    Model m(square_model(Storage::strip, 0, 0.8f, 0.6f, 0.4f));
    place(0, 0, 0);
    render_draw_model(m.data());
    const Frame f = end_frame();
    EXPECT_EQ(render_queue_count(), 0u);
    // Texel x material x ambient: white (0.4, 0.3, 0.2); grey about half of it.
    expectColour(f, 260, 240, { 102, 76, 51 });
    expectColour(f, 380, 240, { 53, 40, 26 });
    expectColour(f, 100, 100, { 0, 0, 0 });
    expectColour(f, 452, 240, { 0, 0, 0 });
    expectColour(f, 320, 372, { 0, 0, 0 });
}

TEST_F(Renderer, StripListAndPackedStreamDrawIdentically) {
    std::vector<Frame> frames;
    for (Storage s : { Storage::strip, Storage::list, Storage::packed }) {
        if (!frames.empty()) beginFrame(0, 0, 0);
        Model m(square_model(s, 0, 1, 1, 1));
        place(0.3f, -0.2f, 0);
        render_draw_model(m.data());
        frames.push_back(end_frame());
    }
    u32 lit = 0;
    for (u32 y = 100; y < 380; y += 3)
        for (u32 x = 180; x < 460; x += 3) {
            const u32 strip = frames[0].pixels[y * frames[0].pitch_words + x] & 0xFFFFFF;
            lit += strip != 0;
            ASSERT_EQ(strip, frames[1].pixels[y * frames[1].pitch_words + x] & 0xFFFFFF) << x << "," << y;
            ASSERT_EQ(strip, frames[2].pixels[y * frames[2].pitch_words + x] & 0xFFFFFF) << x << "," << y;
        }
    EXPECT_GT(lit, 1000u);
}

TEST_F(Renderer, TheUnlitPathShowsVertexColours) {
    Model m(square_model(Storage::list, model_texture_none, 0.0f, 1.0f, 0.5f));
    render_set_lights_off(1);
    place(0, 0, 0);
    render_draw_model(m.data());
    const Frame f = end_frame();
    expectColour(f, 320, 240, { 0, 255, 127 });
    expectColour(f, 230, 150, { 0, 255, 127 });
}

// Red and blue squares at half alpha, the blue one nearer; drawn far to near the blue lies over
// the red, whatever order they were submitted in.
TEST_F(Renderer, TwoTranslucentSquaresBlendFarToNear) {
    Model red(square_model(Storage::strip, model_texture_none, 1, 0, 0));
    Model blue(square_model(Storage::strip, model_texture_none, 0, 0, 1));
    render_set_lights_off(1);
    for (int order = 0; order < 2; ++order) {
        if (order) beginFrame(0, 0, 0), render_frame_reset(), render_set_lights_off(1);
        for (int i = 0; i < 2; ++i) {
            const bool draw_red = (i == 0) == (order == 0);
            place(draw_red ? -0.5f : 0.5f, 0, draw_red ? -1.0f : 0.0f);
            render_draw_model_alpha(draw_red ? red.data() : blue.data(), 0.5f);
        }
        EXPECT_EQ(render_queue_count(), 2u);
        const Frame f = end_frame();
        expectColour(f, 320, 240, { 63, 0, 127 }, 12);   // both: blue over red over black
        expectColour(f, 250, 240, { 127, 0, 0 }, 12);    // red alone
        expectColour(f, 420, 240, { 0, 0, 127 }, 12);    // blue alone
    }
}

// Layer 2 draws before layer 3 whatever their depths: the far square of layer 3 ends on top.
TEST_F(Renderer, ALayerBeatsDepth) {
    const u32 no_depth_test = 0xE0000000;   // depth index 7: the test off
    ModelPlan red_plan = square_model(Storage::strip, model_texture_none, 1, 0, 0, wqcontent::kPassTranslucentWord2);
    red_plan.parts[0].pass[1] = no_depth_test;
    ModelPlan blue_plan = square_model(Storage::strip, model_texture_none, 0, 0, 1, wqcontent::kPassTranslucentWord2);
    blue_plan.parts[0].pass[1] = no_depth_test;
    Model red(red_plan), blue(blue_plan);
    render_set_lights_off(1);
    render_set_model_layer(3);
    place(0, 0, -2);   // far
    render_draw_model_alpha(red.data(), 0.5f);
    render_set_model_layer(2);
    place(0, 0, 0);    // near
    render_draw_model_alpha(blue.data(), 0.5f);
    render_set_model_layer(8);
    const Frame f = end_frame();
    expectColour(f, 320, 240, { 127, 0, 63 }, 12);   // red (layer 3) over blue (layer 2)
}

TEST_F(Renderer, ADroppedModelIsNotDrawn) {
    Model m(square_model(Storage::strip, 0, 1, 1, 1, wqcontent::kPassTranslucentWord2));
    place(0, 0, 0);
    render_draw_model(m.data());
    EXPECT_EQ(render_queue_count(), 1u);
    tex_release_model_textures(m.data());   // the model goes while its draw waits
    const Frame f = end_frame();
    expectColour(f, 320, 240, { 0, 0, 0 });
}

void draw_sprite_at(f32 x, f32 y) {
    tex_make_picture(1, kPictures, 2, picture_pixels().data(), 1024);
    sprite_params p{};
    p.x = x, p.y = y, p.depth = 0.5f, p.scale_x = p.scale_y = 2, p.u1 = p.v1 = 1, p.alpha = 1, p.blend = 0;
    tex_draw_sprite(p, 2);
}

TEST_F(Renderer, SpriteCornersOnTheScreen) {
    draw_sprite_at(100, 60);
    const Frame f = end_frame();
    expectColour(f, 101, 61, { 255, 255, 0 });
    expectColour(f, 130, 90, { 255, 255, 0 });
    expectColour(f, 98, 61, { 0, 0, 0 });
    expectColour(f, 134, 61, { 0, 0, 0 });
    expectColour(f, 101, 94, { 0, 0, 0 });
}

TEST_F(Renderer, SpritesScaleTo1280By960) {
    ASSERT_EQ(wqEndScene(), 0);
    ASSERT_EQ(wqDrawResetEx(1280, 960, 32, 1 | 8, 24, 2), 0);
    render_reset_states();
    beginFrame(0, 0, 0);
    render_frame_reset();
    draw_sprite_at(320, 240);
    const Frame f = end_frame();
    expectColour(f, 642, 482, { 255, 255, 0 });
    expectColour(f, 701, 541, { 255, 255, 0 });
    expectColour(f, 638, 482, { 0, 0, 0 });
    expectColour(f, 706, 482, { 0, 0, 0 });
    ASSERT_EQ(resetWindow(), 0);
}

} // namespace
