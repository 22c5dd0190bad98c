// The mathematics DLL as a program sees it: loaded through its import library, exports
// by ordinal only, its version resource, one banner through the kernel's trace, and a
// few calls.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "wq_kernel.h"
#include "wq_math.h"

namespace {

std::vector<std::string> g_traced;
void captureTrace(const char* text) { g_traced.emplace_back(text); }

HMODULE mathModule() { return GetModuleHandleA("WQL-Mathematics-2.2.dll"); }

TEST(MathDll, LoadedWithOrdinalExportsAndItsVersion) {
    const HMODULE module = mathModule();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(GetProcAddress(module, "wqSqrt"), nullptr) << "exports carry no names";
    // Ordinals as the .def gives them: 1 the version, 20 the square root.
    using VersionProc = void (*)(u32*, u32*, u32*);
    using ScalarProc = f32 (*)(f32);
    using AnyProc = void (*)();  // the function type a cast may pass through without a warning
    const auto version =
        reinterpret_cast<VersionProc>(reinterpret_cast<AnyProc>(GetProcAddress(module, MAKEINTRESOURCEA(1))));
    const auto square_root =
        reinterpret_cast<ScalarProc>(reinterpret_cast<AnyProc>(GetProcAddress(module, MAKEINTRESOURCEA(20))));
    ASSERT_NE(version, nullptr);
    ASSERT_NE(square_root, nullptr);
    u32 major = 0, minor = 0, build = 0;
    version(&major, &minor, &build);
    EXPECT_EQ(major * 10000 + minor * 100 + build, 20218u);
    EXPECT_EQ(square_root(6.25f), 2.5f);

    // VS_FIXEDFILEINFO inside the version resource: file version 2.2.18.0.
    const HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16));
    ASSERT_NE(resource, nullptr);
    const auto* data = static_cast<const u8*>(LockResource(LoadResource(module, resource)));
    const DWORD size = SizeofResource(module, resource);
    bool found = false;
    for (DWORD offset = 0; offset + 16 <= size && !found; offset += 4) {
        u32 words[4];
        std::memcpy(words, data + offset, sizeof words);
        if (words[0] != 0xFEEF04BDu) continue;
        found = true;
        EXPECT_EQ(words[2], (2u << 16) | 2u);
        EXPECT_EQ(words[3], 18u << 16);
    }
    EXPECT_TRUE(found);
}

TEST(MathDll, BannerOnceThroughTheKernelAndCallsWork) {
    g_traced.clear();
    wqSetTraceProc(captureTrace);
    EXPECT_EQ(wqMathInitialize(), 0);
    EXPECT_EQ(wqMathInitialize(), 0);
    wqSetTraceProc(nullptr);
    ASSERT_EQ(g_traced.size(), 2u);
    EXPECT_EQ(g_traced[0], "WQL Mathematics Library 2.2.18.0\n");

    EXPECT_EQ(wqSqrt(2.25f), 1.5f);
    EXPECT_EQ(wqArcCos(1.0f), 0.0f);
    wqRandomize(5);
    const int first = wqRand(0, 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(wqRand(5, 5), 5);

    Matrix4 t, s, d;
    wqSetTranslationMatrix4(&t, 1, 2, 3);
    wqSetScalingMatrix4(&s, 2, 2, 2);
    wqMultiplyMatrix4(&d, &t, &s);
    const Vector4 origin{0, 0, 0, 1};
    Vector4 moved;
    wqTransformVector4ByMatrix4(&moved, &origin, &d);
    EXPECT_EQ(moved.x, 2.0f);
    EXPECT_EQ(moved.y, 4.0f);
    EXPECT_EQ(moved.z, 6.0f);

    const Sphere a{{0, 0, 0}, 1}, b{{2, 0, 0}, 1};
    EXPECT_NE(wqIntersectSphere(&a, &b), 0);

    EXPECT_EQ(wqMathTerminate(), 1);
    EXPECT_EQ(wqMathTerminate(), 0);
}

}  // namespace
