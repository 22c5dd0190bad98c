// SRB0 banks read from images and files: header rules, entry sizes, segment placement,
// loaded data, and the damaged banks that must be refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "../../tools/fixtures/srb0_writer.h"
#include "sound_params.h"
#include "sound_resources.h"
#include "srb0.h"
#include "wq_sound.h"

// The file seam of the resource manager: the DLL reads through the kernel, the native build
// through the C library; this test serves named images instead and counts the open ones.
namespace {
// Maps a path to the bytes openFileWaveSource serves for it. A path that is absent stands for a
// file that does not exist.
std::map<std::string, std::vector<u8>> g_files;
// Raised when a TestFileSource is made and lowered at its first close, so a test can see whether
// the manager still holds a file.
int g_open_files = 0;

// Passes reads and positions on to a MemoryWaveSource and adds the open count. The yield in
// setOffset widens the gap between positioning and reading, so unlocked callers would mix up their
// offsets.
class TestFileSource final : public WaveSource {
public:
    explicit TestFileSource(const std::vector<u8>& data) : image_(data.data(), static_cast<u32>(data.size())) {
        ++g_open_files;
    }
    ~TestFileSource() override { close(); }
    s32 read(void* buffer, u32 size, u32* out_count) override { return image_.read(buffer, size, out_count); }
    // Like a file, the position is one state set before the read; the pause between the two
    // steps gives another thread's read its chance to come between them.
    void setOffset(u32 offset) override {
        image_.setOffset(offset);
        std::this_thread::yield();
    }
    void close() override {
        // The destructor calls close again after an explicit close. The open_ flag makes the
        // second call do nothing, so one file lowers the count once.
        if (open_) --g_open_files;
        open_ = false;
    }

private:
    MemoryWaveSource image_;
    bool open_ = true;
};
}  // namespace

// Sits outside the unnamed namespace because the resource manager must link to it. Each call makes
// a new source with a position of its own, which the caller has to close or delete for
// g_open_files to fall again.
WaveSource* openFileWaveSource(const char* path) {
    const auto it = g_files.find(path);
    return it == g_files.end() ? nullptr : new TestFileSource(it->second);
}

namespace {

// Byte i holds start + i modulo 256, so a byte's value shows where it came from: byte 1000 of
// ramp(3000) is 1000 - 3 * 256 = 232. The pattern repeats every 256 bytes, so an error of a whole
// multiple of 256 does not show in the contents.
std::vector<u8> ramp(u32 size, u8 start = 0) {
    std::vector<u8> data(size);
    for (u32 i = 0; i < size; ++i) data[i] = static_cast<u8>(start + i);
    return data;
}

const SoundAllocator kHeap{[](u32 size) { return std::malloc(size); }, [](void* p) { std::free(p); }};

// The source lives on this function's stack. A bank read with kLoadStream may be inspected after
// the return, but its data can no longer be fetched through that source.
s32 readImage(const std::vector<u8>& image, u32 flags, SoundBank** bank) {
    MemoryWaveSource source(image.data(), static_cast<u32>(image.size()));
    return srb0ReadBank(source, true, flags, 3, kHeap, bank);
}

TEST(Srb0, WavesAndSegmentsPlacedAndLoaded) {
    const auto image = srb0Write(
        {{kFormatPcm, kWaveStereo | kWaveLoop, 44100, 16, ramp(3000)}, {kFormatPcm, 0, 22050, 8, ramp(100, 7)}},
        {{0, 0, 1000}, {0, 1000, 2000}, {1, 10, 50}});
    SoundBank* bank = nullptr;
    ASSERT_EQ(readImage(image, 0, &bank), 0);
    ASSERT_EQ(bank->segment_count, 3u);
    EXPECT_EQ(bank->waves[0].channels, 2);
    EXPECT_EQ(bank->waves[0].loop, 0x10u);
    // Two channels of 16 bits make 2 * 2 = 4 bytes for each sample frame.
    EXPECT_EQ(bank->waves[0].block_align, 4u);
    EXPECT_EQ(bank->waves[0].rate, 44100);
    EXPECT_EQ(bank->waves[1].channels, 1);
    EXPECT_EQ(bank->waves[1].loop, 0u);
    EXPECT_EQ(bank->waves[1].bits, 8u);
    // The sum of the segment lengths, 1000 + 2000 + 50, and not the 3100 bytes of the two waves:
    // wave 1 contributes just the part its segment names.
    EXPECT_EQ(bank->data_size, 3050u);
    u32 length = 0;
    const u8* second = srb0SegmentData(*bank, 1, &length);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(length, 2000u);
    EXPECT_EQ(std::memcmp(second, ramp(3000).data() + 1000, 2000), 0);
    const u8* third = srb0SegmentData(*bank, 2, &length);
    EXPECT_EQ(third[0], 17);   // wave 1 starts at 7, segment at 10
    // Index 3 is one past the last segment, so this checks the bound itself.
    EXPECT_EQ(srb0SegmentData(*bank, 3, &length), nullptr);
    srb0ReleaseBank(bank, kHeap);
}

TEST(Srb0, StreamedBankKeepsSourcePositions) {
    const auto image = srb0Write({{kFormatPcm, 0, 22050, 16, ramp(3000)}}, {{0, 0, 1000}, {0, 1000, 1000}});
    SoundBank* bank = nullptr;
    ASSERT_EQ(readImage(image, kLoadStream, &bank), 0);
    EXPECT_EQ(bank->data, nullptr);
    // Two segments of one wave at 0 and 1000 point at base and base + 1000.
    EXPECT_EQ(bank->segments[1].position - bank->segments[0].position, 1000u);
    // Positions count from the start of the image, headers included, so they index it directly.
    // Wave byte 1000 has the value 232, which is what the cast yields.
    EXPECT_EQ(image[bank->segments[1].position], static_cast<u8>(1000));
    srb0ReleaseBank(bank, kHeap);
}

TEST(Srb0, WaveEntrySizeZeroMeansThirtyTwoAndSixteen) {
    // The header claims 40-byte segment entries; the entries lie 16 bytes apart, so only the
    // forced size finds the second and third.
    auto image = srb0Write({{kFormatVag, kWaveStereo, 48000, 4, ramp(64)}, {kFormatPcm, 0, 8000, 8, ramp(32, 100)}},
                           {{0, 4, 8}, {1, 2, 20}, {0, 40, 24}}, 0, 40);
    SoundBank* bank = nullptr;
    ASSERT_EQ(readImage(image, 0, &bank), 0);
    EXPECT_EQ(bank->waves[0].format, kFormatVag);
    EXPECT_EQ(bank->waves[0].block_align, 0x4000u);
    EXPECT_EQ(bank->waves[1].rate, 8000);
    struct Expected { u16 wave; u32 length; u8 first; };
    // The first bytes follow from the ramps: wave 0 at offset 4 gives 4, wave 1 starts at 100 and
    // at offset 2 gives 102, wave 0 at offset 40 gives 40. A wrong entry stride would pick up
    // other offsets and waves.
    const Expected segments[] = {{0, 8, 4}, {1, 20, 102}, {0, 24, 40}};
    ASSERT_EQ(bank->segment_count, 3u);
    for (u32 j = 0; j < 3; ++j) {
        u32 length = 0;
        const u8* data = srb0SegmentData(*bank, j, &length);
        ASSERT_NE(data, nullptr) << j;
        EXPECT_EQ(bank->segments[j].wave, segments[j].wave) << j;
        EXPECT_EQ(length, segments[j].length) << j;
        EXPECT_EQ(data[0], segments[j].first) << j;
    }
    srb0ReleaseBank(bank, kHeap);
    // Wider entries are skipped over.
    image = srb0Write({{kFormatPcm, 0, 8000, 8, ramp(64)}, {7, 0, 8000, 8, ramp(16)}}, {{1, 0, 16}}, 48, 24);
    ASSERT_EQ(readImage(image, 0, &bank), 0);
    // An unknown format number does not fail the load. The wave is kept as kFormatNone, and the
    // segment that refers to it is still placed.
    EXPECT_EQ(bank->waves[1].format, kFormatNone);   // not a known format number
    EXPECT_EQ(bank->segments[0].wave, 1);
    srb0ReleaseBank(bank, kHeap);
}

// The damage is a plain function pointer, so the table's lambdas cannot capture anything; each one
// edits the image it is given in place.
struct DamageCase {
    const char* name;
    void (*damage)(std::vector<u8>&);
    s32 expected;
};

// memcpy allows an unaligned offset and writes in the host's byte order. Nothing checks the range,
// so at + 4 must lie inside the image.
void setU32(std::vector<u8>& v, size_t at, u32 value) { std::memcpy(v.data() + at, &value, 4); }
void setU16(std::vector<u8>& v, size_t at, u16 value) { std::memcpy(v.data() + at, &value, 2); }

// One wave at 32..63, one segment at 64..79; data from 80.
const DamageCase kDamage[] = {
    {"magic", [](std::vector<u8>& v) { v[3] = '1'; }, WQ_SND_ERR_NOT_SRB0},
    {"version", [](std::vector<u8>& v) { setU16(v, 16, 17); }, WQ_SND_ERR_NOT_SRB0},
    {"short header", [](std::vector<u8>& v) { v.resize(31); }, WQ_SND_ERR_FORMAT},
    {"wave index past the waves", [](std::vector<u8>& v) { setU16(v, 64 + 4, 1); }, WQ_SND_ERR_NOT_SRB0},
    {"segment past 4 GiB", [](std::vector<u8>& v) { setU32(v, 64 + 8, 0xFFFFFFF0u); }, WQ_SND_ERR_NOT_SRB0},
    {"data past the image", [](std::vector<u8>& v) { setU32(v, 64 + 12, 200); }, WQ_SND_ERR_FORMAT},
    {"tables past the image", [](std::vector<u8>& v) { setU16(v, 26, 40); }, WQ_SND_ERR_FORMAT},
};

TEST(Srb0, DamagedBanksAreRefused) {
    // Every case damages a freshly written image, so damage does not add up. For the sums:
    // 0xFFFFFFF0 plus the segment's 32 bytes passes 2^32, and a value of 200 takes the segment to
    // at least 80 + 200 = 280 in an image that ends at 112. A 31-byte image is one byte short of
    // the header, since the wave table starts at 32.
    for (const auto& c : kDamage) {
        auto image = srb0Write({{kFormatPcm, 0, 8000, 8, ramp(32)}}, {{0, 0, 32}});
        c.damage(image);
        // Starts as a bogus non-null pointer, so the null check below proves that the reader
        // itself clears the result on failure.
        SoundBank* bank = reinterpret_cast<SoundBank*>(1);
        EXPECT_EQ(readImage(image, 0, &bank), c.expected) << c.name;
        EXPECT_EQ(bank, nullptr) << c.name;
    }
}

TEST(Srb0, SegmentLengthsWhoseSumWrapsAreRefused) {
    // Each segment fits 32-bit offsets on its own; together they pass 4 GiB.
    auto image = srb0Write({{kFormatPcm, 0, 8000, 8, ramp(16)}}, {{0, 0, 0x90000000u}, {0, 0, 0x90000000u}});
    SoundBank* bank = nullptr;
    // 0x90000000 twice is 0x120000000, which 32 bits would cut to 0x20000000: a buffer far too
    // small for the segments. The image holds just 16 bytes of wave data, yet the answer is the
    // allocation error, so the total is judged before missing data is noticed.
    EXPECT_EQ(readImage(image, 0, &bank), WQ_SND_ERR_ALLOCATION);
    EXPECT_EQ(bank, nullptr);
}

TEST(Srb0, ShortFileHeaderIsAReadError) {
    const std::vector<u8> image(10, 0);
    MemoryWaveSource source(image.data(), 10);
    SoundBank* bank = nullptr;
    // With false as the second argument a short header is a read error. The 31-byte case above
    // goes through readImage, which passes true, and gets WQ_SND_ERR_FORMAT instead.
    EXPECT_EQ(srb0ReadBank(source, false, 0, 1, kHeap, &bank), WQ_SND_ERR_HEADER_READ);
}

TEST(BufferedWaveReader, ServesReadsAcrossBufferRefillsAndBypassesLargeOnes) {
    const auto data = ramp(9000);
    MemoryWaveSource file(data.data(), 9000);
    BufferedWaveReader reader(file);
    struct Case { u32 offset, size, expected; };
    const Case cases[] = {{0, 32, 32}, {2040, 20, 20}, {4096, 3000, 3000}, {8990, 20, 10}, {9000, 4, 0}, {100, 2048, 2048}};
    // One reader serves all the cases in order, so each read meets the buffer the previous one
    // left. The last case jumps back to 100 after a read at the very end, where stale buffer
    // contents would show.
    for (const auto& c : cases) {
        std::vector<u8> out(c.size, 0xEE);
        reader.setOffset(c.offset);
        // 99 is no expected count, so a read that forgets to set it fails, even the one that
        // delivers nothing. A short read still returns 0: at 8990 just 9000 - 8990 = 10 bytes
        // remain, and the count alone tells.
        u32 count = 99;
        EXPECT_EQ(reader.read(out.data(), c.size, &count), 0);
        ASSERT_EQ(count, c.expected) << c.offset;
        EXPECT_EQ(std::memcmp(out.data(), data.data() + c.offset, count), 0) << c.offset;
    }
}

// Each test gets a newly initialized manager with two slots. The tests rely on this when they
// expect the first resource to be number 1 and the second number 2, and some leave resources
// loaded for TearDown.
class SoundResources : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(wqInitializeSoundResource(2), 0); }
    void TearDown() override { wqTerminateSoundResource(); }
};

TEST_F(SoundResources, LoadAndStreamFromMemoryWithHandles) {
    const auto image = srb0Write({{kFormatPcm, 0, 22050, 16, ramp(400)}}, {{0, 0, 100}, {0, 100, 300}});
    SoundResource* from_memory = wqLoadSoundResourceBuffer(image.data(), static_cast<u32>(image.size()), 0);
    ASSERT_NE(from_memory, nullptr);
    EXPECT_EQ(wqGetSegmentCount(from_memory), 2u);
    // The upper half of a handle is 0x8000 with the resource number, the lower half the segment
    // index: resource 1, segment 1 is 0x80010001. The set top bit keeps a valid handle apart from
    // 0, the answer for a bad index or a null resource.
    EXPECT_EQ(wqGetSegment(from_memory, 1), ((0x8000u | 1u) << 16) | 1u);
    EXPECT_EQ(wqGetSegment(from_memory, 2), 0u);
    EXPECT_EQ(wqGetSegment(nullptr, 0), 0u);

    // Files are read through the kernel (the Wine test); an image streams the same way.
    const u32 size = static_cast<u32>(image.size());
    SoundResource* streamed = wqLoadSoundResourceBuffer(image.data(), size, WQ_SND_LOAD_STREAM);
    ASSERT_NE(streamed, nullptr);
    EXPECT_EQ(wqLoadSoundResourceBuffer(image.data(), size, 0), nullptr) << "only two resources";
    // Index 5 does not exist; its place in the list becomes 0 while the other handles are still
    // filled in.
    const u32 indices[3] = {1, 0, 5};
    u32 handles[3] = {};
    wqGetSegmentList(streamed, indices, handles, 3);
    EXPECT_EQ(handles[0], ((0x8000u | 2u) << 16) | 1u);
    EXPECT_EQ(handles[1], (0x8000u | 2u) << 16);
    EXPECT_EQ(handles[2], 0u);
    // Streamed data are read from the kept source.
    u8 buffer[64] = {};
    // Offsets count from the start of the segment. Segment 1 begins at wave byte 100, so offset 10
    // must bring the ramp from byte 110 on.
    EXPECT_EQ(soundReadSegment(2, 1, 10, buffer, 64), 64u);
    EXPECT_EQ(std::memcmp(buffer, ramp(400).data() + 110, 64), 0);
    // The segment is 300 bytes long, so from 290 just 10 of the 64 requested bytes are left, and
    // the count says so.
    EXPECT_EQ(soundReadSegment(2, 1, 290, buffer, 64), 10u);
    EXPECT_EQ(soundReadSegment(1, 0, 0, buffer, 64), 64u);
    wqReleaseSoundResource(streamed);
    EXPECT_EQ(wqGetSegmentCount(streamed), 0u);
    EXPECT_EQ(soundFindBank(2), nullptr);
    // Resource 1 is still held, so this load can succeed only if the release gave back the second
    // slot.
    SoundResource* again = wqLoadSoundResourceBuffer(image.data(), size, 0);
    EXPECT_NE(again, nullptr);
}

TEST_F(SoundResources, FilesStayOpenOnlyWhileStreamed) {
    const auto image = srb0Write({{kFormatPcm, 0, 22050, 16, ramp(400)}}, {{0, 0, 100}, {0, 100, 300}});
    g_files = {{"bank.srb", image}, {"short.srb", std::vector<u8>(image.begin(), image.begin() + 31)}};
    EXPECT_EQ(wqLoadSoundResource("missing.srb", 0), nullptr);
    EXPECT_EQ(wqLoadSoundResource("short.srb", 0), nullptr);
    EXPECT_EQ(g_open_files, 0) << "a failed load closes its file";

    SoundResource* streamed = wqLoadSoundResource("bank.srb", WQ_SND_LOAD_STREAM);
    ASSERT_NE(streamed, nullptr) << "the failed loads gave their slots back";
    EXPECT_EQ(g_open_files, 1);
    u8 buffer[64] = {};
    EXPECT_EQ(soundReadSegment(1, 1, 10, buffer, 64), 64u);
    EXPECT_EQ(std::memcmp(buffer, ramp(400).data() + 110, 64), 0);
    SoundResource* loaded = wqLoadSoundResource("bank.srb", 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(g_open_files, 1) << "a loaded bank closes its file";
    EXPECT_EQ(soundReadSegment(2, 1, 290, buffer, 64), 10u);
    wqReleaseSoundResource(streamed);
    EXPECT_EQ(g_open_files, 0);
    g_files.clear();
}

// The voices of a streamed bank read its one file from several threads at once (the source
// worker, the decode worker, a stream's first chunks on the caller's thread); every read
// must bring its own segment's bytes, whatever the other threads read meanwhile.
TEST_F(SoundResources, StreamedReadsFromSeveralThreadsKeepTheirOffsets) {
    std::vector<u8> data(3 * 4096);
    u32 seed = 12345;
    // A generator with a fixed seed gives the same bytes on each run. ramp would not do here: its
    // pattern repeats every 256 bytes and the segments lie 4096 = 16 * 256 apart, so bytes from
    // another segment at the same offset would compare equal.
    for (u8& b : data) b = static_cast<u8>((seed = seed * 1103515245u + 12345u) >> 24);
    g_files = {{"bank.srb", srb0Write({{kFormatPcm, 0, 22050, 16, data}}, {{0, 0, 4096}, {0, 4096, 4096}, {0, 8192, 4096}})}};
    ASSERT_NE(wqLoadSoundResource("bank.srb", WQ_SND_LOAD_STREAM), nullptr);
    constexpr u32 kThreads = 3, kReads = 4000, kSize = 64;
    // Each thread writes its own element, and the main thread reads them after the joins, so the
    // counters need no lock.
    u32 wrong[kThreads] = {};
    std::vector<std::thread> readers;
    for (u32 t = 0; t < kThreads; ++t)
        readers.emplace_back([&, t] {
            u8 buffer[kSize];
            for (u32 i = 0; i < kReads; ++i) {
                // The remainder keeps offset in 0..4031, so all 64 bytes stay inside the 4096-byte
                // segment. For t = 1 and i = 42 it is (4074 + 31) % 4032 = 73. The steps of 97
                // differ from the read size, so a read that merely carried on from the last
                // position would bring wrong bytes.
                const u32 offset = (i * 97 + t * 31) % (4096 - kSize);
                if (soundReadSegment(1, t, offset, buffer, kSize) != kSize ||
                    std::memcmp(buffer, data.data() + t * 4096 + offset, kSize) != 0)
                    ++wrong[t];
            }
        });
    for (auto& r : readers) r.join();
    for (u32 t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[t], 0u) << "segment " << t;
    g_files.clear();
}

TEST_F(SoundResources, RefusesBadCallsAndBadBanks) {
    const u8 junk[40] = {'S', 'R', 'B', '1'};
    EXPECT_EQ(wqLoadSoundResourceBuffer(junk, sizeof junk, 0), nullptr);
    EXPECT_EQ(wqLoadSoundResourceBuffer(nullptr, 40, 0), nullptr);
    EXPECT_EQ(wqLoadSoundResourceBuffer(junk, 0, 0), nullptr);
    EXPECT_EQ(wqLoadSoundResource(nullptr, 0), nullptr);
    wqReleaseSoundResource(nullptr);
    wqReleaseSoundResource(reinterpret_cast<SoundResource*>(const_cast<u8*>(junk)));  // not a resource: ignored
    // The failed loads gave their slots back.
    const auto image = srb0Write({{kFormatPcm, 0, 8000, 8, ramp(8)}}, {{0, 0, 8}});
    // Both loads need a slot. If any of the four failed loads above had kept one, at least one of
    // these would return null.
    EXPECT_NE(wqLoadSoundResourceBuffer(image.data(), static_cast<u32>(image.size()), 0), nullptr);
    EXPECT_NE(wqLoadSoundResourceBuffer(image.data(), static_cast<u32>(image.size()), 0), nullptr);
}

}  // namespace
