// Ranking tables: the row checksum, the default score tables, the check after loading that
// resets a damaged table and keeps a sound one, the reset of the other blocks, and how the
// records keep their best five and their play history.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework_services.h"
#include "rank_tables.h"
#include "stage_services.h"
#include "user_data.h"

namespace {

// Counts the calls that would save the user data. SetUp clears it, and a test that measures one
// step must clear it again just before that step.
u32 g_saves = 0;
void count_saves(const char* name, const f64*, u32) {
    if (std::string(name) == "save_user_data_if_enabled") ++g_saves;
}

// Saving stays off (the block's saving byte is 0), so a save is only counted.
struct RankTables : ::testing::Test {
    // The zeroed block stands for user data that was never written, so a test that needs sound
    // tables has to make them first with rank_tables_validate(0).
    void SetUp() override {
        std::memset(g_user_data, 0, user_data_size);
        g_saves = 0;
        g_standin_call_hook = count_saves;
    }
    // The hook is a global pointer and would otherwise go on counting in tests that do not use
    // this fixture.
    void TearDown() override { g_standin_call_hook = nullptr; }
};

// Returns a copy taken bytewise, so the row's place in the block needs no alignment. Changing the
// copy leaves the table alone until it is copied back to row_bytes.
score_row read_row(u32 table, u32 row) {
    score_row r;
    std::memcpy(&r, g_user_data + user_data_score_tables[table] + row * sizeof(score_row), sizeof r);
    return r;
}
// Points into the live table for damage in place. A row is 160 bytes: the checksum covers bytes 0
// to 155 and is itself stored from byte 156.
u8* row_bytes(u32 table, u32 row) { return g_user_data + user_data_score_tables[table] + row * sizeof(score_row); }

// The sum adds index times byte, then sets bit 0 if any counted byte is non-zero. A written row
// therefore has an odd sum and 0 is left to mean unwritten. For 156 bytes of 0xFF that is 255 *
// 12090 = 3082950, made 3082951.
TEST(RankChecksum, WeightsBytesByIndexAndMarksAnyNonZeroRow) {
    std::vector<u8> full(156, 0xFF);
    struct Case {
        std::vector<u8> bytes;
        s32 length;
        u32 sum;
    };
    const Case cases[] = {
        { { 0, 0, 0, 0 }, 4, 0 },                 // an unwritten row
        { { 7, 0, 0, 0 }, 4, 1 },                 // byte 0 weighs nothing but still marks the row
        { { 0, 1, 2 }, 3, (1 * 1 + 2 * 2) | 1 },
        { { 0, 2 }, 2, 2 | 1 },
        { { 0, 2, 9 }, 2, 2 | 1 },                // only the first `length` bytes count
        { full, 156, (255u * (155 * 156 / 2)) | 1 },
        { { 1, 2 }, 0, 0 },
        { { 1, 2 }, -1, 0 },                      // a negative length reads nothing
    };
    for (const Case& c : cases) EXPECT_EQ(rank_table_checksum(c.bytes.data(), c.length), c.sum) << c.length;
    // A null row gives 0 even with a positive length, so the pointer has to be checked before the
    // first read.
    EXPECT_EQ(rank_table_checksum(nullptr, 4), 0u);
}

TEST_F(RankTables, DefaultsAreEightRowsWithTheirChecksums) {
    rank_tables_validate(0);
    EXPECT_EQ(g_saves, 0u) << "mode 0 (the reset) does not save";
    const u16 scores[8] = { 5000, 4900, 4800, 4700, 4600, 4500, 4400, 4300 };
    const u8 sides[8] = { 0, 1, 0, 0, 1, 0, 0, 1 };
    for (u32 t = 0; t < 3; ++t) {
        EXPECT_EQ(rank_table_is_sound(t), 1u) << t;
        for (u32 r = 0; r < 8; ++r) {
            const score_row row = read_row(t, r);
            EXPECT_EQ(row.total, scores[r]);
            EXPECT_EQ(row.player, sides[r]);
            EXPECT_EQ(row.title, r == 1 ? 0x10 : 0x00);
            EXPECT_NE(row.name[0], 0) << "row " << r;
            EXPECT_NE(row.second[0], 0) << "row " << r;
            EXPECT_NE(row.comment[0], 0) << "row " << r;
            // With the last byte zero, the text ends inside its field however long it is.
            EXPECT_EQ(row.name[sizeof row.name - 1], 0);
            EXPECT_EQ(row.comment[sizeof row.comment - 1], 0);
            EXPECT_EQ(row.unused_a[0] != 0, r == 0) << "only row 0 holds the short text";
            EXPECT_EQ(row.unused_b[0] | row.unused_b[1], 0);
            // Compares whole rows, the stored checksum and unused bytes included, so a difference
            // that the field checks above miss still shows.
            EXPECT_EQ(std::memcmp(row_bytes(t, r), row_bytes(0, r), sizeof(score_row)), 0) << "the same rows in every table";
        }
    }
    const score_row first = read_row(0, 0), second = read_row(0, 1);
    EXPECT_EQ(first.year, 2000);
    EXPECT_EQ(first.month, 3);
    EXPECT_EQ(first.day, 3);
    EXPECT_EQ(second.year, 1999);
    EXPECT_EQ(second.month, 11);
    // The default rows are what the set-up writes, and nothing past the score tables.
    rank_table_set_defaults(3, 1);
    // Valid tables are 0 to 2. The call with table 3 must be turned away before it writes or saves
    // anything.
    EXPECT_EQ(g_saves, 0u);
    // 1280 is eight rows of 160 bytes, so the scan starts right behind table 2, where the bytes
    // are still the zeros of SetUp.
    for (u32 i = user_data_score_tables[2] + 1280; i < user_data_size; ++i) ASSERT_EQ(g_user_data[i], 0) << i;
}

TEST_F(RankTables, CheckAfterLoadingResetsEachFailingTableAndKeepsSoundOnes) {
    // Tables of our own: row 0 re-scored with a fresh checksum, so a reset would show.
    auto mine = [] {
        // Starting from the defaults also undoes the damage of the case before.
        rank_tables_validate(0);
        for (u32 t = 0; t < 3; ++t) {
            score_row r = read_row(t, 0);
            r.total = u16(7000 + t);
            // The sum must be made after the total changes and over the 156 bytes in front of the
            // checksum field. With the old sum, even the undamaged case would be reset.
            r.checksum = rank_table_checksum(reinterpret_cast<const u8*>(&r), 156);
            std::memcpy(row_bytes(t, 0), &r, sizeof r);
        }
    };
    struct Case {
        const char* damage;
        // A lambda without captures converts to this plain pointer; the damage reaches the tables
        // through the global block.
        void (*apply)();
        bool reset[3];
    };
    // Tables 0, 1 and 2 are the arcade, standard and beginner ones. A zeroed row agrees with its
    // own checksum of 0, yet it must fail the table, so soundness asks for more than matching
    // sums.
    const Case cases[] = {
        { "none", [] {}, { false, false, false } },
        { "arcade zeroed", [] { std::memset(row_bytes(0, 0), 0, 1280); }, { true, false, false } },
        { "arcade and beginner zeroed",
          [] {
              std::memset(row_bytes(0, 0), 0, 1280);
              std::memset(row_bytes(2, 0), 0, 1280);
          },
          { true, false, true } },
        { "a byte of standard row 5 changed", [] { row_bytes(1, 5)[70] ^= 0x40; }, { false, true, false } },
        { "standard row 7 unwritten (checksum 0)", [] { std::memset(row_bytes(1, 7), 0, 160); }, { false, true, false } },
        { "a stored checksum changed", [] { row_bytes(2, 3)[156] ^= 1; }, { false, false, true } },
        // The byte checked last, and the bytes no screen reads, are covered too.
        { "byte 155 of arcade row 7", [] { row_bytes(0, 7)[155] = 1; }, { true, false, false } },
    };
    for (const Case& c : cases) {
        mine();
        c.apply();
        g_saves = 0;
        rank_tables_validate(1);
        u32 resets = 0;
        for (u32 t = 0; t < 3; ++t) {
            EXPECT_EQ(rank_table_is_sound(t), 1u) << c.damage << " table " << t;
            // A total of 5000 tells of a reset and 7000 + t of a table left alone. The change in
            // standard row 5 must give 7000, 5000, 7002 and one save.
            EXPECT_EQ(read_row(t, 0).total, c.reset[t] ? 5000 : 7000 + t) << c.damage << " table " << t;
            resets += c.reset[t];
        }
        EXPECT_EQ(g_saves, resets) << c.damage << ": each reset table is saved";
    }
    // Any other mode does nothing.
    mine();
    // The damage gives mode 2 something it could repair, so an unchanged block shows that the mode
    // was really ignored.
    std::memset(row_bytes(1, 0), 0, 1280);
    u8 before[user_data_size];
    std::memcpy(before, g_user_data, user_data_size);
    rank_tables_validate(2);
    EXPECT_EQ(std::memcmp(before, g_user_data, user_data_size), 0);
}

TEST_F(RankTables, ClearZeroesTheBlocksAfterTheScoreTablesOnly) {
    // The fill is non-zero, so cleared bytes can be told from bytes left alone.
    std::memset(g_user_data, 0xA5, user_data_size);
    rank_tables_clear(1);
    EXPECT_EQ(g_user_data[0x17D0], 0xA5) << "keep: nothing changes";
    rank_tables_clear(0);
    for (u32 i = 0; i < user_data_size; ++i) {
        // The end is exclusive: 0x3770 - 0x17D0 = 8096 bytes are cleared, and offset 0x3770 must
        // keep its fill.
        const bool in_blocks = i >= 0x17D0 && i < 0x3770;
        ASSERT_EQ(g_user_data[i], in_blocks ? 0 : 0xA5) << "offset 0x" << std::hex << i;
    }
}

// Keys 500, 400, ..., -200 in the eight rows of the best-players list.
TEST_F(RankTables, PlayersListEdgesOfTheLastRow) {
    // Byte 8, the first of the name, gets a letter from a to h by row, so the shift after an
    // insertion can be followed.
    auto fill = [] {
        for (u32 r = 0; r < 8; ++r) {
            u8* row = g_user_data + rank_players_offset + r * rank_player_row_size;
            const s32 key = 500 - 100 * s32(r);
            std::memcpy(row + rank_player_key_offset, &key, 4);
            row[8] = u8('a' + r);
        }
    };
    struct Case {
        s32 key;
        s32 row;
    };
    // Equal keys go below. 200 ties with row 3 and enters at row 4; -200 ties with the last row
    // and finds no place, while -199 just beats it.
    const Case cases[] = { { 200, 4 }, { -200, -1 }, { -199, 7 }, { 501, 0 } };
    for (const Case& c : cases) {
        fill();
        u8 record[72] = {};
        std::memcpy(record + rank_player_key_offset, &c.key, 4);
        record[8] = 'N';
        const s32 at = rank_find_insert_pos(rank_kind_players, 0, record);
        EXPECT_EQ(at, c.row) << c.key;
        // A result of -1 must not reach rank_insert, where the cast to u32 would turn it into a
        // huge row number.
        if (at < 0) continue;
        rank_insert(rank_kind_players, 0, u32(at), record);
        for (u32 r = 0; r < 8; ++r) {
            const u8 name = g_user_data[rank_players_offset + r * rank_player_row_size + 8];
            // Rows above the new one stay and those below move down by one. Key 200 gives a b c d
            // N e f g, and h falls off the end.
            const u8 expect = s32(r) < at ? u8('a' + r) : s32(r) == at ? 'N' : u8('a' + r - 1);
            EXPECT_EQ(name, expect) << c.key << " row " << r;
        }
    }
}

// Names the rows A, B, C and so on by their starting place, which lets a test see whether a name
// moved along with its value. The record has five rows, so pass at most five values.
rank_record record_of(std::initializer_list<s32> values) {
    rank_record r{};
    u32 i = 0;
    for (s32 v : values) {
        r.rows[i].value = v;
        r.rows[i].name[0] = char('A' + i);
        ++i;
    }
    return r;
}

TEST_F(RankTables, RecordRowsEnterByTheirOrderWithEqualValuesBelow) {
    constexpr s32 flag = 0x10000000;
    struct Case {
        const char* what;
        rank_record record;
        s32 value;
        u32 order;
        s32 row;
        s32 after[5];
    };
    const Case cases[] = {
        { "empty record", record_of({}), 40, rank_order_high_first, 0, { 40, 0, 0, 0, 0 } },
        { "equal score goes below", record_of({ 50, 40, 30 }), 40, rank_order_high_first, 2, { 50, 40, 40, 30, 0 } },
        { "first empty row", record_of({ 50, 40 }), 10, rank_order_high_first, 2, { 50, 40, 10, 0, 0 } },
        { "full, the fifth falls off", record_of({ 50, 40, 30, 20, 10 }), 35, rank_order_high_first, 2, { 50, 40, 35, 30, 20 } },
        { "full, too low", record_of({ 50, 40, 30, 20, 10 }), 10, rank_order_high_first, -1, { 50, 40, 30, 20, 10 } },
        { "shorter time first", record_of({ 300, 400 }), 350, rank_order_low_first, 1, { 300, 350, 400, 0, 0 } },
        { "equal time goes below", record_of({ 300, 400 }), 300, rank_order_low_first, 1, { 300, 300, 400, 0, 0 } },
        { "full of times, too slow", record_of({ 1, 2, 3, 4, 5 }), 5, rank_order_low_first, -1, { 1, 2, 3, 4, 5 } },
        // The writer's flags do not count: 50 with a flag still ranks as 50.
        { "flagged row", record_of({ 50 | flag, 40 }), 45, rank_order_high_first, 1, { 50 | flag, 45, 40, 0, 0 } },
        { "flagged new value", record_of({ 50, 40 }), 45 | flag, rank_order_high_first, 1, { 50, 45 | flag, 40, 0, 0 } },
        { "an empty value", record_of({ 50 }), 0, rank_order_high_first, -1, { 50, 0, 0, 0, 0 } },
        { "an unknown order", record_of({ 50 }), 60, 2, -1, { 50, 0, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        rank_record r = c.record;
        EXPECT_EQ(rank_record_enter(&r, c.value, c.order), c.row) << c.what;
        for (u32 i = 0; i < 5; ++i) EXPECT_EQ(r.rows[i].value, c.after[i]) << c.what << " row " << i;
        if (c.row >= 0) {
            EXPECT_EQ(r.rows[c.row].name[0], 0) << c.what << ": the name waits for the entry";
            // The row below must carry the name that stood at the entry row. Entering 40 into 50,
            // 40, 30 takes row 2, and row 3 then holds 30 with its name C. Without a filled row
            // below there is nothing to compare.
            if (c.row < 4 && r.rows[c.row + 1].value != 0) {
                EXPECT_EQ(r.rows[c.row + 1].name[0], char('A' + c.row)) << c.what << ": rows move whole";
            }
        }
    }
    EXPECT_EQ(rank_record_enter(nullptr, 5, rank_order_high_first), -1);
}

TEST_F(RankTables, APlayMovesTheHistoryAndCountsToNinetyNine) {
    rank_record r{};
    // The values 100 to 129 are all different, so a shift by the wrong amount shows.
    for (u32 i = 0; i < 30; ++i) r.history[i] = u8(100 + i);
    r.plays = 98;
    g_round_mark = 0;
    rank_record_note_play(&r, 7);
    EXPECT_EQ(r.history[0], 7);
    EXPECT_EQ(r.history[1], 100);
    EXPECT_EQ(r.history[29], 128) << "the oldest (129) fell off";
    EXPECT_EQ(r.plays, 99);
    EXPECT_EQ(g_round_mark, 1) << "the mode saves when it ends";
    rank_record_note_play(&r, 8);
    // The second play finds the count at 99 already and must leave it there, while the history
    // still moves on.
    EXPECT_EQ(r.plays, 99);
    EXPECT_EQ(r.history[1], 7);
    EXPECT_EQ(r.reserved, 0) << "the history stays inside its 30 bytes";
    // The mark is global and outlives this test.
    g_round_mark = 0;
}

TEST(MinigameRankSlot, MenuIndicesAndGameThreeLevels) {
    struct Case {
        s32 menu, level, slot;
    };
    // The slot equals the menu index from 0 to 13, except that menu 1 splits by level: levels 1 to
    // 9 take slots 14 to 22 (13 + level), 0 and below stay in slot 1, and 10 has none. Elsewhere
    // the level is ignored.
    const Case cases[] = { { 0, 0, 0 }, { 0, 5, 0 }, { 1, 0, 1 },  { 1, 1, 14 },  { 1, 9, 22 }, { 1, 10, -1 },
                           { 1, -3, 1 }, { 13, 0, 13 }, { 14, 0, -1 }, { -1, 0, -1 }, { 2, 4, 2 } };
    for (const Case& c : cases) EXPECT_EQ(minigame_rank_slot(c.menu, c.level), c.slot) << c.menu << "," << c.level;
}

} // namespace
