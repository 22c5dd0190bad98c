// Folder macros of the header's destination, with the system's folders injected.
#include <gtest/gtest.h>

#include <string>

#include "folder_macro.h"

namespace {

FolderLookup fakeFolders() {
    // Documents and Temp end in '\' and the others do not, so the table covers both forms of a
    // looked-up folder.
    FolderLookup lookup;
    lookup.desktop = [] { return std::string("C:\\Users\\me\\Desktop"); };
    lookup.myDocuments = [] { return std::string("C:\\Users\\me\\Documents\\"); };
    // On another drive than the user folders, so the expected "D:\Program Files" can only have
    // taken its drive from here.
    lookup.windowsFolder = [] { return std::string("D:\\Windows"); };
    lookup.systemFolder = [] { return std::string("D:\\Windows\\system32"); };
    lookup.tempFolder = [] { return std::string("C:\\Temp\\"); };
    return lookup;
}

struct MacroCase {
    const char* destination;
    bool deleteAfter;
    const char* expected;
    // The expected return value: true when the result is a folder made up for this run alone.
    bool temporary;
};

// With deleteAfter, "%temp%" becomes the temporary folder plus '~' and the program's file name:
// "F:\dl\setup.exe" gives "C:\Temp\~setup.exe". Without it the shared folder itself is the result
// and must not be reported as temporary. An unknown name between two '%' is dropped, while a '%'
// with no partner is ordinary text and stays.
const MacroCase kCases[] = {
    {"E:\\plain", false, "E:\\plain", false},
    {"%Desktop%\\Game", false, "C:\\Users\\me\\Desktop\\Game", false},
    {"%MyDocuments%\\Game", false, "C:\\Users\\me\\Documents\\Game", false},  // its own '\' goes
    {"%ProgramFiles%\\Game", false, "D:\\Program Files\\Game", false},       // the Windows drive
    {"%SystemDir%", false, "D:\\Windows\\system32", false},
    {"%WinDir%\\Fonts", false, "D:\\Windows\\Fonts", false},
    {"%temp%", true, "C:\\Temp\\~setup.exe", true},
    {"%temp%", false, "C:\\Temp", false},
    {"%temp%\\sub", true, "C:\\Temp\\sub", false},  // only exactly "%temp%" gets its own folder
    {"%desktop%\\x", false, "\\x", false},            // names are case-sensitive
    {"%Unknown%\\x", false, "\\x", false},
    {"%notamacro", false, "%notamacro", false},
    {"%", false, "%", false},
};

TEST(FolderMacro, ExpandsEachMacroWithTheInjectedFolders) {
    for (const auto& c : kCases) {
        // A filled string shows that each case replaces the old text, even where no macro is
        // expanded.
        std::string out = "unchanged";
        const bool temporary = expandDestinationMacro(out, c.destination, c.deleteAfter, "F:\\dl\\setup.exe", fakeFolders());
        EXPECT_EQ(out, c.expected) << c.destination;
        EXPECT_EQ(temporary, c.temporary) << c.destination;
    }
}

TEST(FolderMacro, LeavesTheDestinationAloneWhenTheHeaderHasNone) {
    // An empty header destination must neither clear nor replace a folder that was set earlier.
    std::string out = "from the command line";
    EXPECT_FALSE(expandDestinationMacro(out, "", true, "F:\\dl\\setup.exe", fakeFolders()));
    EXPECT_EQ(out, "from the command line");
}

TEST(FolderMacro, AnUnknownFolderLeavesOnlyTheTextBehindTheMacro) {
    FolderLookup empty = fakeFolders();
    empty.desktop = [] { return std::string(); };  // no registry value
    // A lookup may be missing altogether as well as return nothing; "%ProgramFiles%" depends on
    // this one for its drive.
    empty.windowsFolder = nullptr;
    std::string out;
    expandDestinationMacro(out, "%Desktop%\\Game", false, "F:\\dl\\setup.exe", empty);
    EXPECT_EQ(out, "\\Game");
    // The string still holds the first result, so appending instead of replacing would give
    // "\Game\Game".
    expandDestinationMacro(out, "%ProgramFiles%\\Game", false, "F:\\dl\\setup.exe", empty);
    EXPECT_EQ(out, "\\Game");
}

}  // namespace
