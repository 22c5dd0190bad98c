// Item kinds: the choosers' weights, exclusions and clamps, stage 16's alternation, the drop
// choice, each kind's effect and handing an item to every playing player.
#include "stage_fixture.h"

#include <cstring>
#include <vector>

#include "actor_record.h"
#include "game_update.h"
#include "items.h"
#include "player_records.h"
#include "prop_record.h"
#include "stage_services.h"
#include "typing_grade.h"
#include "typing_records.h"

namespace {

// Registers the shared environment during static initialization, before any test runs; GoogleTest
// owns and deletes it.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

using stage_test::Stage;

// The choosers and effects work on globals, so the fixture sets a baseline and each test changes
// just what it examines. Tests of random choices first list the coming draws with draws(), then
// compare each answer with the one its draw calls for.
class Items : public Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        std::memset(g_players, 0, sizeof g_players);
        // Player 0 plays alone with three lives, so the weights follow this one count until a test
        // brings in player 1.
        g_players[0].state = player_state_playing;
        g_players[0].lives = 3;
        g_players[1].state = 0;
        g_max_lives = 9;
        g_game_mode = 0;
        g_stage = 1;
        g_active_player = 0;
        g_stage_mode_flags = 0;
        // Timed items leave a running wave count and a saved level behind, which would carry into
        // the next test.
        g_level_override_count = 0;
        g_level_override_level = 0;
        // Level 8 leaves room on both sides: the largest drop, 6, gives 2 and the rise of 2 gives
        // 10, so neither limit is touched unless a test starts elsewhere.
        g_typing_level = 8;
        hud_banner_reset();
        item_kind_choose_reset();
    }
    // The next n draws of r = wqRand mod m from the seed, without disturbing the chooser's own.
    static std::vector<s32> draws(u32 seed, u32 n, s32 m) {
        // Seeds, takes the draws, then seeds again, so the first choice made afterwards uses entry
        // 0. This works only if each choice takes exactly one draw over the same range and nothing
        // else draws in between.
        wqRandomize(seed);
        std::vector<s32> out;
        for (u32 i = 0; i < n; ++i) out.push_back(wqRand(0, 32767) % m);
        wqRandomize(seed);
        return out;
    }
};

// ---- The weighted chooser

struct WeightCase {
    const char* what;
    s16 lives0, lives1;
    s16 state1;
    u32 cut0, cut1;   // r below cut0 gives the row's first kind, below cut1 the second
};
// The cuts are cumulative: 30 and 70 share a hundred draws as 30, 40 and 30. Fewer lives widen the
// first share.
const WeightCase kWeightCases[] = {
    { "no life left", 0, 0, 0, 70, 90 },
    { "one life", 1, 0, 0, 70, 90 },
    { "two lives", 2, 0, 0, 50, 80 },
    { "three lives", 3, 0, 0, 30, 70 },
    { "four lives", 4, 0, 0, 20, 50 },
    { "five lives", 5, 0, 0, 10, 30 },
    { "more than five count as five", 9, 0, 0, 10, 30 },
    { "the lowest of two playing players", 4, 2, player_state_playing, 50, 80 },
    { "a player out of play does not count", 4, 0, 3, 20, 50 },
};

TEST_F(Items, TheWeightsFollowTheLowestLifeCountOfThePlayingPlayers) {
    // Stage 0's second row (9, 8, 14): three kinds apart.
    g_stage = 0;
    for (const WeightCase& c : kWeightCases) {
        SCOPED_TRACE(c.what);
        g_players[0].lives = c.lives0;
        g_players[1].lives = c.lives1;
        g_players[1].state = c.state1;
        const std::vector<s32> r = draws(77, 300, 100);
        for (s32 x : r) {
            // The cuts are exclusive: with 70 and 90, a draw of 69 gives kind 9, 70 gives 8 and 90
            // gives 14.
            const s32 expected = u32(x) < c.cut0 ? 9 : u32(x) < c.cut1 ? 8 : 14;
            ASSERT_EQ(item_kind_choose(1), expected) << "r " << x;
        }
    }
}

TEST_F(Items, OneLifeOnARowOfALifeAndModelSetBGivesTheLifeSevenTimesInTen) {
    g_players[0].lives = 1;
    const std::vector<s32> r = draws(5, 400, 100);
    u32 lives = 0;
    for (s32 x : r) {
        const s32 kind = item_kind_choose(8);   // stage 1 row 8: (1, 15, 15)
        EXPECT_EQ(kind, x < 70 ? 1 : 15);
        lives += kind == 1;
    }
    // Seven in ten of 400 is 280, and the bounds leave 40 on either side.
    EXPECT_GT(lives, 240u);
    EXPECT_LT(lives, 320u);
}

TEST_F(Items, ModesSixSevenAndTwelveNeverGiveHeadsOrModelSets) {
    for (u32 mode : { 6u, 7u, 12u }) {
        SCOPED_TRACE(mode);
        g_game_mode = mode;
        g_players[0].lives = 5;   // the third kind, 15, is the likely one
        g_stage = 1;
        // With 15 ruled out, kind 1 is the only one left in the row, so every draw must give it.
        for (u32 i = 0; i < 100; ++i) EXPECT_EQ(item_kind_choose(8), 1);
        g_stage = 3;   // row 1: (15, 15, 14), none allowed
        // When the whole row is ruled out the chooser falls back to kind 3, which is not in the
        // row at all.
        for (u32 i = 0; i < 100; ++i) EXPECT_EQ(item_kind_choose(1), 3);
    }
    // The same stage and row in mode 0 show that the mode, not the table, kept kind 15 out.
    g_game_mode = 0;
    bool model_set = false;
    for (u32 i = 0; i < 100; ++i) model_set |= item_kind_choose(1) == 15;
    EXPECT_TRUE(model_set) << "other modes give them";
}

TEST_F(Items, AResultOutsideOneToTwentyBecomesALife) {
    // The three entries of a row are equal, so the draw cannot affect the result. The rows 20 and
    // 21 lie on either side of the upper bound.
    struct { s8 row[3]; s32 kind; } cases[] = {
        { { 0, 0, 0 }, 1 }, { { -4, -4, -4 }, 1 }, { { 21, 21, 21 }, 1 }, { { 40, 40, 40 }, 1 }, { { 20, 20, 20 }, 20 },
    };
    for (const auto& c : cases)
        for (u32 i = 0; i < 10; ++i) EXPECT_EQ(item_kind_from_row(c.row), c.kind) << int(c.row[0]);
}

TEST_F(Items, ARowOrStageWithoutATableGivesALifeWithoutADraw) {
    struct { u32 stage; s32 row; } cases[] = { { 0, 2 }, { 0, -1 }, { 1, 10 }, { 5, 1 }, { 6, 0 }, { 15, 0 } };
    for (const auto& c : cases) {
        g_stage = c.stage;
        wqRandomize(3);
        // Notes the first value after seeding, then seeds again. If the chooser had drawn, the
        // later call would return the second value of the sequence instead.
        const s32 before = wqRand(0, 32767);
        wqRandomize(3);
        EXPECT_EQ(item_kind_choose(c.row), 1) << c.stage << " row " << c.row;
        EXPECT_EQ(wqRand(0, 32767), before) << "nothing drawn";
    }
}

TEST_F(Items, ThePresentRowServesEveryStage) {
    g_players[0].lives = 3;   // 30, 40, 30 over (1, 9, 4)
    // Stage 16 is included because item_kind_choose alternates there, while the present row keeps
    // to its weights.
    for (u32 stage : { 1u, 9u, 16u }) {
        g_stage = stage;
        const std::vector<s32> r = draws(11 + stage, 100, 100);
        for (s32 x : r) ASSERT_EQ(item_kind_choose_present(), x < 30 ? 1 : x < 70 ? 9 : 4) << stage;
    }
}

TEST_F(Items, StageSixteenGivesALifeOnEveryOtherCall) {
    g_stage = 16;
    // Forty draws serve eighty calls, since only the first call of each pair draws.
    const std::vector<s32> r = draws(21, 40, 2);
    std::vector<s32> got;
    for (u32 i = 0; i < 80; ++i) got.push_back(item_kind_choose(0));
    for (u32 pair = 0; pair < 40; ++pair) {
        // Each pair's first call draws; its partner gives the other answer.
        EXPECT_EQ(got[2 * pair], r[pair] == 0 ? 1 : 0) << pair;
        EXPECT_EQ(got[2 * pair] + got[2 * pair + 1], 1) << pair;
    }
    item_kind_choose_reset();
    wqRandomize(21);
    EXPECT_EQ(item_kind_choose(0), r[0] == 0 ? 1 : 0) << "the reset starts a pair again";
}

// ---- The drop choice

TEST_F(Items, TheDropFollowsTheRowsCumulativeBounds) {
    g_stage = 0;   // row 0: items (3, 4, 16, 17), bounds (6, 7, 13, 14)
    prop_record p{};
    // The last bound, 14, is the range of the draw, and the differences between bounds are the
    // weights: 6, 1, 6 and 1. A draw of 6 is no longer below the first bound, so it gives item 4.
    const std::vector<s32> r = draws(9, 200, 14);
    for (s32 x : r) {
        // One record is reused for all draws, so each choice must overwrite the item, both models
        // and the scale left by the one before.
        prop_drop_choose(&p, 0);
        const s32 item = x < 6 ? 3 : x < 7 ? 4 : x < 13 ? 16 : 17;
        ASSERT_EQ(p.item, item) << x;
        EXPECT_EQ(p.model, g_item_models[item].model);
        EXPECT_EQ(p.second_model, g_item_models[item].second_model);
        EXPECT_EQ(p.scale2, g_item_models[item].scale);
    }
    g_stage = 1;
    prop_drop_choose(&p, 10);
    EXPECT_EQ(p.item, 13);
    EXPECT_EQ(g_item_models[0].model, 4355);
    EXPECT_EQ(g_item_models[20].scale, 1.5f);
    EXPECT_EQ(g_item_models[21].scale, 1.5f);
}

TEST_F(Items, ADropOutsideTheTablesIsNothing) {
    // Row 11 on stage 1 is the first past its end, as row 10 is used in the test above.
    struct { u32 stage; s32 row; } cases[] = { { 0, 4 }, { 0, -1 }, { 1, 11 }, { 4, 3 }, { 6, 0 }, { 16, 0 } };
    for (const auto& c : cases) {
        prop_record p{};
        // A model set beforehand shows that a refused choice clears the record and does not merely
        // leave it alone.
        p.model = 77;
        g_stage = c.stage;
        prop_drop_choose(&p, c.row);
        EXPECT_EQ(p.item, -1) << c.stage << " row " << c.row;
        EXPECT_EQ(p.model, 0);
        EXPECT_EQ(p.second_model, 0);
        EXPECT_EQ(p.scale2, 1.0f);
    }
}

TEST_F(Items, EveryDropRowPointsIntoTheModelTable) {
    // Walk every row of every stage with enough draws to reach each of its four items.
    for (u32 stage = 0; stage < 6; ++stage)
        for (s32 row = 0; row < 11; ++row)
            for (u32 i = 0; i < 60; ++i) {
                prop_record p{};
                g_stage = stage;
                prop_drop_choose(&p, row);
                // Stages have different numbers of rows; a row past a stage's end gives -1 and has
                // no model to check.
                if (p.item < 0) continue;
                ASSERT_LT(u32(p.item), item_model_entry_count);
                EXPECT_NE(p.model, 0) << stage << " " << row;
            }
}

// ---- Effects

struct EffectCase {
    s32 kind;
    u32 flags_before, flags_after;
    s16 level_after;   // from 8
    u32 waves;
};
// Kinds 14 and 15 swap two flags: each sets its own and clears the other's, so 0x80 becomes 0x40
// and back. Kinds 7 to 12 start two waves, while the flags of 5, 6 and 13 start none. Kinds 0, 22
// and -1 must change nothing.
const EffectCase kEffectCases[] = {
    { 1, 0, 0, 8, 0 },
    { 4, 0, 0, 8, 0 },
    { 5, 0, 0x02, 8, 0 },
    { 6, 0, 0x04, 8, 0 },
    { 7, 0, 0, 6, 2 },
    { 8, 0, 0, 4, 2 },
    { 9, 0, 0, 2, 2 },
    { 10, 0, 0, 10, 2 },
    { 11, 0, 0x08, 8, 2 },
    { 12, 0, 0x10, 8, 2 },
    { 13, 0, 0x20, 8, 0 },
    { 14, 0x80, 0x40, 8, 0 },
    { 15, 0x40, 0x80, 8, 0 },
    { 16, 0x02, 0x02, 8, 0 },
    { 0, 0, 0, 8, 0 },
    { 22, 0, 0, 8, 0 },
    { -1, 0, 0, 8, 0 },
};

TEST_F(Items, EachKindChangesItsFlagOrTheLevel) {
    for (const EffectCase& c : kEffectCases) {
        SCOPED_TRACE(c.kind);
        g_stage_mode_flags = c.flags_before;
        g_typing_level = 8;
        // Waves add up from item to item, so the count is cleared for each case.
        g_level_override_count = 0;
        item_apply_effect(c.kind);
        EXPECT_EQ(g_stage_mode_flags, c.flags_after);
        EXPECT_EQ(g_typing_level, c.level_after);
        EXPECT_EQ(g_level_override_count, c.waves);
        for (u32 s : g_players[0].item_slots) EXPECT_EQ(s, 0u) << "only 17..21 are stocked";
    }
}

TEST_F(Items, TheTimedFlagsEndWithTheirWaves) {
    // Every timed kind must leave the wave count running, or its flag would never clear.
    for (s32 kind : { 11, 12 }) {
        // Flag 0x02 belongs to an untimed kind and is set beforehand, to show that the last wave
        // clears only the timed flags.
        g_stage_mode_flags = 0x02;
        g_level_override_count = 0;
        item_apply_effect(kind);
        // Two ticks use up the two waves a single timed item starts.
        typing_level_override_tick();
        typing_level_override_tick();
        EXPECT_EQ(g_stage_mode_flags, 0x02u) << kind;
    }
}

TEST_F(Items, TwoTimedItemsRunFourWavesAndRestoreTheLevelBeforeTheSecond) {
    actor item{};
    g_typing_level = 10;
    item.item_kind = 7;
    item_give_all(&item);
    EXPECT_EQ(g_typing_level, 8);
    item.item_kind = 10;
    item_give_all(&item);
    EXPECT_EQ(g_typing_level, 10);
    // The second item adds its two waves to the first's and saves the level it found, 8, over the
    // 10 saved before. Three ticks leave the level at 11; the fourth ends the waves and brings
    // back 8.
    EXPECT_EQ(g_level_override_count, 4u);
    g_typing_level = 11;   // the level moves on while the items last
    for (u32 wave = 0; wave < 3; ++wave) typing_level_override_tick();
    EXPECT_EQ(g_typing_level, 11);
    typing_level_override_tick();
    EXPECT_EQ(g_typing_level, 8);
}

TEST_F(Items, TheStockTakesTheFirstEmptySlotAndAFifthPushesOutTheOldest) {
    g_active_player = 1;
    // Slot 1 is filled beforehand, so 17 goes to slot 0 and 18 has to skip on to slot 2.
    g_players[1].item_slots[1] = 19;
    item_apply_effect(17);
    item_apply_effect(18);
    item_apply_effect(20);
    EXPECT_EQ(std::vector<u32>(g_players[1].item_slots, g_players[1].item_slots + 4), (std::vector<u32>{ 17, 19, 18, 20 }));
    // With all four slots full the rest move down one and 21 takes the last. The oldest means slot
    // 0: 17 is dropped although 19 was in the stock before it.
    item_apply_effect(21);
    EXPECT_EQ(std::vector<u32>(g_players[1].item_slots, g_players[1].item_slots + 4), (std::vector<u32>{ 19, 18, 20, 21 }));
    for (u32 s : g_players[0].item_slots) EXPECT_EQ(s, 0u) << "the other player's stock";
    g_active_player = 2;   // both playing: player 0's stock
    item_apply_effect(18);
    EXPECT_EQ(g_players[0].item_slots[0], 18u);
}

TEST_F(Items, GivingAnItemHandsLivesAndPointsToEveryPlayingPlayerAndQueuesItsBanner) {
    g_players[1].state = player_state_playing;
    g_players[1].lives = 2;
    struct { s8 kind; s16 lives0, lives1; u32 score; } cases[] = {
        { 1, 4, 3, 0 }, { 2, 3, 2, 0 }, { 3, 3, 2, 50 }, { 4, 3, 2, 100 }, { 9, 3, 2, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        // Lives and scores are put back for each case, so the expected values are a single item's
        // effect: one life for kind 1, 50 points for kind 3, 100 for kind 4.
        g_players[0].lives = 3;
        g_players[1].lives = 2;
        g_players[0].score = g_players[1].score = 0;
        const u8 tickets = g_banner_next_ticket;
        actor item{};
        item.item_kind = c.kind;
        item.banner_kind = c.kind;
        item_give_all(&item);
        EXPECT_EQ(g_players[0].lives, c.lives0);
        EXPECT_EQ(g_players[1].lives, c.lives1);
        EXPECT_EQ(g_players[0].score, c.score);
        EXPECT_EQ(g_players[1].score, c.score);
        // The ticket is a byte that may wrap, and the cast keeps the difference right: from 255 to
        // 0 still counts as 1.
        EXPECT_EQ(u8(g_banner_next_ticket - tickets), 1u) << "the banner is queued, points or not";
    }
    g_players[1].state = 3;
    actor life{};
    life.item_kind = 1;
    g_players[1].lives = 2;
    item_give_all(&life);
    EXPECT_EQ(g_players[1].lives, 2) << "a player out of play gets nothing";
}

TEST_F(Items, GivingAnItemClampsTheLevelAndSavesItFirst) {
    // Levels stay within 0 to 15: 3 - 6 stops at 0 and 14 + 2 at 15, while 9 - 2 gives 7
    // unclamped.
    struct { s16 from; s8 kind; s16 to; } cases[] = { { 3, 9, 0 }, { 14, 10, 15 }, { 15, 10, 15 }, { 0, 8, 0 }, { 9, 7, 7 } };
    for (const auto& c : cases) {
        g_typing_level = c.from;
        actor item{};
        item.item_kind = c.kind;
        item_give_all(&item);
        EXPECT_EQ(g_typing_level, c.to) << c.from << " kind " << int(c.kind);
        // The saved level is the one before the item, not the clamped result. It is replaced each
        // time, even though the waves of the earlier cases are still running.
        EXPECT_EQ(g_level_override_level, u32(c.from));
    }
}

} // namespace
