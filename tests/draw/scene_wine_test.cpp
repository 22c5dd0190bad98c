// Scene bundles on a Direct3D 8 device: an SCB1 and an SCB0 bundle, written by the project's
// writer with the model (two hierarchies), motion table, camera and camera motion, light and
// light motion and BMR image they name into a folder mounted at "/scene", load, build their
// scenes and play for a few frames: the camera pans as its motion says, the BMR textures the
// second model, the light follows its motion while the scene plays. Bundles naming files that
// would leave their folder, or files that are missing, make nothing.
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

template <class T> void put(Bytes& out, const T& v) {
    out.insert(out.end(), reinterpret_cast<const std::uint8_t*>(&v), reinterpret_cast<const std::uint8_t*>(&v) + sizeof v);
}

// A 40 x 40 square facing the camera: pre-lit red, or textured by list entry 0.
MeshInput square(bool textured) {
    PartInput p;
    p.material_flags = 0x100000 | 0x1;
    p.vertex_count = 6;
    const float corner[6][4] = {{-20, -20, 0, 0}, {20, -20, 1, 0}, {-20, 20, 0, 1}, {20, -20, 1, 0}, {20, 20, 1, 1}, {-20, 20, 0, 1}};
    for (const auto& c : corner) {
        const float position[3] = {c[0], c[1], 0};
        put(p.vertices, position);
        if (textured) {
            const float rest[5] = {0, 0, -1, c[2], c[3]};
            put(p.vertices, rest);
        } else {
            const std::uint32_t rest[5] = {0, 0xFFFF0000u, 0, 0, 0};
            put(p.vertices, rest);
        }
    }
    if (textured) p.textures = {{0, 0}};
    else p.flags = df::kPartSecondKind;
    return {{p}};
}

void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The red square at the origin, the green one at x = 60; the camera pans from x = 0 at frame 0
// to x = 60 at frame 10, 100 units in front of them with a field of view of 90 degrees; the
// light turns from red to blue.
void writeSceneFiles(const std::filesystem::path& folder) {
    HierarchyInput red{{ObjectInput{square(false)}}}, green{{ObjectInput{square(true)}}};
    green.top[0].position[0] = 60;
    writeFile(folder / "model.mdb", writeMdb({red, green}).bytes());
    MotionInput still{10, {}};
    still.tracks.push_back(TrackInput{{vectorChannel(0, {{0, {0, 0, 0}}})}});
    MotionInput lift = still;
    lift.tracks[0].channels[0] = vectorChannel(0, {{0, {60, 0, 0}}});  // the green square's place
    writeFile(folder / "motion.mtb", writeMtb({still, lift}).bytes());
    writeFile(folder / "camera.cdb", writeCdb({{{0, 0, -100}, {0, 0, 0}, 0, 1.5707964f, 1, 1000}}).bytes());
    MotionInput pan{10, {}};
    pan.tracks.push_back(TrackInput{{vectorChannel(0, {{0, {0, 0, -100}}, {10, {60, 0, -100}}}),
                                     vectorChannel(1, {{0, {0, 0, 0}}, {10, {60, 0, 0}}})}});
    writeFile(folder / "camera.cmb", writeCmb({pan}).bytes());
    writeFile(folder / "light.ldb", writeLdb({{0, {0, 0, 0}, {0, 0, 1}, {1, 1, 1}}}).bytes());
    MotionInput fade{10, {}};
    fade.tracks.push_back(TrackInput{{vectorChannel(2, {{0, {1, 0, 0}}, {10, {0, 0, 1}}})}});
    writeFile(folder / "light.lmb", writeLmb({fade}).bytes());
    const BmrSurfaceInput s{16, 16, 10, 0, 0xFFFFFFFFu, bmrLevels32(16, 16, 0, [](u32, u32, u32) { return 0xFF00FF00u; })};
    writeFile(folder / "image.bmr", writeBmr({}, {s}, {{0, 0, 0, 0, 0, 16, 16}}));
}

BundleInput bundle(bool scb0) {
    BundleInput b;
    b.scb0 = scb0;
    b.frame_count = 10;
    b.hierarchy_count = 2;
    b.camera_count = scb0 ? 2 : 1;
    b.light_count = 1;
    b.mdb = "model.mdb";
    b.mtb = "motion.mtb";
    b.bmr = "image.bmr";
    b.cdb = scb0 ? std::vector<std::optional<std::string>>{"camera.cdb", "camera.cdb"} : std::vector<std::optional<std::string>>{"camera.cdb"};
    b.cmb = scb0 ? std::vector<std::optional<std::string>>{"camera.cmb", "camera.cmb"} : std::vector<std::optional<std::string>>{"camera.cmb"};
    b.ldb = {"light.ldb"};
    b.lmb = {"light.lmb"};
    return b;
}

struct Seen {
    std::vector<f32> pre, post;
    f32 light_colour[3] = {};
    u32 lit = 0;
};

// The scene's light: the one that is not the library's default.
WqDrawLight* sceneLight() {
    WqDrawLight* lights[8];
    const u32 n = wqGetAllLights(lights, 8);
    for (u32 i = 0; i < n; ++i)
        if (lights[i] != wqGetDefaultLight()) return lights[i];
    return nullptr;
}

void preScene(f32 frame, void* argument) {
    auto* seen = static_cast<Seen*>(argument);
    seen->pre.push_back(frame);
    WqDrawLight* light = sceneLight();
    if (!light) return;
    wqGetLightSwitch(light, &seen->lit);
    wqGetLightColor(light, &seen->light_colour[0], &seen->light_colour[1], &seen->light_colour[2]);
}

void postScene(f32 frame, void* argument) { static_cast<Seen*>(argument)->post.push_back(frame); }

class ScenesOnDevice : public ::testing::Test {
protected:
    std::filesystem::path folder;
    void SetUp() override {
        ASSERT_EQ(initialiseWindow(), 0);
        ASSERT_EQ(wqInitializeBmr(4, 8), 0);
        folder = std::filesystem::temp_directory_path() / ("wqscene" + std::to_string(reinterpret_cast<std::uintptr_t>(this) & 0xFFFFFF));
        std::filesystem::create_directories(folder);
        writeSceneFiles(folder);
        ASSERT_EQ(wqMount("/scene", folder.string().c_str(), 0), WQ_OK);
    }
    void TearDown() override {
        EXPECT_EQ(wqGetBmrCount(), 0u) << "images left loaded";
        EXPECT_EQ(wqTerminateBmr(), 0);
        std::filesystem::remove_all(folder);
        wqFlip();
        wqDrawTerminate();
    }
    WqSceneBundle* loadBundle(const BundleInput& b, const char* name = "bundle.scb") {
        writeFile(folder / name, writeScb(b).bytes());
        return wqLoadScb((std::string("/scene/") + name).c_str());
    }
};

TEST_F(ScenesOnDevice, BundlesOfBothVersionsPlayTheirFiles) {
    for (bool scb0 : {false, true}) {
        WqSceneBundle* b = loadBundle(bundle(scb0));
        ASSERT_NE(b, nullptr) << scb0;
        EXPECT_EQ(wqScbGetHierarchyCount(b), 2u);
        EXPECT_EQ(wqScbGetCameraCount(b), scb0 ? 2u : 1u);
        WqScene* scene = wqCreateScene(b, 0, 0, 0x7F);
        ASSERT_NE(scene, nullptr) << scb0;
        wqReleaseScb(b);  // the scene keeps what it loaded
        EXPECT_EQ(wqSceneGetFrameCount(scene), 10u);
        EXPECT_EQ(wqGetBmrCount(), 1u);
        Seen seen;
        wqSetPreSceneCallback(scene, preScene, &seen);
        wqSetPostSceneCallback(scene, postScene, &seen);
        struct { f32 frame; u32 red_x, green_x; } frames[] = {{0, 320, 512}, {5, 224, 416}, {10, 128, 320}};
        for (const auto& f : frames) {
            beginFrame(0, 0, 0);
            wqPlayScene(scene, f.frame, 0x7F);
            ASSERT_EQ(wqEndScene(), 0);
            const Frame shot = capture();
            expectColour(shot, f.red_x, 240, {255, 0, 0}, 12);
            expectColour(shot, f.green_x, 240, {0, 255, 0}, 12);
            expectColour(shot, f.red_x, 100, {0, 0, 0}, 12);
            f32 position[3];
            wqGetCameraPosition(position);
            EXPECT_NEAR(position[0], f.frame * 6.0f, 1e-3f) << f.frame;
            wqFlip();
        }
        EXPECT_EQ(seen.pre, (std::vector<f32>{0, 5, 10}));
        EXPECT_EQ(seen.post, seen.pre);
        EXPECT_EQ(seen.lit, 1u);  // on while the scene plays...
        EXPECT_FLOAT_EQ(seen.light_colour[0], 0.0f);  // ...at frame 10: blue
        EXPECT_FLOAT_EQ(seen.light_colour[2], 1.0f);
        u32 lit = 9;
        ASSERT_NE(sceneLight(), nullptr);
        ASSERT_EQ(wqGetLightSwitch(sceneLight(), &lit), 0);
        EXPECT_EQ(lit, 0u);  // ...and off again after it
        wqReleaseScene(scene);
        EXPECT_EQ(sceneLight(), nullptr);  // its light went with it
        EXPECT_EQ(wqGetBmrCount(), 0u);
    }
}

TEST_F(ScenesOnDevice, EntriesFromAFirstEntryUpToTheEntryCount) {
    WqSceneBundle* b = loadBundle(bundle(false));
    ASSERT_NE(b, nullptr);
    WqScene* scene = wqCreateScene(b, 3, 2, 0x1 | 0x4);
    wqReleaseScb(b);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(wqSceneGetHierarchy(scene, 0), nullptr);
    EXPECT_EQ(wqSceneGetHierarchy(scene, 1), nullptr);
    EXPECT_NE(wqSceneGetHierarchy(scene, 2), nullptr);  // item 0, and nothing more
    EXPECT_EQ(wqSceneGetHierarchy(scene, 3), nullptr);
    EXPECT_EQ(wqSceneSetHierarchy(scene, 3, nullptr), -1005);
    beginFrame(0, 0, 0);
    wqPlayScene(scene, 0, 0x1 | 0x4);
    ASSERT_EQ(wqEndScene(), 0);
    expectColour(320, 240, {255, 0, 0}, 12);
    expectColour(512, 240, {0, 0, 0}, 12);
    wqReleaseScene(scene);
}

TEST_F(ScenesOnDevice, BundlesNamingFilesTheyCannotHaveMakeNothing) {
    BundleInput out_of_folder = bundle(false);
    out_of_folder.mdb = "..\\x";
    EXPECT_EQ(loadBundle(out_of_folder), nullptr);
    BundleInput absolute = bundle(true);
    absolute.ldb = {"/scene/light.ldb"};
    EXPECT_EQ(loadBundle(absolute), nullptr);
    BundleInput too_long = bundle(false);
    too_long.mtb = std::string(300, 'm');
    EXPECT_EQ(loadBundle(too_long), nullptr);

    BundleInput missing = bundle(false);
    missing.cmb = {"nowhere.cmb"};
    WqSceneBundle* b = loadBundle(missing);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(wqCreateScene(b, 0, 0, 0x7F), nullptr);  // -1036: released what it had loaded
    WqScene* without = wqCreateScene(b, 0, 0, 0x7F & ~0x8);
    EXPECT_NE(without, nullptr) << "without the camera motion it builds";
    wqReleaseScene(without);
    wqReleaseScb(b);

    BundleInput unnamed = bundle(true);
    unnamed.cdb = {"camera.cdb", std::nullopt};  // SCB0: a camera file without a name
    b = loadBundle(unnamed);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(wqCreateScene(b, 0, 0, 0x4), nullptr);  // -1034
    wqReleaseScb(b);
}

}  // namespace
