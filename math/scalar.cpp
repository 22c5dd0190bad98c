// Scalar and trigonometric exports. Angles are radians; the arc functions follow the
// library's own formulas (and its pi/2), not the C runtime's asin and acos.
#include "math_internal.h"

WQ_API f32 wqSqrt(f32 x) { return std::sqrt(x); }
WQ_API f32 wqInvSqrt(f32 x) { return 1.0f / std::sqrt(x); }
WQ_API f32 wqAbs(f32 x) { return std::fabs(x); }

WQ_API f32 wqSin(f32 angle) { return sine(angle); }
WQ_API f32 wqCos(f32 angle) { return sinCos(angle).c; }
WQ_API f32 wqTan(f32 angle) { return tangent(angle); }

WQ_API void wqSinCos(f32* sine_out, f32* cosine_out, f32 angle) {
    const SinCos both = sinCos(angle);
    if (sine_out) *sine_out = both.s;
    if (cosine_out) *cosine_out = both.c;
}

WQ_API f32 wqArcSin(f32 x) { return arcTan2(x, std::sqrt(1.0f - x * x)); }
WQ_API f32 wqArcCos(f32 x) { return WQ_MATH_HALF_PI - arcTan2(x, std::sqrt(1.0f - x * x)); }
WQ_API f32 wqArcTan(f32 x) { return arcTan2(x, 1.0f); }
WQ_API f32 wqArcTan2(f32 y, f32 x) { return arcTan2(y, x); }

WQ_API f32 wqDegToRad(f32 degrees) { return degrees * WQ_MATH_DEG_TO_RAD; }
WQ_API f32 wqRadToDeg(f32 radians) { return radians * WQ_MATH_RAD_TO_DEG; }
