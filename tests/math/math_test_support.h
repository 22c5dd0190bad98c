// Comparisons the mathematics tests share.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>

#include "wq_math.h"

// Gives the mathematics tests bit-level access to floats, readable failure output and comparison
// within a tolerance. The stream operators let a failed expectation print vectors, quaternions and
// matrices as numbers, and the near overloads all reduce to the scalar one, applied to each
// component. The matrix helpers wrap library calls that write through a pointer, so that products
// can be nested inside an expression.
inline u32 bitsOf(f32 value) {
    u32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline f32 floatFromBits(u32 bits) {
    f32 value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline std::ostream& operator<<(std::ostream& os, const Vector3& v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Vector4& v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
    return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Matrix4& m) {
    for (int r = 0; r < 4; ++r) {
        os << (r ? " / " : "");
        for (int c = 0; c < 4; ++c) os << (c ? " " : "") << m.m[4 * r + c];
    }
    return os;
}

// The bound is inclusive, so a tolerance of 0 demands equal values, though 0 and -0 still match. A
// NaN on either side fails, because every comparison with NaN is false.
inline bool near(f32 a, f32 b, f32 tolerance) { return std::fabs(a - b) <= tolerance; }
inline bool near(const Vector3& a, const Vector3& b, f32 tolerance) {
    return near(a.x, b.x, tolerance) && near(a.y, b.y, tolerance) && near(a.z, b.z, tolerance);
}
inline bool near(const Vector4& a, const Vector4& b, f32 tolerance) {
    return near(a.x, b.x, tolerance) && near(a.y, b.y, tolerance) && near(a.z, b.z, tolerance) &&
           near(a.w, b.w, tolerance);
}
inline bool near(const Quaternion& a, const Quaternion& b, f32 tolerance) {
    return near(a.x, b.x, tolerance) && near(a.y, b.y, tolerance) && near(a.z, b.z, tolerance) &&
           near(a.w, b.w, tolerance);
}
inline bool near(const Matrix4& a, const Matrix4& b, f32 tolerance) {
    for (int i = 0; i < 16; ++i) {
        if (!near(a.m[i], b.m[i], tolerance)) return false;
    }
    return true;
}

inline Matrix4 identityMatrix() {
    Matrix4 m;
    wqSetIdentityMatrix4(&m);
    return m;
}

// The result goes into a local, so here the destination never overlaps a source.
inline Matrix4 multiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 d;
    wqMultiplyMatrix4(&d, &a, &b);
    return d;
}
