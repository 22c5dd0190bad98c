// The draw library on a real Direct3D 8 device in a 640 x 480 window: its life, result codes,
// and pixels read back from the back buffer through the capture export.
#include <windows.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "wine_frame.h"

namespace {

using namespace wine_frame;

struct LitVertex { f32 x, y, z, nx, ny, nz, u, v; };                         // kind 1
struct ColourVertex { f32 x, y, z; u32 skip, diffuse, specular; f32 u, v; };  // kind 2
static_assert(sizeof(LitVertex) == 32 && sizeof(ColourVertex) == 32);

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

int brightness(Rgb c) { return c.r + c.g + c.b; }

class DrawDevice : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(initialiseWindow(), 0); }
    void TearDown() override { wqDrawTerminate(); }
};

TEST(DrawLife, CallsBeforeInitialiseFailWithTheirCodes) {
    EXPECT_EQ(wqBeginScene(), -1014);
    EXPECT_EQ(wqEndScene(), -1015);
    EXPECT_EQ(wqCaptureScanLine(nullptr, 0, 0, 10), -1005);
    u32 line[kWidth];
    EXPECT_EQ(wqCaptureScanLine(line, sizeof line, 0, 10), -1001);
    WqCaptureInfo info;
    EXPECT_EQ(wqGetCaptureInfo(nullptr), -1005);
    EXPECT_EQ(wqGetCaptureInfo(&info), -1001);
    EXPECT_EQ(wqDrawReset(32), -1001);
    EXPECT_EQ(wqDrawTerminate(), 0);
    EXPECT_EQ(wqFlip(), 0u);
    EXPECT_EQ(wqSetWindow(0, 0, 0, 0), -1032);
    u32 w = 1, h = 1;
    wqGetScreenSize(&w, &h);
    EXPECT_EQ(w, 0u);
    EXPECT_EQ(h, 0u);
}

TEST(DrawLife, ConfigurationSurvivesInitialiseButNotTerminate) {
    u32 config[8];
    EXPECT_EQ(wqGetDrawConfiguration(nullptr, 32), -1005);
    EXPECT_EQ(wqGetDrawConfiguration(config, 33), -1005);
    ASSERT_EQ(wqGetDrawConfiguration(config, 32), 0);
    config[1] = 0x140001;
    config[3] = 4096;
    config[4] |= 1;
    EXPECT_EQ(wqSetDrawConfiguration(config, 33), -1005);
    ASSERT_EQ(wqSetDrawConfiguration(config, 32), 0);
    ASSERT_EQ(initialiseWindow(), 0);
    ASSERT_EQ(initialiseWindow(), 0);  // a second initialise terminates the first
    u32 back[8];
    ASSERT_EQ(wqGetDrawConfiguration(back, 32), 0);
    EXPECT_EQ(back[1], 0x140040u);
    EXPECT_EQ(back[3], 4096u);
    EXPECT_GE(wqDrawTerminate(), 0);
    ASSERT_EQ(wqGetDrawConfiguration(back, 32), 0);
    EXPECT_EQ(back[1], 0x100000u);
    EXPECT_EQ(back[3], 512u);
}

TEST(DrawLife, VersionAndInfo) {
    u32 build = 0;
    wqGetDrawLibraryVersion(nullptr, nullptr, &build);
    EXPECT_EQ(build, 37u);
    EXPECT_EQ(wqQueryDrawInfo(7), 7u);
    EXPECT_EQ(wqQueryDrawInfo(1), 0u);
    EXPECT_EQ(wqDrawFlush(0), 0);
}

TEST(DrawLife, UnusableDepthBitsFailInitialise) {
    EXPECT_EQ(wqDrawInitializeEx(kWidth, kHeight, 32, 1, 8, 2), -1010);
    EXPECT_EQ(wqBeginScene(), -1014);  // nothing was left behind
    wqDrawTerminate();
}

TEST_F(DrawDevice, ScreenSizeAndResetToAnotherMode) {
    u32 w = 0, h = 0;
    wqGetScreenSize(&w, &h);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    ASSERT_EQ(wqDrawResetEx(800, 600, 32, 1 | 8, 24, 2), 0);
    wqGetScreenSize(&w, &h);
    EXPECT_EQ(w, 800u);
    EXPECT_EQ(h, 600u);
    ASSERT_EQ(wqChangeScreenMode(kWidth, kHeight, 32, 1 | 8, 24, 2, 0), 0);
    wqGetScreenSize(&w, &h);
    EXPECT_EQ(w, kWidth);
    // Drawing works after the reset: the shaders and states were restored.
    beginFrame(0, 0, 0);
    screenQuad(10, 10, 50, 50, 0.5f, 0xFF00FF00);
    ASSERT_EQ(wqEndScene(), 0);
    const Frame f = capture();
    expectColour(f, 30, 30, {0, 255, 0}, 8);
    wqFlip();
}

TEST_F(DrawDevice, PrimitiveArgumentsAreChecked) {
    const ScreenVertex v[4] = {};
    const u16 indices[3] = {0, 1, 2};
    EXPECT_EQ(wqDrawPrimitive(4, 3, nullptr, 3, 0), -1005);
    EXPECT_EQ(wqDrawPrimitive(4, 3, v, 0, 0), -1005);
    EXPECT_EQ(wqDrawIndexedPrimitive(4, 3, nullptr, 3, indices, 3, 0), -1005);
    ASSERT_EQ(wqBeginScene(), 0);
    EXPECT_EQ(wqDrawPrimitive(9, 3, v, 4, 0), 0);  // unknown type: nothing drawn
    EXPECT_EQ(wqDrawPrimitive(5, 3, v, 2, 0), 0);
    EXPECT_EQ(wqEndScene(), 0);
}

TEST_F(DrawDevice, BadHandlesAndKindsAreRefused) {
    static u32 not_a_light[17];
    WqDrawLight* const fake = reinterpret_cast<WqDrawLight*>(not_a_light);
    EXPECT_EQ(wqSetLightColor(nullptr, 1, 1, 1), -1005);
    EXPECT_EQ(wqSetLightSwitch(fake, 1), -1005);
    EXPECT_EQ(wqGetLightSwitch(fake, nullptr), -1005);
    EXPECT_EQ(wqReleaseLight(fake), -1005);
    EXPECT_EQ(wqReleaseLight(nullptr), 0);
    EXPECT_EQ(wqSetLightSwitch(wqGetDefaultLight(), 2), -1031);
    EXPECT_EQ(wqGetLightCount(), 1u);
    EXPECT_EQ(wqSetReflectionParameter(3, 0), -1005);
    EXPECT_EQ(wqSetAppearanceModifier(nullptr), -1005);
    EXPECT_EQ(wqSetTextureFunction(0, 11), -1005);
    EXPECT_EQ(wqSetMatrixPalette(128, nullptr), -1005);
    EXPECT_EQ(wqSetFogRange(5, 5), -1005);
    EXPECT_EQ(wqSetDitherMatrix(nullptr), -1032);
    EXPECT_EQ(wqPushMatrix(), 0);
    wqPopMatrix();
}

TEST_F(DrawDevice, CaptureNeverWritesPastItsBuffer) {
    std::vector<u32> buffer(kWidth + 8, 0xA5A5A5A5);
    WqCaptureInfo info{};
    ASSERT_EQ(wqGetCaptureInfo(&info), 0);
    EXPECT_EQ(info.width, kWidth);
    EXPECT_EQ(info.height, kHeight);
    EXPECT_EQ(wqCaptureScanLine(buffer.data(), kWidth * 4 - 1, 0, info.format), -1005);
    EXPECT_EQ(wqCaptureScreen(buffer.data(), u32(buffer.size() * 4), info.format), -1005);
    EXPECT_EQ(wqCaptureScanLine(buffer.data(), kWidth * 4, kHeight, info.format), -1005);
    EXPECT_EQ(buffer[0], 0xA5A5A5A5u);
    EXPECT_EQ(wqCaptureScanLine(buffer.data(), kWidth * 4, 5, info.format), 0);
    for (u32 i = kWidth; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0xA5A5A5A5u) << i;
}

TEST_F(DrawDevice, CaptureConvertsToTheAskedPixelFormat) {
    beginFrame(1.0f, 0.5f, 0.25f);  // 255, 127, 63
    ASSERT_EQ(wqEndScene(), 0);
    u16 r5g6b5[kWidth];
    ASSERT_EQ(wqCaptureScanLine(r5g6b5, sizeof r5g6b5, 10, 1), 0);
    EXPECT_EQ(r5g6b5[0], 0xFBE7);  // 31, 31, 7: the top bits of each channel
    EXPECT_EQ(r5g6b5[kWidth - 1], 0xFBE7);
    u8 rgb[kWidth * 3];
    ASSERT_EQ(wqCaptureScanLine(rgb, sizeof rgb, 10, 13), 0);
    EXPECT_EQ(rgb[0], 255);
    EXPECT_EQ(rgb[1], 127);
    EXPECT_EQ(rgb[2], 63);
    EXPECT_EQ(wqCaptureScanLine(rgb, kWidth * 3 - 1, 10, 13), -1005);  // one byte short
    EXPECT_EQ(wqCaptureScanLine(rgb, sizeof rgb, 10, 8), -1032);       // indexed: nothing to convert to
    EXPECT_EQ(wqCaptureScanLine(rgb, sizeof rgb, 10, 17), -1032);
}

TEST_F(DrawDevice, PreTransformedQuadCoversExactlyItsRectangle) {
    beginFrame(0, 0, 1);
    screenQuad(100, 100, 300, 200, 0.5f, 0xFFFF0000);
    ASSERT_EQ(wqEndScene(), 0);
    const Frame f = capture();
    const Rgb red{255, 0, 0}, blue{0, 0, 255};
    for (auto [x, y] : {std::pair{100u, 100u}, {299u, 100u}, {100u, 199u}, {299u, 199u}, {200u, 150u}})
        expectColour(f, x, y, red, 8);
    for (auto [x, y] : {std::pair{99u, 150u}, {300u, 150u}, {200u, 99u}, {200u, 200u}, {5u, 5u}})
        expectColour(f, x, y, blue, 8);
    wqFlip();
}

TEST_F(DrawDevice, QuadListDrawsEachPairAsARectangle) {
    beginFrame(0, 0, 0);
    const ScreenVertex v[4] = {{10, 20, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0}, {110, 70, 0.5f, 1, 0xFFFFFFFF, 0, 1, 1},
                               {200, 200, 0.5f, 1, 0xFF00FF00, 0, 0, 0}, {220, 260, 0.5f, 1, 0xFF00FF00, 0, 1, 1}};
    ASSERT_EQ(wqDrawPrimitive(7, 3, v, 4, 0), 0);
    ASSERT_EQ(wqEndScene(), 0);
    const Frame f = capture();
    expectColour(f, 60, 45, {255, 255, 255}, 8);
    expectColour(f, 210, 230, {0, 255, 0}, 8);
    expectColour(f, 150, 130, {0, 0, 0}, 8);  // the seam between them draws nothing
    wqFlip();
}

// A 6 x 6 square at z = 10 in front of the camera, its normal towards the camera or away.
void litSquare(f32 normal_z) {
    const LitVertex v[4] = {{-3, -3, 0, 0, 0, normal_z, 0, 0}, {3, -3, 0, 0, 0, normal_z, 1, 0},
                            {-3, 3, 0, 0, 0, normal_z, 0, 1}, {3, 3, 0, 0, 0, normal_z, 1, 1}};
    ASSERT_EQ(wqDrawPrimitive(5, 1, v, 4, 0), 0);
}

void placeAt(f32 z) {
    wqInitMatrix();
    wqTranslate(0, 0, z);
}

TEST_F(DrawDevice, LitSquareIsBrighterFacingTheLight) {
    wqDisable(19);  // both windings
    wqSetAmbientLight(0.1f, 0.1f, 0.1f);
    wqSetTextureFunction(0, 1);  // the vertex colour, no texture
    // The default light shines along +z, away from the camera: it lights faces turned to -z.
    beginFrame(0.5f, 0.5f, 0.5f);
    placeAt(10);
    litSquare(-1);
    ASSERT_EQ(wqEndScene(), 0);
    const Rgb facing = capture().at(320, 240);
    wqFlip();

    beginFrame(0.5f, 0.5f, 0.5f);
    placeAt(10);
    litSquare(1);
    ASSERT_EQ(wqEndScene(), 0);
    const Rgb away = capture().at(320, 240);
    wqFlip();
    EXPECT_GT(facing.r, 240);
    EXPECT_NEAR(away.r, 26, 8);  // the ambient term alone
    EXPECT_GT(brightness(facing), brightness(away) + 300);

    // A light of its own colour, switched on instead of the default one.
    WqLightInit init{0, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}};
    WqDrawLight* green = wqCreateLight(&init);
    ASSERT_NE(green, nullptr);
    ASSERT_EQ(wqSetLightSwitch(wqGetDefaultLight(), 0), 0);
    ASSERT_EQ(wqSetLightSwitch(green, 1), 0);
    wqSetAmbientLight(0, 0, 0);
    beginFrame(0, 0, 0);
    placeAt(10);
    litSquare(-1);
    ASSERT_EQ(wqEndScene(), 0);
    expectColour(capture(), 320, 240, {0, 255, 0}, 8);
    wqFlip();
    EXPECT_EQ(wqReleaseLight(green), 0);  // lit: switched off first
    EXPECT_EQ(wqGetLightSwitch(green, nullptr), -1005);
}

TEST_F(DrawDevice, PreLitSquareDrawsItsVertexColours) {
    wqDisable(19);
    wqSetTextureFunction(0, 1);
    beginFrame(0, 0, 0);
    placeAt(10);
    const u32 c = 0xFF3060C0;
    const ColourVertex v[4] = {{-3, -3, 0, 0, c, 0, 0, 0}, {3, -3, 0, 0, c, 0, 1, 0},
                               {-3, 3, 0, 0, c, 0, 0, 1}, {3, 3, 0, 0, c, 0, 1, 1}};
    ASSERT_EQ(wqDrawPrimitive(5, 2, v, 4, 0), 0);
    ASSERT_EQ(wqEndScene(), 0);
    expectColour(capture(), 320, 240, {0x30, 0x60, 0xC0}, 8);
    wqFlip();
}

// Kind 17: pre-lit, four bones from the second palette. At z = 0 the square lies behind the
// near plane; only bone 0's move to z = 10 brings it into view.
struct SkinnedVertex { f32 x, y, z; u32 diffuse, specular; f32 u, v; u32 bones; f32 w[4]; };
static_assert(sizeof(SkinnedVertex) == 48);

Rgb drawSkinnedSquare(u32 bones) {
    const u32 c = 0xFF00FFFF;
    SkinnedVertex v[4] = {{-3, -3, 0, c, 0, 0, 0, bones, {1, 0, 0, 0}}, {3, -3, 0, c, 0, 1, 0, bones, {1, 0, 0, 0}},
                          {-3, 3, 0, c, 0, 0, 1, bones, {1, 0, 0, 0}}, {3, 3, 0, c, 0, 1, 1, bones, {1, 0, 0, 0}}};
    beginFrame(0, 0, 0);
    wqInitMatrix();
    EXPECT_EQ(wqDrawPrimitive(5, 17, v, 4, 0), 0);
    EXPECT_EQ(wqEndScene(), 0);
    const Rgb centre = capture().at(320, 240);
    wqFlip();
    return centre;
}

TEST_F(DrawDevice, SkinnedVerticesFollowTheirBonesInShadersAndOnTheCpu) {
    wqDisable(19);
    wqSetTextureFunction(0, 1);
    const f32 to_z10[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 1};
    ASSERT_EQ(wqSetMatrixPalette(0, to_z10), 0);
    const Rgb shaders = drawSkinnedSquare(0);  // a one-matrix palette fits the shader constants
    EXPECT_GT(shaders.g, 240);
    EXPECT_GT(shaders.b, 240);
    // 128 matrices are more than the shaders hold: the vertices are skinned on the CPU.
    for (u32 i = 1; i < 128; ++i) ASSERT_EQ(wqSetMatrixPalette(i, to_z10), 0);
    const Rgb cpu = drawSkinnedSquare(0);
    EXPECT_GT(cpu.g, 240);
    EXPECT_GT(cpu.b, 240);
    // A bone index past the palette stands for no move at all: the square stays out of view.
    const Rgb unbound = drawSkinnedSquare(200);
    EXPECT_LT(brightness(unbound), 30);
}

TEST_F(DrawDevice, FogDarkensAFarSquareTowardTheFogColour) {
    wqDisable(19);
    wqSetTextureFunction(0, 1);
    wqSetAmbientLight(0, 0, 0);
    ASSERT_EQ(wqSetFogColor(1, 0, 0, 1), 0);
    ASSERT_EQ(wqSetFogRange(0, 100), 0);
    wqEnable(0);
    auto draw = [](f32 z) {
        beginFrame(0, 0, 0);
        placeAt(z);
        wqScale(z / 10, z / 10, 1);  // the same size on screen at every depth
        litSquare(-1);
        EXPECT_EQ(wqEndScene(), 0);
        const Rgb c = capture().at(320, 240);
        wqFlip();
        return c;
    };
    const Rgb near_c = draw(10), far_c = draw(90);
    EXPECT_GT(near_c.g, 200);        // mostly the lit white
    EXPECT_LT(far_c.g, 60);          // mostly fog
    EXPECT_GT(far_c.r, 230);
    ASSERT_EQ(wqSetFogMode(4), 0);   // constant fog from the density
    ASSERT_EQ(wqSetFogDensity(0.5f), 0);
    const Rgb dense = draw(10);
    EXPECT_NEAR(dense.g, 128, 16);
    EXPECT_GT(dense.r, 230);
}

TEST_F(DrawDevice, AlphaBlendingAndAlphaTestAsTheStatesSay) {
    wqSetBlendMode(0x5430000);    // source alpha over inverse source alpha, alpha test on
    wqSetTextureFunction(0, 1);   // colour and alpha from the vertex
    beginFrame(1, 1, 1);
    screenQuad(0, 0, 100, 100, 0.5f, 0x80FF0000);
    ASSERT_EQ(wqEndScene(), 0);
    expectColour(capture(), 50, 50, {255, 127, 127}, 8);
    wqFlip();

    wqSetAlphaTest(7, 0.6f);      // greater than 0.6: the half-transparent quad fails
    beginFrame(1, 1, 1);
    screenQuad(0, 0, 100, 100, 0.5f, 0x80FF0000);
    screenQuad(200, 0, 300, 100, 0.5f, 0xC0FF0000);
    ASSERT_EQ(wqEndScene(), 0);
    const Frame f = capture();
    expectColour(f, 50, 50, {255, 255, 255}, 8);
    expectColour(f, 250, 50, {255, 63, 63}, 8);
    wqFlip();

    wqDisable(20);                // blending off: the passing quad is opaque
    beginFrame(1, 1, 1);
    screenQuad(200, 0, 300, 100, 0.5f, 0xC0FF0000);
    ASSERT_EQ(wqEndScene(), 0);
    expectColour(capture(), 250, 50, {255, 0, 0}, 8);
    wqFlip();
}

TEST_F(DrawDevice, DepthTestHidesTheFarQuad) {
    beginFrame(0, 0, 0);
    screenQuad(100, 100, 300, 300, 0.2f, 0xFF00FF00);  // near, drawn first
    screenQuad(200, 200, 400, 400, 0.8f, 0xFFFF0000);  // far
    ASSERT_EQ(wqEndScene(), 0);
    Frame f = capture();
    expectColour(f, 250, 250, {0, 255, 0}, 8);
    expectColour(f, 350, 350, {255, 0, 0}, 8);
    wqFlip();

    wqDisable(6);  // depth test off: the later quad wins
    beginFrame(0, 0, 0);
    screenQuad(100, 100, 300, 300, 0.2f, 0xFF00FF00);
    screenQuad(200, 200, 400, 400, 0.8f, 0xFFFF0000);
    ASSERT_EQ(wqEndScene(), 0);
    expectColour(capture(), 250, 250, {255, 0, 0}, 8);
    wqFlip();
}

TEST_F(DrawDevice, ViewportClipsToTheTarget) {
    const WqViewportRect outside{700, 0, 10, 10};
    EXPECT_EQ(wqSetViewport(&outside), 0);
    const WqViewportRect left{-10, 0, 100, 50};
    EXPECT_EQ(wqSetViewport(&left), 0);
    // A centred point lands in the middle of the clipped viewport (0, 0, 90, 50).
    wqInitMatrix();
    const f32 point[3] = {0, 0, 10};
    f32 out[3];
    wqProject(point, out);
    EXPECT_NEAR(out[0], 45.0f, 1e-3);
    EXPECT_NEAR(out[1], 25.0f, 1e-3);
    EXPECT_EQ(wqProject(nullptr, out), 0.0f);
}

// Kind 20: pre-transformed, two colours and three texture sets: 48 bytes, as its format says.
struct Kind20Vertex { f32 x, y, z, rhw; u32 diffuse, specular; f32 uv[6]; };
static_assert(sizeof(Kind20Vertex) == 48);

TEST_F(DrawDevice, UserMemoryDrawsWhatItCanAndRefusesTheRest) {
    wqSetTextureFunction(0, 1);  // vertex colours alone
    beginFrame(0, 0, 0);
    const u32 c = 0xFFFF8000;
    const Kind20Vertex square[4] = {{100, 100, 0.5f, 1, c, 0, {}}, {200, 100, 0.5f, 1, c, 0, {}},
                                    {100, 200, 0.5f, 1, c, 0, {}}, {200, 200, 0.5f, 1, c, 0, {}}};
    EXPECT_EQ(wqDrawPrimitive(5, 20, square, 4, 0), 0);
    // The two-stream kinds take their second texture set from stream 1, which user memory
    // cannot fill, skinned or not: refused, nothing drawn.
    const u16 indices[3] = {0, 1, 2};
    const f32 any[4 * 15] = {};
    for (u32 kind : {28u, 29u, 30u, 31u, 32u, 33u, 34u, 35u, 56u, 57u}) {
        EXPECT_EQ(wqDrawPrimitive(5, kind, any, 4, 0), -1001) << kind;
        EXPECT_EQ(wqDrawIndexedPrimitive(4, kind, any, 4, indices, 3, 0), -1001) << kind;
    }
    // No vertex kind, nothing to draw: refused rather than reported drawn.
    for (u32 kind : {0u, 4u, 19u, 99u}) EXPECT_EQ(wqDrawPrimitive(5, kind, any, 4, 0), -1005) << kind;
    // The quad list writes 32-byte vertices; a kind that reads more from each is refused.
    EXPECT_EQ(wqDrawPrimitive(7, 20, square, 2, 0), -1005);
    EXPECT_EQ(wqDrawPrimitive(7, 21, any, 2, 0), -1005);
    ASSERT_EQ(wqEndScene(), 0);
    const Frame f = capture();
    for (auto [x, y] : {std::pair{100u, 100u}, {199u, 100u}, {100u, 199u}, {199u, 199u}, {150u, 150u}})
        expectColour(f, x, y, {255, 128, 0}, 8);
    for (auto [x, y] : {std::pair{99u, 150u}, {200u, 150u}, {150u, 99u}, {150u, 200u}, {320u, 240u}})
        expectColour(f, x, y, {0, 0, 0}, 8);
    wqFlip();
}

// The centre of a lit kind-1 square facing the lights, drawn on black.
Rgb litCentre() {
    beginFrame(0, 0, 0);
    placeAt(10);
    litSquare(-1);
    EXPECT_EQ(wqEndScene(), 0);
    const Rgb centre = capture().at(320, 240);
    wqFlip();
    return centre;
}

TEST_F(DrawDevice, SpecularVariantAddsTheLightsOwnColour) {
    wqDisable(19);
    wqSetTextureFunction(0, 1);
    wqSetAmbientLight(0, 0, 0);
    ASSERT_EQ(wqSetLightColor(wqGetDefaultLight(), 0.5f, 0.25f, 0), 0);
    wqSetMaterial(0, 0xFF808080);  // the diffuse term is halved, the specular one is not
    expectNear(litCentre(), {64, 32, 0}, 320, 240, 6);
    wqEnable(3);  // the square faces the light head on: the highlight is at full strength
    expectNear(litCentre(), {64 + 128, 32 + 64, 0}, 320, 240, 6);
    wqDisable(3);
    expectNear(litCentre(), {64, 32, 0}, 320, 240, 6);
}

TEST_F(DrawDevice, ThreeLightVariantSumsEachLightWithItsOwnDirection) {
    wqDisable(19);
    wqSetTextureFunction(0, 1);
    wqSetAmbientLight(0, 0, 0);
    WqDrawLight* red = wqGetDefaultLight();
    ASSERT_EQ(wqSetLightColor(red, 0.5f, 0, 0), 0);  // along +z: full on the square
    const WqLightInit green_init{0, {0, 0, 0}, {0, 0.6f, 0.8f}, {0, 0.5f, 0}};
    const WqLightInit blue_init{0, {0, 0, 0}, {0.8f, 0, 0.6f}, {0, 0, 0.5f}};
    WqDrawLight* green = wqCreateLight(&green_init);
    WqDrawLight* blue = wqCreateLight(&blue_init);
    ASSERT_TRUE(green && blue);
    ASSERT_EQ(wqSetLightSwitch(green, 1), 0);
    ASSERT_EQ(wqSetLightSwitch(blue, 1), 0);
    // Each light by the cosine of its own angle to the square: 1, 0.8 and 0.6.
    expectNear(litCentre(), {128, 102, 77}, 320, 240, 6);
    ASSERT_EQ(wqSetLightSwitch(red, 0), 0);
    expectNear(litCentre(), {0, 102, 77}, 320, 240, 6);
    ASSERT_EQ(wqSetLightSwitch(green, 0), 0);  // one light left: the single-light variant
    expectNear(litCentre(), {0, 0, 77}, 320, 240, 6);
    EXPECT_EQ(wqReleaseLight(green), 0);
    EXPECT_EQ(wqReleaseLight(blue), 0);
}

// A pre-lit kind-2 square showing the bound texture, read at the centres of its quadrants.
std::vector<Rgb> texturedSquareQuadrants() {
    beginTexturedFrame();
    placeAt(10);
    const u32 c = 0xFFFFFFFF;
    const ColourVertex v[4] = {{-3, -3, 0, 0, c, 0, 0, 0}, {3, -3, 0, 0, c, 0, 1, 0},
                               {-3, 3, 0, 0, c, 0, 0, 1}, {3, 3, 0, 0, c, 0, 1, 1}};
    EXPECT_EQ(wqDrawPrimitive(5, 2, v, 4, 0), 0);
    EXPECT_EQ(wqEndScene(), 0);
    const Frame f = capture();
    wqFlip();
    return {f.at(270, 190), f.at(370, 190), f.at(270, 290), f.at(370, 290)};
}

TEST_F(DrawDevice, TextureMatrixVariantMovesTheTextureCoordinates) {
    wqDisable(19);
    const WqSurfaceDesc desc{0, 2, 64, 64, 10, 0};
    WqSurface* texture = wqCreateSurface(&desc);
    ASSERT_NE(texture, nullptr);
    writeQuadrants32(texture, 64);
    ASSERT_EQ(wqSetSurfaceAsTexture(texture), 0);
    const f32 swap_uv[16] = {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    wqSetTextureMatrix(swap_uv);  // set, but not used until capability 16 is on
    const std::vector<Rgb> plain = texturedSquareQuadrants();
    ASSERT_EQ(plain.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = 0; j < i; ++j)
            EXPECT_GT(std::abs(plain[i].r - plain[j].r) + std::abs(plain[i].g - plain[j].g) + std::abs(plain[i].b - plain[j].b),
                      200) << "every quadrant shows another colour";
    wqEnable(16);
    const std::vector<Rgb> swapped = texturedSquareQuadrants();
    // u and v trade places. v runs up the screen, so the quadrants at the top right and the
    // bottom left (where u = v) stay, and the other two trade places.
    const size_t from[4] = {3, 1, 2, 0};
    for (size_t i = 0; i < 4; ++i) expectNear(swapped[i], plain[from[i]], 0, u32(i), 12);
    wqDisable(16);
    wqSetTextureMatrix(swap_uv);
    const std::vector<Rgb> again = texturedSquareQuadrants();
    for (size_t i = 0; i < 4; ++i) expectNear(again[i], plain[i], 0, u32(i), 12);
    wqSetSurfaceAsTexture(nullptr);
    wqReleaseSurface(texture);
}

// Copy swap: the window shows the back buffer again whenever part of it needs painting,
// without a flip. The window's pixels are read back through its device context, which shows
// a present only once the window's own messages have been handled: each read handles them
// and waits, a while, for the colour it expects.
TEST_F(DrawDevice, PaintOfACopySwapWindowPresentsTheDirtyArea) {
    WqNativeWindow native = nullptr;
    wqGetWindowNativeHandle(wqGetMainWindow(), &native);
    HWND hwnd = reinterpret_cast<HWND>(native);
    ASSERT_NE(hwnd, nullptr);
    auto windowShows = [hwnd](int x, int y, Rgb want, bool flip = false, int tries_left = 40) {
        Rgb got{};
        for (int tries = 0; tries < tries_left; ++tries) {
            if (flip) wqFlip();
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
            HDC dc = GetDC(hwnd);
            const COLORREF c = GetPixel(dc, x, y);
            ReleaseDC(hwnd, dc);
            got = Rgb{int(GetRValue(c)), int(GetGValue(c)), int(GetBValue(c))};
            if (std::abs(got.r - want.r) + std::abs(got.g - want.g) + std::abs(got.b - want.b) < 24) break;
            Sleep(50);
        }
        return got;
    };
    // A new window shows what is presented once it is on the screen: the blue frame is
    // presented until it appears.
    beginFrame(0, 0, 1);
    ASSERT_EQ(wqEndScene(), 0);
    expectNear(windowShows(150, 150, {0, 0, 255}, true), {0, 0, 255}, 150, 150, 8);
    // The next frame is drawn but not flipped, and nothing is left to paint: the window keeps
    // showing the blue one.
    ASSERT_TRUE(ValidateRect(hwnd, nullptr));
    beginFrame(1, 1, 0);
    ASSERT_EQ(wqEndScene(), 0);
    expectNear(windowShows(150, 150, {255, 255, 0}, false, 10), {0, 0, 255}, 150, 150, 8);
    RECT dirty{100, 100, 300, 200};
    ASSERT_TRUE(InvalidateRect(hwnd, &dirty, FALSE));
    UpdateWindow(hwnd);  // the paint message, handled by the library's hook
    RECT left{};
    EXPECT_FALSE(GetUpdateRect(hwnd, &left, FALSE)) << "the dirty area was painted";
    expectNear(windowShows(150, 150, {255, 255, 0}), {255, 255, 0}, 150, 150, 8);
    wqFlip();
}

}  // namespace
