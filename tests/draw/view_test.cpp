// Projection, frustum visibility and the look-at against hand-worked cases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "hierarchy.h"
#include "motion_data.h"
#include "view.h"

namespace {

// Sets up cameras and views with simple numbers and checks the resulting matrices and visibility
// answers. The camera calls write the projection into view and the look-at onto the matrix stack;
// the visibility tests then use both, through view.stack, which points to the fixture's own stack.
// A projection therefore has to be set before anything is tested for visibility, and matrixInit
// clears earlier transforms where a test needs a fresh start.
struct ViewTest : ::testing::Test {
    Matrix4 slots[4];
    MatrixStack stack;
    View view;
    Camera camera;
    void SetUp() override {
        stack.base = stack.top = slots;
        stack.end = slots + 4;
        matrixInit(stack);
        view.stack = &stack;
    }
};

TEST_F(ViewTest, PerspectiveFromFieldOfViewAndScreenRatio) {
    viewSetScreenRatio(view, 640.0f / 480.0f);
    // The tangent of half this angle is about 0.5, so m[0] = 1 / 0.5 = 2. The angle is horizontal,
    // and m[5] follows from the screen ratio: 2 x 640 / 480 = 2.6667.
    cameraSetProjection(camera, view, 0.45f, 8000.0f, 0.9272934f);
    const f32* m = view.projection.m;
    EXPECT_NEAR(m[0], 2.0f, 1e-5);
    EXPECT_NEAR(m[5], 2.6666667f, 1e-5);
    // far / (far - near). Together with m[14] = -near x m[10] it maps depth 0.45 to 0 and depth
    // 8000 to 1 after the division by w, which m[11] = 1 takes from z.
    EXPECT_NEAR(m[10], 8000.0f / 7999.55f, 1e-6);
    EXPECT_NEAR(m[14], -0.45f * m[10], 1e-6);
    EXPECT_EQ(m[11], 1.0f);
    EXPECT_EQ(m[15], 0.0f);
    EXPECT_EQ(view.projection.kind, 2u);
}

TEST_F(ViewTest, FieldOfViewIsClamped) {
    struct Case { f32 in, out; };
    // The limits are 1 and 160 degrees in radians. The cases cover below, exactly at the lower
    // limit, above and inside.
    const Case cases[] = {{0.0f, 0.017453292f}, {0.017453292f, 0.017453292f}, {3.0f, 2.792527f}, {1.0f, 1.0f}};
    for (const auto& c : cases) {
        cameraSetProjection(camera, view, 1, 100, c.in);
        EXPECT_FLOAT_EQ(camera.fov, c.out) << c.in;
    }
}

TEST_F(ViewTest, AspectRescalesPerspectiveButNotOrthographic) {
    viewSetOrthographic(view, -1, 1, -1, 1, 0, 10);
    const f32 m5 = view.projection.m[5];
    // The orthographic matrix stays as it is, but the aspect is remembered for the next
    // perspective.
    viewSetAspect(view, 2.0f);
    EXPECT_EQ(view.projection.m[5], m5);
    viewSetScreenRatio(view, 1.5f);
    cameraSetProjection(camera, view, 1, 100, 1.0f);
    // Screen ratio 1.5 times the stored aspect 2 gives the factor 3 between the two scales.
    EXPECT_NEAR(view.projection.m[5], view.projection.m[0] * 3.0f, 1e-5);
}

TEST_F(ViewTest, SphereBehindTheNearPlane) {
    cameraSetProjection(camera, view, 2.0f, 1000.0f, 1.0f);
    // The fourth value is the radius. This centre lies in front of the near plane at 2, but the
    // sphere reaches 1.5 + 1 = 2.5 and counts as visible; the next one reaches only 1.5.
    const f32 near_overlap[4] = {0, 0, 2.0f - 0.5f, 1.0f};
    const f32 behind[4] = {0, 0, 2.0f - 1.5f, 1.0f};
    const f32 ahead[4] = {0, 0, 50.0f, 1.0f};
    const f32 far_beyond[4] = {0, 0, 1002.0f, 1.0f};
    // At depth 50 the half width is 50 x tan(0.5), about 27, so -200 is far outside even with the
    // radius.
    const f32 left_out[4] = {-200.0f, 0, 50.0f, 1.0f};
    EXPECT_EQ(viewSphereVisible(view, near_overlap), 1);
    EXPECT_EQ(viewSphereVisible(view, behind), 0);
    EXPECT_EQ(viewSphereVisible(view, ahead), 1);
    EXPECT_EQ(viewSphereVisible(view, far_beyond), 0);
    EXPECT_EQ(viewSphereVisible(view, left_out), 0);
    // Without a sphere there is nothing to cull by, so the answer is visible.
    EXPECT_EQ(viewSphereVisible(view, nullptr), 1);
}

TEST_F(ViewTest, SphereAndBoxFollowTheModelMatrix) {
    cameraSetProjection(camera, view, 2.0f, 1000.0f, 1.0f);
    matrixTranslate(stack, 0, 0, 100.0f);
    const f32 at_origin[4] = {0, 0, 0, 1.0f};
    // Bounds come in pairs, minimum then maximum, for x, y and z.
    const f32 box[6] = {-1, 1, -1, 1, -1, 1};
    EXPECT_EQ(viewSphereVisible(view, at_origin), 1);
    EXPECT_EQ(viewBoxVisible(view, box), 1);
    // Translations accumulate on the top matrix; without this the two would cancel to 0 instead of
    // placing the objects at -100.
    matrixInit(stack);
    matrixTranslate(stack, 0, 0, -100.0f);
    EXPECT_EQ(viewSphereVisible(view, at_origin), 0);
    EXPECT_EQ(viewBoxVisible(view, box), 0);
    EXPECT_EQ(viewBoxVisible(view, nullptr), 1);
}

TEST_F(ViewTest, BoxStraddlingAPlaneIsVisible) {
    cameraSetProjection(camera, view, 2.0f, 100.0f, 1.0f);
    // The far plane is at 100: this box has corners on both sides of it, while the next starts at
    // 101.
    const f32 straddles_far[6] = {-1, 1, -1, 1, 99, 101};
    const f32 past_far[6] = {-1, 1, -1, 1, 101, 102};
    EXPECT_EQ(viewBoxVisible(view, straddles_far), 1);
    EXPECT_EQ(viewBoxVisible(view, past_far), 0);
}

TEST_F(ViewTest, LookAtStraightUpPitchesNinetyDegrees) {
    // The target is 10 units straight above, so the horizontal distance is zero and gives no
    // heading; the pitch alone has to bring the target to z = 10.
    const f32 position[3] = {1, 2, 3}, target[3] = {1, 12, 3};
    cameraLookAt(stack, position, target, 0.0f);
    // The target lands on the +z axis of the camera.
    const f32* m = stack.top->m;
    f32 t[3];
    // Points are row vectors: each result sums a column of the matrix, with the translation in
    // m[12] to m[14].
    for (int c = 0; c < 3; ++c) t[c] = target[0] * m[c] + target[1] * m[4 + c] + target[2] * m[8 + c] + m[12 + c];
    EXPECT_NEAR(t[0], 0.0f, 1e-5);
    EXPECT_NEAR(t[1], 0.0f, 1e-5);
    EXPECT_NEAR(t[2], 10.0f, 1e-5);
}

TEST_F(ViewTest, LookAtPutsTheTargetAhead) {
    const f32 position[3] = {3, -1, 4}, target[3] = {-2, 5, 9};
    cameraLookAt(stack, position, target, 0.4f);
    const f32* m = stack.top->m;
    f32 t[3];
    for (int c = 0; c < 3; ++c) t[c] = target[0] * m[c] + target[1] * m[4 + c] + target[2] * m[8 + c] + m[12 + c];
    // The offset to the target is (-5, 6, 5), about 9.27 long. Roll turns about the viewing axis,
    // so it must not move the target off it.
    const f32 distance = std::sqrt(25.0f + 36.0f + 25.0f);
    EXPECT_NEAR(t[0], 0.0f, 1e-4);
    EXPECT_NEAR(t[1], 0.0f, 1e-4);
    EXPECT_NEAR(t[2], distance, 1e-4);
}

TEST_F(ViewTest, SymmetryFlagsMirrorAndFlipTheRoll) {
    const CameraSetup setup{{1, 2, 3}, {4, 5, 6}, 0.5f, 1.0f, 2.0f, 100.0f};
    // Bit 1 negates x and bit 2 negates y. Each mirror reverses the roll, so with both set it
    // comes out as 0.5 again, and with one set as -0.5.
    camera.symmetry = 3;
    cameraSet(camera, view, setup);
    EXPECT_FLOAT_EQ(camera.roll, 0.5f);
    EXPECT_FLOAT_EQ(camera.position[0], -1.0f);
    EXPECT_FLOAT_EQ(camera.position[1], -2.0f);
    EXPECT_FLOAT_EQ(camera.position[2], 3.0f);
    matrixInit(stack);
    camera.symmetry = 1;
    cameraSet(camera, view, setup);
    EXPECT_FLOAT_EQ(camera.roll, -0.5f);
}

TEST_F(ViewTest, ProjectedCentreIsTheCentre) {
    cameraSetProjection(camera, view, 2.0f, 100.0f, 1.0f);
    const f32 point[3] = {0, 0, 10};
    f32 out[3];
    // The return value is the reciprocal of the depth: 1 / 10 = 0.1.
    const f32 inv = viewProjectPoint(view, point, out);
    EXPECT_NEAR(out[0], 0.0f, 1e-6);
    EXPECT_NEAR(out[1], 0.0f, 1e-6);
    EXPECT_NEAR(inv, 0.1f, 1e-6);
}

// Camera tracks, one per channel in bit order: position, target, roll, fov, near, far.
const VectorKey kPosition[] = {{0, {0, 0, -10}}, {10, {10, 0, -10}}};  // (5, 0, -10) at frame 5
const VectorKey kTarget[] = {{0, {1, 2, 3}}};
// A track with a single key at frame 0 holds that value at later frames too.
const ScalarKey kRoll[] = {{0, 0.3f}};
const ScalarKey kFov[] = {{0, 1.2f}};
const ScalarKey kNear[] = {{0, 0.5f}};
const ScalarKey kFar[] = {{0, 500}};
// The second value is the number of keys and has to match the array: 2 for the position, 1 for the
// others.
const ChannelDescriptor kPositionTrack{0, 2, kPosition, 0}, kTargetTrack{0, 1, kTarget, 0},
    kRollTrack{0, 1, kRoll, 0}, kFovTrack{0, 1, kFov, 0}, kNearTrack{0, 1, kNear, 0}, kFarTrack{0, 1, kFar, 0};

void expectSameMatrix(const f32* a, const f32* b) {
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(a[i], b[i]) << i;
}

TEST_F(ViewTest, CameraMotionWithEveryChannelIsTheLookAtOfItsValues) {
    const ChannelDescriptor all[] = {kPositionTrack, kTargetTrack, kRollTrack, kFovTrack, kNearTrack, kFarTrack};
    // 0x3F sets all six channel bits. The array holds one track per set bit, lowest bit first.
    const ChannelSet set{0x3F, all};
    viewSetScreenRatio(view, 1.5f);
    cameraSetMotion(camera, view, nullptr, &set, 5.0f);
    EXPECT_FLOAT_EQ(camera.position[0], 5.0f);
    EXPECT_FLOAT_EQ(camera.target[2], 3.0f);
    EXPECT_FLOAT_EQ(camera.roll, 0.3f);
    EXPECT_FLOAT_EQ(camera.fov, 1.2f);
    EXPECT_EQ(camera.near_z, 1.0f);  // the track's 0.5 is raised to 1
    EXPECT_EQ(camera.far_z, 500.0f);

    f32 motion_view[16], motion_projection[16];
    // Saved now, because matrixInit and the second projection overwrite both matrices.
    std::memcpy(motion_view, stack.top->m, 64);
    std::memcpy(motion_projection, view.projection.m, 64);
    matrixInit(stack);
    const f32 position[3] = {5, 0, -10}, target[3] = {1, 2, 3};
    cameraLookAt(stack, position, target, 0.3f);
    // Built with near 1, the raised value, since the track's 0.5 would give a different matrix.
    viewSetPerspective(view, 1.0f, 500.0f, 1.2f);
    expectSameMatrix(motion_view, stack.top->m);
    expectSameMatrix(motion_projection, view.projection.m);
}

TEST_F(ViewTest, CameraMotionTakesMissingChannelsFromBaseOrTheCamera) {
    const ChannelDescriptor two[] = {kTargetTrack, kFovTrack};  // bits 1 and 3
    // Tracks are packed: the second array entry belongs to bit 3, not to bit 1's neighbour.
    const ChannelSet set{0x0A, two};
    const CameraSetup base{{7, 8, 9}, {0, 0, 0}, 0.2f, 0.5f, 3.0f, 300.0f};
    struct Case { const CameraSetup* base; f32 x, roll, near_z, far_z; };
    // With a base, the missing channels take its values, such as x = 7; without one, the camera
    // keeps what it had, x = 4. Target and field of view come from the tracks in both cases, never
    // from the base.
    const Case cases[] = {{&base, 7, 0.2f, 3, 300}, {nullptr, 4, 0.1f, 5, 50}};
    for (const auto& c : cases) {
        // Set again for each case, because the first one overwrites these fields.
        camera.position[0] = 4;
        camera.roll = 0.1f;
        camera.near_z = 5;
        camera.far_z = 50;
        cameraSetMotion(camera, view, c.base, &set, 0.0f);
        EXPECT_EQ(camera.position[0], c.x);
        EXPECT_EQ(camera.roll, c.roll);
        EXPECT_EQ(camera.near_z, c.near_z);
        EXPECT_EQ(camera.far_z, c.far_z);
        EXPECT_EQ(camera.target[1], 2.0f);
        EXPECT_FLOAT_EQ(camera.fov, 1.2f);
    }
}

TEST_F(ViewTest, CameraMotionMirroredInXNegatesTheRoll) {
    const ChannelDescriptor tracks[] = {kPositionTrack, kRollTrack};
    // Bits 0 and 2, position and roll. At frame 10 the position key is (10, 0, -10), and the
    // mirror changes x and the roll but leaves z.
    const ChannelSet set{0x05, tracks};
    camera.symmetry = 1;
    cameraSetMotion(camera, view, nullptr, &set, 10.0f);
    EXPECT_FLOAT_EQ(camera.position[0], -10.0f);
    EXPECT_FLOAT_EQ(camera.position[2], -10.0f);
    EXPECT_FLOAT_EQ(camera.roll, -0.3f);
}

TEST_F(ViewTest, HierarchyVisibilityIsItsBoxTest) {
    cameraSetProjection(camera, view, 2.0f, 1000.0f, 1.0f);
    // The box test reads the first six values as bounds; the last two are left at zero here.
    const f32 in_front[8] = {-1, 1, -1, 1, 10, 12};
    const f32 behind[8] = {-1, 1, -1, 1, -12, -10};
    const Hierarchy front{nullptr, 1, 0, 0, in_front}, back{nullptr, 1, 0, 0, behind}, no_box{nullptr, 1, 0, 0, nullptr};
    // No hierarchy means nothing to draw, so the answer is 0, whereas a hierarchy without a box
    // cannot be culled and gives 1.
    EXPECT_EQ(viewHierarchyVisible(view, nullptr), 0);
    EXPECT_EQ(viewHierarchyVisible(view, &front), 1);
    EXPECT_EQ(viewHierarchyVisible(view, &back), 0);
    EXPECT_EQ(viewHierarchyVisible(view, &no_box), 1);
}

}  // namespace
