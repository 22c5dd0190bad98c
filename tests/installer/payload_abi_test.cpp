// The payload's layout: CRC-32, the PE walk to the payload offset, the header reader and
// the cabinet signature search.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cabinet_scan.h"
#include "crc32.h"
#include "payload_header.h"
#include "pe_layout.h"

namespace {

TEST(Crc32, MatchesTheStandardCheckValue) {
    const std::string text = "123456789";
    EXPECT_EQ(crc32Of(text.data(), text.size()), 0xCBF43926u);
    EXPECT_EQ(crc32Of(nullptr, 0), 0u);
    // Fed in pieces through the installer's running value, the result is the same.
    crcInitTable();
    crcUpdate(text.data(), 4);
    crcUpdate(text.data() + 4, text.size() - 4);
    EXPECT_EQ(crcResult(), 0xCBF43926u);
    crcInitTable();
    EXPECT_EQ(crcResult(), 0u);
}

struct Section { u32 rawSize; u32 rawPointer; };

void put16(std::vector<u8>& image, std::size_t at, u16 value) { std::memcpy(&image[at], &value, 2); }
void put32(std::vector<u8>& image, std::size_t at, u32 value) { std::memcpy(&image[at], &value, 4); }

// DOS header, PE signature, file header, an optional header of `optionalSize` bytes, sections.
std::vector<u8> makeHeaders(u16 optionalSize, const std::vector<Section>& sections, u32 peOffset = 0x80) {
    std::vector<u8> image(peOffset + 24 + optionalSize + 40 * sections.size(), 0);
    image[0] = 'M';
    image[1] = 'Z';
    put32(image, 0x3C, peOffset);
    std::memcpy(&image[peOffset], "PE\0\0", 4);
    put16(image, peOffset + 6, static_cast<u16>(sections.size()));
    put16(image, peOffset + 20, optionalSize);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const std::size_t at = peOffset + 24 + optionalSize + 40 * i;
        put32(image, at + 16, sections[i].rawSize);
        put32(image, at + 20, sections[i].rawPointer);
    }
    return image;
}

TEST(PayloadOffset, FollowsTheOptionalHeaderSizeOfPe32Plus) {
    // PE32+ has a 240-byte optional header: a table assumed 248 bytes behind the PE header
    // would be read 16 bytes early.
    const auto image = makeHeaders(240, {{0x1000, 0x400}, {0x200, 0x1400}, {0x600, 0x1600}});
    EXPECT_EQ(findPayloadOffset(image.data(), image.size()), 0x1C00u);
    const auto pe32 = makeHeaders(224, {{0x800, 0x400}});
    EXPECT_EQ(findPayloadOffset(pe32.data(), pe32.size()), 0xC00u);
}

TEST(PayloadOffset, TakesTheFurthestSectionNotTheLastHeader) {
    // An uninitialised-data section has no bytes in the file and may stand last.
    const auto image = makeHeaders(240, {{0x1000, 0x400}, {0x200, 0x1400}, {0, 0}});
    EXPECT_EQ(findPayloadOffset(image.data(), image.size()), 0x1600u);
}

TEST(PayloadOffset, RefusesHeadersThatDoNotHoldTheTable) {
    auto image = makeHeaders(240, {{0x1000, 0x400}, {0x200, 0x1400}});
    EXPECT_EQ(findPayloadOffset(image.data(), image.size() - 1), 0u);  // last section cut off
    EXPECT_EQ(findPayloadOffset(image.data(), 0x40), 0u);
    EXPECT_EQ(findPayloadOffset(nullptr, 0), 0u);
    auto noSections = makeHeaders(240, {});
    EXPECT_EQ(findPayloadOffset(noSections.data(), noSections.size()), 0u);
    auto far = image;
    put32(far, 0x3C, 0xFFFFFFF0u);  // a PE offset far outside: no wrap-around
    EXPECT_EQ(findPayloadOffset(far.data(), far.size()), 0u);
    auto notMz = image;
    notMz[0] = 'X';
    EXPECT_EQ(findPayloadOffset(notMz.data(), notMz.size()), 0u);
    auto notPe = image;
    notPe[0x80] = 'X';
    EXPECT_EQ(findPayloadOffset(notPe.data(), notPe.size()), 0u);
}

std::vector<u8> headerBytes(const PayloadHeader& header) {
    std::vector<u8> bytes(sizeof header);
    std::memcpy(bytes.data(), &header, sizeof header);
    return bytes;
}

TEST(PayloadHeaderReader, TerminatesEveryTextFieldInsideItsBounds) {
    PayloadHeader header;
    std::memset(&header, 'A', sizeof header);
    std::memcpy(header.magic, kPayloadMagic, sizeof kPayloadMagic);
    header.noQuestions = 1;
    header.openFolder = 0;
    header.deleteAfter = 1;
    header.noDialog = 1;
    header.expectedCrc = 0x12345678;
    const auto bytes = headerBytes(header);
    PayloadHeader read;
    ASSERT_TRUE(readPayloadHeader(bytes.data(), bytes.size(), read));
    EXPECT_EQ(std::strlen(read.destination), sizeof read.destination - 1);
    EXPECT_EQ(std::strlen(read.command), sizeof read.command - 1);
    EXPECT_EQ(std::strlen(read.title), sizeof read.title - 1);
    EXPECT_EQ(std::strlen(read.question), sizeof read.question - 1);
    EXPECT_EQ(read.noQuestions, 1u);
    EXPECT_EQ(read.openFolder, 0u);
    EXPECT_EQ(read.deleteAfter, 1u);
    EXPECT_EQ(read.noDialog, 1u);
    EXPECT_EQ(read.expectedCrc, 0x12345678u);
}

TEST(PayloadHeaderReader, RefusesShortOrForeignHeaders) {
    PayloadHeader header = {};
    std::memcpy(header.magic, kPayloadMagic, sizeof kPayloadMagic);
    auto bytes = headerBytes(header);
    PayloadHeader read;
    EXPECT_TRUE(readPayloadHeader(bytes.data(), bytes.size(), read));
    EXPECT_FALSE(readPayloadHeader(bytes.data(), bytes.size() - 1, read));
    bytes[5] = 'Y';
    EXPECT_FALSE(readPayloadHeader(bytes.data(), bytes.size(), read));
}

// Yields `data` in reads of at most `chunk` bytes.
BlockReader memoryReader(const std::vector<u8>& data, std::size_t& position, std::size_t chunk) {
    return [&data, &position, chunk](u8* buffer, std::size_t count) {
        const std::size_t n = std::min({count, chunk, data.size() - position});
        std::memcpy(buffer, data.data() + position, n);
        position += n;
        return n;
    };
}

std::vector<u8> withSignatureAt(std::size_t size, std::size_t at) {
    std::vector<u8> data(size, 0x5A);
    std::memcpy(&data[at], kCabinetSignature, sizeof kCabinetSignature);
    return data;
}

TEST(CabinetSignature, IsFoundAnywhereAlsoAcrossBlocks) {
    struct Case { std::size_t size; std::size_t at; std::size_t chunk; };
    const Case cases[] = {
        {100, 0, kScanBlockSize},
        {100, 92, kScanBlockSize},                       // the last eight bytes
        {70000, kScanBlockSize - 3, kScanBlockSize},     // straddles the first two blocks
        {70000, 2 * kScanBlockSize - 1, kScanBlockSize}, // straddles the next two
        {70000, 40000, 1000},                            // short reads
        {70000, 5, 3},                                   // reads shorter than the signature
    };
    for (const auto& c : cases) {
        const auto data = withSignatureAt(c.size, c.at);
        std::size_t position = 0;
        EXPECT_EQ(findCabinetSignature(memoryReader(data, position, c.chunk), 1000), static_cast<s64>(1000 + c.at))
            << c.at << " in reads of " << c.chunk;
    }
}

TEST(CabinetSignature, NeedsTheFourZeroBytes) {
    auto data = withSignatureAt(50000, 40000);
    std::memcpy(&data[100], "MSCF\0\0\0\1", 8);  // a near miss comes first
    std::size_t position = 0;
    EXPECT_EQ(findCabinetSignature(memoryReader(data, position, kScanBlockSize), 0), 40000);
    std::vector<u8> none(50000, 0);
    std::memcpy(&none[49996], "MSCF", 4);  // cut off by the end of the file
    position = 0;
    EXPECT_EQ(findCabinetSignature(memoryReader(none, position, kScanBlockSize), 0), -1);
}

}  // namespace
