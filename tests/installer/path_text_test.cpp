// ANSI path helpers in single- and double-byte code pages, message templates, and the
// setup command's split.
#include <gtest/gtest.h>

#include <string>

#include "path_text.h"
#include "setup_command.h"

namespace {

// In Shift-JIS the bytes 0xA1 to 0xDF are single-byte katakana, so the lead ranges leave them out.
// 0x95 falls in the first range, which makes the 0x5C after it a trail byte.
bool shiftJisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// 表 (0x95 0x5C) ends in the byte of '\'.
const std::string kTable = "\x95\x5C";

TEST(PathText, TrailBytesAreNoBackslashes) {
    // The test set here stays in force for later path calls until it is replaced.
    setLeadByteTest(shiftJisLead);
    std::string path = "C:\\" + kTable;
    EXPECT_TRUE(isTrailByte(path, path.size() - 1));
    EXPECT_FALSE(endsWithBackslash(path));
    removeTrailingBackslash(path);
    EXPECT_EQ(path, "C:\\" + kTable);
    // The path ends in a trail byte rather than a separator, so a real backslash is added.
    appendBackslash(path);
    EXPECT_EQ(path, "C:\\" + kTable + "\\");
    std::string folder, name;
    splitPath("C:\\" + kTable + "\\" + kTable + ".exe", &folder, &name);
    EXPECT_EQ(folder, "C:\\" + kTable + "\\");
    EXPECT_EQ(name, kTable + ".exe");
    // The bytes are 'a', '\', 0x95, 0x5C: a plain byte search would answer 3 instead of 1.
    EXPECT_EQ(findLastBackslash("a\\" + kTable), 1u);
    // Clearing the test also keeps the Shift-JIS rule out of the tests that run after this one.
    setLeadByteTest(nullptr);
    // In a single-byte code page the same byte is a separator.
    EXPECT_TRUE(endsWithBackslash("C:\\" + kTable));
}

TEST(PathText, SplitsAndTrims) {
    std::string folder, name;
    splitPath("C:\\dl\\setup.exe", &folder, &name);
    EXPECT_EQ(folder, "C:\\dl\\");
    EXPECT_EQ(name, "setup.exe");
    // Without a backslash the drive's colon ends the folder part.
    splitPath("C:setup.exe", &folder, &name);
    EXPECT_EQ(folder, "C:");
    EXPECT_EQ(name, "setup.exe");
    // `folder` still holds "C:" from the call before, so the empty result shows that it is
    // overwritten.
    splitPath("setup.exe", &folder, &name);
    EXPECT_EQ(folder, "");
    std::string text = "a b   ";
    trimTrailingSpaces(text);
    EXPECT_EQ(text, "a b");
    text = "a/b/c";
    slashesToBackslashes(text);
    EXPECT_EQ(text, "a\\b\\c");
    text = "C:\\";
    appendBackslash(text);
    EXPECT_EQ(text, "C:\\");
}

TEST(PathText, TemplatesTakeTheArgumentAsText) {
    // The "%s" brought in by the argument stays as it is: inserted text is not scanned again.
    EXPECT_EQ(fillTextField("%s\n\ninvalid filename.(skipped)", "100%s.txt"), "100%s.txt\n\ninvalid filename.(skipped)");
    // Only the first field is filled.
    EXPECT_EQ(fillTextField("'%s' and '%s'", "a"), "'a' and '%s'");
    EXPECT_EQ(fillTextField("CRC check error!", "C:\\x.exe"), "CRC check error!");
    // "%%" yields one percent sign, and the "s" behind it is plain text, so the argument goes
    // unused.
    EXPECT_EQ(fillTextField("%%s Bytes", "1"), "%s Bytes");
}

TEST(PathText, FixedFieldsNeverHoldACutText) {
    char field[8];
    EXPECT_TRUE(copyText(field, "1234567"));
    EXPECT_STREQ(field, "1234567");
    // Eight characters leave no room for the terminator in eight bytes. The failed copy also
    // empties the field, which held "1234567".
    EXPECT_FALSE(copyText(field, "12345678"));
    EXPECT_STREQ(field, "");
    // With no terminator in the array, its size has to end the read.
    const char unterminated[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(fieldText(unterminated), "abcd");
}

struct CommandCase {
    const char* command;
    SetupKind kind;
    const char* file;
    const char* parameters;
};

// The file ends at the first space after the last '.': in "setup.exe /s" the dot is at 5 and the
// space at 9, so nine characters form the file. With no such space, the whole text is the file.
const CommandCase kCommands[] = {
    {"", SetupKind::None, "", ""},
    {"setup.exe", SetupKind::Program, "setup.exe", ""},
    {"setup.exe /s", SetupKind::Program, "setup.exe", "/s"},
    {"bin\\SETUP.EXE -q -x", SetupKind::Program, "bin\\SETUP.EXE", "-q -x"},
    // The last '.' is in the arguments: the whole text is the file.
    {"setup.exe /f:a.txt", SetupKind::Program, "setup.exe /f:a.txt", ""},
    {"install.INF", SetupKind::Inf, "install.INF", ""},
    {"drivers\\x.inf", SetupKind::Inf, "drivers\\x.inf", ""},
    {"readme", SetupKind::Program, "readme", ""},
};

TEST(SetupCommand, SplitsProgramsAndTheirArguments) {
    for (const auto& c : kCommands) {
        const SetupCommand split = splitSetupCommand(c.command);
        EXPECT_EQ(split.kind, c.kind) << c.command;
        EXPECT_EQ(split.file, c.kind == SetupKind::None ? "" : c.file) << c.command;
        EXPECT_EQ(split.parameters, c.parameters) << c.command;
    }
}

TEST(SetupCommand, NotesFilesInSubFolders) {
    EXPECT_FALSE(anyInSubfolder({"C:\\d\\a.txt", "C:\\d\\b.txt"}, "C:\\d\\"));
    // One file with a further backslash behind the folder prefix is enough.
    EXPECT_TRUE(anyInSubfolder({"C:\\d\\a.txt", "C:\\d\\s\\b.txt"}, "C:\\d\\"));
    EXPECT_FALSE(anyInSubfolder({}, "C:\\d\\"));
}

}  // namespace
