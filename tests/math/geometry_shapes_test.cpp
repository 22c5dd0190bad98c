// Shape constructors, distances and relations, as tables of cases: parallel, touching,
// degenerate and just-missing ones included.
#include <gtest/gtest.h>

#include <cmath>

#include "math_test_support.h"

namespace {

// Checks shape constructors first, then distances, then parallel and containment queries, against
// values that can be worked out by hand. Small helpers build the shapes through the library's
// constructors, so case tables can hold finished shapes and pass directions or normals of any
// nonzero length. Loops run the tables and print the point or direction of a failing case.
// Constructor results are compared with zero tolerance, while the distance tables allow 1e-6 for
// rounding.
Line3D line(Vector3 point, Vector3 direction) {
    Line3D l;
    wqConstructLine3DFromPointDirection(&l, &point, &direction);
    return l;
}

LineSegment3D segment(Vector3 start, Vector3 end) {
    LineSegment3D s;
    wqConstructLineSegment3D(&s, &start, &end);
    return s;
}

Plane plane(Vector3 point, Vector3 normal) {
    Plane p;
    wqConstructPlaneFromPointNormal(&p, &point, &normal);
    return p;
}

Triangle triangle(Vector3 p0, Vector3 p1, Vector3 p2) {
    Triangle t;
    wqConstructTriangle(&t, &p0, &p1, &p2);
    return t;
}

TEST(MathShapes, ConstructorsNormaliseWhatMustBeUnit) {
    const Line3D l = line({1, 2, 3}, {0, 0, -5});
    EXPECT_TRUE(near(l.point, {1, 2, 3}, 0));
    EXPECT_TRUE(near(l.direction, {0, 0, -1}, 0));

    // The plane satisfies normal · x + d = 0. The normal (0, 3, 0) becomes (0, 1, 0), and with the
    // point (0, 2, 0) that gives d = -(1 * 2) = -2.
    const Plane from_normal = plane({0, 2, 0}, {0, 3, 0});
    EXPECT_TRUE(near(from_normal.normal, {0, 1, 0}, 0));
    EXPECT_EQ(from_normal.d, -2.0f);

    // Counter-clockwise seen from +z: the normal is +z.
    const Vector3 p0{1, 1, 3}, p1{4, 1, 3}, p2{1, 5, 3};
    Plane from_points;
    // The edges from p0 are (3, 0, 0) and (0, 4, 0), whose cross product (0, 0, 12) normalises to
    // +z; p0 has z = 3, so d = -3.
    wqConstructPlaneFromPoints(&from_points, &p0, &p1, &p2);
    EXPECT_TRUE(near(from_points.normal, {0, 0, 1}, 0));
    EXPECT_EQ(from_points.d, -3.0f);
    Vector3 normal;
    // Swapping the last two points reverses the winding and so flips the normal.
    wqComputePlaneNormal(&p0, &p2, &p1, &normal);
    EXPECT_TRUE(near(normal, {0, 0, -1}, 0));
    const Vector3 collinear{7, 1, 3};
    // Both edges run along x, so their cross product is zero. The result must be the zero vector,
    // not NaN from dividing by a zero length.
    wqComputePlaneNormal(&p0, &p1, &collinear, &normal);
    EXPECT_TRUE(near(normal, {0, 0, 0}, 0));

    Box box;
    const Vector3 center{1, 2, 3}, a0{2, 0, 0}, a1{0, 0.5f, 0}, a2{0, 0, -3};
    // Each vector passed in carries both a direction and a half-size: (0, 0, -3) splits into the
    // axis (0, 0, -1) and the extent 3, which stays positive.
    wqConstructBox(&box, &center, &a0, &a1, &a2);
    EXPECT_TRUE(near(box.axis[0], {1, 0, 0}, 0));
    EXPECT_TRUE(near(box.axis[2], {0, 0, -1}, 0));
    EXPECT_EQ(box.extent[0], 2.0f);
    EXPECT_EQ(box.extent[1], 0.5f);
    EXPECT_EQ(box.extent[2], 3.0f);

    Sphere sphere;
    wqConstructSphere(&sphere, &center, 2.5f);
    EXPECT_EQ(sphere.radius, 2.5f);
    Capsule capsule;
    wqConstructCapsule(&capsule, &p0, &p1, 0.5f);
    EXPECT_TRUE(near(capsule.segment.end, p1, 0));
    EXPECT_EQ(capsule.radius, 0.5f);
    const Triangle t = triangle(p0, p1, p2);
    EXPECT_TRUE(near(t.p2, p2, 0));
}

TEST(MathDistance, PointLinePlaneAndLines) {
    const Vector3 a{0, 0, 0}, b{3, 4, 0};
    EXPECT_EQ(wqGetPointDistance(&a, &b), 5.0f);
    const Line3D x_axis = line({0, 0, 0}, {2, 0, 0});
    const Vector3 above{0, 5, 0}, on{7, 0, 0};
    EXPECT_EQ(wqGetPointLineDistance(&above, &x_axis), 5.0f);
    EXPECT_EQ(wqGetPointLineDistance(&on, &x_axis), 0.0f);
    const Plane y2 = plane({0, 2, 0}, {0, 1, 0});
    const Vector3 over{1, 5, 1}, under{1, -1, 1}, on_plane{9, 2, -4};
    EXPECT_EQ(wqGetPointPlaneDistance(&over, &y2), 3.0f);
    // The distance is unsigned: y = -1 is 3 below the plane at y = 2, and the result is 3, not -3.
    EXPECT_EQ(wqGetPointPlaneDistance(&under, &y2), 3.0f);
    EXPECT_EQ(wqGetPointPlaneDistance(&on_plane, &y2), 0.0f);

    struct Case { Line3D other; f32 distance; };
    // Parallel directions have a zero cross product, so the first and last rows cannot get their
    // distance from a common perpendicular built that way.
    const Case cases[] = {
        {line({5, 3, 0}, {-2, 0, 0}), 3},    // parallel, 3 apart
        {line({0, 3, 0}, {0, 0, 1}), 3},     // skew
        {line({2, 0, 0}, {0, 1, 1}), 0},     // crossing
        {line({1, 0, 0}, {1, 0, 0}), 0},     // the same line
    };
    // Both argument orders are checked, because the distance must be symmetric.
    for (const Case& c : cases) {
        EXPECT_NEAR(wqGetLineDistance(&x_axis, &c.other), c.distance, 1e-6f) << c.other.point;
        EXPECT_NEAR(wqGetLineDistance(&c.other, &x_axis), c.distance, 1e-6f) << c.other.point;
    }
}

TEST(MathDistance, PointSegment) {
    struct Case { LineSegment3D s; Vector3 point; f32 distance; };
    const LineSegment3D x4 = segment({0, 0, 0}, {4, 0, 0});
    // Beyond an end, the nearest point is that end: from (7, 4, 0) to (4, 0, 0) is sqrt(9 + 16) =
    // 5, where the infinite line would give 4.
    const Case cases[] = {
        {x4, {-3, 4, 0}, 5},     // before the start
        {x4, {7, 4, 0}, 5},      // past the end
        {x4, {2, 3, 0}, 3},      // beside
        {x4, {1.5f, 0, 0}, 0},   // on it
        {x4, {4, 0, 0}, 0},      // its end
        {segment({1, 1, 1}, {1, 1, 1}), {1, 4, 5}, 5},   // zero length: a point
    };
    for (const Case& c : cases) EXPECT_NEAR(wqGetPointSegmentDistance(&c.point, &c.s), c.distance, 1e-6f) << c.point;
    // A point on a slanted segment whose squared distance minus s^2 rounds below zero:
    // the distance is 0, not NaN.
    const LineSegment3D slanted = segment({-0x1.e1e782p+0f, -0x1.58569p-1f, -0x1.da7p-1f},
                                          {0x1.04baep+0f, -0x1.3d216p-1f, 0x1.4e7e78p+1f});
    // Hexadecimal floats fix the exact bits this rounding case depends on.
    const Vector3 on_slanted{-0x1.96d53cp-1f, -0x1.4e229ep-1f, 0x1.9a6f68p-2f};
    const f32 d = wqGetPointSegmentDistance(&on_slanted, &slanted);
    EXPECT_FALSE(std::isnan(d));
    EXPECT_LE(d, 1e-6f);
}

TEST(MathRelation, ParallelLinesAndPlanes) {
    const Line3D x_axis = line({0, 0, 0}, {1, 0, 0});
    struct LineCase { Vector3 direction; int parallel; };
    const LineCase lines[] = {
        {{-3, 0, 0}, 1},           // opposite direction
        {{1, 1e-4f, 0}, 1},        // squared cross 1e-8: below the epsilon
        {{1, 0.01f, 0}, 0},        // squared cross 1e-4
        {{0, 1, 0}, 0},
    };
    for (const LineCase& c : lines) {
        // The helper normalises the direction, so the squared cross product is the squared sine of
        // the angle. Starting at y = 5 keeps the line off the x axis, so parallel does not mean
        // coincident here.
        const Line3D other = line({0, 5, 0}, c.direction);
        EXPECT_EQ(wqIsLineParallelToLine(&x_axis, &other), c.parallel) << c.direction;
    }
    const Plane z0 = plane({0, 0, 0}, {0, 0, 1});
    const Line3D along_y = line({0, 0, 3}, {0, 1, 0}), nearly = line({0, 0, 3}, {1, 0, 1e-7f}),
                 down = line({0, 0, 3}, {0, 1, -1});
    EXPECT_EQ(wqIsLineParallelToPlane(&along_y, &z0), 1);
    EXPECT_EQ(wqIsLineParallelToPlane(&nearly, &z0), 1);
    EXPECT_EQ(wqIsLineParallelToPlane(&down, &z0), 0);
    // The planes have opposite normals and different offsets, and still count as parallel.
    const Plane z5 = plane({0, 0, 5}, {0, 0, -2}), x0 = plane({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(wqIsPlaneParallelToPlane(&z0, &z5), 1);
    EXPECT_EQ(wqIsPlaneParallelToPlane(&z0, &x0), 0);
}

TEST(MathRelation, PointOnSegment) {
    const LineSegment3D x4 = segment({0, 0, 0}, {4, 0, 0});
    const LineSegment3D point_only = segment({1, 1, 1}, {1, 1, 1});
    struct Case { const LineSegment3D* s; Vector3 point; int on; };
    // The cosine is taken against the segment's direction: 0.01 sideways at distance 2 loses
    // 0.005^2 / 2 = 1.25e-5, but 1e-4 sideways loses only 1.25e-9. The point (5e-7, 5e-7, 0) is 45
    // degrees off, so only its closeness to the start can accept it.
    const Case cases[] = {
        {&x4, {0, 0, 0}, 1}, {&x4, {4, 0, 0}, 1}, {&x4, {2, 0, 0}, 1},
        {&x4, {4.01f, 0, 0}, 0},          // just past the end
        {&x4, {-1, 0, 0}, 0},             // behind the start, on the line
        {&x4, {2, 0.01f, 0}, 0},          // just off: cosine 1 - 1.25e-5
        {&x4, {2, 1e-4f, 0}, 1},          // within the tolerance
        {&x4, {5e-7f, 5e-7f, 0}, 1},      // within the epsilon of the start
        {&point_only, {1, 1, 1}, 1},
        {&point_only, {1, 1, 1.1f}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(wqIsPointOnSegment(&c.point, c.s), c.on) << c.point;
}

TEST(MathRelation, PointInTriangle) {
    const Triangle t = triangle({0, 0, 0}, {4, 0, 0}, {0, 4, 0});
    struct Case { Vector3 point; int inside; };
    // With u = x / 4 and v = y / 4, a point is inside when u >= 0, v >= 0 and u + v <= 1. (2, 2)
    // gives exactly 1 and counts; (2.01, 2) gives 1.0025 and does not.
    const Case cases[] = {
        {{0, 0, 0}, 1}, {{4, 0, 0}, 1}, {{0, 4, 0}, 1},        // corners
        {{2, 0, 0}, 1}, {{0, 2, 0}, 1}, {{2, 2, 0}, 1},        // edges
        {{1.3f, 1.3f, 0}, 1},
        {{1, 1, 5}, 1},                                         // above: projected onto the plane
        {{2.01f, 2, 0}, 0}, {{-0.01f, 1, 0}, 0}, {{1, -0.01f, 0}, 0},   // just outside each edge
    };
    for (const Case& c : cases) EXPECT_EQ(wqIsPointInTriangle(&c.point, &t), c.inside) << c.point;
    const Triangle collinear = triangle({0, 0, 0}, {2, 0, 0}, {4, 0, 0});
    const Vector3 on_it{1, 0, 0};
    // The point lies on the collapsed edges, yet the answer is 0: a triangle without area contains
    // no point.
    EXPECT_EQ(wqIsPointInTriangle(&on_it, &collinear), 0);

    // A slanted triangle whose second corner solves to v = -7e-8: still inside.
    const Triangle slanted = triangle({-0x1.0cae4p-1f, -0x1.71f46p+1f, -0x1.65c1a6p+1f},
                                      {0x1.8038cp+0f, 0x1.7d0528p-1f, 0x1.7772p+1f},
                                      {0x1.ed791p-1f, 0x1.7d2eb8p+0f, -0x1.3582ep+0f});
    for (const Vector3* corner : {&slanted.p0, &slanted.p1, &slanted.p2}) {
        EXPECT_EQ(wqIsPointInTriangle(corner, &slanted), 1) << *corner;
    }
}

}  // namespace
