// Strings, trace, memory dump, banners, the frame-period rule and the registration tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "banner.h"
#include "frame_period.h"
#include "kernel_internal.h"

namespace {

// A global because the trace hook is a plain function that takes only the text; each element holds
// what one call delivered.
std::vector<std::string> g_traced;
void captureTrace(const char* text) { g_traced.emplace_back(text); }

// Clears the list before installing the hook, so a test sees only its own output, and unhooks on
// scope exit. Captures must not nest: the inner destructor would leave the outer one without a
// hook.
struct TraceCapture {
    TraceCapture() {
        g_traced.clear();
        wqSetTraceProc(captureTrace);
    }
    ~TraceCapture() { wqSetTraceProc(nullptr); }
    // Lets a test compare the whole output without depending on how it was split into calls.
    std::string joined() const {
        std::string all;
        for (const auto& t : g_traced) all += t;
        return all;
    }
};

TEST(KernelStrings, CopyNeverWritesPastTheGivenSize) {
    // The result is the length of the whole string, start index included: with size 8 and start 6,
    // one character fits at 6, the terminator takes 7, and the result is 7.
    struct CopyCase { u32 size, start; const char* source; const char* expected; u32 result; };
    const CopyCase cases[] = {
        {8, 0, "abc", "abc", 3},
        {4, 0, "abcdef", "abc", 3},     // cut to leave room for the terminator
        {8, 2, "xyz", "..xyz", 5},      // appended at the start index
        {8, 6, "xyz", "......x", 7},
        {1, 0, "abc", "", 0},
    };
    for (const auto& c : cases) {
        char buffer[16];
        // The dots serve twice: as the existing text before the start index, and as guard bytes
        // that reveal a write at or beyond the size.
        std::memset(buffer, '.', sizeof buffer);
        EXPECT_EQ(wqCopyString(buffer, c.size, c.start, c.source), c.result) << c.source << " " << c.size;
        EXPECT_STREQ(buffer, c.expected);
        for (u32 i = c.size; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], '.') << "byte " << i << " written";
    }
    // With size 0 there is no room even for the terminator, so the byte must stay as it was.
    char untouched = '.';
    EXPECT_EQ(wqCopyString(&untouched, 0, 0, "abc"), 0u);
    EXPECT_EQ(untouched, '.');
}

TEST(KernelStrings, CompareGivesTheSignedByteDifference) {
    EXPECT_EQ(wqCompareString("abc", "abc"), 0);
    EXPECT_EQ(wqCompareString("abd", "abc"), 1);
    // The shorter string's terminator takes part in the comparison: 0 - 'c'.
    EXPECT_EQ(wqCompareString("ab", "abc"), -'c');
    // Bytes compare as signed: a Shift-JIS lead byte sorts before ASCII.
    EXPECT_LT(wqCompareString("\x82\xa0", "a"), 0);
    EXPECT_EQ(wqGetStringLength("\x82\xa0xyz"), 5u);
    EXPECT_EQ(wqGetStringLength(nullptr), 0u);
}

TEST(KernelTrace, CutsLongTextAt1023Characters) {
    TraceCapture capture;
    const std::string text(2000, 'x');
    wqTrace("%s", text.c_str());
    // One call only: the excess is dropped, not sent on as a second piece.
    ASSERT_EQ(g_traced.size(), 1u);
    EXPECT_EQ(g_traced[0].size(), 1023u);
}

TEST(KernelTrace, AssertAndBannerTexts) {
    TraceCapture capture;
    wqAssertFailed("draw.cpp", 42);
    wqOutputLibraryVersion("Mathematics", 18, 0, 2, 2);
    ASSERT_EQ(g_traced.size(), 3u);
    EXPECT_EQ(g_traced[0], "Assert Failed [draw.cpp(42)]\n");
    // The last two arguments lead the printed version: 18, 0, 2, 2 becomes 2.2.18.0.
    EXPECT_EQ(g_traced[1], "WQL Mathematics Library 2.2.18.0\n");
    // Searching backwards from position 0 can match only there, so this is a starts-with test.
    EXPECT_EQ(g_traced[2].rfind("    ", 0), 0u);
    EXPECT_EQ(g_traced[2].back(), '\n');
}

TEST(KernelTrace, DumpMemoryPrintsFullAndShortRunsThenTheRuler) {
    TraceCapture capture;
    unsigned char bytes[20];
    for (int i = 0; i < 20; ++i) bytes[i] = static_cast<unsigned char>('A' + i);
    // An unprintable byte: 07 in the hex column, a dot in the text column.
    bytes[1] = 0x07;
    wqDumpMemory(bytes, 20);
    // The text column starts at offset 48 in both rows. Four cells take 11 characters, so 37
    // blanks must follow: substr(1) leaves 36 and " QRST" brings the last.
    const std::string expected =
        "41 07 43 44 45 46 47 48 49 4a 4b 4c 4d 4e 4f 50 A.CDEFGHIJKLMNOP\n"
        "51 52 53 54" + std::string(12 * 3 + 1, ' ').substr(1) + " QRST\n" +
        std::string(64, '-') + "\n";
    EXPECT_EQ(capture.joined(), expected);
    g_traced.clear();
    wqDumpMemory(bytes, 0);
    EXPECT_EQ(capture.joined(), std::string(64, '-') + "\n");
}

TEST(FramePeriod, StartsOnceTheCountReachesTheTargetAcrossTheWrap) {
    struct PeriodCase { u32 count, start, wait; bool started; };
    // Each row agrees with count - start >= wait in unsigned 32-bit arithmetic: 0 - 0xFFFFFFFF is
    // 1, enough for a wait of 1 but not of 2. Comparing count with start + wait would fail at
    // 0xFFFFFFFF, where the target wraps to 0 and the period would seem started at once.
    const PeriodCase cases[] = {
        {10, 10, 1, false}, {11, 10, 1, true}, {12, 10, 1, true},
        {10, 10, 0, true},                                   // no wait: always started
        {5, 10, 1, true},                                    // the count wrapped since the start
        {0xFFFFFFFFu, 0xFFFFFFFFu, 1, false},                // the target wraps to 0
        {0, 0xFFFFFFFFu, 1, true},
        {0xFFFFFFFEu, 0xFFFFFFFFu, 2, true},                 // below the start: wrapped right round
        {0, 0xFFFFFFFFu, 2, false}, {1, 0xFFFFFFFFu, 2, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(framePeriodStarted(c.count, c.start, c.wait), c.started) << c.count << " " << c.start << " " << c.wait;
}

TEST(RegistrationTables, FillUpAndGiveSlotsBack) {
    int dummy = 0;
    std::vector<IdleHandlerSlot*> idle;
    for (;;) {
        IdleHandlerSlot* slot = wqAddIdleHandler(&dummy, nullptr);
        if (!slot) break;
        idle.push_back(slot);
    }
    EXPECT_EQ(idle.size(), 32u);
    EXPECT_EQ(wqAddIdleHandler(nullptr, nullptr), nullptr);
    EXPECT_EQ(wqRemoveIdleHandler(idle[5]), idle[5]);
    EXPECT_EQ(idle[5]->function, nullptr);
    // Slot 5 is the only free one in a full table, so the new handler must land there.
    EXPECT_EQ(wqAddIdleHandler(&dummy, &dummy), idle[5]);
    EXPECT_EQ(wqRemoveIdleHandler(nullptr), nullptr);
    IdleHandlerSlot foreign{};
    EXPECT_EQ(wqRemoveIdleHandler(&foreign), nullptr);
    // The table outlives the test, so its slots are given back for whatever registers next.
    for (auto* slot : idle) wqRemoveIdleHandler(slot);

    std::vector<VblankHandlerSlot*> vblank;
    while (VblankHandlerSlot* slot = wqAddVblankHandler(&dummy, nullptr)) vblank.push_back(slot);
    EXPECT_EQ(vblank.size(), 8u);
    for (auto* slot : vblank) EXPECT_EQ(wqRemoveVblankHandler(slot), slot);

    // Success is 0 here and a full table gives an error code, where the other two tables return a
    // slot or null.
    int added = 0;
    while (wqAddEventCallback(&dummy) == 0) ++added;
    EXPECT_EQ(added, 32);
    EXPECT_EQ(wqAddEventCallback(&dummy), WQ_ERR_CALLBACK_TABLE_FULL);
}

// A version resource as a module carries it: header, "VS_VERSION_INFO" in UTF-16, padding,
// then the fixed information.
std::vector<u8> versionResource(u32 file_ms, u32 file_ls, u32 product_ms, u32 product_ls) {
    // Offsets: 6 header bytes, 30 for the 15 UTF-16 characters and 2 for the terminator make 38;
    // padding to a multiple of 4 puts the signature at 40.
    std::vector<u8> data(6, 0);
    for (char c : std::string("VS_VERSION_INFO")) { data.push_back(static_cast<u8>(c)); data.push_back(0); }
    data.push_back(0); data.push_back(0);
    while (data.size() % 4) data.push_back(0);
    auto put = [&data](u32 v) { for (int i = 0; i < 4; ++i) data.push_back(static_cast<u8>(v >> (8 * i))); };
    put(0xFEEF04BD); put(0x00010000); put(file_ms); put(file_ls); put(product_ms); put(product_ls);
    return data;
}

TEST(VersionResource, ReadsFileAndProductVersions) {
    const auto data = versionResource(0x00020002, 0x00120003, 0x00020001, 0x00050000);
    VersionBlock v{};
    ASSERT_TRUE(parseVersionResource(data.data(), static_cast<u32>(data.size()), v));
    // Each 32-bit value gives two parts, high half first: 0x00120003 reads as 18, 3.
    EXPECT_EQ((std::vector<u16>{v.file, v.file + 4}), (std::vector<u16>{2, 2, 18, 3}));
    EXPECT_EQ((std::vector<u16>{v.product, v.product + 4}), (std::vector<u16>{2, 1, 5, 0}));
    // Cut anywhere before the end of the fixed part, or without the signature: refused.
    for (u32 size = 0; size < data.size(); ++size) EXPECT_FALSE(parseVersionResource(data.data(), size, v)) << size;
    auto bad = data;
    // Byte 40 is the signature's lowest byte, so one flipped bit spoils it while the size stays
    // right.
    bad[40] ^= 1;
    EXPECT_FALSE(parseVersionResource(bad.data(), static_cast<u32>(bad.size()), v));
}

}  // namespace
