// Draw records, model part drawing and the translucent queue over a recorded draw library:
// which parts draw in which pass, what reaches the device for each, how the queue sorts and
// replays its records, sprite maths, and the limits (overflow, dropped models, undrawn frames).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "../../../tools/content/model_pack.h"
#include "frame_present.h"
#include "matrix_transforms.h"
#include "model_content.h"
#include "model_data.h"
#include "model_draw.h"
#include "render_lights.h"
#include "render_queue.h"
#include "render_recorder.h"
#include "render_states.h"
#include "texture_table.h"

namespace {

namespace rr = render_recorder;
using wqcontent::ModelBlock;
using wqcontent::ModelPart;
using wqcontent::ModelPlan;

constexpr u32 kEntries = 6100;
// The 16 spare bytes let SetUp move the start up to a 16-byte boundary, which costs at most 15,
// and still hand over the full block size.
std::vector<u8> g_table_block(tex_table_block_size(kEntries) + 16);
alignas(16) u8 g_queue_block[render_queue_block_size];

// A model's bytes, word-aligned, checked and with its textures made.
struct Model {
    std::vector<u32> words;
    // Build a Model only inside a test body: the constructor makes textures, which needs the
    // texture table that SetUp installs. Validation gets the true byte count, not the length
    // rounded up to whole words.
    explicit Model(const ModelPlan& plan) {
        const std::vector<u8> bytes = wqcontent::writeModel(plan);
        words.assign(bytes.size() / 4 + 1, 0);
        std::memcpy(words.data(), bytes.data(), bytes.size());
        EXPECT_EQ(model_data_validate(data(), bytes.size(), model_content_textures, 3, kEntries), model_ok);
        static const std::vector<u8> pixels = wqcontent::contentTexturePixels();
        tex_make_model_textures(data(), model_content_textures, 3, pixels.data(), u32(pixels.size()));
    }
    u8* data() { return reinterpret_cast<u8*>(words.data()); }
};

// With render_draw_model, word2 decides when the part draws: kOpaque at once, kTranslucent from
// the queue.
ModelPart part_of(std::uint32_t word2, std::uint32_t texture, std::vector<ModelBlock> blocks) {
    ModelPart p;
    p.pass[2] = word2;
    p.texture = texture;
    p.blocks = std::move(blocks);
    p.sphere[3] = 1;
    return p;
}

// The flags pick the recorded primitive: 0x8 gives draw(4,...), 0x10 gives draw(5,...), and adding
// 0x2 turns culling on. The vertices lie on one line, as the tests check counts and states, not
// shapes.
ModelBlock block_of(std::uint32_t flags, int vertices) {
    ModelBlock b;
    b.flags = flags;
    for (int i = 0; i < vertices; ++i) b.vertices.push_back({ float(i), 0, 0, 0, 1, 0, 0, 0 });
    return b;
}

ModelPlan plan_of(std::vector<ModelPart> parts) {
    ModelPlan s;
    s.parts = std::move(parts);
    return s;
}

constexpr std::uint32_t kOpaque = wqcontent::kPassOpaqueWord2;
constexpr std::uint32_t kTranslucent = wqcontent::kPassTranslucentWord2;

// Tests submit models, then flush: opaque parts of a plain draw reach the recorder at once,
// translucent ones wait as records until render_flush_queue sorts and replays them. Renderer,
// queue, texture table and lights are global, so SetUp builds them anew for each test. Tests clear
// the call log where they must tell submission from replay.
struct RenderQueue : ::testing::Test {
    rr::Install recorder;
    void SetUp() override {
        u8* block = reinterpret_cast<u8*>((reinterpret_cast<std::uintptr_t>(g_table_block.data()) + 15) & ~std::uintptr_t(15));
        ASSERT_EQ(tex_table_init(block, tex_table_block_size(kEntries), kEntries), 1u);
        for (WqDrawLight*& h : g_lights.handle) h = nullptr;
        g_frame_drawn = 1;
        render_init(render_queue_capacity, g_queue_block, sizeof g_queue_block);
        render_frame_reset();
        render_set_immediate(0);
        render_reset_tint();
        matrix_init_stack(32);
        light_init_slots();
        light_set_slot_switch(0, 1);
        rr::g.calls.clear();
    }
    void TearDown() override {
        // This runs after the test's own Models are gone, so records still queued for them are
        // discarded here and never flushed.
        render_queue_clear();
        render_set_immediate(0);
        tex_table_init(nullptr, 0, 0);
        g_frame_drawn = 1;
    }
    // Places the model at view depth z and draws it with the given call.
    template <class Draw>
    void at_depth(f32 z, Draw draw) {
        // The push and pop keep each translation to its own model; without them the depths would
        // add up.
        matrix_push(nullptr);
        matrix_translate(0, 0, z);
        draw();
        matrix_pop(1);
    }
};

TEST_F(RenderQueue, AnOpaqueModelDrawsAtOnceAndIsNotQueued) {
    Model box(wqcontent::boxProp());
    render_draw_model(box.data());
    EXPECT_EQ(rr::only({ "load_matrix", "draw" }), (std::vector<std::string>{ "load_matrix(0,0,0)", "draw(4,1,36)" }));
    EXPECT_EQ(render_queue_count(), 0u);
    EXPECT_TRUE(rr::has("material(0,0xFFFFFFFF)"));
    EXPECT_TRUE(rr::has("texture(0,C1)")) << "the crate texture, resolved";
    EXPECT_TRUE(rr::has("operand(1,0,1,5,0)")) << "textured: the tint on stage 1";
}

TEST_F(RenderQueue, ATranslucentPartWaitsForTheFlushWithTheStateOfItsMoment) {
    ModelPart opaque = part_of(kOpaque, model_texture_none, { block_of(0x8, 3) });
    // 0.5 x 255 = 127.5 is cut to 127, which is the 7F in the material word expected at the flush.
    opaque.colour[1] = opaque.colour[2] = opaque.colour[3] = 0.5f;
    Model m(plan_of({ opaque, part_of(kTranslucent, model_texture_none, { block_of(0x8, 6) }) }));
    render_draw_model(m.data());
    EXPECT_EQ(rr::only({ "draw" }), (std::vector<std::string>{ "draw(4,1,3)" }));
    ASSERT_EQ(render_queue_count(), 1u);
    // The moment of queueing is after the opaque part: its words (fog off) and its material.
    // What the frame does afterwards does not change the queued draw.
    render_set_material(0x55667788);
    // This state, like the material above, differs from the queued one, so the log can show the
    // queued values being set and the frame's coming back afterwards.
    render_apply_pass_state(pass_state{ { 0, 0xE0000000, 0x20080000, 0 } });
    rr::g.calls.clear();
    render_flush_queue();
    EXPECT_EQ(rr::only({ "draw" }), (std::vector<std::string>{ "draw(4,1,6)" }));
    const auto flush = rr::only({ "material", "blend", "cap(0,", "draw" });
    ASSERT_GE(flush.size(), 4u);
    EXPECT_EQ(flush[0], "blend(0x110000)") << "the queued pass state: source one";
    EXPECT_EQ(flush[1], "cap(0,0)") << "its fog off";
    EXPECT_EQ(flush[2], "material(0,0xFF7F7F7F)") << "the material of the moment it was queued";
    EXPECT_EQ(flush.back(), "material(0,0x55667788)") << "the frame's material restored";
    EXPECT_EQ(flush[flush.size() - 2], "cap(0,1)") << "the frame's fog restored";
    EXPECT_EQ(render_queue_count(), 0u);
    EXPECT_EQ(g_render.pass.word[1], 0xE0000000u) << "the frame's pass state restored";
}

TEST_F(RenderQueue, ImmediateSwitchDrawsTranslucentModelsAtOnce) {
    Model m(plan_of({ part_of(kTranslucent, model_texture_none, { block_of(0x8, 3) }),
                      part_of(kTranslucent, model_texture_none, { block_of(0x8, 3) }) }));
    render_set_immediate(1);
    // One part passes the visibility test and later ones fail; -1 lifts the limit for the flush.
    rr::g.visible_after = 1;   // the second part lies outside the view
    render_draw_model_alpha(m.data(), 0.5f);
    EXPECT_EQ(rr::count("draw"), 1u);
    EXPECT_EQ(render_queue_count(), 1u) << "a part was left: queued as well";
    rr::g.visible_after = -1;
    render_flush_queue();
    // One draw from the immediate pass plus two from the flush: the queued record stands for the
    // whole model, not just the part that was left out.
    EXPECT_EQ(rr::count("draw"), 3u) << "the flush draws the visible parts again";
    // With the switch off a translucent model waits for the flush whole.
    render_set_immediate(0);
    rr::g.calls.clear();
    render_draw_model_alpha(m.data(), 2.0f);
    EXPECT_EQ(rr::count("draw"), 0u);
    render_flush_queue();
    EXPECT_EQ(rr::count("draw"), 2u);
    EXPECT_TRUE(rr::has("material(0,0xFFFFFFFF)")) << "the queued alpha is clamped to 1";
}

TEST_F(RenderQueue, AlphaTwinBlendsEveryPartByTheRecordsAlpha) {
    Model m(plan_of({ part_of(kOpaque, model_texture_none, { block_of(0x8, 3) }) }));
    render_draw_model_alpha(m.data(), 0.5f);
    render_flush_queue();
    EXPECT_TRUE(rr::has("material(0,0x7FFFFFFF)"));
    EXPECT_TRUE(rr::has("blend(0x5430000)")) << "source alpha over inverse source alpha";
    // The log is not cleared between the call and the flush, so a single draw rules out an extra
    // opaque one.
    EXPECT_EQ(rr::count("draw"), 1u) << "a class-1 part drawn by the translucent twin";
}

// Layer 3 is submitted first but drawn last. Within layer 2 the order goes by the size of the
// depth, sign ignored: 5, 2, 1 for -5, 2 and -1.
TEST_F(RenderQueue, LayersFirstThenFarToNear) {
    Model a(plan_of({ part_of(kTranslucent, model_texture_none, { block_of(0x8, 3) }) }));
    render_set_model_layer(3);
    at_depth(-9, [&] { render_draw_model(a.data()); });
    render_set_model_layer(2);
    at_depth(-1, [&] { render_draw_model(a.data()); });
    at_depth(-5, [&] { render_draw_model(a.data()); });
    at_depth(2, [&] { render_draw_model(a.data()); });
    rr::g.calls.clear();
    render_flush_queue();
    EXPECT_EQ(rr::only({ "load_matrix" }),
              (std::vector<std::string>{ "load_matrix(0,0,-5)", "load_matrix(0,0,2)", "load_matrix(0,0,-1)",
                                         "load_matrix(0,0,-9)" }));
    // A NaN depth (from a singular matrix) sorts as 0: after every real depth of its layer.
    render_queue_head nan_head{}, near_head{}, far_head{};
    nan_head.depth = std::nanf("");
    near_head.depth = 0.5f;
    far_head.depth = -3;
    // Plain comparisons with NaN are false either way round and would give the sort no consistent
    // order; counted as 0, NaN has the smallest depth and comes last.
    EXPECT_TRUE(render_queue_before(&near_head, &nan_head));
    EXPECT_FALSE(render_queue_before(&nan_head, &near_head));
    EXPECT_TRUE(render_queue_before(&far_head, &near_head));
}

TEST_F(RenderQueue, DroppedModelsAreNotDrawn) {
    Model a(plan_of({ part_of(kTranslucent, model_texture_none, { block_of(0x8, 3) }) }));
    Model b(plan_of({ part_of(kTranslucent, model_texture_none, { block_of(0x8, 6) }) }));
    render_draw_model(a.data());
    render_draw_model(b.data());
    // Null drops nothing: b still draws. Model a goes without being named, because releasing its
    // textures also removes its queued record; the vertex counts, 3 and 6, tell the two apart.
    render_queue_drop_model(nullptr);
    tex_release_model_textures(a.data());
    render_flush_queue();
    EXPECT_EQ(rr::only({ "draw" }), (std::vector<std::string>{ "draw(4,1,6)" }));
}

TEST_F(RenderQueue, AFullQueueRefusesAndCounts) {
    Model a(plan_of({ part_of(kTranslucent, model_texture_none, { block_of(0x8, 3) }) }));
    const u64 room = render_queue_block_size_for(2);
    std::vector<u8> small(room);
    // The capacity of 16 is more than the block can hold, so the memory is the limit that refuses
    // the third model.
    render_init(16, small.data(), small.size());   // room for two model records
    const u32 refused = render_queue_refused();
    for (int i = 0; i < 3; ++i) render_draw_model(a.data());
    EXPECT_EQ(render_queue_count(), 2u);
    EXPECT_EQ(render_queue_refused(), refused + 1);
    render_flush_queue();
    EXPECT_EQ(rr::count("draw"), 2u);
    // Puts the queue back on the static block before the small one is freed, because TearDown
    // still touches the queue.
    render_init(render_queue_capacity, g_queue_block, sizeof g_queue_block);
}

TEST_F(RenderQueue, BlocksDrawTheirVertexCountsAndKinds) {
    Model m(plan_of({ part_of(kOpaque, model_texture_none,
                              { block_of(0x8, 15), block_of(0x10, 5), block_of(0x8 | 0x2, 3) }) }));
    render_draw_model(m.data());
    // Each block sets its own culling: the first two turn it off, and only the one with 0x2 turns
    // it on and also names a face.
    EXPECT_EQ(rr::only({ "draw" }), (std::vector<std::string>{ "draw(4,1,15)", "draw(5,1,5)", "draw(4,1,3)" }));
    EXPECT_EQ(rr::only({ "cull_face", "cap(19," }),
              (std::vector<std::string>{ "cap(19,0)", "cap(19,0)", "cap(19,1)", "cull_face(2)" }));
    EXPECT_TRUE(rr::has("texture(0,null)")) << "no texture";
    EXPECT_TRUE(rr::has("operand(0,0,1,5,0)")) << "the tint on stage 0";
}

TEST_F(RenderQueue, UnlitPathDrawsVertexColours) {
    ModelPart p = part_of(kOpaque, model_texture_none, { block_of(0x8, 3) });
    // Colours run alpha, red, green, blue: 1, 1, 0.5, 0 packs to FF FF 7F 00.
    p.colour[0] = 1, p.colour[1] = 1, p.colour[2] = 0.5f, p.colour[3] = 0;
    p.second_colour = 0x12345678;
    Model m(plan_of({ p }));
    render_set_lights_off(1);
    render_draw_model(m.data());
    ASSERT_EQ(rr::only({ "draw" }), (std::vector<std::string>{ "draw(4,2,3)" }));
    u32 words[8];
    // Skips 32 bytes, one screen vertex, to look at the second vertex; words 4 and 5 are its two
    // colours.
    std::memcpy(words, rr::g.primitives.back().data() + 32, sizeof words);
    EXPECT_EQ(words[4], 0xFFFF7F00u) << "the material colour";
    EXPECT_EQ(words[5], 0x12345678u) << "the part's second colour";
    EXPECT_EQ(rr::only({ "switch" }), (std::vector<std::string>{ "switch(L0,0)", "switch(L1,0)", "switch(L2,0)",
                                                                  "switch(L3,0)" }));
}

TEST_F(RenderQueue, RecordLightsSwitchOffBeforeOn) {
    Model m(plan_of({ part_of(kOpaque, model_texture_none, { block_of(0x8, 3) }) }));
    light_set_slot_switch(2, 1);
    light_set_slot_switch(3, 1);
    // The alternative call lights from slots 2 and 3, the plain one from 0 and 1. Slot 1 belongs
    // to the plain pair but was never switched on, so the second list turns it off along with 2
    // and 3.
    render_draw_model_alt(m.data());
    EXPECT_EQ(rr::only({ "switch" }), (std::vector<std::string>{ "switch(L0,0)", "switch(L1,0)", "switch(L2,1)",
                                                                  "switch(L3,1)" }));
    rr::g.calls.clear();
    render_draw_model(m.data());
    EXPECT_EQ(rr::only({ "switch" }), (std::vector<std::string>{ "switch(L2,0)", "switch(L3,0)", "switch(L1,0)",
                                                                  "switch(L0,1)" }));
}

TEST_F(RenderQueue, QueuedOverridesAreReplayedAndEnded) {
    Model m(plan_of({ part_of(kTranslucent, model_texture_none, { block_of(0x8, 3) }) }));
    // The override is captured with the record: the first model is queued under value 3, the
    // second after -1 has ended it.
    render_override_cull(3);
    render_draw_model(m.data());
    render_override_cull(-1);
    render_draw_model(m.data());
    // Gives the flush a cull state of its own to come back to; this is the middle cap(19,1), set
    // when the first record's override ends.
    render_set_state(render_key_cull, 3);
    rr::g.calls.clear();
    render_flush_queue();
    const auto culls = rr::only({ "cap(19,", "draw" });
    // The first draw culls as its override says (3), not as its block (no culling); ending the
    // override restores the cull of the flush's moment; the second draw culls by its block.
    EXPECT_EQ(culls, (std::vector<std::string>{ "cap(19,1)", "draw(4,1,3)", "cap(19,1)", "cap(19,0)", "draw(4,1,3)" }));
    EXPECT_EQ(g_render.override_count, 0);
    EXPECT_EQ(g_render.override_value[render_override_slot_cull], -1);
}

TEST_F(RenderQueue, NothingHappensWhileTheFrameIsNotDrawn) {
    Model m(plan_of({ part_of(kTranslucent, model_texture_none, { block_of(0x8, 3) }) }));
    g_frame_drawn = 0;
    render_draw_model(m.data());
    render_draw_model_alpha(m.data(), 0.5f);
    EXPECT_EQ(render_queue_count(), 0u);
    EXPECT_TRUE(rr::g.calls.empty());
}

TEST_F(RenderQueue, UnresolvedTextureReferencesDrawUntextured) {
    ModelPlan s = plan_of({ part_of(kOpaque, model_texture_crate, { block_of(0x8, 3) }) });
    // Built by hand because Model would make the textures, and this case needs them unmade.
    const std::vector<u8> bytes = wqcontent::writeModel(s);
    std::vector<u32> words(bytes.size() / 4 + 1);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    // Record index 1 is not entry 1: with entry 1 made, a part whose textures were never made
    // still has no texture.
    static const u8 pixels[512] = {};
    const picture_record entry_one[1] = { { 16, 16, 0x0901, 1, 0 } };
    tex_make_picture(0, entry_one, 1, pixels, sizeof pixels);
    // Without a real entry 1 the null texture below would prove nothing.
    ASSERT_NE(tex_get_handle(1), nullptr);
    render_draw_model(reinterpret_cast<u8*>(words.data()));
    EXPECT_TRUE(rr::has("texture(0,null)"));
}

// Corners 2 and 1 are opposite each other, low and high, so the two fix the whole unrotated quad.
struct SpriteCase {
    u32 anchor;
    f32 x2, y2, x1, y1;   // corners 2 and 1
};

TEST(SpriteMaths, CornersAnchorsDepthAndScreenScaling) {
    sprite_draw_record r{};
    r.x = 100, r.y = 50, r.scale_x = 2, r.scale_y = 1, r.u1 = r.v1 = 1, r.red = r.green = r.blue = r.alpha = 1;
    // The quad is 32 x 2 = 64 wide and 16 x 1 = 16 high. The anchor has two bits for each axis:
    // 0xA is (2, 2) and moves the quad back by half, to 100 - 32 = 68 and 50 - 8 = 42; 0xF moves
    // it by the whole, to 36 and 34.
    const SpriteCase cases[] = {
        { 0x0, 100, 50, 164, 66 },    // corner 2 on the position, corner 1 a quad away
        { 0xA, 68, 42, 132, 58 },     // (2, 2): centred
        { 0xF, 36, 34, 100, 50 },     // (3, 3): the high edges on the position
    };
    render_screen_vertex q[4];
    for (const SpriteCase& c : cases) {
        r.sprite_flags = c.anchor;
        render_sprite_quad(r, 32, 16, 640, 480, q);
        EXPECT_FLOAT_EQ(q[2].x, c.x2) << c.anchor;
        EXPECT_FLOAT_EQ(q[2].y, c.y2) << c.anchor;
        EXPECT_FLOAT_EQ(q[1].x, c.x1) << c.anchor;
        EXPECT_FLOAT_EQ(q[1].y, c.y1) << c.anchor;
        EXPECT_EQ(q[0].u, 0.0f);
        EXPECT_EQ(q[3].v, 1.0f);
    }
    // The expected values fit two curves that meet at 1: a tenth of the depth below it, 1 - 0.9 /
    // depth above it. So 0.5 gives 0.05, and 10 gives 1 - 0.09 = 0.91.
    EXPECT_FLOAT_EQ(render_sprite_z(0.5f), 0.05f);
    EXPECT_FLOAT_EQ(render_sprite_z(1.0f), 0.1f);
    EXPECT_FLOAT_EQ(render_sprite_z(10.0f), 0.91f);
    r.sprite_flags = 0;
    r.x = 320, r.y = 240;
    render_sprite_quad(r, 32, 16, 1280, 960, q);
    EXPECT_FLOAT_EQ(q[2].x, 640);
    EXPECT_FLOAT_EQ(q[2].y, 480);
    // A quarter turn about the corner-2 anchor.
    r.rotation = 0x4000;
    render_sprite_quad(r, 32, 16, 640, 480, q);
    // The turn takes an offset (x, y) from the anchor to (y, -x), so corner 1 at (64, 16) goes to
    // (16, -64).
    EXPECT_NEAR(q[1].x, 320 + 16, 1e-3);
    EXPECT_NEAR(q[1].y, 240 - 64, 1e-3);
}

TEST_F(RenderQueue, SpritesQueueWhenTranslucentAndTakeTheirPassState) {
    tex_make_picture(0, model_content_textures, 3, wqcontent::contentTexturePixels().data(), model_content_texture_bytes);
    sprite_draw_record r{};
    r.texture_slot = 6000;
    r.scale_x = r.scale_y = 1, r.u1 = r.v1 = 1, r.alpha = 0.5f;
    r.head.kind = render_kind_translucent;
    r.sprite_flags = 0x800 | (2u << 8);   // fog on, depth index 2 (value 3)
    render_set_sprite_layer(4);
    render_submit_sprite(r);
    EXPECT_EQ(render_queue_count(), 1u);
    EXPECT_EQ(rr::count("draw"), 0u);
    render_flush_queue();
    // The sprite's blend and fog come after the queued pass state; the other way round, that state
    // would undo them before the draw.
    EXPECT_EQ(rr::only({ "blend", "cap(0,", "draw" }),
              (std::vector<std::string>{ "blend(0x110000)", "cap(0,0)",        // the queued pass state
                                         "blend(0x5430000)", "cap(0,1)", "draw(5,3,4)",   // the sprite's own
                                         "blend(0x110000)", "cap(0,0)" }));               // the frame's again
}

} // namespace
