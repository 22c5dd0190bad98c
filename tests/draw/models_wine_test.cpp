// A model written by the project's writer, loaded and drawn on a Direct3D 8 device in a 640 x
// 480 window and read back: a textured part shows its BMR texture's quadrants, a skinned mesh
// follows its two bones, a hidden object is not drawn, and a child follows its parent's motion
// between two key frames. The projection is orthographic over the window, so model units are
// pixels.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "../../tools/fixtures/bmr_writer.h"
#include "../../tools/fixtures/data_file_writer.h"
#include "wine_frame.h"

namespace {

using namespace wine_frame;
using namespace wqfix;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

constexpr std::uint32_t kTwoSided = 0x100000 | 0x1;  // opaque, culling off
constexpr float kZ = 50;

template <class T> void put(Bytes& out, const T& v) {
    out.insert(out.end(), reinterpret_cast<const std::uint8_t*>(&v), reinterpret_cast<const std::uint8_t*>(&v) + sizeof v);
}

// Two triangles (a list) over the rectangle, corners in the order the vertex function gets them.
template <class Vertex> Bytes rectangle(float x0, float y0, float x1, float y1, Vertex vertex) {
    Bytes out;
    const float corner[6][4] = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x0, y1, 0, 1}, {x1, y0, 1, 0}, {x1, y1, 1, 1}, {x0, y1, 0, 1}};
    for (const auto& c : corner) vertex(out, c[0], c[1], c[2], c[3]);
    return out;
}

PartInput part(Bytes vertices, std::uint32_t flags, std::uint32_t count = 6) {
    PartInput p;
    p.material_flags = kTwoSided;
    p.flags = flags;
    p.vertex_count = count;
    p.vertices = std::move(vertices);
    return p;
}

// Kind 1 with the texture of list entry 0 over (100, 100) - (228, 228).
PartInput texturedPart(std::uint32_t flags) {
    PartInput p = part(rectangle(100, 100, 228, 228, [](Bytes& out, float x, float y, float u, float v) {
        const float w[8] = {x, y, kZ, 0, 0, -1, u, v};
        put(out, w);
    }), flags);
    p.textures = {{0, 0}};
    return p;
}

// Kind 29: the same square with a second texture set (list entry 1) in stream 1.
PartInput twoTexturePart(std::uint32_t flags) {
    PartInput p = texturedPart(flags);
    p.textures = {{0, 0}, {1, 0}};
    p.second = rectangle(100, 100, 228, 228, [](Bytes& out, float, float, float u, float v) {
        put(out, std::array<float, 2>{u, v});
    });
    return p;
}

// Kind 2 (flag 0x4): pre-lit vertex colours.
PartInput colouredPart(float x0, float y0, float x1, float y1, std::uint32_t argb, std::uint32_t flags) {
    return part(rectangle(x0, y0, x1, y1, [&](Bytes& out, float x, float y, float, float) {
        const float p[3] = {x, y, kZ};
        put(out, p);
        put(out, std::uint32_t(0));
        put(out, argb);
        put(out, std::uint32_t(0));
        put(out, std::array<float, 2>{0, 0});
    }), flags | df::kPartSecondKind);
}

// Kind 14 (envelope type 2, flag 0x4): its left edge on palette entry 0 (the root), its right
// edge on entry 1 (the child, whose frame lies 200 pixels lower).
PartInput skinnedPart(std::uint32_t flags) {
    return part(rectangle(400, 100, 464, 164, [](Bytes& out, float x, float y, float, float) {
        const bool right = x > 432;
        const float p[3] = {x, right ? y - 200 : y, kZ};
        put(out, p);
        put(out, 0xFF00FF00u);
        put(out, std::uint32_t(0));
        put(out, std::array<float, 2>{0, 0});
        put(out, std::uint32_t(right ? 1 : 0));  // bone indices, the first in the low byte
        put(out, std::array<float, 4>{1, 0, 0, 0});
    }), flags | df::kPartSecondKind);
}

// Root (bone 0, textured), its child (bone 1, red, 200 lower), the skin (green), and a hidden
// yellow object with a yellow child.
Bytes model(std::uint32_t part_flags) {
    HierarchyInput h;
    h.bone_matrices = {std::array<float, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    ObjectInput root{MeshInput{{texturedPart(part_flags)}}};
    root.flags = 0x10;
    ObjectInput child{MeshInput{{colouredPart(100, 100, 164, 164, 0xFFFF0000u, part_flags)}}};
    child.flags = 0x10;
    child.position[1] = 200;
    root.children.push_back(child);
    ObjectInput skin{MeshInput{{skinnedPart(part_flags)}}};
    skin.flags = 0x20;
    skin.bone_ids = {0, 1};
    ObjectInput hidden{MeshInput{{colouredPart(500, 300, 600, 400, 0xFFFFFF00u, part_flags)}}};
    hidden.flags = 0x20000;
    // Its child is shown by its own display bits, but goes with its hidden parent.
    hidden.children.push_back(ObjectInput{MeshInput{{colouredPart(500, 420, 600, 470, 0xFFFFFF00u, part_flags)}}});
    h.top = {root, skin, hidden};
    return writeMdb({h}).bytes();
}

// The root moves 100 pixels to the right over frames 0 to 10.
Bytes motion() {
    MotionInput m{11, {}};
    TrackInput root;
    root.channels.push_back(vectorChannel(0, {{0, {0, 0, 0}}, {10, {100, 0, 0}}}));
    m.tracks.push_back(root);
    return writeMtb({m}).bytes();
}

// A 128 x 128 texture of the quadrants, one chip over all of it.
BmrBytes texture() {
    BmrSurfaceInput s{128, 128, 10, 0, 0xFFFFFFFFu,
                      bmrLevels32(128, 128, 0, [](u32, u32 x, u32 y) { return argb(kQuadrants[quadrant(x, y, 128)]); })};
    return writeBmr({}, {s}, {{0, 0, 0, 0, 0, 128, 128}});
}

class ModelsOnDevice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(initialiseWindow(), 0);
        ASSERT_EQ(wqInitializeBmr(4, 8), 0);
        wqSetProjectionToOrthographic(0, 640, 480, 0, 0, 100);  // pixels, y down
    }
    void TearDown() override {
        EXPECT_EQ(wqTerminateBmr(), 0);
        wqFlip();
        wqDrawTerminate();
    }
};

TEST_F(ModelsOnDevice, AModelDrawsItsPartsAndFollowsItsMotion) {
    const BmrBytes image_file = texture();
    WqBmrImage* image = wqLoadBmrFromMemory(image_file.data(), u32(image_file.size()), 2, 0);
    ASSERT_NE(image, nullptr);
    const Bytes mtb_file = motion();
    WqDataBlock* mtb = wqLoadMtbFromMemory(mtb_file.data(), u32(mtb_file.size()));
    ASSERT_NE(mtb, nullptr);
    // User-memory parts, then the same model with its parts in device buffers.
    for (std::uint32_t flags : {0u, df::kPartDeviceBuffers}) {
        const Bytes mdb_file = model(flags);
        WqDataBlock* mdb = wqLoadMdbFromMemory(mdb_file.data(), u32(mdb_file.size()), 0);
        ASSERT_NE(mdb, nullptr) << flags;
        WqObject* root = wqGetFirstRootObject(mdb);
        EXPECT_EQ(wqGetObjectCount(wqGetHierarchyInfo(mdb, 0)), 5u);

        struct Expect { u32 x, y; Rgb colour; };
        const struct { f32 frame; f32 shift; } frames[] = {{0, 0}, {5, 50}};
        for (const auto& f : frames) {
            beginFrame(0, 0, 0);
            wqLoadIdentity();
            wqSetBmr(image);
            wqPutMotion(root, wqGetMotion(mtb, 0), f.frame);
            ASSERT_EQ(wqEndScene(), 0);
            const u32 s = u32(f.shift);
            const Expect expect[] = {
                {132 + s, 132, kQuadrants[0]}, {196 + s, 132, kQuadrants[1]},   // the texture's quadrants
                {132 + s, 196, kQuadrants[2]}, {196 + s, 196, kQuadrants[3]},
                {132 + s, 332, {255, 0, 0}},                                    // the child, 200 lower
                {432 + s, 132, {0, 255, 0}},                                    // the skin between its bones
                {550, 350, {0, 0, 0}},                                          // the hidden object
                {550, 440, {0, 0, 0}},                                          // and its child
                {240 + s, 160, {0, 0, 0}},
            };
            const Frame shot = capture();
            for (const Expect& e : expect) expectColour(shot, e.x, e.y, e.colour, 12);
            if (s) {
                expectColour(shot, 120, 332, {0, 0, 0});  // the child's old place is empty
                expectColour(shot, 420, 132, {0, 0, 0});  // and the skin's
            }
            wqFlip();
        }
        wqReleaseMdb(mdb);
    }
    wqReleaseMtb(mtb);
    EXPECT_EQ(wqReleaseBmr(image), 0);
}

// The second texture lies over the first where its alpha is 1: its left half is clear, its right
// half opaque yellow.
TEST_F(ModelsOnDevice, ASecondTextureSetComesFromTheSecondStream) {
    const BmrSurfaceInput first{128, 128, 10, 0, 0xFFFFFFFFu,
                                bmrLevels32(128, 128, 0, [](u32, u32 x, u32 y) { return argb(kQuadrants[quadrant(x, y, 128)]); })};
    const BmrSurfaceInput second{128, 128, 10, 0, 0xFFFFFFFFu,
                                 bmrLevels32(128, 128, 0, [](u32, u32 x, u32) { return x < 64 ? 0x00FFFF00u : 0xFFFFFF00u; })};
    const BmrBytes image_file = writeBmr({}, {first, second}, {{0, 0, 0, 0, 0, 128, 128}, {1, 0, 0, 0, 0, 128, 128}});
    WqBmrImage* image = wqLoadBmrFromMemory(image_file.data(), u32(image_file.size()), 2, 0);
    ASSERT_NE(image, nullptr);
    for (std::uint32_t flags : {0u, df::kPartDeviceBuffers}) {
        const Bytes file = writeMdb({HierarchyInput{{ObjectInput{MeshInput{{twoTexturePart(flags)}}}}}}).bytes();
        WqDataBlock* mdb = wqLoadMdbFromMemory(file.data(), u32(file.size()), 0);
        ASSERT_NE(mdb, nullptr);
        beginFrame(0, 0, 0);
        wqLoadIdentity();
        wqSetBmr(image);
        wqPutObject(wqGetFirstRootObject(mdb));
        ASSERT_EQ(wqEndScene(), 0);
        const Frame shot = capture();
        expectColour(shot, 132, 132, kQuadrants[0], 12);  // the first texture through the clear half
        expectColour(shot, 132, 196, kQuadrants[2], 12);
        expectColour(shot, 196, 132, {255, 255, 0}, 12);  // the second over it
        expectColour(shot, 196, 196, {255, 255, 0}, 12);
        wqFlip();
        wqReleaseMdb(mdb);
    }
    EXPECT_EQ(wqReleaseBmr(image), 0);
}

TEST_F(ModelsOnDevice, ModelsLoadFromFilesAndSurviveAReset) {
    const std::string path = (std::filesystem::temp_directory_path() / "wq_models_wine_test.mdb").string();
    {
        const Bytes file = model(df::kPartDeviceBuffers);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
    EXPECT_EQ(wqLoadMdb((path + ".missing").c_str(), 0), nullptr);
    WqDataBlock* mdb = wqLoadMdb(path.c_str(), 0);
    std::remove(path.c_str());
    ASSERT_NE(mdb, nullptr);
    EXPECT_EQ(wqGetDataCount(mdb), 1u);
    ASSERT_EQ(resetWindow(), 0);  // managed buffers come back with the device
    wqSetProjectionToOrthographic(0, 640, 480, 0, 0, 100);
    beginFrame(0, 0, 0);
    wqLoadIdentity();
    wqPutObject(wqGetFirstRootObject(mdb));
    ASSERT_EQ(wqEndScene(), 0);
    expectColour(132, 332, {255, 0, 0});
    wqReleaseMdb(mdb);
}

TEST_F(ModelsOnDevice, ModelsLoadedWhileTheLibraryWasDownStillRelease) {
    const Bytes file = model(df::kPartDeviceBuffers);
    WqDataBlock* mdb = wqLoadMdbFromMemory(file.data(), u32(file.size()), 0);
    ASSERT_NE(mdb, nullptr);
    EXPECT_EQ(wqTerminateBmr(), 0);
    wqDrawTerminate();  // the device buffers go with the device
    wqReleaseMdb(mdb);  // and the rest still goes back
    ASSERT_EQ(initialiseWindow(), 0);
    ASSERT_EQ(wqInitializeBmr(4, 8), 0);
}

}  // namespace
