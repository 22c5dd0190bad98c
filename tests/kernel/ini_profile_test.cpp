// INI profiles: sections, keys, comments, quotes, CR and CR LF line ends, Shift-JIS text
// whose trail byte looks like a delimiter, a lead byte at the very end, memory running
// out, and a written file read back.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "../../tools/fixtures/ini_writer.h"
#include "../../tools/fixtures/memory_files.h"
#include "ini_profile.h"

namespace {

class IniProfiles : public ::testing::Test {
protected:
    void SetUp() override {
        wqfix::HeapBlocks::outstanding = 0;
        kernelSetMemoryHooks(&wqfix::HeapBlocks::hooks());
    }
    void TearDown() override {
        kernelSetMemoryHooks(nullptr);
        EXPECT_EQ(wqfix::HeapBlocks::outstanding, 0) << "profile memory left behind";
    }

    // Parses a copy of exactly the text's bytes and its terminator, so reading one byte
    // further is caught by the sanitizers.
    static IniProfile* open(const std::string& text) {
        std::unique_ptr<char[]> exact(new char[text.size() + 1]);
        std::memcpy(exact.get(), text.c_str(), text.size() + 1);
        return iniOpenText(exact.get());
    }

    static std::string value(IniProfile* p, const char* section, const char* key) {
        return wqGetProfileString(p, wqGetProfileSection(p, section), key);
    }
};

TEST_F(IniProfiles, SectionsKeysCommentsAndQuotes) {
    IniProfile* p = open(
        "ignored=before any section\r\n"
        "[Video]\r\n"
        "Width = \"800\"\r\n"
        "  ; a comment line is not a key\r\n"
        "\r\n"
        "Title= \"a \"quoted\" word\" \r\n"
        "Flag\r\n"
        "[audio]\r"                      // a CR alone ends a line too
        "volume=7\r"
        "[Last]\r\n"
        "end=");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(value(p, "Video", "Width"), "800");
    EXPECT_EQ(value(p, "VIDEO", "width"), "800") << "names compare without regard to case";
    EXPECT_EQ(value(p, "Video", "Title"), "a \"quoted\" word") << "inner quotes and blanks stay";
    EXPECT_EQ(value(p, "Video", "Flag"), "") << "a line without = is a key with an empty value";
    EXPECT_EQ(wqGetProfileSection(p, "Video")->key_count, 3u);
    EXPECT_EQ(value(p, "Audio", "Volume"), "7");
    EXPECT_EQ(value(p, "last", "end"), "");
    EXPECT_EQ(wqGetProfileSection(p, "missing"), nullptr);
    EXPECT_EQ(value(p, "Video", "missing"), "");
    EXPECT_EQ(value(p, "Video", "ignored"), "");
    wqCloseProfile(p);
    EXPECT_EQ(wqGetProfileSection(p, "Video"), nullptr) << "a closed profile answers nothing";
}

TEST_F(IniProfiles, LineFeedsAloneDoNotEndLines) {
    IniProfile* p = open("[First]\nkey=value\n[Second]\nother=1\n");
    ASSERT_NE(p, nullptr);
    IniSection* first = wqGetProfileSection(p, "First");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->key_count, 0u);
    EXPECT_EQ(wqGetProfileSection(p, "Second"), nullptr);
    wqCloseProfile(p);
}

// 0x83 0x5C and 0x95 0x5C end in a backslash, 0x81 0x5D in "]", 0x82 0x0D is no pair (0x0D
// is no trail byte), so only the real delimiters count.
TEST_F(IniProfiles, ShiftJisTrailBytesAreNeverDelimiters) {
    IniProfile* p = open(
        "[\x81\x5dX]\r\n"
        "name=\x83\x5c\x95\x5c\r\n"
        "path = \"C:\\\x95\x5c\\\"\r\n"
        "k\x88\x3d=v\r\n"
        "\x88\x9fskip=first character of the line is skipped\r\n");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(value(p, "\x81\x5dX", "name"), "\x83\x5c\x95\x5c");
    EXPECT_EQ(value(p, "\x81\x5dX", "path"), "C:\\\x95\x5c\\");
    EXPECT_EQ(value(p, "\x81\x5dX", "k\x88\x3d"), "v") << "a trail byte 0x3D is not the = sign";
    EXPECT_EQ(value(p, "\x81\x5dX", "skip"), "first character of the line is skipped");
    wqCloseProfile(p);
}

TEST_F(IniProfiles, ALeadByteAtTheVeryEndStopsAtTheTerminator) {
    for (const char* text : {"[s]\r\nk=\x83", "[\x83", "[s]\r\n\x83", "[s]\r\nk\x83", ";\x83", "[s]\r\n\"\x83"}) {
        IniProfile* p = open(text);
        ASSERT_NE(p, nullptr) << text;
        wqCloseProfile(p);
    }
    IniProfile* p = open("[s]\r\nk=\x83");
    EXPECT_EQ(value(p, "s", "k"), "\x83");
    wqCloseProfile(p);
}

TEST_F(IniProfiles, WrittenWithCrLfAndReadBackUnchanged) {
    const std::vector<wqfix::IniSectionInput> sections = {
        {"GENERAL", {{"WINDOWSIZE", "2"}, {"BPP", "1"}, {"FULLSCREEN", "0"}}},
        {"VSCLONE_DEBUG", {{"DEBUG_DISP", "1"}, {"NAME", "\x83\x5c\x83\x74\x83\x67"}, {"RATE", "0.25"}}},
    };
    const std::string text = wqfix::writeIni(sections);
    EXPECT_NE(text.find("\r\n"), std::string::npos);
    IniProfile* p = open(text);
    ASSERT_NE(p, nullptr);
    for (const auto& section : sections) {
        IniSection* found = wqGetProfileSection(p, section.name.c_str());
        ASSERT_NE(found, nullptr) << section.name;
        EXPECT_EQ(found->key_count, section.keys.size());
        for (const auto& [key, expected] : section.keys)
            EXPECT_EQ(wqGetProfileString(p, found, key.c_str()), expected) << section.name << "." << key;
    }
    wqCloseProfile(p);
}

TEST_F(IniProfiles, ThirtyTwoSlots) {
    std::vector<IniProfile*> open_profiles;
    for (int i = 0; i < 32; ++i) open_profiles.push_back(open("[a]\r\nb=c\r\n"));
    for (IniProfile* p : open_profiles) ASSERT_NE(p, nullptr);
    EXPECT_EQ(open("[a]"), nullptr);
    for (IniProfile* p : open_profiles) wqCloseProfile(p);
    wqCloseProfile(nullptr);
    wqCloseProfile(open_profiles[0]);  // a second close does nothing
}

// A section is read only through the live profile that owns it: one kept after its profile
// closed (its memory freed; the sanitizers watch) or one of another profile gives "".
TEST_F(IniProfiles, ASectionIsReadOnlyThroughItsOwnLiveProfile) {
    IniProfile* closed = open("[a]\r\nk=old\r\n");
    IniSection* stale = wqGetProfileSection(closed, "a");
    ASSERT_NE(stale, nullptr);
    // Opened before the close, so that neither can be given the closed one's memory.
    IniProfile* live = open("[a]\r\nk=live\r\n[b]\r\nk=b\r\n");
    IniProfile* other = open("[a]\r\nk=other\r\n");
    ASSERT_NE(live, nullptr);
    ASSERT_NE(other, nullptr);
    wqCloseProfile(closed);
    EXPECT_STREQ(wqGetProfileString(live, stale, "k"), "") << "a section of a closed profile";
    EXPECT_STREQ(wqGetProfileString(live, wqGetProfileSection(other, "a"), "k"), "") << "another profile's";
    IniSection* b = wqGetProfileSection(live, "b");
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(wqGetProfileString(live, b, "k"), "b") << "its own second section";
    EXPECT_STREQ(wqGetProfileString(live, reinterpret_cast<IniSection*>(reinterpret_cast<char*>(b) + 1), "k"), "")
        << "inside a section record, not at its start";
    wqCloseProfile(other);
    wqCloseProfile(live);
}

// Allocation n fails: the parse gives up cleanly at every point.
struct FailingHeap {
    static inline int allowed = 0;
    static void* allocate(u32 bytes) { return allowed-- > 0 ? wqfix::HeapBlocks::allocate(bytes) : nullptr; }
    static const KernelMemoryHooks& hooks() {
        static const KernelMemoryHooks table{allocate, wqfix::HeapBlocks::release};
        return table;
    }
};

TEST_F(IniProfiles, RunningOutOfMemoryLeavesNothingBehind) {
    const std::string text = "[a]\r\nk=v\r\nl=w\r\n[b]\r\nm=x\r\n";
    kernelSetMemoryHooks(&FailingHeap::hooks());
    int needed = 0;
    for (;; ++needed) {
        FailingHeap::allowed = needed;
        IniProfile* p = open(text);
        if (p) {
            wqCloseProfile(p);
            break;
        }
        EXPECT_EQ(wqfix::HeapBlocks::outstanding, 0) << "after " << needed << " allocations";
    }
    EXPECT_EQ(needed, 1 + 2 + 2 + 3 * 2) << "the section array, two names, two key arrays, three keys";
}

}  // namespace
