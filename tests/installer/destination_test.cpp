// Resolving the destination against the archive's folder, the dialog's check box, and the
// folder levels that may be created.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "destination.h"

namespace {

const std::string kBase = "C:\\dl\\games\\new\\";

struct ResolveCase {
    const char* text;
    DestinationVerdict verdict;
    std::string expected;
};

const ResolveCase kCases[] = {
    {"", DestinationVerdict::Resolved, kBase},
    {"sub", DestinationVerdict::Resolved, kBase + "sub"},
    {"\\sub", DestinationVerdict::Resolved, kBase + "sub"},
    {".\\sub", DestinationVerdict::Resolved, kBase + "sub"},
    {"./sub/", DestinationVerdict::Resolved, kBase + "sub"},
    {"..\\x", DestinationVerdict::Resolved, "C:\\dl\\games\\x"},
    {"..\\..\\x", DestinationVerdict::Resolved, "C:\\dl\\x"},
    {"..\\..\\..\\x", DestinationVerdict::Resolved, "C:\\x"},
    // More "..\" than the base has folders: the base is offered again.
    {"..\\..\\..\\..\\x", DestinationVerdict::Retry, "C:\\dl\\games\\new"},
    {"D:\\out\\", DestinationVerdict::Resolved, "D:\\out"},
    {"D:/out/sub", DestinationVerdict::Resolved, "D:\\out\\sub"},
    {"\\\\srv\\share\\x", DestinationVerdict::Resolved, "\\\\srv\\share\\x"},
    {"E:", DestinationVerdict::Resolved, "E:"},                      // later the drive's root
    {"sub\\inner", DestinationVerdict::Resolved, "sub\\inner"},      // stays as it stands
    // A forbidden character: a kept text falls back to the base, a built one stays built.
    {"D:\\a*b", DestinationVerdict::Invalid, kBase},
    {"a*b", DestinationVerdict::Invalid, kBase + "a*b"},
    {"D:\\a|b", DestinationVerdict::Invalid, kBase},
};

TEST(Destination, ResolvesAgainstTheArchiveFolder) {
    for (const auto& c : kCases) {
        const auto r = resolveDestination(c.text, kBase);
        EXPECT_EQ(r.verdict, c.verdict) << c.text;
        EXPECT_EQ(r.text, c.expected) << c.text;
    }
}

TEST(Destination, ArchiveNameIsTheFileNameWithoutItsLastExtension) {
    EXPECT_EQ(archiveNameOf("C:\\dl\\setup v2.exe"), "setup v2");
    EXPECT_EQ(archiveNameOf("C:\\dl\\game.tar.cab"), "game.tar");
    EXPECT_EQ(archiveNameOf("C:\\dl\\trail  .exe"), "trail");
    EXPECT_EQ(archiveNameOf("C:\\dl\\plain"), "plain");
}

TEST(Destination, CheckBoxAddsAndRemovesTheArchiveFolder) {
    EXPECT_EQ(toggleArchiveFolder("C:\\dest\\", "game", true), "C:\\dest\\game\\");
    EXPECT_EQ(toggleArchiveFolder("C:\\dest", "game", true), "C:\\dest\\game\\");
    EXPECT_EQ(toggleArchiveFolder("C:\\dest\\game\\", "game", false), "C:\\dest\\");
    EXPECT_EQ(toggleArchiveFolder("C:\\dest\\GAME", "game", false), "C:\\dest\\");
    // Only the last folder, and only the whole name.
    EXPECT_EQ(toggleArchiveFolder("C:\\game\\other\\", "game", false), "C:\\game\\other\\");
    EXPECT_EQ(toggleArchiveFolder("C:\\dest\\endgame\\", "game", false), "C:\\dest\\endgame\\");
}

TEST(Destination, OnlyDriveAndUncPathsHaveFolderLevels) {
    struct Case { const char* path; bool accepted; std::vector<std::string> levels; };
    const Case cases[] = {
        {"C:\\a\\b\\", true, {"C:\\a\\", "C:\\a\\b\\"}},
        {"C:\\a", true, {"C:\\a\\"}},
        {"C:\\", true, {}},
        {"\\\\srv\\share\\x\\y\\", true, {"\\\\srv\\share\\x\\", "\\\\srv\\share\\x\\y\\"}},
        {"\\\\server\\share", true, {}},
        {"\\\\a\\b\\c", false, {}},  // seven characters
        {"relative\\x\\", false, {}},
        {"\\rooted\\", false, {}},
        {"1:\\x\\", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> levels;
        EXPECT_EQ(folderLevels(c.path, levels), c.accepted) << c.path;
        EXPECT_EQ(levels, c.levels) << c.path;
    }
}

}  // namespace
