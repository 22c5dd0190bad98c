/*
 * Computes three blend weights; at t = 0 they are 0.5, 0.5 and 0.
 */
#include "spline_weights.h"

void spline_quadratic_weights(f32 t, f32 out[3]) {
    const f32 u = 1.0f - t;
    out[0] = u * u * 0.5f;
    out[1] = t * u + 0.5f;
    out[2] = t * t * 0.5f;
}
