/*
 * Checks the save checksum, a negated byte sum that is 0 for null data or a length of zero or
 * less, and the in-place scramble, whose key bytes depend on position, so that one call hides the
 * data and a second restores it.
 */
#include "user_data_checksum.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SaveByteChecksum, IsTheNegatedSumOfTheUnsignedBytes) {
    const u8 small[] = { 1, 2, 3 };
    EXPECT_EQ(save_byte_checksum(small, 3), -6);
    const u8 high[] = { 0xFF, 0x80 };
    // Read as signed, the bytes would be -1 and -128 and give 129; unsigned they sum to 383, hence
    // -383.
    EXPECT_EQ(save_byte_checksum(high, 2), -(0xFF + 0x80)) << "bytes count unsigned";
    EXPECT_EQ(save_byte_checksum(small, 0), 0);
    EXPECT_EQ(save_byte_checksum(small, -4), 0);
    EXPECT_EQ(save_byte_checksum(nullptr, 3), 0);
}

TEST(UserDataScramble, TwiceRestoresTheBytesAndOnceHidesThem) {
    std::vector<u8> bytes(14922);
    for (u32 i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<u8>(i % 7 == 0 ? 0 : i * 31);
    const std::vector<u8> plain = bytes;
    user_data_scramble(bytes.data(), static_cast<s32>(bytes.size()));
    u32 same = 0;
    for (u32 i = 0; i < bytes.size(); ++i) same += bytes[i] == plain[i];
    // A key byte of 0 leaves its byte unchanged, so some matches are allowed: fewer than 14922 /
    // 64 = 233.
    EXPECT_LT(same, bytes.size() / 64) << "scrambled bytes differ from the plain ones almost everywhere";
    user_data_scramble(bytes.data(), static_cast<s32>(bytes.size()));
    EXPECT_EQ(bytes, plain);
}

TEST(UserDataScramble, DependsOnThePositionAndNeverChanges) {
    // A run of zeros shows the key bytes themselves. They are part of the file format: saved
    // blocks read back only while these stay the same.
    std::vector<u8> zeros(400, 0);
    user_data_scramble(zeros.data(), static_cast<s32>(zeros.size()));
    const u8 first[8] = { 0x0E, 0x0A, 0xE0, 0xDF, 0x0D, 0xF9, 0xD3, 0xA8 };
    for (u32 i = 0; i < 8; ++i) EXPECT_EQ(zeros[i], first[i]) << i;
    EXPECT_NE(zeros[176], zeros[0]) << "the second turn of the table gives other key bytes";
    EXPECT_EQ(zeros[176], 0x0E ^ static_cast<u8>(0x9D + (176 >> 3)));
    // 399 = 2 * 176 + 47, so this is entry 47 on the third turn; 314 + 49 = 363 is cut to 0x6B
    // before the XOR, giving 0xF2.
    EXPECT_EQ(zeros[399], static_cast<u8>(0x99 ^ static_cast<u8>(2 * 0x9D + (399 >> 3))));
    std::vector<u8> none(4, 0x55);
    user_data_scramble(none.data(), 0);
    user_data_scramble(nullptr, 4);
    EXPECT_EQ(none, std::vector<u8>(4, 0x55));
}

} // namespace
