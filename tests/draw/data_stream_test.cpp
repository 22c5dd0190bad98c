// Memory streams and the loader protocol: seeks stay inside the data (the end itself is
// refused), reads and packed reads stop at their bounds, and the load/build order.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data_stream.h"
#include "file_load.h"
#include "../../tools/fixtures/lzss_packer.h"

namespace {

using Bytes = std::vector<u8>;

struct SeekCase {
    u64 start;
    s64 offset;
    u32 origin;
    int accepted;
    u64 position;  // afterwards
};
// A 10-byte stream.
const SeekCase kSeekCases[] = {
    {0, 9, 2, 1, 9},   {0, 10, 2, 0, 0},  {4, -1, 2, 0, 4},  // from the start: the last byte, not the end
    {0, -1, 0, 1, 9},  {3, 0, 0, 0, 3},   {0, -10, 0, 1, 0}, {0, -11, 0, 0, 0},  // from the end
    {5, 4, 1, 1, 9},   {5, 5, 1, 0, 5},   {5, -5, 1, 1, 0},  {5, -6, 1, 0, 5},   // from the position
    {5, 0, 3, 0, 5},                                                            // no such origin
};

TEST(MemoryStream, SeekKeepsThePositionInsideTheData) {
    const Bytes data(10, 1);
    for (const SeekCase& c : kSeekCases) {
        MemoryStream s(data.data(), data.size());
        ASSERT_EQ(s.seek(s64(c.start), 2), 1);
        EXPECT_EQ(s.seek(c.offset, c.origin), c.accepted) << c.start << " " << c.offset << " " << c.origin;
        EXPECT_EQ(s.tell(), c.position) << c.start << " " << c.offset << " " << c.origin;
    }
}

TEST(MemoryStream, ReadsStopAtTheEnd) {
    const Bytes data = {1, 2, 3, 4, 5};
    MemoryStream s(data.data(), data.size(), "name");
    EXPECT_STREQ(s.name(), "name");
    u8 out[8] = {};
    EXPECT_EQ(s.read(nullptr, 2), 0u);
    EXPECT_EQ(s.readByte(), 1);
    ASSERT_EQ(s.seek(3, 2), 1);
    EXPECT_EQ(s.read(out, 8), 2u);  // only what is there
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(out[1], 5);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(s.tell(), 5u);
    EXPECT_EQ(s.read(out, 1), 0u);
    EXPECT_EQ(s.readByte(), 0);
    EXPECT_EQ(s.tell(), 5u);

    MemoryStream empty(nullptr, 100);  // no buffer: nothing to read or seek to
    EXPECT_EQ(empty.read(out, 1), 0u);
    EXPECT_EQ(empty.seek(0, 2), 0);
}

TEST(MemoryStream, PackedReadsExpandInPlaceAndStopAtTheirBounds) {
    const Bytes plain = {'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c', 'x'};
    const Bytes packed = wqfix::lzssPack(plain);
    Bytes file = {9, 9, 9};
    file.insert(file.end(), packed.begin(), packed.end());
    const u32 n = u32(packed.size());
    const SlideExpander lzss;

    MemoryStream s(file.data(), file.size());
    ASSERT_EQ(s.seek(3, 2), 1);
    Bytes out(plain.size() + 3, 0xEE);
    EXPECT_EQ(s.readPacked(out.data(), u32(out.size()), n, lzss), out.size());
    EXPECT_EQ(s.tell(), 3u);  // the position stays
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), out.begin()));
    EXPECT_EQ(out[plain.size()], 0);  // the tail the data did not reach is zeroed, not left stale
    EXPECT_EQ(out.back(), 0);

    // More packed bytes than the stream holds, and an expansion one byte too large.
    EXPECT_EQ(s.readPacked(out.data(), u32(out.size()), n + 1, lzss), 0u);
    Bytes small(plain.size() - 1, 0xEE);
    EXPECT_EQ(s.readPacked(small.data(), u32(small.size()), n, lzss), 0u);
    EXPECT_EQ(s.tell(), 3u);
}

struct RecordingLoader final : Loader {
    s32 load_result = 0, build_result = 0;
    int loads = 0, builds = 0;
    std::string seen, name;
    s32 load(DataStream& stream) override {
        ++loads;
        char buffer[64];
        seen.assign(buffer, stream.read(buffer, sizeof buffer));
        name = stream.name() ? stream.name() : "";
        return load_result;
    }
    s32 build() override {
        ++builds;
        return build_result;
    }
};

TEST(LoaderProtocol, BuildRunsOnlyAfterASuccessfulLoad) {
    const char text[] = "hello";
    RecordingLoader l;
    EXPECT_EQ(loadFromMemory(l, nullptr, 5), -1005);
    EXPECT_EQ(l.loads, 0);
    l.build_result = -7;
    EXPECT_EQ(loadFromMemory(l, text, 5), -7);
    EXPECT_EQ(l.seen, "hello");
    EXPECT_EQ(l.name, "");
    EXPECT_EQ(l.builds, 1);
    l.load_result = -1001;
    EXPECT_EQ(loadFromMemory(l, text, 5), -1001);
    EXPECT_EQ(l.builds, 1);
}

// The DLL reads files through the kernel, which the native build has not: there the C
// library stands in, and the BMR Wine test covers the kernel's path.
#if WQ_NATIVE
TEST(LoaderProtocol, AFileIsReadWholeAndParsedUnderItsName) {
    const std::string path = (std::filesystem::temp_directory_path() / "wq_data_stream_test.bin").string();
    {
        std::ofstream out(path, std::ios::binary);
        out << "file bytes";
    }
    RecordingLoader l;
    EXPECT_EQ(loadFromFile(l, nullptr), -1005);
    EXPECT_EQ(loadFromFile(l, (path + ".missing").c_str()), -1035);
    EXPECT_EQ(l.loads, 0);
    l.build_result = 3;
    EXPECT_EQ(loadFromFile(l, path.c_str()), 3);
    EXPECT_EQ(l.seen, "file bytes");
    EXPECT_EQ(l.name, path);
    std::remove(path.c_str());
}
#endif

}  // namespace
