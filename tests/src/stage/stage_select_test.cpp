// The stage select between story stages: its four objects as the spawn code makes them from the
// object table, driven by the acting player's keys a frame at a time. The question, the ring's
// turns, the refusal of a stage that is not open, the choice's start of a stage and the play
// counters of stage 4.
#include "stage_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "actor_services.h"
#include "event_script.h"
#include "frontend_services.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "typing_records.h"
#include "stage_select.h"
#include "stage_services.h"

using namespace stage_test;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

struct States {
    u32 s[6];
};

class StageSelect : public Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        object_type_handlers_fill(object_type_table);
        g_game_mode = 0;
        g_active_player = 0;
        g_stage = 0;
        g_area = 0;
        g_enemy_count = 0;
        g_typing_level = 3;
        g_script_section = 1;
        g_pad_pressed = 0;
        g_select = {};
        password_sprites_release();
        g_user_data[user_data_stage4_plays_arcade] = 0;
        g_user_data[user_data_stage4_plays_story] = 0;
        set_states({ { 0, 2, 2, 2, 2, 2 } });
    }
    void TearDown() override {
        g_pad_pressed = 0;
        password_sprites_release();
        Stage::TearDown();
    }
    static void set_states(const States& st) { std::copy(st.s, st.s + 6, g_stage_states); }

    // The four objects, spawned in the script's order, each an actor task.
    void spawn_select() {
        for (u32 type = 0x68; type <= 0x6B; ++type) {
            task_header* t = task_create(object_type_handler(type), sizeof(actor));
            ASSERT_NE(t, nullptr);
            task_clear_work(t);
            actor* a = reinterpret_cast<actor*>(t);
            a->flags = actor_alive;
            a->target_index = -1;
            a->focus_index = 255;
        }
    }
    static void step(u32 keys = 0) {
        g_pad_pressed = keys;
        frame();
        g_pad_pressed = 0;
    }
    static void run(u32 frames) {
        for (u32 i = 0; i < frames; ++i) step();
    }
    // Frames until the confirm counts (the timer held at 10), then the press.
    static void confirm() {
        for (u32 i = 0; i < 100 && g_select.timer != select_timer_hold; ++i) step();
        step(pad_bit_enter);
    }
    // Frames until the controller has ended the select (at most `cap`).
    static bool until_chosen(u32 cap = 200) {
        for (u32 i = 0; i < cap; ++i) {
            if (g_enemy_count == 0 && g_select.question_done) return true;
            step();
        }
        return g_enemy_count == 0;
    }
    static u32 cues_of(u32 cue) { return u32(std::count(g_cues.begin(), g_cues.end(), cue)); }
};

TEST_F(StageSelect, ANewRunAsksThenTheRingStartsOnTheFirstOpenStageAndRefusesALockedOne) {
    spawn_select();
    step();
    EXPECT_EQ(g_enemy_count, 1u) << "the select holds the script";
    EXPECT_EQ(g_select.question_done, 0u) << "nothing played: the question asks";
    EXPECT_EQ(g_stage, 0u);
    confirm();
    ASSERT_EQ(g_select.question_done, 1u);
    EXPECT_EQ(g_select.answer, 1u);
    EXPECT_EQ(cues_of(select_cue_decide), 1u);
    EXPECT_EQ(g_select.ring_active, 1u) << "the press that answered is not taken for a stage";

    // Stage 1 is locked: turned to, its confirm is refused and the ring stays.
    step(pad_bit_right);
    EXPECT_EQ(g_stage, 1u);
    run(select_turn_frames);
    g_cues.clear();
    confirm();
    EXPECT_EQ(cues_of(select_cue_refuse), 1u);
    EXPECT_EQ(g_select.ring_active, 1u);
    EXPECT_EQ(g_enemy_count, 1u);

    // Back on stage 0 the confirm ends the ring; stage 0 goes on where the select stands.
    step(pad_bit_left);
    run(select_turn_frames);
    confirm();
    EXPECT_EQ(g_select.ring_active, 0u);
    ASSERT_TRUE(until_chosen());
    EXPECT_EQ(g_stage, 0u);
    EXPECT_EQ(g_area, 0u);
    EXPECT_EQ(g_stage_phase, 5u) << "the bars are in for the stage's start";
    EXPECT_EQ(tasks_with(nullptr), 0u) << "all four objects have ended";
}

TEST_F(StageSelect, TheQuestionByModeAndByRun) {
    struct Case {
        const char* why;
        u32 mode;
        States states;
        u32 keys_before_confirm;     // pressed once the question shows
        bool asks;                   // waits for a confirm
        u32 answer;
        u32 decide_cues;
    };
    const Case cases[] = {
        { "arcade, a new run: asks, Yes", 0, { { 0, 2, 2, 2, 2, 2 } }, 0, true, 1, 1 },
        { "arcade, Left: No", 0, { { 0, 2, 2, 2, 2, 2 } }, pad_bit_left, true, 0, 1 },
        { "arcade, Left then Right: Yes", 0, { { 0, 2, 2, 2, 2, 2 } }, pad_bit_right, true, 1, 1 },
        { "arcade after stage 0: answered at once", 0, { { 1, 0, 2, 2, 2, 2 } }, 0, false, 1, 0 },
        { "mode 2: Yes at once without a sound", 2, { { 0, 0, 0, 0, 0, 2 } }, 0, false, 1, 0 },
        { "mode 1: Yes at once without a sound", 1, { { 0, 2, 2, 2, 2, 2 } }, 0, false, 1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        task_free_all();
        task_start_tree(nullptr);
        g_cues.clear();
        g_game_mode = c.mode;
        set_states(c.states);
        spawn_select();
        step();
        step();
        EXPECT_EQ(g_select.question_done, c.asks ? 0u : 1u);
        if (c.asks) {
            if (c.keys_before_confirm == pad_bit_right) step(pad_bit_left);
            if (c.keys_before_confirm) step(c.keys_before_confirm);
            confirm();
            EXPECT_EQ(g_select.question_done, 1u);
        }
        EXPECT_EQ(g_select.answer, c.answer);
        EXPECT_EQ(cues_of(select_cue_decide), c.decide_cues);
        if (!c.asks) EXPECT_TRUE(g_cues.empty());
    }
}

// The question takes Enter on its first frame; the press that answered it is not taken by the
// ring, which waits on its own.
TEST_F(StageSelect, TheQuestionTakesEnterAtOnce) {
    spawn_select();
    step();
    ASSERT_EQ(g_select.question_done, 0u);
    step(pad_bit_enter);
    EXPECT_EQ(g_select.question_done, 1u);
    EXPECT_EQ(g_stage_flags & 0x18u, 0u) << "the HUD the question hid stays hidden over the ring";
    EXPECT_EQ(g_select.answer, 1u);
    EXPECT_EQ(cues_of(select_cue_decide), 1u);
    step();
    EXPECT_EQ(g_select.ring_active, 1u);
    EXPECT_EQ(g_select.choice, -1);
}

// While the question asks, the players' HUD is hidden (the score lay over the panel's top
// frame); an answer shows it again (see the ring's start above).
TEST_F(StageSelect, AnsweringNoLeadsToStage6Area0) {
    spawn_select();
    step();
    step(pad_bit_left);
    EXPECT_EQ(cues_of(select_cue_move), 1u);
    EXPECT_NE(g_stage_flags & 0x18u, 0u) << "the HUD over the question's panel";
    confirm();
    ASSERT_TRUE(until_chosen());
    EXPECT_EQ(g_stage, select_ending_stage);
    EXPECT_EQ(g_area, 0u);
    EXPECT_EQ(g_select.answer, 0u);
    run(2);
    EXPECT_EQ(tasks_with(nullptr), 0u) << "the ring that drew nothing has ended too";
}

TEST_F(StageSelect, ATurnTakes24FramesAndMovesEveryStageBy60Degrees) {
    set_states({ { 0, 0, 0, 0, 0, 2 } });
    spawn_select();
    step();
    confirm();
    f32 before[6];
    std::copy(g_select.ring_angle, g_select.ring_angle + 6, before);
    EXPECT_EQ(before[0], 0.0f) << "stage 0 at the front";
    EXPECT_EQ(before[1], 300.0f);

    struct Turn {
        u32 key;
        u32 stage_after;
        f32 degrees;
    };
    const Turn turns[] = { { pad_bit_right, 1, 60.0f }, { pad_bit_left, 0, -60.0f }, { pad_bit_left, 5, -60.0f } };
    for (const Turn& t : turns) {
        std::copy(g_select.ring_angle, g_select.ring_angle + 6, before);
        step(t.key);   // the controller reads it after the ring has drawn: the turn starts next frame
        EXPECT_EQ(g_stage, t.stage_after);
        u32 frames = 0;
        while (g_select.rotation != 0 && frames < 100) {
            step();
            ++frames;
            if (frames == 12) {   // half way: every stage half way round, at an even pace
                for (u32 i = 0; i < 6; ++i) {
                    const f32 half = std::fmod(before[i] + t.degrees / 2.0f + 360.0f, 360.0f);
                    EXPECT_NEAR(g_select.ring_angle[i], half, 1e-3f) << "stage " << i << " half way";
                }
            }
        }
        EXPECT_EQ(frames, u32(select_turn_frames));
        for (u32 i = 0; i < 6; ++i) {
            const f32 expected = std::fmod(before[i] + t.degrees + 360.0f, 360.0f);
            EXPECT_NEAR(g_select.ring_angle[i], expected, 1e-3f) << "stage " << i;
        }
        EXPECT_EQ(g_select.ring_angle[t.stage_after], 0.0f) << "the stage turned to is at the front";
        EXPECT_EQ(g_select.shown_stage, t.stage_after);
    }

    // A press against a running turn takes it back the way it came.
    step(pad_bit_right);
    run(5);
    step(pad_bit_left);
    EXPECT_EQ(g_stage, 5u);
    u32 frames = 0;
    while (g_select.rotation != 0 && frames < 100) {
        step();
        ++frames;
    }
    EXPECT_LT(frames, u32(select_turn_frames));
    EXPECT_EQ(g_select.ring_angle[5], 0.0f);
}

TEST_F(StageSelect, StartingStage4CountsItsPlaysAndAwardsPasswords) {
    struct Case {
        const char* why;
        u32 mode;
        u8 arcade, story;          // the counters before
        u8 arcade_after, story_after;
        s32 award;                 // -1 none
    };
    const Case cases[] = {
        { "the hundredth start in arcade", 0, 99, 10, 100, 10, 23 },
        { "the 150th start in a story mode", 7, 0, 149, 0, 150, 24 },
        { "both counts reach 50", 0, 30, 19, 31, 19, 22 },
        { "below 50 together: nothing", 0, 10, 10, 11, 10, -1 },
        { "the counts stop at 255", 1, 0, 255, 0, 255, 22 },
        { "mode 2 counts nothing", 2, 5, 5, 5, 5, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        task_free_all();
        task_start_tree(nullptr);
        password_sprites_release();
        g_game_mode = c.mode;
        g_user_data[user_data_stage4_plays_arcade] = c.arcade;
        g_user_data[user_data_stage4_plays_story] = c.story;
        // Stages 0..3 played: the question answers itself and the ring starts on stage 4.
        set_states({ { 1, 1, 1, 1, 0, 2 } });
        spawn_select();
        step();
        EXPECT_EQ(g_stage, 4u);
        confirm();
        ASSERT_TRUE(until_chosen());
        EXPECT_EQ(g_stage, 4u);
        EXPECT_EQ(g_user_data[user_data_stage4_plays_arcade], c.arcade_after);
        EXPECT_EQ(g_user_data[user_data_stage4_plays_story], c.story_after);
        for (s32 i = 22; i <= 24; ++i) EXPECT_EQ(password_is_awarded(i), i == c.award ? 1u : 0u) << i;
    }
}

TEST_F(StageSelect, TheStartOfTheChosenStageSetsTheTypingLevelOfAFreshRun) {
    struct Case {
        const char* why;
        States states;
        u32 turns_right;
        u32 stage;
        s16 level;
    };
    const Case cases[] = {
        { "a run started on stage 3", { { 0, 0, 0, 0, 2, 2 } }, 3, 3, 7 },
        { "a run started on stage 0 keeps its level", { { 0, 0, 0, 0, 2, 2 } }, 0, 0, 3 },
        { "stage 3 after a stage was played", { { 1, 2, 0, 0, 2, 2 } }, 1, 3, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        task_free_all();
        task_start_tree(nullptr);
        g_typing_level = 3;
        set_states(c.states);
        spawn_select();
        step();
        if (!g_select.question_done) confirm();
        else run(15);   // a run that has played fades the ring in first; keys wait for it
        for (u32 i = 0; i < c.turns_right; ++i) {
            step(pad_bit_right);
            run(select_turn_frames);
        }
        confirm();
        ASSERT_TRUE(until_chosen());
        EXPECT_EQ(g_stage, c.stage);
        EXPECT_EQ(g_typing_level, c.level);
    }
}

// Time running out with the ring on a stage that is not open starts the first open stage.
TEST_F(StageSelect, TimeRunningOutOnAStageNotOpenStartsTheFirstOpenOne) {
    struct Case {
        const char* why;
        States states;
        u32 turns_left, turns_right;
        u32 stage;
    };
    const Case cases[] = {
        { "the ring on locked stage 1", { { 0, 2, 2, 2, 2, 2 } }, 0, 1, 0 },
        { "the ring on played stage 0", { { 1, 0, 0, 2, 2, 2 } }, 1, 0, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        task_free_all();
        task_start_tree(nullptr);
        set_states(c.states);
        spawn_select();
        step();
        if (!g_select.question_done) confirm();
        else run(15);
        for (u32 i = 0; i < c.turns_left + c.turns_right; ++i) {
            step(i < c.turns_left ? pad_bit_left : pad_bit_right);
            run(select_turn_frames);
        }
        ASSERT_NE(g_stage, c.stage) << "the ring stands elsewhere when time runs out";
        g_select.timer = 0;   // the last frame of the ring's time (held at 10 while it waits)
        ASSERT_TRUE(until_chosen());
        EXPECT_EQ(g_select.ring_time_up, 1u);
        EXPECT_EQ(g_stage, c.stage);
    }
}

// The shots of the stage played before are not counted in the chosen one.
TEST_F(StageSelect, TheChosenStageStartsItsShotCountsAtZero) {
    for (player_record& p : g_players) p.shots = 40, p.prop_shots = 7;
    g_stage = 2;
    stage_start_chosen();
    for (const player_record& p : g_players) {
        EXPECT_EQ(p.shots, 0);
        EXPECT_EQ(p.prop_shots, 0);
    }
}

// Escape on the question leaves for the mode select with a full reset asked for.
TEST_F(StageSelect, EscapeOnTheQuestionGoesBackToTheModeSelect) {
    g_scene_request = -1;
    g_full_reset_request = 0;
    spawn_select();
    step();
    step(pad_bit_escape);
    EXPECT_EQ(cues_of(select_cue_leave), 1u);
    EXPECT_EQ(g_scene_request, s32(scene_mode_select));
    EXPECT_EQ(g_full_reset_request, 1u);
    g_scene_request = -1;
    g_full_reset_request = 0;
}

} // namespace
