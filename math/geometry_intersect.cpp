// Intersection tests of lines, segments, planes, triangles, spheres and capsules. A touch
// counts as a hit; an out point is written only on a hit unless the header says otherwise.
#include "math_internal.h"

namespace {

// Answers hit-or-miss questions between two shapes, returning 1 or 0. Tests against a plane start
// from signed distances and look at their signs or compare them with a radius. Capsules are
// treated as segments with a radius, so their tests against spheres, segments and other capsules
// compare a squared segment distance with a squared reach. The signed distance is a true length
// only while the plane's normal has unit length.
f32 signedPlaneDistance(const Vector3& p, const Plane& plane) { return dot3(plane.normal, p) + plane.d; }

// Lets callers pass null when they want only the yes or no.
void store(Vector3* out, const Vector3& value) {
    if (out) *out = value;
}

// Signs compared rather than multiplied: a product of two tiny distances can underflow
// to 0 and pass for a touch.
bool oppositeOrTouching(f32 a, f32 b) { return (a <= 0.0f && b >= 0.0f) || (a >= 0.0f && b <= 0.0f); }

// Expects a segment already found to lie in the triangle's plane. Such a segment meets the
// triangle if an end is inside it or if it comes close to an edge; one that passes right through
// with both ends outside is caught by the edge loop.
bool touchesInPlane(const LineSegment3D& segment, const Triangle& triangle) {
    if (wqIsPointInTriangle(&segment.start, &triangle) || wqIsPointInTriangle(&segment.end, &triangle)) return true;
    const Vector3* corners[3] = {&triangle.p0, &triangle.p1, &triangle.p2};
    for (int i = 0; i < 3; ++i) {
        const Vector3& a = *corners[i];
        const Vector3& b = *corners[(i + 1) % 3];
        // The epsilon bounds a squared distance here, so the tolerance in length is its square
        // root.
        if (segmentSegmentSquaredDistance(segment.start, segment.end, a, b) <= WQ_MATH_EPSILON) return true;
    }
    return false;
}

// The out point is the centre dropped onto the plane. With centre (0, 0, 5), normal (0, 0, 1) and
// d = -3 the distance is 2, so a radius of 2 just touches, at (0, 0, 3).
int spherePlane(const Sphere& sphere, const Plane& plane, Vector3* out) {
    const f32 distance = signedPlaneDistance(sphere.center, plane);
    if (std::fabs(distance) > sphere.radius) return 0;
    store(out, sub3(sphere.center, scale3(plane.normal, distance)));
    return 1;
}

}  // namespace

WQ_API int wqIntersectLinePlane(const Line3D* line, const Plane* plane, Vector3* out_point_or_null) {
    const f32 denominator = dot3(plane->normal, line->direction);
    const f32 distance = signedPlaneDistance(line->point, *plane);
    if (std::fabs(denominator) < WQ_MATH_EPSILON) {
        // A parallel line either lies in the plane, where its own point serves as the answer, or
        // never meets it.
        if (std::fabs(distance) <= WQ_MATH_EPSILON) {
            store(out_point_or_null, line->point);
            return 1;
        }
        // Unlike the other tests here, this miss overwrites the out point.
        store(out_point_or_null, {0.0f, 0.0f, 0.0f});
        return 0;
    }
    // Solves normal . (point + t * direction) + d = 0 for t; a distance of 2 and a denominator of
    // -0.5 give t = 4. A negative t is valid because the line runs both ways.
    store(out_point_or_null, add3(line->point, scale3(line->direction, -distance / denominator)));
    return 1;
}

WQ_API int wqIntersectSegmentPlane(const LineSegment3D* segment, const Plane* plane, Vector3* out_point_or_null) {
    const f32 ds = signedPlaneDistance(segment->start, *plane);
    const f32 de = signedPlaneDistance(segment->end, *plane);
    if (!oppositeOrTouching(ds, de)) return 0;
    // Must come before the division, which would otherwise be 0 / 0.
    if (ds == de) {  // both 0: the segment lies in the plane
        store(out_point_or_null, segment->start);
    } else {
        // The crossing splits the segment in the ratio of the distances: ds = 3 and de = -1 give t
        // = 0.75.
        const f32 t = ds / (ds - de);
        store(out_point_or_null, add3(segment->start, scale3(sub3(segment->end, segment->start), t)));
    }
    return 1;
}

// Moller-Trumbore with the segment as a ray of parameter [0, 1].
WQ_API int wqIntersectSegmentTriangle(const LineSegment3D* segment, const Triangle* triangle,
                                      Vector3* out_point_or_null) {
    const Vector3 d = sub3(segment->end, segment->start);
    const Vector3 e1 = sub3(triangle->p1, triangle->p0), e2 = sub3(triangle->p2, triangle->p0);
    const Vector3 t = sub3(segment->start, triangle->p0);
    const Vector3 p = cross3(d, e2), q = cross3(t, e1);
    const f32 det = dot3(e1, p);
    if (std::fabs(det) < WQ_MATH_EPSILON) {
        // Parallel to the plane (or too short to tell). Lying in the plane alone is not a
        // hit: the segment must reach the triangle there.
        const Vector3 n = normalize3(cross3(e1, e2));
        // Measures the sine of the angle between the plane and the direction from p0 to the start,
        // so the tolerance does not grow with distance. A start at p0 normalises to zero and
        // passes.
        if (!(std::fabs(dot3(n, normalize3(t))) < WQ_MATH_EPSILON)) return 0;
        return touchesInPlane(*segment, *triangle);
    }
    // u and v are the weights of p1 and p2. Dividing by the signed det lets the triangle be hit
    // from either side.
    const f32 u = dot3(t, p) / det;
    if (u < 0.0f || u > 1.0f) return 0;
    const f32 v = dot3(d, q) / det;
    if (v < 0.0f || u + v > 1.0f) return 0;
    const f32 along = dot3(e2, q) / det;
    if (along < 0.0f || along > 1.0f) return 0;
    store(out_point_or_null, add3(segment->start, scale3(d, along)));
    return 1;
}

WQ_API int wqIntersectSegmentSphere(const LineSegment3D* segment, const Sphere* sphere) {
    const Vector3 to_center = sub3(sphere->center, segment->start);
    const f32 center_squared = dot3(to_center, to_center);
    const f32 radius_squared = sphere->radius * sphere->radius;
    if (center_squared <= radius_squared) return 1;  // starts inside
    const Vector3 along = sub3(segment->end, segment->start);
    const f32 t = dot3(to_center, normalize3(along));
    if (t < 0.0f) return 0;  // the centre lies behind the start
    // Squared distance from the centre to the line, by Pythagoras.
    const f32 q = center_squared - t * t;
    if (q > radius_squared) return 0;  // the line passes outside
    // The line enters the sphere at t minus half the chord. With the centre 5 ahead and radius 2
    // it enters at 3, so a shorter segment misses.
    return length3(along) >= t - std::sqrt(radius_squared - q);
}

WQ_API int wqIntersectSegmentCapsule(const LineSegment3D* segment, const Capsule* capsule) {
    const f32 squared = segmentSegmentSquaredDistance(segment->start, segment->end, capsule->segment.start,
                                                      capsule->segment.end);
    return squared <= capsule->radius * capsule->radius;
}

WQ_API int wqIntersectSpherePlane(const Sphere* sphere, const Plane* plane, Vector3* out_point_or_null) {
    return spherePlane(*sphere, *plane, out_point_or_null);
}

// Tests the whole plane through the corners, so a sphere beyond the triangle's edges can still
// hit.
WQ_API int wqIntersectSphereTrianglePlane(const Sphere* sphere, const Triangle* triangle, Vector3* out_point_or_null) {
    Plane plane;
    wqConstructPlaneFromPoints(&plane, &triangle->p0, &triangle->p1, &triangle->p2);
    return spherePlane(*sphere, plane, out_point_or_null);
}

WQ_API int wqIntersectSphereTriangle(const Sphere* sphere, const Triangle* triangle) {
    return pointTriangleSquaredDistance(sphere->center, *triangle) <= sphere->radius * sphere->radius;
}

WQ_API int wqIntersectSphere(const Sphere* a, const Sphere* b) {
    return length3(sub3(a->center, b->center)) <= a->radius + b->radius;
}

WQ_API int wqIntersectSphereCapsule(const Sphere* sphere, const Capsule* capsule) {
    const f32 reach = sphere->radius + capsule->radius;
    return pointSegmentSquaredDistance(sphere->center, capsule->segment.start, capsule->segment.end) <= reach * reach;
}

WQ_API int wqIntersectCapsule(const Capsule* a, const Capsule* b) {
    const f32 reach = a->radius + b->radius;
    return segmentSegmentSquaredDistance(a->segment.start, a->segment.end, b->segment.start, b->segment.end) <=
           reach * reach;
}

WQ_API int wqIntersectCapsulePlane(const Capsule* capsule, const Plane* plane) {
    const f32 ds = signedPlaneDistance(capsule->segment.start, *plane);
    const f32 de = signedPlaneDistance(capsule->segment.end, *plane);
    // A segment that crosses the plane hits whatever the radius, even with ends at 5 and -5 and a
    // radius of 1. Otherwise the nearest point is an end, which the next line checks.
    if ((ds < 0.0f && de > 0.0f) || (ds > 0.0f && de < 0.0f)) return 1;
    return std::fabs(ds) <= capsule->radius || std::fabs(de) <= capsule->radius;
}
