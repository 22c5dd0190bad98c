// Draws from device buffers on a real Direct3D 8 device: the vertex and index buffer
// wrappers, the frame statistics they feed, the shared dynamic vertex buffer of
// configuration word 2, and software skinning of a two-stream kind through the skinning
// stream while its second texture set stays in stream 1.
#include "vertex_buffers_d3d8.h"
#include "wine_frame.h"

namespace {

using namespace wine_frame;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

class BufferedDraw : public ::testing::Test {
protected:
    void SetUp() override {
        u32 config[8];
        ASSERT_EQ(wqGetDrawConfiguration(config, sizeof config), 0);
        config[4] |= 2;  // frame statistics on
        ASSERT_EQ(wqSetDrawConfiguration(config, sizeof config), 0);
        ASSERT_EQ(initialiseWindow(), 0);
        wqDisable(19);
        wqSetTextureFunction(0, 1);  // vertex colours alone
    }
    void TearDown() override { wqDrawTerminate(); }
};

ScreenVertex corner(f32 x, f32 y, u32 colour) { return {x, y, 0.5f, 1, colour, 0, 0, 0}; }

TEST_F(BufferedDraw, VertexAndIndexBuffersDrawAndCountTheirElements) {
    Display& d = display();
    const ScreenVertex strip[4] = {corner(10, 10, 0xFFFF0000), corner(110, 10, 0xFFFF0000),
                                   corner(10, 60, 0xFFFF0000), corner(110, 60, 0xFFFF0000)};
    DeviceVertexBuffer* vertices = vertexBufferNew(d, kindFormat(3), 4, strip, 0);
    ASSERT_NE(vertices, nullptr);
    EXPECT_EQ(vertices->size(), 128u);
    const ScreenVertex quad[4] = {corner(200, 10, 0xFF00FF00), corner(300, 10, 0xFF00FF00),
                                  corner(200, 60, 0xFF00FF00), corner(300, 60, 0xFF00FF00)};
    DeviceVertexBuffer* indexed = vertexBufferNew(d, kindFormat(3), 4, quad, VB_WRITE_ONLY);
    ASSERT_NE(indexed, nullptr);
    const u16 list[6] = {0, 1, 2, 2, 1, 3};
    DeviceIndexBuffer* indices = indexBufferNew(d, 6, list);
    ASSERT_NE(indices, nullptr);

    wqFlip();  // the statistics count from here
    wqSetClearColor(0, 0, 0, 1);
    wqClearScreen();
    ASSERT_EQ(wqBeginScene(), 0);
    vertices->setStream(d, 0, 32);
    EXPECT_EQ(drawBuffered(5, 3, 4), 0);
    indexed->setStream(d, 0, 32);
    setIndexBuffer(d, indices, 0);
    EXPECT_EQ(drawIndexedBuffered(4, 3, 4, 6), 0);
    EXPECT_EQ(drawBuffered(7, 3, 4), -1001);  // quad lists are built in user memory only
    ScreenVertex user[4] = {corner(400, 10, 0xFF0000FF), corner(500, 10, 0xFF0000FF),
                            corner(400, 60, 0xFF0000FF), corner(500, 60, 0xFF0000FF)};
    EXPECT_EQ(wqDrawPrimitive(5, 3, user, 4, 0), 0);  // user memory: not counted
    ASSERT_EQ(wqEndScene(), 0);
    expectColour(60, 35, {255, 0, 0});
    expectColour(250, 35, {0, 255, 0});
    expectColour(450, 35, {0, 0, 255});
    expectColour(60, 100, {0, 0, 0});
    EXPECT_EQ(wqFlip(), 4u + 6u);
    EXPECT_EQ(wqFlip(), 0u);

    setIndexBuffer(d, nullptr, 0);
    indexBufferDelete(indices);
    vertexBufferDelete(indexed);
    vertexBufferDelete(vertices);
}

TEST_F(BufferedDraw, RefusedBuffersGiveNoWrapper) {
    Display& d = display();
    EXPECT_EQ(vertexBufferNew(d, kindFormat(3), 0, nullptr, 0), nullptr);
    EXPECT_EQ(vertexBufferNew(d, kindFormat(99), 4, nullptr, 0), nullptr);  // a kind without stride
    EXPECT_EQ(indexBufferNew(d, 0, nullptr), nullptr);
    DeviceVertexBuffer empty;
    EXPECT_EQ(empty.lock(true), nullptr);
}

// Kind 35: a four-bone pre-lit vertex in stream 0 (as kind 17) and a second texture set in
// stream 1. With more matrices than the shaders hold, stream 0 is skinned into the skinning
// stream and drawn from it.
struct SkinnedVertex { f32 x, y, z; u32 diffuse, specular; f32 u, v; u32 bones; f32 w[4]; };
static_assert(sizeof(SkinnedVertex) == 48);

TEST_F(BufferedDraw, TwoStreamSkinnedVerticesAreSkinnedIntoTheStream) {
    Display& d = display();
    const f32 to_z10[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 1};
    for (u32 i = 0; i < 128; ++i) ASSERT_EQ(wqSetMatrixPalette(i, to_z10), 0);
    const u32 c = 0xFFFFFF00;
    const SkinnedVertex square[4] = {{-3, -3, 0, c, 0, 0, 0, 0, {1, 0, 0, 0}}, {3, -3, 0, c, 0, 1, 0, 0, {1, 0, 0, 0}},
                                     {-3, 3, 0, c, 0, 0, 1, 0, {1, 0, 0, 0}}, {3, 3, 0, c, 0, 1, 1, 0, {1, 0, 0, 0}}};
    const f32 second[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    DeviceVertexBuffer* stream1 = vertexBufferNew(d, VertexFormat{8, 0}, 4, second, 0);
    ASSERT_NE(stream1, nullptr);
    EXPECT_EQ(kindStreamStride(35), 48u);
    EXPECT_EQ(kindStreamStride(3), 32u);

    wqSetClearColor(0, 0, 0, 1);
    wqClearScreen();
    ASSERT_EQ(wqBeginScene(), 0);
    wqInitMatrix();
    stream1->setStream(d, 1, 8);
    EXPECT_EQ(drawSkinned(5, 35, square, 4, 0), 0);
    EXPECT_EQ(drawBuffered(5, 35, 4), -1001);  // its vertices must come through the CPU
    ASSERT_EQ(wqEndScene(), 0);
    expectColour(320, 240, {255, 255, 0});
    expectColour(20, 20, {0, 0, 0});
    vertexBufferDelete(stream1);
}

// The shared dynamic vertex buffer: configuration word 2 bytes, made at initialise, made
// again after a reset (it lives in the device's default pool), none for 0.
TEST(SharedVertexBuffer, IsMadeFromConfigurationWordTwoAndSurvivesResets) {
    u32 config[8];
    ASSERT_EQ(wqGetDrawConfiguration(config, sizeof config), 0);
    EXPECT_EQ(config[2], 0u);
    ASSERT_EQ(initialiseWindow(), 0);
    EXPECT_FALSE(sharedVertexBuffer().exists());
    wqDrawTerminate();

    ASSERT_EQ(wqGetDrawConfiguration(config, sizeof config), 0);
    config[2] = 0x10000;
    ASSERT_EQ(wqSetDrawConfiguration(config, sizeof config), 0);
    ASSERT_EQ(initialiseWindow(), 0);
    wqSetTextureFunction(0, 1);
    Display& d = display();
    auto drawThroughIt = [&](u32 colour) {
        DeviceVertexBuffer& shared = sharedVertexBuffer();
        ASSERT_TRUE(shared.exists());
        EXPECT_EQ(shared.size(), 0x10000u);
        auto* v = static_cast<ScreenVertex*>(shared.lock(true));
        ASSERT_NE(v, nullptr);
        v[0] = corner(100, 100, colour);
        v[1] = corner(200, 100, colour);
        v[2] = corner(100, 200, colour);
        v[3] = corner(200, 200, colour);
        shared.unlock();
        beginFrame(0, 0, 0);
        shared.setStream(d, 0, 32);
        EXPECT_EQ(drawBuffered(5, 3, 4), 0);
        ASSERT_EQ(wqEndScene(), 0);
        expectColour(150, 150, fromPixel(colour));
        expectColour(50, 50, {0, 0, 0});
        wqFlip();
    };
    drawThroughIt(0xFFFF0000);
    ASSERT_EQ(resetWindow(), 0);
    drawThroughIt(0xFF00FF00);
    wqDrawTerminate();
    EXPECT_FALSE(sharedVertexBuffer().exists());
}

}  // namespace
