#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line.h"

namespace {

std::vector<std::string> split(std::string text) {
    char* args[kMaxAppArgs] = {};
    const u32 count = splitCommandLine(text.data(), args);
    return {args, args + count};
}

struct SplitCase {
    const char* line;
    std::vector<std::string> expected;
};

const SplitCase kSplitCases[] = {
    {"game.exe", {"game.exe"}},
    {"game.exe -ig", {"game.exe", "-ig"}},
    {"\"C:\\Program Files\\game.exe\" -ig", {"C:\\Program Files\\game.exe", "-ig"}},
    // Text between a closing quote and the next blank belongs to no argument.
    {"\"a b\"c d", {"a b", "d"}},
    // Only the space ends an argument; any white space is skipped between them.
    {"a\tb  \t\r\n c", {"a\tb", "c"}},
    {"a   ", {"a"}},
    {"", {}},
    // A quote inside an argument is an ordinary character; an unclosed quote runs to the end.
    {"ab\"c d", {"ab\"c", "d"}},
    {"\"open quote", {"open quote"}},
    {"\"\" x", {"", "x"}},
};

TEST(CommandLine, SplitFollowsTheQuotingRules) {
    for (const auto& c : kSplitCases) EXPECT_EQ(split(c.line), c.expected) << c.line;
}

TEST(CommandLine, KeepsTheFirst32Arguments) {
    std::string line = "prog";
    for (int i = 1; i < 40; ++i) line += " a" + std::to_string(i);
    const auto args = split(line);
    ASSERT_EQ(args.size(), 32u);
    EXPECT_EQ(args.front(), "prog");
    EXPECT_EQ(args.back(), "a31");
}

}  // namespace
