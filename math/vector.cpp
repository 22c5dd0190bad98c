// Vector exports. Every function reads its sources whole before it writes the destination,
// so the destination may be a source.
#include "math_internal.h"

namespace {

// The result is an f32, so a component beyond about 1.8e19 squares to infinity.
f32 dot2(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }

Vector2 normalize2(const Vector2& a) {
    const f32 length = std::sqrt(dot2(a, a));
    // Too short to have a usable direction: the result is zero rather than a division by almost
    // nothing. The negated test sends a NaN length here too.
    if (!(length > WQ_MATH_EPSILON)) return {0.0f, 0.0f};
    return {a.x / length, a.y / length};
}

}  // namespace

// Vector2

WQ_API void wqCopyVector2(Vector2* d, const Vector2* a) { *d = *a; }
WQ_API void wqSetZeroVector2(Vector2* d) { *d = {0.0f, 0.0f}; }
WQ_API void wqAddVector2(Vector2* d, const Vector2* a, const Vector2* b) { *d = {a->x + b->x, a->y + b->y}; }
WQ_API void wqSubtractVector2(Vector2* d, const Vector2* a, const Vector2* b) { *d = {a->x - b->x, a->y - b->y}; }
WQ_API void wqScaleVector2(Vector2* d, const Vector2* a, f32 s) { *d = {s * a->x, s * a->y}; }
WQ_API f32 wqComputeVector2DotProduct(const Vector2* a, const Vector2* b) { return dot2(*a, *b); }
WQ_API f32 wqGetVector2Length(const Vector2* a) { return std::sqrt(dot2(*a, *a)); }
// Skips the square root, which is enough for comparing lengths with each other.
WQ_API f32 wqGetVector2SquaredLength(const Vector2* a) { return dot2(*a, *a); }
WQ_API void wqNormalizeVector2(Vector2* d, const Vector2* a) { *d = normalize2(*a); }

// Vector3

WQ_API void wqCopyVector3(Vector3* d, const Vector3* a) { *d = *a; }
WQ_API void wqSetZeroVector3(Vector3* d) { *d = {0.0f, 0.0f, 0.0f}; }
WQ_API void wqAddVector3(Vector3* d, const Vector3* a, const Vector3* b) { *d = add3(*a, *b); }
WQ_API void wqSubtractVector3(Vector3* d, const Vector3* a, const Vector3* b) { *d = sub3(*a, *b); }
WQ_API void wqScaleVector3(Vector3* d, const Vector3* a, f32 s) { *d = scale3(*a, s); }
WQ_API f32 wqComputeVector3DotProduct(const Vector3* a, const Vector3* b) { return dot3(*a, *b); }
WQ_API f32 wqGetVector3Length(const Vector3* a) { return length3(*a); }
WQ_API f32 wqGetVector3SquaredLength(const Vector3* a) { return dot3(*a, *a); }
WQ_API void wqNormalizeVector3(Vector3* d, const Vector3* a) { *d = normalize3(*a); }

WQ_API Vector3* wqComputeVector3CrossProduct(Vector3* d, const Vector3* a, const Vector3* b) {
    *d = cross3(*a, *b);
    // Returning the destination lets the call stand as an argument of another one.
    return d;
}

// Equals the squared area of the parallelogram spanned by a and b, and is zero when they are
// parallel. {1, 0, 0} and {0, 2, 0} give 4, in either order.
WQ_API f32 wqComputeVector3SquaredCrossProduct(const Vector3* a, const Vector3* b) {
    const Vector3 c = cross3(*a, *b);
    return dot3(c, c);
}

// A positive angle turns +Y towards +Z: a quarter turn takes {0, 1, 0} to about {0, 0, 1}.
WQ_API void wqRotateVector3AroundX(Vector3* d, const Vector3* a, f32 angle) {
    const SinCos t = sinCos(angle);
    const Vector3 v = *a;
    *d = {v.x, v.y * t.c - v.z * t.s, v.y * t.s + v.z * t.c};
}

// A positive angle turns +Z towards +X, so the minus sign sits in the z component, unlike in the X
// and Z versions: a quarter turn takes {0, 0, 1} to about {1, 0, 0}.
WQ_API void wqRotateVector3AroundY(Vector3* d, const Vector3* a, f32 angle) {
    const SinCos t = sinCos(angle);
    const Vector3 v = *a;
    *d = {v.x * t.c + v.z * t.s, v.y, v.z * t.c - v.x * t.s};
}

// A positive angle turns +X towards +Y and leaves z as it was.
WQ_API void wqRotateVector3AroundZ(Vector3* d, const Vector3* a, f32 angle) {
    const SinCos t = sinCos(angle);
    const Vector3 v = *a;
    *d = {v.x * t.c - v.y * t.s, v.x * t.s + v.y * t.c, v.z};
}

// Vector4 (the quaternion family shares these in quaternion.cpp)

WQ_API void wqCopyVector4(Vector4* d, const Vector4* a) { *d = *a; }
WQ_API void wqSetZeroVector4(Vector4* d) { *d = {0.0f, 0.0f, 0.0f, 0.0f}; }
WQ_API void wqAddVector4(Vector4* d, const Vector4* a, const Vector4* b) {
    *d = {a->x + b->x, a->y + b->y, a->z + b->z, a->w + b->w};
}
// w is subtracted as well, so the difference of two points with w = 1 has w = 0, which
// wqHomogenizeVector4 treats as a direction.
WQ_API void wqSubtractVector4(Vector4* d, const Vector4* a, const Vector4* b) {
    *d = {a->x - b->x, a->y - b->y, a->z - b->z, a->w - b->w};
}
// w is scaled too, so a homogeneous point stays the same point: {1, 2, 3, 1} times 2 is {2, 4, 6,
// 2}, which homogenizes back to {1, 2, 3, 1}.
WQ_API void wqScaleVector4(Vector4* d, const Vector4* a, f32 s) { *d = {s * a->x, s * a->y, s * a->z, s * a->w}; }
WQ_API f32 wqComputeVector4DotProduct(const Vector4* a, const Vector4* b) { return dot4(*a, *b); }
WQ_API f32 wqGetVector4Length(const Vector4* a) { return std::sqrt(dot4(*a, *a)); }
WQ_API f32 wqGetVector4SquaredLength(const Vector4* a) { return dot4(*a, *a); }
WQ_API void wqNormalizeVector4(Vector4* d, const Vector4* a) { *d = normalize4(*a); }

WQ_API void wqHomogenizeVector4(Vector4* d, const Vector4* a) {
    const Vector4 v = *a;
    // A w this close to zero marks a direction: x, y and z are kept undivided and w becomes
    // exactly 0. The magnitude is tested, so a negative w still divides: {2, 4, 6, -2} becomes
    // {-1, -2, -3, 1}.
    if (std::fabs(v.w) < WQ_MATH_EPSILON) {
        *d = {v.x, v.y, v.z, 0.0f};
    } else {
        *d = {v.x / v.w, v.y / v.w, v.z / v.w, 1.0f};
    }
}
