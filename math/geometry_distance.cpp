// Closest-point distances that the sphere, capsule and triangle tests share.
#include <algorithm>

#include "math_internal.h"

namespace {

f32 clamp01(f32 v) { return std::clamp(v, 0.0f, 1.0f); }

f32 squaredLength(const Vector3& v) { return dot3(v, v); }

}  // namespace

f32 pointSegmentSquaredDistance(const Vector3& point, const Vector3& start, const Vector3& end) {
    const Vector3 direction = sub3(end, start);
    const f32 length_squared = dot3(direction, direction);
    f32 t = 0.0f;  // a zero-length segment is its start point
    if (length_squared > 0.0f) t = clamp01(dot3(sub3(point, start), direction) / length_squared);
    return squaredLength(sub3(point, add3(start, scale3(direction, t))));
}

// Minimises |p(s) - q(t)|^2 over s, t in [0, 1]: the unconstrained minimum on s (any s when
// the segments are parallel), t from it, and each clamped to its edge in turn. The result is
// measured between the two closest points, so rounding can never make it negative.
f32 segmentSegmentSquaredDistance(const Vector3& p0, const Vector3& p1, const Vector3& q0, const Vector3& q1) {
    const Vector3 d1 = sub3(p1, p0), d2 = sub3(q1, q0), r = sub3(p0, q0);
    const f32 a = dot3(d1, d1), e = dot3(d2, d2), f = dot3(d2, r);
    f32 s = 0.0f, t = 0.0f;
    if (a <= WQ_MATH_EPSILON && e <= WQ_MATH_EPSILON) {
        // both are points
    } else if (a <= WQ_MATH_EPSILON) {
        t = clamp01(f / e);
    } else {
        const f32 c = dot3(d1, r);
        if (e <= WQ_MATH_EPSILON) {
            s = clamp01(-c / a);
        } else {
            const f32 b = dot3(d1, d2);
            const f32 denominator = a * e - b * b;
            if (denominator > 0.0f) s = clamp01((b * f - c * e) / denominator);
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = clamp01(-c / a);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = clamp01((b - c) / a);
            }
        }
    }
    return squaredLength(sub3(add3(p0, scale3(d1, s)), add3(q0, scale3(d2, t))));
}

// The closest point is found by the region of the triangle's plane the point projects into:
// a corner, an edge (parameter clamped to [0, 1]) or the face.
f32 pointTriangleSquaredDistance(const Vector3& p, const Triangle& triangle) {
    const Vector3 &a = triangle.p0, &b = triangle.p1, &c = triangle.p2;
    const Vector3 ab = sub3(b, a), ac = sub3(c, a);
    const f32 face = squaredLength(cross3(ab, ac));
    if (!(face > 0.0f)) {
        // Collinear or coincident corners: no face, only edges.
        return std::min({pointSegmentSquaredDistance(p, a, b), pointSegmentSquaredDistance(p, b, c),
                         pointSegmentSquaredDistance(p, c, a)});
    }
    const Vector3 ap = sub3(p, a);
    const f32 d1 = dot3(ab, ap), d2 = dot3(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) return squaredLength(ap);
    const Vector3 bp = sub3(p, b);
    const f32 d3 = dot3(ab, bp), d4 = dot3(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return squaredLength(bp);
    const f32 vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return pointSegmentSquaredDistance(p, a, b);
    const Vector3 cp = sub3(p, c);
    const f32 d5 = dot3(ab, cp), d6 = dot3(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return squaredLength(cp);
    const f32 vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return pointSegmentSquaredDistance(p, a, c);
    const f32 va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && d4 - d3 >= 0.0f && d5 - d6 >= 0.0f) return pointSegmentSquaredDistance(p, b, c);
    const f32 sum = va + vb + vc;
    if (!(sum > 0.0f)) {  // a sliver too thin for the face solve
        return std::min({pointSegmentSquaredDistance(p, a, b), pointSegmentSquaredDistance(p, b, c),
                         pointSegmentSquaredDistance(p, c, a)});
    }
    const f32 v = vb / sum, w = vc / sum;
    return squaredLength(sub3(p, add3(a, add3(scale3(ab, v), scale3(ac, w)))));
}
