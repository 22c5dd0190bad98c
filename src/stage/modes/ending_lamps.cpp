// The eight lamps in front of the figures and the set behind them. A lit lamp plays its
// 120 frames (the flame catching and growing) and then holds the last one.
#include "camera_slots.h"
#include "ending_content.h"
#include "ending_scene.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "render_states.h"

namespace {

constexpr f32 lamp_x = -40.0f;
constexpr f32 lamp_z0 = 63.0f;
constexpr f32 lamp_z_step = 18.0f;
constexpr s32 lamp_yaw = 16384;
constexpr u32 lamp_layer = 12;
constexpr u32 layer_normal = 8;

void draw_at(u32 model, f32 x, f32 z, s32 yaw) {
    matrix_push(nullptr);
    matrix_set(camera_displayed_view());
    matrix_translate(x, 0.0f, z);
    if (yaw) matrix_rotate_y(yaw);
    model_draw(model);
    matrix_pop(1);
}

} // namespace

void ending_lamp_light(s32 lamp) {
    if (lamp < 0 || lamp >= s32(ending_lamp_count)) return;
    if (g_ending.lamps[lamp] == 0) g_ending.lamps[lamp] = 1;
}

void ending_lamps_draw() {
    render_set_model_layer(lamp_layer);
    for (u32 i = 0; i < ending_lamp_count; ++i) {
        u32& count = g_ending.lamps[i];
        const u32 model = count ? ending_model_lamp_lit_base + count : ending_model_lamp_unlit;
        draw_at(model, lamp_x, lamp_z0 - lamp_z_step * f32(i), lamp_yaw);
        if (count && count < ending_lamp_lit_frames) ++count;
    }
    render_set_model_layer(layer_normal);
    draw_at(ending_model_set, 0.0f, 0.0f, 0);
}
