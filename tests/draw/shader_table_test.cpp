// The vertex-kind table, the shader selection and the generated programs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shader_table.h"
#include "vs_builder.h"
#include "wq_kernel.h"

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

// Bytes of a vertex of a fixed-function format the kinds use: position with rhw, diffuse,
// specular, and two-float texture sets.
u32 fixedFormatBytes(u32 fvf) {
    u32 bytes = (fvf & 0xE) == 0x4 ? 16 : 12;
    if (fvf & 0x40) bytes += 4;
    if (fvf & 0x80) bytes += 4;
    return bytes + 8 * (fvf >> 8 & 0xF);
}

TEST(ShaderTable, FixedFormatKindsStepByTheirFormatsVertex) {
    EXPECT_EQ(fixedFormatBytes(kindFixedFormat(3)), 32u);
    EXPECT_EQ(fixedFormatBytes(kindFixedFormat(20)), 48u);
    for (u32 kind : {3u, 20u}) EXPECT_EQ(kindStride(kind), fixedFormatBytes(kindFixedFormat(kind))) << kind;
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

// A device that hands out numbered shaders and refuses the entries it is told to, in the
// order the table creates them (entry 1 first).
struct RefusingShaderDevice final : ShaderDevice {
    std::vector<u32> refuse;  // entries whose creation fails
    u32 entry = 0, next_handle = 100;
    std::vector<u32> deleted;
    bool createShader(const u32* declaration, const u32* program, u32& handle) override {
        do ++entry; while (shaderEntryIsFixed(entry));
        EXPECT_TRUE(declaration && program);
        if (std::find(refuse.begin(), refuse.end(), entry) != refuse.end()) return false;
        handle = next_handle++;
        return true;
    }
    void deleteShader(u32 handle) override { deleted.push_back(handle); }
};

std::vector<std::string> g_traces;
void keepTrace(const char* text) { g_traces.emplace_back(text); }

TEST(ShaderTable, ARefusedShaderLeavesOnlyItsOwnEntryAtZero) {
    RefusingShaderDevice device;
    device.refuse = {2, 63};  // kind 1 unlit-specular-free variant 0, kind 2 with a texture matrix
    ShaderHandles h;
    g_traces.clear();
    const TraceProc previous = wqSetTraceProc(keepTrace);
    EXPECT_EQ(shaderTableCreate(h, device), 2u);
    wqSetTraceProc(previous);
    ASSERT_EQ(g_traces.size(), 2u);
    EXPECT_NE(g_traces[0].find("vertex shader 2 "), std::string::npos) << g_traces[0];
    EXPECT_NE(g_traces[1].find("vertex shader 63 "), std::string::npos) << g_traces[1];
    for (u32 entry = 0; entry < kShaderEntries; ++entry) {
        if (entry == 2 || entry == 63) EXPECT_EQ(h.handle[entry], 0u) << entry;
        else EXPECT_NE(h.handle[entry], 0u) << entry;
    }
    EXPECT_EQ(h.handle[0], 0x1C4u);
    EXPECT_EQ(h.handle[69], 0x3C4u);

    // Draws of the refused entries' kind and variant find no shader; every other one does.
    struct Case { u32 kind, variant; bool drawn; };
    const Case cases[] = {{1, 0, false}, {1, 1, true}, {1, 4, true}, {2, 8, false}, {2, 0, true},
                          {3, 0, true}, {20, 0, true}, {22, 0, true}, {99, 0, false}};
    for (const auto& c : cases) {
        u32 handle = 7;
        EXPECT_EQ(shaderHandleFor(h, c.kind, c.variant, handle), c.drawn) << c.kind << "/" << c.variant;
        if (c.drawn) {
            EXPECT_EQ(handle, h.handle[shaderEntryFor(c.kind, c.variant)]);
        }
    }

    // A reset releases the table and makes it again: this time every shader comes back.
    shaderTableRelease(h, &device);
    EXPECT_EQ(device.deleted.size(), kShaderEntries - 2 - 2);  // not the fixed formats nor the refused
    for (u32 entry = 0; entry < kShaderEntries; ++entry) EXPECT_EQ(h.handle[entry], 0u);
    device.entry = 0;
    device.refuse.clear();
    EXPECT_EQ(shaderTableCreate(h, device), 0u);
    u32 handle = 0;
    EXPECT_TRUE(shaderHandleFor(h, 1, 0, handle));
}

}  // namespace
