// The drills' tables and per-area rules: the menu ring's places and keys, the play-count bytes, the
// typing level at the edges of each area's bands, when each area's play ends, and the ranking
// step's history and play count.
#include <gtest/gtest.h>

#include <vector>

#include "drill_grading.h"
#include "drill_mode.h"
#include "drill_tables.h"
#include "rank_layout.h"

namespace {

// The drill menu's ring is the hub's ring (minigame_hub_rules.h) with the drill ids as its entries.
TEST(DrillRing, PlacesWrapAroundTheSelection) {
    minigame_menu m;
    minigame_ring_fill(m, drill_ring_ids, drill_ring_positions, 0);
    // Places lie 210 apart, with the selection at 0 and full scale. With entry 0 selected, the
    // last entry is -1 step away and so sits at -210, while the one before it stays on the right
    // at (last - 1) * 210.
    const s32 last = s32(drill_ring_positions) - 1;
    ASSERT_EQ(m.count, drill_ring_positions);
    EXPECT_EQ(m.list[0].x, 0.0f);
    EXPECT_EQ(m.list[0].scale, 1.0f);
    EXPECT_EQ(m.list[1].x, 210.0f);
    EXPECT_EQ(m.list[1].scale, 0.3f);
    EXPECT_EQ(m.list[last - 1].x, f32(last - 1) * 210.0f) << "the far right";
    EXPECT_EQ(m.list[last].x, -210.0f) << "wrapped to the left of the selection";
    // With the last entry selected the wrap goes the other way: entry 0 is one step to the right
    // at 210, and last - 2 is two steps to the left at -420.
    minigame_ring_fill(m, drill_ring_ids, drill_ring_positions, last);
    EXPECT_EQ(m.list[0].x, 210.0f);
    EXPECT_EQ(m.list[last - 2].x, -420.0f);
    EXPECT_EQ(minigame_menu_selected_index(m), drill_rankings_id) << "the rankings entry closes the ring";
    minigame_ring_fill(m, drill_ring_ids, drill_ring_positions, 99);
    EXPECT_EQ(m.selection, 0) << "a selection outside the ring starts at the first drill";
}

TEST(DrillRing, AHeldKeyMovesOnceAndEachPressMovesAgain) {
    minigame_menu m;
    minigame_ring_fill(m, drill_ring_ids, drill_ring_positions, 0);
    // Frames of keys: Right held for 62 frames, let go, Right again, then Left held.
    std::vector<u32> keys(62, 1);
    // In frames counted from 1, Right is held in 1 to 62, nothing in 63, Right in 64 to 75 and
    // Left in 76 to 125.
    keys.push_back(0);
    keys.insert(keys.end(), 12, 1);
    keys.insert(keys.end(), 50, 2);
    std::vector<u32> moves;
    for (u32 f = 0; f < keys.size(); ++f) {
        minigame_ring_animate(m);   // the ring is drawn before the keys are read
        // The once mode gives no repeat, so frames 2 to 62 bring no further move. A change from
        // Right to Left counts as a new press even with no empty frame between them. Two steps
        // right and one left leave the selection at 1.
        if (minigame_ring_input(m, keys[f], minigame_ring_once)) moves.push_back(f + 1);
    }
    EXPECT_EQ(moves, (std::vector<u32>{ 1, 64, 76 })) << "one move a press; Left waits for the running move";
    EXPECT_EQ(m.selection, 1);
}

// The byte of a drill is not simply a base plus its id. Ids 0, 1, 6, 9 and 12 fit 0x3A2F plus less
// than the id or equal to it, but ids 10 and 11 are crossed: drill 11 counts at 0x3A39 and drill
// 10 at 0x3A3A. Both lookups return -1 for an area without a drill.
TEST(DrillTables, AreasDrillIdsAndPlayCountBytes) {
    const struct {
        u32 area;
        s32 drill, count_offset;
    } cases[] = {
        { 25, 0, 0x3A2F }, { 9, 1, 0x3A30 }, { 5, 6, 0x3A35 }, { 1, 9, 0x3A38 },
        { 23, 11, 0x3A39 }, { 7, 10, 0x3A3A }, { 3, 12, 0x3A3B },
        { 27, -1, -1 },   // the rankings entry's area plays no drill and counts nothing
        { 0, -1, -1 },    { 2, -1, -1 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(drill_id_of_area(c.area), c.drill) << c.area;
        EXPECT_EQ(drill_play_count_offset(c.area), c.count_offset) << c.area;
    }
    // The ring's ids, the rankings entry included, must stay below drill_ids, the size of
    // per-drill arrays such as `levels` below.
    for (u8 id : drill_ring_ids) EXPECT_LT(id, drill_ids);
    // The 9 at index 13 makes a lookup that slips by one show up when id 14 is asked for. An id of
    // -1 must give 0 without reading before the array.
    const u8 levels[drill_ids] = { 5, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9 };
    EXPECT_EQ(drill_level_of(levels, 0), 4) << "a stored 5 reads as 4";
    EXPECT_EQ(drill_level_of(levels, 1), 3);
    EXPECT_EQ(drill_level_of(levels, 14), 0);
    EXPECT_EQ(drill_level_of(levels, -1), 0);
}

// Most rows come in pairs on both sides of a band's edge. The level need not rise with the count:
// in area 1 it falls from 12 at 160 defeats to 10 at 161. Area 7 alternates above 80: 100 gives
// (100 - 80) mod 30 = 20 and level 15, 101 gives 21 and level 8. Area 21's rows have awards 1 and
// 2 adding up to 10, 40 and 41, with the 99 in award 0 ignored.
TEST(DrillTables, TypingLevelFollowsEachAreasBands) {
    const struct {
        u32 area;
        s32 d;
        u16 a0, a1, a2;
        s16 level;
    } cases[] = {
        { 1, 16, 0, 0, 0, 4 },    { 1, 17, 0, 0, 0, 6 },    { 1, 160, 0, 0, 0, 12 },  { 1, 161, 0, 0, 0, 10 },
        { 1, 208, 0, 0, 0, 14 },  { 1, 209, 0, 0, 0, 15 },
        { 7, 50, 0, 0, 0, 6 },    { 7, 80, 0, 0, 0, 8 },    { 7, 100, 0, 0, 0, 15 },  { 7, 101, 0, 0, 0, 8 },
        { 7, 110, 0, 0, 0, 15 },  // (d - 80) mod 30 = 0 again
        { 9, 0, 10, 0, 0, 0 },    { 9, 0, 90, 0, 0, 12 },   { 9, 0, 91, 0, 0, 15 },
        { 21, 0, 0, 5, 5, 4 },    { 21, 0, 99, 20, 20, 10 }, { 21, 0, 0, 30, 11, 15 },  // awards 1 and 2 only
        { 25, 0, 3, 0, 0, 4 },    { 25, 0, 22, 0, 0, 8 },   { 25, 0, 23, 0, 0, 10 },
        { 3, 500, 500, 0, 0, 0 },
        { 5, 500, 500, 0, 0, -1 }, { 19, 0, 0, 0, 0, -1 },  // the level stays as it is
    };
    for (const auto& c : cases) {
        // Zeroed for each row, so that only the counts named in the row can affect the level.
        drill_counts k{};
        k.d = c.d;
        k.awards[0] = c.a0, k.awards[1] = c.a1, k.awards[2] = c.a2;
        EXPECT_EQ(drill_typing_level(c.area, k), c.level) << c.area << " d " << c.d << " a0 " << c.a0;
    }
}

TEST(DrillTables, EachAreaEndsOnItsOwnRule) {
    struct end_case {
        const char* what;
        u32 area;
        drill_counts c;
        u32 ends;
    };
    // Starts from a play in progress, with the round undecided and one life, and lets the case
    // change what it needs. A plain zeroed record would not do, since an outcome of 0 is not the
    // undecided -1.
    auto with = [](auto f) {
        drill_counts c{};
        c.outcome = -1;
        c.lives = 1;
        f(c);
        return c;
    };
    // The time limits are frames at 60 a second: 5400 is 90 seconds, 7200 is 120 and 10800 is 180.
    // The cases expecting 0 set a hit or a long timer that would end some other area's play, so
    // they show that the rules are not shared.
    const end_case cases[] = {
        { "area 25 at the thirtieth word", 25, with([](drill_counts& c) { c.awards[0] = 30; }), 1 },
        { "area 25 not on a hit", 25, with([](drill_counts& c) { c.awards[0] = 29, c.hit = 1; }), 0 },
        { "area 5 at 5400 frames", 5, with([](drill_counts& c) { c.timer = 5400; }), 1 },
        { "area 5 before", 5, with([](drill_counts& c) { c.timer = 5399, c.hit = 1; }), 0 },
        { "area 1 on a hit", 1, with([](drill_counts& c) { c.hit = 1; }), 1 },
        { "area 1 at 999 defeats", 1, with([](drill_counts& c) { c.d = 999; }), 1 },
        { "area 11 at 7200 frames", 11, with([](drill_counts& c) { c.timer = 7200; }), 1 },
        { "area 15 on a life item", 15, with([](drill_counts& c) { c.lives = 2; }), 1 },
        { "area 17 when the waves are lost", 17, with([](drill_counts& c) { c.outcome = 1; }), 1 },
        { "area 19 when the spawner is passed", 19, with([](drill_counts& c) { c.outcome = 1; }), 1 },
        { "area 19 not on a hit", 19, with([](drill_counts& c) { c.hit = 1, c.timer = 100000; }), 0 },
        { "area 3 at progress 100", 3, with([](drill_counts& c) { c.progress = 100; }), 1 },
        { "area 21 at 10800 frames", 21, with([](drill_counts& c) { c.timer = 10800; }), 1 },
        { "an area without a drill never", 27, with([](drill_counts& c) { c.hit = 1, c.timer = 215999; }), 0 },
    };
    for (const end_case& c : cases) EXPECT_EQ(drill_play_ends(c.area, c.c), c.ends) << c.what;
}

TEST(DrillTables, HudValuesCountDownWhatIsLeft) {
    drill_counts c{};
    c.timer = 600;
    c.awards[0] = 12;
    // Area 25 shows the time gone by, 600 frames as they are, beside 30 - 12 = 18 words left. Area
    // 5 shows the time left instead: 5400 - 600 = 4800.
    const drill_hud h25 = drill_hud_of(25, c);
    EXPECT_EQ(h25.v[0].kind, 0);
    EXPECT_EQ(h25.v[0].value, 600);
    EXPECT_EQ(h25.v[1].kind, 4);
    EXPECT_EQ(h25.v[1].value, 18) << "30 words less those done";
    const drill_hud h5 = drill_hud_of(5, c);
    EXPECT_EQ(h5.v[1].kind, 6);
    EXPECT_EQ(h5.v[1].value, 4800);
    // Frames become seconds by dividing by 60 and rounding up, so 4800 gives 80 and a single frame
    // gives 1. A negative rest is held at 0.
    EXPECT_EQ(drill_seconds_left(4800), 80);
    EXPECT_EQ(drill_seconds_left(1), 1) << "a frame left still shows a second";
    EXPECT_EQ(drill_seconds_left(-5), 0);
    // Kind -1 marks a slot with nothing to show.
    EXPECT_EQ(drill_hud_of(19, c).v[0].kind, -1);
}

TEST(DrillRanking, EveryPlayMovesTheHistoryAndCountsToNinetyNine) {
    rank_record r{};
    r.rows[0].value = 3000;
    r.history[0] = 2;
    r.plays = 98;
    // In area 25 the lower value is the better one: 2500 takes row 0 and pushes 3000 to row 1. The
    // last argument is what goes into the history, newest first, so the old 2 moves to index 1.
    EXPECT_EQ(drill_rank_play(r, 25, 0, 2500, 1), 0);
    EXPECT_EQ(r.history[0], 1);
    EXPECT_EQ(r.history[1], 2);
    EXPECT_EQ(r.plays, 99);
    // A lost area-3 drill is not ranked but still counts and moves the history.
    EXPECT_EQ(drill_rank_play(r, 3, 1, 999, 4), drill_not_ranked);
    // The history now reads 4, 1, 2, while the rows checked below still hold 2500 and 3000 from
    // before the unranked play.
    EXPECT_EQ(r.history[0], 4);
    EXPECT_EQ(r.history[2], 2);
    EXPECT_EQ(r.plays, 99) << "the hundredth play leaves the count at 99";
    EXPECT_EQ(r.rows[0].value, 2500);
    EXPECT_EQ(r.rows[1].value, 3000);
}

} // namespace
