// The installer's command-line switches and its cabinet path and destination.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "command_line.h"

namespace {

// A file system of two files and one folder; names are looked up as SearchPathA would.
PathLookup fakeLookup() {
    static const std::map<std::string, std::string> files = {
        {"x.cab", "C:\\dl\\x.cab"},
        {"C:\\dl\\my x.cab", "C:\\dl\\my x.cab"},
    };
    PathLookup lookup;
    lookup.findFile = [](const std::string& name) {
        const auto found = files.find(name);
        return found == files.end() ? std::string() : found->second;
    };
    lookup.isFolder = [](const std::string& path) { return path == "C:\\out" || path == "C:\\dl"; };
    return lookup;
}

struct SwitchCase {
    const char* line;
    bool goesOn;
    const char* archive;
    const char* command;
    const char* destination;
    u32 deleteAfter, noDialog, openFolder, noQuestions;
};

const SwitchCase kCases[] = {
    // line                                   on     archive          command          dest      D  H  N  O
    {"/D /E:setup.exe",                       true,  "",              "setup.exe",     "",       1, 0, 1, 0},
    {"/D",                                    true,  "",              "",              "",       0, 0, 1, 0},  // no command: no delete
    {"/h /n /o",                              true,  "",              "",              "",       0, 1, 0, 1},
    {"/X /H /N /O",                           true,  "",              "",              "",       0, 1, 0, 1},  // unknown ignored
    {"/H /X",                                 false, "",              "",              "",       0, 1, 1, 0},  // taken for the path
    {"/e:\"my setup.exe\" /d",                true,  "",              "my setup.exe",  "",       1, 0, 1, 0},
    {"/E:\"run /d\"",                         true,  "",              "run /d",        "",       1, 0, 1, 0},  // the scan reads on through it
    {"x.cab /H",                              true,  "C:\\dl\\x.cab", "",              "",       0, 1, 1, 0},  // path before the switches
    {"/H x.cab",                              true,  "C:\\dl\\x.cab", "",              "",       0, 1, 1, 0},  // path behind the last one
    {"/E:setup.exe x.cab",                    true,  "C:\\dl\\x.cab", "setup.exe",     "",       0, 0, 1, 0},
    {"x.cab",                                 true,  "C:\\dl\\x.cab", "",              "",       0, 0, 1, 0},
    {"x.cab   ",                              true,  "C:\\dl\\x.cab", "",              "",       0, 0, 1, 0},
    {"/H /O \"C:\\dl\\my x.cab\" \"C:\\out\"", true, "C:\\dl\\my x.cab", "",           "C:\\out", 0, 1, 1, 1},
    {"\"C:\\dl\\my x.cab\" \"C:\\nowhere\"",  true,  "C:\\dl\\my x.cab", "",           "",       0, 0, 1, 0},  // not a folder: not taken
    {"\"C:\\dl\\my x.cab\"\"C:\\out\"",       true,  "C:\\dl\\my x.cab", "",           "",       0, 0, 1, 0},  // no blank between
    {"/E x.cab",                              false, "",              "",              "",       0, 0, 1, 0},  // /E without ':' is no switch
    {"missing.cab",                           false, "",              "",              "",       0, 0, 1, 0},
    {"C:\\dl",                                false, "",              "",              "",       0, 0, 1, 0},  // a folder is no archive
};

TEST(CommandLine, SwitchesAndPathsFollowTheTable) {
    for (const auto& c : kCases) {
        PayloadHeader settings = {};
        settings.openFolder = 1;
        std::string archive = "unchanged";
        const bool goesOn = parseCommandLine(c.line, settings, archive, fakeLookup());
        SCOPED_TRACE(c.line);
        EXPECT_EQ(goesOn, c.goesOn);
        if (c.goesOn) {
            EXPECT_EQ(archive, c.archive);
        }
        EXPECT_STREQ(settings.command, c.command);
        EXPECT_STREQ(settings.destination, c.destination);
        EXPECT_EQ(settings.deleteAfter, c.deleteAfter);
        EXPECT_EQ(settings.noDialog, c.noDialog);
        EXPECT_EQ(settings.openFolder, c.openFolder);
        EXPECT_EQ(settings.noQuestions, c.noQuestions);
    }
}

TEST(CommandLine, RefusesACommandTooLongForItsField) {
    // A cut command would start some other program: the line is refused instead.
    PayloadHeader settings = {};
    std::string archive;
    const std::string line = "/E:" + std::string(sizeof settings.command, 'a') + ".exe";
    EXPECT_FALSE(parseCommandLine(line, settings, archive, fakeLookup()));
    EXPECT_STREQ(settings.command, "");
}

}  // namespace
