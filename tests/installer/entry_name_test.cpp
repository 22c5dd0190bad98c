// Where cabinet entries may be written: only below the destination.
#include <gtest/gtest.h>

#include <string>

#include "entry_name.h"
#include "path_text.h"

namespace {

const std::string kDestination = "C:\\dest\\";

struct EntryCase {
    const char* name;
    EntryPlan plan;
    const char* target;  // below the destination
    const char* folder;  // below the destination; "" for none
};

const EntryCase kCases[] = {
    {"a.txt", EntryPlan::Extract, "a.txt", ""},
    {"sub\\b.txt", EntryPlan::Extract, "sub\\b.txt", "sub\\"},
    {"sub/deep/c.txt", EntryPlan::Extract, "sub\\deep\\c.txt", "sub\\deep\\"},
    {"\\lead.txt", EntryPlan::Extract, "lead.txt", ""},
    {"/lead.txt", EntryPlan::Extract, "lead.txt", ""},
    {"name.txt   ", EntryPlan::Extract, "name.txt", ""},
    {"config.sys.txt", EntryPlan::Extract, "config.sys.txt", ""},
    {"console.txt", EntryPlan::Extract, "console.txt", ""},
    {"sub\\", EntryPlan::Folder, "sub\\", "sub\\"},
    {"sub/inner/", EntryPlan::Folder, "sub\\inner\\", "sub\\inner\\"},
    // Parent and dot parts, in both slash forms and anywhere in the name.
    {"..\\evil.txt", EntryPlan::Refused, "", ""},
    {"../evil.txt", EntryPlan::Refused, "", ""},
    {"a\\..\\..\\evil.txt", EntryPlan::Refused, "", ""},
    {"a/../b.txt", EntryPlan::Refused, "", ""},
    {"..", EntryPlan::Refused, "", ""},
    {"...\\x.txt", EntryPlan::Refused, "", ""},
    {".\\x.txt", EntryPlan::Refused, "", ""},
    {". .\\x.txt", EntryPlan::Refused, "", ""},
    // Drive letters, UNC and rooted names.
    {"C:\\evil.txt", EntryPlan::Refused, "", ""},
    {"C:evil.txt", EntryPlan::Refused, "", ""},
    {"\\\\srv\\share\\evil.txt", EntryPlan::Refused, "", ""},
    {"//srv/share/evil.txt", EntryPlan::Refused, "", ""},
    {"\\\\?\\C:\\evil.txt", EntryPlan::Refused, "", ""},
    {"a.txt:stream", EntryPlan::Refused, "", ""},
    // Characters Windows forbids, and control characters.
    {"a*b.txt", EntryPlan::Refused, "", ""},
    {"a?b.txt", EntryPlan::Refused, "", ""},
    {"a|b.txt", EntryPlan::Refused, "", ""},
    {"a<b.txt", EntryPlan::Refused, "", ""},
    {"a>b.txt", EntryPlan::Refused, "", ""},
    {"a\"b.txt", EntryPlan::Refused, "", ""},
    {"a;b.txt", EntryPlan::Refused, "", ""},
    {"tab\tname.txt", EntryPlan::Refused, "", ""},
    // Devices, with any extension, in any folder.
    {"con.txt", EntryPlan::Refused, "", ""},
    {"sub\\NUL", EntryPlan::Refused, "", ""},
    {"lpt1.log", EntryPlan::Refused, "", ""},
    {"COM9", EntryPlan::Refused, "", ""},
    // Empty names and empty parts.
    {"", EntryPlan::Refused, "", ""},
    {"   ", EntryPlan::Refused, "", ""},
    {"\\", EntryPlan::Refused, "", ""},
    {"a\\\\b.txt", EntryPlan::Refused, "", ""},
};

TEST(EntryName, OnlyPathsBelowTheDestinationAreExtracted) {
    for (const auto& c : kCases) {
        EntryTarget out;
        const EntryPlan plan = planEntryTarget(kDestination, c.name, out);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plan, c.plan);
        if (plan == EntryPlan::Refused) continue;
        EXPECT_EQ(out.target, kDestination + c.target);
        EXPECT_EQ(out.folder, *c.folder ? kDestination + c.folder : std::string());
        EXPECT_TRUE(isInsideFolder(out.target, kDestination));
    }
}

TEST(EntryName, RefusesATargetTooLongRatherThanCuttingIt) {
    EntryTarget out;
    const std::string fits(kMaxPathLength - kDestination.size(), 'a');
    EXPECT_EQ(planEntryTarget(kDestination, fits, out), EntryPlan::Extract);
    EXPECT_EQ(planEntryTarget(kDestination, fits + "a", out), EntryPlan::Refused);
}

bool shiftJisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

TEST(EntryName, ReadsShiftJisTrailBytesAsPartsOfTheirCharacters) {
    setLeadByteTest(shiftJisLead);
    EntryTarget out;
    // 表 is 0x95 0x5C: its second byte is no folder separator.
    EXPECT_EQ(planEntryTarget(kDestination, "\x95\x5C\\x.txt", out), EntryPlan::Extract);
    EXPECT_EQ(out.folder, kDestination + "\x95\x5C\\");
    // 忿 is 0x9C 0x7C: no '|' either.
    EXPECT_EQ(planEntryTarget(kDestination, "\x9C\x7C.txt", out), EntryPlan::Extract);
    EXPECT_EQ(planEntryTarget(kDestination, "\x95\x5C\\..\\x.txt", out), EntryPlan::Refused);
    setLeadByteTest(nullptr);
}

TEST(EntryName, ParentReferencesAreStrippedAndWhatStillClimbsIsRefused) {
    struct Case { const char* name; const char* stripped; EntryPlan plan; };
    const Case cases[] = {
        {"..\\a.txt", "a.txt", EntryPlan::Extract},
        {"../a.txt", "a.txt", EntryPlan::Extract},
        {"sub\\..\\..\\a.txt", "sub\\a.txt", EntryPlan::Extract},
        {"sub/../..\\a.txt", "sub/a.txt", EntryPlan::Extract},
        {"\\..\\a.txt", "\\a.txt", EntryPlan::Extract},
        {"a..\\b.txt", "ab.txt", EntryPlan::Extract},
        {"....\\a.txt", "..a.txt", EntryPlan::Extract},
        // A cut that joins its neighbours into a new reference: stripped again.
        {"...\\.\\a.txt", "a.txt", EntryPlan::Extract},
        {".....\\\\a.txt", ".a.txt", EntryPlan::Extract},
        // What is left can still name a parent or the destination itself: refused on joining.
        {"..", "..", EntryPlan::Refused},
        {"sub\\..", "sub\\..", EntryPlan::Refused},
        {"..\\..", "..", EntryPlan::Refused},
        {". .\\a.txt", ". .\\a.txt", EntryPlan::Refused},
        {".. \\a.txt", ".. \\a.txt", EntryPlan::Refused},
        {"..\\.\\a.txt", ".\\a.txt", EntryPlan::Refused},
    };
    for (const auto& c : cases) {
        std::string name = c.name;
        stripParentRefs(name);
        EXPECT_EQ(name, c.stripped) << c.name;
        EntryTarget out;
        EXPECT_EQ(planEntryTarget(kDestination, name, out), c.plan) << c.name;
        if (c.plan == EntryPlan::Extract) EXPECT_TRUE(isInsideFolder(out.target, kDestination)) << c.name;
    }
}

TEST(EntryName, ParentReferencesInShiftJisNamesAreFoundByCharacter) {
    setLeadByteTest(shiftJisLead);
    // 表 (0x95 0x5C) before a real "..\" keeps its trail byte; a '.' that is the second byte
    // of a (broken) double-byte character starts nothing.
    std::string name = "\x95\x5C..\\a.txt";
    stripParentRefs(name);
    EXPECT_EQ(name, "\x95\x5C" "a.txt");
    name = "\x81..\\a.txt";
    stripParentRefs(name);
    EXPECT_EQ(name, "\x81..\\a.txt");
    setLeadByteTest(nullptr);
}

TEST(EntryName, InsideMeansBelowTheFolderAfterCanonicalisation) {
    struct Case { const char* path; const char* folder; bool inside; };
    const Case cases[] = {
        {"C:\\dest\\a.txt", "C:\\dest\\", true},
        {"c:\\DEST\\sub\\a.txt", "C:\\dest\\", true},
        {"C:\\dest", "C:\\dest\\", false},
        {"C:\\dest\\", "C:\\dest\\", false},
        {"C:\\destination\\a.txt", "C:\\dest\\", false},
        {"C:\\a.txt", "C:\\dest\\", false},
        {"C:\\dest\\a.txt", "C:\\dest", false},  // a folder without its '\' is no prefix
        {"C:\\dest\\a.txt", "", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isInsideFolder(c.path, c.folder), c.inside) << c.path << " in " << c.folder;
}

}  // namespace
