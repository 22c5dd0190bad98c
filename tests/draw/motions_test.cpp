// Model motions over a loaded hierarchy: the motion transform in place of the static one, the
// blend of two motions, and the matrix exports, against values worked by hand. The model and
// its motions come from the project's writer.
#include <gtest/gtest.h>

#include <cmath>

#include "../../tools/fixtures/data_file_writer.h"
#include "draw/model_fixture.h"
#include "hierarchies.h"
#include "motions.h"
#include "wq_draw.h"

namespace {

using namespace wqfix;
using model_fixture::ModelTest;

const float kS = 0.70710678f;  // sin 45 degrees

// A root, its child at (5, 0, 0) and that child's child at (0, 2, 0).
HierarchyInput chain(std::uint32_t child_flags = 0, float rx = 0, float ry = 0, float rz = 0) {
    HierarchyInput h;
    ObjectInput root, child, grandchild;
    child.position[0] = 5;
    child.flags = child_flags;
    child.rotation[0] = rx;
    child.rotation[1] = ry;
    child.rotation[2] = rz;
    grandchild.position[1] = 2;
    child.children.push_back(grandchild);
    root.children.push_back(child);
    h.top.push_back(root);
    return h;
}

// Motion A: the root moves from (0, 0, 0) at frame 0 to (99, 0, 0) at 99 and (200, 0, 0) at
// 200 in a 100-frame motion; the child turns a quarter about Z over frames 0 to 10.
MotionInput motionA() {
    MotionInput m{100, {}};
    TrackInput root, child;
    root.channels.push_back(vectorChannel(0, {{0, {0, 0, 0}}, {99, {99, 0, 0}}, {200, {200, 0, 0}}}));
    child.channels.push_back(quaternionChannel({{0, {0, 0, 0, 1}}, {10, {0, 0, kS, kS}}}));
    m.tracks = {root, child};
    return m;
}

// Motion B: the child alone scales by 2 along x, and its rotation is the identity throughout.
MotionInput motionB() {
    MotionInput m{20, {}};
    TrackInput none, child;
    child.channels.push_back(quaternionChannel({{0, {0, 0, 0, 1}}}));
    child.channels.push_back(vectorChannel(2, {{0, {2, 1, 1}}}));
    m.tracks = {none, child};
    return m;
}

void expectMatrix(const f32* got, const std::vector<f32>& want, const char* what) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(got[i], want[size_t(i)], 1e-5f) << what << " element " << i;
}

class Motions : public ModelTest {
protected:
    WqDataBlock* model = nullptr;
    WqDataBlock* motions = nullptr;
    WqObject* root = nullptr;
    const WqMotion* a = nullptr;
    const WqMotion* b = nullptr;

    void load(const HierarchyInput& h) {
        const Bytes mdb = writeMdb({h}).bytes();
        model = wqLoadMdbFromMemory(mdb.data(), u32(mdb.size()), 0);
        ASSERT_NE(model, nullptr);
        root = wqGetFirstRootObject(model);
        const Bytes mtb = writeMtb({motionA(), motionB()}).bytes(false);
        motions = wqLoadMtbFromMemory(mtb.data(), u32(mtb.size()));
        ASSERT_NE(motions, nullptr);
        a = wqGetMotion(motions, 0);
        b = wqGetMotion(motions, 1);
    }
    void TearDown() override {
        wqReleaseMtb(motions);
        wqReleaseMdb(model);
        ModelTest::TearDown();
    }
    std::vector<Matrix4> matrices(const WqMotion* m, f32 frame) {
        std::vector<Matrix4> out(3);
        wqGetMotionMatrix(root, m, frame, out[0].m);
        return out;
    }
};

TEST_F(Motions, TracksReplaceTheStaticTransformFrameByFrame) {
    load(chain());
    EXPECT_EQ(wqGetMotionFrameCount(a), 100u);
    const auto m = matrices(a, 5);
    expectMatrix(m[0].m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1}, "root at 5");
    // Half way between the identity and a quarter turn: 45 degrees about Z, after the child's
    // static (5, 0, 0) and the root's (5, 0, 0).
    expectMatrix(m[1].m, {kS, kS, 0, 0, -kS, kS, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1}, "child at 5");
    // The grandchild has no track: (0, 2, 0) turned by its parent, then carried.
    expectMatrix(m[2].m, {kS, kS, 0, 0, -kS, kS, 0, 0, 0, 0, 1, 0, 10 - 2 * kS, 2 * kS, 0, 1}, "grandchild at 5");
    // After the last key the last value stands; before 0 the track wraps from the last key.
    EXPECT_NEAR(matrices(a, 250)[0].m[12], 200.0f, 1e-4f);
    EXPECT_NEAR(matrices(a, -0.25f)[0].m[12], 150.0f, 1e-4f);  // 25 % of the way from 200 back to 0
    // No motion: the static hierarchy.
    EXPECT_NEAR(matrices(nullptr, 5)[1].m[12], 5.0f, 1e-6f);
}

TEST_F(Motions, CompressedRotationKeysLoadAndTurn) {
    load(chain());
    MotionInput m{10, {}};
    TrackInput none, child;
    child.channels.push_back(compressedChannel({{0, {0, 0, 0, 32767}}, {10, {0, 0, 23170, 23170}}}));
    m.tracks = {none, child};
    const Bytes file = writeMtb({m}).bytes();
    WqDataBlock* block = wqLoadMtbFromMemory(file.data(), u32(file.size()));
    ASSERT_NE(block, nullptr);
    f32 q[4];
    ASSERT_EQ(wqGetObjectMotion(wqGetObjectFirstChild(root), wqGetMotion(block, 0), 0, nullptr, q, nullptr), 0);
    EXPECT_FLOAT_EQ(q[3], 32767 * 3.0517578e-05f);  // 0.99997
    ASSERT_EQ(wqGetObjectMotion(wqGetObjectFirstChild(root), wqGetMotion(block, 0), 10, nullptr, q, nullptr), 0);
    EXPECT_FLOAT_EQ(q[2], 23170 * 3.0517578e-05f);
    // A quarter turn about Z then: the child's x axis along y.
    std::vector<Matrix4> out(3);
    wqGetMotionMatrix(root, wqGetMotion(block, 0), 10, out[0].m);
    EXPECT_NEAR(out[1].m[1], 1.0f, 1e-3f);
    EXPECT_NEAR(out[1].m[0], 0.0f, 1e-3f);
    // A camera motion is not a model motion: its keys were checked for another use.
    const Bytes cmb = writeCmb({m}).bytes();
    WqDataBlock* camera = wqLoadCmbFromMemory(cmb.data(), u32(cmb.size()));
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(wqGetObjectMotion(root, wqGetCameraMotion(camera, 0), 0, nullptr, q, nullptr), -1005);
    wqReleaseCmb(camera);
    wqReleaseMtb(block);
}

TEST_F(Motions, TheStackIsLeftAsItWas) {
    load(chain());
    wqTranslate(0, 0, 100);
    const f32 before = top()[14];
    const auto m = matrices(a, 5);
    EXPECT_NEAR(m[0].m[14], 100.0f, 1e-5f);  // composed in front of the caller's top
    EXPECT_EQ(top()[14], before);
    f32 out[16];
    ASSERT_EQ(wqGetMotionDataAsMatrix(a, 5, 0, out), 0);
    expectMatrix(out, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 100, 1}, "motion data of id 0");
    ASSERT_EQ(wqGetMotionDataAsMatrix(a, 10, 1, out), 0);  // the quarter turn alone: no static (5, 0, 0)
    expectMatrix(out, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 100, 1}, "motion data of id 1");
    EXPECT_EQ(top()[14], before);
    EXPECT_EQ(wqGetMotionDataAsMatrix(nullptr, 0, 0, out), -1005);
    EXPECT_EQ(wqGetMotionDataAsMatrix(a, 0, 0, nullptr), -1005);
}

TEST_F(Motions, APathGivesTheMatrixOfItsLastObject) {
    load(chain());
    const auto m = matrices(a, 5);
    WqObject* path[3] = {root, nullptr, wqGetObjectFirstChild(root)};  // null entries are skipped
    f32 out[16];
    ASSERT_EQ(wqGetMotionMatrixForObjectPath(3, path, a, 5, out), 0);
    expectMatrix(out, std::vector<f32>(m[1].m, m[1].m + 16), "path to the child");
    EXPECT_EQ(wqGetMotionMatrixForObjectPath(3, nullptr, a, 5, out), -1005);
}

TEST_F(Motions, ObjectValuesComeFromTracksOrTheStaticTransform) {
    load(chain());
    f32 position[3], q[4], scaling[3];
    WqObject* child = wqGetObjectFirstChild(root);
    ASSERT_EQ(wqGetObjectMotion(child, a, 5, position, q, scaling), 0);
    EXPECT_FLOAT_EQ(position[0], 5.0f);  // no translation track: the static position
    EXPECT_NEAR(q[2], std::sin(0.3926991f), 1e-5f);
    EXPECT_NEAR(q[3], std::cos(0.3926991f), 1e-5f);
    EXPECT_FLOAT_EQ(scaling[0], 1.0f);
    ASSERT_EQ(wqGetObjectMotion(child, b, 0, nullptr, nullptr, scaling), 0);  // outputs may be null
    EXPECT_FLOAT_EQ(scaling[0], 2.0f);
    EXPECT_EQ(wqGetObjectMotion(child, nullptr, 0, position, q, scaling), -1005);
    f32 t[3];
    ASSERT_EQ(wqGetMotionTranslation(a, 49.5f, 0, t), 0);
    EXPECT_NEAR(t[0], 49.5f, 1e-4f);
    ASSERT_EQ(wqGetMotionTranslation(a, 3, 1, t), 0);  // the child has no translation
    EXPECT_EQ(t[0], 0.0f);
    ASSERT_EQ(wqGetMotionTranslation(a, 3, 9, t), 0);  // nor an id past the entries
    EXPECT_EQ(wqGetMotionTranslation(a, 3, 0, nullptr), -1005);
}

TEST_F(Motions, BlendsTakeEachMotionsPoseAtTheirEndsAlsoForChannelsOnlyOneHas) {
    load(chain());
    std::vector<Matrix4> blend(3);
    WqBlendParams p{0, a, 10, b, 0, 0.0f};
    wqGetBlendMatrix(root, &p, blend[0].m);
    const auto pose_a = matrices(a, 10);
    for (int i = 0; i < 3; ++i) expectMatrix(blend[size_t(i)].m, std::vector<f32>(pose_a[size_t(i)].m, pose_a[size_t(i)].m + 16), "weight 0");
    p.weight = 1.0f;
    wqGetBlendMatrix(root, &p, blend[0].m);
    // B moves the root not at all: its static place; the child scaled by 2 along x, not turned.
    const auto pose_b = matrices(b, 0);
    for (int i = 0; i < 3; ++i) expectMatrix(blend[size_t(i)].m, std::vector<f32>(pose_b[size_t(i)].m, pose_b[size_t(i)].m + 16), "weight 1");
    EXPECT_NEAR(blend[1].m[0], 2.0f, 1e-5f);
    // Half way: root at 5 (half of A's 10), scaling 1.5, a turn of 45 degrees.
    p.weight = 0.5f;
    wqGetBlendMatrix(root, &p, blend[0].m);
    EXPECT_NEAR(blend[0].m[12], 5.0f, 1e-5f);
    EXPECT_NEAR(blend[1].m[0], 1.5f * kS, 1e-5f);
    EXPECT_NEAR(blend[1].m[1], 1.5f * kS, 1e-5f);
}

TEST_F(Motions, BlendFramesAreHeldToTheMotionsFrames) {
    load(chain());
    std::vector<Matrix4> blend(3);
    WqBlendParams p{0, a, 250, b, 0, 0.0f};
    wqGetBlendMatrix(root, &p, blend[0].m);
    EXPECT_NEAR(blend[0].m[12], 99.0f, 1e-4f);             // 250 held to frame 99 of 100
    EXPECT_NEAR(matrices(a, 250)[0].m[12], 200.0f, 1e-4f);  // the plain motion goes past it
    p.frame_a = -3;
    wqGetBlendMatrix(root, &p, blend[0].m);
    EXPECT_NEAR(blend[0].m[12], 0.0f, 1e-5f);
}

// The static rotation enters a blend as a quaternion in the object's own Euler order: where
// only the other motion turns the object, weight 1 on the motion without the channel must turn
// it exactly as its static transform does, in both orders.
TEST_F(Motions, StaticRotationsBlendInTheirOwnEulerOrder) {
    for (u32 flags : {0u, 2u}) {
        load(chain(flags, 0.3f, 0.5f, 0.7f));
        const auto still = matrices(nullptr, 0);
        std::vector<Matrix4> blend(3);
        const WqBlendParams p{0, a, 0, nullptr, 0, 1.0f};
        wqGetBlendMatrix(root, &p, blend[0].m);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(blend[1].m[i], still[1].m[i], 1e-5f) << "flags " << flags << " element " << i;
        EXPECT_GT(std::fabs(still[1].m[1]), 0.1f);  // the rotation is there to be compared
        wqReleaseMtb(motions);
        wqReleaseMdb(model);
        motions = model = nullptr;
    }
}

}  // namespace
