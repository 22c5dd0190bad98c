// Intersection tests as tables: crossing, touching (which counts), just missing, parallel
// and degenerate shapes (zero-length segments, zero radii, collinear triangles).
#include <gtest/gtest.h>

#include <cmath>

#include "math_test_support.h"

namespace {

const Vector3 kUnset{-99, -99, -99};

LineSegment3D seg(Vector3 start, Vector3 end) { return {start, end}; }
Sphere sphere(Vector3 center, f32 radius) { return {center, radius}; }
Capsule capsule(Vector3 start, Vector3 end, f32 radius) { return {{start, end}, radius}; }
Triangle tri(Vector3 p0, Vector3 p1, Vector3 p2) { return {p0, p1, p2}; }

Plane plane(Vector3 point, Vector3 normal) {
    Plane p;
    wqConstructPlaneFromPointNormal(&p, &point, &normal);
    return p;
}

Box box(Vector3 center, Vector3 a0, Vector3 a1, Vector3 a2) {
    Box b;
    wqConstructBox(&b, &center, &a0, &a1, &a2);
    return b;
}

Box cube(Vector3 center, f32 half) { return box(center, {half, 0, 0}, {0, half, 0}, {0, 0, half}); }

// Unit half-extents, turned 45 degrees about z.
Box cubeTurnedAboutZ(Vector3 center) {
    const f32 h = std::sqrt(0.5f);
    return box(center, {h, h, 0}, {-h, h, 0}, {0, 0, 1});
}

const Plane kGround = plane({0, 0, 0}, {0, 0, 1});
const Triangle kTriangle = tri({0, 0, 0}, {4, 0, 0}, {0, 4, 0});

TEST(MathIntersect, LinePlane) {
    struct Case { Vector3 point, direction; int hit; Vector3 at; };
    const f32 k = std::sqrt(1.0f / 3);
    const Case cases[] = {
        {{1, 2, 3}, {0, 0, -1}, 1, {1, 2, 0}},
        {{0, 0, 3}, {k, k, -k}, 1, {3, 3, 0}},
        {{1, 2, -3}, {0, 0, -1}, 1, {1, 2, 0}},   // a line, not a ray: behind counts
        {{0, 0, 1}, {1, 0, 0}, 0, {0, 0, 0}},     // parallel, off the plane: zero stored
        {{1, 1, 0}, {1, 0, 0}, 1, {1, 1, 0}},     // lying in it: its point
    };
    for (const Case& c : cases) {
        Line3D l;
        wqConstructLine3DFromPointDirection(&l, &c.point, &c.direction);
        Vector3 at = kUnset;
        EXPECT_EQ(wqIntersectLinePlane(&l, &kGround, &at), c.hit) << c.point << c.direction;
        EXPECT_TRUE(near(at, c.at, 1e-5f)) << at;
        EXPECT_EQ(wqIntersectLinePlane(&l, &kGround, nullptr), c.hit);
    }
}

TEST(MathIntersect, SegmentPlane) {
    struct Case { LineSegment3D s; int hit; Vector3 at; };
    const Case cases[] = {
        {seg({0, 0, 1}, {0, 0, -3}), 1, {0, 0, 0}},
        {seg({2, 0, -1}, {4, 0, 3}), 1, {2.5f, 0, 0}},
        {seg({1, 2, 3}, {1, 2, 0}), 1, {1, 2, 0}},          // ends on the plane: the end point
        {seg({1, 2, 0}, {5, 5, 5}), 1, {1, 2, 0}},          // starts on it
        {seg({1, 1, 0}, {2, 2, 0}), 1, {1, 1, 0}},          // lies in it: the start
        {seg({0, 0, 1}, {0, 0, 0.001f}), 0, kUnset},        // just short
        {seg({0, 0, -1}, {3, 0, -1}), 0, kUnset},           // parallel below
    };
    for (const Case& c : cases) {
        Vector3 at = kUnset;
        EXPECT_EQ(wqIntersectSegmentPlane(&c.s, &kGround, &at), c.hit) << c.s.start << c.s.end;
        EXPECT_TRUE(near(at, c.at, 1e-6f)) << at;
        EXPECT_EQ(wqIntersectSegmentPlane(&c.s, &kGround, nullptr), c.hit);
    }
}

TEST(MathIntersect, SegmentTriangle) {
    struct Case { LineSegment3D s; int hit; Vector3 at; };
    const Case cases[] = {
        {seg({1, 1, 1}, {1, 1, -1}), 1, {1, 1, 0}},
        {seg({1, 1, -1}, {1, 1, 1}), 1, {1, 1, 0}},         // from behind
        {seg({1, 1, 1}, {1, 1, 0}), 1, {1, 1, 0}},          // ends on it
        {seg({2, 2, 1}, {2, 2, -1}), 1, {2, 2, 0}},         // through the long edge
        {seg({1, 1, 1}, {1, 1, 0.001f}), 0, kUnset},        // just short
        {seg({3, 3, 1}, {3, 3, -1}), 0, kUnset},            // beside it
        {seg({0, 0, 1}, {4, 0, 1}), 0, kUnset},             // parallel above
        // Lying in its plane: a hit only where it reaches the triangle; no point stored.
        {seg({-1, 1, 0}, {5, 1, 0}), 1, kUnset},
        {seg({10, 10, 0}, {12, 10, 0}), 0, kUnset},
        {seg({1, 1, 0}, {1, 1, 0}), 1, kUnset},             // zero length, on it
        {seg({5, 5, 0}, {5, 5, 0}), 0, kUnset},             // zero length, in the plane beside it
        {seg({1, 1, 1}, {1, 1, 1}), 0, kUnset},             // zero length, above it
    };
    for (const Case& c : cases) {
        Vector3 at = kUnset;
        EXPECT_EQ(wqIntersectSegmentTriangle(&c.s, &kTriangle, &at), c.hit) << c.s.start << c.s.end;
        EXPECT_TRUE(near(at, c.at, 1e-6f)) << at;
        EXPECT_EQ(wqIntersectSegmentTriangle(&c.s, &kTriangle, nullptr), c.hit);
    }
}

TEST(MathIntersect, SegmentSphere) {
    struct Case { LineSegment3D s; Sphere sp; int hit; };
    const Sphere unit = sphere({0, 0, 0}, 1);
    const Case cases[] = {
        {seg({0.5f, 0, 0}, {5, 5, 5}), unit, 1},            // starts inside
        {seg({-5, 0, 0}, {5, 0, 0}), unit, 1},
        {seg({-5, 1, 0}, {5, 1, 0}), unit, 1},              // tangent
        {seg({-5, 1.001f, 0}, {5, 1.001f, 0}), unit, 0},    // just misses
        {seg({2, 0, 0}, {5, 0, 0}), unit, 0},               // the sphere lies behind it
        {seg({-5, 0, 0}, {-1, 0, 0}), unit, 1},             // ends on the surface
        {seg({-5, 0, 0}, {-1.01f, 0, 0}), unit, 0},         // ends just short
        {seg({2, 0, 0}, {2, 0, 0}), unit, 0},               // zero length outside
        {seg({1, 0, 0}, {1, 0, 0}), unit, 1},               // zero length on the surface
        {seg({-1, 0, 0}, {1, 0, 0}), sphere({0, 0, 0}, 0), 1},            // zero radius on it
        {seg({-1, 0.001f, 0}, {1, 0.001f, 0}), sphere({0, 0, 0}, 0), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(wqIntersectSegmentSphere(&c.s, &c.sp), c.hit) << c.s.start << c.s.end;
}

TEST(MathIntersect, SegmentBox) {
    struct Case { LineSegment3D s; Box b; int hit; };
    const Box unit = cube({0, 0, 0}, 1);
    const Box turned = cubeTurnedAboutZ({0, 0, 0});   // corners at x, y = +-1.41421
    const Case cases[] = {
        {seg({-3, 0, 0}, {3, 0, 0}), unit, 1},
        {seg({0.1f, 0.1f, 0.1f}, {0.2f, 0.2f, 0.2f}), unit, 1},   // inside
        {seg({1, -3, 0}, {1, 3, 0}), unit, 1},                     // along a face
        {seg({1.001f, -3, 0}, {1.001f, 3, 0}), unit, 0},
        {seg({2, 0, 0}, {0, 2, 0}), unit, 1},                      // through the edge at (1, 1)
        {seg({2.01f, 0, 0}, {0, 2.01f, 0}), unit, 0},              // past the edge
        {seg({3, 0, 0}, {1.5f, 0, 0}), unit, 0},                   // short of it
        {seg({0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}), unit, 1},   // zero length inside
        {seg({1.5f, 0, 0}, {1.5f, 0, 0}), unit, 0},               // zero length outside
        {seg({-3, 1.4f, 0}, {3, 1.4f, 0}), turned, 1},
        {seg({-3, 1.42f, 0}, {3, 1.42f, 0}), turned, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(wqIntersectSegmentBox(&c.s, &c.b), c.hit) << c.s.start << c.s.end;
}

TEST(MathIntersect, SegmentCapsuleAndCapsules) {
    const Capsule rod = capsule({0, 0, 0}, {4, 0, 0}, 1);
    struct SegmentCase { LineSegment3D s; Capsule c; int hit; };
    const SegmentCase segments[] = {
        {seg({2, -3, 0}, {2, 3, 0}), rod, 1},
        {seg({0, 1, 0}, {4, 1, 0}), rod, 1},                // parallel, touching
        {seg({0, 1.001f, 0}, {4, 1.001f, 0}), rod, 0},      // parallel, just apart
        {seg({5, -1, 0}, {5, 1, 0}), rod, 1},               // touching the end cap
        {seg({5.5f, -1, 0}, {5.5f, 1, 0}), rod, 0},
        {seg({2, 0.5f, 0}, {2, 0.5f, 0}), rod, 1},          // zero length inside
        {seg({2, -1, 0}, {2, 1, 0}), capsule({0, 0, 0}, {4, 0, 0}, 0), 1},   // zero radius, crossing
        {seg({-2, 1, 0}, {2, 1, 0}), capsule({0, 0, 0}, {0, 0, 0}, 1), 1},   // zero length: a sphere
        {seg({-2, 1.01f, 0}, {2, 1.01f, 0}), capsule({0, 0, 0}, {0, 0, 0}, 1), 0},
    };
    for (const SegmentCase& c : segments) {
        EXPECT_EQ(wqIntersectSegmentCapsule(&c.s, &c.c), c.hit) << c.s.start << c.s.end;
    }

    const Capsule thin = capsule({0, 0, 0}, {4, 0, 0}, 0.5f);
    struct CapsuleCase { Capsule other; int hit; };
    const CapsuleCase capsules[] = {
        {capsule({2, -2, 1}, {2, 2, 1}, 0.5f), 1},           // crossing, touching
        {capsule({2, -2, 1.01f}, {2, 2, 1.01f}, 0.5f), 0},
        {capsule({0, 1, 0}, {4, 1, 0}, 0.5f), 1},            // parallel, touching
        {capsule({5, 0, 0}, {9, 0, 0}, 0.5f), 1},            // end to end, touching
        {capsule({5.5f, 0, 0}, {9, 0, 0}, 0.5f), 0},
        {capsule({2, 0, 0.9f}, {2, 0, 0.9f}, 0.4f), 1},      // zero length
        {capsule({2, -1, 0}, {2, 1, 0}, 0), 1},              // zero radius
    };
    for (const CapsuleCase& c : capsules) {
        EXPECT_EQ(wqIntersectCapsule(&thin, &c.other), c.hit) << c.other.segment.start << c.other.segment.end;
        EXPECT_EQ(wqIntersectCapsule(&c.other, &thin), c.hit);
    }
}

TEST(MathIntersect, SpherePlaneAndTrianglePlane) {
    const Plane y2 = plane({0, 2, 0}, {0, 1, 0});
    struct Case { Sphere s; int hit; Vector3 foot; };
    const Case cases[] = {
        {sphere({1, 3, 1}, 1), 1, {1, 2, 1}},              // touching from above
        {sphere({1, 0, 1}, 2), 1, {1, 2, 1}},              // touching from below
        {sphere({1, 2.5f, 1}, 1), 1, {1, 2, 1}},
        {sphere({1, 3.001f, 1}, 1), 0, kUnset},
        {sphere({5, 2, 5}, 0), 1, {5, 2, 5}},              // zero radius on the plane
    };
    for (const Case& c : cases) {
        Vector3 foot = kUnset;
        EXPECT_EQ(wqIntersectSpherePlane(&c.s, &y2, &foot), c.hit) << c.s.center;
        EXPECT_TRUE(near(foot, c.foot, 1e-6f)) << foot;
        EXPECT_EQ(wqIntersectSpherePlane(&c.s, &y2, nullptr), c.hit);
    }
    // Against the triangle's plane only: far beside the triangle still touches its plane.
    const Sphere beside = sphere({10, 10, 0.5f}, 1), above = sphere({1, 1, 2}, 1);
    Vector3 foot = kUnset;
    EXPECT_EQ(wqIntersectSphereTrianglePlane(&beside, &kTriangle, &foot), 1);
    EXPECT_TRUE(near(foot, {10, 10, 0}, 0));
    EXPECT_EQ(wqIntersectSphereTrianglePlane(&above, &kTriangle, nullptr), 0);
}

TEST(MathIntersect, SphereTriangle) {
    const Triangle collinear = tri({0, 0, 0}, {2, 0, 0}, {4, 0, 0});
    const Triangle one_point = tri({1, 1, 1}, {1, 1, 1}, {1, 1, 1});
    struct Case { Sphere s; const Triangle* t; int hit; };
    const Case cases[] = {
        {sphere({1, 1, 0.5f}, 0.5f), &kTriangle, 1},        // touching the face
        {sphere({1, 1, 0.5f}, 0.49f), &kTriangle, 0},
        {sphere({3, 3, 0}, 1.415f), &kTriangle, 1},         // by the long edge, 1.41421 away
        {sphere({3, 3, 0}, 1.41f), &kTriangle, 0},
        {sphere({5, 0, 0}, 1), &kTriangle, 1},              // touching a corner
        {sphere({5, -1, 0}, 1.4f), &kTriangle, 0},          // 1.41421 from that corner
        {sphere({10, 10, 0}, 1), &kTriangle, 0},            // in the plane, far from the triangle
        {sphere({1, 1, 0}, 0), &kTriangle, 1},              // zero radius on the face
        // Degenerate triangles are their edges: a sphere far away does not touch them.
        {sphere({10, 10, 10}, 1), &collinear, 0},
        {sphere({3, 0.5f, 0}, 0.5f), &collinear, 1},
        {sphere({3, 0.6f, 0}, 0.5f), &collinear, 0},
        {sphere({1, 1, 2}, 1), &one_point, 1},
        {sphere({1, 1, 2}, 0.9f), &one_point, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wqIntersectSphereTriangle(&c.s, c.t), c.hit) << c.s.center << " r " << c.s.radius;
    }
}

TEST(MathIntersect, SphereSphereAndSphereCapsule) {
    struct Case { Sphere a, b; int hit; };
    const Case cases[] = {
        {sphere({0, 0, 0}, 1), sphere({2, 0, 0}, 1), 1},        // two apart: touching
        {sphere({0, 0, 0}, 1), sphere({2.001f, 0, 0}, 1), 0},
        {sphere({0, 0, 0}, 1), sphere({0.5f, 0, 0}, 0), 1},     // a point inside
        {sphere({3, 3, 3}, 0), sphere({3, 3, 3}, 0), 1},        // two equal points
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wqIntersectSphere(&c.a, &c.b), c.hit) << c.a.center << c.b.center;
        EXPECT_EQ(wqIntersectSphere(&c.b, &c.a), c.hit);
    }
    const Capsule rod = capsule({0, 0, 0}, {4, 0, 0}, 1);
    struct CapsuleCase { Sphere s; Capsule c; int hit; };
    const CapsuleCase capsules[] = {
        {sphere({2, 2, 0}, 1), rod, 1},
        {sphere({2, 2.01f, 0}, 1), rod, 0},
        {sphere({6, 0, 0}, 1), rod, 1},                         // past the end, touching the cap
        {sphere({6.01f, 0, 0}, 1), rod, 0},
        {sphere({0, 3, 0}, 1), capsule({0, 0, 0}, {0, 0, 0}, 2), 1},   // zero length: sphere against sphere
        {sphere({2, 0.5f, 0}, 0), capsule({0, 0, 0}, {4, 0, 0}, 0.5f), 1},
    };
    for (const CapsuleCase& c : capsules) EXPECT_EQ(wqIntersectSphereCapsule(&c.s, &c.c), c.hit) << c.s.center;
}

// The axes of this box: wqSetXYZRotationMatrix4(pi/4, 0, pi/4) row by row. Along
// (1, 0, 1) from the unit cube, only the cross product of the cube's y axis and this box's
// y axis separates them.
Box edgeOnCube(Vector3 center) {
    Matrix4 m;
    wqSetXYZRotationMatrix4(&m, WQ_MATH_PI / 4, 0, WQ_MATH_PI / 4);
    return box(center, {m.m[0], m.m[1], m.m[2]}, {m.m[4], m.m[5], m.m[6]}, {m.m[8], m.m[9], m.m[10]});
}

TEST(MathIntersect, BoxBox) {
    const Box unit = cube({0, 0, 0}, 1);
    struct Case { Box other; int hit; };
    const Case cases[] = {
        {cube({0, 0, 0}, 1), 1},
        {cube({2, 0, 0}, 1), 1},                        // faces touching
        {cube({2.001f, 0, 0}, 1), 0},
        {cube({1.5f, 1.5f, 1.5f}, 1), 1},               // corners overlapping
        {cube({2.01f, 2.01f, 0}, 1), 0},
        {cubeTurnedAboutZ({2.40f, 0, 0}), 1},           // its corner into the face
        {cubeTurnedAboutZ({2.43f, 0, 0}), 0},
        {edgeOnCube({1.98f, 0, 1.98f}), 1},
        {edgeOnCube({2.02f, 0, 2.02f}), 0},             // separated by an edge-edge axis only
        {cube({0.5f, 0.5f, 0.5f}, 0), 1},               // a point inside
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wqIntersectBox(&unit, &c.other), c.hit) << c.other.center;
        EXPECT_EQ(wqIntersectBox(&c.other, &unit), c.hit) << c.other.center;
    }
}

TEST(MathIntersect, BoxPlane) {
    struct Case { Box b; Plane p; int hit; };
    const Case cases[] = {
        {cube({0, 0, 1}, 1), kGround, 1},                    // centre 1 from the plane: touching
        {cube({0, 0, 1.001f}, 1), kGround, 0},
        {cube({0, 0, -1}, 1), kGround, 1},                   // from below
        {cubeTurnedAboutZ({0, 0, 0}), plane({1.41f, 0, 0}, {1, 0, 0}), 1},   // reaches sqrt 2
        {cubeTurnedAboutZ({0, 0, 0}), plane({1.42f, 0, 0}, {1, 0, 0}), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(wqIntersectBoxPlane(&c.b, &c.p), c.hit) << c.b.center;
}

Triangle shifted(const Triangle& t, f32 dx) {
    return tri({t.p0.x + dx, t.p0.y, t.p0.z}, {t.p1.x + dx, t.p1.y, t.p1.z}, {t.p2.x + dx, t.p2.y, t.p2.z});
}

TEST(MathIntersect, BoxTriangle) {
    const Box unit = cube({0, 0, 0}, 1);
    // Only the cross product of the box's z axis and the edge p1-p2 separates this one.
    const Triangle by_an_edge = tri({1.5f, 1, 0.5f}, {1.5f, -0.5f, 1}, {1, 1.5f, 0});
    struct Case { Triangle t; int hit; };
    const Case cases[] = {
        {tri({-3, -3, 0}, {3, -3, 0}, {0, 3, 0}), 1},            // cuts through, corners outside
        {tri({-1, -1, 1}, {1, -1, 1}, {0, 1, 1}), 1},            // lying on a face
        {tri({-1, -1, 1.001f}, {1, -1, 1.001f}, {0, 1, 1.001f}), 0},
        {tri({2, 2, 2}, {3, 2, 2}, {2, 3, 2}), 0},
        {tri({2.99f, 0, 0}, {0, 2.99f, 0}, {0, 0, 2.99f}), 1},   // clips the corner (1, 1, 1)
        {tri({3.01f, 0, 0}, {0, 3.01f, 0}, {0, 0, 3.01f}), 0},   // misses it: the normal separates
        {by_an_edge, 0},
        {shifted(by_an_edge, -0.125f), 1},                       // moved in until it touches
        {shifted(by_an_edge, -0.1f), 0},
        {tri({-3, 0, 0}, {0, 0, 0}, {3, 0, 0}), 1},              // degenerate, through the box
        {tri({0.2f, 0.2f, 0.2f}, {0.2f, 0.2f, 0.2f}, {0.2f, 0.2f, 0.2f}), 1},   // a point inside
    };
    for (const Case& c : cases) EXPECT_EQ(wqIntersectBoxTriangle(&unit, &c.t), c.hit) << c.t.p0 << c.t.p1 << c.t.p2;
}

TEST(MathIntersect, BoxSphere) {
    const Box unit = cube({0, 0, 0}, 1);
    const Box turned = cubeTurnedAboutZ({0, 0, 0});
    struct Case { const Box* b; Sphere s; int hit; };
    const Case cases[] = {
        {&unit, sphere({2, 0, 0}, 1), 1},              // touching a face
        {&unit, sphere({2.001f, 0, 0}, 1), 0},
        {&unit, sphere({2, 2, 2}, 1.74f), 1},          // by the corner, sqrt 3 away
        {&unit, sphere({2, 2, 2}, 1.73f), 0},
        {&unit, sphere({0.5f, 0.5f, 0.5f}, 0), 1},     // zero radius inside
        {&unit, sphere({1, 0.3f, 0}, 0), 1},           // zero radius on a face
        {&turned, sphere({2.5f, 0, 0}, 1.09f), 1},     // its corner at x = 1.41421
        {&turned, sphere({2.5f, 0, 0}, 1.08f), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(wqIntersectBoxSphere(c.b, &c.s), c.hit) << c.s.center << " r " << c.s.radius;
}

TEST(MathIntersect, BoxCapsule) {
    const Box unit = cube({0, 0, 0}, 1);
    const Box turned = cubeTurnedAboutZ({0, 0, 0});
    struct Case { const Box* b; Capsule c; int hit; };
    const Case cases[] = {
        {&unit, capsule({-3, 0, 0}, {3, 0, 0}, 0.1f), 1},                   // through
        {&unit, capsule({-0.2f, 0, 0}, {0.2f, 0, 0}, 0.1f), 1},             // inside
        {&unit, capsule({-0.5f, 0, 1.5f}, {0.5f, 0, 1.5f}, 0.5f), 1},       // touching a face
        {&unit, capsule({-0.5f, 0, 1.51f}, {0.5f, 0, 1.51f}, 0.5f), 0},
        {&unit, capsule({-3, 0, 1.5f}, {3, 0, 1.5f}, 0.5f), 1},             // enters by an edge, touches the face
        // Beside the edge at x = z = 1, 0.566 away: inside the grown box, outside the capsule's reach.
        {&unit, capsule({1.4f, -0.5f, 1.4f}, {1.4f, 0.5f, 1.4f}, 0.5f), 0},
        {&unit, capsule({1.4f, -0.5f, 1.4f}, {1.4f, 0.5f, 1.4f}, 0.6f), 1},
        {&unit, capsule({1.4f, -3, 1.4f}, {1.4f, 3, 1.4f}, 0.5f), 0},       // enters by a corner
        {&unit, capsule({1.4f, -3, 1.4f}, {1.4f, 3, 1.4f}, 0.6f), 1},
        // Across the corner (1, 1, 1), 0.5196 from it.
        {&unit, capsule({-0.7f, 3.3f, 1.3f}, {3.3f, -0.7f, 1.3f}, 0.5f), 0},
        {&unit, capsule({-0.7f, 3.3f, 1.3f}, {3.3f, -0.7f, 1.3f}, 0.55f), 1},
        {&unit, capsule({2, 0, 0}, {2, 0, 0}, 1), 1},                       // zero length: a sphere
        {&unit, capsule({2, 0, 0}, {2, 0, 0}, 0.99f), 0},
        {&unit, capsule({1, -3, 0}, {1, 3, 0}, 0), 1},                      // zero radius along a face
        {&unit, capsule({2, -3, 0}, {2, 3, 0}, 0.5f), 0},                   // parallel, beyond the slab
        {&turned, capsule({1.7142f, -3, 0}, {1.7142f, 3, 0}, 0.31f), 1},    // by the turned box's edge
        {&turned, capsule({1.7142f, -3, 0}, {1.7142f, 3, 0}, 0.29f), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wqIntersectBoxCapsule(c.b, &c.c), c.hit)
            << c.c.segment.start << c.c.segment.end << " r " << c.c.radius;
    }
}

TEST(MathIntersect, CapsulePlane) {
    struct Case { Capsule c; int hit; };
    const Case cases[] = {
        {capsule({0, 0, -1}, {0, 0, 1}, 0), 1},          // crossing
        {capsule({0, 0, 0.5f}, {0, 0, 3}, 0.5f), 1},     // one end within the radius
        {capsule({0, 0, 0.5f}, {0, 0, 3}, 0.49f), 0},
        {capsule({0, 0, -3}, {5, 0, -0.5f}, 0.5f), 1},   // from below
        {capsule({0, 0, 0.5f}, {9, 0, 0.5f}, 0.5f), 1},  // parallel, touching
        {capsule({0, 0, 2}, {9, 0, 2}, 1), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wqIntersectCapsulePlane(&c.c, &kGround), c.hit) << c.c.segment.start << c.c.segment.end;
    }
}

}  // namespace
