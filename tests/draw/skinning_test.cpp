// Software skinning: bone lookup, weighting and the palette bound.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "skinning.h"

namespace {

// The kind number alone tells skinVertices how to read the array, so the fields must stand in
// exactly this order.
struct OneBoneLit { f32 pos[3], nrm[3], uv[2]; u32 bone; };                   // kind 7
// bones packs four indices, one to a byte, lowest byte first: 0x00000201 is bones 1, 2, 0, 0,
// matched in turn with w[0] to w[3].
struct FourBoneLit { f32 pos[3], nrm[3], uv[2]; u32 bones; f32 w[4]; };       // kind 13
struct FourBonePrelit { f32 pos[3]; u32 diffuse, specular; f32 uv[2]; u32 bones; f32 w[4]; };  // kind 14
// One 32-byte layout for both outputs. Lit kinds put the normal in the middle; pre-lit kinds put
// diffuse and specular in words 4 and 5 of the vertex.
struct Out { f32 pos[3]; f32 nrm_or_colours[3]; f32 uv[2]; };
static_assert(sizeof(OneBoneLit) == 36 && sizeof(FourBoneLit) == 52 && sizeof(FourBonePrelit) == 48);

// A palette whose bone i translates by (10 i, 0, 0); entries are stored as columns.
std::unique_ptr<MatrixPalette> translations(u32 count) {
    // Zeroing matters for the bound tests: a bone past count would find an all-zero matrix and
    // pull the vertex to the origin instead of leaving it in place.
    auto p = std::make_unique<MatrixPalette>();
    std::memset(p.get(), 0, sizeof(MatrixPalette));
    for (u32 i = 0; i < count; ++i) {
        const f32 m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10.0f * i, 0, 0, 1};
        ShaderConstants c{};
        // paletteSet turns the row-ordered matrix into the stored column form inside a scratch
        // constant block, and the result is copied from there.
        paletteSet(c, 0, m);
        std::memcpy(p->entry[i], c.palette[1].entry[0], sizeof p->entry[i]);
    }
    // count, not maximum, is the limit a bone index is held to.
    p->count = count;
    p->maximum = 128;
    return p;
}

// Bone 3 moves x by 30, so 1 becomes 31. The normal is a direction and takes no translation.
TEST(Skinning, OneBoneMovesThePositionNotTheNormal) {
    const auto palette = translations(4);
    const OneBoneLit in[2] = {{{1, 2, 3}, {0, 0, 1}, {0.25f, 0.75f}, 3}, {{1, 2, 3}, {0, 1, 0}, {0, 0}, 4}};
    Out out[2];
    // The return value is the vertex kind of the output, here 54.
    ASSERT_EQ(skinVertices(7, *palette, in, 2, out), 54u);
    EXPECT_FLOAT_EQ(out[0].pos[0], 31.0f);
    EXPECT_FLOAT_EQ(out[0].pos[1], 2.0f);
    EXPECT_FLOAT_EQ(out[0].nrm_or_colours[2], 1.0f);
    EXPECT_FLOAT_EQ(out[0].uv[1], 0.75f);
    // Index 4 is past the four bones in use: the vertex stays where it is.
    EXPECT_FLOAT_EQ(out[1].pos[0], 1.0f);
}

// The index has to be checked before it is used to address an entry; the vertex then keeps its x
// of 5.
TEST(Skinning, AHugeBoneWordStaysInsideThePalette) {
    const auto palette = translations(2);
    const OneBoneLit in = {{5, 0, 0}, {1, 0, 0}, {0, 0}, 0xFFFFFFFF};
    Out out;
    ASSERT_EQ(skinVertices(7, *palette, &in, 1, &out), 54u);
    EXPECT_FLOAT_EQ(out.pos[0], 5.0f);
}

// The first vertex gets 0.5 x 10 + 0.5 x 20 = 15. The second reads its bytes as 3, 255, 4, 5 and
// stops at 255. Going on would add 40 and 50, and the weight of 0.25 is not scaled up to 1.
TEST(Skinning, FourBonesAreWeightedAndEndAtTheFirst255) {
    const auto palette = translations(8);
    const FourBoneLit in[2] = {
        {{0, 0, 0}, {0, 1, 0}, {0, 0}, 0x00000201u, {0.5f, 0.5f, 0.0f, 0.0f}},   // bones 1 and 2, then 0 weighted 0
        {{0, 0, 0}, {0, 1, 0}, {0, 0}, 0x0504FF03u, {0.25f, 0.75f, 1.0f, 1.0f}},  // bone 3, then the list ends
    };
    Out out[2];
    ASSERT_EQ(skinVertices(13, *palette, in, 2, out), 54u);
    EXPECT_FLOAT_EQ(out[0].pos[0], 15.0f);
    EXPECT_FLOAT_EQ(out[0].nrm_or_colours[1], 1.0f);
    EXPECT_FLOAT_EQ(out[1].pos[0], 7.5f);  // 0.25 x 30 only
}

// Bone 1 with weight 1 gives 1 + 10 = 11, and the 255 in the next byte ends the list. The output
// mixes floats and packed colours, so it is taken as words and the floats are copied out by their
// bits.
TEST(Skinning, PreLitColoursLandInTheOutputLayout) {
    const auto palette = translations(2);
    const FourBonePrelit in = {{1, 1, 1}, 0xFF112233u, 0xFF445566u, {0.5f, 0.5f}, 0xFFFFFF01u, {1, 0, 0, 0}};
    u32 out[8];
    ASSERT_EQ(skinVertices(14, *palette, &in, 1, out), 55u);
    f32 x;
    std::memcpy(&x, &out[0], 4);
    EXPECT_FLOAT_EQ(x, 11.0f);
    EXPECT_EQ(out[4], 0xFF112233u);
    EXPECT_EQ(out[5], 0xFF445566u);
    f32 u;
    std::memcpy(&u, &out[6], 4);
    EXPECT_FLOAT_EQ(u, 0.5f);
}

TEST(Skinning, KindsAndTheirOutputs) {
    // An output of 0 means that the kind is not skinned. palette tells which of the two palettes
    // the kind uses.
    struct Case { u32 kind, output, palette; bool two_streams; };
    const Case cases[] = {
        {1, 0, 0, false},   {2, 0, 0, false},   {7, 54, 0, false},  {8, 55, 0, false},
        {13, 54, 0, false}, {14, 55, 0, false}, {16, 54, 1, false}, {17, 55, 1, false},
        {28, 0, 0, true},   {29, 0, 0, true},   {30, 56, 0, true},  {31, 57, 0, true},
        {34, 56, 1, true},  {35, 57, 1, true},  {56, 0, 0, true},   {57, 0, 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(skinnedOutputKind(c.kind), c.output) << c.kind;
        EXPECT_EQ(skinnedPalette(c.kind), c.palette) << c.kind;
        EXPECT_EQ(isTwoStreamKind(c.kind), c.two_streams) << c.kind;
    }
}

// Both outputs start uninitialised, so the byte comparison also needs skinVertices to write all 32
// bytes of a lit vertex. Bone 2 gives 1 + 20 = 21.
TEST(Skinning, TwoStreamKindsConvertTheirFirstStreamLikeTheOneStreamKind) {
    const auto palette = translations(4);
    const OneBoneLit in = {{1, 2, 3}, {0, 0, 1}, {0.25f, 0.75f}, 2};
    Out one, two;
    ASSERT_EQ(skinVertices(7, *palette, &in, 1, &one), 54u);
    ASSERT_EQ(skinVertices(30, *palette, &in, 1, &two), 56u);
    EXPECT_EQ(std::memcmp(&one, &two, sizeof one), 0);
    EXPECT_FLOAT_EQ(two.pos[0], 21.0f);
}

}  // namespace
