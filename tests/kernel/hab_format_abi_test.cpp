// The HAB0 format checks: header fields against each other in 64-bit arithmetic, directory
// preparation (compact entries, name bounds, item bounds, order, lower case), name search
// and the item seek rule.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../tools/fixtures/hab_writer.h"
#include "hab_format.h"
#include "wq_kernel.h"

namespace {

using Bytes = std::vector<u8>;
using wqfix::putLe16;
using wqfix::putLe32;

Bytes twoItems(const wqfix::HabWriteOptions& options = {}) {
    return wqfix::writeHab({{"b.bin", wqfix::bytesOf("BB")}, {"a.bin", wqfix::bytesOf("AAA")}}, options);
}

struct HeaderCase {
    const char* what;
    bool long_header;
    void (*damage)(Bytes&);
    s32 expected;
};

const HeaderCase kHeaderCases[] = {
    {"a good 32-byte header", false, [](Bytes&) {}, WQ_OK},
    {"a good 48-byte header", true, [](Bytes&) {}, WQ_OK},
    {"wrong magic", false, [](Bytes& b) { b[3] = '1'; }, WQ_ERR_NOT_ARCHIVE},
    {"header length 40", false, [](Bytes& b) { putLe16(b, 16, 24); }, WQ_ERR_NOT_ARCHIVE},
    {"entry size 11", false, [](Bytes& b) { putLe16(b, 22, 11); }, WQ_ERR_NOT_ARCHIVE},
    {"n * e + t beyond 32 bits", false,
     [](Bytes& b) { putLe16(b, 20, 0xFFFF); putLe16(b, 22, 0xFFFF); putLe32(b, 24, 0xFFFFFFFF); }, WQ_ERR_NOT_ARCHIVE},
    {"total size below header and directory", false, [](Bytes& b) { putLe32(b, 8, 40); }, WQ_ERR_NOT_ARCHIVE},
    {"name table past the total size", false, [](Bytes& b) { putLe32(b, 24, 0x10000); }, WQ_ERR_NOT_ARCHIVE},
    {"packed flag on a 32-byte header", false, [](Bytes& b) { b[18] |= 8; }, WQ_ERR_NOT_ARCHIVE},
    {"packed size past the total size", true, [](Bytes& b) { b[18] |= 8; putLe32(b, 32, 0x7FFFFFFF); }, WQ_ERR_NOT_ARCHIVE},
    {"data start inside the directory", true, [](Bytes& b) { putLe32(b, 36, 50); }, WQ_ERR_NOT_ARCHIVE},
    {"data start past the total size", true, [](Bytes& b) { putLe32(b, 36, 0x10000); }, WQ_ERR_NOT_ARCHIVE},
};

TEST(HabLayout, HeaderFieldsAreCheckedAgainstEachOther) {
    for (const auto& c : kHeaderCases) {
        wqfix::HabWriteOptions options;
        options.long_header = c.long_header;
        Bytes archive = twoItems(options);
        c.damage(archive);
        HabLayout layout;
        EXPECT_EQ(habReadLayout(archive.data(), u32(archive.size()), &layout), c.expected) << c.what;
    }
}

TEST(HabLayout, FieldsOfAGoodHeader) {
    HabLayout layout;
    const Bytes short_header = twoItems();
    ASSERT_EQ(habReadLayout(short_header.data(), 32, &layout), WQ_OK);
    EXPECT_EQ(layout.header_length, 32u);
    EXPECT_EQ(layout.count, 2u);
    EXPECT_EQ(layout.directory_size, 2 * 12 + 12u);      // two entries, "b.bin\0a.bin\0"
    EXPECT_EQ(layout.data_start, 32 + 36u);              // right behind the unpacked directory
    EXPECT_EQ(layout.total_size, short_header.size());

    wqfix::HabWriteOptions packed;
    packed.packed = true;
    const Bytes long_header = twoItems(packed);
    ASSERT_EQ(habReadLayout(long_header.data(), u32(long_header.size()), &layout), WQ_OK);
    EXPECT_EQ(layout.header_length, 48u);
    EXPECT_EQ(layout.directory_size, 36u);
    EXPECT_EQ(layout.data_start, 48 + layout.stored_directory_size);

    // Fewer bytes than the header needs: a short read, not damage.
    EXPECT_EQ(habReadLayout(long_header.data(), 40, &layout), WQ_ERR_SHORT_ARCHIVE);
    EXPECT_EQ(habReadLayout(long_header.data(), 20, &layout), WQ_ERR_SHORT_ARCHIVE);
}

// A streamed archive is read where it lies: the bytes really there bound it, and the
// total-size field (which only sizes a whole load) may say anything.
TEST(HabLayout, AStreamedArchiveIsBoundedByItsExtentNotItsTotalSizeField) {
    struct Case { const char* what; u32 total_field; s64 extent_change; s32 expected; };
    const Case cases[] = {
        {"total size 0", 0, 0, WQ_OK},
        {"total size below the directory", 40, 0, WQ_OK},
        {"total size beyond the file", 0xFFFFFFFF, 0, WQ_OK},
        {"extent ends inside the directory", 0, -40, WQ_ERR_NOT_ARCHIVE},
    };
    for (const auto& c : cases) {
        wqfix::HabWriteOptions options;
        options.long_header = true;
        Bytes archive = twoItems(options);
        putLe32(archive, 8, c.total_field);
        HabLayout layout;
        const u64 extent = u64(s64(archive.size()) + c.extent_change);
        EXPECT_EQ(habReadStreamedLayout(archive.data(), u32(archive.size()), extent, &layout), c.expected) << c.what;
        if (c.expected == WQ_OK) {
            EXPECT_EQ(layout.extent, archive.size()) << c.what;
        }
    }
    Bytes archive = twoItems();
    putLe32(archive, 8, 40);
    HabLayout layout;
    EXPECT_EQ(habReadLayout(archive.data(), u32(archive.size()), &layout), WQ_ERR_NOT_ARCHIVE) << "a whole load trusts it";
}

// The raw directory of an archive written by the fixture writer, ready for preparation.
struct RawDirectory {
    Bytes archive;
    HabLayout layout;
    std::vector<u32> storage;  // 4-byte aligned copy of the directory bytes
    u8* raw() { return reinterpret_cast<u8*>(storage.data()); }
    explicit RawDirectory(Bytes bytes) : archive(std::move(bytes)) {
        EXPECT_EQ(habReadLayout(archive.data(), u32(archive.size()), &layout), WQ_OK);
        storage.resize(layout.directory_size / 4 + 1);
        std::memcpy(raw(), archive.data() + layout.header_length, layout.directory_size);
    }
};

std::vector<std::string> namesInOrder(const HabDirectory& d) {
    std::vector<std::string> names;
    for (u32 i = 0; i < d.count; ++i) names.emplace_back(habEntryName(d, i));
    return names;
}

TEST(HabDirectoryPreparation, NameOrderIsUnsignedBytesShorterFirst) {
    wqfix::HabWriteOptions wide;
    wide.entry_size = 20;  // bytes past the first 12 of an entry are skipped
    RawDirectory d(wqfix::writeHab({{"b.bin", {1}}, {"\xE0x", {2}}, {"ab", {3}}, {"a.bin", {4}}, {"abc", {5}}}, wide));
    HabDirectory directory;
    ASSERT_EQ(habPrepareDirectory(d.raw(), d.layout, false, &directory), WQ_OK);
    EXPECT_EQ(namesInOrder(directory), (std::vector<std::string>{"a.bin", "ab", "abc", "b.bin", "\xE0x"}));
    EXPECT_EQ(directory.entries[0].size, 1u);
    EXPECT_EQ(directory.entries[0].data_offset, 3u);  // a.bin follows b.bin, \xE0x and ab in the data
    for (const char* name : {"a.bin", "ab", "abc", "b.bin", "\xE0x"}) EXPECT_GE(habFindName(directory, name), 0) << name;
    EXPECT_EQ(habFindName(directory, "a"), -1);
    EXPECT_EQ(habFindName(directory, "A.BIN"), -1);  // no lower-case flag: case matters
}

TEST(HabDirectoryPreparation, LowerCaseFlagLowersTableAndSearch) {
    wqfix::HabWriteOptions lower;
    lower.lower_case_flag = true;
    RawDirectory d(wqfix::writeHab({{"Tex/B.BMR", {1}}, {"tex/a.bmr", {2}}}, lower));
    HabDirectory directory;
    ASSERT_EQ(habPrepareDirectory(d.raw(), d.layout, false, &directory), WQ_OK);
    EXPECT_EQ(namesInOrder(directory), (std::vector<std::string>{"tex/a.bmr", "tex/b.bmr"}));
    EXPECT_EQ(habFindName(directory, "TEX/A.BMR"), 0);
    EXPECT_EQ(habFindName(directory, "Tex/b.Bmr"), 1);
    EXPECT_EQ(habFindName(directory, std::string(1025, 'A').c_str()), -1);  // longer than any lowered key
}

TEST(HabDirectoryPreparation, IndexAccessSortsADataOrderDirectoryByOffset) {
    wqfix::HabWriteOptions data_order;
    data_order.data_order_flag = true;
    RawDirectory d(wqfix::writeHab({{"z", {1, 1}}, {"y", {2}}, {"x", {3, 3, 3}}}, data_order));
    // Store the entries backwards, as a writer in another order might.
    HabEntryRecord e[3];
    std::memcpy(e, d.raw(), sizeof e);
    std::swap(e[0], e[2]);
    std::memcpy(d.raw(), e, sizeof e);
    HabDirectory directory;
    ASSERT_EQ(habPrepareDirectory(d.raw(), d.layout, true, &directory), WQ_OK);
    EXPECT_EQ(directory.entries[0].data_offset, 0u);
    EXPECT_EQ(directory.entries[1].data_offset, 2u);
    EXPECT_EQ(directory.entries[2].data_offset, 3u);
    EXPECT_EQ(directory.entries[2].size, 3u);
}

struct DirectoryDamage {
    const char* what;
    u32 entry;
    u32 field;   // 0 name offset, 1 data offset, 2 size
    u32 value;
};

TEST(HabDirectoryPreparation, ItemsOutsideTheArchiveAreDamage) {
    const DirectoryDamage cases[] = {
        {"item one byte past the archive", 1, 2, 4},
        {"offset plus size wrapping in 32 bits", 0, 1, 0xFFFFFFFF},
        {"size alone past the archive", 0, 2, 0x80000000},
    };
    for (const auto& c : cases) {
        RawDirectory d(twoItems());
        u8* at = d.raw() + c.entry * 12 + c.field * 4;
        for (int i = 0; i < 4; ++i) at[i] = u8(c.value >> (8 * i));
        HabDirectory directory;
        EXPECT_EQ(habPrepareDirectory(d.raw(), d.layout, false, &directory), WQ_ERR_NOT_ARCHIVE) << c.what;
        EXPECT_EQ(habPrepareDirectory(d.raw(), d.layout, true, &directory), WQ_ERR_NOT_ARCHIVE) << c.what;
    }
}

// A name that does not lie inside the table costs only that item its name: it is listed
// first, never found, and the other names work. Index access never reads a name.
TEST(HabDirectoryPreparation, ANameOutsideTheTableLeavesOnlyThatItemUnnamed) {
    // twoItems stores b.bin (offset 0) then a.bin (offset 6); the table is 12 bytes.
    struct Case { const char* what; void (*damage)(u8* raw, const HabLayout&); };
    const Case cases[] = {
        {"name offset at the table's size", [](u8* raw, const HabLayout&) { raw[12] = 12; }},
        {"name offset far beyond", [](u8* raw, const HabLayout&) { raw[12] = 0xF0; raw[13] = raw[14] = raw[15] = 0xFF; }},
        {"name runs to the table's end unterminated",
         [](u8* raw, const HabLayout& l) { raw[l.directory_size - 1] = 'x'; }},
    };
    for (const auto& c : cases) {
        RawDirectory d(twoItems());
        c.damage(d.raw(), d.layout);
        HabDirectory directory;
        ASSERT_EQ(habPrepareDirectory(d.raw(), d.layout, false, &directory), WQ_OK) << c.what;
        EXPECT_EQ(habEntryName(directory, 0), nullptr) << c.what;
        EXPECT_EQ(directory.entries[0].size, 3u) << c.what << ": a.bin's item, unnamed";
        EXPECT_STREQ(habEntryName(directory, 1), "b.bin") << c.what;
        EXPECT_EQ(habFindName(directory, "b.bin"), 1) << c.what;
        EXPECT_EQ(habFindName(directory, "a.bin"), -1) << c.what;
        EXPECT_EQ(habFindName(directory, ""), -1) << c.what;
    }

    // A table with no name in it at all: every item is unnamed; by index all are there.
    RawDirectory d(twoItems());
    std::memset(d.raw() + 24, 'z', 12);
    HabDirectory directory;
    ASSERT_EQ(habPrepareDirectory(d.raw(), d.layout, false, &directory), WQ_OK);
    EXPECT_EQ(habEntryName(directory, 0), nullptr);
    EXPECT_EQ(habEntryName(directory, 1), nullptr);
    EXPECT_EQ(habFindName(directory, "zzzzzz"), -1);
    RawDirectory by_index(twoItems());
    std::memset(by_index.raw() + 24, 'z', 12);
    ASSERT_EQ(habPrepareDirectory(by_index.raw(), by_index.layout, true, &directory), WQ_OK);
    EXPECT_EQ(directory.count, 2u);
}

struct SeekCase { s32 offset; u32 origin; s64 expected; };

TEST(HabSeekRule, PositionStaysWithinTheItem) {
    // A 3-byte item read up to position 1.
    const SeekCase cases[] = {
        {2, 0, 2}, {-1, 0, 0}, {9, 0, 3},          // from the start, clamped to 0..size
        {1, 1, 2}, {-4, 1, 0}, {5, 1, 3},          // from here
        {-5, 2, 0}, {-1, 2, 2}, {0, 2, 3}, {4, 2, 3},  // from the end; forward stays at the end
        {0, 3, WQ_ERR_NULL_ARGUMENT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(habSeekPosition(3, 1, c.offset, c.origin), c.expected) << c.offset << "," << c.origin;
}

}  // namespace
