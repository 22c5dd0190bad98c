// The save seal against images computed outside the project: the expected bytes below were
// made once with Python's hashlib and hmac (SHA-1, HMAC-SHA1) and the openssl command line
// (AES-128 in ECB mode over the counter blocks), from the keys, clock and payloads given here.
#include "save_seal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "src/framework/save_seal_golden.h"

namespace {

const u8 test_cipher[16] = { 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                             0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F };
const u8 test_auth[20] = { 0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49,
                           0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x52, 0x53 };
// Tuesday 5 March 2024, 14:07:09.123.
const save_local_time test_time = { 2024, 3, 2, 5, 14, 7, 9, 123 };

// 37 bytes (i * 7 + 3): two whole blocks and a partial one.
const u8 short_image[48 + 37] = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x25, 0x00, 0x00, 0x00,
    0x4A, 0x2F, 0x3D, 0x12, 0xE8, 0x03, 0x66, 0xF9, 0xAA, 0x0B, 0x1E, 0xF6, 0x8A, 0x16, 0x37, 0x78,
    0x66, 0x78, 0x7C, 0x66, 0x8B, 0xAB, 0xA4, 0x3A, 0x45, 0x74, 0xCA, 0x4D, 0xB5, 0x4C, 0xBB, 0x65,
    0xC4, 0x57, 0x62, 0x8E, 0x5C, 0x11, 0x0E, 0x1C, 0xE7, 0xCD, 0xED, 0xCE, 0x5A, 0xAE, 0xAC, 0xAF,
    0x2F, 0xEE, 0x1E, 0xAE, 0xB5, 0x5F, 0x2A, 0x0D, 0xE8, 0x84, 0x98, 0x36, 0xA7, 0xFE, 0x1F, 0x91,
    0x73, 0x6B, 0x38, 0x6D, 0x3E,
};

// 4,136 zero bytes: 259 blocks, the last one partial. Header and the blocks around the wrap.
const u8 long_header[48] = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x28, 0x10, 0x00, 0x00,
    0x4A, 0x2F, 0x3D, 0x12, 0xE8, 0x03, 0x66, 0xF9, 0xAA, 0x0B, 0x1E, 0xF6, 0x8A, 0x16, 0x37, 0x78,
    0x92, 0x3C, 0xEB, 0xB1, 0xB6, 0x3D, 0xA5, 0x29, 0xB6, 0xB8, 0x65, 0xB2, 0x5C, 0x99, 0xCE, 0x60,
};
struct BlockCase {
    u32 block;
    u8 bytes[16];
    u32 size;
};
const BlockCase long_blocks[] = {
    { 0, { 0xC7, 0x5D, 0x73, 0x96, 0x43, 0x37, 0x23, 0x28, 0xDC, 0x8F, 0xA4, 0x9E, 0x0D, 0xF0, 0xC9, 0xC3 }, 16 },
    { 1, { 0x5C, 0x94, 0x9F, 0x26, 0x3A, 0xC9, 0xB7, 0xA9, 0x43, 0x36, 0x21, 0xF6, 0x60, 0x30, 0xCA, 0x4D }, 16 },
    { 255, { 0x70, 0x93, 0x13, 0x3D, 0xEF, 0x6F, 0x76, 0x9F, 0xCC, 0xC6, 0xF8, 0xC0, 0x2B, 0xDD, 0x6C, 0x72 }, 16 },
    // The counter's first byte has wrapped: blocks 256 and 257 are blocks 0 and 1 again.
    { 256, { 0xC7, 0x5D, 0x73, 0x96, 0x43, 0x37, 0x23, 0x28, 0xDC, 0x8F, 0xA4, 0x9E, 0x0D, 0xF0, 0xC9, 0xC3 }, 16 },
    { 257, { 0x5C, 0x94, 0x9F, 0x26, 0x3A, 0xC9, 0xB7, 0xA9, 0x43, 0x36, 0x21, 0xF6, 0x60, 0x30, 0xCA, 0x4D }, 16 },
    { 258, { 0x90, 0x81, 0xC9, 0x95, 0xC1, 0x65, 0xB0, 0x25 }, 8 },
};

// No payload: the header alone; its check is SHA-1 of nothing.
const u8 empty_image[48] = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x4A, 0x2F, 0x3D, 0x12, 0xE8, 0x03, 0x66, 0xF9, 0xAA, 0x0B, 0x1E, 0xF6, 0x8A, 0x16, 0x37, 0x78,
    0xDA, 0x39, 0xA3, 0xEE, 0x5E, 0x6B, 0x4B, 0x0D, 0x32, 0x55, 0xBF, 0xEF, 0x95, 0x60, 0x18, 0x90,
};

std::vector<u8> short_payload() {
    std::vector<u8> p(37);
    for (u32 i = 0; i < p.size(); ++i) p[i] = static_cast<u8>(i * 7 + 3);
    return p;
}

class SaveSeal : public ::testing::Test {
protected:
    void SetUp() override { save_keys_override(test_cipher, test_auth); }
    void TearDown() override { save_keys_override(nullptr, nullptr); }
};

TEST_F(SaveSeal, SealsToTheIndependentlyComputedImages) {
    const std::vector<u8> payload = short_payload();
    std::vector<u8> image(48 + payload.size());
    ASSERT_EQ(save_seal_at(image.data(), payload.data(), static_cast<u32>(payload.size()), test_time), 1u);
    EXPECT_EQ(image, std::vector<u8>(short_image, short_image + sizeof short_image));
    EXPECT_EQ(payload, short_payload()) << "the plain payload is left as it was";

    u8 empty[48];
    ASSERT_EQ(save_seal_at(empty, nullptr, 0, test_time), 1u);
    EXPECT_EQ(std::vector<u8>(empty, empty + 48), std::vector<u8>(empty_image, empty_image + 48));
}

TEST_F(SaveSeal, TheKeystreamRepeatsAfter256BlocksBothWays) {
    const std::vector<u8> zeros(4096 + 40, 0);
    std::vector<u8> image(48 + zeros.size());
    ASSERT_EQ(save_seal_at(image.data(), zeros.data(), static_cast<u32>(zeros.size()), test_time), 1u);
    EXPECT_EQ(std::vector<u8>(image.begin(), image.begin() + 48), std::vector<u8>(long_header, long_header + 48));
    for (const BlockCase& c : long_blocks) {
        const u8* at = image.data() + 48 + c.block * 16;
        EXPECT_EQ(std::vector<u8>(at, at + c.size), std::vector<u8>(c.bytes, c.bytes + c.size)) << "block " << c.block;
    }
    std::vector<u8> opened(zeros.size(), 0xEE);
    EXPECT_EQ(save_seal_open(opened.data(), static_cast<u32>(opened.size()), image.data(), static_cast<u32>(image.size())), 1u);
    EXPECT_EQ(opened, zeros);
}

TEST_F(SaveSeal, OpensTheComputedImage) {
    std::vector<u8> out(37);
    EXPECT_EQ(save_seal_open(out.data(), 37, short_image, sizeof short_image), 1u);
    EXPECT_EQ(out, short_payload());
    EXPECT_EQ(save_seal_size(short_image), 37u);
    EXPECT_EQ(save_seal_payload(short_image), short_image + 48);
    EXPECT_EQ(save_seal_open(nullptr, 0, empty_image, sizeof empty_image), 1u);
}

TEST_F(SaveSeal, AChangedByteAnywhereFailsTheCheck) {
    // A byte of the payload, of the nonce and of the check: each opens as a failure.
    for (u32 at : { 48u, 48u + 36u, 16u, 40u }) {
        std::vector<u8> image(short_image, short_image + sizeof short_image);
        image[at] ^= 0x01;
        std::vector<u8> out(37);
        EXPECT_EQ(save_seal_open(out.data(), 37, image.data(), static_cast<u32>(image.size())), 0u) << "byte " << at;
    }
}

TEST_F(SaveSeal, ASizeThatDisagreesWithTheImageIsRefusedUnread) {
    struct Case {
        u32 image_size;        // bytes handed over, a prefix of the image
        u32 header_size;       // the header's payload size
        u32 capacity;
    };
    const Case cases[] = {
        { 48 + 36, 37, 64 },   // one byte short: the file was cut
        { 47, 37, 64 },        // not even a header
        { 0, 37, 64 },
        { 48 + 37, 36, 64 },   // the header claims less than the file holds
        { 48 + 37, 0xFFFFFFFFu, 64 },   // a size that would wrap
        { 48 + 37, 37, 36 },   // more than the caller's buffer
    };
    for (const Case& c : cases) {
        // Exactly the bytes handed over, so the sanitizers see any read past them.
        std::vector<u8> image(short_image, short_image + c.image_size);
        if (image.size() >= 16) {
            image[12] = static_cast<u8>(c.header_size);
            image[13] = static_cast<u8>(c.header_size >> 8);
            image[14] = static_cast<u8>(c.header_size >> 16);
            image[15] = static_cast<u8>(c.header_size >> 24);
        }
        std::vector<u8> out(c.capacity, 0xEE);
        EXPECT_EQ(save_seal_open(out.data(), c.capacity, image.data(), static_cast<u32>(image.size())), 0u)
            << c.image_size << " " << c.header_size << " " << c.capacity;
        EXPECT_EQ(out, std::vector<u8>(c.capacity, 0xEE)) << "nothing written for a refused size";
    }
}

TEST_F(SaveSeal, TheNonceFollowsTheClock) {
    const std::vector<u8> payload = short_payload();
    std::vector<u8> a(48 + 37), b(48 + 37), c(48 + 37);
    save_local_time later = test_time;
    later.milliseconds += 1;
    ASSERT_EQ(save_seal_at(a.data(), payload.data(), 37, test_time), 1u);
    ASSERT_EQ(save_seal_at(b.data(), payload.data(), 37, test_time), 1u);
    ASSERT_EQ(save_seal_at(c.data(), payload.data(), 37, later), 1u);
    EXPECT_EQ(a, b) << "the same millisecond gives the same image";
    EXPECT_NE(std::vector<u8>(a.begin() + 16, a.begin() + 32), std::vector<u8>(c.begin() + 16, c.begin() + 32));
    EXPECT_NE(std::vector<u8>(a.begin() + 48, a.end()), std::vector<u8>(c.begin() + 48, c.end()));
    std::vector<u8> out(37);
    EXPECT_EQ(save_seal_open(out.data(), 37, c.data(), 48 + 37), 1u);
    EXPECT_EQ(out, payload);
}

// ---------------------------------------------------------------------------------------
// The built-in keys. The golden images were sealed with them, one by the native build and one
// by the Windows build: each build must open both and seal the very same bytes, so files move
// between them and the keys can never change unnoticed.

std::vector<u8> golden_payload() {
    std::vector<u8> p(300);
    for (u32 i = 0; i < p.size(); ++i) p[i] = static_cast<u8>(i * 13 + (i >> 4));
    return p;
}
const save_local_time golden_time = { 2001, 2, 6, 3, 4, 5, 6, 789 };

TEST(SaveSealGolden, TheBuiltInKeysOpenAndSealBothBuildsImages) {
    save_keys_override(nullptr, nullptr);
    const std::vector<u8> payload = golden_payload();
    std::vector<u8> image(48 + payload.size());
    ASSERT_EQ(save_seal_at(image.data(), payload.data(), static_cast<u32>(payload.size()), golden_time), 1u);
    if (const char* out = std::getenv("WQ_SEAL_GOLDEN_OUT")) {   // how the golden images were made
        if (FILE* f = std::fopen(out, "wb")) {
            std::fwrite(image.data(), 1, image.size(), f);
            std::fclose(f);
        }
    }
    const std::vector<u8> native(golden_sealed_native, golden_sealed_native + sizeof golden_sealed_native);
    const std::vector<u8> windows(golden_sealed_windows, golden_sealed_windows + sizeof golden_sealed_windows);
    EXPECT_EQ(image, native);
    EXPECT_EQ(image, windows);
    for (const std::vector<u8>* golden : { &native, &windows }) {
        std::vector<u8> out(payload.size());
        EXPECT_EQ(save_seal_open(out.data(), static_cast<u32>(out.size()), golden->data(), static_cast<u32>(golden->size())), 1u);
        EXPECT_EQ(out, payload);
    }
}

} // namespace
