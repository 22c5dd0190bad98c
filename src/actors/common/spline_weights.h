// The three weights of a uniform quadratic B-spline at t (0..1): flyers and pack members
// blend three path points with them, so the weights always sum to 1.
#pragma once

#include "wq_types.h"

void spline_quadratic_weights(f32 t, f32 out[3]);   // (1-t)^2/2, t(1-t) + 1/2, t^2/2
