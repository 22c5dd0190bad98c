// The screen test of a sphere and the line tests: the edge rules of the 640x480 view, the
// closest point of a line, and the crossings of a line with a sphere, degenerate lines included.
#include <gtest/gtest.h>

#include <cmath>

#include "actor_record.h"
#include "framework_services.h"
#include "screen_tests.h"

namespace {

actor at_view(f32 x, f32 y, f32 z, f32 r) {
    static actor a;   // large record: keep it off the stack
    a = {};
    a.view_pos[0] = x, a.view_pos[1] = y, a.view_pos[2] = z;
    a.radius = r;
    return a;
}

TEST(SphereOnScreen, FollowsTheEdgeRules) {
    g_focal_scale = 320.0f;   // at depth -10 the screen spans x -10..10, y -7.5..7.5
    struct Case {
        f32 x, y, z, r;
        s32 shown;
        const char* what;
    };
    const Case cases[] = {
        { 0, 0, -10, 1, 1, "straight ahead" },
        { 0, 0, 0, 50, 0, "on the camera plane" },
        { 0, 0, 5, 50, 0, "behind the camera" },
        { -10.5f, 0, -10, 1, 1, "straddles the left edge, centre just off" },
        { 10.5f, 0, -10, 1, 1, "straddles the right edge, centre just off" },
        { -11.5f, 0, -10, 1, 0, "wholly beyond the left edge" },
        { 11.5f, 0, -10, 1, 0, "wholly beyond the right edge" },
        { 0, 8.0f, -10, 1, 1, "straddles the top edge" },
        { 0, -9.0f, -10, 1, 0, "wholly below the bottom edge" },
        { 0, 0, NAN, 1, 0, "a NaN depth" },
    };
    for (const Case& c : cases) {
        const actor a = at_view(c.x, c.y, c.z, c.r);
        EXPECT_EQ(sphere_on_screen(a), c.shown) << c.what;
    }
}

TEST(LineTests, ClosestPointOfALine) {
    const f32 c[3] = { 3, 4, 0 }, a[3] = { 0, 0, 0 }, b[3] = { 10, 0, 0 };
    f32 q[3];
    EXPECT_FLOAT_EQ(math_line_closest_point(c, a, b, q), 4.0f);
    EXPECT_FLOAT_EQ(q[0], 3.0f);
    EXPECT_FLOAT_EQ(q[1], 0.0f);
    // Beyond the segment's ends the line goes on.
    const f32 far[3] = { -5, 2, 0 };
    EXPECT_FLOAT_EQ(math_line_closest_point(far, a, b, q), 2.0f);
    EXPECT_FLOAT_EQ(q[0], -5.0f);
}

TEST(LineTests, ALineThroughTheCentreCrossesAtRadiusWithTheFirstPointTowardA) {
    const f32 c[3] = { 1, 2, 3 }, a[3] = { 1, 2, -10 }, b[3] = { 1, 2, 20 };
    f32 p1[3], p2[3];
    ASSERT_EQ(math_line_sphere_intersect(2.0f, c, a, b, p1, p2), 2);
    EXPECT_FLOAT_EQ(p1[2], 1.0f) << "toward a";
    EXPECT_FLOAT_EQ(p2[2], 5.0f);
    EXPECT_FLOAT_EQ(p1[0], 1.0f);
    EXPECT_FLOAT_EQ(p2[1], 2.0f);
}

TEST(LineTests, AnOffCentreLineCrossesAtTheChordEnds) {
    const f32 c[3] = { 0, 0, 0 }, a[3] = { 10, 3, 0 }, b[3] = { -10, 3, 0 };
    f32 p1[3], p2[3];
    ASSERT_EQ(math_line_sphere_intersect(5.0f, c, a, b, p1, p2), 2);
    EXPECT_NEAR(p1[0], 4.0f, 1e-5f);
    EXPECT_NEAR(p2[0], -4.0f, 1e-5f);
    EXPECT_NEAR(p1[1], 3.0f, 1e-6f);
    // With a on the closest point itself the reference is b: p1 lies on b's side.
    const f32 a2[3] = { 0, 3, 0 };
    ASSERT_EQ(math_line_sphere_intersect(5.0f, c, a2, b, p1, p2), 2);
    EXPECT_NEAR(p1[0], -4.0f, 1e-5f);
    EXPECT_NEAR(p2[0], 4.0f, 1e-5f);
}

TEST(LineTests, ATangentTouchesOnceAndAMissOrADegenerateLineGivesNothing) {
    const f32 c[3] = { 0, 0, 0 }, a[3] = { -10, 5, 0 }, b[3] = { 10, 5, 0 };
    f32 p1[3] = { 9, 9, 9 }, p2[3] = { 9, 9, 9 };
    ASSERT_EQ(math_line_sphere_intersect(5.0f, c, a, b, p1, p2), 1);
    for (const f32* p : { p1, p2 }) {
        EXPECT_FLOAT_EQ(p[0], 0.0f);
        EXPECT_FLOAT_EQ(p[1], 5.0f);
    }
    EXPECT_EQ(math_line_sphere_intersect(4.9f, c, a, b, p1, p2), 0);
    // a = b: no line at all; the point lies inside the sphere, yet nothing crosses.
    const f32 same[3] = { 1, 0, 0 };
    EXPECT_EQ(math_line_sphere_intersect(5.0f, c, same, same, p1, p2), 0);
    // The centre on the line at a itself: L = 0 from a, so the reference is b.
    const f32 on_c[3] = { 0, 0, 0 }, e[3] = { 0, 0, 10 };
    ASSERT_EQ(math_line_sphere_intersect(5.0f, c, on_c, e, p1, p2), 2);
    EXPECT_FLOAT_EQ(p1[2], 5.0f);
    EXPECT_FLOAT_EQ(p2[2], -5.0f);
}

} // namespace
