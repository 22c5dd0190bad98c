// Item boxes and what comes out of them, run in the task walk so that ending a prop really ends
// its task: the item counts, the box's shot, opening and lifetime, the life and item rewards
// and who collects them, and prop kind 63's twelve rewards.
#include "stage_fixture.h"

#include <algorithm>
#include <set>
#include <vector>

#include "actor_registry.h"
#include "box_rewards.h"
#include "collision_manager.h"
#include "game_update.h"
#include "item_box_content.h"
#include "items.h"
#include "player_records.h"
#include "model_tree.h"
#include "prop_kinds.h"
#include "prop_record.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "typing_grade.h"
#include "typing_records.h"

namespace {

// The tests place a box with prop_create_item_box, mark it as shot by setting flags on its head,
// and let frame() run the task walk that acts on them. What came of it is read from global state:
// the player records, the counts of tasks by update function, the recorded draws and cues, and the
// banner ticket. Because that state outlives a single case, loops over cases or seeds call
// TearDown and SetUp by hand between rounds. Item counts are shared by the boxes of a kind, so the
// order of placing and shooting matters.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

using stage_test::Stage;
using stage_test::g_cues;
using stage_test::g_draws;

class Boxes : public Stage {
protected:
    // The base fixture goes first, because the values below are laid over whatever it sets. Stage
    // 2 keeps the boxes clear of the rule that holds shots back on stage 1, area 17.
    void SetUp() override {
        Stage::SetUp();
        // Zeroed scores, shot counts and item slots let the tests compare with absolute values
        // instead of differences.
        std::memset(g_players, 0, sizeof g_players);
        for (player_record& p : g_players) {
            p.state = player_state_playing;
            p.lives = 2;
        }
        // Nine leaves room above the two starting lives, so that even the three lives of kind 63's
        // rewards are not cut off at the maximum.
        g_max_lives = 9;
        g_game_mode = 0;
        g_active_player = 0;
        g_stage = 2;
        g_area = 0;
        g_script_section = 0;
        g_event_value = 0;
        g_stage_mode_flags = 0;
        g_typing_level = 8;
        g_camera_path_id = 0;
        g_camera_path_frame = 0;
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        target_slots_clear();
        hud_banner_reset();
        // The counts are global and kept by item kind. One left over from an earlier case would
        // change which box brings its item out.
        prop_item_counts_reset();
        item_kind_choose_reset();
    }

    // An item box placed as the spawner hands it over: item kind, look, boxes of the count,
    // section limit.
    static prop_record* place_box(s16 kind, s16 look, s32 boxes = 1, s16 limit = 5) {
        actor* s = make_actor(kind, s16(limit));
        // The look is widened with its sign before it becomes unsigned, so -1 arrives as
        // 0xFFFFFFFF and can be tested as a look outside the tables.
        s->angle_z = u32(s32(look));
        s->angle_x = u32(boxes);
        s->angle_y = 0x4000;
        s->pos[0] = 10.0f;
        s->pos[1] = 2.0f;
        s->pos[2] = -30.0f;
        // A refused placement is noticed by the task count staying the same. Asking newest() alone
        // would hand back an earlier box as if it were the new one.
        const u32 before = tasks_with(item_box_run);
        prop_create_item_box(s);
        if (tasks_with(item_box_run) == before) return nullptr;
        return newest(item_box_run);
    }
    // Keeps the last match of the walk, which is the newest task as long as new tasks are linked
    // at the end of the root's list.
    static prop_record* newest(task_update_fn update) {
        prop_record* found = nullptr;
        for (task_header* t = task_get_root()->first_pre; t; t = t->next)
            if (t->update == update) found = prop_of(t);
        return found;
    }
    // Compares addresses and never reads through p, so it can be asked about a box whose task has
    // already gone. A task that is still linked counts as dead once its update is null or its
    // alive mark is cleared.
    static bool alive(const prop_record* p) {
        for (task_header* t = task_get_root()->first_pre; t; t = t->next)
            if (prop_of(t) == p) return t->update != nullptr && t->alive;
        return false;
    }
    // Only sets flags; nothing happens until the next frame() runs the box's update. Passing 0 for
    // players leaves a hit that names no shooter.
    static void shoot(prop_record* p, u32 players = prop_flag_hit_player0) { p->head.flags |= prop_flag_hit | players; }
    // Counts reward tasks that still run, not rewards ever given, so it falls back to zero when
    // their display ends.
    static u32 rewards() { return tasks_with(reward_item_run) + tasks_with(reward_life_run); }
};

// ---- Item counts

TEST_F(Boxes, ExactlyOneOfThreeBoxesOfAKindBringsTheItemOut) {
    // Collects the winning positions over all seeds, to show at the end that no position is left
    // out.
    std::set<u32> which;
    for (u32 seed = 1; seed <= 24; ++seed) {
        // The framework has already run SetUp for this test, so each round first tears that down.
        // The last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        // Seeding comes after SetUp and before the boxes, so the counts they draw depend on the
        // seed alone.
        wqRandomize(seed);
        std::vector<prop_record*> boxes;
        for (u32 i = 0; i < 3; ++i) boxes.push_back(place_box(8, 3, 3));
        // Read before the first shot, because hits on boxes of the kind count it down.
        const s32 count = g_prop_item_count[8];
        ASSERT_GE(count, 1);
        ASSERT_LE(count, 3);
        // out holds the highest reward count seen and at the box that raised it, counted from 1.
        // With a count of 2, box 1 leaves out at 0, box 2 raises it to 1 and sets at to 2, and box
        // 3 changes nothing.
        u32 out = 0, at = 0;
        for (u32 i = 0; i < 3; ++i) {
            shoot(boxes[i]);
            frame();
            if (rewards() > out) {
                out = rewards();
                at = i + 1;
            }
        }
        EXPECT_EQ(out, 1u) << seed;
        EXPECT_EQ(at, u32(count)) << "the last set-up's count picks the box";
        which.insert(at);
    }
    EXPECT_EQ(which, (std::set<u32>{ 1, 2, 3 })) << "any of the three, at random";
}

TEST_F(Boxes, TheCountSetUpByTheBoxNumber) {
    // Box numbers of 1 or less, even -5, must give a count of exactly 1. Larger ones give a random
    // count from 1 up to the number, so 7 boxes give 1 to 7.
    struct { s32 kind, boxes; s32 count_low, count_high; } cases[] = {
        { 8, 0, 1, 1 }, { 8, 1, 1, 1 }, { 8, -5, 1, 1 }, { 8, 2, 1, 2 }, { 3, 7, 1, 7 },
    };
    for (const auto& c : cases)
        for (u32 i = 0; i < 40; ++i) {
            // Cleared before each call, so a call that failed to write the count would leave 0 and
            // miss the lower bound of 1.
            g_prop_item_count[c.kind] = 0;
            EXPECT_EQ(prop_item_count_setup(c.kind, c.boxes), c.kind);
            EXPECT_GE(g_prop_item_count[c.kind], c.count_low) << c.boxes;
            EXPECT_LE(g_prop_item_count[c.kind], c.count_high) << c.boxes;
        }
    // Kind 16 is chosen from the stage's row and comes out of the next box.
    g_stage = 2;
    // One life each, instead of the fixture's two, goes with the stage row expected below.
    g_players[0].lives = g_players[1].lives = 1;
    for (u32 i = 0; i < 20; ++i) {
        // The return value is the kind really chosen, and the count is stored under that kind
        // rather than under 16.
        const s32 kind = prop_item_count_setup(16, 1);   // stage 2 row 1: (1, 8, 8)
        ASSERT_TRUE(kind == 1 || kind == 8) << kind;
        EXPECT_EQ(g_prop_item_count[kind], 1);
    }
    // No item, and the numbers just outside the item kinds on both sides, come back unchanged.
    EXPECT_EQ(prop_item_count_setup(0, 3), 0);
    EXPECT_EQ(prop_item_count_setup(22, 3), 22);
    EXPECT_EQ(prop_item_count_setup(-1, 3), -1);
}

// ---- The item box

// Kind 16 stands for a kind the box chooses at its set-up: the shot gives the chosen one.
TEST_F(Boxes, ABoxOfKindSixteenGivesTheKindItChose) {
    g_stage = 2;
    g_players[0].lives = g_players[1].lives = 1;
    prop_record* b = place_box(16, 3);
    ASSERT_NE(b, nullptr);
    // The kind is read one frame after the shot, while the box is still opening. Boxes of kinds 1
    // and 8 end once their opening is over.
    shoot(b);
    frame();
    EXPECT_EQ(rewards(), 1u);
    EXPECT_TRUE(b->reward_kind == 1 || b->reward_kind == 8) << int(b->reward_kind);   // stage 2 row 1
}

TEST_F(Boxes, AShotOpensTheBoxOnceAndCountsIt) {
    prop_record* b = place_box(4, 3);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->model, s16(item_box_plain_model));
    EXPECT_EQ(b->head.radius, 5.0f);
    // A frame without a shot shows that the box neither opens nor rewards by itself.
    frame();
    EXPECT_EQ(b->anim.frame, 0);
    EXPECT_EQ(rewards(), 0u);
    shoot(b);
    frame();
    EXPECT_TRUE(alive(b)) << "item kind 4 holds its last frame";
    EXPECT_GT(b->anim.frame, 0);
    EXPECT_EQ(g_players[0].prop_shots, 2u) << "the box and the reward it brought out";
    // The order matters as well as the values: the box sounds before it hands over to the reward.
    EXPECT_EQ(g_cues, (std::vector<u32>{ 0x1A16A9, 0x3B17A9 })) << "the box's cue, then the reward's";
    EXPECT_EQ(rewards(), 1u);
    EXPECT_EQ(b->head.banner_kind, 4) << "the banner shows the item";
    EXPECT_EQ(u8(g_banner_next_ticket), 1u);
    // The box must use up the hit and both player bits, or the same shot would be taken again in
    // the next frame.
    EXPECT_EQ(b->head.flags & (prop_flag_hit | prop_flag_hit_player0 | prop_flag_hit_player1), 0u);
    for (u32 f = 0; f < 10; ++f) {
        shoot(b);
        frame();
    }
    EXPECT_EQ(g_players[0].prop_shots, 2u) << "an open box takes no more shots";
    EXPECT_TRUE(alive(b));
}

TEST_F(Boxes, AClosedBoxTakesShotsAtItsLooksHeightAndAnOpenOneNone) {
    // The height is added to the box's own 2.0, so looks 0, 3 and 11 are shot at 8, 7 and 3. In
    // game mode 0 look 11 behaves like the others and stays when opened; the story modes differ.
    struct { s16 look; f32 height; } cases[] = { { 0, 6 }, { 3, 5 }, { 11, 1 } };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        prop_record* b = place_box(4, c.look);
        // Registrations add up until cleared, so the list is emptied before the frame whose
        // entries are counted.
        collide_clear_lists();
        frame();
        ASSERT_EQ(collide_registration_count(), 1u) << c.look;
        const collide_entry* e = collide_registration(0);
        EXPECT_EQ(e->object, &b->head);
        EXPECT_FLOAT_EQ(b->head.hit_pos[1], 2.0f + c.height) << c.look;
        EXPECT_FLOAT_EQ(b->head.view_pos[2], -30.0f) << "the view place follows the camera";
        shoot(b);
        frame();
        // Cleared again after the opening frame, so what follows shows a box that is already open.
        collide_clear_lists();
        frame();
        EXPECT_TRUE(alive(b));
        for (u32 i = 0; i < collide_registration_count(); ++i)
            EXPECT_NE(collide_registration(i)->object, &b->head) << "open: no more shots " << c.look;
        EXPECT_EQ(collide_registration_count(), 1u) << "its reward's alone";
    }
}

TEST_F(Boxes, OnlyBoxesOfNoItemOrAHundredPointsStayOpen) {
    struct { s16 kind; bool stays; } cases[] = { { 0, true }, { 4, true }, { 3, false }, { 8, false }, { 1, false }, { 17, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        TearDown();
        SetUp();
        prop_record* b = place_box(c.kind, 2);
        ASSERT_NE(b, nullptr);
        // The length is taken from the box's own tree, which keeps the test right if the opening
        // gets longer or shorter.
        const s32 count = model_tree_frame_count(&b->anim);
        ASSERT_GT(count, 4);
        shoot(b);
        // The opening plays its frames 1 .. count - 2 whatever the item.
        for (s32 f = 0; f < count - 3; ++f) frame();
        ASSERT_TRUE(alive(b));
        // The frame number runs one ahead of the calls: with a count of 10 the loop makes 7 calls
        // and the box stands on frame 8.
        EXPECT_EQ(b->anim.frame, count - 2);
        // Ten more frames are enough for a box that does not stay to end its task.
        for (u32 f = 0; f < 10; ++f) frame();
        EXPECT_EQ(alive(b), c.stays);
        if (c.stays) EXPECT_EQ(b->anim.frame, count - 2) << "held on its last frame";
    }
}

TEST_F(Boxes, ShotsWaitForTheFlagOnStageOneAreaSeventeen) {
    g_stage = 1;
    g_area = 17;
    prop_record* b = place_box(3, 3);
    shoot(b);
    frame();
    EXPECT_EQ(b->anim.frame, 0);
    EXPECT_EQ(rewards(), 0u);
    EXPECT_EQ(b->head.flags & prop_flag_hit, 0u) << "the shot is dropped, not kept for later";
    // Opening the gate is not enough by itself. The earlier shot was used up, so the box has to be
    // shot again.
    g_event_flags[40] = 1;
    shoot(b);
    frame();
    EXPECT_EQ(rewards(), 1u);
}

TEST_F(Boxes, TheBoxLivesOneSectionChangeMoreThanItsLimit) {
    // Placed in section 0 with a limit of 1, the box lives through the changes to 1 and 2 and ends
    // at 3. A box wall with the same limit already ends at section 2.
    prop_record* b = place_box(0, 3, 1, 1);
    for (s16 section = 1; section <= 2; ++section) {
        g_script_section = section;
        frame();
        EXPECT_TRUE(alive(b)) << section;
    }
    g_script_section = 3;
    frame();
    EXPECT_FALSE(alive(b));
}

TEST_F(Boxes, TheTimelineEndsBoxes) {
    // The pairs mark the edges: on stage 0 path 57 ends the box at frame 330 but not at 329. The
    // same path on stage 2, or path 63 on stage 0, does nothing, so stage, path and frame must all
    // fit.
    struct { u32 stage, path; s32 frame; bool ends; } cases[] = {
        { 0, 57, 330, true }, { 0, 57, 329, false }, { 2, 57, 330, false }, { 2, 63, 150, true }, { 0, 63, 151, false },
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        g_stage = c.stage;
        prop_record* b = place_box(0, 3);
        g_camera_path_id = c.path;
        g_camera_path_frame = c.frame;
        frame();
        EXPECT_EQ(alive(b), !c.ends) << c.stage << " path " << c.path << " frame " << c.frame;
    }
}

TEST_F(Boxes, APlacementOutsideTheTablesMakesNothing) {
    // 22 is the first number past the item kinds and 12 the first past the looks. The other rows
    // are negative or far outside.
    struct { s16 kind, look; } cases[] = { { 22, 3 }, { -1, 3 }, { 4, 12 }, { 4, -1 }, { 127, 0 } };
    for (const auto& c : cases) EXPECT_EQ(place_box(c.kind, c.look), nullptr) << c.kind << " " << c.look;
    // A task without an update function would mean that the creation had made a task before it
    // refused the placement.
    EXPECT_EQ(tasks_with(nullptr), 0u);
}

TEST_F(Boxes, ABoxWithAnItemTakesAWordAndEndsWithoutHoldingItsEntry) {
    prop_record* b = place_box(4, 3, 1, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->head.task.owner, actor_tag_word_target);
    EXPECT_EQ(b->head.word_class, 0x400018u);
    EXPECT_NE(b->head.target_index, -1);
    EXPECT_EQ(b->reward_kind, 4);
    // The table and the box point at each other: the box holds the index, and the entry at that
    // index holds the address of its head.
    EXPECT_EQ(g_target_table[b->head.target_index], &b->head);
    // Copied now, because the box must not be read any more once its task has ended.
    const s32 entry = b->head.target_index;
    prop_record* none = place_box(0, 3);
    EXPECT_EQ(none->head.target_index, -1) << "no item, no word";
    EXPECT_NE(none->head.task.owner, actor_tag_word_target);
    // With a limit of 0 the box outlives the change to section 1 and ends at section 2.
    g_script_section = 1;
    frame();
    g_script_section = 2;
    frame();
    EXPECT_FALSE(alive(b));
    EXPECT_EQ(g_target_table[entry], nullptr) << "its entry is free again";
}

TEST_F(Boxes, EachLookHasItsShadow) {
    struct { s16 look; u32 model; f32 size; } cases[] = {
        { 0, 4405, 10 }, { 3, 4405, 10 }, { 11, 4405, 10 }, { 4, 4406, 8 }, { 5, 4406, 8 }, { 2, 0, 0 }, { 9, 0, 0 },
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        // The shadow is expected at -0.8, which is 0.2 above this ground, while the box itself
        // stands at 2.0. Its height therefore comes from the ground and not from the box.
        g_ground_height = -1.0f;
        place_box(0, c.look);
        frame();
        // Both shadow models are gathered, so a look that drew the wrong one, or both, fails on
        // the model or on the size.
        std::vector<stage_test::draw> shadows = draws_of(4405);
        for (const stage_test::draw& d : draws_of(4406)) shadows.push_back(d);
        if (c.model == 0) {
            EXPECT_TRUE(shadows.empty()) << c.look;
            continue;
        }
        ASSERT_EQ(shadows.size(), 1u) << c.look;
        EXPECT_EQ(shadows[0].model, c.model);
        // Element 0 is the scale along the first axis, and element 13 is the height in the
        // matrix's translation.
        EXPECT_FLOAT_EQ(shadows[0].matrix[0], c.size);
        EXPECT_FLOAT_EQ(shadows[0].matrix[13], -0.8f) << "on the ground";
    }
}

TEST_F(Boxes, LookElevenInTheStoryModesShowsTheItemAndGoesWithTheShot) {
    // Set before the placement, since the mode changes both the word class and what look 11 shows.
    g_game_mode = 1;
    prop_record* b = place_box(18, 11);
    ASSERT_NE(b, nullptr);
    frame();
    const std::vector<stage_test::draw> d = draws_of(7134);   // item 18's model
    ASSERT_EQ(d.size(), 1u);
    EXPECT_FLOAT_EQ(d[0].matrix[0], 2.3f);
    // The item is drawn 1.6 below the box's position, here at 0.4.
    EXPECT_FLOAT_EQ(d[0].matrix[13], 2.0f - 1.6f);
    // These two bits are clear in the class 0x400018 that a box of item 4 gets in game mode 0.
    EXPECT_EQ(b->head.word_class & 0x3000u, 0x2000u);
    shoot(b);
    frame();
    EXPECT_EQ(g_players[0].item_slots[0], 18u) << "the item is stocked";
    // Even an item that would hold a box open goes with the shot.
    prop_record* points = place_box(4, 11);
    shoot(points);
    frame();
    // In game mode 0 a box of item 4 stays open on its last frame. Here it is gone in the frame of
    // the shot.
    EXPECT_FALSE(alive(points));
    EXPECT_EQ(g_players[0].score, 100u);
}

// ---- Rewards

TEST_F(Boxes, AShotByBothPlayersRewardsOneOfThemAtRandom) {
    // Sixteen seeds are there to bring out both players. A choice that always fell on one of them
    // fails the last check.
    std::set<u32> collectors;
    for (u32 seed = 1; seed <= 16; ++seed) {
        TearDown();
        SetUp();
        wqRandomize(seed);
        prop_record* b = place_box(4, 3);
        shoot(b, prop_flag_hit_player0 | prop_flag_hit_player1);
        frame();
        const u32 s0 = g_players[0].score, s1 = g_players[1].score;
        // Together with the next check this shows that the 100 points are neither split nor given
        // twice.
        EXPECT_EQ(s0 + s1, 100u) << seed;
        EXPECT_TRUE(s0 == 0 || s1 == 0) << seed;
        const u32 p = s0 ? 0 : 1;
        collectors.insert(p);
        prop_record* r = newest(reward_item_run);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->head.flags & (prop_flag_hit_player0 | prop_flag_hit_player1), p == 0 ? prop_flag_hit_player0 : prop_flag_hit_player1)
            << "only the collector's bit stays";
    }
    EXPECT_EQ(collectors, (std::set<u32>{ 0, 1 }));
}

TEST_F(Boxes, TheLifeGoesToTheShooterWithItsPickup) {
    // The last row is a hit without a player bit, which counts for player 1.
    struct { u32 bits; u32 player; } cases[] = {
        { prop_flag_hit_player0, 0 }, { prop_flag_hit_player1, 1 }, { 0, 1 },
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        prop_record* b = place_box(1, 3);
        b->head.flags |= prop_flag_hit | c.bits;
        frame();
        EXPECT_EQ(g_players[c.player].lives, 3) << c.bits;
        EXPECT_EQ(g_players[1 - c.player].lives, 2) << c.bits;
        ASSERT_EQ(tasks_with(reward_life_run), 1u);
        EXPECT_EQ(u8(g_banner_next_ticket), 1u) << "the player's life banner";
        EXPECT_EQ(std::count(g_cues.begin(), g_cues.end(), 0x3616A9u), 1);

        // The pickup: one model a frame after the player's base, 48 of them, then it ends.
        const u32 base = c.player == 0 ? 4571 : 4621;
        std::vector<u32> shown;
        // The draws are looked at before the next frame runs, so the frame of the shot itself is
        // included. The limit of 60 stops the loop if the reward never ends.
        for (u32 f = 0; f < 60 && tasks_with(reward_life_run); ++f) {
            for (const stage_test::draw& d : g_draws)
                if (d.model > base && d.model <= base + 50) shown.push_back(d.model);
            g_draws.clear();
            frame();
        }
        EXPECT_EQ(tasks_with(reward_life_run), 0u);
        ASSERT_EQ(shown.size(), 48u);
        for (u32 i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], base + 1 + i);
        EXPECT_EQ(g_players[c.player].lives, 3) << "one life however long it shows";
    }
}

TEST_F(Boxes, PointsGoToTheCollectorOnly) {
    struct { s16 kind; u32 points; } cases[] = { { 2, 0 }, { 3, 50 }, { 4, 100 }, { 9, 0 } };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        prop_record* b = place_box(c.kind, 3);
        shoot(b, prop_flag_hit_player1);
        // Sixty frames outlast the reward's display, so the score is checked after everything that
        // could still add to it.
        for (u32 f = 0; f < 60; ++f) frame();
        EXPECT_EQ(g_players[1].score, c.points) << c.kind;
        EXPECT_EQ(g_players[0].score, 0u) << c.kind;
        EXPECT_EQ(rewards(), 0u) << "the reward has ended";
    }
}

TEST_F(Boxes, ARewardOfNoItemCountsAndQueuesButShowsNothing) {
    // The reward is given by a direct call, without a shot on the box, so the count, the cue and
    // the banner below come from box_reward_give and its reward alone.
    prop_record* holder = place_box(0, 3);
    holder->reward_kind = 0;
    holder->head.flags |= prop_flag_hit_player0;
    const u32 shots = g_players[0].prop_shots;
    box_reward_give(holder);
    EXPECT_EQ(holder->head.banner_kind, 0);
    EXPECT_EQ(u8(g_banner_next_ticket), 1u) << "banner kind 0 is queued";
    // The draws of all ten frames are kept after this one clearing, so the model checks cover the
    // whole run.
    g_draws.clear();
    for (u32 f = 0; f < 10; ++f) frame();
    EXPECT_EQ(g_players[0].prop_shots, shots + 1);
    EXPECT_EQ(std::count(g_cues.begin(), g_cues.end(), 0x3B17A9u), 1);
    for (const stage_test::draw& d : g_draws) {
        EXPECT_FALSE(d.model >= 7123 && d.model <= 7143) << d.model;
        // This range spans the pickup models of both players.
        EXPECT_FALSE(d.model >= 4571 && d.model <= 4671) << "no pickup either: " << d.model;
    }
}

TEST_F(Boxes, AnItemRewardShowsTheKindsModelThenFades) {
    prop_record* b = place_box(5, 3);
    shoot(b);
    std::vector<f32> alphas;
    // Longer than the 48 frames expected, so a reward that stayed too long would give too many
    // alphas.
    for (u32 f = 0; f < 60; ++f) {
        g_draws.clear();
        frame();
        if (f == 0) EXPECT_EQ(g_stage_mode_flags & 0x02u, 0x02u) << "the effect comes at once";
        // The banner draws the same model. The box's first coordinate, 10.0 from place_box, tells
        // the reward's draw from it.
        for (const stage_test::draw& d : draws_of(7140))
            if (d.matrix[12] == 10.0f) alphas.push_back(d.alpha);   // at the box, not the banner's
    }
    ASSERT_EQ(alphas.size(), 48u);
    EXPECT_EQ(alphas.front(), 1.0f);
    EXPECT_LT(alphas.back(), 0.1f);
    for (u32 i = 1; i < alphas.size(); ++i) EXPECT_LE(alphas[i], alphas[i - 1]);
}

TEST_F(Boxes, ARewardKindOutsideTheItemKindsGivesNothing) {
    prop_record* holder = place_box(0, 3);
    // 22 is just past the last item kind. The others show that negative and far larger values are
    // turned away too.
    for (s8 kind : { s8(22), s8(-1), s8(100) }) {
        holder->reward_kind = kind;
        box_reward_give(holder);
    }
    EXPECT_EQ(rewards(), 0u);
    // The ticket has not moved, so the kind is refused before a banner is queued.
    EXPECT_EQ(g_banner_next_ticket, 0u);
}

TEST_F(Boxes, KindSixtyThreeHandsOutTwelveRewardsInOneFrame) {
    // No player bit is set on this prop, which fits the rule that a reward without a shooter goes
    // to player 1.
    prop_record* set = prop_new(reward_set_run);
    ASSERT_NE(set, nullptr);
    frame();
    EXPECT_EQ(tasks_with(reward_set_run), 0u);
    EXPECT_EQ(g_players[1].lives, 5) << "three lives, all to player 1";
    EXPECT_EQ(g_players[0].lives, 2);
    // Four rewards of 50 and two of 100 make 400. With the three lives that accounts for nine of
    // the twelve; the other three add neither points nor lives.
    EXPECT_EQ(g_players[1].score, 4u * 50 + 2 * 100);
    EXPECT_EQ(g_players[0].score, 0u);
    EXPECT_EQ(rewards(), 12u);
    // Each sits at its row's place.
    bool found = false;
    // Searches by position, because the order of the rewards in the task list is not part of what
    // is promised.
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->update == reward_life_run && prop_of(t)->position[0] == 427.0f) {
            EXPECT_FLOAT_EQ(prop_of(t)->position[1], 2499.7f);
            EXPECT_FLOAT_EQ(prop_of(t)->position[2], -9373.0f);
            found = true;
        }
    EXPECT_TRUE(found);
}

} // namespace
