// The floating crate and its lids, the box pair and the floating box, run in the task walk so
// that ending a prop really ends its task: their hulls against their sizes, the shot and the
// item count, the tumbling, the pair's fall and landing, the slots however a box ends, and the
// floating box's single reward.
#include "stage_fixture.h"

#include <algorithm>
#include <set>
#include <vector>

#include "actor_registry.h"
#include "box_rewards.h"
#include "game_update.h"
#include "collision_manager.h"
#include "crate_content.h"
#include "crate_hulls.h"
#include "item_box_content.h"
#include "item_crates.h"
#include "items.h"
#include "player_records.h"
#include "prop_kinds.h"
#include "prop_record.h"
#include "prop_services.h"
#include "stage_services.h"
#include "typing_grade.h"
#include "typing_records.h"

namespace {

// The initializer runs the registration before the test main starts, which is why the variable
// exists though no code reads it. GoogleTest takes ownership of the environment, so nothing here
// deletes it.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

using stage_test::g_cues;
using stage_test::g_draws;

// Each test places props through their kind's create function, sets hit flags on their records and
// steps the game with frame(), then reads tasks, cues and draws back. Almost everything the props
// consult is a global that outlives a test, so SetUp gives each one a known value. The helpers
// below find props by walking the task list and keep no record of their own.
class Crates : public stage_test::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        std::memset(g_players, 0, sizeof g_players);
        // Clearing the records first zeroes prop_shots, so tests can expect totals such as 2
        // instead of differences. Both players then play with two lives each.
        for (player_record& p : g_players) {
            p.state = player_state_playing;
            p.lives = 2;
        }
        g_max_lives = 9;
        g_game_mode = 0;
        g_stage = 2;
        g_area = 0;
        // Sections start at 0, so a test that writes 1 has already made a change the props can
        // count.
        g_script_section = 0;
        g_event_value = 0;
        g_typing_level = 8;
        g_camera_path_id = 0;
        g_camera_path_frame = 0;
        g_ground_height = 0.0f;
        // Event flag 119 ends a crate on stage 1, so a flag left set by one test would end the
        // props of the next.
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        target_slots_clear();
        hud_banner_reset();
        // The item counts and the kind chooser both carry state from one prop to the next. Without
        // these resets, which box brings out an item would depend on the tests run before.
        prop_item_counts_reset();
        item_kind_choose_reset();
        // The slots hold task pointers, so they must not carry over from an earlier test's pair.
        g_box_pair_slots[0] = g_box_pair_slots[1] = box_pair_slot_ref{};
        g_box_pair_left = 0;
    }

    // A placement of prop kind `kind` as the event script hands it over: the parameter (item
    // kind), the prop value, the x angle (boxes of the count) and the z angle (a look).
    static void place(s32 kind, s16 parameter, u16 value, u32 angle_x = 1, s32 angle_z = 0, f32 y = 10.0f) {
        actor* s = make_actor(parameter, s16(value));
        ASSERT_NE(s, nullptr);
        s->variant = s8(kind);
        s->angle_x = angle_x;
        s->angle_y = 0x2000;
        s->angle_z = u32(angle_z);
        s->pos[0] = 5.0f;
        s->pos[1] = y;
        s->pos[2] = -40.0f;
        g_prop_kinds[kind].create(s);
        task_end_current();   // outside a walk: nothing
    }
    // Props come back in task list order, which the tests use as creation order: the pair's lower
    // box is entry 0 and the upper one entry 1. The pointers are plain addresses into task
    // records, so they may be read only while the prop lives.
    static std::vector<prop_record*> all(task_update_fn update) {
        std::vector<prop_record*> out;
        for (task_header* t = task_get_root()->first_pre; t; t = t->next)
            if (t->update == update) out.push_back(prop_of(t));
        return out;
    }
    // Relies on later tasks standing later in the list. It gives null when no task runs this
    // update, which happens when a create function refused its actor.
    static prop_record* newest(task_update_fn update) {
        const std::vector<prop_record*> v = all(update);
        return v.empty() ? nullptr : v.back();
    }
    // Compares addresses and does not read through p, so it may be asked about a prop that has
    // already ended. A task still linked but without an update, or marked not alive, counts as
    // ended too.
    static bool alive(const prop_record* p) {
        for (task_header* t = task_get_root()->first_pre; t; t = t->next)
            if (prop_of(t) == p) return t->update != nullptr && t->alive;
        return false;
    }
    // Sets the flags directly, bypassing the collision pass. Nothing happens until the next
    // frame(), when the prop's update sees them; the default credits player 0.
    static void shoot(prop_record* p, u32 players = prop_flag_hit_player0) { p->head.flags |= prop_flag_hit | players; }
    // Counts the reward tasks present now, not the rewards ever given, so the number falls again
    // when a reward ends.
    static u32 rewards() { return tasks_with(reward_item_run) + tasks_with(reward_life_run); }
    // Looks for the address of the prop's head among the current registrations. Tests clear the
    // lists before the frame, so that a match can only come from that frame.
    static bool registered(const prop_record* p) {
        for (u32 i = 0; i < collide_registration_count(); ++i)
            if (collide_registration(i)->object == &p->head) return true;
        return false;
    }
};

// ---- Hulls

TEST(CrateHulls, EachHullLiesOnItsModelsSizes) {
    // Hull points are whole thousandths, so half a side is the side times 500: a side of 2.0 would
    // give 1000.
    const f32 h = crate_side * 500.0f;   // thousandths
    s32 lowest = 0;
    for (const auto& p : g_crate_hull) {
        EXPECT_LE(std::abs(p[0]), h);
        EXPECT_LE(std::abs(p[2]), h);
        // The crate's place is the middle of its top, so y runs from 0 downward while x and z run
        // half a side each way.
        EXPECT_LE(p[1], 0);
        lowest = std::min<s32>(lowest, p[1]);
        // The comparison is exact and holds only while half a side comes to a whole number of
        // thousandths.
        EXPECT_TRUE(std::abs(p[0]) == h || std::abs(p[2]) == h) << "every point on a side";
    }
    EXPECT_EQ(lowest, s32(-crate_side * 1000.0f)) << "the floor lies a side below the crate's place";
    for (const auto& p : g_lid_hull) {
        // The extra 0.5 allows for rounding a size to the nearest whole thousandth.
        EXPECT_LE(std::abs(p[0]), lid_half_length * 1000.0f + 0.5f);
        EXPECT_LE(std::abs(p[1]), lid_half_thickness * 1000.0f + 0.5f);
        EXPECT_LE(std::abs(p[2]), lid_half_depth * 1000.0f + 0.5f);
    }
    // The pair's box stands on its four bottom corners; the others are as high as the box.
    for (u32 i = 0; i < box_pair_hull_points; ++i) {
        // The order of the points matters here: the first four must be the bottom corners at
        // height 0.
        EXPECT_EQ(g_box_pair_hull[i][1], i < 4 ? 0 : s16(box_pair_height * 1000.0f)) << i;
        EXPECT_EQ(std::abs(g_box_pair_hull[i][0]), s16(box_pair_half_width * 1000.0f)) << i;
        EXPECT_EQ(std::abs(g_box_pair_hull[i][2]), s16(box_pair_half_width * 1000.0f)) << i;
    }
    // Mirror images: a hull that leans one way would roll the prop that way.
    for (const auto* hull : { &g_crate_hull[0], &g_lid_hull[0] }) {
        const u32 n = hull == &g_crate_hull[0] ? crate_hull_points : lid_hull_points;
        // Only x and z are summed, because the crate's heights all lie on one side of its origin.
        // Points at 3 and -3 cancel, so a sum other than 0 means the hull is heavier on one side.
        s32 sum[3] = {};
        for (u32 i = 0; i < n; ++i)
            for (u32 c = 0; c < 3; c += 2) sum[c] += hull[i][c];
        EXPECT_EQ(sum[0], 0);
        EXPECT_EQ(sum[2], 0);
    }
}

// ---- The floating crate

TEST_F(Crates, AShotBurstsTheCrateIntoTwoLidsThatFloatOffAndSettle) {
    place(34, 3, 4);
    prop_record* c = newest(floating_crate_run);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->model, s16(crate_model));
    EXPECT_EQ(c->value, 2);
    EXPECT_EQ(c->byte_limit, 4);
    EXPECT_FLOAT_EQ(c->floor, 10.0f - 7.35f);
    EXPECT_EQ(c->head.word_class, 0x400018u) << "an item crate carries a word";
    collide_clear_lists();
    frame();
    EXPECT_TRUE(registered(c));
    ASSERT_EQ(draws_of(crate_model).size(), 1u);
    // Copied now because the crate's record goes with its task, and the lids are measured against
    // this height later.
    const f32 floor = c->floor;
    shoot(c);
    frame();
    EXPECT_FALSE(alive(c));
    EXPECT_EQ(g_players[0].prop_shots, 2u) << "the crate and the reward it brought out";
    ASSERT_GE(g_cues.size(), 1u);
    // The burst uses one of two cues, so the test accepts either.
    EXPECT_TRUE(g_cues[0] == 0x1716A9u || g_cues[0] == 0x1616A9u) << std::hex << g_cues[0];
    prop_record* r = newest(reward_item_run);
    ASSERT_NE(r, nullptr);
    EXPECT_FLOAT_EQ(r->position[1], 10.0f - 7.35f) << "the reward comes out at the crate's floor";

    const std::vector<prop_record*> lids = all(prop_lid_run);
    ASSERT_EQ(lids.size(), 2u);
    EXPECT_GT(lids[0]->velocity[0], 0.0f);
    EXPECT_LT(lids[1]->velocity[0], 0.0f) << "the halves go opposite ways";
    // A quarter turn is 0x4000, so the allowed 1024 is a little under six degrees.
    EXPECT_NEAR(lids[0]->angles[0], 0x4000, 1024) << "on edge, one each way, turning toward flat";
    EXPECT_NEAR(lids[1]->angles[0], -0x4000, 1024);
    // They fly, land on the crate's floor with a knock and lie there; after 150 frames they
    // blink, and at the 181st update they are gone.
    g_cues.clear();
    u32 frames = 0, shown_late = 0, blinked = 0;
    bool flew = false;
    // The limit of 400 ends the loop even if a lid stays for good; the count checked below would
    // then fail.
    while (tasks_with(prop_lid_run) && frames < 400) {
        g_draws.clear();
        frame();
        ++frames;
        const u32 shown = u32(draws_of(crate_lid_model).size());
        // The test on frames comes first, so the lid's record is read only in the first nine
        // frames, long before the lids end.
        if (frames < 10 && lids[0]->position[1] > floor + 3.0f) flew = true;
        // The draws of both halves are counted together, so a frame counts as blinked only when
        // neither half was drawn.
        if (frames > 150) (shown ? shown_late : blinked) += 1;
    }
    EXPECT_TRUE(flew);
    // The halves already had one update in the frame that burst the crate, so 180 frames counted
    // here make 181 updates.
    EXPECT_EQ(frames, 180u) << "ended at its 181st update";
    EXPECT_GT(shown_late, 0u);
    EXPECT_GT(blinked, 0u);
    EXPECT_EQ(std::count_if(g_cues.begin(), g_cues.end(), [](u32 c) { return c == 0x1916A9u || c == 0x1816A9u; }), 2)
        << "each lid knocks once as it lands";
}

TEST_F(Crates, ALidHalfLeavesItsFloorBeforeItCanTouchIt) {
    // The lower half starts on the floor itself, turned on edge: its hull must clear the
    // floor after its first rise, whatever it drew, or it would stop dead where it started.
    for (u32 seed = 1; seed <= 40; ++seed) {
        // Rebuilding the stage by hand gives each seed a fresh task list within one test. The seed
        // is set after SetUp, so it governs the draws from the placing onward. GoogleTest's own
        // closing TearDown pairs with the last SetUp.
        TearDown();
        SetUp();
        wqRandomize(seed);
        place(34, 0, 4);
        shoot(newest(floating_crate_run));
        frame();   // the crate bursts; the halves are made
        const std::vector<prop_record*> lids = all(prop_lid_run);
        ASSERT_EQ(lids.size(), 2u);
        frame();
        for (prop_record* l : lids) EXPECT_EQ(l->state, prop_contact_falling) << "seed " << seed << " half " << (l == lids[1]);
    }
}

TEST_F(Crates, ACrateDroppedFallsOntoItsFloorAndSettlesOnItsSide) {
    place(34, 0, 4);
    prop_record* c = newest(floating_crate_run);
    // The floor was fixed at creation, at 10 - 7.35 = 2.65, and does not move with the crate.
    // Raising the crate by 20 therefore leaves a real drop below it.
    c->state = prop_contact_falling;   // as an event-linked prop drops it
    c->position[1] += 20.0f;
    c->spins[0] = 300;
    c->spins[2] = -200;
    u32 landed_at = 0;
    for (u32 f = 1; f <= 600; ++f) {
        frame();
        // Frames are numbered from 1 so that 0 can mean not landed yet; only the first pivoting
        // frame is kept.
        if (!landed_at && c->state == prop_contact_pivoting) landed_at = f;
    }
    ASSERT_GT(landed_at, 10u);
    EXPECT_EQ(std::count_if(g_cues.begin(), g_cues.end(), [](u32 c) { return c == 0x1916A9u || c == 0x1816A9u; }), 1);
    // The cast folds the angle into the signed half turns, so 0xC000 reads as -0x4000.
    EXPECT_NEAR(s16(c->angles[0]), -0x4000, 600) << "lying on its side";
    EXPECT_NEAR(s16(c->angles[2]), 0, 300);
    EXPECT_TRUE(alive(c));
}

TEST_F(Crates, ACrateEndsByItsByteLimitAndTheStagesTimeline) {
    // The rows stand in pairs, one that ends the crate beside one that just misses: a section
    // change more or less, the same flag on another stage, and frame 150 against 149 on camera
    // path 63.
    struct { u32 stage; u8 flag_119; u32 path; s32 frame; s16 sections; bool ends; } cases[] = {
        { 2, 0, 0, 0, 2, false }, { 2, 0, 0, 0, 3, true },    // limit 2: the third change ends it
        { 1, 1, 0, 0, 0, true },  { 2, 1, 0, 0, 0, false },   // event flag 119 on stage 1 only
        { 2, 0, 63, 150, 0, true }, { 2, 0, 63, 149, 0, false },
    };
    for (const auto& k : cases) {
        TearDown();
        SetUp();
        g_stage = k.stage;
        place(34, 0, 2);
        prop_record* c = newest(floating_crate_run);
        g_event_flags[119] = k.flag_119;
        g_camera_path_id = k.path;
        g_camera_path_frame = k.frame;
        // Each section gets a frame of its own so that the crate's update sees every change. With
        // limit 2 it lives through sections 1 and 2 and ends at 3.
        for (s16 s = 1; s <= k.sections; ++s) {
            g_script_section = s;
            frame();
        }
        // Rows without section changes have had no update yet; this frame lets the crate see the
        // flag or the camera path.
        frame();
        EXPECT_EQ(alive(c), !k.ends) << k.stage << " " << int(k.flag_119) << " " << k.path << " " << k.sections;
        EXPECT_EQ(tasks_with(prop_lid_run), 0u) << "an ended crate bursts into nothing";
    }
}

// ---- Item counts across the kinds

TEST_F(Crates, OfThreeCratesOfAKindExactlyOneBringsTheItemOut) {
    std::set<u32> which;
    for (u32 seed = 1; seed <= 24; ++seed) {
        TearDown();
        SetUp();
        wqRandomize(seed);
        // All three share item kind 8 and a count of 3, and all are placed before the first shot,
        // so the draw is made over the whole group.
        for (u32 i = 0; i < 3; ++i) place(34, 8, 5, 3);
        const std::vector<prop_record*> crates = all(floating_crate_run);
        ASSERT_EQ(crates.size(), 3u);
        u32 out = 0, at = 0;
        for (u32 i = 0; i < 3; ++i) {
            shoot(crates[i]);
            frame();
            // Notes the shot, counted from 1, at which the total rose. If no reward came, the 0
            // left in at would also spoil the set checked at the end.
            if (rewards() > out) out = rewards(), at = i + 1;
        }
        EXPECT_EQ(out, 1u) << seed;
        which.insert(at);
    }
    EXPECT_EQ(which, (std::set<u32>{ 1, 2, 3 }));
}

TEST_F(Crates, AnItemKindOutsideTheTableMakesNothing) {
    // Rows with item 4 have a valid kind and fail by their look alone, 12 or -2. Look -1 is not
    // listed for kind 43 because it is a legal look with its own test below.
    struct { s32 kind; s16 parameter; s32 look; } cases[] = {
        { 34, 22, 0 }, { 34, -1, 0 }, { 37, 22, 0 }, { 37, -3, 0 }, { 43, 22, 3 }, { 43, 4, 12 }, { 43, 4, -2 }, { 43, -1, 3 },
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        place(c.kind, c.parameter, 3, 1, c.look);
        for (u32 f = 0; f < 3; ++f) frame();
        EXPECT_EQ(tasks_with(nullptr), 0u) << c.kind << " " << c.parameter << " " << c.look;
        EXPECT_TRUE(g_draws.empty()) << c.kind << " " << c.parameter << " " << c.look;
        EXPECT_EQ(g_target_table[0], nullptr) << "no word entry left behind";
    }
}

// ---- The box pair

TEST_F(Crates, ThePairStacksTwoBoxesAndWordsTheOneThatHoldsTheItem) {
    std::set<s32> worded;
    for (u32 seed = 1; seed <= 16; ++seed) {
        TearDown();
        SetUp();
        wqRandomize(seed);
        // The count of 2 covers the two boxes of this one placement.
        place(37, 8, 5, 2);
        const std::vector<prop_record*> b = all(box_pair_run);
        ASSERT_EQ(b.size(), 2u);
        EXPECT_EQ(g_box_pair_left, 2);
        EXPECT_EQ(box_pair_slot(0), b[0]);
        EXPECT_EQ(box_pair_slot(1), b[1]);
        EXPECT_FLOAT_EQ(b[1]->position[1] - b[0]->position[1], 7.197f);
        EXPECT_NEAR(b[1]->position[0] - b[0]->position[0], 0.05f, 1e-5f);
        EXPECT_FLOAT_EQ(b[1]->base[1], 10.0f);
        // The count drawn for kind 8 names the box that holds the item, from 1: a count of 2 gives
        // the word to entry 1, the upper box.
        const s32 count = g_prop_item_count[8];
        ASSERT_TRUE(count == 1 || count == 2);
        for (s32 i = 0; i < 2; ++i)
            EXPECT_EQ(b[i]->head.target_index != -1, i == count - 1) << "seed " << seed << " box " << i;
        worded.insert(count - 1);
        // Shot in their order, lower then upper, the worded one brings it out.
        shoot(b[0]);
        frame();
        EXPECT_EQ(rewards(), count == 1 ? 1u : 0u);
        // With its support gone the upper box falls, so the test waits until it stands again
        // before shooting it. If the lower box held the item, this second shot must leave the
        // total at 1.
        for (u32 f = 0; f < 300 && b[1]->state != box_pair_standing; ++f) frame();
        shoot(b[1]);
        frame();
        EXPECT_EQ(rewards(), 1u);
    }
    EXPECT_EQ(worded, (std::set<s32>{ 0, 1 }));
}

TEST_F(Crates, ShootingTheLowerBoxDropsTheUpperOneWhichLandsRollsAndStands) {
    place(37, 0, 5);
    const std::vector<prop_record*> b = all(box_pair_run);
    ASSERT_EQ(b.size(), 2u);
    prop_record* upper = b[1];
    shoot(b[0]);
    frame();
    EXPECT_EQ(b[0]->state, box_pair_open);
    EXPECT_EQ(upper->state, box_pair_falling);
    EXPECT_EQ(g_box_pair_left, 1);
    // The spin may go either way, so only its size is checked.
    EXPECT_GE(std::abs(upper->spins[0]), 128);
    EXPECT_LE(std::abs(upper->spins[0]), 256);
    std::vector<u8> states;
    u32 frames = 0;
    for (; frames < 300; ++frames) {
        g_draws.clear();
        frame();
        // A state is stored only when it differs from the last one, which reduces many frames to
        // the order of the states passed through.
        if (states.empty() || states.back() != upper->state) states.push_back(upper->state);
        if (upper->state == box_pair_standing) break;
    }
    EXPECT_EQ(states, (std::vector<u8>{ box_pair_falling, box_pair_landed, box_pair_standing }));
    EXPECT_FLOAT_EQ(upper->position[1], 10.0f) << "stands on the ground where the lower box was";
    EXPECT_EQ(upper->angles[0], 0);
    EXPECT_EQ(upper->angles[2], 0);
    // The dust: one frame of the puff a frame, 154 .. 168, then none.
    std::vector<u32> puff;
    // The draws are read before the next frame is run, because g_draws still holds those of the
    // frame in which the box came to stand, and the puff starts there. Twenty rounds leave five to
    // show that it stops after 15.
    for (u32 f = 0; f < 20; ++f) {
        for (const stage_test::draw& d : g_draws)
            if (d.model >= landing_puff_first && d.model < landing_puff_first + landing_puff_frames) puff.push_back(d.model);
        g_draws.clear();
        frame();
    }
    ASSERT_EQ(puff.size(), 15u);
    for (u32 i = 0; i < puff.size(); ++i) EXPECT_EQ(puff[i], landing_puff_first + i);
    EXPECT_FALSE(alive(b[0])) << "the lower box has burst open and gone";
    // It stands as a box again: a shot opens it.
    shoot(upper);
    frame();
    EXPECT_EQ(upper->state, box_pair_open);
    EXPECT_EQ(g_box_pair_left, 0);
}

TEST_F(Crates, TheUpperBoxShotFirstLeavesTheLowerStanding) {
    place(37, 0, 5);
    const std::vector<prop_record*> b = all(box_pair_run);
    shoot(b[1]);
    frame();
    shoot(b[0]);
    frame();
    EXPECT_EQ(b[0]->state, box_pair_open);
    // An opened box needs 35 updates to end, so 40 frames are enough for both.
    for (u32 f = 0; f < 40; ++f) frame();
    EXPECT_FALSE(alive(b[0]));
    EXPECT_FALSE(alive(b[1])) << "opened boxes end once their frame passes 69";
}

TEST_F(Crates, AnOpenedBoxEndsOnceItsFramePassesSixtyNine) {
    place(37, 0, 5);
    prop_record* lower = all(box_pair_run)[0];
    shoot(lower);
    u32 updates = 0;
    while (alive(lower) && updates < 100) {
        frame();
        ++updates;
    }
    // The frame must go past 69: after 34 updates it is 68 and the box stays, after 35 it is 70
    // and the box ends.
    EXPECT_EQ(updates, 35u) << "two frames an update from the shot's own: 2, 4 .. 70";
}

TEST_F(Crates, ThePairsSlotsAreClearedHoweverABoxEnds) {
    enum end_path { by_section, by_flag_119, by_opening, by_bad_record };
    for (end_path path : { by_section, by_flag_119, by_opening, by_bad_record }) {
        SCOPED_TRACE(int(path));
        TearDown();
        SetUp();
        // Flag 119 ends props on stage 1 only, so that path needs stage 1 while the others run on
        // stage 2.
        g_stage = path == by_flag_119 ? 1 : 2;
        // A value of 0 is a limit of 0, so the very first section change ends the boxes.
        place(37, 0, 0);
        const std::vector<prop_record*> b = all(box_pair_run);
        prop_record* upper = b[1];
        frame();
        ASSERT_EQ(g_box_pair_slots[1].task, prop_task(upper));
        switch (path) {
        case by_section: g_script_section = 1; break;
        case by_flag_119: g_event_flags[119] = 1; break;
        case by_opening: shoot(upper); break;
        // Writes values into a running box that its update must refuse, so that it ends by its own
        // checks.
        case by_bad_record: upper->index = 1, upper->variant = 40; break;
        }
        // Opening is the slowest of the four ways, at 35 updates, and fits within the 40 frames.
        for (u32 f = 0; f < 40 && alive(upper); ++f) frame();
        ASSERT_FALSE(alive(upper));
        // The raw pointer is checked as well as the lookup, so a stale entry would show even if
        // the lookup returned null for it.
        EXPECT_EQ(g_box_pair_slots[1].task, nullptr);
        EXPECT_EQ(box_pair_slot(1), nullptr);
    }
}

// ---- The floating box

TEST_F(Crates, AFloatingBoxRewardsOnceOnItsFirstShot) {
    struct { s16 item; s32 look; } cases[] = { { 4, 2 }, { 0, 2 }, { 8, 3 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        TearDown();
        SetUp();
        place(43, c.item, 5, 1, c.look);
        prop_record* b = newest(floating_box_run);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->head.radius, f32(c.look == 3 ? 5 : 6));
        collide_clear_lists();
        frame();
        EXPECT_TRUE(registered(b));
        shoot(b);
        frame();
        EXPECT_EQ(rewards(), 1u) << "whatever the item kind, no count";
        EXPECT_EQ(g_players[0].prop_shots, 2u);
        EXPECT_EQ(b->head.banner_kind, c.item);
        for (u32 f = 0; f < 30; ++f) {
            // The shot is repeated on each frame, but only while the box lives, since its record
            // may not be written after its task ends.
            if (alive(b)) shoot(b);
            frame();
        }
        EXPECT_EQ(g_players[0].prop_shots, 2u) << "later shots are ignored";
        // The first cue recorded must not sound again, however many shots follow.
        EXPECT_EQ(std::count(g_cues.begin(), g_cues.end(), g_cues[0]), 1);
        if (c.look == 3) {
            EXPECT_EQ(b->model, s16(item_box_plain_open_model)) << "a plain box cracks open";
            EXPECT_TRUE(alive(b));
        }
    }
}

TEST_F(Crates, AFloatingBoxBobsAndSwaysAboutItsPlace) {
    place(43, 0, 5, 1, 3);
    prop_record* b = newest(floating_box_run);
    EXPECT_EQ(b->angles[0], 0);
    EXPECT_EQ(b->angles[2], 0);
    // Both start beyond any height the box can reach, so the first frame replaces them.
    f32 low = 100, high = -100;
    s32 swayed = 0;
    for (u32 f = 0; f < 600; ++f) {
        frame();
        low = std::min(low, b->position[1]);
        high = std::max(high, b->position[1]);
        swayed = std::max(swayed, std::abs(b->angles[0]));
        // The box may move 1.5 either way, between 8.5 and 11.5; the small extra covers float
        // rounding.
        ASSERT_LE(std::abs(b->position[1] - 10.0f), 1.5f + 1e-4f) << f;
    }
    // A span above 1.0, out of a possible 3.0, shows that the box really moves and does not just
    // stay within its bounds.
    EXPECT_GT(high - low, 1.0f);
    EXPECT_GT(swayed, 0);
    EXPECT_LT(swayed, 0x2000);
}

TEST_F(Crates, LookMinusOneFloatsButTakesNoShot) {
    place(43, 4, 5, 1, -1);
    prop_record* b = newest(floating_box_run);
    ASSERT_NE(b, nullptr);
    collide_clear_lists();
    // The hit flags are set by hand, so the test covers both guards: the box does not register for
    // collision, and its update ignores a hit that is there anyway.
    shoot(b);
    for (u32 f = 0; f < 5; ++f) frame();
    EXPECT_FALSE(registered(b));
    EXPECT_EQ(rewards(), 0u);
    EXPECT_EQ(g_players[0].prop_shots, 0u);
    EXPECT_TRUE(alive(b));
    EXPECT_TRUE(g_draws.empty());
}

TEST_F(Crates, KindSixteenChoosesTheFloatingBoxsItem) {
    g_stage = 2;
    g_players[0].lives = g_players[1].lives = 1;
    place(43, 16, 5, 1, 2);   // stage 2 row 1: kinds 1 and 8
    prop_record* b = newest(floating_box_run);
    // The chosen kind replaces 16 in the record, and the count below is kept under that chosen
    // kind.
    ASSERT_TRUE(b->variant == 1 || b->variant == 8) << int(b->variant);
    EXPECT_EQ(g_prop_item_count[b->variant], 1);
}

} // namespace
