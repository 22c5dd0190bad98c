// The 2D aids on a real Direct3D 8 device in a 640 x 480 window: fade, sprites, the debug
// console's font, the performance meter and the memory bars, checked on pixels read back
// through the capture export.
#include <cstdlib>
#include <string>
#include <utility>

#include "wine_frame.h"

// The font's masks are compiled in here (the DLL does not export them), so the printed
// cells are compared with the very data the library draws from.
#include "console_font.cpp"

namespace {

using namespace wine_frame;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

bool looksLike(const Frame& f, u32 x, u32 y, Rgb want, int tolerance = 8) {
    const Rgb got = f.at(x, y);
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance;
}

u32 countRow(const Frame& f, u32 y, Rgb colour) {
    u32 n = 0;
    for (u32 x = 0; x < kWidth; ++x) n += looksLike(f, x, y, colour, 4);
    return n;
}

class Overlay : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(initialiseWindow(), 0); }
    void TearDown() override { wqDrawTerminate(); }
};

WqSpriteRecord sprite(f32 x, f32 y, u32 size, u32 flags, f32 r, f32 g, f32 b) {
    WqSpriteRecord s{};
    s.flags = flags;
    s.x = x;
    s.y = y;
    s.width = s.height = size;
    s.centre_x = s.centre_y = s32(size / 2);
    s.scale_x = s.scale_y = 1.0f;
    s.v_bottom = s.u_right = 1.0f;
    s.colour[0] = r;
    s.colour[1] = g;
    s.colour[2] = b;
    s.colour[3] = 1.0f;
    return s;
}

TEST_F(Overlay, FadeToAndFromAColourOverFrames) {
    const f32 white[3] = {1, 1, 1};
    wqSetFadeColor(white);
    const f32 strengths[] = {0.0f, 0.25f, 0.5f, 1.0f, 2.0f, 0.5f, 0.0f};
    for (f32 s : strengths) {
        beginFrame(0, 0, 1);
        const u32 depth_write = wqGetCapState(2), fog = wqGetCapState(0), culling = wqGetCapState(19);
        wqFadeExecute(s);
        EXPECT_EQ(wqGetCapState(2), depth_write);
        EXPECT_EQ(wqGetCapState(0), fog);
        EXPECT_EQ(wqGetCapState(19), culling);
        ASSERT_EQ(wqEndScene(), 0);
        const f32 a = s >= 1.0f ? 1.0f : int(s * 255) / 255.0f;
        const int mix = int(255 * a + 0.5f);
        const Frame f = capture();
        for (const auto& p : {std::pair{0u, 0u}, std::pair{320u, 240u}, std::pair{639u, 479u}})
            expectColour(f, p.first, p.second, {mix, mix, 255}, 3);
        wqFlip();
    }
    // Another colour, and strength 1 covers whatever was drawn.
    const f32 red[3] = {1, 0, 0};
    wqSetFadeColor(red);
    beginFrame(0, 1, 0);
    wqFadeExecute(1.0f);
    ASSERT_EQ(wqEndScene(), 0);
    expectColour(capture(), 100, 100, {255, 0, 0}, 2);
    wqFlip();
}

TEST_F(Overlay, HigherSpritePriorityWinsWhereSpritesOverlap) {
    for (int order = 0; order < 2; ++order) {
        SCOPED_TRACE(order);
        beginFrame(0, 0, 0);
        const WqSpriteRecord front = sprite(200, 200, 100, 0x10, 1, 0, 0);  // red, priority 500
        const WqSpriteRecord back = sprite(260, 260, 100, 0x10, 0, 1, 0);   // green, priority 20
        for (int i = 0; i < 2; ++i) {
            const bool draw_front = (i == 0) == (order == 0);
            EXPECT_EQ(wqSetSpritePriority(draw_front ? 500 : 20), draw_front ? 500u : 20u);
            EXPECT_EQ(wqPutSprite(draw_front ? &front : &back), 0);
        }
        ASSERT_EQ(wqEndScene(), 0);
        const Frame f = capture();
        expectColour(f, 230, 230, {255, 0, 0}, 8);  // overlap: the front one
        expectColour(f, 170, 170, {255, 0, 0}, 8);
        expectColour(f, 290, 290, {0, 255, 0}, 8);
        EXPECT_EQ(wqGetSpritePriority(), 20u + 480u * (order == 1));
        wqFlip();
        EXPECT_EQ(wqGetSpritePriority(), 0u);  // every present starts again at 0
    }
    EXPECT_EQ(wqPutSprite(nullptr), 0);
    EXPECT_EQ(wqPutBmrSprite(nullptr), 0);
}

// A 64 x 64 texture in four quadrants: red, green over blue, yellow.
const Rgb kQuadrant[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};

WqSurface* quadrantTexture() {
    const WqSurfaceDesc desc{0, 2, 64, 64, 10, 0};
    WqSurface* s = wqCreateSurface(&desc);
    if (s) writeQuadrants32(s, 64, kQuadrant);
    return s;
}

TEST_F(Overlay, TexturedSpritesMirrorAndFlipAndChipsBringTheirRegion) {
    ASSERT_EQ(wqInitializeBmr(4, 8), 0);
    WqSurface* texture = quadrantTexture();
    ASSERT_NE(texture, nullptr);
    const WqPoint centre{16, 16};
    const WqRect green{32, 0, 64, 32};
    WqBmrChip* chip = wqCreateBmrChipFromSurface(texture, &centre, &green);
    ASSERT_NE(chip, nullptr);
    struct Case { u32 flags; int top_left, bottom_right; };
    const Case cases[] = {{0x10, 0, 3}, {0x110, 1, 2}, {0x210, 2, 1}, {0x310, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        beginFrame(0, 0, 0);
        WqSpriteRecord s = sprite(100, 100, 64, c.flags, 1, 1, 1);
        s.surface = texture;
        EXPECT_EQ(wqPutSprite(&s), 0);
        WqChipSpriteRecord bmr{0x10, 300, 300, 0, 2, 2, 0, chip, {1, 1, 1, 1}};  // twice the chip's size
        EXPECT_EQ(wqPutBmrSprite(&bmr), 0);
        ASSERT_EQ(wqEndScene(), 0);
        const Frame f = capture();
        expectColour(f, 80, 80, kQuadrant[c.top_left], 8);
        expectColour(f, 120, 120, kQuadrant[c.bottom_right], 8);
        expectColour(f, 272, 272, kQuadrant[1], 8);
        expectColour(f, 327, 327, kQuadrant[1], 8);
        expectColour(f, 333, 300, {0, 0, 0}, 8);
        wqFlip();
    }
    // The fade with a texture stretches it over the screen at strength 1.
    const f32 white[3] = {1, 1, 1};
    wqSetFadeColor(white);
    wqSetFadeTexture(chip);
    beginFrame(0, 0, 0);
    wqFadeExecute(1.0f);
    ASSERT_EQ(wqEndScene(), 0);
    const Frame f = capture();
    expectColour(f, 160, 120, kQuadrant[0], 8);
    expectColour(f, 480, 360, kQuadrant[3], 8);
    wqFlip();
    wqSetFadeTexture(nullptr);
    wqReleaseBmrChip(chip);
    // A released chip draws nothing.
    beginFrame(0, 0, 0);
    WqChipSpriteRecord gone{0x10, 300, 300, 0, 1, 1, 0, chip, {1, 1, 1, 1}};
    EXPECT_EQ(wqPutBmrSprite(&gone), 0);
    ASSERT_EQ(wqEndScene(), 0);
    expectColour(capture(), 300, 300, {0, 0, 0}, 8);
    wqFlip();
    wqReleaseSurface(texture);
    wqTerminateBmr();
}

// The printed cell against the font: ink white, shadow grey, the rest the background.
void expectGlyph(const Frame& f, u32 x0, u32 y0, u8 c, Rgb background) {
    u32 wrong = 0;
    std::string picture;  // got | want, '#' ink, '+' shadow, '.' background, '?' other
    for (u32 y = 0; y < 16; ++y) {
        std::string got, wanted;
        for (u32 x = 0; x < 8; ++x) {
            const u32 index = consoleFontIndex(c % 16 * 8 + x, (c / 16 - 2) * 16 + y);
            const Rgb ink{255, 255, 255}, shadow{99, 99, 99};
            const Rgb want = index == kConsoleInk ? ink : index == kConsoleInkShadow ? shadow : background;
            wrong += !looksLike(f, x0 + x, y0 + y, want, 8);
            got += looksLike(f, x0 + x, y0 + y, ink) ? '#' : looksLike(f, x0 + x, y0 + y, shadow) ? '+' : looksLike(f, x0 + x, y0 + y, background) ? '.' : '?';
            wanted += index == kConsoleInk ? '#' : index == kConsoleInkShadow ? '+' : '.';
        }
        picture += got + " | " + wanted + "\n";
    }
    EXPECT_EQ(wrong, 0u) << "character " << c << " at " << x0 << "," << y0 << "\n" << picture;
}

void expectBlank(const Frame& f, u32 x0, u32 y0, u32 w, u32 h, Rgb background) {
    u32 wrong = 0;
    for (u32 y = y0; y < y0 + h; ++y)
        for (u32 x = x0; x < x0 + w; ++x) wrong += !looksLike(f, x, y, background, 8);
    EXPECT_EQ(wrong, 0u) << "at " << x0 << "," << y0;
}

TEST_F(Overlay, DebugConsolePrintsTheFontsGlyphs) {
    const Rgb blue{0, 0, 128};
    beginFrame(0, 0, 128 / 255.0f);
    wqOutputDebugString(0, 0, "%s", "before");  // no console yet: nothing
    ASSERT_EQ(wqEndScene(), 0);
    expectBlank(capture(), 0, 0, 48, 16, blue);
    wqFlip();

    ASSERT_EQ(wqInitializeDebugConsole(), 0);
    for (int pass = 0; pass < 2; ++pass) {
        beginFrame(0, 0, 128 / 255.0f);
        wqOutputDebugString(2, 3, "Wq%d\n&\t}", 7);
        wqOutputDebugString(0, 10, "%s", std::string(300, 'X').c_str());  // too long: nothing
        ASSERT_EQ(wqEndScene(), 0);
        const Frame f = capture();
        expectGlyph(f, 16, 48, 'W', blue);
        expectGlyph(f, 24, 48, 'q', blue);
        expectGlyph(f, 32, 48, '7', blue);
        expectGlyph(f, 16, 64, '&', blue);  // the next row at the starting column
        expectBlank(f, 24, 64, 8, 16, blue);  // the tab drew nothing
        expectGlyph(f, 32, 64, '}', blue);
        expectBlank(f, 0, 160, 640, 16, blue);
        wqFlip();
        // The font lives in the managed pool: it outlives a reset.
        if (pass == 0) {
            ASSERT_EQ(resetWindow(), 0);
        }
    }
}

TEST_F(Overlay, PerformanceMeterDrawnByTheFlipWhileVisible) {
    EXPECT_EQ(wqSetPerformanceMeterVisibility(1), 1u);
    wqSetPerformanceMeterProperty(10, 20, 620, 50, 20);  // frame bar 20..40, memory bar 45..65
    for (int i = 0; i < 3; ++i) {
        beginFrame(0, 0, 0);
        ASSERT_EQ(wqEndScene(), 0);
        wqSleep(15);  // some busy time in each frame, well below the 50 ms of a frame
        wqFlip();
    }
    const Frame f = capture();
    expectColour(f, 12, 30, {255, 0, 0}, 8);     // the last frame's busy time, from the left
    expectColour(f, 625, 30, {32, 32, 32}, 8);   // the rest of the frame
    expectColour(f, 625, 55, {32, 32, 32}, 8);   // no texture memory in use
    u32 marks = 0;                               // two 60 Hz marks in a 20 fps frame
    for (u32 x = 200; x < 440; ++x) marks += looksLike(f, x, 38, {255, 255, 255});
    EXPECT_GE(marks, 2u);
    EXPECT_LE(marks, 4u);
    expectColour(f, 5, 30, {0, 0, 0}, 8);        // nothing outside the bars
    f32 info[5] = {};
    wqGetPerformanceInfo(info);
    EXPECT_GT(info[0], 10.0f);
    EXPECT_LT(info[0], 1000.0f);
    EXPECT_GE(info[1], 0.0f);
    wqGetPerformanceInfo(nullptr);

    // Texture memory: a 64 x 64 texture of 24-bit pixels (kept in a system copy, converted to
    // 32 bits on upload) is in use and uploaded before the next flip; the upload count starts
    // again at the one after.
    const WqSurfaceDesc desc{0, 2, 64, 64, 9, 0};
    WqSurface* texture = wqCreateSurface(&desc);
    ASSERT_NE(texture, nullptr);
    wqFlip();
    WqSurfaceLock lock{};
    ASSERT_EQ(wqLockSurface(texture, &lock, 0), 0);
    ASSERT_EQ(wqUnlockSurface(texture), 0);
    wqFlip();
    wqGetPerformanceInfo(info);
    EXPECT_GE(info[2], 16384.0f);
    EXPECT_GE(info[3], info[2]);
    EXPECT_GE(info[4], 16384.0f);
    wqFlip();
    wqGetPerformanceInfo(info);
    EXPECT_GE(info[2], 16384.0f);
    EXPECT_EQ(info[4], 0.0f);
    wqReleaseSurface(texture);

    EXPECT_EQ(wqSetPerformanceMeterVisibility(0), 0u);
    beginFrame(0, 0, 0);
    ASSERT_EQ(wqEndScene(), 0);
    wqFlip();
    expectColour(capture(), 625, 30, {0, 0, 0}, 8);
}

TEST_F(Overlay, MemoryBarsPictureTheSystemPool) {
    MemoryPool* pool = wqGetSystemMemoryPool();
    ASSERT_NE(pool, nullptr);
    const u64 size = wqQueryMemoryPoolInfo(pool, 6), used = wqQueryMemoryPoolInfo(pool, 9);
    ASSERT_GT(size, 0u);
    u32 gaps = 0;
    wqEnumerateMemoryPoolGaps(pool, [](void*, u32, void* n) { return ++*static_cast<u32*>(n), 1; }, &gaps);
    // A 64-byte block of an unused category at the very top of the pool.
    void* top = wqAllocateSystemMemory(1, WQ_MEM_TOP_DOWN, 13);
    ASSERT_NE(top, nullptr);

    beginFrame(0, 0, 0);
    wqPutMemoryStatusBar(0, 400, 640, 10, 0xFF00FF00, 0xFF000080);
    wqPutCategorizedMemoryStatusBar(0, 420, 640, 10);
    ASSERT_EQ(wqEndScene(), 0);
    const Frame f = capture();
    const u32 green = countRow(f, 405, {0, 255, 0}), navy = countRow(f, 405, {0, 0, 128});
    EXPECT_EQ(green + navy, kWidth);
    // Each used run between gaps shows at least a pixel; together about the used share.
    const f64 share = f64(used + 64) / f64(size) * kWidth;
    EXPECT_GE(green + 1.0, share);
    EXPECT_LE(green, share + gaps + 2);
    EXPECT_GE(green, 2u);
    expectColour(f, 639, 405, {0, 255, 0}, 8);    // the block at the top
    expectColour(f, 639, 425, {255, 128, 0}, 8);  // in its category's colour, one pixel wide
    expectColour(f, 638, 425, {2, 2, 2}, 1);
    EXPECT_GE(countRow(f, 425, {255, 0, 0}), 1u);  // the draw library's own blocks
    expectColour(f, 320, 395, {0, 0, 0}, 8);
    wqFlip();
    wqFreeSystemMemory(top);
}

}  // namespace
