// Oriented-box tests. Each works in the box's own frame (centre at the origin, axes along
// x, y, z), where the box is the set |p_i| <= extent_i.
#include <algorithm>
#include <utility>

#include "math_internal.h"

namespace {

struct Frame {
    const Box& box;
    Vector3 point(const Vector3& p) const { return direction(sub3(p, box.center)); }
    Vector3 direction(const Vector3& v) const {
        return {dot3(v, box.axis[0]), dot3(v, box.axis[1]), dot3(v, box.axis[2])};
    }
};

f32 at(const Vector3& v, int i) { return component(v, i); }
f32& at(Vector3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

Vector3 unitAxis(int i) { return {i == 0 ? 1.0f : 0.0f, i == 1 ? 1.0f : 0.0f, i == 2 ? 1.0f : 0.0f}; }

// Half the width of the box's shadow on an axis given in the box frame.
f32 projectedRadius(const Box& box, const Vector3& axis) {
    return box.extent[0] * std::fabs(axis.x) + box.extent[1] * std::fabs(axis.y) + box.extent[2] * std::fabs(axis.z);
}

}  // namespace

WQ_API int wqIntersectSegmentBox(const LineSegment3D* segment, const Box* box) {
    const Frame frame{*box};
    const Vector3 m = frame.point(scale3(add3(segment->start, segment->end), 0.5f));
    const Vector3 w = frame.direction(scale3(sub3(segment->end, segment->start), 0.5f));
    const f32* e = box->extent;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(at(m, i)) > e[i] + std::fabs(at(w, i))) return 0;
    }
    if (std::fabs(m.y * w.z - m.z * w.y) > e[1] * std::fabs(w.z) + e[2] * std::fabs(w.y)) return 0;
    if (std::fabs(m.x * w.z - m.z * w.x) > e[0] * std::fabs(w.z) + e[2] * std::fabs(w.x)) return 0;
    if (std::fabs(m.x * w.y - m.y * w.x) > e[0] * std::fabs(w.y) + e[1] * std::fabs(w.x)) return 0;
    return 1;
}

// Separating axes: the three of each box, then the nine cross products. The epsilon added
// to the absolute rotation keeps a cross product of two nearly parallel edges, which is
// all rounding noise, from separating boxes that overlap.
WQ_API int wqIntersectBox(const Box* a, const Box* b) {
    f32 r[3][3], abs_r[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = dot3(a->axis[i], b->axis[j]);
            abs_r[i][j] = std::fabs(r[i][j]) + WQ_MATH_EPSILON;
        }
    }
    const Vector3 offset = Frame{*a}.point(b->center);
    const f32 t[3] = {offset.x, offset.y, offset.z};
    const f32 *ea = a->extent, *eb = b->extent;
    for (int i = 0; i < 3; ++i) {
        const f32 rb = eb[0] * abs_r[i][0] + eb[1] * abs_r[i][1] + eb[2] * abs_r[i][2];
        if (std::fabs(t[i]) > ea[i] + rb) return 0;
    }
    for (int j = 0; j < 3; ++j) {
        const f32 ra = ea[0] * abs_r[0][j] + ea[1] * abs_r[1][j] + ea[2] * abs_r[2][j];
        if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + eb[j]) return 0;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const f32 ra = ea[i1] * abs_r[i2][j] + ea[i2] * abs_r[i1][j];
            const f32 rb = eb[j1] * abs_r[i][j2] + eb[j2] * abs_r[i][j1];
            if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return 0;
        }
    }
    return 1;
}

WQ_API int wqIntersectBoxPlane(const Box* box, const Plane* plane) {
    const f32 distance = dot3(plane->normal, box->center) + plane->d;
    return std::fabs(distance) <= projectedRadius(*box, Frame{*box}.direction(plane->normal));
}

// Separating axes in the box frame: the box's three, the triangle's normal, and the nine
// cross products of box axes and triangle edges.
WQ_API int wqIntersectBoxTriangle(const Box* box, const Triangle* triangle) {
    const Frame frame{*box};
    const Vector3 v[3] = {frame.point(triangle->p0), frame.point(triangle->p1), frame.point(triangle->p2)};
    for (int k = 0; k < 3; ++k) {
        const f32 lo = std::min({at(v[0], k), at(v[1], k), at(v[2], k)});
        const f32 hi = std::max({at(v[0], k), at(v[1], k), at(v[2], k)});
        if (lo > box->extent[k] || hi < -box->extent[k]) return 0;
    }
    const Vector3 edges[3] = {sub3(v[1], v[0]), sub3(v[2], v[1]), sub3(v[0], v[2])};
    const Vector3 normal = cross3(edges[0], edges[1]);
    if (std::fabs(dot3(normal, v[0])) > projectedRadius(*box, normal)) return 0;
    for (int k = 0; k < 3; ++k) {
        for (const Vector3& edge : edges) {
            const Vector3 axis = cross3(unitAxis(k), edge);
            const f32 p0 = dot3(axis, v[0]), p1 = dot3(axis, v[1]), p2 = dot3(axis, v[2]);
            const f32 radius = projectedRadius(*box, axis);
            if (std::min({p0, p1, p2}) > radius || std::max({p0, p1, p2}) < -radius) return 0;
        }
    }
    return 1;
}

WQ_API int wqIntersectBoxSphere(const Box* box, const Sphere* sphere) {
    const Vector3 c = Frame{*box}.point(sphere->center);
    f32 squared = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const f32 outside = at(c, i) - std::clamp(at(c, i), -box->extent[i], box->extent[i]);
        squared += outside * outside;
    }
    return squared <= sphere->radius * sphere->radius;
}

// The capsule's segment is clipped to the box grown by the radius on every axis. Where it
// enters, a point outside the box on at most one axis faces a side within the radius: a
// hit. Outside on two axes it lies by an edge of the box, outside on three by a corner, and
// the capsule must then reach that edge (or one of the corner's three edges).
WQ_API int wqIntersectBoxCapsule(const Box* box, const Capsule* capsule) {
    const Frame frame{*box};
    const Vector3 s = frame.point(capsule->segment.start);
    const Vector3 d = sub3(frame.point(capsule->segment.end), s);
    const f32 radius = capsule->radius;
    f32 t0 = 0.0f, t1 = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const f32 limit = box->extent[i] + radius;
        if (std::fabs(at(d, i)) < WQ_MATH_EPSILON) {
            if (std::fabs(at(s, i)) > limit) return 0;
            continue;
        }
        f32 ta = (-limit - at(s, i)) / at(d, i), tb = (limit - at(s, i)) / at(d, i);
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return 0;
    }
    const Vector3 entry = add3(s, scale3(d, t0));
    Vector3 corner{};
    int outside = 0;
    for (int i = 0; i < 3; ++i) {
        const f32 e = box->extent[i];
        at(corner, i) = at(entry, i) < 0.0f ? -e : e;
        if (std::fabs(at(entry, i)) > e) ++outside;
    }
    if (outside <= 1) return 1;
    const Vector3 end = add3(s, d);
    const f32 radius_squared = radius * radius;
    for (int k = 0; k < 3; ++k) {
        // The edge along axis k through the corner; with two axes outside only the edge
        // along the axis that is inside is the one the entry point lies by.
        if (outside == 2 && std::fabs(at(entry, k)) > box->extent[k]) continue;
        Vector3 far = corner;
        at(far, k) = -at(corner, k);
        if (segmentSegmentSquaredDistance(corner, far, s, end) <= radius_squared) return 1;
    }
    return 0;
}
