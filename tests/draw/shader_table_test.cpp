// The vertex-kind table, the shader selection and the generated programs.
#include <gtest/gtest.h>

#include "shader_table.h"
#include "vs_builder.h"

namespace {

TEST(ShaderTable, SelectionFollowsTheVariantBits) {
    struct Case { u32 kind, variant, entry; };
    const Case cases[] = {
        {1, 0, 2}, {1, 1, 3}, {1, 9, 66}, {1, 8, 64}, {1, 2, 21}, {1, 10, 21}, {1, 4, 4}, {1, 12, 65},
        {2, 0, 1}, {2, 8, 63}, {2, 10, 1}, {3, 5, 0}, {7, 15, 32}, {13, 6, 26}, {22, 13, 74},
        {31, 3, 42}, {57, 0, 62}, {18, 0, 68}, {20, 0, 69}, {27, 0, 0}, {99, 0, 0}, {1, 16, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(shaderEntryFor(c.kind, c.variant), c.entry) << c.kind << "/" << c.variant;
}

TEST(ShaderTable, StridesAndFixedFormats) {
    EXPECT_EQ(kindStride(3), 32u);
    EXPECT_EQ(kindStride(13), 52u);
    EXPECT_EQ(kindStride(14), 48u);
    EXPECT_EQ(kindStride(18), 12u);
    EXPECT_EQ(kindStride(4), 0u);
    EXPECT_EQ(kindFixedFormat(3), 0x1C4u);
    EXPECT_EQ(kindFixedFormat(20), 0x3C4u);
    EXPECT_EQ(kindFixedFormat(1), 0u);
}

// A declaration's bytes in stream 0 must add up to the kind's stride (stream 1 adds 8).
u32 streamZeroBytes(const std::vector<u32>& decl) {
    static const u32 kBytes[5] = {4, 8, 12, 16, 4};
    u32 bytes = 0, stream = 0;
    for (u32 t : decl) {
        if (t == vs::kDeclEnd) break;
        const u32 type = t >> 29;
        if (type == 1) stream = t & 0xF;
        else if (type == 2 && stream == 0) bytes += (t >> 28 & 1) ? 4 * (t >> 16 & 0xF) : kBytes[t >> 16 & 0xF];
    }
    return bytes;
}

TEST(ShaderTable, EveryShaderEntryHasAWellFormedProgram) {
    for (u32 entry = 1; entry < kShaderEntries; ++entry) {
        if (shaderEntryIsFixed(entry)) continue;
        const ShaderSource s = shaderSource(entry);
        ASSERT_GE(s.program.size(), 3u) << entry;
        EXPECT_EQ(s.program.front(), vs::kVersion11) << entry;
        EXPECT_EQ(s.program.back(), vs::kEnd) << entry;
        ASSERT_FALSE(s.declaration.empty()) << entry;
        EXPECT_EQ(s.declaration.back(), vs::kDeclEnd) << entry;
    }
    EXPECT_TRUE(shaderSource(69).program.empty());
    EXPECT_TRUE(shaderSource(0).program.empty());
}

TEST(ShaderTable, DeclarationsMatchTheStrides) {
    const u32 kinds[] = {1, 2, 7, 8, 13, 14, 16, 17, 18, 21, 22, 28, 29, 30, 31, 32, 33, 34, 35, 54, 55, 56, 57};
    for (u32 kind : kinds) {
        const u32 entry = shaderEntryFor(kind, 0);
        const u32 second = (kind >= 28 && kind <= 35) || kind == 56 || kind == 57 ? 8 : 0;
        EXPECT_EQ(streamZeroBytes(shaderSource(entry).declaration) + second, kindStride(kind)) << kind;
    }
}

TEST(VsBuilder, EncodesInstructionsInTheTokenFormat) {
    vs::Program p;
    p.op(vs::DP4, vs::mask(vs::oPos(), "x"), vs::v(0), vs::rel(vs::c(32)));
    p.op(vs::MOV, vs::oD(0), vs::neg(vs::swz(vs::c(3), "w")));
    const auto& t = p.finish();
    const std::vector<u32> expected{
        0xFFFE0101, 9, 0x80000000u | 4u << 28 | 1u << 16, 0x80000000u | 1u << 28 | 0xE4u << 16,
        0x80000000u | 2u << 28 | 0xE4u << 16 | 1u << 13 | 32,
        1, 0x80000000u | 5u << 28 | 0xFu << 16, 0x80000000u | 2u << 28 | 1u << 24 | 0xFFu << 16 | 3,
        0x0000FFFF};
    EXPECT_EQ(t, expected);
}

}  // namespace
