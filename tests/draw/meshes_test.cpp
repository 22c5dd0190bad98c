// Mesh drawing natively: skinning palettes filled from the bone matrices of the walk, shapes
// applied to known vertices, packed vertex streams decoded and joined, and the part material,
// all exactly, over models written by the project's writer and drawn through a recording mesh
// device.
#include <gtest/gtest.h>

#include "../../tools/fixtures/data_file_writer.h"
#include "d3d_values.h"
#include "draw/model_fixture.h"
#include "mesh_source.h"
#include "meshes.h"
#include "wq_draw.h"

namespace {

using namespace wqfix;
using model_fixture::DrawRecord;
using model_fixture::ModelTest;
using model_fixture::valueAt;

// Kind-1 vertices (position, normal, texture) at the given positions.
Bytes kind1(const std::vector<std::array<float, 3>>& positions) {
    Bytes out;
    for (const auto& p : positions) {
        const float v[8] = {p[0], p[1], p[2], 0, 0, 1, 0, 0};
        out.insert(out.end(), reinterpret_cast<const std::uint8_t*>(v), reinterpret_cast<const std::uint8_t*>(v) + 32);
    }
    return out;
}

PartInput rawPart(const std::vector<std::array<float, 3>>& positions) {
    PartInput p;
    p.vertex_count = std::uint32_t(positions.size());
    p.vertices = kind1(positions);
    return p;
}

MeshInput triangle() { return {{rawPart({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})}}; }

std::array<float, 16> translation(float x, float y, float z) { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}; }

// A bone's palette entry: the first three columns of bone x top, each as a register.
std::vector<f32> entryOf(const std::array<float, 16>& bone, const f32* top) {
    f32 m[16];
    multiply4(m, bone.data(), top);
    std::vector<f32> e;
    for (int col = 0; col < 3; ++col)
        for (int r = 0; r < 4; ++r) e.push_back(m[4 * r + col]);
    return e;
}

class Meshes : public ModelTest {
protected:
    std::vector<WqDataBlock*> blocks;
    WqDataBlock* load(const DataFile& f, bool mtb = false) {
        const Bytes file = f.bytes();
        WqDataBlock* b = mtb ? wqLoadMtbFromMemory(file.data(), u32(file.size()))
                             : wqLoadMdbFromMemory(file.data(), u32(file.size()), 0);
        EXPECT_NE(b, nullptr);
        blocks.push_back(b);
        return b;
    }
    void TearDown() override {
        for (WqDataBlock* b : blocks) {
            wqReleaseMdb(b);
            wqReleaseMtb(b);
        }
        ModelTest::TearDown();
    }
    static f32 x(const DrawRecord& d, u32 vertex) { return valueAt<f32>(d.main, size_t(vertex) * d.stride); }
};

// Two bones (ids 1 and 2) under the root, each placed by the walk, then the skin as the root's
// last child: the palette of the skin's draw is bone matrix x the bone's top for each bone.
HierarchyInput skinned(std::uint32_t envelope_flag, std::vector<df::WeightRecord> weights = {}) {
    HierarchyInput h;
    h.bone_matrices = {translation(0, 0, -1), translation(0, -2, 0)};
    ObjectInput root, bone1, bone2, skin;
    root.position[0] = 10;
    bone1.flags = 0x10;
    bone1.bone_index = 0;
    bone1.position[1] = 3;
    bone2.flags = 0x10;
    bone2.bone_index = 1;
    bone2.position[2] = 4;
    bone2.scaling[0] = 2;
    skin.flags = envelope_flag;
    skin.bone_ids = {1, 2};
    skin.weights = std::move(weights);
    skin.mesh = triangle();
    root.children = {bone1, bone2, skin};
    h.top.push_back(root);
    return h;
}

TEST_F(Meshes, BonePaletteEntriesAreTheBonesMatricesOfThisWalk) {
    WqDataBlock* b = load(writeMdb({skinned(0x20)}));
    wqPutObject(wqGetFirstRootObject(b));
    ASSERT_EQ(meshes.draws.size(), 1u);
    const DrawRecord& d = meshes.draws[0];
    EXPECT_EQ(d.kind, 13u);  // envelope type 2, one stream
    ASSERT_EQ(d.palette_count, 2u);
    EXPECT_EQ(d.resident_palette, 1u);
    // Bone 1's top: T(0, 3, 0) x T(10, 0, 0); bone 2's: S(2, 1, 1) x T(0, 0, 4) x T(10, 0, 0).
    const f32 top1[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 3, 0, 1};
    const f32 top2[16] = {2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 4, 1};
    const auto e1 = entryOf(translation(0, 0, -1), top1), e2 = entryOf(translation(0, -2, 0), top2);
    for (int i = 0; i < 12; ++i) {
        EXPECT_NEAR(d.palette[size_t(i)], e1[size_t(i)], 1e-6f) << i;
        EXPECT_NEAR(d.palette[12 + size_t(i)], e2[size_t(i)], 1e-6f) << i;
    }
    // The palette is transient: empty again after the draw, and uploaded from c32.
    EXPECT_EQ(drawCore().shading.constants.palette[0].count, 0u);
    EXPECT_EQ(device.constants[32 + 3], std::vector<f32>(e2.begin(), e2.begin() + 4));
}

TEST_F(Meshes, WeightRecordsBlendBonesUntilTheFirstNegativeIndex) {
    // Record 0: 1/4 of bone 0 and 3/4 of bone 1; record 1: bone 1 alone, the indices after its
    // -1 not read.
    WqDataBlock* b = load(writeMdb({skinned(0x8, {{{0, 1, -1, -1}, {0.25f, 0.75f, 0, 0}}, {{1, -1, 0, 0}, {1, 9, 9, 9}}})}));
    wqPutObject(wqGetFirstRootObject(b));
    ASSERT_EQ(meshes.draws.size(), 1u);
    const DrawRecord& d = meshes.draws[0];
    EXPECT_EQ(d.kind, 7u);
    ASSERT_EQ(d.palette_count, 2u);
    const f32 top1[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 3, 0, 1};
    const f32 top2[16] = {2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 4, 1};
    const auto e1 = entryOf(translation(0, 0, -1), top1), e2 = entryOf(translation(0, -2, 0), top2);
    for (int i = 0; i < 12; ++i) {
        EXPECT_FLOAT_EQ(d.palette[size_t(i)], 0.25f * e1[size_t(i)] + 0.75f * e2[size_t(i)]) << i;
        EXPECT_FLOAT_EQ(d.palette[12 + size_t(i)], e2[size_t(i)]) << i;
    }
}

TEST_F(Meshes, PalettesNeverPassTheir128Entries) {
    max_registers = 32 + 3 * 128;  // a device that holds them all
    startState();
    HierarchyInput h = skinned(0x20);
    h.top[0].children[2].bone_ids.assign(130, 1);
    WqDataBlock* palette = load(writeMdb({h}));
    wqPutObject(wqGetFirstRootObject(palette));
    // Envelope type 1 with 130 weight records: capped the same way.
    HierarchyInput h1 = skinned(0x8, std::vector<df::WeightRecord>(130, {{0, -1, -1, -1}, {1, 0, 0, 0}}));
    WqDataBlock* weights = load(writeMdb({h1}));
    wqPutObject(wqGetFirstRootObject(weights));
    ASSERT_EQ(meshes.draws.size(), 2u);
    EXPECT_EQ(meshes.draws[0].palette_count, 128u);
    EXPECT_EQ(meshes.draws[1].palette_count, 128u);
}

TEST_F(Meshes, APaletteTheDeviceCannotHoldRefusesTheDraw) {
    max_registers = 96;  // (96 - 32) / 3 = 21 matrices
    startState();
    HierarchyInput h = skinned(0x20);
    h.top[0].children[2].bone_ids.assign(22, 1);
    WqDataBlock* b = load(writeMdb({h}));
    wqPutObject(wqGetFirstRootObject(b));
    EXPECT_TRUE(meshes.draws.empty());  // not drawn with whatever the registers held
    EXPECT_EQ(drawCore().shading.constants.palette[0].count, 0u);
    EXPECT_EQ(drawCore().shading.constants.resident_palette, 0u);
    h.top[0].children[2].bone_ids.assign(21, 1);
    wqPutObject(wqGetFirstRootObject(load(writeMdb({h}))));
    EXPECT_EQ(meshes.draws.size(), 1u);
}

// A motion whose entry 0 has a shape channel over the triangle: target 0 moves vertex 1 by
// (8, 0, 0) / 2^3, so by (1, 0, 0) at full weight; the shape index runs 0 at frame 0 to 1 at 10.
DataFile shapeMotion() {
    MotionInput m{10, {}};
    TrackInput t;
    t.channels.push_back(shapeChannel(ShapeInput{triangle(), {{DeltaListInput{3, {{1, 8, 0, 0}, {7, 100, 0, 0}}}}}}));
    t.channels.push_back(scalarChannel(6, {{0, 0.0f}, {10, 1.0f}}));
    m.tracks.push_back(t);
    return writeMtb({m});
}

TEST_F(Meshes, ShapeBuffersAccumulateTheirTargetsUntilReset) {
    WqDataBlock* mtb = load(shapeMotion(), true);
    WqDataBlock* mdb = load(writeMdb({HierarchyInput{{ObjectInput{triangle()}}}}));
    WqObject* object = wqGetFirstRootObject(mdb);
    WqShapeBuffer* buffer = wqCreateShapeBuffer(wqGetMotion(mtb, 0), 0);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(wqCreateShapeBuffer(wqGetMotion(mtb, 0), 1), nullptr);  // no entry for id 1
    EXPECT_EQ(wqGetTargetShapeCount(buffer), 1u);
    ASSERT_EQ(wqSetObjectShape(object, buffer), 0);
    EXPECT_EQ(wqBlendShape(buffer, 0, 0.5f), 0);
    EXPECT_EQ(wqBlendShape(buffer, 0, 0.5f), 0);
    EXPECT_EQ(wqBlendShape(buffer, 1, 1.0f), 0);  // no such target: nothing
    wqPutObject(object);
    ASSERT_EQ(meshes.draws.size(), 1u);
    EXPECT_EQ(x(meshes.draws[0], 1), 2.0f);  // 1 + 8 x (0.5 + 0.5) / 8: the full delta, exactly
    EXPECT_EQ(x(meshes.draws[0], 2), 0.0f);  // the delta for vertex 7 lies past the part
    EXPECT_EQ(wqResetShape(buffer), 0);
    wqPutObject(object);
    EXPECT_EQ(x(meshes.draws[1], 1), 1.0f);
    // Back to its own mesh, then the buffer goes.
    ASSERT_EQ(wqSetObjectShape(object, nullptr), 0);
    wqReleaseShapeBuffer(buffer);
    EXPECT_EQ(wqResetShape(buffer), -1005);
    EXPECT_EQ(wqBlendShape(nullptr, 0, 1), -1005);
    EXPECT_EQ(wqGetTargetShapeCount(nullptr), 0u);
    EXPECT_EQ(wqCompileShapeBuffer(nullptr), -1032);
}

TEST_F(Meshes, ReleasingAShapeBufferSetsItsObjectsBackToTheirOwnMesh) {
    WqDataBlock* mtb = load(shapeMotion(), true);
    WqDataBlock* mdb = load(writeMdb({HierarchyInput{{ObjectInput{triangle()}}}}));
    WqObject* object = wqGetFirstRootObject(mdb);
    WqHierarchyInstance* instance = wqInstanciateHierarchy(wqGetHierarchyInfo(mdb, 0));
    ASSERT_NE(instance, nullptr);
    WqObject* copy = wqGetRootObject(wqGetInstanceHierarchy(instance));
    WqShapeBuffer* buffer = wqCreateShapeBuffer(wqGetMotion(mtb, 0), 0);
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(wqSetObjectShape(object, buffer), 0);
    ASSERT_EQ(wqSetObjectShape(copy, buffer), 0);
    ASSERT_EQ(wqBlendShape(buffer, 0, 1.0f), 0);  // vertex 1 at x 2 in the buffer, 1 in the own mesh
    wqReleaseShapeBuffer(buffer);                 // both objects still draw it
    for (WqObject* o : {object, copy}) {
        meshes.draws.clear();
        wqPutObject(o);
        ASSERT_EQ(meshes.draws.size(), 1u);
        EXPECT_EQ(x(meshes.draws[0], 1), 1.0f) << "the object's own mesh";
    }
    EXPECT_EQ(wqSetObjectShape(object, buffer), -1005);
    wqReleaseHierarchyInstance(instance);
}

TEST_F(Meshes, ReleasingTheMotionFileReleasesItsShapeBuffers) {
    WqDataBlock* mtb = load(shapeMotion(), true);
    WqDataBlock* mdb = load(writeMdb({HierarchyInput{{ObjectInput{triangle()}}}}));
    WqObject* object = wqGetFirstRootObject(mdb);
    WqShapeBuffer* buffer = wqCreateShapeBuffer(wqGetMotion(mtb, 0), 0);
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(wqSetObjectShape(object, buffer), 0);
    ASSERT_EQ(wqBlendShape(buffer, 0, 1.0f), 0);
    wqReleaseMtb(mtb);  // the buffer's sequence goes with it
    EXPECT_EQ(wqBlendShape(buffer, 0, 1.0f), -1005);
    EXPECT_EQ(wqGetTargetShapeCount(buffer), 0u);
    wqPutObject(object);
    ASSERT_EQ(meshes.draws.size(), 1u);
    EXPECT_EQ(x(meshes.draws[0], 1), 1.0f) << "the object's own mesh";
    wqReleaseShapeBuffer(buffer);  // already gone: nothing
}

TEST_F(Meshes, AShapeBufferOfASkinnedObjectDrawsUnskinned) {
    WqDataBlock* mtb = load(shapeMotion(), true);
    WqDataBlock* mdb = load(writeMdb({skinned(0x20)}));
    WqObject* skin = wqGetObject(wqGetHierarchyInfo(mdb, 0), 3);
    ASSERT_NE(skin, nullptr);
    WqShapeBuffer* buffer = wqCreateShapeBuffer(wqGetMotion(mtb, 0), 0);
    ASSERT_EQ(wqSetObjectShape(skin, buffer), 0);
    wqPutObject(wqGetFirstRootObject(mdb));
    ASSERT_EQ(meshes.draws.size(), 1u);
    EXPECT_EQ(meshes.draws[0].kind, 1u);
    EXPECT_EQ(meshes.draws[0].palette_count, 0u);
    wqSetObjectShape(skin, nullptr);
    wqReleaseShapeBuffer(buffer);
}

TEST_F(Meshes, MotionShapesBlendTheBaseIntoTheObjectsVertices) {
    WqDataBlock* mtb = load(shapeMotion(), true);
    WqDataBlock* mdb = load(writeMdb({HierarchyInput{{ObjectInput{triangle()}}}}));
    WqObject* object = wqGetFirstRootObject(mdb);
    const struct { f32 frame, x; } cases[] = {
        {0, 1.0f},     // shape 0: the base
        {5, 1.5f},     // half way from the base to shape 1
        {10, 2.0f},    // shape 1
        {27, 2.0f},    // past the last key: still shape 1 (2 and 3 held to 1)
    };
    for (const auto& c : cases) {
        meshes.draws.clear();
        wqPutMotion(object, wqGetMotion(mtb, 0), c.frame);
        ASSERT_EQ(meshes.draws.size(), 1u);
        EXPECT_EQ(x(meshes.draws[0], 1), c.x) << c.frame;
    }
}

TEST_F(Meshes, ATwoTexturePartTakesASecondStreamTheFileDidNotHave) {
    MeshInput mesh = triangle();
    mesh.parts[0].textures = {{0, 0}, {1, 0}};
    WqDataBlock* b = load(writeMdb({HierarchyInput{{ObjectInput{mesh}}}}));
    wqPutObject(wqGetFirstRootObject(b));
    ASSERT_EQ(meshes.draws.size(), 1u);
    EXPECT_EQ(meshes.draws[0].kind, 29u);
    EXPECT_EQ(meshes.draws[0].second, Bytes(3 * 8, 0));
    // The third stage applies the single-texture function to the two textures' result (current)
    // and the vertex colour: select the result here; modulate them with format bits 0x10000.
    const StageRecord& third = drawCore().states.stages[2];
    EXPECT_EQ(third.colour_op, u32(d3d::TOP_SELECTARG1));
    EXPECT_EQ(third.colour_arg[1], u32(d3d::TA_CURRENT));
    EXPECT_EQ(drawCore().states.stages[1].colour_op, u32(d3d::TOP_BLENDTEXTUREALPHA));
    mesh.parts[0].textures[0].format = 0x10000;
    wqPutObject(wqGetFirstRootObject(load(writeMdb({HierarchyInput{{ObjectInput{mesh}}}}))));
    EXPECT_EQ(third.colour_op, u32(d3d::TOP_MODULATE));
    EXPECT_EQ(third.colour_arg[1], u32(d3d::TA_CURRENT));
    EXPECT_EQ(third.colour_arg[2], u32(d3d::TA_DIFFUSE));
    EXPECT_EQ(third.alpha_arg[2], u32(d3d::TA_DIFFUSE));
    u32 ids[4];
    EXPECT_EQ(wqGetObjectTextureId(wqGetFirstRootObject(b), ids, 4), 2u);
}

// Two packed chunks of 3 and 4 vertices: 3 + 1 + 1 + 1 + 4 = 10 strip vertices. Colours are
// stored A, B, G, R with 128 as full intensity.
Bytes streamOf(const std::vector<float>& values) {
    Bytes b(values.size() * 4);
    std::memcpy(b.data(), values.data(), b.size());
    return b;
}

PartInput packedPart(bool textured) {
    PartInput p;
    p.flags = df::kPartPacked | df::kPartStrip | df::kPartSecondKind;  // kind 2: colours
    if (textured) p.textures = {{0, 0}};
    const auto chunk = [](float first, std::uint32_t n) {
        std::vector<float> positions;
        for (std::uint32_t i = 0; i < n; ++i) positions.insert(positions.end(), {first + float(i), 0, 0});
        Bytes colours(n * 4, 0x80);
        return ChunkInput{n, {streamOf(positions), colours, Bytes(n * 8, 0)}};
    };
    p.chunks = {chunk(10, 3), chunk(20, 4)};
    return p;
}

TEST_F(Meshes, PackedChunksJoinIntoOneStripWithTheirColoursScaled) {
    for (bool textured : {true, false}) {
        meshes.draws.clear();
        WqDataBlock* b = load(writeMdb({HierarchyInput{{ObjectInput{MeshInput{{packedPart(textured)}}}}}}));
        wqPutObject(wqGetFirstRootObject(b));
        ASSERT_EQ(meshes.draws.size(), 1u);
        const DrawRecord& d = meshes.draws[0];
        EXPECT_EQ(d.type, 5u);
        EXPECT_EQ(d.kind, 2u);
        ASSERT_EQ(d.count, 10u);
        const f32 want[10] = {10, 11, 12, 12, 12, 20, 20, 21, 22, 23};
        for (u32 i = 0; i < 10; ++i) EXPECT_EQ(x(d, i), want[i]) << i;
        EXPECT_EQ(valueAt<u32>(d.main, 16), textured ? 0xFFFFFFFFu : 0xFF808080u) << textured;
    }
}

TEST_F(Meshes, PartMaterialsBecomeStatesAndConstants) {
    MeshInput mesh = triangle();
    mesh.parts[0].material_flags = 0x100000 | 0x1000 | 0x20 | 0x1;  // no depth test, specular, two-sided
    mesh.parts[0].shininess = 0.0f;
    mesh.parts[0].colour = 0x80FF4000;
    WqDataBlock* b = load(writeMdb({HierarchyInput{{ObjectInput{mesh}}}}));
    wqPutObject(wqGetFirstRootObject(b));
    ASSERT_EQ(meshes.draws.size(), 1u);
    EXPECT_EQ(meshes.draws[0].shininess, 32.0f);  // 0 with flag 0x20
    EXPECT_FLOAT_EQ(meshes.draws[0].material[0], 1.0f);
    EXPECT_FLOAT_EQ(meshes.draws[0].material[1], 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(meshes.draws[0].material[3], 128.0f / 255.0f);
    EXPECT_EQ(device.lastValue(d3d::RS_ZFUNC), u32(d3d::CMP_ALWAYS));
    EXPECT_EQ(device.lastValue(d3d::RS_CULLMODE), u32(d3d::CULL_NONE));
    EXPECT_EQ(device.lastValue(d3d::RS_SPECULARENABLE), 1u);
    EXPECT_EQ(drawCore().states.stages[0].colour_op, u32(d3d::TOP_DISABLE));  // untextured
    // The appearance modifier multiplies the colour and replaces flag bits.
    WqAppearanceModifier modifier{0xFFFFEFFF, 0, 0, {0.5f, 1, 1, 2}};
    ASSERT_EQ(wqSetAppearanceModifier(&modifier), 0);
    wqEnableAppearanceModifier();
    wqPutObject(wqGetFirstRootObject(b));
    ASSERT_EQ(meshes.draws.size(), 2u);
    EXPECT_FLOAT_EQ(meshes.draws[1].material[0], 0.5f);
    EXPECT_FLOAT_EQ(meshes.draws[1].material[3], 256.0f / 255.0f);  // not held to 1
    EXPECT_EQ(device.lastValue(d3d::RS_ZFUNC), u32(d3d::CMP_LESSEQUAL));  // flag 0x1000 masked off
}

TEST_F(Meshes, PartsWhoseBuffersAreRefusedDrawNothing) {
    meshes.refuse_device_buffers = true;
    MeshInput mesh = triangle();
    mesh.parts[0].flags = df::kPartDeviceBuffers;
    mesh.parts.push_back(rawPart({{5, 5, 5}, {6, 5, 5}, {5, 6, 5}}));
    WqDataBlock* b = load(writeMdb({HierarchyInput{{ObjectInput{mesh}}}}));
    wqPutObject(wqGetFirstRootObject(b));
    ASSERT_EQ(meshes.draws.size(), 1u);  // only the part in system memory
    EXPECT_EQ(x(meshes.draws[0], 0), 5.0f);
}

}  // namespace
