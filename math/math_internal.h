// What the mathematics library's files share: the build-independent trigonometry, the
// generator's raw output, and small value helpers on Vector3.
#pragma once

#include <cmath>

#include "wq_math.h"

// Trigonometry (trig.cpp), computed in double by the library's own kernels and rounded
// once to float, so that every target gives the same bits.
struct SinCos { f32 s, c; };
SinCos sinCos(f32 angle);
f32 sine(f32 angle);
f32 tangent(f32 angle);
f32 arcTan2(f32 y, f32 x);

// Generator (random.cpp).
void randomSeed(u32 seed);
u32 randomNext();   // the next tempered 32-bit output

// Value helpers. Each operation rounds as the matching export does.
inline Vector3 add3(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 sub3(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 scale3(const Vector3& a, f32 s) { return {s * a.x, s * a.y, s * a.z}; }
inline f32 dot3(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline f32 length3(const Vector3& a) { return std::sqrt(dot3(a, a)); }
inline Vector3 cross3(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline Vector3 normalize3(const Vector3& a) {
    const f32 length = length3(a);
    if (!(length > WQ_MATH_EPSILON)) return {0.0f, 0.0f, 0.0f};
    return {a.x / length, a.y / length, a.z / length};
}
inline f32 dot4(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline Vector4 normalize4(const Vector4& a) {
    const f32 length = std::sqrt(dot4(a, a));
    if (!(length > WQ_MATH_EPSILON)) return {0.0f, 0.0f, 0.0f, 0.0f};
    return {a.x / length, a.y / length, a.z / length, a.w / length};
}
inline f32 component(const Vector3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

// Squared distances used by the sphere, capsule and triangle tests (geometry_distance.cpp).
f32 pointSegmentSquaredDistance(const Vector3& point, const Vector3& start, const Vector3& end);
f32 segmentSegmentSquaredDistance(const Vector3& p0, const Vector3& p1, const Vector3& q0, const Vector3& q1);
f32 pointTriangleSquaredDistance(const Vector3& point, const Triangle& triangle);
