// Player records and player tasks: joins and their invulnerability, hits with the life floor,
// extra lives, the continue countdown, game over, the shot step and the screen shake.
#include "typing_play_fixture.h"

#include <cmath>

#include "credits.h"
#include "game_update.h"
#include "stage_play.h"
#include "player_shots.h"
#include "typing_score.h"

using namespace play_test;

namespace {

// Steps the two player tasks through their states and checks the records, timers and counters they
// leave. A test sets globals by hand, calls player_set_state or presses a pad bit, and runs
// frames; the state's update then does the work and may hand over to the next state. Hits and
// extra lives are called directly, without a frame, so their effect is seen alone. A join refills
// lives and starts the invulnerable timer, so tests that need other values set them after it.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new HeapEnvironment);

// The players' tasks in a stage tree, both players not playing yet.
struct Players : Play {
    // The flags and the states are in place before the tasks are created and the first frame runs.
    // The starting lives (3) and the maximum (5) differ, so a test can tell a refill from a cap.
    Players() {
        g_start_lives = 3;
        g_max_lives = 5;
        g_stage_flags = 0x3;   // view ready, players may join
        for (u32 p = 0; p < 2; ++p) g_players[p].state = player_state_not_playing;
        player_tasks_create();
        credit_free_play_on();
        g_pad_pressed = 0;
    }
    ~Players() {
        g_pad_pressed = 0;
        g_stage_flags = 0;
    }
    // One frame is enough for a join state: it does its work and the player is already in
    // player_state_playing when the frame ends.
    void join(u32 p, s16 state) {
        player_set_state(state, 1, g_players[p].task);
        frame();
    }
};

TEST(PlayerJoin, InvulnerabilityByTypistType) {
    struct Case {
        s16 state;
        u32 frames;
        s16 lives;
        s16 player_count;
    };
    // The join state decides the invulnerable time: 90 frames for a new run or a rejoin, 180 for a
    // continue or a join into a running stage. Lives are set to 2 beforehand so that a refill to 3
    // can be told from lives that were kept.
    const Case cases[] = {
        { player_state_join_new, 90, 3, 1 },
        { player_state_join_continue, 180, 3, 1 },
        { player_state_rejoin, 90, 2, 0 },        // lives kept, not counted again
        { player_state_join_running, 180, 3, 1 },
    };
    for (const Case& c : cases) {
        Players s;
        g_players[0].lives = 2;
        s.join(0, c.state);
        EXPECT_EQ(g_invulnerable_timer[0], c.frames) << c.state;
        EXPECT_EQ(g_players[0].state, player_state_playing) << c.state;
        EXPECT_EQ(g_players[0].lives, c.lives) << c.state;
        EXPECT_EQ(g_player_count, c.player_count) << c.state;
        EXPECT_EQ(g_players[0].task->update, player_play_update);
    }
}

TEST(PlayerJoin, ANewRunStartsFreshAndAContinueCosts150Points) {
    Players s;
    g_players[0].run_keys = 77;
    g_players[0].item_slots[3] = 21;
    g_players[0].stage_situations[typing_situation_duel].keys = 5;
    g_players[0].stage_mark_choices = 2;
    u32 flags = 0x08 | 0x1000;
    std::memcpy(g_user_data + user_data_progress_flags, &flags, 4);
    s.join(0, player_state_join_new);
    EXPECT_EQ(g_players[0].active, 1);
    EXPECT_EQ(g_players[0].run_keys, 0u);
    EXPECT_EQ(g_players[0].item_slots[0], 18u);
    EXPECT_EQ(g_players[0].item_slots[1], 19u);
    EXPECT_EQ(g_players[0].item_slots[2], 19u);
    EXPECT_EQ(g_players[0].item_slots[3], 0u);
    EXPECT_EQ(g_typist_count, 1);
    EXPECT_EQ(g_players[0].stage_situations[typing_situation_duel].keys, 0u) << "the clone's stage figures too";
    EXPECT_EQ(g_players[0].stage_mark_choices, 0u);

    // 400 points less the 150 for the continue leave 250. The stage figures are planted again
    // because the first join cleared them, and the state is set to continue directly, without
    // running the countdown.
    score_add(0, 400, 0);
    g_players[0].stage_situations[typing_situation_duel].keys = 5;
    g_players[0].stage_mark_choices = 2;
    g_players[0].state = player_state_continue;
    s.join(0, player_state_join_continue);
    EXPECT_EQ(g_players[0].points[0], 250) << "a continue keeps the stage's points and costs 150";
    EXPECT_EQ(g_players[0].stage_situations[typing_situation_duel].keys, 5u) << "and the stage's figures";
    EXPECT_EQ(g_players[0].stage_mark_choices, 2u);
}

TEST(PlayerHits, InvulnerabilityFloorAndCounts) {
    Players s;
    s.join(0, player_state_join_new);
    g_invulnerable_timer[0] = 0;
    g_players[0].lives = 2;
    g_typing_level_delta = 0;
    g_typing_level = 5;
    // 3 is a low value planted to make a reload visible. It is planted again before the second
    // hit, which must leave it alone.
    g_word_timeout = 3;
    player_take_hit(0, 1, 4);
    EXPECT_EQ(g_players[0].lives, 1);
    EXPECT_EQ(g_invulnerable_timer[0], 90u);
    EXPECT_EQ(g_players[0].hit_flag, 1);
    EXPECT_EQ(g_players[0].hit_kind, 4);
    EXPECT_EQ(g_typing_level_delta, -2);
    EXPECT_EQ(g_word_timeout, 240) << "a hit reloads the word time-out: difficulty 2, level 5";
    g_word_timeout = 3;
    player_take_hit(0, 1, 4);
    EXPECT_EQ(g_players[0].lives, 1) << "the second hit lands in the invulnerable frames";
    EXPECT_EQ(g_players[0].hits_taken, 1u);
    EXPECT_EQ(g_word_timeout, 3) << "a hit that does not land reloads nothing";

    // The timer is cleared before each of these hits; otherwise the invulnerable frames could keep
    // the life and the floor would not be tested. With one life left the first hit takes nothing,
    // and the second takes it once g_view_kind_pending is 2.
    g_invulnerable_timer[0] = 0;
    player_take_hit(0, 0, 0);
    EXPECT_EQ(g_players[0].lives, 1) << "the last life is kept while no view of kind 2 is on";
    g_invulnerable_timer[0] = 0;
    g_view_kind_pending = 2;
    player_take_hit(0, 0, 0);
    EXPECT_EQ(g_players[0].lives, 0);

    // Indexes other than 0 and 1, demo play and unhittable states take nothing.
    player_take_hit(-1, 1, 0);
    player_take_hit(2, 1, 0);
    // The timer is 0 and three lives are left, so the game-over state is the one thing here that
    // can turn the hit away.
    g_invulnerable_timer[1] = 0;
    g_players[1].lives = 3;
    g_players[1].state = player_state_game_over;
    player_take_hit(1, 1, 0);
    EXPECT_EQ(g_players[1].lives, 3);
}

TEST(PlayerHits, StrayAndClassHitsAndTheSpecialModes) {
    Players s;
    s.join(0, player_state_join_new);
    // The hit takes its attacker from g_current_actor. Its short-word class shows in class_hits,
    // and its target_index of 2 against a lock of 5 shows in stray_hits. The actor is a local, so
    // the pointer is cleared at the end.
    actor attacker{};
    attacker.word_class = word_class_short_word;
    attacker.target_index = 2;
    g_current_actor = &attacker;
    g_target_player_lock[0] = 5;
    g_game_mode = 5;
    score_add(0, 30, 0);
    g_invulnerable_timer[0] = 0;
    player_take_hit(0, 0, 0);
    EXPECT_EQ(g_players[0].class_hits, 1);
    EXPECT_EQ(g_players[0].stray_hits, 1);
    EXPECT_EQ(g_players[0].points[0], 0) << "-100 on 30 leaves 0";
    g_current_actor = nullptr;
}

TEST(PlayerHits, GameMode11CostsBothPlayersALife) {
    Players s;
    g_game_mode = 11;
    // The states are set directly because a join would refill the lives. The hit names player 1,
    // yet player 0 pays as well and goes from 1 to 0, where the floor would have kept a hit
    // player's last life.
    g_players[0].lives = 1;
    g_players[1].lives = 3;
    g_players[0].state = g_players[1].state = player_state_playing;
    player_take_hit(1, 0, 0);
    EXPECT_EQ(g_players[1].lives, 2);
    EXPECT_EQ(g_players[0].lives, 0) << "only the hit player's lives are floored";
    EXPECT_EQ(g_invulnerable_timer[0], 90u);
    EXPECT_EQ(g_invulnerable_timer[1], 90u);
}

TEST(PlayerHits, ByPointWithTwoPlayers) {
    struct Case {
        f32 x;
        s32 hit;   // -1 none
    };
    // The sign of x picks the player: below 0 is player 0, and 0 itself goes to player 1. The edge
    // is exclusive, so 303 still hits and 304 hits nobody on either side.
    const Case cases[] = { { 0.0f, 1 }, { -1.0f, 0 }, { 303.0f, 1 }, { 304.0f, -1 }, { -304.0f, -1 } };
    for (const Case& c : cases) {
        Players s;
        // With a focal scale of 1 and a point at z = -1, the projected x equals the x of the case.
        // An active player of 2 means that both are playing.
        g_focal_scale = 1.0f;
        g_active_player = 2;
        for (player_record& r : g_players) {
            r.state = player_state_playing;
            r.lives = 3;
        }
        const f32 point[3] = { c.x, 0.0f, -1.0f };
        EXPECT_EQ(player_hit_by_point(point, 0, 0), c.hit >= 0 ? 1u : 0u) << c.x;
        for (u32 p = 0; p < 2; ++p) EXPECT_EQ(g_players[p].lives, s32(p) == c.hit ? 2 : 3) << c.x << " player " << p;
    }
}

TEST(PlayerExtraLife, AtTheMaximumGivesPointsInstead) {
    Players s;
    // At the maximum of 5 the call returns 0 and gives 150 points; from 4 it returns 1 and gives
    // the life.
    g_players[0].lives = 5;
    EXPECT_EQ(player_extra_life(0), 0u);
    EXPECT_EQ(g_players[0].lives, 5);
    EXPECT_EQ(g_players[0].points[0], 150);
    g_players[0].lives = 4;
    EXPECT_EQ(player_extra_life(0), 1u);
    EXPECT_EQ(g_players[0].lives, 5);

    // Game mode 11: two awards in one frame give both players one life, once.
    g_game_mode = 11;
    g_players[0].lives = g_players[1].lives = 2;
    // Both countdowns start at 0 and no frame runs between the two awards, so the second call
    // falls into the same frame and must return 0. They are cleared again at the end because the
    // globals outlive the test.
    g_player_countdown[0] = g_player_countdown[1] = 0;
    EXPECT_EQ(player_extra_life(0), 1u);
    EXPECT_EQ(player_extra_life(1), 0u);
    EXPECT_EQ(g_players[0].lives, 3);
    EXPECT_EQ(g_players[1].lives, 3);
    g_player_countdown[0] = g_player_countdown[1] = 0;
}

TEST(PlayerContinue, CountdownEscapeAndExpiry) {
    Players s;
    g_scene_state = 2;
    g_game_mode = 0;
    g_stage = 3;
    s.join(0, player_state_join_new);
    g_typist_count = 1;
    s.join(0, player_state_continue);
    player_record& r = g_players[0];
    // The join helper runs one frame, so the first 45 are already gone: 40959 - 45 = 40914.
    EXPECT_EQ(r.continue_countdown, 40959 - 45) << "starts at 40959 and runs at once";

    g_pad_pressed = 0x2;   // Escape above 32768 does nothing
    s.frame();
    EXPECT_EQ(r.continue_countdown, 40959 - 90);
    // A digit is 4096 wide, so 30000 lies in digit 7, which begins at 28672. Escape sets 28673 and
    // the same frame takes its 45, leaving 28628, which is in digit 6.
    r.continue_countdown = 30000;
    s.frame();
    EXPECT_EQ(r.continue_countdown, (30000 & ~0xFFF) + 1 - 45) << "Escape jumps to the start of the digit";
    g_pad_pressed = 0;

    // 910 frames take 40950 and leave 9, so the 911th ends the countdown. The limit of 2000 keeps
    // a countdown that never ends from hanging the test.
    r.continue_countdown = continue_countdown_start;
    u32 frames = 0;
    while (r.state == player_state_continue && frames < 2000) {
        s.frame();
        ++frames;
    }
    EXPECT_EQ(frames, 911u) << "45 a frame from 40959: 911 frames to reach 0";
    EXPECT_EQ(r.state, player_state_game_over);
    EXPECT_EQ(r.active, 2);
    EXPECT_EQ(r.stage_results[3].result, 2);
    EXPECT_EQ(g_typist_count, 0);

    // Game over: 120 frames, then not playing.
    frames = 0;
    // The frame that changes the state is counted too, hence 121.
    while (r.state == player_state_game_over && frames < 500) {
        s.frame();
        ++frames;
    }
    EXPECT_EQ(frames, 121u);
    EXPECT_EQ(r.state, player_state_not_playing);
}

TEST(PlayerContinue, AStartPressJoinsBackAndExpiryKeepsStageResultsInRange) {
    Players s;
    g_stage = 9;   // no story stage: no result is written
    s.join(0, player_state_join_new);
    s.join(0, player_state_continue);
    // The press only changes the state in this frame. The pad is released before the next one, so
    // the join has to come from the stored state and not from a button still held.
    g_pad_pressed = 0x8;
    s.frame();
    EXPECT_EQ(g_players[0].state, player_state_join_continue) << "the continue join runs in the next frame";
    g_pad_pressed = 0;
    s.frame();
    EXPECT_EQ(g_players[0].state, player_state_playing);
    EXPECT_EQ(g_invulnerable_timer[0], 180u);
    g_pad_pressed = 0;

    s.join(0, player_state_continue);
    // 10 is less than one frame's 45, so a single frame ends the countdown. The expiry must then
    // leave the results untouched, because stage 9 has no entry of its own.
    g_players[0].continue_countdown = 10;
    s.frame();
    EXPECT_EQ(g_players[0].state, player_state_game_over);
    for (const player_stage_result& x : g_players[0].stage_results) EXPECT_EQ(x.result, 0);
}

TEST(PlayerPlay, NoLivesLeadsToTheContinueOrTheLessonResult) {
    struct Case {
        u32 mode;
        s16 state;
        s16 lesson_result;
    };
    const Case cases[] = { { 0, player_state_continue, 0 }, { 3, player_state_playing, 1 }, { 10, player_state_playing, 1 } };
    for (const Case& c : cases) {
        Players s;
        g_game_mode = c.mode;
        g_lesson_result = 0;
        s.join(0, player_state_join_new);
        // The count is taken after the join and before the lives run out, so the check shows the
        // drop of one that goes with entering the continue. In modes 3 and 10 the player stays in
        // play and g_lesson_result becomes 1 instead.
        const s16 count = g_player_count;
        g_players[0].lives = 0;
        s.frame();
        EXPECT_EQ(g_players[0].state, c.state) << c.mode;
        EXPECT_EQ(g_lesson_result, c.lesson_result) << c.mode;
        EXPECT_EQ(g_player_count, c.state == player_state_continue ? count - 1 : count) << c.mode;
    }
}

TEST(PlayerPlay, ShotStepFiresOnASignal) {
    Players s;
    s.join(0, player_state_join_new);
    g_input_aims[0] = { 12, -7, 1, 1 };
    g_calls.clear();
    s.frame();
    EXPECT_EQ(g_players[0].shot_request, 1u);
    EXPECT_EQ(g_players[0].shots, 1);
    EXPECT_FLOAT_EQ(g_players[0].aim_x, 12.0f);
    EXPECT_EQ(cue_count(0x3416A9), 1u);
    // Comparing x over y tests the direction of the ray without depending on its length or on the
    // focal scale.
    EXPECT_NEAR(g_shot_rays[0].view_direction[0] / g_shot_rays[0].view_direction[1], 12.0f / -7.0f, 1e-4f)
        << "the shot ray runs through the aimed point";
    // At 65535 one more shot would wrap a 16-bit count to 0, so it has to stay where it is.
    g_players[0].shots = 0xFFFF;
    s.frame();
    EXPECT_EQ(g_players[0].shots, 0xFFFF) << "the count stops at its largest value";
    // The aim signal is left as it was, so the request goes away because shots are no longer
    // allowed.
    g_shot_allowed = 0;
    s.frame();
    EXPECT_EQ(g_players[0].shot_request, 0u);
}

TEST(PlayerJoin, WaitsForTheViewWhenItIsNotReady) {
    Players s;
    // Bit 0x2 lets players join, but bit 0x1, the view being ready, is missing. The press is
    // therefore kept as next_state, and the join still happens after the pad is released.
    g_stage_flags = 0x2;
    g_pad_pressed = 0x8;
    s.frame();
    EXPECT_EQ(g_players[0].state, player_state_wait_view);
    EXPECT_EQ(g_players[0].next_state, player_state_join_running);
    g_pad_pressed = 0;
    s.frame();
    EXPECT_EQ(g_players[0].state, player_state_wait_view);
    g_stage_flags = 0x3;
    s.frame();
    EXPECT_EQ(g_players[0].state, player_state_playing) << "joined in the first frame the view is ready";
}

TEST(PlayerSide, ScreenShakeAndActivePlayer) {
    Players s;
    player_side_task_create();
    g_players[1].hit_flag = 1;
    g_player_count = 1;
    g_players[0].state = player_state_not_playing;
    s.frame();
    EXPECT_EQ(g_players[1].hit_flag, 0);
    EXPECT_EQ(g_screen_shake, 47);
    // The angle is 47 * 6144 = 288768 in units of 65536 to a turn, which is 4 whole turns and
    // 26624, or 146.25 degrees. Its cosine is about -0.831, and times 47 that gives -39 once the
    // fraction is cut off. The counter is both angle and amplitude, so the swing dies out with it.
    EXPECT_EQ(g_screen_shake_offset, s32(std::cos(47 * 6144 * 6.2831855 / 65536.0) * 47));
    // With a count of 1 and player 0 not playing, the active player is index 1; a count of 2 gives
    // the value 2, which stands for both.
    EXPECT_EQ(g_active_player, 1);
    g_player_count = 2;
    s.frame();
    EXPECT_EQ(g_active_player, 2);
    EXPECT_EQ(g_two_player_stage, 1u);
    for (u32 i = 0; i < 60; ++i) s.frame();
    EXPECT_EQ(g_screen_shake, 0);
    EXPECT_EQ(g_screen_shake_offset, 0);
}

TEST(PlayerStates, OutsideTheTablesNothingHappens) {
    Players s;
    // The update pointer is compared as well as the state, because a state number past the table
    // must not put a stray function into the task. The queries answer 0 for a state they do not
    // know, such as 99.
    const task_update_fn before = g_players[0].task->update;
    player_set_state(14, 1, g_players[0].task);
    player_set_state(-1, 1, g_players[0].task);
    EXPECT_EQ(g_players[0].state, player_state_not_playing);
    EXPECT_EQ(g_players[0].task->update, before);
    player_join(7, g_players[0].task);
    EXPECT_EQ(g_player_count, 0);
    EXPECT_EQ(player_state_out_of_play(99), 0u);
    EXPECT_EQ(player_state_out_of_play(4), 1u);
    EXPECT_EQ(player_state_out_of_play(9), 1u);
    EXPECT_EQ(player_state_no_life_needed(5), 0u);
}

} // namespace
