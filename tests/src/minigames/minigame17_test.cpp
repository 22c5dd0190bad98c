// Mini game 17's rules natively: who is hurt when a falling target lands, the per-stage tables
// for one and two players, a formation carrier's entry and the falling panel's scale.
#include <gtest/gtest.h>

#include "minigame17_rules.h"

namespace {

TEST(Minigame17Landing, ALockHurtsOnlyTheLockedPlayers) {
    struct Case { u32 alive0, alive1, locked0, locked1; f32 x; u32 victims; };
    const Case cases[] = {
        { 1, 1, 1, 0, 5.0f, 1 },    // the target lands on player 2's side, but player 1 is locked on it
        { 1, 1, 0, 1, -5.0f, 2 },
        { 1, 1, 1, 1, 5.0f, 3 },    // both locked: both
        { 1, 1, 0, 0, 5.0f, 2 },    // nobody locked, both alive: the side's player
        { 1, 1, 0, 0, 0.0f, 1 },    // x 0 is player 1's side
        { 1, 0, 0, 0, 5.0f, 1 },    // one alive: that player, whatever the side
        { 0, 1, 0, 0, -5.0f, 2 },
        { 0, 0, 0, 0, 5.0f, 0 },
    };
    for (const Case& c : cases) {
        const u32 alive[2] = { c.alive0, c.alive1 }, locked[2] = { c.locked0, c.locked1 };
        EXPECT_EQ(minigame17_landing_victims(alive, locked, c.x), c.victims)
            << c.alive0 << c.alive1 << " locks " << c.locked0 << c.locked1 << " x " << c.x;
    }
}

TEST(Minigame17Tables, StagesForOneAndTwoPlayers) {
    const minigame17_stage_row one = minigame17_stage(0, 9);
    EXPECT_FLOAT_EQ(one.fall_speed, 0.15f);
    EXPECT_EQ(one.most_targets, 4);
    EXPECT_EQ(one.group_size, 8);
    EXPECT_EQ(one.groups, 5);
    EXPECT_EQ(one.path_frames, 120);
    const minigame17_stage_row two = minigame17_stage(1, 2);
    EXPECT_FLOAT_EQ(two.fall_speed, 0.05f);
    EXPECT_EQ(two.most_targets, 3);
    EXPECT_EQ(two.group_size, 4);
    EXPECT_EQ(two.path_frames, 150);
    EXPECT_EQ(minigame17_stage(0, 40).group_size, 8) << "a stage past the last is clamped";
    EXPECT_EQ(minigame17_threshold(0), 1000);
    EXPECT_EQ(minigame17_threshold(9), 50000);
    EXPECT_EQ(minigame17_perfect_bonus(3), 1000);
    EXPECT_EQ(minigame17_perfect_bonus(4), 2000);
    EXPECT_EQ(minigame17_perfect_bonus(9), 3000);
    EXPECT_EQ(minigame17_formation_category(0, 4), 27);
    EXPECT_EQ(minigame17_formation_category(0, 8), 31);
    EXPECT_EQ(minigame17_formation_category(1, 4), 33);
}

TEST(Minigame17Carriers, EntryOfEachSidesGroup) {
    EXPECT_EQ(minigame17_carrier_entry(0, 4, 100, 104), 100);
    EXPECT_EQ(minigame17_carrier_entry(6, 4, 100, 104), 103);
    EXPECT_EQ(minigame17_carrier_entry(8, 4, 100, 104), 104) << "member 4: player 2's first";
    EXPECT_EQ(minigame17_carrier_entry(15, 4, 100, 104), 107);
    EXPECT_FLOAT_EQ(minigame17_panel_scale(-16.5f), 1.0f);
    EXPECT_FLOAT_EQ(minigame17_panel_scale(-16.0f), 0.0f);
    EXPECT_FLOAT_EQ(minigame17_panel_scale(17.5f), 1.0f);
    EXPECT_FLOAT_EQ(minigame17_panel_scale(12.5f), 23.5f / 28.5f);
}

} // namespace
