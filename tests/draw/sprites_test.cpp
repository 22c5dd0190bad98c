// Sprite quads (corners, rotation, depth, texture coordinates, colour, blend mode) and the
// fade's colour and quad.
#include <gtest/gtest.h>

#include <cmath>

#include "fade.h"
#include "sprites.h"

namespace {

// A base sprite whose width, height, centre, scales and texture edges all differ, so that a
// mixed-up pair shows. Rotation and depth stay zero from the initialiser.
SpriteQuad quad(u32 flags = 0) {
    SpriteQuad q{};
    q.flags = flags;
    q.x = 100;
    q.y = 50;
    q.width = 32;
    q.height = 16;
    q.centre_x = 8;
    q.centre_y = 4;
    q.scale_x = 2;
    q.scale_y = 1;
    q.v_top = 0.25f;
    q.v_bottom = 0.75f;
    q.u_left = 0.1f;
    q.u_right = 0.9f;
    q.colour[0] = q.colour[1] = q.colour[2] = q.colour[3] = 1.0f;
    return q;
}

TEST(Sprite, CornersAboutTheCentreLessHalfAPixel) {
    ScreenVertex v[4];
    // The scale applies to the distances from the centre: left is -8 x 2 = -16, right (32 - 8) x 2
    // = 48, top -4 and bottom 16 - 4 = 12. The position loses half a pixel, 100 becoming 99.5. The
    // corners come out top left, top right, bottom left, bottom right.
    spriteBuild(quad(), 0, View{}, v);
    // left -16, top -4, right 48, bottom 12 about (99.5, 49.5).
    const f32 want[4][2] = {{83.5f, 45.5f}, {147.5f, 45.5f}, {83.5f, 61.5f}, {147.5f, 61.5f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, want[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i].y, want[i][1]) << i;
        // The corners are already in screen space, so there is no perspective divide left to undo.
        EXPECT_EQ(v[i].rhw, 1.0f);
        EXPECT_EQ(v[i].specular, 0u);
    }
}

TEST(Sprite, RotationTurnsEachCornerAboutTheCentre) {
    SpriteQuad q = quad();
    // Corner 1 is (48, -4) from the centre and lands at (99.5 - 4, 49.5 - 48) = (95.5, 1.5).
    q.rotation = 1.5707964f;  // a quarter turn: (cx, cy) -> (cy, -cx)
    ScreenVertex v[4];
    spriteBuild(q, 0, View{}, v);
    const f32 corners[4][2] = {{-16, -4}, {48, -4}, {-16, 12}, {48, 12}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(v[i].x, 99.5f + corners[i][1], 1e-4) << i;
        EXPECT_NEAR(v[i].y, 49.5f - corners[i][0], 1e-4) << i;
    }
    // At a quarter turn the cosine terms vanish. This angle keeps both terms, so an error in
    // either one shows.
    q.rotation = 0.5f;
    spriteBuild(q, 0, View{}, v);
    const f32 c = std::cos(0.5f), s = std::sin(0.5f);
    EXPECT_NEAR(v[1].x, 99.5f + c * 48 + s * -4, 1e-4);
    EXPECT_NEAR(v[1].y, 49.5f + c * -4 - s * 48, 1e-4);
}

TEST(Sprite, DepthFromPriorityValueOrProjection) {
    View view;
    viewSetPerspective(view, 10.0f, 1000.0f, 1.0f);
    // What depth means depends on the flags: a priority-like number, a finished z or a distance
    // from the viewer.
    struct Case { u32 flags; f32 depth; u32 priority; f32 z; };
    // Priority maps to z as 1 - priority / 65535, so a higher priority is nearer. Flag 0x800 takes
    // depth as z and wins over 0x8; 0x400 projects it between near 10 and far 1000. The unused
    // priorities 7 and 9 would miss the expected z by more than the tolerance.
    const Case cases[] = {
        {0, 0, 0, 1.0f}, {0, 0, 65535, 0.0f}, {0, 0, 32768, 1.0f - 32768.0f / 65535.0f},
        {0x8, 655.9f, 7, 1.0f - 655.0f / 65535.0f},   // the depth value, truncated, replaces the priority
        {0x800, 0.25f, 9, 0.25f}, {0x808, 0.25f, 9, 0.25f},
        {0x400, 10.0f, 9, 0.0f}, {0x400, 1000.0f, 9, 1.0f},  // view distances at near and far
        {0xC00, 0.25f, 65535, 0.0f},                  // both bits: the priority again
    };
    for (const Case& c : cases) {
        SpriteQuad q = quad(c.flags);
        q.depth = c.depth;
        ScreenVertex v[4];
        spriteBuild(q, c.priority, view, v);
        for (const ScreenVertex& x : v) EXPECT_NEAR(x.z, c.z, 1e-5) << std::hex << c.flags << " " << c.priority;
    }
}

TEST(Sprite, MirrorAndFlipSwapTextureCoordinates) {
    struct Case { u32 flags; f32 ul, ur, vt, vb; };
    const Case cases[] = {{0, 0.1f, 0.9f, 0.25f, 0.75f}, {0x100, 0.9f, 0.1f, 0.25f, 0.75f},
                          {0x200, 0.1f, 0.9f, 0.75f, 0.25f}, {0x300, 0.9f, 0.1f, 0.75f, 0.25f}};
    for (const Case& c : cases) {
        ScreenVertex v[4];
        spriteBuild(quad(c.flags), 0, View{}, v);
        // Vertices 0 and 2 are the left edge, 0 and 1 the top. The comparison is exact because the
        // coordinates are swapped, not calculated.
        EXPECT_EQ(v[0].u, c.ul) << c.flags;
        EXPECT_EQ(v[2].u, c.ul) << c.flags;
        EXPECT_EQ(v[1].u, c.ur) << c.flags;
        EXPECT_EQ(v[0].v, c.vt) << c.flags;
        EXPECT_EQ(v[1].v, c.vt) << c.flags;
        EXPECT_EQ(v[3].v, c.vb) << c.flags;
    }
}

TEST(Sprite, ColourTruncatesEachChannelToItsLowByte) {
    const f32 plain[4] = {1.0f, 0.5f, 0.0f, 0.25f};
    // 0.5 x 255 = 127.5 is cut to 0x7F and 0.25 x 255 = 63.75 to 0x3F. The input order is red,
    // green, blue, alpha; the packed order puts alpha on top.
    EXPECT_EQ(spriteColour(plain), 0x3FFF7F00u);
    const f32 over[4] = {2.0f, -1.0f, NAN, 1e20f};  // no clamping; values beyond any integer give 0
    // 2 x 255 = 510 = 0x1FE keeps 0xFE, and -255 keeps its low byte, 0x01.
    EXPECT_EQ(spriteColour(over), 0x00FE0100u);
}

TEST(Sprite, BlendModeFromFlags) {
    struct Case { u32 flags; bool changes; u32 mode; };
    // 0x300 holds just the mirror and flip bits, so the blend mode in force stays.
    const Case cases[] = {{0x30, true, 0x5430000}, {0x50, true, 0x80000000}, {0x70, true, 0x80000000},
                          {0x20, true, 0x1430000}, {0x10, true, 0x5430000}, {0x300, false, 0}};
    for (const Case& c : cases) {
        u32 mode = 0;
        EXPECT_EQ(spriteBlendMode(c.flags, &mode), c.changes) << c.flags;
        // mode is compared only when the function reports a change.
        if (c.changes) {
            EXPECT_EQ(mode, c.mode) << c.flags;
        }
    }
}

TEST(Fade, ColourClampsAndStrengthGivesAlphaAndMode) {
    const f32 rgb[3] = {1.5f, 0.5f, -2.0f};
    const u32 colour = fadeColour(rgb);
    // Unlike spriteColour, this clamps: 1.5 gives 0xFF and -2 gives 0. Alpha starts full, and
    // fadeBuild replaces it with the strength.
    EXPECT_EQ(colour, 0xFFFF7F00u);
    ScreenVertex v[4];
    fadeBuild(colour, 0.5f, 640, 480, v);
    // The fade covers the whole target from exact pixel edges, without the sprites' half-pixel
    // shift.
    const f32 xy[4][2] = {{0, 0}, {640, 0}, {0, 480}, {640, 480}};
    const f32 uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].x, xy[i][0]);
        EXPECT_EQ(v[i].y, xy[i][1]);
        EXPECT_EQ(v[i].u, uv[i][0]);
        EXPECT_EQ(v[i].v, uv[i][1]);
        EXPECT_EQ(v[i].z, 0.0f);
        EXPECT_EQ(v[i].diffuse, 0x7FFF7F00u);
    }
    // A partial fade uses the same mode as sprite flag 0x10; full strength switches to another.
    EXPECT_EQ(fadeBlendMode(0.5f), 0x5430000u);
    EXPECT_EQ(fadeBlendMode(1.0f), 0x110000u);
    fadeBuild(colour, 3.0f, 640, 480, v);
    // Strength is clamped too: 3 x 255 = 765 = 0x2FD would otherwise leave 0xFD.
    EXPECT_EQ(v[0].diffuse >> 24, 0xFFu);
}

}  // namespace
