// HAB archives through the kernel's archive exports, over files held in memory: every
// header and directory form, lower-case names, index access, children streamed and in
// memory, item streams, damaged archives, and the HAB device that serves mounted archives.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../tools/fixtures/hab_writer.h"
#include "../../tools/fixtures/memory_files.h"
#include "kernel_device.h"

namespace {

using Bytes = std::vector<u8>;
using wqfix::bytesOf;

// The byte at i is i * 7 + seed, cut to eight bits. With seed 3 the run starts 3, 10, 17, reaches
// 255 at index 36 and wraps to 6 at index 37. Since 7 is odd, the run repeats only after 256
// bytes, so a read that lands a few bytes off compares unequal.
Bytes pattern(u32 size, u32 seed) {
    Bytes b(size);
    for (u32 i = 0; i < size; ++i) b[i] = u8(i * 7 + seed);
    return b;
}

std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Gives each test counted kernel memory and files held in memory, and turns anything left open or
// allocated at the end into a failure. Tests therefore close what they open, and many leave the
// proof that a failed call cleaned up to TearDown.
class HabArchives : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter is static and outlives a test, so a leak in one test would otherwise be
        // charged to the next.
        wqfix::HeapBlocks::outstanding = 0;
        kernelSetMemoryHooks(&wqfix::HeapBlocks::hooks());
        habSetFileAccess(&wqfix::MemoryFiles::access());
        mountsResetForTest();
    }
    void TearDown() override {
        // The open counts are read before habResetForTest() so that they show what the test itself
        // left. These are EXPECT checks, not ASSERT, because the hooks below must be removed even
        // when one fails.
        EXPECT_EQ(wqGetOpenHabCount(), 0u) << "archives left open";
        EXPECT_EQ(wqGetOpenHabItemCount(), 0u) << "item streams left open";
        habResetForTest();
        mountsResetForTest();
        habSetFileAccess(nullptr);
        kernelSetMemoryHooks(nullptr);
        // Checked only after both resets, so memory that the kernel's own tables gave up there is
        // not counted as a leak.
        EXPECT_EQ(wqfix::HeapBlocks::outstanding, 0) << "kernel memory left behind";
        EXPECT_EQ(files().open_count, 0) << "archive files left open";
        files().clear();
    }
    // The same instance whose access functions SetUp hands to the kernel, so a file added here is
    // what wqOpenHab finds, and the counters read here are moved by the kernel's calls.
    static wqfix::MemoryFiles& files() { return wqfix::MemoryFiles::instance(); }

    // The item's bytes, or "error N"; a failure must leave both outputs cleared.
    static std::string load(HabArchive* archive, const char* name) {
        // The outputs start as a non-null pointer and 99, so the checks on failure prove that the
        // call cleared them and did not merely leave them alone.
        void* data = &data;
        u32 size = 99;
        const s32 result = wqLoadHabItem(archive, name, &data, &size);
        if (result < 0) {
            EXPECT_EQ(data, nullptr) << name;
            EXPECT_EQ(size, 0u) << name;
            return "error " + std::to_string(result);
        }
        // The bytes are copied into the string before the item's memory is released; the returned
        // text does not depend on the archive staying open.
        std::string bytes(static_cast<char*>(data), size);
        wqReleaseHabItem(data);
        return bytes;
    }

    // Holds index loads to the same contract as load(): the outputs start dirty, a failure must
    // clear them, and the result comes back as "error N" so that one comparison covers both
    // outcomes.
    static std::string loadByIndex(HabArchive* archive, u32 index) {
        void* data = &data;
        u32 size = 99;
        const s32 result = wqLoadHabItemByIndex(archive, index, &data, &size);
        if (result < 0) {
            EXPECT_EQ(data, nullptr);
            EXPECT_EQ(size, 0u);
            return "error " + std::to_string(result);
        }
        std::string bytes(static_cast<char*>(data), size);
        wqReleaseHabItem(data);
        return bytes;
    }
};

// One shape of archive for the writer. The entry size is the stride from one directory entry to
// the next, so a reader that assumed 12 would misread the second entry of the wider forms.
struct Form {
    const char* what;
    bool long_header;
    bool packed;
    u16 entry_size;
};

const Form kForms[] = {
    {"32-byte header", false, false, 12},
    {"48-byte header", true, false, 12},
    {"48-byte header, packed directory", true, true, 12},
    {"wide entries", false, false, 20},
    {"wide entries, packed directory", true, true, 16},
};

// The directory is stored unsorted (b, a, c); every item is found by name and read whole,
// streamed and loaded into memory, also one larger than the reader's 2048-byte buffer.
TEST_F(HabArchives, EveryHeaderAndDirectoryFormOpensStreamedAndWhole) {
    const Bytes big = pattern(5000, 3);
    for (const auto& form : kForms) {
        // The options are built anew for each form, so no setting carries over from the one
        // before.
        wqfix::HabWriteOptions o;
        o.long_header = form.long_header;
        o.packed = form.packed;
        o.entry_size = form.entry_size;
        files().add("arc.hab", wqfix::writeHab({{"b.bin", bytesOf("BB")}, {"a.bin", bytesOf("AAA")}, {"c.bin", big}}, o));
        for (u32 flags : {0u, u32(WQ_HAB_IN_MEMORY)}) {
            HabArchive* archive = wqOpenHab("arc.hab", flags);
            ASSERT_NE(archive, nullptr) << form.what << " flags " << flags;
            EXPECT_EQ(wqGetHabItemCount(archive), 3u);
            EXPECT_EQ(load(archive, "a.bin"), "AAA") << form.what;
            EXPECT_EQ(load(archive, "b.bin"), "BB") << form.what;
            EXPECT_EQ(load(archive, "c.bin"), text(big)) << form.what;
            // wqFindHabItem answers 1 or 0, not a result code, so a missing name is 0 here while
            // loading the same name is an error.
            EXPECT_EQ(wqFindHabItem(archive, "a.bin"), 1);
            EXPECT_EQ(wqFindHabItem(archive, "d.bin"), 0);
            EXPECT_EQ(load(archive, "d.bin"), "error -14");
            EXPECT_EQ(wqCloseHab(archive), WQ_OK);
        }
    }
    EXPECT_EQ(wqCloseHab(nullptr), WQ_ERR_BAD_HANDLE);
}

TEST_F(HabArchives, StreamedOpenReadsOnlyTheDirectoryAndItemsGoStraightToTheirMemory) {
    // The reference is kept so that the file's read counter can be compared after each step. The
    // 100000-byte item comes first and is far larger than the reader's buffer, so reading it
    // through that buffer would take many reads instead of one.
    auto& file = files().add("arc.hab", wqfix::writeHab({{"big", pattern(100000, 1)}, {"small", bytesOf("s")}}));
    HabArchive* archive = wqOpenHab("arc.hab", 0);
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(file.reads, 1u) << "header and directory come in one buffered read";
    EXPECT_EQ(load(archive, "big"), text(pattern(100000, 1)));
    EXPECT_EQ(file.reads, 2u) << "an item is one read into its own memory";
    wqCloseHab(archive);
}

TEST_F(HabArchives, LowerCaseNamesAreFoundInAnyCase) {
    // With the flag set, case must not matter on either side: a lower-case stored name is asked
    // for in capitals, and the mixed "Tex/B.BMR" in lower case.
    wqfix::HabWriteOptions lower;
    lower.lower_case_flag = true;
    files().add("arc.hab", wqfix::writeHab({{"tex/a.bmr", bytesOf("A")}, {"Tex/B.BMR", bytesOf("B")}}, lower));
    HabArchive* archive = wqOpenHab("arc.hab", 0);
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(load(archive, "TEX/A.BMR"), "A");
    EXPECT_EQ(load(archive, "tex/b.bmr"), "B");
    wqCloseHab(archive);
}

TEST_F(HabArchives, ItemsOfAnArchiveInMemoryAreServedInPlace) {
    files().add("arc.hab", wqfix::writeHab({{"one", bytesOf("111")}, {"two", bytesOf("22")}}));
    HabArchive* whole = wqOpenHab("arc.hab", WQ_HAB_IN_MEMORY);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(files().open_count, 0) << "the file closes once the archive is in memory";
    void* data = nullptr;
    u32 size = 0;
    // The pointer leads into the archive's own memory. It is not passed to wqReleaseHabItem, and
    // it must not be used once the archive is closed.
    ASSERT_EQ(wqGetHabItem(whole, "two", &data, &size), WQ_OK);
    EXPECT_EQ(std::string(static_cast<char*>(data), size), "22");

    HabArchive* streamed = wqOpenHab("arc.hab", 0);
    // Made dirty again, because the refusal must clear both outputs. A streamed archive has no
    // item bytes in memory to point at, so the item counts as absent for this call although it can
    // be loaded.
    data = &data;
    size = 9;
    EXPECT_EQ(wqGetHabItem(streamed, "two", &data, &size), WQ_ERR_NO_ITEM);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
    // The same call on the same streamed archive now reports the null argument and not the absent
    // item, so the argument check has to come first.
    EXPECT_EQ(wqGetHabItem(streamed, "two", nullptr, &size), WQ_ERR_NULL_ARGUMENT);
    wqCloseHab(streamed);
    wqCloseHab(whole);
    // The closed handle is passed on purpose. The kernel has to recognise it as stale before using
    // anything the archive held.
    EXPECT_EQ(wqGetHabItem(whole, "two", &data, &size), WQ_ERR_BAD_HANDLE);
}

TEST_F(HabArchives, IndexAccessServesItemsInDataOrderAndRefusesNames) {
    // The names z, a, m are written out of alphabetical order. Index 0 must give "first", the data
    // of z; a directory sorted by name would put a there and give "second".
    wqfix::HabWriteOptions data_order;
    data_order.data_order_flag = true;
    files().add("idx.hab",
                wqfix::writeHab({{"z", bytesOf("first")}, {"a", bytesOf("second")}, {"m", bytesOf("third")}}, data_order));
    for (u32 flags : {u32(WQ_HAB_BY_INDEX), u32(WQ_HAB_BY_INDEX | WQ_HAB_IN_MEMORY)}) {
        HabArchive* archive = wqOpenHab("idx.hab", flags);
        ASSERT_NE(archive, nullptr);
        EXPECT_EQ(loadByIndex(archive, 0), "first");
        EXPECT_EQ(loadByIndex(archive, 2), "third");
        // Three items make 2 the last index, so 3 is the first one out of range.
        EXPECT_EQ(loadByIndex(archive, 3), "error -14");
        // Access of the wrong kind has its own error, -6, distinct from the -14 of an index out of
        // range, even though the file does hold an item called a. The calls that return no code
        // answer 0 or null.
        EXPECT_EQ(load(archive, "a"), "error -6");
        EXPECT_EQ(wqFindHabItem(archive, "a"), 0);
        EXPECT_EQ(wqOpenHabItem(archive, "a"), nullptr);
        HabItem* item = wqOpenHabItemByIndex(archive, 1);
        ASSERT_NE(item, nullptr);
        char buffer[16] = {};
        u32 count = 0;
        EXPECT_EQ(wqReadHabItem(item, buffer, sizeof buffer, &count), WQ_OK);
        EXPECT_EQ(std::string(buffer, count), "second");
        wqCloseHabItem(item);
        void* data = nullptr;
        u32 size = 0;
        // Index access follows the same rule as access by name: a pointer in place exists only
        // when the archive is in memory.
        EXPECT_EQ(wqGetHabItemByIndex(archive, 1, &data, &size), (flags & WQ_HAB_IN_MEMORY) ? s32(WQ_OK) : WQ_ERR_NO_ITEM);
        wqCloseHab(archive);
    }
    // The same file opened without the flag refuses indexes. The kind of access is chosen by the
    // flags at open, not by how the file was written.
    HabArchive* by_name = wqOpenHab("idx.hab", 0);
    EXPECT_EQ(loadByIndex(by_name, 0), "error -6");
    EXPECT_EQ(wqOpenHabItemByIndex(by_name, 0), nullptr);
    EXPECT_EQ(wqOpenChildHabByIndex(by_name, 0, 0), nullptr);
    wqCloseHab(by_name);
}

// root.hab holds child.hab (which holds grand.hab) and a plain item.
Bytes nestedArchive() {
    // Only the middle archive gets the lower-case option and only the outer one a packed
    // directory, so a child that took over its parent's settings would fail to open or miss its
    // names.
    wqfix::HabWriteOptions lower;
    lower.lower_case_flag = true;
    const Bytes grand = wqfix::writeHab({{"deep.txt", bytesOf("deep")}});
    const Bytes child =
        wqfix::writeHab({{"Y.TXT", bytesOf("why")}, {"x.txt", bytesOf("hello")}, {"grand.hab", grand}}, lower);
    wqfix::HabWriteOptions packed;
    packed.packed = true;
    return wqfix::writeHab({{"plain.txt", bytesOf("plain")}, {"child.hab", child}}, packed);
}

TEST_F(HabArchives, ChildrenOpenStreamedOrInMemoryAtAnyDepth) {
    files().add("root.hab", nestedArchive());
    for (u32 root_flags : {0u, u32(WQ_HAB_IN_MEMORY)}) {
        HabArchive* root = wqOpenHab("root.hab", root_flags);
        ASSERT_NE(root, nullptr);
        // Together with the outer loop this runs all four pairs of streamed and in-memory parent
        // and child.
        for (u32 child_flags : {0u, u32(WQ_HAB_IN_MEMORY)}) {
            HabArchive* child = wqOpenChildHab(root, "child.hab", child_flags);
            ASSERT_NE(child, nullptr) << root_flags << "/" << child_flags;
            EXPECT_EQ(load(child, "x.txt"), "hello");
            EXPECT_EQ(load(child, "y.txt"), "why");
            // The grandchild never asks for memory itself, so whether its items can be served in
            // place depends on its ancestors alone. With flags 0 and 0 the wqGetHabItem below
            // fails; with either ancestor in memory it succeeds.
            HabArchive* grand = wqOpenChildHab(child, "grand.hab", 0);
            ASSERT_NE(grand, nullptr);
            EXPECT_EQ(load(grand, "deep.txt"), "deep");
            void* data = nullptr;
            u32 size = 0;
            const bool in_memory = root_flags || child_flags;  // a child of an archive in memory is in memory
            EXPECT_EQ(wqGetHabItem(grand, "deep.txt", &data, &size), in_memory ? s32(WQ_OK) : WQ_ERR_NO_ITEM);
            // Closed from the innermost outwards, because a child reads through its parent and
            // stops working once the parent is closed.
            wqCloseHab(grand);
            wqCloseHab(child);
        }
        EXPECT_EQ(wqOpenChildHab(root, "plain.txt", 0), nullptr) << "not an archive";
        EXPECT_EQ(wqOpenChildHab(root, "none.hab", 0), nullptr);
        EXPECT_EQ(wqOpenChildHab(root, nullptr, 0), nullptr);
        wqCloseHab(root);
    }
    HabArchive* direct = wqOpenChildHab(nullptr, "root.hab", 0);  // no parent: a plain open
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(load(direct, "plain.txt"), "plain");
    wqCloseHab(direct);
}

// The child's directory is prepared in a block of its own: the parent's bytes (which a
// caller may hold through wqGetHabItem) never change, however often the child opens.
TEST_F(HabArchives, ChildInMemoryLeavesItsParentsBytesUntouched) {
    files().add("root.hab", nestedArchive());
    HabArchive* root = wqOpenHab("root.hab", WQ_HAB_IN_MEMORY);
    ASSERT_NE(root, nullptr);
    void* item = nullptr;
    u32 size = 0;
    ASSERT_EQ(wqGetHabItem(root, "child.hab", &item, &size), WQ_OK);
    // A real copy taken before any child opens; item itself points into the root's memory and
    // would show a change on both sides of the comparison.
    const Bytes before(static_cast<u8*>(item), static_cast<u8*>(item) + size);
    // Both children are open on the same bytes at once. The child has the lower-case flag and its
    // names are stored out of order, so preparing its directory in place would alter the parent's
    // item, which the last comparison would catch.
    HabArchive* first = wqOpenChildHab(root, "child.hab", 0);
    HabArchive* second = wqOpenChildHab(root, "child.hab", 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(load(first, "Y.TXT"), "why");
    EXPECT_EQ(load(second, "y.txt"), "why");
    void* x = nullptr;
    u32 x_size = 0;
    // The address is checked as well as the content: x.txt must lie wholly between the start and
    // the end of child.hab inside the root's memory, which no separate copy could do.
    ASSERT_EQ(wqGetHabItem(second, "x.txt", &x, &x_size), WQ_OK);
    EXPECT_GE(static_cast<u8*>(x), static_cast<u8*>(item)) << "served from the parent's memory, not a copy";
    EXPECT_LE(static_cast<u8*>(x) + x_size, static_cast<u8*>(item) + size);
    EXPECT_EQ(Bytes(static_cast<u8*>(item), static_cast<u8*>(item) + size), before);
    wqCloseHab(second);
    wqCloseHab(first);
    wqCloseHab(root);
}

TEST_F(HabArchives, ChildrenOfAClosedArchiveFailInsteadOfReadingFreedMemory) {
    files().add("root.hab", nestedArchive());
    for (u32 flags : {0u, u32(WQ_HAB_IN_MEMORY)}) {
        HabArchive* root = wqOpenHab("root.hab", flags);
        HabArchive* child = wqOpenChildHab(root, "child.hab", 0);
        // The stream is opened while the root is still alive, so the reads below test a handle
        // that was good and lost its source, not one that never worked.
        HabItem* stream = wqOpenHabItem(child, "x.txt");
        ASSERT_NE(stream, nullptr);
        wqCloseHab(root);
        EXPECT_EQ(load(child, "x.txt"), "error -4") << flags;
        void* data = &data;
        u32 size = 1;
        EXPECT_LT(wqGetHabItem(child, "x.txt", &data, &size), 0);
        EXPECT_EQ(data, nullptr);
        char buffer[8];
        // Starts at 7 so that the zero below shows that the failed read cleared it; a caller that
        // looks only at the count then sees no data.
        u32 count = 7;
        EXPECT_EQ(wqReadHabItem(stream, buffer, sizeof buffer, &count), WQ_ERR_BAD_HANDLE);
        EXPECT_EQ(count, 0u);
        // The stream and the child are still closed after their source has gone, stream first, and
        // TearDown checks that their records came back.
        wqCloseHabItem(stream);
        wqCloseHab(child);
    }
}

TEST_F(HabArchives, ItemStreamsReadAndSeekWithinTheItem) {
    files().add("arc.hab", wqfix::writeHab({{"abc", bytesOf("abc")}}));
    HabArchive* archive = wqOpenHab("arc.hab", 0);
    HabItem* item = wqOpenHabItem(archive, "abc");
    ASSERT_NE(item, nullptr);
    u32 size = 0;
    EXPECT_EQ(wqGetHabItemSize(item, &size), WQ_OK);
    EXPECT_EQ(size, 3u);
    char buffer[8] = {};
    u32 count = 0;
    EXPECT_EQ(wqReadHabItem(item, buffer, 2, &count), WQ_OK);
    EXPECT_EQ(std::string(buffer, count), "ab");
    // Eight bytes are asked for and one is left. A short read is a success, so callers must go by
    // the count and not by the result code.
    EXPECT_EQ(wqReadHabItem(item, buffer, 8, &count), WQ_OK);
    EXPECT_EQ(std::string(buffer, count), "c") << "stops at the item's end";
    EXPECT_EQ(wqReadHabItem(item, buffer, 8, &count), WQ_OK);
    EXPECT_EQ(count, 0u) << "at the end: nothing, and no error";
    u32 position = 99;
    // Origin 2 counts from the end: 3 - 5 is -2, which is held at 0 and is not an error. The next
    // seek uses origin 1, from the current position, so 0 + 1 gives 1 and the read returns "bc".
    EXPECT_EQ(wqSeekHabItem(item, -5, 2, &position), WQ_OK);
    EXPECT_EQ(position, 0u);
    EXPECT_EQ(wqSeekHabItem(item, 1, 1, &position), WQ_OK);
    EXPECT_EQ(wqReadHabItem(item, buffer, 8, &count), WQ_OK);
    EXPECT_EQ(std::string(buffer, count), "bc");
    // An origin other than 0, 1 or 2 is reported with the same code as a null pointer.
    EXPECT_EQ(wqSeekHabItem(item, 0, 7, &position), WQ_ERR_NULL_ARGUMENT);
    EXPECT_EQ(wqReadHabItem(item, nullptr, 1, &count), WQ_ERR_NULL_ARGUMENT);
    wqCloseHabItem(item);
    position = 99;
    EXPECT_EQ(wqSeekHabItem(item, 0, 0, &position), WQ_ERR_BAD_HANDLE);
    EXPECT_EQ(position, 0u);
    EXPECT_EQ(wqGetHabItemSize(item, &size), WQ_ERR_BAD_HANDLE);
    wqCloseHab(archive);
}

// A named way to spoil a good archive. The function edits the bytes in place, so it must be given
// a copy.
struct Damage {
    const char* what;
    void (*apply)(Bytes&);
};

// Every damaged archive fails to open, streamed and whole, reading nothing outside its
// buffers (the sanitizers watch) and leaving neither memory nor files behind.
TEST_F(HabArchives, DamagedArchivesFailToOpen) {
    using wqfix::putLe16;
    using wqfix::putLe32;
    // The offsets are header fields: entry count at 20, entry size at 22, unpacked directory size
    // at 24, packed size at 32. A count of 200 with 12-byte entries needs 2400 bytes, far more
    // than two entries take. In the last case 0xFFFF * 0xFFFF is 4294836225, just under the
    // claimed directory size of 4294901760, so comparing those two alone would not refuse it.
    const Damage cases[] = {
        {"empty file", [](Bytes& b) { b.clear(); }},
        {"cut inside the header", [](Bytes& b) { b.resize(40); }},
        {"cut inside the directory", [](Bytes& b) { b.resize(60); }},
        {"cut inside the data", [](Bytes& b) { b.resize(b.size() - 1); }},
        {"wrong magic", [](Bytes& b) { b[0] = 'X'; }},
        {"entry size under 12", [](Bytes& b) { putLe16(b, 22, 8); }},
        {"packed directory larger than its unpacked size", [](Bytes& b) { putLe32(b, 24, 3); }},
        {"packed directory smaller than its unpacked size", [](Bytes& b) { putLe32(b, 24, 4000); }},
        {"packed size covers only part of the packed data", [](Bytes& b) { putLe32(b, 32, 4); }},
        {"packed size 0", [](Bytes& b) { putLe32(b, 32, 0); }},
        {"more entries than the directory holds", [](Bytes& b) { putLe16(b, 20, 200); }},
        {"huge counts", [](Bytes& b) { putLe16(b, 20, 0xFFFF); putLe16(b, 22, 0xFFFF); putLe32(b, 24, 0xFFFF0000); }},
    };
    wqfix::HabWriteOptions packed;
    packed.packed = true;
    const Bytes good = wqfix::writeHab({{"one", bytesOf("1111")}, {"two", pattern(300, 5)}}, packed);
    for (const auto& c : cases) {
        // Each case starts from the intact bytes, so the damages never add up and a failure points
        // to one cause.
        Bytes bad = good;
        c.apply(bad);
        files().add("bad.hab", bad);
        for (u32 flags : {0u, u32(WQ_HAB_IN_MEMORY), u32(WQ_HAB_BY_INDEX)}) {
            EXPECT_EQ(wqOpenHab("bad.hab", flags), nullptr) << c.what << " flags " << flags;
            // Checked after each open and not left to TearDown, so that a leak is reported with
            // the case that caused it.
            EXPECT_EQ(wqfix::HeapBlocks::outstanding, 0) << c.what;
            EXPECT_EQ(files().open_count, 0) << c.what;
        }
        // The same bytes as an item of an archive held in memory.
        files().add("outer.hab", wqfix::writeHab({{"inner.hab", bad}}));
        // The outer archive is intact and must open. Inside it the damaged bytes are bounded by
        // the item's size and no longer by the end of a file, so the same checks have to hold
        // against a different limit.
        HabArchive* outer = wqOpenHab("outer.hab", WQ_HAB_IN_MEMORY);
        ASSERT_NE(outer, nullptr);
        EXPECT_EQ(wqOpenChildHab(outer, "inner.hab", 0), nullptr) << c.what;
        wqCloseHab(outer);
    }
    EXPECT_EQ(wqOpenHab("missing.hab", 0), nullptr);
    void* data = &data;
    u32 size = 5;
    // The call that opens, loads and closes in one step keeps the same promise as the others: when
    // the archive cannot be opened, both outputs are cleared.
    EXPECT_EQ(wqLoadHabFileItem("missing.hab", "one", &data, &size), WQ_ERR_CANNOT_OPEN);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
}

// The total-size field sizes a whole load and nothing else: a streamed archive (also a
// mounted or child one) is bounded by the bytes it really has.
TEST_F(HabArchives, TheTotalSizeFieldBoundsOnlyAnArchiveLoadedWhole) {
    using wqfix::putLe32;
    struct Case { const char* what; u32 field; bool whole_opens; };
    // 0xFFFFFFFE stands for a field that is really zero, since 0 already means the true size. The
    // value 50 falls inside the directory: a 32-byte header, two 12-byte entries and 8 bytes of
    // names end at 64.
    const Case cases[] = {
        {"right", 0, true},  // 0 stands for the true size below
        {"zero", 0xFFFFFFFE, false},
        {"below the directory", 50, false},
        {"beyond the file", 0x7FFFFFFF, false},
    };
    const Bytes big = pattern(3000, 9);
    for (const auto& c : cases) {
        Bytes bytes = wqfix::writeHab({{"one", bytesOf("1111")}, {"two", big}});
        putLe32(bytes, 8, c.field == 0 ? u32(bytes.size()) : c.field == 0xFFFFFFFE ? 0 : c.field);
        files().add("arc.hab", bytes);
        // The streamed open must succeed in all four cases, because the field at offset 8 is not
        // what limits it.
        HabArchive* streamed = wqOpenHab("arc.hab", 0);
        ASSERT_NE(streamed, nullptr) << c.what;
        EXPECT_EQ(load(streamed, "two"), text(big)) << c.what;
        wqCloseHab(streamed);
        HabArchive* whole = wqOpenHab("arc.hab", WQ_HAB_IN_MEMORY);
        EXPECT_EQ(whole != nullptr, c.whole_opens) << c.what;
        if (whole) wqCloseHab(whole);

        // The same bytes as a streamed child: the limit is now the item's size in the outer
        // archive, and the wrong field must again make no difference.
        files().add("outer.hab", wqfix::writeHab({{"inner.hab", bytes}}));
        HabArchive* outer = wqOpenHab("outer.hab", 0);
        HabArchive* child = wqOpenChildHab(outer, "inner.hab", 0);
        ASSERT_NE(child, nullptr) << c.what;
        EXPECT_EQ(load(child, "one"), "1111") << c.what;
        wqCloseHab(child);
        wqCloseHab(outer);
    }
    // An item past the file's end is damage however large the field says the archive is.
    Bytes cut = wqfix::writeHab({{"one", bytesOf("1111")}, {"two", big}});
    // The field claims far more than the file holds, so only the file's real size can show that
    // the last byte of "two" is missing. The open must fail, not a later load.
    putLe32(cut, 8, 0x7FFFFFFF);
    cut.resize(cut.size() - 1);
    files().add("cut.hab", cut);
    EXPECT_EQ(wqOpenHab("cut.hab", 0), nullptr);
}

// A damaged name table costs only the names it damages: an index-access archive never
// reads one and opens whole; a name archive loses the one item whose name is unusable.
TEST_F(HabArchives, ADamagedNameTableCostsOnlyTheNamesItDamages) {
    using wqfix::putLe32;
    wqfix::HabWriteOptions data_order;
    data_order.data_order_flag = true;
    Bytes indexed = wqfix::writeHab({{"a", bytesOf("first")}, {"b", bytesOf("second")}}, data_order);
    putLe32(indexed, 32, 0x00FFFFFF);  // entry 0's name offset, far outside the 4-byte table
    // The name table follows the 32-byte header and two 12-byte entries, so it starts at 56 and
    // holds a, 0, b, 0. Byte 59 is the final 0; without it a reader that looked for the end of b
    // would run into the item data.
    indexed[32 + 24 + 3] = 'x';        // and b's terminator gone
    files().add("idx.hab", indexed);
    for (u32 flags : {u32(WQ_HAB_BY_INDEX), u32(WQ_HAB_BY_INDEX | WQ_HAB_IN_MEMORY)}) {
        HabArchive* archive = wqOpenHab("idx.hab", flags);
        ASSERT_NE(archive, nullptr) << flags;
        EXPECT_EQ(loadByIndex(archive, 0), "first");
        EXPECT_EQ(loadByIndex(archive, 1), "second");
        wqCloseHab(archive);
    }

    Bytes named = wqfix::writeHab({{"lost", bytesOf("L")}, {"kept", bytesOf("K")}});
    // Offset 0x1000 is 4096, while the table for "lost" and "kept" with their terminators has only
    // 10 bytes.
    putLe32(named, 32, 0x1000);  // "lost": name offset beyond the table
    files().add("named.hab", named);
    for (u32 flags : {0u, u32(WQ_HAB_IN_MEMORY)}) {
        HabArchive* archive = wqOpenHab("named.hab", flags);
        ASSERT_NE(archive, nullptr) << flags;
        // The unusable entry still counts as an item; it just cannot be found by name. The count
        // is therefore no promise that each item can be reached.
        EXPECT_EQ(wqGetHabItemCount(archive), 2u);
        EXPECT_EQ(load(archive, "kept"), "K");
        EXPECT_EQ(load(archive, "lost"), "error -14");
        wqCloseHab(archive);
    }
}

// A file that claims more bytes than it has: the directory reads fine, the item cannot.
TEST_F(HabArchives, AnItemCutShortByItsFileIsAFailureNotData) {
    Bytes bytes = wqfix::writeHab({{"one", pattern(64, 1)}});
    const u32 full = u32(bytes.size());
    bytes.resize(full - 10);
    // The file reports its full size but holds 10 bytes less, so the bounds check at open passes
    // and the shortage appears only when 54 of the item's 64 bytes arrive. The load must then
    // fail, clear its outputs and give back the memory it took.
    files().add("cut.hab", bytes).reported_size = full;
    HabArchive* archive = wqOpenHab("cut.hab", 0);
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(load(archive, "one"), "error -11");
    wqCloseHab(archive);
}

TEST_F(HabArchives, LoadFileItemOpensLoadsAndCloses) {
    files().add("arc.hab", wqfix::writeHab({{"k", bytesOf("value")}}));
    void* data = nullptr;
    u32 size = 0;
    // The archive is closed again before the call returns, so the item has memory of its own,
    // which the caller releases.
    ASSERT_EQ(wqLoadHabFileItem("arc.hab", "k", &data, &size), WQ_OK);
    EXPECT_EQ(std::string(static_cast<char*>(data), size), "value");
    wqReleaseHabItem(data);
    EXPECT_EQ(wqLoadHabFileItem("arc.hab", "none", &data, &size), WQ_ERR_NO_ITEM);
}

TEST_F(HabArchives, PoolsRefuseThe33rdRecord) {
    files().add("arc.hab", wqfix::writeHab({{"k", bytesOf("v")}}));
    std::vector<HabArchive*> open;
    // Opened in memory, so no archive file stays open; the limit met below is the number of
    // archive records, and a streamed open is refused by it as well.
    for (int i = 0; i < 32; ++i) open.push_back(wqOpenHab("arc.hab", WQ_HAB_IN_MEMORY));
    for (HabArchive* a : open) ASSERT_NE(a, nullptr);
    EXPECT_EQ(wqOpenHab("arc.hab", 0), nullptr);
    std::vector<HabItem*> items;
    // All 32 streams belong to the first archive, yet the next one is refused on the second: the
    // stream records are shared by all archives and not counted per archive.
    for (int i = 0; i < 32; ++i) items.push_back(wqOpenHabItem(open[0], "k"));
    for (HabItem* item : items) ASSERT_NE(item, nullptr);
    EXPECT_EQ(wqOpenHabItem(open[1], "k"), nullptr);
    EXPECT_EQ(wqGetOpenHabItemCount(), 32u);
    for (HabItem* item : items) wqCloseHabItem(item);
    for (HabArchive* a : open) wqCloseHab(a);
}

// The HAB device: a mounted archive's items open, read and seek as device files, reading
// straight from the archive's file (their reads already run on the request worker).
TEST_F(HabArchives, MountedArchiveServesItsItemsAsDeviceFiles) {
    ASSERT_EQ(wqRegisterDevice(habDeviceInstance()), WQ_OK);
    auto& file = files().add("arc.hab", wqfix::writeHab({{"tex/a.bmr", bytesOf("bitmap")}, {"b", bytesOf("bee")}}));
    // Neither refused mount may use up a slot, since the mount that succeeds after them still has
    // to become hab0. The index flag is refused because items on the device are reached by name.
    EXPECT_EQ(wqMountHab("/hab", "missing.hab", 0), WQ_ERR_CANNOT_OPEN);
    EXPECT_EQ(wqMountHab("/hab", "arc.hab", WQ_HAB_BY_INDEX), WQ_ERR_NULL_ARGUMENT);
    ASSERT_EQ(wqMountHab("/hab", "arc.hab", 0), WQ_OK);

    char path[261];
    KernelDevice* device = nullptr;
    // The mount point is replaced by the unit name, and the backslash after it comes out as a
    // forward slash.
    ASSERT_EQ(resolvePath("/hab\\tex/a.bmr", path, sizeof path, &device), WQ_OK);
    EXPECT_STREQ(path, "hab0:/tex/a.bmr");
    ASSERT_EQ(device, habDeviceInstance());
    EXPECT_EQ(device->unitFromName(path), 0u);
    EXPECT_EQ(device->getTryCount(0), 0u) << "the try count of the archive file's device";

    DeviceFile* item = device->allocateFile();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isImmediateOperation(kFileOpOpen));
    EXPECT_FALSE(item->isImmediateOperation(4));
    ASSERT_EQ(item->open(path, WQ_FILE_READ, 0), WQ_OK);
    u32 size = 0;
    EXPECT_EQ(item->getSize(&size), WQ_OK);
    EXPECT_EQ(size, 6u);
    char buffer[8] = {};
    u32 count = 0;
    // The counter is compared before and after the read, since opening the archive may already
    // have moved it.
    const u32 direct_before = file.direct_reads;
    EXPECT_EQ(item->read(buffer, 3, &count, 0), WQ_OK);
    EXPECT_EQ(std::string(buffer, count), "bit");
    EXPECT_GT(file.direct_reads, direct_before);
    u32 position = 0;
    // Two back from the end of the six-byte "bitmap" is position 4, so a read of up to 8 bytes
    // returns the last two, "ap".
    EXPECT_EQ(item->seek(-2, 2, &position), WQ_OK);
    EXPECT_EQ(item->read(buffer, 8, &count, 0), WQ_OK);
    EXPECT_EQ(std::string(buffer, count), "ap");
    EXPECT_EQ(item->write(buffer, 1, &count), WQ_ERR_NOT_SUPPORTED);
    EXPECT_EQ(item->close(), WQ_OK);

    // A device file is closed even when its open failed; the test uses no other call to give the
    // object back.
    DeviceFile* missing = device->allocateFile();
    EXPECT_EQ(missing->open("hab0:/none", WQ_FILE_READ, 0), kDeviceNameNotFound);
    missing->close();
    // No archive is mounted in unit 5. An empty slot answers like a missing name, so the caller
    // needs no separate case for it.
    DeviceFile* empty_slot = device->allocateFile();
    EXPECT_EQ(empty_slot->open("hab5:/b", WQ_FILE_READ, 0), kDeviceNameNotFound);
    empty_slot->close();

    EXPECT_EQ(wqGetOpenHabCount(), 1u);
    // A trailing slash on the mount point is accepted, and the mount is gone afterwards, as the
    // refusals below show.
    EXPECT_EQ(wqUnmountHab("/hab/"), WQ_OK);
    EXPECT_EQ(wqGetOpenHabCount(), 0u);
    EXPECT_EQ(resolvePath("/hab/b", path, sizeof path, &device), WQ_ERR_NOT_MOUNTED);
    EXPECT_EQ(wqUnmountHab("/hab"), WQ_ERR_NOT_MOUNTED);
}

// Whichever call unmounts a mounted archive releases its slot, its archive record and its
// file; a slot that another mount still names stays until that one goes too.
TEST_F(HabArchives, AnyUnmountReleasesTheArchiveBehindTheMount) {
    ASSERT_EQ(wqRegisterDevice(habDeviceInstance()), WQ_OK);
    files().add("arc.hab", wqfix::writeHab({{"k", bytesOf("v")}}));
    // Each round mounts eleven archives, ten and then one more after a release, so three rounds
    // make 33, one beyond the 32 archive records; the ten slots would run out even sooner.
    for (int round = 0; round < 3; ++round) {  // more rounds than would fit without release
        for (int i = 0; i < 10; ++i)
            ASSERT_EQ(wqMountHab(("/h" + std::to_string(i)).c_str(), "arc.hab", 0), WQ_OK) << round << "/" << i;
        EXPECT_EQ(wqGetOpenHabCount(), 10u);
        EXPECT_EQ(files().open_count, 10);
        // Removed through the general call and not wqUnmountHab, which must release the archive
        // just the same. Slots were filled in order, so /h3 frees slot 3, and the next mount must
        // show up as hab3.
        EXPECT_EQ(wqUnmount("/h3"), WQ_OK);
        EXPECT_EQ(wqGetOpenHabCount(), 9u) << "wqUnmount";
        EXPECT_EQ(files().open_count, 9);
        ASSERT_EQ(wqMountHab("/again", "arc.hab", 0), WQ_OK) << "the freed slot is taken again";
        char path[261];
        EXPECT_EQ(wqGetPhysicalPath("/again/k", path, sizeof path), WQ_OK);
        EXPECT_STREQ(path, "hab3:/k");
        EXPECT_EQ(wqUnmountAll(), WQ_OK);
        EXPECT_EQ(wqGetOpenHabCount(), 0u) << "wqUnmountAll";
        EXPECT_EQ(files().open_count, 0);
    }

    // A second mount naming the same slot keeps the archive until the last one goes.
    ASSERT_EQ(wqMountHab("/a", "arc.hab", 0), WQ_OK);
    // Mounts the unit itself, so no second archive is opened: /a and /b share slot 0 and one
    // archive record. That is why the count stays at 1 after /a goes.
    ASSERT_EQ(wqMount("/b", "hab0:", 0), WQ_OK);
    EXPECT_EQ(wqUnmountHab("/a"), WQ_OK);
    EXPECT_EQ(wqGetOpenHabCount(), 1u);
    // Opened by its device path, which skips the mount table and shows that the slot itself still
    // serves the archive.
    DeviceFile* item = habDeviceInstance()->allocateFile();
    EXPECT_EQ(item->open("hab0:/k", WQ_FILE_READ, 0), WQ_OK) << "still served through /b";
    item->close();
    EXPECT_EQ(wqUnmount("/b"), WQ_OK);
    EXPECT_EQ(wqGetOpenHabCount(), 0u);
}

TEST_F(HabArchives, TenSlotsForMountedArchives) {
    ASSERT_EQ(wqRegisterDevice(habDeviceInstance()), WQ_OK);
    files().add("arc.hab", wqfix::writeHab({{"k", bytesOf("v")}}));
    for (int i = 0; i < 10; ++i) ASSERT_EQ(wqMountHab(("/h" + std::to_string(i)).c_str(), "arc.hab", 0), WQ_OK);
    // The limit here is the ten device slots, well below the 32 archive records. TearDown also
    // checks that the refused mount left no archive or file open.
    EXPECT_EQ(wqMountHab("/h10", "arc.hab", 0), WQ_ERR_TABLE_FULL);
    char path[261];
    EXPECT_EQ(wqGetPhysicalPath("/h9/k", path, sizeof path), WQ_OK);
    EXPECT_STREQ(path, "hab9:/k");
    for (int i = 0; i < 10; ++i) EXPECT_EQ(wqUnmountHab(("/h" + std::to_string(i)).c_str()), WQ_OK);
}

}  // namespace
