// Quaternion exports {x, y, z, w}. As rotations, the Hamilton product a.b turns by b first
// and then by a, so the Euler quaternions below are the products that match the Euler
// matrices: XYZ is qZ.qY.qX and ZXY is qY.qX.qZ.
#include "math_internal.h"

namespace {

Vector4 asVector(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion asQuaternion(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }

// Sine and cosine of half of each Euler angle, computed once so that the four components of a
// product can share them.
struct HalfAngles { SinCos x, y, z; };

// The angles are halved because a quaternion acts twice on a vector, as q.v.conjugate(q), so each
// factor carries half of the turn.
HalfAngles halfAngles(f32 ax, f32 ay, f32 az) { return {sinCos(ax * 0.5f), sinCos(ay * 0.5f), sinCos(az * 0.5f)}; }

}  // namespace

WQ_API void wqSetIdentityQuaternion(Quaternion* d) { *d = {0.0f, 0.0f, 0.0f, 1.0f}; }

WQ_API void wqAddQuaternion(Quaternion* d, const Quaternion* a, const Quaternion* b) {
    *d = {a->x + b->x, a->y + b->y, a->z + b->z, a->w + b->w};
}

WQ_API void wqSubtractQuaternion(Quaternion* d, const Quaternion* a, const Quaternion* b) {
    *d = {a->x - b->x, a->y - b->y, a->z - b->z, a->w - b->w};
}

WQ_API f32 wqGetQuaternionLength(const Quaternion* a) {
    const Vector4 v = asVector(*a);
    return std::sqrt(dot4(v, v));
}

WQ_API f32 wqGetQuaternionSquaredLength(const Quaternion* a) {
    const Vector4 v = asVector(*a);
    return dot4(v, v);
}

WQ_API void wqMultiplyQuaternion(Quaternion* d, const Quaternion* a, const Quaternion* b) {
    // Both operands are read whole before d is written, so d may be a or b. Swapping a and b gives
    // a different rotation in general.
    const Quaternion p = *a, q = *b;
    *d = {p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y,
          p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x,
          p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w,
          p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z};
}

// The inverse is the conjugate divided by the squared length, which also undoes any scale: {0, 0,
// 0, 2} has squared length 4 and gives w = 2 / 4 = 0.5.
WQ_API void wqInvertQuaternion(Quaternion* d, const Quaternion* a) {
    const Quaternion q = *a;
    const Vector4 v = asVector(q);
    const f32 squared = dot4(v, v);
    // Written as a negated test so that NaN also lands here. The limit applies to the squared
    // length, and the result is all zeros, which is not a rotation.
    if (!(squared > WQ_MATH_EPSILON)) {
        *d = {0.0f, 0.0f, 0.0f, 0.0f};
        return;
    }
    *d = {-q.x / squared, -q.y / squared, -q.z / squared, q.w / squared};
}

// Equals the inverse only for a unit quaternion; wqInvertQuaternion handles other lengths.
WQ_API void wqConjugateQuaternion(Quaternion* d, const Quaternion* a) { *d = {-a->x, -a->y, -a->z, a->w}; }

WQ_API void wqNormalizeQuaternion(Quaternion* d, const Quaternion* a) { *d = asQuaternion(normalize4(asVector(*a))); }

WQ_API void wqSetAxisRotationQuaternion(Quaternion* d, const Vector3* axis, f32 angle) {
    // Normalized first so that the axis length does not leak into the result. Half a turn about
    // {0, 0, 5} gives about {0, 0, 1, 0}.
    const Vector3 n = normalize3(*axis);
    const SinCos half = sinCos(angle * 0.5f);
    *d = {n.x * half.s, n.y * half.s, n.z * half.s, half.c};
}

WQ_API void wqSetXYZRotationQuaternion(Quaternion* d, f32 ax, f32 ay, f32 az) {
    const HalfAngles h = halfAngles(ax, ay, az);
    // With ay and az zero their sines are 0 and cosines 1, leaving {x.s, 0, 0, x.c}, a plain turn
    // about X.
    const SinCos &x = h.x, &y = h.y, &z = h.z;
    *d = {x.s * y.c * z.c - x.c * y.s * z.s,
          x.c * y.s * z.c + x.s * y.c * z.s,
          x.c * y.c * z.s - x.s * y.s * z.c,
          x.c * y.c * z.c + x.s * y.s * z.s};
}

WQ_API void wqSetZXYRotationQuaternion(Quaternion* d, f32 ax, f32 ay, f32 az) {
    const HalfAngles h = halfAngles(ax, ay, az);
    // The terms are those of the XYZ version; only the signs in the x and y components differ.
    const SinCos &x = h.x, &y = h.y, &z = h.z;
    *d = {x.s * y.c * z.c + x.c * y.s * z.s,
          x.c * y.s * z.c - x.s * y.c * z.s,
          x.c * y.c * z.s - x.s * y.s * z.c,
          x.c * y.c * z.c + x.s * y.s * z.s};
}

// Spherical interpolation: t = 0 gives a and t = 1 gives b or its negation. The result is not
// renormalized, so unit inputs are expected.
WQ_API void wqInterpolateQuaternion(Quaternion* d, const Quaternion* a, const Quaternion* b, f32 t) {
    const Vector4 p = asVector(*a);
    Vector4 q = asVector(*b);
    f32 c = dot4(p, q);
    if (c < 0.0f) {  // the shorter way round: -b is the same rotation as b
        q = {-q.x, -q.y, -q.z, -q.w};
        c = -c;
    }
    // Plain linear weights, kept when the inputs nearly coincide: the sine of their angle would
    // then be close to zero and the divisions below would lose all precision.
    f32 k0 = 1.0f - t, k1 = t;
    if (1.0f - c > WQ_MATH_EPSILON) {
        // The arc cosine of c, as pi/2 minus its arc sine. The branch guarantees c < 1, so the
        // root is real. For c = 0 and t = 0.5, theta is pi/2 and both weights are about 0.707.
        const f32 theta = WQ_MATH_HALF_PI - arcTan2(c, std::sqrt(1.0f - c * c));
        const f32 s = sine(theta);
        k0 = sine((1.0f - t) * theta) / s;
        k1 = sine(t * theta) / s;
    }
    *d = {k0 * p.x + k1 * q.x, k0 * p.y + k1 * q.y, k0 * p.z + k1 * q.z, k0 * p.w + k1 * q.w};
}
