// Render states as recorded draw-library calls: the reset defaults, the pass-state table, the
// overrides and what they save and restore, and the layer's small setters.
#include <gtest/gtest.h>

#include "render_recorder.h"
#include "render_states.h"

namespace {

namespace rr = render_recorder;

// The render state is global and outlives a test, so the fixture resets it before each one. Both
// resets send draw calls of their own, which is why the record is cleared last: a test then sees
// just the calls it caused.
struct RenderStates : ::testing::Test {
    rr::Install recorder;
    void SetUp() override {
        render_reset_states();
        render_frame_reset();
        rr::g.calls.clear();
    }
};

TEST_F(RenderStates, ResetSendsTheStartUpDefaultsInOrder) {
    // SetUp has already reset the states once, so this second reset also shows that defaults
    // already in place are sent again rather than skipped.
    render_reset_states();
    const std::vector<std::string> want = {
        "cap(0,0)", "cap(19,1)", "cap(6,1)", "cap(12,1)", "shadow_color(0,0,0,0.5)", "cap(15,1)", "cap(16,0)",
        "cap(21,1)", "alpha_test(7,0)", "stage_state(0,0,1)", "stage_state(0,1,1)", "stage_state(0,2,0)",
        "tex_function(0,4)", "stage_state(1,0,1)", "stage_state(1,1,1)", "stage_state(1,2,1)", "tex_function(1,0)",
        "clear_color(0,0,0,0)", "depth_mask(1)", "cull_face(2)", "cap(19,1)", "cap(8,0)", "reflection_strength(0.5)",
        "reflection_param(0,0)", "cap(20,1)", "front_face(1)", "cap(14,1)", "cap(6,1)", "cap(2,1)",
        "cap(6,1)",          // depth function 2: the test on
        "blend(0x110000)",   // source one, destination zero
        "cap(3,1)", "cap(19,1)", "cull_face(2)",   // cull key 3
        "disable(0)", "cap(13,1)", "tex_param(0,1)", "tex_param(1,1)", "tex_param(10,0)", "tex_param(11,0)",
        "view_matrix(1,1,-1,1)",
    };
    // The whole list is compared, so order and repeats both count: cap(19,1) and cap(6,1) are each
    // expected three times.
    EXPECT_EQ(rr::g.calls, want);
    // The top three bits of 0xD0000000 are depth index 6, which stands for depth function 2. Both
    // words match the first row of kPassCases.
    EXPECT_EQ(g_render.pass.word[1], 0xD0000000u);
    EXPECT_EQ(g_render.pass.word[2], 0x20980000u);
    EXPECT_EQ(g_render.model_layer, 8u);
    EXPECT_EQ(g_render.sprite_layer, 0u);
}

// Words 1 and 2 as the device sees them.
struct PassCase {
    // The top three bits of w1 are the depth index. In w2 the top three bits are the source-blend
    // index and bits 26 to 28 the destination-blend index: 0x94010000 gives source 4 and
    // destination 5.
    u32 w1, w2;
    std::vector<std::string> calls;
    u32 depth_func;   // the kept depth-function value
};
// Together the rows cover depth indexes 0 to 7, which map one to one onto the kept values 1 to 8
// but not in order: index 0 keeps 1, index 1 keeps 7. Value 8 is the one that sends cap(6,0).
const PassCase kPassCases[] = {
    // Depth index 6 (always), source one, destination zero, fog off, addressing 0.
    { 0xD0000000, 0x20980000, { "cap(6,1)", "blend(0x110000)", "cap(0,0)", "tex_param(11,0)", "tex_param(10,0)" }, 2 },
    // Depth index 7 (8: the test off), source index 1, destination index 1: additive.
    { 0xE0000000, 0x24000000, { "cap(6,0)", "blend(0x1410000)", "cap(0,1)", "tex_param(11,0)", "tex_param(10,0)" }, 8 },
    // Source alpha (index 4), destination one: additive with modulate; fog on.
    { 0x80000000, 0x84000000, { "cap(6,1)", "blend(0x1430000)", "cap(0,1)", "tex_param(11,0)", "tex_param(10,0)" }, 4 },
    // Source alpha over inverse source alpha (indexes 4 and 5), and every addressing bit: 17 and 15 give
    // index 3 (table value 2), 18 alone index 1 (value 2), 16 alone index 2 (value 1).
    { 0x00000000, 0x94028000, { "cap(6,1)", "blend(0x5430000)", "cap(0,1)", "tex_param(11,2)", "tex_param(10,0)" }, 1 },
    { 0x20000000, 0x94040000, { "cap(6,1)", "blend(0x5430000)", "cap(0,1)", "tex_param(11,0)", "tex_param(10,2)" }, 7 },
    { 0x40000000, 0x94010000, { "cap(6,1)", "blend(0x5430000)", "cap(0,1)", "tex_param(11,0)", "tex_param(10,1)" }, 3 },
    { 0x60000000, 0x94010000, { "cap(6,1)", "blend(0x5430000)", "cap(0,1)", "tex_param(11,0)", "tex_param(10,1)" }, 5 },
    { 0xA0000000, 0x94010000, { "cap(6,1)", "blend(0x5430000)", "cap(0,1)", "tex_param(11,0)", "tex_param(10,1)" }, 6 },
};

TEST_F(RenderStates, PassStateWordsBecomeDeviceStates) {
    for (const PassCase& c : kPassCases) {
        rr::g.calls.clear();
        render_apply_pass_state(pass_state{ { 1, c.w1, c.w2, 2 } });
        EXPECT_EQ(rr::g.calls, c.calls) << std::hex << c.w1 << " " << c.w2;
        EXPECT_EQ(g_render.pass.word[2], c.w2);
        EXPECT_EQ(render_get_state(render_key_depth_func), c.depth_func) << std::hex << c.w1;
        EXPECT_EQ(g_render.pass.word[3], 2u);
    }
    // These are the keys the last row leaves behind, from source index 4 and destination index 5.
    // Their sum, 0x5400000, plus 0x30000 is the blend value recorded for that row.
    EXPECT_EQ(render_get_state(render_key_src_blend), 0x400000u);
    EXPECT_EQ(render_get_state(render_key_dst_blend), 0x5000000u);
}

TEST_F(RenderStates, DepthFunctionOverrideWinsAndEndingRestores) {
    // The reset left function 2, so keeping 4 here lets the restore be told apart from a return to
    // the default.
    render_set_state(render_key_depth_func, 4);
    render_override_depth_func(8);
    EXPECT_EQ(g_render.override_count, 1);
    rr::g.calls.clear();
    // 0x80000000 is depth index 4, so the pass state keeps function 4 while the override decides
    // what is sent. Ending the override can therefore bring back 4.
    render_apply_pass_state(pass_state{ { 0, 0x80000000, 0x20980000, 0 } });   // asks for less-equal
    EXPECT_EQ(rr::g.calls.front(), "cap(6,0)") << "the override switches the test off";
    render_override_depth_func(-1);
    EXPECT_EQ(render_get_state(render_key_depth_func), 4u) << "the kept function comes back";
    EXPECT_EQ(rr::g.calls.back(), "cap(6,1)");
    EXPECT_EQ(g_render.override_count, 0);
}

TEST_F(RenderStates, OverridePairsRestoreWhatTheyKept) {
    // Depth write: the capability as it was.
    rr::g.caps[2] = 0;
    // The override keeps the capability as it stands, 0 from the line above, so ending it must
    // send cap(2,0) and not leave its own 1 in force.
    render_override_depth_write(1);
    rr::g.calls.clear();
    // Without a depth-write override a pass state sends no cap(2) call, as kPassCases shows. With
    // one, that call comes ahead of the depth test.
    render_apply_pass_state(g_render.pass);
    EXPECT_EQ(rr::g.calls.front(), "cap(2,1)");
    render_override_depth_write(-1);
    EXPECT_EQ(rr::g.calls.back(), "cap(2,0)");
    // Blends act at once, both ways.
    rr::g.calls.clear();
    // No pass state is applied between these calls, so the blends recorded come from the overrides
    // themselves. The pass underneath still has source one and destination zero, which is the
    // 0x110000 that returns once both have ended.
    render_override_src_blend(0x400000);
    render_override_dst_blend(0x1000000);
    EXPECT_EQ(rr::only({ "blend" }), (std::vector<std::string>{ "blend(0x5430000)", "blend(0x1430000)" }));
    render_override_dst_blend(-1);
    render_override_src_blend(-1);
    EXPECT_EQ(rr::g.calls.back(), "blend(0x110000)");
    EXPECT_EQ(render_get_state(render_key_src_blend), 0x100000u);
    // Cull: the kept key value and its device calls.
    render_set_state(render_key_cull, 2);
    // Key 2 was set first because it differs from the reset's key 3: its restore sends
    // cull_face(1), where key 3 would send cull_face(2).
    render_override_cull(1);
    rr::g.calls.clear();
    render_override_cull(-1);
    EXPECT_EQ(rr::g.calls, (std::vector<std::string>{ "cap(19,1)", "cull_face(1)" }));
    // Fog: the fog state of the current pass words.
    render_apply_pass_state(pass_state{ { 0, 0, 0x20080000, 0 } });   // fog on
    // The pass words ask for fog both before and after this, so cap(0,0) can come just from the
    // override. Ending it sends cap(0,1) at once, with no new pass state needed.
    render_override_fog(0);
    render_apply_pass_state(pass_state{ { 0, 0, 0x20080000, 0 } });
    EXPECT_TRUE(rr::has("cap(0,0)"));
    rr::g.calls.clear();
    render_override_fog(-1);
    EXPECT_EQ(rr::g.calls, (std::vector<std::string>{ "cap(0,1)" }));
    EXPECT_EQ(g_render.override_count, 0);
}

TEST_F(RenderStates, ValuesOutsideTheAcceptedSetsAreIgnored) {
    for (s32 v : { 0x200000, 0x300000, 0x123 }) render_override_src_blend(v);
    for (s32 v : { 0x2000000, 0x3000000, 0xA000000 }) render_override_dst_blend(v);
    // 9 and 0 lie on either side of the values 1 to 8 that pass states produce.
    render_override_depth_func(9);
    render_override_depth_func(0);
    render_override_depth_write(2);
    render_override_fog(5);
    render_override_cull(4);
    EXPECT_EQ(g_render.override_count, 0);
    // A refused value must leave no trace: no count, no device call, and -1, the mark for no
    // override, still in the slots.
    EXPECT_TRUE(rr::g.calls.empty());
    for (s32 v : g_render.override_value) EXPECT_EQ(v, -1);
}

TEST_F(RenderStates, FrameResetDropsOverridesWithoutRestoring) {
    render_override_cull(1);
    render_override_src_blend(0x400000);
    render_set_lights_off(1);
    render_set_sort_bias(3);
    // With all bits set beforehand, the expected 0xE3FFFFFF shows that bits 26 to 28 are cleared
    // and the rest of the word is kept.
    g_render.pass.word[2] = 0xFFFFFFFF;
    rr::g.calls.clear();
    render_frame_reset();
    EXPECT_EQ(g_render.override_count, 0);
    EXPECT_EQ(g_render.lights_off, 0);
    EXPECT_EQ(g_render.sort_bias, 0.0f);
    EXPECT_EQ(g_render.pass.word[2], 0xE3FFFFFFu) << "the destination-blend index cleared";
    for (s32 v : g_render.override_value) EXPECT_EQ(v, -1);
    // The exact comparison matters here: a restored cull would add cap(19) or cull_face calls
    // beside the single blend.
    EXPECT_EQ(rr::g.calls, (std::vector<std::string>{ "blend(0x110000)" })) << "no cull restored";
}

TEST_F(RenderStates, SmallSetters) {
    // The setter returns the previous value, hence 0 and then 1. The switch counts as an override,
    // but repeating it must not raise the count, or one switch off would not bring it back to
    // zero.
    EXPECT_EQ(render_set_lights_off(1), 0u);
    EXPECT_EQ(render_set_lights_off(1), 1u);
    EXPECT_EQ(g_render.override_count, 1) << "two switches on count once";
    render_set_lights_off(0);
    EXPECT_EQ(g_render.override_count, 0);
    // Layers keep their low four bits and wrap instead of clamping: 17 becomes 1, and 31 becomes
    // 15 below.
    render_set_model_layer(17);
    EXPECT_EQ(g_render.model_layer, 1u);
    render_set_sprite_layer(31);
    EXPECT_EQ(g_render.sprite_layer, 15u);
    // Tint is limited from above alone: 2.0 becomes 1.0, while -1.0 passes through unchanged.
    render_set_tint(2.0f, -1.0f, 0.5f);
    EXPECT_EQ(g_render.tint[0], 1.0f);
    EXPECT_EQ(g_render.tint[1], -1.0f);
    EXPECT_EQ(g_render.tint[2], 0.5f);
    render_set_tint_alpha(1.5f);
    EXPECT_EQ(g_render.tint[3], 1.0f);
    render_reset_tint();
    EXPECT_EQ(g_render.tint[1], 1.0f);
    render_set_material(0x80FF0000);
    EXPECT_EQ(render_get_material(), 0x80FF0000u);
    EXPECT_EQ(rr::g.calls.back(), "material(0,0x80FF0000)");
    // An unknown key is not stored, so reading it back gives 0 rather than the 5 just passed.
    render_set_state(0x1234, 5);
    EXPECT_EQ(render_get_state(0x1234), 0u);
    rr::g.calls.clear();
    // The factor is sent before the two operands and the combiner, and the full comparison holds
    // that order.
    render_apply_tint_factor(0.5f, 0.25f, 1.0f, 1);
    EXPECT_EQ(rr::g.calls, (std::vector<std::string>{ "tex_factor(0.5,0.25,1,1)", "operand(1,0,0,0,0)",
                                                       "operand(1,0,1,5,0)", "combiner(1,0,2)" }));
}

} // namespace
