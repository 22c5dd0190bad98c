/*
 * Builds a cubic curve in view space and draws a row of shrinking models along it.
 * glint_trail_begin fills the control points once; glint_trail_draw keeps no state of its own, so
 * the caller must hold the points and count the frames.
 */
#include "glint_trail.h"

#include <algorithm>
#include <cmath>

#include "actor_record.h"
#include "game_update.h"
#include "matrix_transforms.h"
#include "model_bank.h"

namespace {
constexpr f32 head_frames = 54.0f, step_back = 0.05f, shrink = 0.8f;
}

void glint_trail_begin(f32 control[16], const actor* z, f32 distance, const f32 end[3], f32 rise_from, f32 rise_to) {
    const f32* v = z->prev_view_pos;
    const f32 length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zombie seen nowhere yet starts the trail straight ahead.
    const f32 start[3] = { length > 0.0f ? v[0] / length * distance : 0.0f,
                           length > 0.0f ? v[1] / length * distance : 0.0f,
                           length > 0.0f ? v[2] / length * distance : -distance };
    // The middle points stand straight above the ends, so with positive rises the curve leaves
    // upwards and arrives from above.
    const f32 points[4][3] = { { start[0], start[1], start[2] },
                               { start[0], start[1] + rise_from, start[2] },
                               { end[0], end[1] + rise_to, end[2] },
                               { end[0], end[1], end[2] } };
    for (s32 i = 0; i < 4; ++i) {
        for (s32 k = 0; k < 3; ++k) control[4 * i + k] = points[i][k];
        control[4 * i + 3] = 1.0f;
    }
}

void glint_trail_draw(u32 model, const f32 control[16], s32 timer, f32 first_scale, f32 least_scale) {
    if (!model_slot_loaded(model)) return;
    const f32 head = std::min(f32(timer) / head_frames, 1.0f);
    f32 scale = first_scale;
    // From 1 down to 0.1 this gives at most eleven glints, the last at 0.8 to the tenth, about
    // 0.107.
    for (s32 k = 0; scale > least_scale; ++k, scale *= shrink) {
        const f32 t = head - step_back * f32(k);
        // Glints still before the start are not drawn, so the tail emerges one by one; once the
        // head is held at 1 the whole row stands still.
        if (t <= 0.0f || !matrix_push(nullptr)) break;
        f32 at[4];
        math_bezier_point4(at, control, t);
        matrix_identity();
        matrix_translate(at[0], at[1], at[2]);
        matrix_rotate_z(32768);   // the glint is stored half a turn about z, as the badge it opens
        matrix_scale(scale, scale, scale);
        model_draw_alpha(model, 1.0f);
        matrix_pop(1);
    }
}
