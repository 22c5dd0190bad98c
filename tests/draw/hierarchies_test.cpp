// Hierarchies and objects natively: the draw walk with its display bits, visibility tracks,
// filters and the translucent queue; searches by id and path; instances; the object exports.
// Every object carries a mesh whose first vertex's x is its id, so each draw names its object.
#include <gtest/gtest.h>

#include "../../tools/fixtures/data_file_writer.h"
#include "draw/model_fixture.h"
#include "hierarchy.h"
#include "wq_draw.h"

namespace {

using namespace wqfix;
using model_fixture::ModelTest;
using model_fixture::valueAt;

MeshInput markedMesh(float mark, std::uint32_t material_flags = 0x100000) {
    PartInput p;
    p.vertex_count = 3;
    const float v[3][8] = {{mark, 0, 0, 0, 0, 1, 0, 0}, {mark, 1, 0, 0, 0, 1, 0, 0}, {mark, 0, 1, 0, 0, 1, 0, 0}};
    p.vertices.assign(reinterpret_cast<const std::uint8_t*>(v), reinterpret_cast<const std::uint8_t*>(v) + sizeof v);
    p.material_flags = material_flags;
    return {{p}};
}

// Top-level objects 0, 2, 4, each with one child (1, 3, 5); object `hidden` hidden with its subtree.
HierarchyInput forest(int hidden = -1, std::uint32_t translucent_mask = 0) {
    HierarchyInput h;
    for (int t = 0; t < 3; ++t) {
        ObjectInput top{markedMesh(float(2 * t), (translucent_mask >> (2 * t) & 1) ? 0x5430000 : 0x100000)};
        if (t == hidden) top.flags = 0x20000;
        top.children.push_back(ObjectInput{markedMesh(float(2 * t + 1), (translucent_mask >> (2 * t + 1) & 1) ? 0x5430000 : 0x100000)});
        h.top.push_back(top);
    }
    return h;
}

class Hierarchies : public ModelTest {
protected:
    WqDataBlock* block = nullptr;
    WqHierarchy* hierarchy = nullptr;
    WqObject* root = nullptr;

    void load(const HierarchyInput& h) {
        if (block) wqReleaseMdb(block);
        const Bytes file = writeMdb({h}).bytes();
        block = wqLoadMdbFromMemory(file.data(), u32(file.size()), 0);
        ASSERT_NE(block, nullptr);
        hierarchy = wqGetHierarchyInfo(block, 0);
        root = wqGetRootObject(hierarchy);
        meshes.draws.clear();
    }
    void TearDown() override {
        wqReleaseMdb(block);
        ModelTest::TearDown();
    }
    std::vector<int> drawn() const {
        std::vector<int> marks;
        for (const auto& d : meshes.draws) marks.push_back(int(valueAt<f32>(d.main, 0)));
        return marks;
    }
};

TEST_F(Hierarchies, AHiddenObjectTakesItsSubtreeWithIt) {
    load(forest(1));
    wqPutObject(root);
    EXPECT_EQ(drawn(), (std::vector<int>{0, 1, 4, 5}));
    // "Not drawn" keeps the children.
    wqSetObjectDisplay(wqGetObject(hierarchy, 2), 0);
    wqSetObjectDisplay(wqGetObject(hierarchy, 4), 0x10000);
    meshes.draws.clear();
    wqPutObject(root);
    EXPECT_EQ(drawn(), (std::vector<int>{0, 1, 2, 3, 5}));
    EXPECT_EQ(wqGetObjectDisplay(wqGetObject(hierarchy, 4)), 0x10000u);
    // Display bits for a whole tree, by id.
    const u32 flags[6] = {0, 0x10000, 0, 0x10000, 0x20000, 0};
    wqSetDisplayFlagsForObject(root, flags);
    meshes.draws.clear();
    wqPutObject(root);
    EXPECT_EQ(drawn(), (std::vector<int>{0, 2}));
}

TEST_F(Hierarchies, AZeroVisibilityTrackHidesTheObjectButNotItsChildren) {
    load(forest());
    MotionInput m{10, {}};
    TrackInput visible, hidden;
    hidden.channels.push_back(stepChannel(10, {{0, 0}, {5, 1}}));
    m.tracks = {hidden, visible, visible};
    const Bytes mtb = writeMtb({m}).bytes();
    WqDataBlock* motions = wqLoadMtbFromMemory(mtb.data(), u32(mtb.size()));
    ASSERT_NE(motions, nullptr);
    wqPutMotion(root, wqGetMotion(motions, 0), 2);
    EXPECT_EQ(drawn(), (std::vector<int>{1, 2, 3, 4, 5}));
    meshes.draws.clear();
    wqPutMotion(root, wqGetMotion(motions, 0), 6);
    EXPECT_EQ(drawn(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    wqReleaseMtb(motions);
}

TEST_F(Hierarchies, FiltersDrawOpaqueNowAndTranslucentAfterTheWalk) {
    load(forest(-1, 0b000110));  // objects 1 and 2 blend
    wqPutObject(root);
    EXPECT_EQ(drawn(), (std::vector<int>{0, 3, 4, 5, 1, 2}));
    EXPECT_EQ(wqGetTranslucentObjectCount(), 2u);
    meshes.draws.clear();
    wqPutTranslucentObject(root, 0);
    EXPECT_EQ(drawn(), (std::vector<int>{0, 3, 4, 5}));
    meshes.draws.clear();
    wqPutTranslucentObject(root, 1);
    EXPECT_EQ(drawn(), (std::vector<int>{1, 2}));
    EXPECT_EQ(wqIsObjectTranslucent(wqGetObject(hierarchy, 1)), 1);
    EXPECT_EQ(wqIsObjectTranslucent(wqGetObject(hierarchy, 0)), 0);
    load(forest(-1, 0b111111));  // all translucent: an opaque-only draw draws nothing
    wqPutTranslucentObject(root, 0);
    EXPECT_TRUE(drawn().empty());
    wqDrawObject(root, 0);  // no filter
    EXPECT_EQ(drawn().size(), 6u);
}

TEST_F(Hierarchies, TranslucentObjectsAreDrawnUnderTheMatrixTheyWereMetWith) {
    HierarchyInput h = forest(-1, 0b000010);
    h.top[0].position[0] = 7;
    load(h);
    wqPutObject(root);
    ASSERT_EQ(drawn(), (std::vector<int>{0, 2, 3, 4, 5, 1}));
    // Drawn after the walk had popped back to the base, under its parent's (7, 0, 0).
    EXPECT_EQ(meshes.draws[5].top[12], 7.0f);
    EXPECT_EQ(meshes.draws[2].top[12], 0.0f);
    EXPECT_EQ(drawCore().stack.top, drawCore().stack.base);
}

TEST_F(Hierarchies, DrawingByMatrixTakesNoStackEntryAndEndsItsDrawList) {
    load(forest(-1, 0b000010));  // object 1 blends
    std::vector<Matrix4> matrices(6);
    for (int id = 0; id < 6; ++id) {
        identity4(matrices[size_t(id)].m);
        matrices[size_t(id)].m[12] = f32(10 * id);
    }
    MatrixStack& stack = drawCore().stack;
    while (matrixPush(stack) == 0) {
    }
    matrixTranslate(stack, 0, 0, -3);  // the caller's top, which must come back
    const Matrix4 caller = *stack.top;
    wqPutMotionByMatrix(root, matrices[0].m);
    // A full stack still draws each opaque object under its own matrix...
    ASSERT_EQ(drawn(), (std::vector<int>{0, 2, 3, 4, 5}));
    for (const auto& d : meshes.draws) EXPECT_EQ(d.top[12], 10 * valueAt<f32>(d.main, 0)) << "object's own matrix";
    // ... queues the translucent one, which a full stack cannot take, and leaves the top as it was.
    EXPECT_EQ(wqGetTranslucentObjectCount(), 1u);
    EXPECT_EQ(std::vector<f32>(stack.top->m, stack.top->m + 16), std::vector<f32>(caller.m, caller.m + 16));
    // With room the queued object is drawn at the end of the same call, under its matrix.
    matrixPop(stack);
    meshes.draws.clear();
    wqPutMotionByMatrix(root, matrices[0].m);
    ASSERT_EQ(drawn(), (std::vector<int>{0, 2, 3, 4, 5, 1}));
    EXPECT_EQ(meshes.draws[5].top[12], 10.0f);
}

TEST_F(Hierarchies, TheBoxFilterSkipsObjectsOutsideTheView) {
    HierarchyInput h;
    ObjectInput in{markedMesh(1)}, out{markedMesh(2)};
    in.box = std::array<float, 8>{-1, 1, -1, 1, 10, 11, 0, 0};
    out.box = std::array<float, 8>{1000, 1001, -1, 1, 10, 11, 0, 0};
    h.top = {in, out};
    load(h);
    viewSetPerspective(drawCore().view, 1.0f, 1000.0f, 1.0f);
    wqDrawObject(root, 7);
    EXPECT_EQ(drawn(), (std::vector<int>{1}));
    meshes.draws.clear();
    wqDrawObject(root, 3);
    EXPECT_EQ(drawn(), (std::vector<int>{1, 2}));
}

TEST_F(Hierarchies, PathsFollowTheIdsDownTheTree) {
    // ids: a 0 { b 1 { f 2 }, c 3 { d 4 { e 5 } } }. The search goes down the last child whose id
    // lies below the target and stops scanning at the first one above it, so a target under b
    // (not the last child) is only found through that early stop.
    HierarchyInput h;
    ObjectInput a, b, c, d, e, f;
    b.children.push_back(f);
    d.children.push_back(e);
    c.children.push_back(d);
    a.children = {b, c};
    h.top.push_back(a);
    load(h);
    struct Case {
        u32 target;
        std::vector<u32> path;   // ids from the root; empty when not found
    };
    const Case cases[] = {
        {0, {0}}, {1, {0, 1}}, {2, {0, 1, 2}}, {3, {0, 3}}, {4, {0, 3, 4}}, {5, {0, 3, 4, 5}}, {9, {}},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(wqGetObjectPathLength(root, k.target), k.path.size()) << k.target;
        WqObject* out[4] = {};
        ASSERT_EQ(wqGetObjectPath(root, k.target, 4, out), k.path.size()) << k.target;
        for (size_t i = 0; i < k.path.size(); ++i) EXPECT_EQ(wqGetObjectId(out[i]), k.path[i]) << k.target << " step " << i;
    }
    WqObject* out[3] = {};
    EXPECT_EQ(wqGetObjectPath(root, 4, 2, out), 0u);  // longer than the capacity
    EXPECT_EQ(wqGetObjectPath(root, 4, 3, out), 3u);
    EXPECT_EQ(out[0], root);
    EXPECT_EQ(wqGetObjectPathLength(nullptr, 0), 0u);
    WqObject* found[3];
    const u32 ids[3] = {5, 9, 1};
    wqGetObjects(root, 3, ids, found);
    EXPECT_EQ(wqGetObjectId(found[0]), 5u);
    EXPECT_EQ(found[1], nullptr);
    EXPECT_EQ(found[2], wqGetObjectFirstChild(root));
    EXPECT_EQ(wqGetObject(hierarchy, 5), found[0]);
    EXPECT_EQ(wqGetObject(hierarchy, 2), wqGetObjectFirstChild(found[2]));
    EXPECT_EQ(wqGetObject(hierarchy, 6), nullptr);
}

TEST_F(Hierarchies, SettersKeepTheIdentityBits) {
    load(forest());
    auto* o = reinterpret_cast<SceneObject*>(root);
    const f32 unit[3] = {1, 1, 1}, stretched[3] = {1, 1, 2}, zero[3] = {0, 0, 0}, moved[3] = {0, 0, 3};
    wqSetObjectScaling(root, stretched);
    EXPECT_FALSE(o->flags & OBJECT_UNIT_SCALING);
    std::vector<Matrix4> m(6);
    wqGetMotionMatrix(root, nullptr, 0, m[0].m);
    EXPECT_EQ(m[0].m[10], 2.0f);
    wqSetObjectScaling(root, unit);
    EXPECT_TRUE(o->flags & OBJECT_UNIT_SCALING);
    wqSetObjectPosition(root, moved);
    EXPECT_FALSE(o->flags & OBJECT_NO_POSITION);
    wqSetObjectRotation(root, zero);
    EXPECT_TRUE(o->flags & OBJECT_NO_ROTATION);
    f32 out[3];
    wqGetObjectPosition(root, out);
    EXPECT_EQ(out[2], 3.0f);
    wqGetObjectScaling(root, nullptr);  // null: nothing
}

TEST_F(Hierarchies, InstancesCopyTheObjectsAndShareTheMeshes) {
    HierarchyInput h;
    ObjectInput top{markedMesh(0)};
    for (int i = 1; i < 10; ++i) {
        ObjectInput child{markedMesh(float(i))};
        child.position[0] = float(i);
        top.children.push_back(child);
    }
    h.top.push_back(top);
    load(h);
    WqHierarchyInstance* instance = wqInstanciateHierarchy(hierarchy);
    ASSERT_NE(instance, nullptr);
    WqHierarchy* copy = wqGetInstanceHierarchy(instance);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(wqGetObjectCount(copy), 10u);
    EXPECT_EQ(wqGetMaxObjectId(copy), 9u);
    for (u32 id = 0; id < 10; ++id) {
        auto* a = reinterpret_cast<SceneObject*>(wqGetObject(hierarchy, id));
        auto* b = reinterpret_cast<SceneObject*>(wqGetObject(copy, id));
        ASSERT_NE(b, nullptr) << id;
        EXPECT_NE(a, b);
        EXPECT_EQ(a->mesh, b->mesh);
        EXPECT_EQ(a->position[0], b->position[0]);
    }
    const f32 away[3] = {50, 0, 0};
    wqSetObjectPosition(wqGetObject(copy, 4), away);
    f32 source[3];
    wqGetObjectPosition(wqGetObject(hierarchy, 4), source);
    EXPECT_EQ(source[0], 4.0f);
    wqPutObject(wqGetRootObject(copy));
    EXPECT_EQ(drawn().size(), 10u);
    wqReleaseHierarchyInstance(instance);
    EXPECT_EQ(wqGetInstanceHierarchy(instance), nullptr);  // gone: no longer looked up
    wqReleaseHierarchyInstance(instance);                  // a second release does nothing
    EXPECT_EQ(wqInstanciateHierarchy(nullptr), nullptr);
}

TEST_F(Hierarchies, NullObjectsAndHierarchiesGiveZero) {
    EXPECT_EQ(wqGetObjectId(nullptr), 0u);
    EXPECT_EQ(wqGetObjectCount(nullptr), 0u);
    EXPECT_EQ(wqGetMaxObjectId(nullptr), 0u);
    EXPECT_EQ(wqGetRootObject(nullptr), nullptr);
    EXPECT_EQ(wqGetObjectFirstChild(nullptr), nullptr);
    EXPECT_EQ(wqGetObjectDisplay(nullptr), 0u);
    EXPECT_EQ(wqIsObjectBone(nullptr), 0);
    EXPECT_EQ(wqGetObjectEnvelopeType(nullptr), 0u);
    EXPECT_EQ(wqGetObjectBoneCount(nullptr), 0u);
    EXPECT_EQ(wqGetMotionMatrixSize(nullptr), 0u);
    EXPECT_EQ(wqGetFirstRootObject(nullptr), nullptr);
    wqPutObject(nullptr);
    EXPECT_TRUE(meshes.draws.empty());
}

TEST_F(Hierarchies, SkinnedObjectsReportTheirBones) {
    HierarchyInput h;
    ObjectInput skin{markedMesh(0)};
    skin.flags = 0x20;
    skin.bone_ids = {4, 9, 2};
    h.top.push_back(skin);
    load(h);
    EXPECT_EQ(wqGetObjectEnvelopeType(root), 2u);
    EXPECT_EQ(wqGetObjectBoneCount(root), 3u);
    u32 ids[2];
    EXPECT_EQ(wqGetObjectBoneId(root, ids, 2), 2u);
    EXPECT_EQ(ids[1], 9u);
    EXPECT_EQ(wqIsObjectBone(root), 0);
}

}  // namespace
