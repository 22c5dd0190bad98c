// Matrix exports, row-vector convention: p' = p x M, translation in row 3, and A x B
// applies A first. Sources are copied before the destination is written, so any
// argument may alias another.
#include <utility>

#include "math_internal.h"

namespace {

// Builds, combines, inverts and applies 4x4 matrices stored row by row in a flat array of 16. The
// set functions overwrite the whole destination, while the translation, scaling and rotation
// multiplies change a matrix in place. Composition goes through product and four-component vectors
// through transform, both of which work on a local result. The in-place rotations share
// turnColumns and match a product with the corresponding set matrix on the right.
f32& at(Matrix4& m, int row, int column) { return m.m[4 * row + column]; }
f32 at(const Matrix4& m, int row, int column) { return m.m[4 * row + column]; }

Matrix4 identity() {
    return {{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f}};
}

Matrix4 product(const Matrix4& a, const Matrix4& b) {
    Matrix4 d;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            at(d, r, c) = at(a, r, 0) * at(b, 0, c) + at(a, r, 1) * at(b, 1, c) + at(a, r, 2) * at(b, 2, c) +
                          at(a, r, 3) * at(b, 3, c);
        }
    }
    return d;
}

Vector4 transform(const Vector4& v, const Matrix4& m) {
    Vector4 d;
    // Indexes the members as an array, which needs x, y, z and w to stay adjacent and in this
    // order.
    f32* out = &d.x;
    for (int c = 0; c < 4; ++c) {
        out[c] = v.x * at(m, 0, c) + v.y * at(m, 1, c) + v.z * at(m, 2, c) + v.w * at(m, 3, c);
    }
    return d;
}

void swapRows(Matrix4& m, int a, int b) {
    for (int c = 0; c < 4; ++c) std::swap(at(m, a, c), at(m, b, c));
}

// m x R for a turn in the plane of two columns: each row's pair (a, b) becomes
// (a c - b s, a s + b c).
void turnColumns(Matrix4& m, int first, int second, f32 angle) {
    const SinCos t = sinCos(angle);
    for (int r = 0; r < 4; ++r) {
        // Both old values are needed for both results, so they are read before either is written.
        const f32 a = at(m, r, first), b = at(m, r, second);
        at(m, r, first) = a * t.c - b * t.s;
        at(m, r, second) = a * t.s + b * t.c;
    }
}

}  // namespace

WQ_API void wqCopyMatrix4(Matrix4* d, const Matrix4* a) { *d = *a; }
WQ_API void wqSetIdentityMatrix4(Matrix4* d) { *d = identity(); }
WQ_API void wqSetZeroMatrix4(Matrix4* d) { *d = Matrix4{}; }

WQ_API void wqAddMatrix4(Matrix4* d, const Matrix4* a, const Matrix4* b) {
    for (int i = 0; i < 16; ++i) d->m[i] = a->m[i] + b->m[i];
}

WQ_API void wqSubtractMatrix4(Matrix4* d, const Matrix4* a, const Matrix4* b) {
    for (int i = 0; i < 16; ++i) d->m[i] = a->m[i] - b->m[i];
}

// Scales all 16 elements, the last row and column included, so this is not a geometric scaling.
WQ_API void wqMultiplyMatrix4ByScalar(Matrix4* d, const Matrix4* a, f32 s) {
    for (int i = 0; i < 16; ++i) d->m[i] = a->m[i] * s;
}

WQ_API void wqMultiplyMatrix4(Matrix4* d, const Matrix4* a, const Matrix4* b) { *d = product(*a, *b); }

WQ_API void wqTransposeMatrix4(Matrix4* d, const Matrix4* a) {
    // Without the copy, an in-place transpose would overwrite (0, 1) before (1, 0) had read it.
    const Matrix4 source = *a;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) at(*d, r, c) = at(source, c, r);
    }
}

// Gauss-Jordan elimination: the row steps that turn work into the identity turn inverse from the
// identity into the result. Returns the determinant, or 0 when no inverse was written, so callers
// must check it before using d. A diagonal of 2, 4, 1, 1 returns 8 and yields 0.5, 0.25, 1, 1.
WQ_API f32 wqInvertMatrix4(Matrix4* d, const Matrix4* a) {
    Matrix4 work = *a;
    Matrix4 inverse = identity();
    f32 determinant = 1.0f;
    for (int column = 0; column < 4; ++column) {
        int pivot_row = column;
        for (int r = column + 1; r < 4; ++r) {
            // Taking the largest remaining entry as pivot limits rounding error and gets past a
            // zero on the diagonal.
            if (std::fabs(at(work, r, column)) > std::fabs(at(work, pivot_row, column))) pivot_row = r;
        }
        if (pivot_row != column) {
            swapRows(work, pivot_row, column);
            swapRows(inverse, pivot_row, column);
            // Each row swap flips the determinant's sign.
            determinant = -determinant;
        }
        // Held in a local because the division loop changes this very element to 1. The limit
        // below applies to each pivot, not to the determinant, so a matrix of very small entries
        // is rejected even if it is invertible in theory.
        const f32 pivot = at(work, column, column);
        if (!(std::fabs(pivot) >= WQ_MATH_EPSILON)) return 0.0f;  // singular (or NaN): d keeps its value
        determinant *= pivot;
        for (int c = 0; c < 4; ++c) {
            at(work, column, c) /= pivot;
            at(inverse, column, c) /= pivot;
        }
        for (int r = 0; r < 4; ++r) {
            // Saved because the loop below clears this element while the rest of the row still
            // needs it.
            const f32 factor = at(work, r, column);
            if (r == column || factor == 0.0f) continue;
            for (int c = 0; c < 4; ++c) {
                at(work, r, c) -= factor * at(work, column, c);
                at(inverse, r, c) -= factor * at(inverse, column, c);
            }
        }
    }
    *d = inverse;
    return determinant;
}

WQ_API void wqSetTranslationMatrix4(Matrix4* d, f32 x, f32 y, f32 z) {
    *d = identity();
    // Row 3 is multiplied by the vector's w, so points with w = 1 move and directions with w = 0
    // do not.
    at(*d, 3, 0) = x;
    at(*d, 3, 1) = y;
    at(*d, 3, 2) = z;
}

WQ_API void wqSetScalingMatrix4(Matrix4* d, f32 x, f32 y, f32 z) {
    *d = identity();
    at(*d, 0, 0) = x;
    at(*d, 1, 1) = y;
    at(*d, 2, 2) = z;
}

// A positive angle turns y towards z: at a quarter turn (0, 1, 0) picks up row 1 and becomes (0,
// 0, 1).
WQ_API void wqSetXRotationMatrix4(Matrix4* d, f32 angle) {
    const SinCos t = sinCos(angle);
    *d = identity();
    at(*d, 1, 1) = t.c;
    at(*d, 1, 2) = t.s;
    at(*d, 2, 1) = -t.s;
    at(*d, 2, 2) = t.c;
}

// A positive angle turns z towards x, which puts the minus sign in row 0 rather than row 2.
WQ_API void wqSetYRotationMatrix4(Matrix4* d, f32 angle) {
    const SinCos t = sinCos(angle);
    *d = identity();
    at(*d, 0, 0) = t.c;
    at(*d, 0, 2) = -t.s;
    at(*d, 2, 0) = t.s;
    at(*d, 2, 2) = t.c;
}

// A positive angle turns x towards y.
WQ_API void wqSetZRotationMatrix4(Matrix4* d, f32 angle) {
    const SinCos t = sinCos(angle);
    *d = identity();
    at(*d, 0, 0) = t.c;
    at(*d, 0, 1) = t.s;
    at(*d, 1, 0) = -t.s;
    at(*d, 1, 1) = t.c;
}

// Rodrigues' rotation formula laid out for row vectors. The axis may have any length above the
// epsilon; for (0, 0, 1) the result equals wqSetZRotationMatrix4.
WQ_API void wqSetAxisRotationMatrix4(Matrix4* d, const Vector3* axis, f32 angle) {
    const Vector3 n = normalize3(*axis);
    const SinCos t = sinCos(angle);
    const f32 u = 1.0f - t.c;
    *d = {{u * n.x * n.x + t.c, u * n.x * n.y + t.s * n.z, u * n.x * n.z - t.s * n.y, 0.0f,
           u * n.x * n.y - t.s * n.z, u * n.y * n.y + t.c, u * n.y * n.z + t.s * n.x, 0.0f,
           u * n.x * n.z + t.s * n.y, u * n.y * n.z - t.s * n.x, u * n.z * n.z + t.c, 0.0f,
           0.0f, 0.0f, 0.0f, 1.0f}};
}

// X(ax) x Y(ay) x Z(az), multiplied out.
WQ_API void wqSetXYZRotationMatrix4(Matrix4* d, f32 ax, f32 ay, f32 az) {
    // A vector is turned about x first, then y, then z.
    const SinCos x = sinCos(ax), y = sinCos(ay), z = sinCos(az);
    *d = {{y.c * z.c, y.c * z.s, -y.s, 0.0f,
           x.s * y.s * z.c - x.c * z.s, x.s * y.s * z.s + x.c * z.c, x.s * y.c, 0.0f,
           x.c * y.s * z.c + x.s * z.s, x.c * y.s * z.s - x.s * z.c, x.c * y.c, 0.0f,
           0.0f, 0.0f, 0.0f, 1.0f}};
}

// Z(az) x X(ax) x Y(ay), multiplied out.
WQ_API void wqSetZXYRotationMatrix4(Matrix4* d, f32 ax, f32 ay, f32 az) {
    // The turn about z comes first, then x, then y, though the arguments stay in x, y, z order.
    const SinCos x = sinCos(ax), y = sinCos(ay), z = sinCos(az);
    *d = {{z.c * y.c + z.s * x.s * y.s, z.s * x.c, z.s * x.s * y.c - z.c * y.s, 0.0f,
           z.c * x.s * y.s - z.s * y.c, z.c * x.c, z.s * y.s + z.c * x.s * y.c, 0.0f,
           x.c * y.s, -x.s, x.c * y.c, 0.0f,
           0.0f, 0.0f, 0.0f, 1.0f}};
}

// Equals m x T, so the move happens after m. In an affine matrix column 3 is 0, 0, 0, 1 and only
// row 3 changes.
WQ_API void wqMultiplyTranslationMatrix4(Matrix4* m, f32 x, f32 y, f32 z) {
    for (int r = 0; r < 4; ++r) {
        const f32 w = at(*m, r, 3);
        at(*m, r, 0) += x * w;
        at(*m, r, 1) += y * w;
        at(*m, r, 2) += z * w;
    }
}

// Scales rows 0 to 2, which is S x m: the scaling acts before m, whereas the translation and
// rotation multiplies act after it. Row 3, and so the translation, stays as it was.
WQ_API void wqMultiplyScalingMatrix4(Matrix4* m, f32 x, f32 y, f32 z) {
    const f32 factors[3] = {x, y, z};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) at(*m, r, c) *= factors[r];
    }
}

WQ_API void wqMultiplyXRotationMatrix4(Matrix4* m, f32 angle) { turnColumns(*m, 1, 2, angle); }
// The pair is (2, 0), not (0, 2): swapping the columns would reverse the turn.
WQ_API void wqMultiplyYRotationMatrix4(Matrix4* m, f32 angle) { turnColumns(*m, 2, 0, angle); }
WQ_API void wqMultiplyZRotationMatrix4(Matrix4* m, f32 angle) { turnColumns(*m, 0, 1, angle); }

WQ_API void wqTransformVector4ByMatrix4(Vector4* d, const Vector4* v, const Matrix4* m) { *d = transform(*v, *m); }

// Treats the vector as a direction: row 3 and column 3 are ignored, so translation has no effect.
WQ_API void wqTransformVector3ByMatrix4(Vector3* d, const Vector3* v, const Matrix4* m) {
    const Vector3 p = *v;
    Vector3 out;
    f32* o = &out.x;
    for (int c = 0; c < 3; ++c) o[c] = p.x * at(*m, 0, c) + p.y * at(*m, 1, c) + p.z * at(*m, 2, c);
    *d = out;
}

WQ_API void wqTransformVector3ToVector4ByMatrix4(Vector4* d, const Vector3* v, f32 w, const Matrix4* m) {
    *d = transform({v->x, v->y, v->z, w}, *m);
}

// Treats the vector as a point with w = 1 and divides by the resulting w, as a projection needs:
// (2, 4, 6, 2) becomes (1, 2, 3). A w near zero yields the origin instead of huge values.
WQ_API void wqTransformPositionVector3ByMatrix4(Vector3* d, const Vector3* v, const Matrix4* m) {
    const Vector4 h = transform({v->x, v->y, v->z, 1.0f}, *m);
    if (std::fabs(h.w) < WQ_MATH_EPSILON) {
        *d = {0.0f, 0.0f, 0.0f};
    } else {
        *d = {h.x / h.w, h.y / h.w, h.z / h.w};
    }
}

// Expects a unit quaternion, since nothing is normalised here. With x = y = 0, z = sin(a/2) and w
// = cos(a/2) it gives the z rotation by a.
WQ_API void wqConvertQuaternionToMatrix4(Matrix4* d, const Quaternion* q) {
    const f32 x = q->x, y = q->y, z = q->z, w = q->w;
    *d = {{1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + z * w), 2.0f * (x * z - y * w), 0.0f,
           2.0f * (x * y - z * w), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + x * w), 0.0f,
           2.0f * (x * z + y * w), 2.0f * (y * z - x * w), 1.0f - 2.0f * (x * x + y * y), 0.0f,
           0.0f, 0.0f, 0.0f, 1.0f}};
}
