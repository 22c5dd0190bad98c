// The vehicle rider: the normal form's word stretch on camera path 73, the branch and bonus a
// shot earns (and a full bonus list that stores nothing), the escape of a rider let pass, and
// the enemy counts back at zero on each way out; game mode 3's word budgets, its rider count
// (player 0 for an active player outside 0..1), the script wait each late rider cuts and the
// word withdrawn at the word-off frame; the vehicle's model sets.
#include <gtest/gtest.h>

#include "../stage/stage_fixture.h"
#include "actor_record.h"
#include "actor_services.h"
#include "camera_slots.h"
#include "event_script.h"
#include "frame_mark_table.h"
#include "player_records.h"
#include "skip_prompt.h"
#include "stage_bonus.h"
#include "stage_services.h"
#include "task_tree.h"
#include "vehicle_rider.h"

// The tests spawn a rider with its vehicle, move the camera by hand and read the rider's state
// from the update function its task currently holds. frame() runs one frame, and play() sets the
// camera path and frame before each one. In game mode 0 the camera frame drives the whole ride; in
// game mode 3 it drives only the wait, after which the rider advances its own path value. The two
// enemy counts rise at the spawn and must fall exactly once, whether the rider is shot, escapes,
// reaches its path's end or is removed by event flag 0.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

namespace {

class Rider : public stage_test::Stage {
protected:
    // The base set-up has to come first because g_stage is used as an index below. Event flags are
    // cleared because a set flag 0 ends a rider, and the wait timer and counters are reset so that
    // the tests can compare absolute values.
    void SetUp() override {
        Stage::SetUp();
        g_game_mode = 0;
        g_active_player = 0;
        g_camera_path_id = rider_camera_path_in;
        g_camera_path_frame = 0;
        g_enemy_count = g_enemy_count_b = 0;
        g_route_choice = 0;
        g_skip_prompt_used = 0;
        g_event_wait_timer = -1;
        g_defeat_count = 0;
        g_rider_shot_count = 0;
        g_stage_bonus_count[g_stage] = 0;
        stage_bonus_reset();
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        for (player_record& p : g_players) p.rider_count = 0, p.prop_shots = 0;
    }

    // A rider as the kind spawn makes it (kind 0), its constructor run in this frame.
    actor* spawn() {
        // rider_init is itself the task's first update. The fields are therefore filled in before
        // frame() runs it, and when spawn() returns the task has already moved on to its first
        // real state.
        actor* a = reinterpret_cast<actor*>(task_create(rider_init, sizeof(actor)));
        task_clear_work(&a->task);
        a->flags = actor_alive;
        a->target_index = -1;
        a->focus_index = 255;
        a->word_class = 0x30000004;
        a->pos[2] = -80.0f;
        frame();
        return a;
    }

    // Runs the camera along a path from one frame to another (inclusive), a walk a frame.
    static void play(u32 path, s32 from, s32 to) {
        g_camera_path_id = path;
        for (s32 f = from; f <= to; ++f) {
            // The camera frame is set before the walk, so the rider sees frame f in that same
            // walk. Both ends are played, so a following call on the same path starts one higher,
            // as in 0 to 99 and then 100 to 150.
            g_camera_path_frame = f;
            frame();
        }
    }

    // A hit needs the flag on the actor and the one on part 1, plus the bit of the player who
    // fired. Nothing happens until the next frame reads them.
    static void shoot(actor* a, u32 part_bits) {
        a->flags |= actor_hit_this_frame;
        a->parts[1].part_flags |= actor_part_hit_this_frame | part_bits;
    }
};

TEST_F(Rider, ShotInsideTheWordStretchTakesBranchOneEarnsTheBonusAndLeavesTheCounts) {
    actor* a = spawn();
    EXPECT_EQ(g_enemy_count, 1u);
    EXPECT_EQ(g_enemy_count_b, 1u);
    EXPECT_EQ(g_stage_special_spawns[g_stage], 1);
    EXPECT_EQ(tasks_with(rider_vehicle_follow), 1u);
    play(rider_camera_path_in, 1, 189);
    // The change of state is pinned to one frame: still approaching at 189, riding at 190.
    EXPECT_EQ(a->task.update, rider_state_approach);
    play(rider_camera_path_in, 190, 190);
    EXPECT_EQ(a->task.update, rider_state_ride);
    play(rider_camera_path_word, 0, 99);
    EXPECT_TRUE(a->word_class & word_class_word_off);   // not yet typeable
    play(rider_camera_path_word, 100, 150);
    EXPECT_FALSE(a->word_class & word_class_word_off);
    EXPECT_TRUE(a->word_class & word_class_always_active);
    // Player 1 fires although player 0 is the active player, so the credit checked below must come
    // from the hit bit.
    shoot(a, actor_part_hit_player1);
    play(rider_camera_path_word, 151, 151);
    EXPECT_EQ(g_route_choice, 1);
    EXPECT_EQ(g_bonus_kills, 1);
    EXPECT_EQ(g_stage_bonus_count[g_stage], 1);
    EXPECT_EQ(g_stage_bonus_list[g_stage][0], rider_bonus_code);
    EXPECT_EQ(g_players[1].prop_shots, 1);
    EXPECT_EQ(g_players[0].prop_shots, 0);
    EXPECT_EQ(a->task.update, rider_state_fall);
    EXPECT_EQ(a->model.motion_id, rider_motion_thrown);
    EXPECT_EQ(a->target_index, -1);
    // The counts drop at the shot, while the body is still falling. They are checked again after
    // the area's end, where a second subtraction for the same rider would show.
    EXPECT_EQ(g_enemy_count, 0u);
    EXPECT_EQ(g_enemy_count_b, 0u);
    g_event_flags[0] = 1;   // the area's end takes rider and vehicle
    frame();
    EXPECT_EQ(tasks_with(nullptr), 0u);
    EXPECT_EQ(g_enemy_count, 0u);
    EXPECT_EQ(g_enemy_count_b, 0u);
}

TEST_F(Rider, LetPassItsWordIsWithdrawnItEscapesAndTheBranchStays) {
    actor* a = spawn();
    play(rider_camera_path_in, 1, 190);
    play(rider_camera_path_word, 0, 219);
    EXPECT_FALSE(a->word_class & word_class_word_off);
    play(rider_camera_path_word, 220, 220);
    // The word goes at frame 220, but the rider stays in the enemy counts until it turns to its
    // escape at 290. Until then it takes no part damage either.
    EXPECT_TRUE(a->word_class & word_class_word_off);
    EXPECT_TRUE(a->flags & actor_no_part_damage);
    play(rider_camera_path_word, 221, 289);
    EXPECT_EQ(g_enemy_count, 1u);
    play(rider_camera_path_word, 290, 290);
    EXPECT_EQ(a->task.update, rider_state_escaped);
    EXPECT_EQ(g_enemy_count, 0u);
    EXPECT_EQ(g_enemy_count_b, 0u);
    // The escaped rider lives on until its end frame. Its removal must leave the counts alone,
    // since they were already lowered at 290.
    play(rider_camera_path_word, 291, rider_escaped_end_frame);
    EXPECT_EQ(tasks_with(rider_state_escaped), 0u);
    EXPECT_EQ(g_route_choice, 0);
    EXPECT_EQ(g_stage_bonus_count[g_stage], 0);
    EXPECT_EQ(g_enemy_count, 0u);
}

TEST_F(Rider, EventFlagZeroEndsARiderStillCountedOnce) {
    // The flag is tried on a rider fresh from its spawn and on one that has reached the ride,
    // since each state has to handle it by itself.
    for (bool riding : { false, true }) {
        g_enemy_count = g_enemy_count_b = 0;
        // The flag left by the previous round must be cleared before the spawn, or the new rider
        // would meet it at once.
        g_event_flags[0] = 0;
        spawn();
        if (riding) play(rider_camera_path_in, 1, 190);
        g_event_flags[0] = 1;
        frame();
        EXPECT_EQ(tasks_with(nullptr), 0u) << riding;
        EXPECT_EQ(g_enemy_count, 0u) << riding;
        EXPECT_EQ(g_enemy_count_b, 0u) << riding;
    }
}

TEST_F(Rider, AFullBonusListStoresNothingMoreAndItsCountStays) {
    struct bonus_case {
        s16 count;
        u32 stage;
        u32 stored;
        s16 count_after;
    } cases[] = {
        { 0, 1, 1, 1 },
        { s16(stage_bonus_list_length - 1), 1, 1, s16(stage_bonus_list_length) },   // the last place
        { s16(stage_bonus_list_length), 1, 0, s16(stage_bonus_list_length) },       // full
        { s16(stage_bonus_list_length + 2), 1, 0, s16(stage_bonus_list_length + 2) },
        { -1, 1, 0, -1 },
        { 0, stage_id_count, 0, 0 },
    };
    for (const bonus_case& c : cases) {
        g_stage = c.stage;
        // An out-of-range stage cannot index the tables, so stage 1 is watched instead to show
        // that nothing spills into it.
        const u32 s = c.stage < stage_id_count ? c.stage : 1;
        g_stage_bonus_count[s] = c.count;
        std::fill(std::begin(g_stage_bonus_list[s]), std::end(g_stage_bonus_list[s]), s16(0));
        EXPECT_EQ(stage_bonus_add(54), c.stored) << c.count;
        EXPECT_EQ(g_stage_bonus_count[s], c.count_after) << c.count;
        // The old count is the place the code goes to. It is a valid index only when the code was
        // stored, hence the guard.
        if (c.stored) EXPECT_EQ(g_stage_bonus_list[s][c.count], 54) << c.count;
        for (s16 v : g_stage_bonus_list[s])
            if (!c.stored) EXPECT_EQ(v, 0) << c.count;
    }
    // The last case leaves g_stage out of range, and the spawn below needs a valid one.
    g_stage = 1;
    // A rider shot with the list full: the branch and the kill, no code past the list.
    g_stage_bonus_count[1] = s16(stage_bonus_list_length);
    actor* a = spawn();
    play(rider_camera_path_in, 1, 190);
    play(rider_camera_path_word, 0, 120);
    shoot(a, actor_part_hit_player0);
    play(rider_camera_path_word, 121, 121);
    EXPECT_EQ(g_route_choice, 1);
    EXPECT_EQ(g_bonus_kills, 1);
    EXPECT_EQ(g_stage_bonus_count[1], s16(stage_bonus_list_length));
}

TEST_F(Rider, GameModeThreeBudgetsShrinkWithTheRidersMet) {
    struct budget_case {
        s32 n;
        u32 draw;
        s32 budget;
        s16 kind;   // -1: unchanged
    } cases[] = {
        { 1, 1, 400, -1 },  { 5, 1, 400, -1 },  { 6, 1, 300, -1 },  { 15, 1, 300, -1 }, { 16, 1, 200, -1 },
        { 30, 1, 200, -1 }, { 31, 1, 150, -1 }, { 31, 16, 250, 0 }, { 50, 0, 250, 0 },   { 51, 0, 50, 15 },
        { 51, 7, 150, -1 }, { 1, 0x20, 500, 0 },
    };
    for (const budget_case& c : cases) {
        // The kind starts at -1 for each case, so a call that does not write it can be recognised.
        s16 kind = -1;
        EXPECT_EQ(rider_word_budget(c.n, c.draw, &kind), c.budget) << c.n << " " << c.draw;
        EXPECT_EQ(kind, c.kind) << c.n << " " << c.draw;
    }
}

TEST_F(Rider, GameModeThreeCountsTheActivePlayersRidersPlayerZeroOutsideZeroToOne) {
    g_game_mode = 3;
    struct player_case {
        s32 active;
        u32 counted;
    } cases[] = { { 0, 0 }, { 1, 1 }, { 5, 0 }, { -1, 0 } };
    for (const player_case& c : cases) {
        g_active_player = c.active;
        // The two players start from different counts, so a rider booked to the wrong one is
        // noticed in either direction.
        g_players[0].rider_count = 30;
        g_players[1].rider_count = 12;
        const s32 before = g_players[c.counted].rider_count;
        actor* a = spawn();
        EXPECT_EQ(g_players[c.counted].rider_count, before + 1) << c.active;
        EXPECT_EQ(g_players[1 - c.counted].rider_count, c.counted ? 30 : 12) << c.active;
        // The row comes from the count before this rider is added: 30 % 8 + 3 = 9 for player 0 and
        // 12 % 8 + 3 = 7 for player 1.
        EXPECT_EQ(a->timer2, s32(u32(before) % 8 + 3)) << c.active;
        EXPECT_EQ(a->task.update, rider_state_wait) << c.active;
        EXPECT_EQ(tasks_with(rider_vehicle_wait), 1u) << c.active;
        // The tree is rebuilt so that the next case finds a single waiting vehicle and not this
        // one's as well.
        task_free_all();
        task_start_tree(nullptr);
    }
}

TEST_F(Rider, FromTheThirtyFirstRiderEachCutsTheScriptWaitAtItsAppearance) {
    g_game_mode = 3;
    // The limit applies to the count with this rider included. 29 makes it the 30th, which leaves
    // the wait at 500; 30 makes it the 31st, which cuts it to 400.
    for (s32 met : { 29, 30, 45 }) {
        g_players[0].rider_count = met;
        g_event_wait_timer = 500;
        g_camera_path_id = 444;
        g_camera_path_frame = 0;
        actor* a = spawn();
        const rider_row& row = rider_rows[a->timer2];
        // The wait starts 20 short of the row's appearance frame, so the rider appears when the
        // camera frame reaches 20 and not at 19.
        EXPECT_EQ(a->path_value, row.appearance_frame - 20);
        EXPECT_TRUE(a->word_class & word_class_word_off);
        for (s32 f = 1; f < 20; ++f) {
            g_camera_path_frame = f;
            frame();
        }
        EXPECT_EQ(a->task.update, rider_state_wait) << met;
        EXPECT_EQ(g_event_wait_timer, 500) << met;
        g_camera_path_frame = 20;
        frame();
        EXPECT_EQ(a->task.update, rider_state_ride_timed) << met;
        // On appearing, the path value changes meaning: it no longer leads up to the appearance
        // but restarts at the row's start frame. The word becomes typeable in the same walk.
        EXPECT_EQ(a->path_value, row.start_frame) << met;
        EXPECT_FALSE(a->word_class & word_class_word_off) << met;
        EXPECT_EQ(g_event_wait_timer, met + 1 > 30 ? 400 : 500) << met;
        EXPECT_EQ(tasks_with(rider_vehicle_drive), 1u) << met;
        task_free_all();
        task_start_tree(nullptr);
    }
}

TEST_F(Rider, GameModeThreeWordIsWithdrawnAtItsWordOffFrameWhileTheRiderRidesOn) {
    g_game_mode = 3;
    g_players[0].rider_count = 0;   // row 3
    g_camera_path_frame = 0;
    actor* a = spawn();
    ASSERT_EQ(a->timer2, 3);
    const rider_row& row = rider_rows[3];
    // The wait follows the camera frame, so the loop has to move it. Once the rider rides, frame()
    // alone carries it forward, and the limit of 100 keeps a rider that never appears from hanging
    // the test.
    for (s32 f = 1; a->task.update == rider_state_wait && f < 100; ++f) {
        g_camera_path_frame = f;
        frame();
    }
    ASSERT_EQ(a->task.update, rider_state_ride_timed);
    while (a->path_value < row.word_off_frame) frame();
    // The word is still typeable when the path value first equals the word-off frame; it is
    // withdrawn in the walk after that.
    EXPECT_FALSE(a->word_class & word_class_word_off);
    frame();
    EXPECT_TRUE(a->word_class & word_class_word_off);
    EXPECT_TRUE(a->task.alive);
    EXPECT_EQ(a->task.update, rider_state_ride_timed);
    EXPECT_EQ(g_enemy_count, 1u);
    // It rides on to its path's end and leaves the counts.
    while (tasks_with(rider_state_ride_timed) && a->path_value <= rider_path_end(3)) frame();
    EXPECT_EQ(tasks_with(rider_state_ride_timed), 0u);
    EXPECT_EQ(g_enemy_count, 0u);
    EXPECT_EQ(g_enemy_count_b, 0u);
    // Riding out lowers the enemy counts but must not pass for a shot rider.
    EXPECT_EQ(g_rider_shot_count, 0);
}

TEST_F(Rider, GameModeThreeShotCountsTheRiderAndTheDefeat) {
    g_game_mode = 3;
    g_camera_path_frame = 0;
    actor* a = spawn();
    for (s32 f = 1; a->task.update == rider_state_wait && f < 100; ++f) {
        g_camera_path_frame = f;
        frame();
    }
    shoot(a, actor_part_hit_player0);
    frame();
    EXPECT_EQ(a->task.update, rider_state_fall);
    EXPECT_EQ(g_rider_shot_count, 1);
    EXPECT_EQ(g_defeat_count, 1);
    // A shot in this mode counts towards the rider and defeat totals but leaves the branch alone,
    // unlike the shot on camera path 73.
    EXPECT_EQ(g_route_choice, 0);
    EXPECT_EQ(g_enemy_count, 0u);
}

TEST_F(Rider, TheVehicleDrawsSetZeroThenSetOneAtTheEndOfItsPathOnCameraPath73) {
    spawn();
    // The spawn has already run a frame. Its draws are dropped so that exactly one draw for each
    // model means one draw in the frame played next.
    stage_test::g_draws.clear();
    play(rider_camera_path_in, 1, 1);
    for (u32 m : { 51u, 53u, 58u, 55u }) EXPECT_EQ(draws_of(m).size(), 1u) << m;
    const s32 end = frame_mark_table[368];
    play(rider_camera_path_word, 0, end - 1);
    EXPECT_EQ(tasks_with(rider_vehicle_follow), 1u);
    stage_test::g_draws.clear();
    play(rider_camera_path_word, end, end);   // path 368's end
    EXPECT_EQ(tasks_with(rider_vehicle_stop), 1u);
    // The draw list was cleared before the frame that stops the vehicle, so it may hold draws from
    // two frames. The check therefore asks only that each model of the new set appears.
    frame();
    for (u32 m : { 52u, 54u, 59u, 56u }) EXPECT_FALSE(draws_of(m).empty()) << m;
    // A camera path it has no path for: it parks and stays until flag 0.
    task_free_all();
    task_start_tree(nullptr);
    spawn();
    play(200, 0, 0);
    EXPECT_EQ(tasks_with(rider_vehicle_stop), 1u);
}

} // namespace
