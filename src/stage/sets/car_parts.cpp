// The cars' part hierarchy: body, glass, seat, steering wheel, the two front wheels, the two
// tyre axles and the dust behind the wheels, each part pushed and popped in the car's frame.
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "render_states.h"
#include "path_rigs.h"

// Draws a car's parts in whatever frame is current, so the caller must have the car's own matrix
// in place before calling car_draw_parts. The looks below are constant tables of model numbers and
// part positions, while car_draw_state brings what changes from frame to frame. The small helpers
// each push a matrix, place and turn one part, draw it and pop, so no part's transform reaches the
// next. The render layer is shared state: glass and front wheels change it, and car_draw_parts
// puts the default layer back before going on.
const car_look car_look_player = {
    { 5668, 0 }, 5673, 2255, 2307, 0, { 5671, 5672 }, { 5669, 5670 }, 5674, 5675,
    { 0.0f, 3.8497f, 16.2239f }, { 0.0f, 3.8497f, -12.6732f }, { 15.989f, -12.9132f },
};
const car_look car_look_player_alt = {
    { 48, 0 }, 47, 2255, 2307, 0, { 46, 5672 }, { 45, 5670 }, 5674, 7090,
    { 0.0f, 4.7484f, 9.1212f }, { -8.5511f, 4.7484f, -5.605f }, { 8.1212f, -5.905f },
};
const car_look car_look_second = {
    { 2302, 5369 }, 0, 2256, 2308, 16384, { 2253, 0 }, { 2250, 0 }, 5674, 5675,
    { 0.0f, 3.8497f, 16.2239f }, { 0.0f, 3.8497f, -12.6732f }, { 0.0f, 0.0f },
};
const car_look car_look_wreck = {
    { 5668, 0 }, 5673, 0, 2307, 16384, { 5671, 5672 }, { 5669, 5670 }, 5674, 5675,
    { 0.0f, 3.8497f, 16.2239f }, { 0.0f, 3.8497f, -12.6732f }, { 0.0f, 0.0f },
};

namespace {

constexpr f32 seat_at[3] = { -4.6755f, 9.0f, 6.239f };   // (-4.6755, 0, 0.239) + (0, 9, 6)
constexpr s32 seat_turn_x = 53248;
constexpr f32 steering_at[3] = { 0.0f, 10.739f, 11.4021f };
constexpr s32 steering_tilt = 7168;
constexpr f32 left_wheel_at[3] = { -10.0702f, 6.1773f, 6.8503f };
constexpr f32 right_wheel_at[3] = { 10.077f, 6.211f, 6.8302f };
constexpr f32 wheel_pair_gap = 0.01f;     // the wheel's second model, off the first
constexpr f32 dust_x = 9.63f;

// True means one matrix is on the stack and the caller must pop it. On false there is nothing to
// pop, and the callers skip the part.
bool push_at(const f32* at) {
    if (!matrix_push(nullptr)) return false;
    matrix_translate(at[0], at[1], at[2]);
    return true;
}

// Leaves its layer set on return, even when the push fails, so the caller must put the default one
// back.
void draw_wheel(const u32 (&models)[2], const f32* at, s32 turn, f32 gap, u32 layer) {
    render_set_model_layer(layer);
    if (!push_at(at)) return;
    matrix_rotate_y(turn);
    model_draw(models[0]);
    if (models[1]) {
        // Follows the turn, so the gap runs along the wheel's own axis and steers with it.
        // Unturned, both gaps point inward: the left goes from x -10.0702 to -10.0602, the right
        // from 10.077 to 10.067.
        matrix_translate(gap, 0.0f, 0.0f);
        model_draw(models[1]);
    }
    matrix_pop(1);
}

void draw_tyre(u32 model, const f32* at, s32 spin) {
    if (!push_at(at)) return;
    matrix_rotate_x(spin);
    model_draw(model);
    matrix_pop(1);
}

void draw_dust(f32 x, f32 z, u32 model) {
    const f32 at[3] = { x, 0.0f, z };
    if (!push_at(at)) return;
    if (x > 0.0f) matrix_scale(-1.0f, 1.0f, 1.0f);   // the right side's dust is the left's mirror
    model_draw(model);
    matrix_pop(1);
}

} // namespace

void car_draw_parts(const car_look& look, const car_draw_state& s) {
    for (u32 body : look.body)
        if (body) model_draw(body);
    if (look.glass && s.glass) {
        render_set_model_layer(car_layer_glass);
        if (matrix_push(nullptr)) {
            if (s.glass_scale != 1.0f) matrix_scale(s.glass_scale, s.glass_scale, s.glass_scale);
            model_draw(look.glass);
            matrix_pop(1);
        }
        // Stands outside the push test so that the layer goes back to default even if the glass
        // could not be drawn.
        render_set_model_layer(car_layer_default);
    }
    if (s.seat && push_at(seat_at)) {
        matrix_rotate_x(seat_turn_x);
        model_draw(look.seat);
        matrix_pop(1);
    }
    if (push_at(steering_at)) {
        // The steering wheel turns about a tilted axis: tilt, turn about z, then tilt back by the
        // same amount. With steering_z at 0 the two tilts cancel and the model stays as built.
        matrix_rotate_x(-steering_tilt);
        matrix_rotate_z(look.steering_z);
        matrix_rotate_x(steering_tilt);
        model_draw(look.steering);
        matrix_pop(1);
    }
    draw_wheel(look.left_wheel, left_wheel_at, s.steering, wheel_pair_gap, car_layer_left_wheel);
    draw_wheel(look.right_wheel, right_wheel_at, s.right_steering, -wheel_pair_gap, car_layer_right_wheel);
    render_set_model_layer(car_layer_default);
    draw_tyre(look.front_tyre, look.front_tyre_at, s.spin);
    draw_tyre(look.rear_tyre, look.rear_tyre_at, s.spin);
    // Two zero z values mark a look without dust, as in car_look_second and car_look_wreck.
    if (!s.dust || (look.dust_z[0] == 0.0f && look.dust_z[1] == 0.0f)) return;
    // One model serves all four dust pieces of a frame; the frame count steps it and the remainder
    // wraps it to the first.
    const u32 dust = car_dust_first + g_frame_count % car_dust_frames;
    for (f32 z : look.dust_z) {
        draw_dust(-dust_x, z, dust);
        draw_dust(dust_x, z, dust);
    }
}
