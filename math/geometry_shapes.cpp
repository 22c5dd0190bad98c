// Shape constructors, distances and the parallel / on / in relations.
#include <algorithm>
#include <utility>

#include "math_internal.h"

namespace {

// Builds shapes from points and vectors, measures distances between them and decides relations
// such as parallel or inside. The constructors normalise directions and normals, and the line and
// plane functions rely on that unit length without checking it. Vectors no longer than the epsilon
// normalise to zero, so collinear corners give a zero normal. Corner order sets the side the
// normal faces: (0,0,0), (1,0,0), (0,1,0) give (0,0,1).
Vector3 planeNormal(const Vector3& p0, const Vector3& p1, const Vector3& p2) {
    return normalize3(cross3(sub3(p1, p0), sub3(p2, p0)));
}

f32 signedPlaneDistance(const Vector3& p, const Plane& plane) { return dot3(plane.normal, p) + plane.d; }

}  // namespace

WQ_API void wqConstructLine3DFromPointDirection(Line3D* line, const Vector3* point, const Vector3* direction) {
    *line = {*point, normalize3(*direction)};
}

WQ_API void wqConstructLineSegment3D(LineSegment3D* segment, const Vector3* start, const Vector3* end) {
    *segment = {*start, *end};
}

WQ_API void wqConstructPlaneFromPointNormal(Plane* plane, const Vector3* point, const Vector3* normal) {
    // d must come from the normalised vector, so that normal . p + d is 0 on the plane. Normal (0,
    // 0, 2) through (1, 1, 3) becomes (0, 0, 1) with d = -3.
    const Vector3 n = normalize3(*normal);
    *plane = {n, -dot3(n, *point)};
}

WQ_API void wqConstructPlaneFromPoints(Plane* plane, const Vector3* p0, const Vector3* p1, const Vector3* p2) {
    const Vector3 n = planeNormal(*p0, *p1, *p2);
    *plane = {n, -dot3(n, *p0)};
}

WQ_API void wqComputePlaneNormal(const Vector3* p0, const Vector3* p1, const Vector3* p2, Vector3* normal) {
    *normal = planeNormal(*p0, *p1, *p2);
}

WQ_API void wqConstructTriangle(Triangle* triangle, const Vector3* p0, const Vector3* p1, const Vector3* p2) {
    *triangle = {*p0, *p1, *p2};
}

WQ_API void wqConstructSphere(Sphere* sphere, const Vector3* center, f32 radius) { *sphere = {*center, radius}; }

WQ_API void wqConstructCapsule(Capsule* capsule, const Vector3* start, const Vector3* end, f32 radius) {
    *capsule = {{*start, *end}, radius};
}

// Each axis argument carries both a direction and a half-size: (0, 3, 0) becomes axis (0, 1, 0)
// with extent 3. The axes are not made perpendicular here, yet the box tests project onto them as
// an orthogonal frame.
WQ_API void wqConstructBox(Box* box, const Vector3* center, const Vector3* axis0, const Vector3* axis1,
                           const Vector3* axis2) {
    // Copied first, so the arguments may point into the box being written.
    const Vector3 axes[3] = {*axis0, *axis1, *axis2};
    box->center = *center;
    for (int i = 0; i < 3; ++i) {
        box->axis[i] = normalize3(axes[i]);
        box->extent[i] = length3(axes[i]);
    }
}

// Distances

WQ_API f32 wqGetPointDistance(const Vector3* a, const Vector3* b) { return length3(sub3(*a, *b)); }

WQ_API f32 wqGetPointLineDistance(const Vector3* point, const Line3D* line) {
    // The cross product's length is the offset times the sine of its angle to the line. Offset (3,
    // 4, 0) from a line along x gives 4.
    return length3(cross3(sub3(*point, line->point), line->direction));
}

WQ_API f32 wqGetPointPlaneDistance(const Vector3* point, const Plane* plane) {
    return std::fabs(signedPlaneDistance(*point, *plane));
}

WQ_API f32 wqGetLineDistance(const Line3D* line1, const Line3D* line2) {
    const Vector3 c = cross3(line1->direction, line2->direction);
    const f32 length = length3(c);
    // c is perpendicular to both lines, so the gap is any connecting vector's share along it. For
    // nearly parallel lines c is too short to divide by.
    if (length > WQ_MATH_EPSILON) return std::fabs(dot3(c, sub3(line2->point, line1->point))) / length;
    return wqGetPointLineDistance(&line2->point, line1);  // parallel
}

WQ_API f32 wqGetPointSegmentDistance(const Vector3* point, const LineSegment3D* segment) {
    const Vector3 along = sub3(segment->end, segment->start);
    const Vector3 to_point = sub3(*point, segment->start);
    // s is a length along the segment, not a fraction, hence the comparison with length3(along)
    // below. A zero-length segment gives s = 0 and ends up as the distance to its start.
    const f32 s = dot3(to_point, normalize3(along));
    if (s < 0.0f) return length3(to_point);
    if (s > length3(along)) return length3(sub3(*point, segment->end));
    // On the line's stretch: rounding can leave the difference a hair below zero for a
    // point on the line, which must give 0 rather than NaN.
    return std::sqrt(std::max(dot3(to_point, to_point) - s * s, 0.0f));
}

// Relations

WQ_API int wqIsLineParallelToLine(const Line3D* line1, const Line3D* line2) {
    const Vector3 c = cross3(line1->direction, line2->direction);
    // This is the squared sine of the angle, so opposite directions count as parallel too.
    return dot3(c, c) < WQ_MATH_EPSILON;
}

WQ_API int wqIsLineParallelToPlane(const Line3D* line, const Plane* plane) {
    // A line lying in the plane also counts as parallel.
    return std::fabs(dot3(plane->normal, line->direction)) < WQ_MATH_EPSILON;
}

WQ_API int wqIsPlaneParallelToPlane(const Plane* plane1, const Plane* plane2) {
    const Vector3 c = cross3(plane1->normal, plane2->normal);
    return dot3(c, c) < WQ_MATH_EPSILON;
}

WQ_API int wqIsPointOnSegment(const Vector3* point, const LineSegment3D* segment) {
    const Vector3 to_point = sub3(*point, segment->start);
    const f32 distance = length3(to_point);
    // Also keeps the division by distance below away from zero.
    if (distance <= WQ_MATH_EPSILON) return 1;
    const Vector3 along = sub3(segment->end, segment->start);
    if (distance > length3(along)) return 0;
    // Cosine of the angle at the start: 1 for a point straight along the segment, -1 for one
    // behind it. The tolerance is therefore on the angle, not on the sideways distance.
    const f32 alignment = dot3(scale3(to_point, 1.0f / distance), normalize3(along));
    return std::fabs(alignment - 1.0f) < WQ_MATH_EPSILON;
}

// Barycentric (u, v) of the point in the coordinate plane that drops the normal's largest
// component, solved with row pivoting. u and v may fall short of 0 by the epsilon, as
// u + v may pass 1 by it, so that every edge and corner counts alike despite rounding.
WQ_API int wqIsPointInTriangle(const Vector3* point, const Triangle* triangle) {
    const Vector3 e1 = sub3(triangle->p1, triangle->p0);
    const Vector3 e2 = sub3(triangle->p2, triangle->p0);
    const Vector3 q = sub3(*point, triangle->p0);
    const Vector3 n = cross3(e1, e2);
    const f32 nx = std::fabs(n.x), ny = std::fabs(n.y), nz = std::fabs(n.z);
    // Dropping the largest component keeps the projected triangle from collapsing to a line. A
    // normal of (0, 0, 5) drops z and leaves x and y. Whether the point lies in the plane is not
    // tested, so a point above the face passes as well.
    const int dropped = nx >= ny && nx >= nz ? 0 : ny >= nz ? 1 : 2;
    const int i = dropped == 0 ? 1 : 0, j = dropped == 2 ? 1 : 2;
    // Rows: u * e1 + v * e2 = q in coordinates i and j.
    f32 row0[3] = {component(e1, i), component(e2, i), component(q, i)};
    f32 row1[3] = {component(e1, j), component(e2, j), component(q, j)};
    if (std::fabs(row1[0]) > std::fabs(row0[0])) std::swap(row0, row1);
    if (std::fabs(row0[0]) < WQ_MATH_EPSILON) return 0;
    const f32 factor = row1[0] / row0[0];
    const f32 pivot = row1[1] - factor * row0[1];
    // The projected edges are collinear, so u and v have no unique solution.
    if (std::fabs(pivot) < WQ_MATH_EPSILON) return 0;
    const f32 v = (row1[2] - factor * row0[2]) / pivot;
    const f32 u = (row0[2] - row0[1] * v) / row0[0];
    return u >= -WQ_MATH_EPSILON && v >= -WQ_MATH_EPSILON && u + v <= 1.0f + WQ_MATH_EPSILON;
}
