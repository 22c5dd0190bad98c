// The command table that the interpreter, the assembler and the validator share: every opcode's
// length as the script format gives it, and the lengths of the commands whose words decide them.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "event_commands.h"

namespace {

constexpr u32 A = 0x0CEB5A40;   // any address
constexpr u32 E = event_list_end;
constexpr u32 G = event_groups_end;

TEST(EventCommands, EveryOpcodeHasItsLengthOrNoCommand) {
    struct Fixed {
        u32 length;
        std::vector<u32> opcodes;
    };
    const Fixed fixed[] = {
        { 1, { 43, 46, 63, 64, 71, 77, 78, 79, 88, 89, 90, 91, 92, 103, 112, 113 } },
        { 2, { 20, 21, 26, 27, 28, 29, 30, 31, 34, 38, 40, 41, 44, 45, 47, 49, 50, 53, 54, 55, 56, 58, 62, 65, 66, 67,
               68, 69, 70, 72, 80, 81, 82, 83, 84, 85, 86, 87, 94, 99, 102, 106, 107, 110, 111, 116 } },
        { 3, { 24, 25, 51, 93, 97, 98, 100, 101, 104, 115 } },
        { 4, { 22, 23, 57, 59, 61 } },
        { 5, { 95 } },
        { 6, { 14 } },
    };
    const std::set<u32> none = { 0, 42, 52, 60, 76 };
    const std::set<u32> sized_by_words = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 32, 33,
                                           35, 36, 37, 39, 48, 73, 74, 75, 96, 105, 108, 109, 114 };
    std::set<u32> seen;
    const std::vector<u32> zeros(16, 0);
    for (const Fixed& f : fixed) {
        for (u32 op : f.opcodes) {
            seen.insert(op);
            std::vector<u32> w = zeros;
            w[0] = op;
            u32 length = 0;
            EXPECT_EQ(event_command_length(w.data(), u32(w.size()), &length), event_measure::ok) << op;
            EXPECT_EQ(length, f.length) << "opcode " << op;
            EXPECT_EQ(event_command_shapes[op].shape, event_shape::fixed) << op;
        }
    }
    for (u32 op = 0; op < event_opcode_count + 2; ++op) {
        if (seen.count(op)) continue;
        u32 length = 0;
        const u32 w[2] = { op, E };
        if (none.count(op) || op >= event_opcode_count) {
            EXPECT_EQ(event_command_length(w, 2, &length), event_measure::no_command) << op;
        } else {
            EXPECT_TRUE(sized_by_words.count(op)) << "opcode " << op << " is in no group of this test";
            EXPECT_NE(event_command_shapes[op].shape, event_shape::fixed) << op;
        }
    }
}

TEST(EventCommands, ListsGroupsLightsCameraMessagesAndWavesAreSizedByTheirWords) {
    struct Case {
        std::vector<u32> words;
        event_measure result;
        u32 length;
    };
    const Case cases[] = {
        { { 9, E }, event_measure::ok, 2 },                       // an empty record list
        { { 11, A, A, E, 99 }, event_measure::ok, 4 },
        { { 11, A, A }, event_measure::truncated, 0 },            // no end inside the data
        { { 19, 1, A, A, A, A, 7, 7, E }, event_measure::ok, 9 },  // sky light: words past the fifth read and ignored
        { { 75, A, E, 0, A, A, E, G, 99 }, event_measure::ok, 8 },
        { { 75, G }, event_measure::ok, 2 },
        { { 73, 5, E, 0, G }, event_measure::ok, 5 },             // a separator, then the groups' end
        { { 73, 5, E, 0, 6, E }, event_measure::truncated, 0 },   // groups without their end
        { { 32, 5, 1, 2, 3 }, event_measure::ok, 5 },             // all three colours
        { { 36, 9, A, A, A }, event_measure::ok, 5 },             // all three tints
        { { 32, 0, A }, event_measure::ok, 3 },
        { { 32, 11, 99 }, event_measure::ok, 2 },                 // past selector 10: the selector alone
        { { 33, 9, A, A }, event_measure::ok, 4 },
        { { 39, 12, 99 }, event_measure::ok, 2 },
        { { 48, 0x14, 1 }, event_measure::ok, 3 },
        { { 109, 0x64, 1, 2, 3, 4, 5, 6 }, event_measure::ok, 8 },
        { { 48, 0x34, 1, 2, 3 }, event_measure::bad_operand, 0 },
        { { 48, 0x04 }, event_measure::bad_operand, 0 },
        { { 48, 0x44, 1, 2 }, event_measure::truncated, 0 },
        { { 105, 7 }, event_measure::ok, 2 },
        { { 105, 0, 1 }, event_measure::ok, 3 },
        { { 96, 0, 60, 4, 5, E }, event_measure::ok, 6 },
        { { 96, 0, 60, 4, 5, 6, A, 4, A, E }, event_measure::ok, 10 },
        { { 14, 0, 0 }, event_measure::truncated, 0 },
        { { 114, A, A, E }, event_measure::ok, 4 },
    };
    for (const Case& c : cases) {
        u32 length = 99;
        EXPECT_EQ(event_command_length(c.words.data(), u32(c.words.size()), &length), c.result) << c.words[0];
        EXPECT_EQ(length, c.length) << "opcode " << c.words[0] << ", " << c.words.size() << " words";
    }

    // Eleven pairs cannot fit a ten-slot wave: refused before the list is read on.
    std::vector<u32> wave = { 96, 0, 60, 4, 5 };
    for (int i = 0; i < 11; ++i) wave.insert(wave.end(), { 1, A });
    wave.push_back(E);
    u32 length = 0;
    EXPECT_EQ(event_command_length(wave.data(), u32(wave.size()), &length), event_measure::bad_operand);
}

} // namespace
