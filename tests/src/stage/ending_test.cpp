// The ending's rules natively: the wave tables, the lamps a group's names light, the passwords
// and when the ending finishes, where the run goes after it, the carriers' speeds, and the
// figures joining the dance clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "actor_registry.h"
#include "ending_content.h"
#include "ending_names.h"
#include "ending_scene.h"
#include "frontend_services.h"
#include "keyboard_input.h"
#include "rank_evaluation.h"
#include "stage_fixture.h"
#include "stage_play.h"
#include "stage_services.h"
#include "typing_records.h"
#include "word_source.h"

namespace {

using stage_test::g_cues;

// Registration happens as a side effect of initialising this variable, so nothing reads it
// afterwards. GoogleTest owns the environment from then on, and it must not be deleted here.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

constexpr u32 cue_lamp = 0x2F16A9;
constexpr u32 cue_name = 0x116A9;

// Base fixture: each test begins at the start of a mode 0 ending, which uses the kind 3 tables.
// Tests that loop over cases call start() again for each one, so kills, lamps and the wave clock
// do not carry over from the case before.
class Ending : public stage_test::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        g_scene = scene_title;   // no word targets: the carriers alone
        start(0, 0);
    }
    // Sets by hand the globals the ending reads from outside its own state, then resets that state
    // for the mode and course. Recorded cues are not cleared here, so a test that counts them per
    // case has to clear g_cues itself.
    static void start(u32 mode, s32 course) {
        g_game_mode = mode;
        g_course = s8(course);
        password_sprites_release();
        g_word_sequence_pos = 0;
        g_stage_end = 0;
        g_ending_bonus = 0;
        ending_state_reset(mode, course);
    }
    // Steps the conductor until the wave and timer are reached; false when it finished first.
    static bool run_to(s32 wave, s32 timer) {
        // The position is compared before stepping, so asking for the current wave and timer
        // returns at once. The conductor only moves forward, so targets must be asked for in
        // order. The cap of 20000 steps turns a position that never comes into a failure instead
        // of a hang.
        for (u32 i = 0; i < 20000; ++i) {
            if (g_ending.wave == wave && g_ending.timer == timer) return true;
            if (g_ending.finished) return false;
            ending_conductor_step();
        }
        return false;
    }
    static u32 count(u32 cue) { return u32(std::count(g_cues.begin(), g_cues.end(), cue)); }
};

// ---- Tables ------------------------------------------------------------------------------------

TEST_F(Ending, KindsFollowTheModeAndTheChapterAndEveryKindHasOneNameAWave) {
    struct row {
        u32 mode;
        s32 course;
        s32 kind;
    };
    // Only the mode 4 rows vary the course: 10 to 13 give kinds 3 to 6 in order, while course 0
    // gives 5. The other modes are checked with course 0 alone.
    const row rows[] = { { 0, 0, 3 }, { 1, 0, 4 }, { 4, 10, 3 }, { 4, 11, 4 }, { 4, 12, 5 }, { 4, 13, 6 },
                         { 4, 0, 5 }, { 7, 0, 5 }, { 11, 0, 6 }, { 5, 0, 3 }, { 12, 0, 3 } };
    for (const row& r : rows) EXPECT_EQ(ending_kind_for_mode(r.mode, r.course), r.kind) << r.mode << " " << r.course;
    for (s32 kind = 3; kind <= 6; ++kind) {
        const ending_kind_tables* t = ending_tables_of(kind);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(u32(t->waves), ending_name_count(kind)) << "kind " << kind << ": a name for every wave";
        // A group's goal can be met: no more names than the group's waves carried.
        s32 group_start = 1;
        // Counting starts at wave 1, so wave 0 adds nothing to what a group can reach. In kind 3
        // the goal of 3 at wave 3 allows 3 - 1 + 1 = 3 names; the caption then changes,
        // group_start becomes 4, and wave 6 allows 6 - 4 + 1 = 3 again.
        for (s32 w = 1; w <= t->waves; ++w) {
            const s32 goal = ending_wave_goal(*t, w);
            if (goal > 0) EXPECT_LE(goal, w - group_start + 1) << "kind " << kind << " wave " << w;
            if (ending_wave_caption(*t, w) != ending_wave_caption(*t, w + 1)) group_start = w + 1;
        }
    }
    EXPECT_EQ(ending_tables_of(2), nullptr);
    EXPECT_EQ(ending_tables_of(7), nullptr);
}

TEST_F(Ending, TableReadsOutsideTheirWavesGiveNothing) {
    const ending_kind_tables& t = *ending_tables_of(3);
    const s32 n = t.waves;
    // Frame counts run on past the last name's wave, because the closing waves need lengths too: n
    // + 5 is the last index with an entry. Beyond it the answer is 0 frames, whereas goals and
    // captions answer -1 for no entry.
    EXPECT_EQ(ending_wave_frames(t, n + 5), 120);
    EXPECT_EQ(ending_wave_frames(t, n + 6), 0);
    EXPECT_EQ(ending_wave_frames(t, -1), 0);
    EXPECT_EQ(ending_wave_goal(t, n + 1), -1);
    EXPECT_EQ(ending_wave_goal(t, n + 2), -1);
    EXPECT_EQ(ending_wave_goal(t, -1), -1);
    EXPECT_EQ(ending_wave_caption(t, n + 2), -1);
    // A dance index outside the table falls back to entry 0 instead of failing. Entry 23 is still
    // valid, so 24 is the first index past the end.
    EXPECT_EQ(ending_dance_motion(24), ending_dance_motion(0));
    EXPECT_EQ(ending_dance_motion(-1), ending_dance_motion(0));
    // The names end with the end record, and kinds without names have none.
    EXPECT_NE(ending_name_get(3, 25)->value, 0);
    // Reading past a kind's names, or before them, gives a record whose value is 0, which callers
    // can test without a null check. Only a kind that has no names at all gives a null pointer.
    EXPECT_EQ(ending_name_get(3, 26)->value, 0);
    EXPECT_EQ(ending_name_get(6, -1)->value, 0);
    EXPECT_EQ(ending_name_get(2, 0), nullptr);
}

// ---- Lamps ---------------------------------------------------------------------------------------

TEST_F(Ending, AGroupLightsItsLampOnlyWhenItsGoalIsMetInTheGoalWave) {
    // The point on the conductor's clock at which a name is counted as typed. A row's kills must
    // be listed in time order, since run_to cannot go back.
    struct kill {
        s32 wave, timer;
    };
    struct row {
        const char* what;
        std::vector<kill> kills;
        bool lamp0, lamp1;
    };
    // Kind 3: group 0 is waves 0..3 (goal 3 at wave 3), group 1 waves 4..6 (goal 3 at wave 6).
    const row rows[] = {
        { "three names in the goal wave", { { 3, 10 }, { 3, 20 }, { 3, 30 } }, true, false },
        { "two before it and the third in it", { { 1, 50 }, { 2, 50 }, { 3, 10 } }, true, false },
        { "one name short", { { 1, 50 }, { 2, 50 } }, false, false },
        { "the third too early", { { 1, 50 }, { 2, 50 }, { 2, 60 } }, false, false },
        { "the third after the caption changed", { { 1, 50 }, { 2, 50 }, { 4, 5 } }, false, false },
        { "the next group's names count for the next lamp", { { 4, 5 }, { 5, 5 }, { 6, 5 } }, false, true },
    };
    for (const row& r : rows) {
        start(0, 0);
        g_cues.clear();
        for (const kill& k : r.kills) {
            ASSERT_TRUE(run_to(k.wave, k.timer)) << r.what;
            // Counts the kill directly, with no carrier involved. The goal is judged at a kill
            // made in the goal wave itself: three kills by wave 2 leave the lamp dark, because
            // reaching wave 3 with enough names does not light it.
            ending_kill_counted();
        }
        // Wave 7 is the first wave after group 1, so by now both groups have been decided and
        // neither lamp can still change.
        ASSERT_TRUE(run_to(7, 0)) << r.what;
        EXPECT_EQ(g_ending.lamps[0] != 0, r.lamp0) << r.what;
        EXPECT_EQ(g_ending.lamps[1] != 0, r.lamp1) << r.what;
        EXPECT_EQ(count(cue_lamp), u32(r.lamp0) + u32(r.lamp1)) << r.what;
        EXPECT_EQ(count(cue_name), r.kills.size()) << r.what;
        EXPECT_EQ(g_ending.total_kills, r.kills.size()) << r.what;
        // The index moves on with each finished group whether or not its lamp was lit. A missed
        // goal therefore leaves a dark lamp in its place and does not shift later groups onto it.
        EXPECT_EQ(g_ending.lamp_index, 2) << r.what;
    }
}

TEST_F(Ending, AKillAfterTheLastGroupLightsNothing) {
    const s32 n = g_ending.waves;
    for (s32 wave : { n, n + 1, n + 2, n + 3 }) {
        start(0, 0);
        ASSERT_TRUE(run_to(wave, 1));
        // The index is now one past the last lamp, so a kill that lit a lamp here would write
        // outside the array. The kill must still be added to the total.
        g_ending.lamp_index = s32(ending_lamp_count);   // every caption group has passed
        g_ending.group_kills = 0;
        ending_kill_counted();
        for (u32 lamp : g_ending.lamps) EXPECT_EQ(lamp, 0u) << "wave " << wave;
        EXPECT_EQ(g_ending.total_kills, 1);
    }
    // There are eight lamps, 0 to 7, so these are the nearest indices outside the range on either
    // side; both must be ignored.
    ending_lamp_light(8);
    ending_lamp_light(-1);
    for (u32 lamp : g_ending.lamps) EXPECT_EQ(lamp, 0u);
}

TEST_F(Ending, ALitLampPlaysItsFramesOnceAndHoldsTheLast) {
    ending_lamp_light(2);
    std::vector<u32> drawn;
    for (u32 f = 0; f < 130; ++f) {
        stage_test::g_draws.clear();
        ending_lamps_draw();
        for (const stage_test::draw& d : stage_test::g_draws)
            if (d.model > ending_model_lamp_lit_base && d.model <= ending_model_lamp_lit_base + ending_lamp_lit_frames)
                drawn.push_back(d.model);
    }
    ASSERT_EQ(drawn.size(), 130u);
    // The first draw already shows frame 1, not 0: f = 0 gives base + 1, f = 119 gives base + 120,
    // and the last ten draws stay at base + 120.
    for (u32 f = 0; f < 130; ++f) EXPECT_EQ(drawn[f], ending_model_lamp_lit_base + std::min(f + 1, 120u)) << f;
    // The draw list was cleared before each pass, so these counts cover the last frame only: one
    // lit lamp leaves seven unlit ones, and the set is drawn once.
    EXPECT_EQ(stage_test::Stage::draws_of(ending_model_lamp_unlit).size(), 7u);
    EXPECT_EQ(stage_test::Stage::draws_of(ending_model_set).size(), 1u);
}

// ---- Passwords, the end and the way on ----------------------------------------------------------

TEST_F(Ending, TheEndingFinishesAfterTheFadeUnlessAPasswordWasEarned) {
    constexpr u32 board_hold = 5;
    struct row {
        const char* what;
        u32 mode;
        bool all_names;
        s32 password;   // -1 none
    };
    const row rows[] = {
        { "story, mode 0", 0, false, 23 },
        { "mode 1 with every name", 1, true, 24 },
        { "mode 7 with every name", 7, true, 24 },
        { "mode 11 with every name", 11, true, 24 },
        { "mode 7 one name short", 7, false, -1 },
        { "mode 1 one name short", 1, false, -1 },
    };
    for (const row& r : rows) {
        start(r.mode, 0);
        const ending_kind_tables& t = *g_ending.tables;
        const s32 n = g_ending.waves;
        // One name short is enough to lose the password in modes 1, 7 and 11. Mode 0 gets its
        // password with the same shortfall, so there the names do not decide it.
        g_ending.total_kills = u8(r.all_names ? n : n - 1);
        u32 fade_end = 0;
        // Waves 0 to n + 3 are played in every case, and their lengths add up to the frame on
        // which the fade ends. The password board, when there is one, is wave n + 4 and comes on
        // top.
        for (s32 w = 0; w <= n + 3; ++w) fade_end += u32(ending_wave_frames(t, w));
        bool password_wave = false;
        s32 shown = password_none;
        // held goes up only on frames where the board is at full alpha, since the fade test comes
        // first in the condition. The confirm is therefore pressed for exactly one frame, the
        // fifth at full alpha, which makes the total 30 + 5 + 29 = 64 frames longer.
        u32 frames = 0, held = 0;
        while (!g_ending.finished && frames < 20000) {
            // The board holds until a confirm: given after a few frames at full alpha.
            g_pad_pressed = g_password_fade == password_fade_frames && ++held == board_hold ? password_confirm_bits : 0;
            ending_conductor_step();
            ++frames;
            if (g_ending.wave == n + 4) password_wave = true;
            // The award is released before the ending finishes, so the last value seen has to be
            // kept here to be compared after the loop.
            if (g_password_awarded != password_none) shown = g_password_awarded;
        }
        g_pad_pressed = 0;
        EXPECT_EQ(g_stage_end, 1u) << r.what;
        EXPECT_EQ(password_wave, r.password >= 0) << r.what;
        EXPECT_EQ(shown, r.password) << r.what;
        EXPECT_EQ(g_password_awarded, password_none) << r.what << ": released";
        // The board: 30 frames fading in, the frames held (the last takes the confirm), 29 out.
        EXPECT_EQ(frames, fade_end + (r.password >= 0 ? 30 + board_hold + 29 : 0)) << r.what;
        EXPECT_EQ(g_ending_bonus, 1u) << r.what << ": the ending counts in the evaluation, password or not";
    }
}

TEST_F(Ending, TheRunGoesOnByModeOnceTheEndingHasFinished) {
    struct row {
        u32 mode;
        u32 state;
    };
    const row rows[] = { { 0, stage_state_results }, { 1, stage_state_results }, { 7, stage_state_results },
                         { 11, stage_state_results }, { 5, stage_state_results }, { 4, stage_state_restart } };
    for (const row& r : rows) {
        g_scene = scene_stage_play;
        g_game_mode = r.mode;
        g_course = 10;
        g_active_player = 0;
        g_stage = ending_stage;
        g_stage_root = nullptr;
        g_scene_state = stage_state_ending + 1;
        g_stage_end = 0;
        // The first call runs with g_stage_end at 0 and must leave the scene state alone; only the
        // second, with the flag raised, may choose where to go.
        ending_run();
        EXPECT_EQ(g_scene_state, stage_state_ending + 1) << "mode " << r.mode << ": not before the end";
        g_stage_end = 1;
        ending_run();
        EXPECT_EQ(g_scene_state, r.state) << "mode " << r.mode;
        // Mode 4 restarts instead of going to the results, so it also has to set up what it
        // restarts into: the stage, the area and the active player's state.
        if (r.mode == 4) {
            EXPECT_EQ(g_stage, 0u);
            EXPECT_EQ(g_area, 16u);
            EXPECT_EQ(g_players[0].state, 5);
        }
    }
}

// ---- Carriers -----------------------------------------------------------------------------------

class EndingCarrier : public Ending {
protected:
    // A carrier made as the conductor makes it at a wave change, with the sequence at `pos`.
    static actor* spawn(s32 pos) {
        g_word_sequence_pos = pos;
        // The spawn returns nothing, so a new carrier is recognised by a change of the last task
        // in the root's list. An unchanged tail means none was made, and the caller gets null.
        task_header* before = task_get_root()->last_pre;
        ending_carrier_spawn();
        task_header* made = task_get_root()->last_pre;
        return made != before ? reinterpret_cast<actor*>(made) : nullptr;
    }
    // Frames until the carrier ended (its task no longer alive), at most `cap`.
    static u32 frames_to_end(actor* a, u32 cap) {
        // The alive flag is read after each run, so the frame on which the carrier ends is
        // counted. A result of cap + 1 means it was still alive at the cap.
        for (u32 f = 1; f <= cap; ++f) {
            task_run_tree(task_get_root());
            if (!a->task.alive) return f;
        }
        return cap + 1;
    }
};

TEST_F(EndingCarrier, TheLastNameSlidesLeftNeverFallsAndIsGoneAfter180Frames) {
    actor* a = spawn(g_ending.waves - 1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->variant, ending_tag_last);
    const f32 y = a->aim_point[1];
    const f32 f = g_focal_scale;
    // Multiplying by the focal scale and dividing by 40 turns the position into screen units at a
    // depth of 40. The name starts 400 units to the right of the centre line and 70 below zero on
    // the vertical axis.
    EXPECT_FLOAT_EQ(a->aim_point[0] * f / 40.0f, 400.0f);
    EXPECT_FLOAT_EQ(y * f / 40.0f, -70.0f);
    f32 lowest_x = a->aim_point[0];
    // The carrier must survive 241 runs, 61 on the way in and 180 on the way out, and end on the
    // one after. The height is compared exactly, because this name must not fall at all.
    for (u32 frame = 1; frame <= 241; ++frame) {
        task_run_tree(task_get_root());
        ASSERT_TRUE(a->task.alive) << frame;
        EXPECT_EQ(a->aim_point[1], y) << frame;
        EXPECT_LE(a->aim_point[0], lowest_x) << frame;
        lowest_x = a->aim_point[0];
        if (frame <= 61) EXPECT_GE(a->aim_point[0], 0.0f) << "it stops at the centre line first";
    }
    EXPECT_LT(a->aim_point[0], -100.0f) << "off the left edge";
    task_run_tree(task_get_root());
    EXPECT_FALSE(a->task.alive) << "60 frames in, then 180 leaving";
    EXPECT_EQ(g_ending.total_kills, 0);
}

TEST_F(EndingCarrier, MoreKillsMoveLaterNamesFaster) {
    // Slide: 0.02 + 0.002 a kill each frame; fall: 0.04 + 0.001 a kill.
    struct row {
        u8 kills;
        s32 pos;
        f32 x_after_10;
        u32 gone;
    };
    // The first three rows differ only in kills. The last repeats 20 kills at position 21, counted
    // from zero, so that only the name's own slowness differs. The two zero fields are filled in
    // by the loop.
    std::vector<row> rows = { { 0, 0, 0, 0 }, { 10, 0, 0, 0 }, { 20, 0, 0, 0 }, { 20, 21, 0, 0 } };
    for (row& r : rows) {
        start(0, 0);
        g_ending.total_kills = r.kills;
        actor* a = spawn(r.pos);
        ASSERT_NE(a, nullptr);
        const f32 x0 = a->aim_point[0];
        for (u32 f = 0; f < 10; ++f) task_run_tree(task_get_root());
        r.x_after_10 = x0 - a->aim_point[0];
        r.gone = 10 + frames_to_end(a, 3000);
        // The slide speed grows by this amount each frame, so ten frames cover 1 + 2 + ... + 10 =
        // 55 times it: 1.1 with no kills, and 0.06 * 55 = 3.3 with 20.
        const f32 accel = 0.002f * r.kills + 0.02f;
        EXPECT_NEAR(r.x_after_10, accel * 55.0f, 1e-3f) << "kills " << int(r.kills);
    }
    EXPECT_LT(rows[1].gone, rows[0].gone);
    EXPECT_LT(rows[2].gone, rows[1].gone);
    // The slow name (kind 3's 22nd) falls at 1 / 1.8 of the speed.
    const f32 fall_from = 2800.0f / g_focal_scale - 22.0f;
    // The name starts at -2800 / g_focal_scale, which is -70 screen units at depth 40, and is gone
    // at -22. The fall has constant speed, so its length is distance over speed: 0.06 a frame with
    // 20 kills, about 0.033 for the slow name. The 61 frames of sliding in come first.
    const f32 fall = (0.001f * 20 + 0.04f);
    EXPECT_NEAR(f32(rows[2].gone), 61.0f + std::ceil(-fall_from / fall), 2.0f);
    EXPECT_NEAR(f32(rows[3].gone), 61.0f + std::ceil(-fall_from / (fall / 1.8f)), 2.0f);
}

TEST_F(EndingCarrier, ATypedNameCountsOnceAndEndsItsCarrier) {
    actor* a = spawn(0);
    ASSERT_NE(a, nullptr);
    task_run_tree(task_get_root());
    g_cues.clear();
    a->flags = (a->flags & ~actor_alive) | actor_killed;   // as the finished word leaves it
    task_run_tree(task_get_root());
    EXPECT_FALSE(a->task.alive);
    EXPECT_EQ(g_ending.total_kills, 1);
    EXPECT_EQ(g_ending.group_kills, 1);
    EXPECT_EQ(count(cue_name), 1u);
}

TEST_F(EndingCarrier, ACarrierWithoutATableEntryGetsNoWord) {
    // The fixture's title scene gives carriers no word targets, which would make this test pass
    // for the wrong reason. In the play scene the carrier does try to take an entry, and finds the
    // table full.
    g_scene = scene_stage_play;
    std::vector<actor*> holders;
    for (u32 e = 0; e < target_table_size; ++e) {
        actor* h = make_actor(0, 1);
        ASSERT_NE(h, nullptr);
        target_slot_add(h);
        holders.push_back(h);
    }
    actor* a = spawn(0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->target_index, -1);
    EXPECT_EQ(a->task.first_child, nullptr);
    EXPECT_NE(a->task.owner, actor_tag_word_target);
    // The full table must be left as it was: the carrier may not push out a holder to make room
    // for itself.
    for (u32 e = 0; e < target_table_size; ++e) EXPECT_EQ(g_target_table[e], holders[e]);
    const f32 x0 = a->aim_point[0];
    task_run_tree(task_get_root());
    EXPECT_LT(a->aim_point[0], x0) << "it still crosses the screen";
    // The holders are taken out again so that their entries do not stay in the shared table after
    // this test.
    for (actor* h : holders) target_slot_remove(h);
}

TEST_F(EndingCarrier, NoCarrierOnceTheNamesHaveRunOut) {
    EXPECT_EQ(spawn(g_ending.waves), nullptr);
    EXPECT_NE(spawn(g_ending.waves - 1), nullptr);
}

// ---- Figures and the dance clock ------------------------------------------------------------------

TEST_F(Ending, TheDanceClockWrapsAfterEntry22) {
    std::vector<s32> steps;
    // Room for 23 steps of 61 frames, plus one pass to see the clock start again at step 0. That
    // gives 24 recorded starts: 0 to 22, then 0.
    for (u32 i = 0; i < 23 * 61 + 1; ++i) {
        if (g_ending.dance_frame == 0) steps.push_back(g_ending.dance_step);
        ending_dance_clock_step();
    }
    ASSERT_EQ(steps.size(), 24u);
    for (s32 i = 0; i < 23; ++i) EXPECT_EQ(steps[size_t(i)], i);
    EXPECT_EQ(steps[23], 0) << "entry 23 is reached only by the look-ahead";
}

TEST_F(Ending, AFigureLitMidClockRisesThenJoinsTheDanceAtTheLookAhead) {
    struct row {
        s32 step, frame;           // the clock when the rise is over
        s32 motion, start_frame;   // what the figure starts
    };
    // The look-ahead is 5 frames. From step 3, frame 10 it gives frame 15 of the same step; frame
    // 58 gives 63, which is 3 frames into step 4; step 22, frame 57 gives 62, which is 2 frames
    // into entry 23.
    const row rows[] = {
        { 3, 10, 260, 15 },   // within the step
        { 3, 58, 261, 3 },    // past its end: the next step
        { 22, 57, 258, 2 },   // past the last step the clock reaches: entry 23
    };
    for (const row& r : rows) {
        actor& a = *make_actor(7, 1);
        a.model.motion_id = ending_motion_rise;
        g_ending.lamps[0] = 1;
        // The rise takes 120 calls. These 119 must only advance its counter, and the next call is
        // the one that joins the dance.
        for (s32 f = 1; f < 120; ++f) {
            ending_figure_motion_step(a, 0);
            ASSERT_EQ(a.model.motion_id, ending_motion_rise);
            ASSERT_EQ(a.model.frame_counter, f);
        }
        // The clock is set just before the joining call, so the look-ahead starts from the row's
        // values and not from wherever the clock stood during the rise.
        g_ending.dance_step = r.step;
        g_ending.dance_frame = r.frame;
        ending_figure_motion_step(a, 0);
        EXPECT_EQ(a.model.motion_id, r.motion) << r.step << "/" << r.frame;
        EXPECT_EQ(a.model.motion_frame, r.start_frame) << r.step << "/" << r.frame;
        EXPECT_TRUE(a.model.track_flags[0] & track_blending);
        // While the blend runs the figure counts its own frames; then it follows the clock.
        for (u32 f = 0; f < 5; ++f) {
            ending_dance_clock_step();
            ending_figure_motion_step(a, 0);
        }
        // The flag is cleared by hand. The clock is not stepped before the next call, so the
        // figure can be compared with it directly.
        a.model.track_flags[0] = 0;   // the blend is over
        ending_figure_motion_step(a, 0);
        if (r.step == 22) {
            // The clock wrapped to entry 0 while the look-ahead took entry 23 (the same
            // motion as entry 1): one more look-ahead, onto the clock's motion.
            EXPECT_EQ(a.model.motion_id, ending_dance_motion(0));
            EXPECT_EQ(a.model.motion_frame, g_ending.dance_frame + 5);
            continue;
        }
        EXPECT_EQ(a.model.motion_id, ending_dance_motion(g_ending.dance_step)) << r.step << "/" << r.frame;
        // Outside a blend the figure copies the clock's frame, so figures that joined at different
        // times end up in step with one another.
        EXPECT_EQ(a.model.frame_counter, g_ending.dance_frame) << r.step << "/" << r.frame;
    }
}

} // namespace
