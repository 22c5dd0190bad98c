// The same inputs give the same bits on every build. The expected patterns were recorded
// once from the native build; this program also runs under Wine as a Windows build, so
// both must reproduce them exactly. (The other tests check what the values mean.)
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "math_test_support.h"

namespace {

// Runs fixed inputs through a chain of math calls and compares the raw 32-bit patterns of the
// results with a stored table. The samples are labelled groups of floats, matched to the table by
// position, so groups and the values inside them must keep the same order on both sides. Some
// results feed later calls: the product matrix is inverted and also moves a point, and the
// interpolated quaternion becomes a matrix. One changed bit can therefore show up in several
// groups.
struct Sample {
    const char* what;
    std::vector<f32> values;
};

// T must be trivially copyable and made up of f32 values without padding. Its size must be a
// multiple of sizeof(f32), because the division rounds down while memcpy writes all sizeof(T)
// bytes. A Matrix4 gives 16 values, a Quaternion 4.
template <typename T>
std::vector<f32> floatsOf(const T& record) {
    std::vector<f32> out(sizeof(T) / sizeof(f32));
    std::memcpy(out.data(), &record, sizeof(T));
    return out;
}

std::vector<Sample> samples() {
    std::vector<Sample> out;
    out.push_back({"trig", {wqSin(0.37f), wqCos(-12.5f), wqTan(1.2f), wqSin(8.0e6f), wqArcTan2(-0.3f, -2.2f),
                            wqArcSin(0.61f), wqArcCos(-0.2f), wqInvSqrt(3.0f), wqDegToRad(33.3f), wqRadToDeg(0.7f)}});

    Matrix4 xyz, zxy, inverse, product;
    wqSetXYZRotationMatrix4(&xyz, 0.3f, -1.1f, 2.0f);
    wqSetZXYRotationMatrix4(&zxy, -0.7f, 0.4f, 1.9f);
    // These two calls change xyz in place, so they must come after the rotation that fills it and
    // before the product that reads it.
    wqMultiplyTranslationMatrix4(&xyz, 1.5f, -2.25f, 3.0f);
    wqMultiplyScalingMatrix4(&xyz, 1.1f, 0.9f, 1.3f);
    wqMultiplyMatrix4(&product, &xyz, &zxy);
    // The rotations have determinant 1, so only the scaling shows in the result: 1.1 * 0.9 * 1.3 =
    // 1.287, recorded below as 0x3FA4BC6B.
    const f32 determinant = wqInvertMatrix4(&inverse, &product);
    out.push_back({"matrix product", floatsOf(product)});
    out.push_back({"matrix inverse", floatsOf(inverse)});
    out.push_back({"determinant", {determinant}});

    const Vector3 axis{0.3f, -0.5f, 0.8f}, point{1.25f, -3.5f, 0.75f};
    Matrix4 about_axis;
    wqSetAxisRotationMatrix4(&about_axis, &axis, 2.3f);
    Vector3 moved;
    wqTransformPositionVector3ByMatrix4(&moved, &point, &product);
    out.push_back({"axis rotation", floatsOf(about_axis)});
    out.push_back({"position", floatsOf(moved)});

    Quaternion a, b, mid, q_axis;
    wqSetXYZRotationQuaternion(&a, 0.2f, 0.4f, -0.6f);
    wqSetZXYRotationQuaternion(&b, -1.0f, 0.5f, 2.5f);
    wqInterpolateQuaternion(&mid, &a, &b, 0.3f);
    wqSetAxisRotationQuaternion(&q_axis, &axis, -0.9f);
    Matrix4 from_q;
    wqConvertQuaternionToMatrix4(&from_q, &mid);
    out.push_back({"slerp", floatsOf(mid)});
    out.push_back({"axis quaternion", floatsOf(q_axis)});
    out.push_back({"quaternion matrix", floatsOf(from_q)});

    // The return value of the segment-plane call is not checked, so crossing starts at zero to
    // give defined values even if nothing is stored.
    Vector3 unit, crossing{};
    wqNormalizeVector3(&unit, &point);
    const LineSegment3D s{{0.1f, 0.2f, 3.3f}, {-1.7f, 0.9f, -2.6f}};
    Plane p;
    const Vector3 p0{0.5f, 0.1f, 0.2f}, p1{2.0f, -0.3f, 0.4f}, p2{-0.4f, 1.9f, -0.1f};
    wqConstructPlaneFromPoints(&p, &p0, &p1, &p2);
    wqIntersectSegmentPlane(&s, &p, &crossing);
    Line3D l1, l2;
    wqConstructLine3DFromPointDirection(&l1, &p0, &axis);
    wqConstructLine3DFromPointDirection(&l2, &p1, &point);
    out.push_back({"geometry", {unit.x, unit.y, unit.z, p.normal.x, p.normal.y, p.normal.z, p.d, crossing.x, crossing.y,
                                crossing.z, wqGetLineDistance(&l1, &l2), wqGetPointSegmentDistance(&p2, &s)}});
    return out;
}

// Bit patterns tell +0 from -0, which compare equal as floats.
struct Expected {
    const char* what;
    std::vector<u32> bits;
};

// Labels here are not compared. In the four matrix rows every fourth value is 0 except the last,
// 0x3F800000, which is 1.0f.
const Expected kExpected[] = {
    {"trig",
     {0x3EB925A9u, 0x3F7F6FB5u, 0x40249E23u, 0xBE8E066Du, 0xC040635Eu, 0x3F27F396u,
      0x3FE2D5F4u, 0x3F13CD3Au, 0x3F14C92Cu, 0x42206D9Du}},
    {"matrix product",
     {0x3D361A2Cu, 0x3EBCF7C3u, 0x3F848410u, 0x00000000u, 0x3F5AD20Du, 0xBE8CC9AAu,
      0x3D7B2D26u, 0x00000000u, 0x3ECE9C97u, 0x3F9447CFu, 0xBEDC5221u, 0x00000000u,
      0x3FEF485Du, 0x4064C729u, 0x3E4C04E0u, 0x3F800000u}},
    {"matrix inverse",
     {0x3D167F5Cu, 0x3F87130Cu, 0x3E7482BFu, 0x00000000u, 0x3E9C2BF7u, 0xBEADCFE4u,
      0x3F2F7ADAu, 0x00000000u, 0x3F5B08D4u, 0x3D9B0C17u, 0xBE825E0Bu, 0x00000000u,
      0xBFAA2D44u, 0xBF46379Fu, 0xC0362428u, 0x3F800000u}},
    {"determinant", {0x3FA4BC6Bu}},
    {"axis rotation",
     {0xBF036464u, 0x3EB1F5D3u, 0x3F48E278u, 0x00000000u, 0xBF5B8FCEu, 0xBE76FE9Eu,
      0xBEE883B0u, 0x00000000u, 0x3D00BC58u, 0xBF67F5DEu, 0x3ED803D8u, 0x00000000u,
      0x00000000u, 0x00000000u, 0x00000000u, 0x3F800000u}},
    {"position", {0xBF4399AEu, 0x40BBC084u, 0x3F74BAB4u}},
    {"slerp", {0x3DDC2AECu, 0xBDB16D66u, 0xBF262B32u, 0x3F3F81A2u}},
    {"axis quaternion", {0xBE06FA5Fu, 0x3E60F69Cu, 0xBEB3F87Eu, 0x3F6683B4u}},
    {"quaternion matrix",
     {0x3E11C090u, 0xBF7D617Cu, 0xBC22E830u, 0x00000000u, 0x3F73D800u, 0x3E097468u,
      0x3E8BEF32u, 0x00000000u, 0xBE89D1BAu, 0xBD46228Cu, 0x3F763D6Eu, 0x00000000u,
      0x00000000u, 0x00000000u, 0x00000000u, 0x3F800000u}},
    {"geometry",
     {0x3EA8CD29u, 0xBF6C526Cu, 0x3E4A8FCBu, 0xBDCF9792u, 0x3DE98A87u, 0x3F7D00BAu,
      0xBE222E6Au, 0xBF6837A4u, 0x3F177659u, 0xBA893000u, 0x3FA0CD57u, 0x3FB3A591u}},
};

TEST(MathDeterminism, SampleResultsHaveTheRecordedBits) {
    const std::vector<Sample> actual = samples();
    std::string recorded;
    for (const Sample& s : actual) {
        recorded += std::string("    {\"") + s.what + "\", {";
        for (size_t i = 0; i < s.values.size(); ++i) {
            // The longest text is 13 characters, as in ", 0x3F800000u", plus the terminator.
            char word[16];
            std::snprintf(word, sizeof word, "%s0x%08Xu", i ? ", " : "", bitsOf(s.values[i]));
            recorded += word;
        }
        recorded += "}},\n";
    }
    // Stops the test before kExpected is indexed with a different number of groups, and prints the
    // current results as table rows.
    ASSERT_EQ(std::size(kExpected), actual.size()) << "recorded now:\n" << recorded;
    for (size_t i = 0; i < actual.size(); ++i) {
        ASSERT_EQ(actual[i].values.size(), kExpected[i].bits.size()) << actual[i].what;
        for (size_t k = 0; k < actual[i].values.size(); ++k) {
            // EXPECT rather than ASSERT, so one run reports every differing value.
            EXPECT_EQ(bitsOf(actual[i].values[k]), kExpected[i].bits[k]) << actual[i].what << " value " << k;
        }
    }
}

}  // namespace
