// Box walls, run in the task walk so that ending a box really ends its task: the sets' tables,
// a wall's boxes as placed, cracking then breaking, the item coming out as the hits count down,
// stacked boxes falling and lying on a side when what carries them breaks, the scripted set,
// the one-shot mode, and the slots and word entries given back on every way a box ends.
#include "prop_fixture.h"

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "box_rewards.h"
#include "box_wall.h"
#include "box_wall_sets.h"
#include "debris.h"
#include "game_update.h"
#include "items.h"
#include "panel_layout.h"
#include "player_records.h"
#include "prop_anim_once.h"
#include "prop_kinds.h"
#include "word_target.h"
#include "wq_kernel.h"

namespace {

// A wall is placed with one call to prop_create_box_wall, and place() collects its boxes in row
// order, so an index into the vector is also the row in the set's table and the slot number. Shots
// are flags that the next frame uses up, and a box answers by cracking, breaking, or shaking or
// dropping what it carries. Lower rows run earlier in the walk, which lets a stacked box react in
// the same frame as its support. Slots, word entries, item counts and event flags are global, so
// rounds within a test are separated by TearDown and SetUp.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

using stage_test::g_cues;

// Lines are joined without a separator and gathered until cleared, so tests search it for a piece
// of text.
std::string g_trace;
void trace_sink(const char* line) { g_trace += line; }

// The three sounds tell the events apart: a box that breaks at once must never play the crack, and
// a falling box plays the landing once.
constexpr u32 cue_break = 0x1A16A9, cue_crack = 0x1D16A9, cue_land = 0x1C16A9;

class BoxWall : public prop_test::Props {
protected:
    void SetUp() override {
        Props::SetUp();
        std::memset(g_players, 0, sizeof g_players);
        for (player_record& p : g_players) {
            p.state = player_state_playing;
            p.lives = 2;
        }
        g_max_lives = 9;
        // Stage 2 has neither stage 7's words on all boxes nor stage 1's rule that holds shots
        // back. Tests that need those set the stage after SetUp and before placing.
        g_stage = 2;
        g_typing_level = 8;
        prop_item_counts_reset();
        // Slots left filled by an earlier test would be taken for boxes of this one.
        box_wall_slots_clear();
        g_trace.clear();
        wqSetTraceProc(trace_sink);
    }
    void TearDown() override {
        // Taken out first, so that nothing traced while the base tears down reaches g_trace.
        wqSetTraceProc(nullptr);
        Props::TearDown();
    }

    // A wall placed as the spawner hands it over (the set as the prop value, the section limit
    // as the parameter); its boxes in row order.
    static std::vector<prop_record*> place(u16 set, s16 limit = 5) {
        // The set goes through a signed 16-bit value, so 0x8000 and 0xFFFF arrive as negative
        // numbers.
        actor* s = make_actor(limit, s16(set));
        prop_create_box_wall(s);
        std::vector<prop_record*> boxes;
        // Takes all boxes still running box_wall_run, whatever wall they belong to. The result
        // matches the rows only when no other wall is standing.
        for (task_header* t = task_get_root()->first_pre; t; t = t->next)
            if (t->update == box_wall_run) boxes.push_back(prop_of(t));
        return boxes;
    }
    static bool alive(const prop_record* p) {
        for (task_header* t = task_get_root()->first_pre; t; t = t->next)
            if (prop_of(t) == p) return t->update != nullptr && t->alive;
        return false;
    }
    static void shoot(prop_record* p, u32 players = prop_flag_hit_player0) { p->head.flags |= prop_flag_hit | players; }
    // Use shoot() alone when several boxes are to be hit in one frame. This one runs a frame for
    // each hit.
    static void shoot_frame(prop_record* p, u32 players = prop_flag_hit_player0) {
        shoot(p, players);
        frame();
    }
    static u32 rewards() { return tasks_with(reward_item_run) + tasks_with(reward_life_run); }
    // Looks for the address in the whole table instead of trusting the box's own index, and reads
    // nothing from the box, so it also works after the box has ended.
    static bool holds_entry(const prop_record* p) {
        for (const actor* a : g_target_table)
            if (a == &p->head) return true;
        return false;
    }
};

// ---- The sets

TEST(BoxWallSets, TheTablesHoldWhatTheBehaviourLeansOn) {
    const u32 counts[box_wall_set_count] = { 4, 2, 3, 9, 5, 3, 3, 6, 7 };
    for (u32 s = 0; s < box_wall_set_count; ++s) {
        SCOPED_TRACE(s);
        const box_wall_set& set = box_wall_sets[s];
        ASSERT_EQ(set.count, counts[s]);
        ASSERT_LE(set.count, box_wall_rows_max);
        // Holds the first item kind found in the set. One kind to a set matters because the count
        // that decides which hit brings the item is kept by kind.
        s32 kind = 0;
        for (u32 i = 0; i < set.count; ++i) {
            SCOPED_TRACE(i);
            const box_wall_row& r = set.rows[i];
            ASSERT_GE(r.item, 0);
            ASSERT_LT(r.item, s32(item_kind_count));
            if (r.item > 0) {
                EXPECT_TRUE(kind == 0 || kind == r.item) << "one item kind to a set";
                kind = r.item;
            }
            ASSERT_GE(r.level, 0);
            ASSERT_LE(r.level, 2);
            EXPECT_EQ(r.level == 0, r.supports == 0) << "stacked boxes, and only they, stand on others";
            ASSERT_LE(r.supports, 2);
            // A row with no supports skips this loop. For stacked rows the support numbers are
            // rows of the same set.
            for (s32 k = 0; k < r.supports; ++k) {
                const s32 j = r.support[k];
                ASSERT_GE(j, 0);
                ASSERT_LT(u32(j), set.count);
                ASSERT_NE(u32(j), i);
                const box_wall_row& below = set.rows[j];
                // Supports exactly one level down also mean that following them can never lead
                // round in a circle.
                EXPECT_EQ(below.level, r.level - 1) << "on the level just below";
                // Table positions are in tenths, so -1200 stands for -120.0.
                EXPECT_LE(std::fabs(below.x10 - r.x10) / 10.0f, box_wall_step) << "within a box's width";
                EXPECT_LE(std::fabs(below.z10 - r.z10) / 10.0f, box_wall_step);
            }
            // Comparing with earlier rows only covers each pair once.
            for (u32 j = 0; j < i; ++j) {
                const box_wall_row& o = set.rows[j];
                if (o.level != r.level) continue;
                const f32 dx = (o.x10 - r.x10) / 10.0f, dz = (o.z10 - r.z10) / 10.0f;
                EXPECT_GE(std::sqrt(dx * dx + dz * dz), box_wall_step) << "boxes of a level apart, row " << j;
            }
        }
    }
    // What the walls are known by: set 0's item box and its stacked box on rows 1 and 2, set
    // 3's pyramid of 4, 3 and 2, set 7's top box holding item 2 on rows 3 and 4.
    EXPECT_EQ(box_wall_set_0[0].x10, -1200);
    EXPECT_EQ(box_wall_set_0[0].item, 4);
    EXPECT_EQ(box_wall_set_0[3].level, 1);
    EXPECT_EQ(box_wall_set_0[3].support[0], 1);
    EXPECT_EQ(box_wall_set_0[3].support[1], 2);
    u32 levels[3] = {};
    for (const box_wall_row& r : box_wall_set_3) ++levels[r.level];
    EXPECT_EQ(levels[0], 4u);
    EXPECT_EQ(levels[1], 3u);
    EXPECT_EQ(levels[2], 2u);
    EXPECT_EQ(box_wall_set_7[5].item, 2);
    EXPECT_EQ(box_wall_set_7[5].support[0], 3);
    EXPECT_EQ(box_wall_set_7[5].support[1], 4);
    // Set 9 is one past the last set, and row 4 one past the four rows of set 0. Both ends of the
    // range must give null instead of a row from elsewhere.
    EXPECT_EQ(box_wall_row_at(9, 0), nullptr);
    EXPECT_EQ(box_wall_row_at(0, 4), nullptr);
    EXPECT_EQ(box_wall_row_at(-1, 0), nullptr);
}

// ---- Building a wall

TEST_F(BoxWall, EveryBoxStandsWhereItsSetSays) {
    g_ground_height = 2.0f;
    for (u16 set = 0; set < box_wall_set_count; ++set) {
        SCOPED_TRACE(set);
        TearDown();
        SetUp();
        // Set after SetUp and before place(), because the boxes take their height from the ground
        // when they are placed.
        g_ground_height = 2.0f;
        const std::vector<prop_record*> boxes = place(set, 3);
        ASSERT_EQ(boxes.size(), box_wall_sets[set].count);
        for (u32 i = 0; i < boxes.size(); ++i) {
            const prop_record* p = boxes[i];
            const box_wall_row& r = box_wall_sets[set].rows[i];
            EXPECT_FLOAT_EQ(p->position[0], r.x10 / 10.0f);
            EXPECT_FLOAT_EQ(p->position[2], r.z10 / 10.0f);
            // Set 7 stands on a fixed height of -14.9 and ignores the ground. For the others a box
            // on the ground is at 2.0 - 0.1 = 1.9, with one box_wall_step more for each level.
            const f32 y = set == 7 ? r.level * box_wall_step - 14.9f : 2.0f - 0.1f + r.level * box_wall_step;
            EXPECT_FLOAT_EQ(p->position[1], y) << i;
            // The value is the number of hits the box can still take: one to crack, one to break.
            EXPECT_EQ(p->value, 2);
            EXPECT_EQ(p->byte_limit, 3);
            EXPECT_EQ(p->item, r.item);
            EXPECT_EQ(p->model, s16(box_wall_model_whole));
            EXPECT_EQ(p->head.radius, 5.0f);
            EXPECT_EQ(p->anim.tree, 0);
            EXPECT_EQ(p->anim.motion, 512);
            EXPECT_EQ(box_wall_slot(set, s32(i)), p) << "each box in its slot";
            // The rows with a fixed yaw carry this flag: the top boxes of sets 0 and 7 and the
            // whole of set 4.
            const bool fixed = (set == 0 && i == 3) || (set == 7 && i == 5) || set == 4;
            EXPECT_EQ((p->head.flags & prop_flag_kind_a) != 0, fixed) << i;
        }
    }
}

TEST_F(BoxWall, TheFixedYawRows) {
    std::vector<prop_record*> w0 = place(0);
    EXPECT_EQ(w0[3]->segment_angles[0][1], 0);
    // The spin of row 3 is random in size but always negative, which later makes the box tip to
    // -0x4000.
    EXPECT_LE(w0[3]->spins[0], -128);
    EXPECT_GE(w0[3]->spins[0], -256);
    EXPECT_EQ(w0[0]->spins[0], 0);
    EXPECT_EQ(w0[0]->segment_angles[0][1], s16(u16(w0[0]->angles[1]))) << "the random yaw is the saved one";
    TearDown();
    SetUp();
    std::vector<prop_record*> w4 = place(4);
    // The angles are stored signed, so they are compared as unsigned. 0x8000 would otherwise read
    // as a negative number.
    EXPECT_EQ(u16(w4[2]->segment_angles[0][1]), 0x3000);
    EXPECT_EQ(u16(w4[3]->segment_angles[0][1]), 0x5000);
    EXPECT_EQ(u16(w4[4]->segment_angles[0][1]), 0x4000);
    TearDown();
    SetUp();
    std::vector<prop_record*> w7 = place(7);
    EXPECT_EQ(u16(w7[5]->segment_angles[0][1]), 0x8000);
}

TEST_F(BoxWall, ASetOutsideTheTablesMakesNothing) {
    // 9 is the first number past the table. The two largest become negative when the set is read
    // as a signed value, so the lower bound is tried as well.
    for (u16 set : { u16(9), u16(100), u16(0x8000), u16(0xFFFF) }) {
        g_trace.clear();
        EXPECT_TRUE(place(set).empty()) << set;
        EXPECT_NE(g_trace.find("box wall set"), std::string::npos) << set;
    }
}

TEST_F(BoxWall, BoxesWithAnItemCarryAWordAndOnStageSevenEveryBox) {
    for (u32 stage : { 2u, 7u }) {
        SCOPED_TRACE(stage);
        TearDown();
        SetUp();
        g_stage = stage;
        const std::vector<prop_record*> boxes = place(0);
        for (u32 i = 0; i < boxes.size(); ++i) {
            // Row 0 is the one row of set 0 with an item. On stage 7 the others get a word too,
            // but their reward kind stays 0.
            const bool word = stage == 7 || i == 0;
            EXPECT_EQ(target_is_word_actor(prop_task(boxes[i])) != 0, word) << i;
            EXPECT_EQ(holds_entry(boxes[i]), word) << i;
            EXPECT_EQ(boxes[i]->reward_kind, i == 0 ? 4 : 0) << i;
        }
    }
}

// ---- Shots

TEST_F(BoxWall, TheFirstShotCracksTheSecondBreaksAndTheBreakPlaysOnce) {
    std::vector<prop_record*> boxes = place(1);
    prop_record* b = boxes[0];
    // The frame before the clearing lets the boxes settle, so the list afterwards holds the
    // registrations of a single frame.
    frame();
    collide_clear_lists();
    frame();
    bool registered = false;
    for (u32 i = 0; i < collide_registration_count(); ++i)
        if (collide_registration(i)->object == &b->head) registered = true;
    EXPECT_TRUE(registered);
    // The box stands at -0.1 and its middle is 3.770148 higher, so the shot is aimed at 3.670148.
    EXPECT_FLOAT_EQ(b->head.hit_pos[1], -0.1f + 3.770148f) << "shot at its middle";

    shoot_frame(b);
    EXPECT_EQ(b->model, s16(box_wall_model_cracked));
    EXPECT_EQ(b->value, 1);
    EXPECT_EQ(b->state, box_wall_standing);
    EXPECT_EQ(g_cues, std::vector<u32>{ cue_crack });
    EXPECT_EQ(g_players[0].prop_shots, 1u) << "the crack counts";
    EXPECT_EQ(b->head.flags & (prop_flag_hit | prop_flag_hit_player0), 0u);

    shoot_frame(b);
    EXPECT_EQ(g_cues, (std::vector<u32>{ cue_crack, cue_break }));
    EXPECT_EQ(g_players[0].prop_shots, 2u);
    EXPECT_EQ(b->state, box_wall_broken);
    EXPECT_EQ(prop_task(b)->update, prop_anim_once_run) << "a box on the ground plays its break";
    // The slot is given up when the box breaks, not when its animation ends. Boxes resting on it
    // must stop counting on it at once.
    EXPECT_EQ(box_wall_slot(1, 0), nullptr);
    EXPECT_EQ(box_wall_slot(1, 1), boxes[1]);

    // Frames 1..72, then it ends.
    for (s32 f = 1; f <= prop_anim_once_last_frame; ++f) {
        frame();
        ASSERT_TRUE(alive(b)) << f;
        EXPECT_EQ(b->anim.frame, f);
    }
    // The 73rd frame after the break is the one that ends the task.
    frame();
    EXPECT_FALSE(alive(b));
    EXPECT_TRUE(alive(boxes[1]));
}

TEST_F(BoxWall, TheShooterOfEachHitCounts) {
    struct {
        u32 players;
        u32 p0, p1;
    } cases[] = {
        { prop_flag_hit_player0, 1, 0 },
        { prop_flag_hit_player1, 0, 1 },
        { 0, 0, 1 },   // no player bit: player 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.players);
        TearDown();
        SetUp();
        prop_record* b = place(1)[0];
        shoot_frame(b, c.players);
        EXPECT_EQ(g_players[0].prop_shots, c.p0);
        EXPECT_EQ(g_players[1].prop_shots, c.p1);
    }
}

TEST_F(BoxWall, ACrackAlreadyBringsTheItemOfAWallWithOneItemBox) {
    std::vector<prop_record*> boxes = place(0);
    // With a single item box the count can only be 1, so the first hit on that box brings the
    // item.
    EXPECT_EQ(g_prop_item_count[4], 1);
    shoot_frame(boxes[1]);
    // A hit on a box without an item must not use up the count.
    EXPECT_EQ(rewards(), 0u) << "a box without the item";
    shoot_frame(boxes[0]);
    EXPECT_EQ(boxes[0]->state, box_wall_standing);
    EXPECT_EQ(rewards(), 1u);
    EXPECT_EQ(boxes[0]->reward_kind, 4);
    shoot_frame(boxes[0]);
    // The break that follows the crack is a second hit on the same item box, and it must not bring
    // the item again.
    EXPECT_EQ(rewards(), 1u) << "once";
}

TEST_F(BoxWall, OfThreeItemBoxesTheItemComesAtTheCountedHit) {
    std::set<s32> counts;
    for (u32 seed = 1; seed <= 24; ++seed) {
        TearDown();
        SetUp();
        wqRandomize(seed);
        std::vector<prop_record*> boxes = place(3);
        // Read between placing and shooting, because each hit on an item box counts it down.
        const s32 count = g_prop_item_count[4];
        ASSERT_GE(count, 1);
        ASSERT_LE(count, 3);
        counts.insert(count);
        // The top item box first, then the others: a hit on each of the three.
        s32 at = 0, hits = 0;
        // One hit each only cracks the boxes, so all three stay standing. With a count of 2, row 8
        // brings nothing, row 4 brings the item and at becomes 2, and row 0 adds nothing.
        for (u32 row : { 8u, 4u, 0u }) {
            shoot_frame(boxes[row]);
            ++hits;
            if (rewards() == 1 && at == 0) at = hits;
        }
        EXPECT_EQ(rewards(), 1u) << seed;
        EXPECT_EQ(at, count) << seed;
    }
    EXPECT_EQ(counts, (std::set<s32>{ 1, 2, 3 }));
}

TEST_F(BoxWall, ACrackShakesTheBoxesItCarries) {
    std::vector<prop_record*> boxes = place(0);
    shoot_frame(boxes[0]);
    EXPECT_EQ(boxes[3]->amplitude, 0.0f) << "row 3 does not stand on row 0";
    shoot_frame(boxes[2]);
    // Row 2 passes a shake of 0.5 to the box above. Row 3 runs later in the same frame and damps
    // it to 0.425.
    EXPECT_FLOAT_EQ(boxes[3]->amplitude, 0.5f * 0.85f) << "shaken, then damped in its own update";
    // The cracked box itself starts from 1.0, damped once.
    EXPECT_FLOAT_EQ(boxes[2]->amplitude, 0.85f);
    EXPECT_EQ(boxes[1]->amplitude, 0.0f);
}

TEST_F(BoxWall, ShotsWaitForTheFlagOnStageOneAreaSeventeen) {
    g_stage = 1;
    g_area = 17;
    prop_record* b = place(1)[0];
    shoot_frame(b);
    EXPECT_EQ(b->value, 2);
    EXPECT_EQ(b->head.flags & prop_flag_hit, 0u) << "the shot is dropped, not kept";
    // The shot is repeated because the first one was used up without an effect.
    g_event_flags[40] = 1;
    shoot_frame(b);
    EXPECT_EQ(b->value, 1);
}

// ---- Falling

TEST_F(BoxWall, BrokenSupportsLetTheStackedBoxFallAndLieOnASide) {
    // The fall contains random parts, so several seeds are tried to show that the box comes to
    // rest on a side each time.
    for (u32 seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        TearDown();
        SetUp();
        wqRandomize(seed);
        std::vector<prop_record*> boxes = place(0);
        prop_record* top = boxes[3];
        const f32 y0 = top->position[1];
        shoot_frame(boxes[1]);
        EXPECT_EQ(top->state, box_wall_standing) << "a crack leaves it standing";
        // Row 3 stands on rows 1 and 2. Losing one of them is enough to bring it down.
        shoot_frame(boxes[1]);
        EXPECT_EQ(top->state, box_wall_falling) << "in the frame its support breaks (it runs later)";
        // The position means the bottom of a standing box but the middle of a falling one, so it
        // jumps up by half a box at the change without the box being seen to move.
        EXPECT_FLOAT_EQ(top->position[1], y0 + 3.770148f) << "it falls by its middle";
        EXPECT_EQ(top->angles[1], 0) << "row 3 keeps its saved yaw";
        EXPECT_EQ(top->target_angle, -0x4000) << "its spin is fixed negative";
        // Drops the crack and break sounds, so that the landing's is the only one left to compare.
        g_cues.clear();
        u32 f = 0;
        while (top->state == box_wall_falling && f < 300) frame(), ++f;
        ASSERT_EQ(top->state, box_wall_landed);
        EXPECT_EQ(g_cues, std::vector<u32>{ cue_land });
        // Landing is not yet rest. These frames let the turning die down before the angle and the
        // spin are checked.
        for (u32 i = 0; i < 300; ++i) frame();
        EXPECT_NEAR(top->angles[0], -0x4000, 0x400) << "lies on a side";
        EXPECT_LE(std::abs(top->spins[0]), 64);
        EXPECT_NEAR(top->position[1], 3.77f, 0.6f) << "its middle half a box above the ground";
        EXPECT_EQ(box_wall_slot(0, 3), top) << "a lying box keeps its slot";
        EXPECT_EQ(boxes[0]->state, box_wall_standing);
        EXPECT_EQ(boxes[2]->state, box_wall_standing);
        // Lying, it takes shots at its middle and breaks into debris.
        shoot_frame(top);
        shoot_frame(top);
        EXPECT_EQ(top->state, box_wall_broken);
        // A fallen box goes to pieces as debris. The break animation is kept for boxes that still
        // stand on the ground.
        EXPECT_EQ(tasks_with(debris_run), 1u);
    }
}

TEST_F(BoxWall, ABoxWithoutAFixedYawTipsTheWayItSpins) {
    for (u32 seed = 1; seed <= 16; ++seed) {
        TearDown();
        SetUp();
        wqRandomize(seed);
        std::vector<prop_record*> boxes = place(2);
        prop_record* top = boxes[2];
        shoot_frame(boxes[0]);
        shoot_frame(boxes[0]);
        ASSERT_EQ(top->state, box_wall_falling) << seed;
        const s32 spin = top->spins[0];
        EXPECT_GE(std::abs(spin), 128);
        EXPECT_LE(std::abs(spin), 256);
        // The sign of the spin decides the side: a negative spin tips towards -0x4000 and a
        // positive one towards 0x4000. Zero cannot occur, since the size is at least 128.
        EXPECT_EQ(top->target_angle, spin < 1 ? -0x4000 : 0x4000);
        // The upper bound allows 0.21 along both ground axes at once, and 0.21 times the square
        // root of 2 is about 0.297.
        const f32 speed = std::sqrt(top->velocity[0] * top->velocity[0] + top->velocity[2] * top->velocity[2]);
        EXPECT_GE(speed, 0.099f);
        EXPECT_LE(speed, 0.21f * 1.4143f);
    }
}

TEST_F(BoxWall, APyramidFallsFromTheBrokenBoxUpAndNoFurther) {
    std::vector<prop_record*> boxes = place(3);
    // The first shot cracks the corner box and the second breaks it. The rest must follow within
    // that same frame.
    shoot_frame(boxes[0]);
    shoot_frame(boxes[0]);
    // Row 4 stands on rows 0 and 1, row 7 on rows 4 and 5: both go; the rest stands.
    for (u32 i = 0; i < boxes.size(); ++i) {
        const bool goes = i == 0 || i == 4 || i == 7;
        // Row 0 is broken, not falling, and was shot directly, so it says nothing about how a fall
        // spreads.
        if (i == 0) continue;
        EXPECT_EQ(boxes[i]->state != box_wall_standing, goes) << i;
    }
}

TEST_F(BoxWall, ABoxFallsWhenItsSupportFallsNotOnlyWhenItBreaks) {
    // The top of a tower of three stands on a box that is still there, but falling.
    std::vector<prop_record*> boxes = place(6);
    shoot_frame(boxes[0]);
    shoot_frame(boxes[0]);
    EXPECT_EQ(boxes[1]->state, box_wall_falling);
    // The middle box is still in its slot, so a check for an empty slot alone would leave the top
    // box hanging. The state of the support has to be looked at too.
    EXPECT_EQ(box_wall_slot(6, 1), boxes[1]);
    EXPECT_EQ(boxes[2]->state, box_wall_falling) << "its support no longer stands";
}

// ---- The scripted set and the one-shot mode

TEST_F(BoxWall, SetFourIgnoresShotsAndBreaksOnTheScriptsFlag) {
    std::vector<prop_record*> boxes = place(4);
    // All five are hit before a single frame runs, so the set is tested as a whole.
    for (prop_record* b : boxes) shoot(b);
    frame();
    for (prop_record* b : boxes) {
        EXPECT_EQ(b->value, 2);
        EXPECT_EQ(b->state, box_wall_standing);
    }
    EXPECT_EQ(g_players[0].prop_shots, 0u);
    // The script's flag breaks boxes that have not been cracked, going past the two hits the
    // others need.
    g_event_flags[101] = 1;
    frame();
    // Rows 0 to 2 stand on the ground and play the break animation, but their slots are already
    // empty.
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(prop_task(boxes[i])->update, prop_anim_once_run) << i;
        EXPECT_EQ(box_wall_slot(4, s32(i)), nullptr);
    }
    for (u32 i = 3; i < 5; ++i) EXPECT_FALSE(alive(boxes[i])) << "stacked: debris and gone";
    EXPECT_EQ(tasks_with(debris_run), 2u);
}

TEST_F(BoxWall, InTheOneShotModeEveryBoxBreaksAtItsFirstShot) {
    // Set before placing, because the number of hits and the tree are given to a box when it is
    // made.
    g_game_mode = 3;
    std::vector<prop_record*> boxes = place(0);
    for (prop_record* b : boxes) {
        EXPECT_EQ(b->value, 1);
        EXPECT_EQ(b->anim.tree, 6);
    }
    shoot_frame(boxes[3]);
    EXPECT_FALSE(alive(boxes[3])) << "a stacked box ends at once";
    EXPECT_EQ(tasks_with(debris_run), 1u);
    EXPECT_EQ(g_cues, std::vector<u32>{ cue_break }) << "no crack";
    shoot_frame(boxes[0]);
    EXPECT_EQ(prop_task(boxes[0])->update, prop_anim_once_run);
    EXPECT_EQ(rewards(), 1u) << "the item with the break";
    // Row 3 and row 0 add one each, and collecting the item adds the third.
    EXPECT_EQ(g_players[0].prop_shots, 3u) << "two boxes and the reward collected";
}

// ---- Every way a box ends gives back its slot and its word entry

TEST_F(BoxWall, EveryEndEmptiesTheSlotAndTheWordEntry) {
    struct Case {
        const char* how;
        u32 stage, mode;
        u16 set;
        u32 row;
        // Runs after the box has been through one frame. It may run frames of its own or just
        // leave a flag or a shot for the frames counted afterwards.
        std::function<void(prop_record*)> act;
        u32 frames;   // after the act, until the box is gone
    };
    // For a box broken on the ground, 1 + 73 is the frame that breaks it, 72 frames of animation
    // and the frame that ends it. Stacked boxes are gone in the frame of the break.
    const Case cases[] = {
        { "section limit 0", 7, 0, 0, 3, [](prop_record*) { g_script_section = 1; }, 1 },
        { "event flag 119", 1, 0, 0, 0, [](prop_record*) { g_event_flags[119] = 1; }, 1 },
        { "broken on the ground", 7, 0, 0, 0, [](prop_record* b) { shoot_frame(b); shoot(b); }, 1 + 73 },
        { "one shot, stacked", 7, 3, 0, 3, [](prop_record* b) { shoot(b); }, 1 },
        { "one shot, on the ground", 7, 3, 1, 1, [](prop_record* b) { shoot(b); }, 1 + 73 },
        { "the script's set", 7, 0, 4, 4, [](prop_record*) { g_event_flags[101] = 1; }, 1 },
        { "fallen, then the section limit", 7, 0, 0, 3,
          [](prop_record*) {
              // Breaking row 1 drops row 3, the box under test. The 200 frames then let it land,
              // so the section limit meets a lying box.
              for (u32 i = 0; i < 2; ++i) shoot_frame(box_wall_slot(0, 1));
              for (u32 i = 0; i < 200; ++i) frame();
              g_script_section = 1;
          },
          1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        TearDown();
        SetUp();
        g_stage = c.stage;
        g_game_mode = c.mode;
        // The limit of 0 lets the change to section 1 end the box. The other cases stay in section
        // 0, so the limit plays no part in them.
        std::vector<prop_record*> boxes = place(c.set, 0);
        prop_record* b = boxes[c.row];
        frame();
        ASSERT_EQ(box_wall_slot(c.set, s32(c.row)), b);
        // On stage 7 any row holds a word entry, so the check at the end shows an entry given back
        // and not one that was never taken.
        if (c.stage == 7) {
            ASSERT_TRUE(holds_entry(b));
        }
        c.act(b);
        for (u32 f = 0; f < c.frames; ++f) frame();
        EXPECT_FALSE(alive(b));
        EXPECT_EQ(box_wall_slot(c.set, s32(c.row)), nullptr);
        EXPECT_FALSE(holds_entry(b));
    }
}

TEST_F(BoxWall, ALimitOfLLivesThroughLChanges) {
    for (s16 limit : { 0, 1, 3 }) {
        SCOPED_TRACE(limit);
        TearDown();
        SetUp();
        prop_record* b = place(1, limit)[0];
        // With a limit of 0 this loop does not run and the first change ends the box. With 3 it
        // lives through sections 1, 2 and 3 and ends at 4.
        for (s16 section = 1; section <= limit; ++section) {
            g_script_section = section;
            frame();
            ASSERT_TRUE(alive(b)) << section;
        }
        g_script_section = s16(limit + 1);
        frame();
        EXPECT_FALSE(alive(b));
    }
}

TEST_F(BoxWall, TheSlotForgetsABoxFreedWithoutEnding) {
    // A stage that ends frees every task at once: a slot must not hand back the freed block.
    place(0);
    ASSERT_NE(box_wall_slot(0, 0), nullptr);
    // Frees the tasks without running the boxes' own ending, so nothing has emptied the slots. The
    // lookup must notice by itself that the box is gone.
    task_free_all();
    // The tree is started again so that the fixture's TearDown finds one to work with.
    task_start_tree(nullptr);
    EXPECT_EQ(box_wall_slot(0, 0), nullptr);
    // Numbers outside the sets or rows must give null as well, instead of reading past the slots.
    EXPECT_EQ(box_wall_slot(9, 0), nullptr);
    EXPECT_EQ(box_wall_slot(0, 9), nullptr);
    EXPECT_EQ(box_wall_slot(-1, -1), nullptr);
}

} // namespace
