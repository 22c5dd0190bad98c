// The native build's renderer calls: no device. Nothing is drawn, every sphere is visible,
// the screen is 640 x 480, and no light or chip is ever made. Tests install recorders instead.
#include "render_calls.h"

namespace {

u32 no_cap(int, u32) { return 0; }
u32 no_get_cap(int) { return 0; }
u32 no_disable(int) { return 0; }
void no_u32(u32) {}
void no_alpha_test(int, f32) {}
void no_material(int, u32) {}
s32 no_stage_state(u32, int, u32) { return 0; }
s32 no_parameter(int, u32) { return 0; }
s32 no_function(u32, u32) { return 0; }
void no_combiner(u32, int, int) {}
void no_operand(u32, int, u32, int, int) {}
void no_four(f32, f32, f32, f32) {}
s32 no_four_result(f32, f32, f32, f32) { return 0; }
void no_f32(f32) {}
void no_call() {}
void no_matrix(const f32*) {}
// Any sphere counts as visible, so a caller that tests visibility goes on to draw.
int all_visible(const f32*) { return 1; }
void screen_640(u32* width, u32* height) {
    if (width) *width = 640;
    if (height) *height = 480;
}
WqDrawLight* no_default_light() { return nullptr; }
// light_init_slots finds the handle still null at each set-up and asks again; light_hand_over
// skips null lights.
WqDrawLight* no_create_light(const WqLightInit*) { return nullptr; }
s32 no_switch(WqDrawLight*, u32) { return 0; }
s32 no_light_three(WqDrawLight*, f32, f32, f32) { return 0; }
s32 no_three_result(f32, f32, f32) { return 0; }
s32 no_range(f32, f32) { return 0; }
s32 no_draw(u32, u32, const void*, u32, u32) { return 0; }
s32 no_assign(u32, WqBmrChip*) { return 0; }
void no_release_chip(WqBmrChip*) {}
s32 no_release_bmr(WqBmrImage*) { return 0; }
s32 no_flush(u32) { return 0; }
WqBmrChip* no_chip(const picture_record*, const void*, u32) { return nullptr; }

// Filled by position, so the order must be that of render_calls. One function serves several
// members of the same signature, such as no_u32 for the blend mode, the depth mask, both faces and
// the clear, so the compiler cannot catch two of them swapped. The clear is filled in, so callers
// that test it for null go on to call it.
const render_calls no_device_calls = {
    no_cap, no_get_cap, no_disable, no_u32, no_alpha_test, no_u32, no_u32, no_u32, no_material, no_stage_state,
    no_parameter, no_function, no_combiner, no_operand, no_four, no_parameter, no_f32, no_four_result, no_four,
    no_call, no_matrix, no_matrix, all_visible, screen_640,
    no_default_light, no_create_light, no_switch, no_light_three, no_light_three, no_light_three, no_call,
    no_three_result, no_four_result, no_range,
    no_draw, no_assign, no_release_chip, no_release_bmr, no_flush, no_chip, no_u32,
};

} // namespace

// render_calls_d3d8.cpp defines this function too, so a build must link just one of the two files.
const render_calls& render_calls_engine() { return no_device_calls; }
