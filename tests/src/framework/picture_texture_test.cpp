// Picture texels into memory: the twiddle order with exact texel positions, twiddled
// rectangles across and downwards, vector-quantised blocks, plain rectangles with a pitch,
// and pictures whose data is too short, paletted or of a format without a texture.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "picture_texture.h"

namespace {

// Texel i of the data holds the value i (+ a base), so every read shows where it came from.
std::vector<u8> numbered_texels(u32 count, u16 base = 0) {
    // Two bytes per texel, so the byte size is twice the count: 64 texels give 128 bytes.
    std::vector<u8> data(count * 2);
    for (u32 i = 0; i < count; ++i) {
        // Low byte first, the order in which Image::at puts a texel back together. With base
        // 0x100, texel 5 is stored as 05 01 and reads as 0x105.
        data[2 * i] = u8(base + i);
        data[2 * i + 1] = u8((base + i) >> 8);
    }
    return data;
}

// The layout goes into the high byte of the third field and the pixel format into the low byte, so
// pixel_format must stay below 256 or it would change the layout. Width and height are signed,
// which lets a test pass a negative size.
picture_record record(s16 w, s16 h, u32 layout, u32 pixel_format = 0) {
    return picture_record{ w, h, static_cast<u16>(layout << 8 | pixel_format), 0, 0 };
}

// A destination with a known fill: every byte starts as 0xCD, so a texel nobody wrote reads
// 0xCDCD. The pitch is in bytes and may exceed 2 * width. Sixteen spare bytes follow the last row.
struct Image {
    u32 width, height, pitch;
    std::vector<u8> bytes;
    Image(u32 w, u32 h, u32 p) : width(w), height(h), pitch(p), bytes(u64(p) * h + 16, 0xCD) {}
    u16 at(u32 x, u32 y) const { return u16(bytes[y * pitch + 2 * x] | bytes[y * pitch + 2 * x + 1] << 8); }
};

// Bit n of y goes to bit 2n of the index and bit n of x to bit 2n + 1. For (5, 9), x is 0101 and y
// is 1001, so the pairs from the top are 01, 10, 00, 11, which is 99. The case x = 32767 sets all
// fifteen x bits, at the odd places 1 to 29.
TEST(PictureTwiddle, BitsOfYTakeTheLowerPlaceOfEachPair) {
    struct Case { u32 x, y, index; };
    const Case cases[] = {
        { 0, 0, 0 }, { 0, 1, 1 }, { 1, 0, 2 }, { 1, 1, 3 }, { 0, 2, 4 }, { 2, 0, 8 },
        { 3, 3, 15 }, { 31, 31, 1023 }, { 5, 9, 0b01'10'00'11 }, { 32767, 0, 0xAAAAAAAAu >> 2 },
    };
    for (const Case& c : cases) EXPECT_EQ(picture_twiddle_index(c.x, c.y), c.index) << c.x << "," << c.y;
}

TEST(PictureConvert, TwiddledTexelsLandByTheirIndex) {
    const std::vector<u8> data = numbered_texels(64);
    // Eight texels fill 16 bytes, which leaves 4 bytes of padding in each row of 20. A converter
    // that took the row width for the pitch would misplace every row after the first.
    Image image(8, 8, 20);   // a pitch wider than the row
    ASSERT_TRUE(picture_convert(record(8, 8, picture_layout_twiddled), data.data(), u32(data.size()), image.bytes.data(),
                                image.pitch));
    EXPECT_EQ(image.at(0, 0), 0);
    EXPECT_EQ(image.at(0, 1), 1);
    EXPECT_EQ(image.at(1, 0), 2);
    EXPECT_EQ(image.at(7, 7), 63);
    // x = 010 and y = 101 give the pairs 01, 10, 01, so texel 25 belongs here. Unlike the corner
    // checks, this one mixes set and clear bits of both coordinates.
    EXPECT_EQ(image.at(2, 5), picture_twiddle_index(2, 5));
    EXPECT_EQ(image.bytes[16], 0xCD) << "past the row's texels the pitch is left alone";
}

// A rectangle is cut into square tiles whose side is the shorter edge. Each tile holds 32 * 32 =
// 1024 consecutive texels in twiddle order, and the next tile starts where the last one ended.
TEST(PictureConvert, TwiddledRectanglesTileAcrossOrDownwards) {
    const std::vector<u8> data = numbered_texels(2048);
    // 64 x 32: two 32 x 32 tiles side by side.
    Image wide(64, 32, 128);
    ASSERT_TRUE(picture_convert(record(64, 32, picture_layout_twiddled_rectangle), data.data(), u32(data.size()),
                                wide.bytes.data(), wide.pitch));
    EXPECT_EQ(wide.at(0, 0), 0);
    EXPECT_EQ(wide.at(0, 1), 1);
    EXPECT_EQ(wide.at(1, 0), 2);
    EXPECT_EQ(wide.at(31, 31), 1023);
    EXPECT_EQ(wide.at(32, 0), 1024);
    EXPECT_EQ(wide.at(33, 0), 1026);
    EXPECT_EQ(wide.at(32, 1), 1025);
    EXPECT_EQ(wide.at(63, 31), 2047);
    // Inside the second tile the column counts from 0 again, 40 - 32 = 8. The index of (8, 17) is
    // 128 + 257 = 385, so the texel is 1409.
    EXPECT_EQ(wide.at(40, 17), 1024 + picture_twiddle_index(8, 17));

    // 32 x 64: two tiles one above the other.
    Image tall(32, 64, 64);
    ASSERT_TRUE(picture_convert(record(32, 64, picture_layout_twiddled_rectangle), data.data(), u32(data.size()),
                                tall.bytes.data(), tall.pitch));
    EXPECT_EQ(tall.at(0, 0), 0);
    EXPECT_EQ(tall.at(31, 31), 1023);
    EXPECT_EQ(tall.at(0, 32), 1024);
    EXPECT_EQ(tall.at(0, 33), 1025);
    EXPECT_EQ(tall.at(1, 32), 1026);
    EXPECT_EQ(tall.at(31, 63), 2047);
    // Here the row restarts, 49 - 32 = 17. The same local position as in the wide case must give
    // the same texel, 1409.
    EXPECT_EQ(tall.at(8, 49), 1024 + picture_twiddle_index(8, 17));
}

TEST(PictureConvert, VectorQuantisedBlocksComeFromTheCodebook) {
    // Codebook entry e holds the texels 4e .. 4e + 3; block (bx, by) takes entry 255 - T(bx, by).
    std::vector<u8> data = numbered_texels(1024);
    // The 1024 texels before these bytes form the codebook: 256 entries of 4 texels, 2048 bytes.
    // One index byte follows for each 2 x 2 block, and an 8 x 8 picture has 4 x 4 = 16 of them.
    // Counting down from 255 keeps an index byte from being mistaken for its own position.
    for (u32 i = 0; i < 16; ++i) data.push_back(u8(255 - i));
    Image image(8, 8, 16);
    ASSERT_TRUE(picture_convert(record(8, 8, picture_layout_vq), data.data(), u32(data.size()), image.bytes.data(),
                                image.pitch));
    const u16 block0 = 4 * 255;   // block (0, 0): index byte T(0, 0) = 0 → entry 255
    EXPECT_EQ(image.at(0, 0), block0);
    // Within an entry the texels run down before they run across: the second belongs below the
    // first, the third to its right.
    EXPECT_EQ(image.at(0, 1), block0 + 1);
    EXPECT_EQ(image.at(1, 0), block0 + 2);
    EXPECT_EQ(image.at(1, 1), block0 + 3);
    // Index bytes are themselves in twiddle order. T(3, 1) is 11, so the block takes entry 244,
    // whose texels are 976 to 979; its top left corner is at (6, 2).
    const u16 block_3_1 = u16(4 * (255 - picture_twiddle_index(3, 1)));
    EXPECT_EQ(image.at(6, 2), block_3_1);
    EXPECT_EQ(image.at(7, 3), block_3_1 + 3);
}

TEST(PictureConvert, RectanglesCopyRowByRowAndOtherLayoutsClear) {
    // The base 0x100 gives every texel a non-zero high byte, so losing or swapping a byte would
    // show.
    const std::vector<u8> data = numbered_texels(12, 0x100);
    Image image(4, 3, 10);
    ASSERT_TRUE(picture_convert(record(4, 3, picture_layout_rectangle), data.data(), u32(data.size()), image.bytes.data(),
                                image.pitch));
    for (u32 y = 0; y < 3; ++y)
        for (u32 x = 0; x < 4; ++x) EXPECT_EQ(image.at(x, y), 0x100 + y * 4 + x) << x << "," << y;

    // Layout 7 reads no data, which is why a null pointer with length 0 succeeds, and it sets the
    // texels to zero.
    Image cleared(4, 3, 10);
    ASSERT_TRUE(picture_convert(record(4, 3, 7), nullptr, 0, cleared.bytes.data(), cleared.pitch));
    for (u32 y = 0; y < 3; ++y)
        for (u32 x = 0; x < 4; ++x) EXPECT_EQ(cleared.at(x, y), 0) << x << "," << y;

    // This layout also succeeds without data but writes nothing, so the 0xCD fill must survive.
    Image untouched(4, 3, 10);
    ASSERT_TRUE(picture_convert(record(4, 3, picture_layout_untouched), nullptr, 0, untouched.bytes.data(), 10));
    EXPECT_EQ(untouched.at(1, 1), 0xCDCD);
}

// Each case tries one byte too few and then exactly enough. What counts is the highest texel index
// read, not the area: in the 8 x 4 twiddled picture, (7, 3) has index 47, so 48 texels or 96 bytes
// are needed although only 32 texels are shown. A width of 48 with height 32 holds one whole tile,
// and the remaining 16 columns ask for no data.
TEST(PictureConvert, DataShorterThanTheLayoutReadsIsRefusedUntouched) {
    struct Case { s16 w, h; u32 layout; u32 needed; };
    const Case cases[] = {
        { 8, 8, picture_layout_twiddled, 128 },
        { 8, 4, picture_layout_twiddled, 2 * (picture_twiddle_index(7, 3) + 1) },   // 96: more than 64 texels
        { 8, 8, picture_layout_vq, 2048 + 16 },
        { 5, 3, picture_layout_rectangle, 30 },
        { 64, 32, picture_layout_twiddled_rectangle, 4096 },
        { 48, 32, picture_layout_twiddled_rectangle, 2048 },                          // one whole tile
    };
    for (const Case& c : cases) {
        EXPECT_EQ(picture_data_bytes_needed(c.layout, u32(c.w), u32(c.h)), c.needed) << c.w << "x" << c.h << " " << c.layout;
        // The buffer is longer than needed, so the refusal below depends on the length passed in
        // and not on the real end of the vector.
        const std::vector<u8> data = numbered_texels(c.needed / 2 + 1);
        Image image(u32(c.w), u32(c.h), 2 * u32(c.w));
        EXPECT_FALSE(picture_convert(record(c.w, c.h, c.layout), data.data(), c.needed - 1, image.bytes.data(),
                                     image.pitch))
            << c.w << "x" << c.h << " " << c.layout;
        // A refusal must come before the first write, so the image can be used again for the
        // accepted call.
        EXPECT_EQ(image.at(0, 0), 0xCDCD);
        EXPECT_TRUE(picture_convert(record(c.w, c.h, c.layout), data.data(), c.needed, image.bytes.data(), image.pitch))
            << c.w << "x" << c.h << " " << c.layout;
    }
    Image image(8, 8, 16);
    // A length of 200 would cover the 128 bytes needed, so the null pointer alone must cause the
    // refusal.
    EXPECT_FALSE(picture_convert(record(8, 8, picture_layout_rectangle), nullptr, 200, image.bytes.data(), 16));
    EXPECT_FALSE(picture_convert(record(8, 8, picture_layout_rectangle), nullptr, 0, image.bytes.data(), 15)) << "pitch";
    // Layout 7 succeeds without data at a valid size, so in these two calls only the zero or
    // negative width can be the reason to refuse.
    EXPECT_FALSE(picture_convert(record(0, 8, 7), nullptr, 0, image.bytes.data(), 16));
    EXPECT_FALSE(picture_convert(record(-8, 8, 7), nullptr, 0, image.bytes.data(), 16));
}

TEST(PictureTexture, FormatsWithoutASurfaceAndPalettedDataMakeNoTexture) {
    struct Case { u32 pixel_format; u32 surface_format; };
    // A surface format of 0 means that no texture can be made; pixel formats 3, 4, 5 and 7 end
    // there.
    const Case cases[] = { { 0, 3 }, { 1, 1 }, { 2, 4 }, { 3, 0 }, { 4, 0 }, { 5, 0 }, { 6, 10 }, { 7, 0 } };
    for (const Case& c : cases) EXPECT_EQ(picture_surface_format(c.pixel_format), c.surface_format) << c.pixel_format;

    const picture_record r = record(8, 8, picture_layout_rectangle, 1);
    std::vector<u8> data = numbered_texels(64);
    EXPECT_EQ(picture_pixel_format(r, data.data(), u32(data.size())), 1u);
    // The tag at the start of the data overrides the record: format 1 becomes 3, which has no
    // surface format.
    std::memcpy(data.data(), "4xdi", 4);
    EXPECT_EQ(picture_pixel_format(r, data.data(), u32(data.size())), 3u);
    EXPECT_EQ(picture_pixel_format(r, data.data(), 3), 1u) << "three bytes cannot hold the tag";
    // No chip is asked for in any of these cases.
    EXPECT_EQ(tex_chip_from_picture(&r, data.data(), u32(data.size())), nullptr);
    const picture_record yuv = record(8, 8, picture_layout_rectangle, 3);
    // The temporary vector lives until the end of the full expression, so its pointer stays valid
    // throughout the call.
    EXPECT_EQ(tex_chip_from_picture(&yuv, numbered_texels(64).data(), 128), nullptr);
    const picture_record empty = record(0, 8, picture_layout_rectangle, 0);
    EXPECT_EQ(tex_chip_from_picture(&empty, numbered_texels(64).data(), 128), nullptr);
    const picture_record short_data = record(8, 8, picture_layout_rectangle, 0);
    // An 8 x 8 rectangle needs 128 bytes. Format 0 does have a surface format, so the missing byte
    // is what prevents the texture.
    EXPECT_EQ(tex_chip_from_picture(&short_data, numbered_texels(64).data(), 127), nullptr);
    EXPECT_EQ(tex_chip_from_picture(nullptr, data.data(), 128), nullptr);
}

} // namespace
