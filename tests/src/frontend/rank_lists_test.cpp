// The best-players list and the stage score lists: where a result enters, how rows move down,
// the refusals of a bad kind, list, row or record, and the save after a ranking.
#include <gtest/gtest.h>

#include <cstring>

#include "frontend_services.h"
#include "typing_matcher.h"
#include "typing_player.h"
#include "user_data.h"

namespace {

u8* stage_row(u32 list, u32 row) {
    return g_user_data + rank_stage_lists_offset + (list * rank_stage_list_rows + row) * sizeof(rank_entry);
}
s32 stage_value(u32 list, u32 row) {
    s32 v;
    std::memcpy(&v, stage_row(list, row), 4);
    return v;
}
u8* player_row(u32 row) { return g_user_data + rank_players_offset + row * rank_player_row_size; }
s32 player_key(u32 row) {
    s32 v;
    std::memcpy(&v, player_row(row) + rank_player_key_offset, 4);
    return v;
}

// Stage list 2 holds 1000, 900, ..., 100 in its ten rows; the other lists are empty.
void fill_stage_list() {
    std::memset(g_user_data, 0, user_data_size);
    for (u32 r = 0; r < rank_stage_list_rows; ++r) {
        const rank_entry e = { s32(1000 - 100 * r), { char('A' + r) } };
        std::memcpy(stage_row(2, r), &e, sizeof(e));
    }
}

TEST(RankLists, StageListPositionsEqualValuesRankBelow) {
    fill_stage_list();
    struct Case {
        s32 value;
        s32 row;
    } cases[] = { { 1001, 0 }, { 1000, 1 }, { 950, 1 }, { 101, 9 }, { 100, -1 }, { 5, -1 } };
    for (const Case& c : cases) {
        const rank_entry e = { c.value, {} };
        EXPECT_EQ(rank_find_insert_pos(rank_kind_stage_lists, 2, &e), c.row) << c.value;
    }
    // An empty list takes any total above 0.
    const rank_entry one = { 1, {} };
    EXPECT_EQ(rank_find_insert_pos(rank_kind_stage_lists, 4, &one), 0);
}

TEST(RankLists, StageInsertMovesRowsDownAndDropsTheTenth) {
    fill_stage_list();
    const u8 before_next_list = stage_row(3, 0)[0];
    const rank_entry e = { 1000, "NEW" };
    rank_insert(rank_kind_stage_lists, 2, 1, &e);
    const s32 expect[10] = { 1000, 1000, 900, 800, 700, 600, 500, 400, 300, 200 };
    for (u32 r = 0; r < 10; ++r) EXPECT_EQ(stage_value(2, r), expect[r]) << r;
    EXPECT_STREQ(reinterpret_cast<const char*>(stage_row(2, 1) + 4), "NEW");
    EXPECT_EQ(stage_row(2, 2)[4], 'B');    // the old second row, one down with its name
    EXPECT_EQ(stage_row(2, 9)[4], 'I');    // 'J' (100) fell off
    EXPECT_EQ(stage_row(3, 0)[0], before_next_list);

    // Inserting at the last row replaces it and moves nothing.
    const rank_entry last = { 150, "Z" };
    rank_insert(rank_kind_stage_lists, 2, 9, &last);
    EXPECT_EQ(stage_value(2, 8), 300);
    EXPECT_EQ(stage_value(2, 9), 150);
    EXPECT_EQ(stage_value(3, 0), 0);
}

TEST(RankLists, PlayersListKeyedAtByte20) {
    std::memset(g_user_data, 0, user_data_size);
    for (u32 r = 0; r < rank_players_rows; ++r) {
        const s32 key = s32(800 - 100 * r);
        std::memcpy(player_row(r) + rank_player_key_offset, &key, 4);
        player_row(r)[0] = u8(r + 1);
    }
    u8 row[rank_player_row_size] = {};
    const s32 key = 500;
    std::memcpy(row + rank_player_key_offset, &key, 4);
    row[0] = 0xEE;
    row[71] = 0x77;
    // The list argument is not read for this kind.
    EXPECT_EQ(rank_find_insert_pos(rank_kind_players, 9, row), 4);
    rank_insert(rank_kind_players, 0, 4, row);
    const s32 expect[8] = { 800, 700, 600, 500, 500, 400, 300, 200 };
    for (u32 r = 0; r < 8; ++r) EXPECT_EQ(player_key(r), expect[r]) << r;
    EXPECT_EQ(player_row(4)[0], 0xEE);
    EXPECT_EQ(player_row(4)[71], 0x77);
    EXPECT_EQ(player_row(5)[0], 5);        // the old row 4 moved whole
    EXPECT_EQ(player_row(7)[0], 7);        // the old row 7 (100) fell off
    EXPECT_EQ(stage_value(0, 0), 0);       // the stage lists after it are untouched

    const s32 low = 200;
    std::memcpy(row + rank_player_key_offset, &low, 4);
    EXPECT_EQ(rank_find_insert_pos(rank_kind_players, 0, row), -1);
}

TEST(RankLists, BadKindListRowOrRecordRefused) {
    fill_stage_list();
    u8 snapshot[user_data_size];
    std::memcpy(snapshot, g_user_data, user_data_size);
    const rank_entry e = { 5000, "X" };
    EXPECT_EQ(rank_find_insert_pos(3, 2, &e), -1);
    EXPECT_EQ(rank_find_insert_pos(6, 2, &e), -1);
    EXPECT_EQ(rank_find_insert_pos(rank_kind_stage_lists, 5, &e), -1);
    EXPECT_EQ(rank_find_insert_pos(rank_kind_stage_lists, 2, nullptr), -1);
    EXPECT_EQ(rank_find_insert_pos(rank_kind_players, 0, nullptr), -1);
    rank_insert(3, 2, 0, &e);
    rank_insert(rank_kind_stage_lists, 5, 0, &e);
    rank_insert(rank_kind_stage_lists, 0xFFFFFFFFu, 0, &e);
    rank_insert(rank_kind_stage_lists, 2, 10, &e);
    rank_insert(rank_kind_stage_lists, 2, 0, nullptr);
    u8 row[rank_player_row_size] = {};
    row[20] = 1;
    rank_insert(rank_kind_players, 0, 8, row);
    rank_insert(rank_kind_players, 0, 0, nullptr);
    EXPECT_EQ(std::memcmp(snapshot, g_user_data, user_data_size), 0);
}

TEST(RankLists, CommitKeepsPlayerZerosSpellingPreferences) {
    std::memset(g_user_data, 0, user_data_size);   // saving off: nothing is written to disk
    g_typing_contexts[0].spelling_prefs[0] = 0x1234;
    g_typing_contexts[0].spelling_prefs[kana_unit_count - 1] = 0x0102;
    rank_commit_save();
    EXPECT_EQ(g_user_data[user_data_spelling_prefs], 0x34);
    EXPECT_EQ(g_user_data[user_data_spelling_prefs + 1], 0x12);
    EXPECT_EQ(g_user_data[user_data_spelling_prefs + 2 * (kana_unit_count - 1)], 0x02);
    g_typing_contexts[0].spelling_prefs[0] = 0;
    g_typing_contexts[0].spelling_prefs[kana_unit_count - 1] = 0;
}

} // namespace
