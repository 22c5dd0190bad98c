// The wave controller frame by frame over a placed event file, with stand-in enemies that die
// on cue: when it spawns in interval and burst mode, when it wins and loses, what it shows,
// how it ends (its own count gone, typing back on), the burst's handles, and the operand lists
// it refuses.
#include "mission_fixture.h"

#include <cstring>

#include "actor_class.h"
#include "mission_banner.h"
#include "mission_pictures.h"
#include "script_words.h"
#include "typing_grade.h"
#include "wave_controller.h"

using namespace mission_test;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

wave_work* the_wave() {
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->update == wave_update && t->alive) return task_work<wave_work>(t);
    return nullptr;
}

class Wave : public Mission {
protected:
    // A wave command over `records` enemy records (weights given, or one record of weight 10),
    // placed and started as the script starts it.
    void start(s32 time, s32 interval, s32 cap, s32 count, u32 records = 1) {
        EventAssembler a;
        std::vector<Label> r;
        for (u32 i = 0; i < records; ++i) r.push_back(enemy_record(a, -20.0f + 10.0f * f32(i), u8(i)));
        const Label at = a.here();
        if (records == 1) a.wave(time, u32(interval), u32(cap), u32(count), { { 10, r[0] } });
        else if (records == 3) a.wave(time, u32(interval), u32(cap), u32(count), { { 4, r[0] }, { 3, r[1] }, { 3, r[2] } });
        else a.wave(time, u32(interval), u32(cap), u32(count), {});
        a.halt();
        place(a);
        event_cmd_wave_start(sized(a.addressOf(at)));
    }
};

// ---- When enemies come and how the wave ends.
struct SpawnCase {
    const char* what;
    s32 time, interval, cap, count;
    s32 lifetime;               // frames each enemy lives; 0: until the end
    s16 level;
    u32 hit_before;             // g_wave_clean is cleared (a player is hit) before this frame; 0 never
    u32 table_full_until;       // g_target_table has no free entry before this frame; 0 never
    std::vector<u32> spawns;    // the frames enemies are made on
    u32 verdict;                // wave_state_won or wave_state_lost, 0 none in 600 frames
    u32 verdict_frame;
};

const SpawnCase kSpawnCases[] = {
    { "interval 60, count 5, level 0: at once, then every 90; won when the fifth is down",
      -1, 60, 10, 5, 30, 0, 0, 0, { 1, 91, 181, 271, 361 }, wave_state_won, 392 },
    { "level 8: every 50", -1, 60, 10, 3, 10, 8, 0, 0, { 1, 51, 101 }, wave_state_won, 112 },
    { "a hit loses at the next step and stops the spawning", -1, 60, 10, 5, 0, 0, 100, 0, { 1, 91 }, wave_state_lost, 100 },
    { "a time limit without a count wins when it runs out", 200, 60, 10, 0, 30, 0, 0, 0, { 1, 91, 181 }, wave_state_won, 201 },
    { "a time limit that runs out before the count is spawned loses; a counted spawn's frame keeps the time",
      100, 60, 10, 5, 30, 0, 0, 0, { 1, 91 }, wave_state_lost, 103 },
    { "a full target table holds the frame counter", -1, 60, 10, 5, 30, 0, 0, 50, { 50, 140, 230, 320, 410 },
      wave_state_won, 441 },
    { "the cap holds a spawn until an enemy falls", -1, 60, 1, 3, 120, 0, 0, 0, { 1, 122, 243 }, wave_state_won, 364 },
    { "burst mode: all at once, nothing after, its time limit does not run", 300, 0, 0, 3, 0, 0, 0, 0, { 1, 1, 1 }, 0, 0 },
};

TEST_F(Wave, SpawnsAndVerdictsFollowTheModeTheTimeTheCountAndTheCap) {
    actor dummy{};
    for (const SpawnCase& c : kSpawnCases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        g_typing_level = c.level;
        g_enemy_lifetime = c.lifetime;
        if (c.table_full_until)
            for (actor*& a : g_target_table) a = &dummy;
        start(c.time, c.interval, c.cap, c.count, c.interval == 0 ? 3 : 1);
        ASSERT_NE(the_wave(), nullptr);
        EXPECT_EQ(g_wave_clean, 1u);
        EXPECT_EQ(g_enemy_count, 1u) << "the controller counts itself";
        u32 verdict = 0, verdict_frame = 0;
        for (u32 f = 1; f <= 600 && !verdict; ++f) {
            if (f == c.hit_before) g_wave_clean = 0;
            if (f == c.table_full_until)
                for (actor*& a : g_target_table) a = nullptr;
            frame();
            const wave_work* w = the_wave();
            ASSERT_NE(w, nullptr);
            if (w->state == wave_state_won || w->state == wave_state_lost) verdict = w->state, verdict_frame = f;
        }
        EXPECT_EQ(g_enemies.made_frames, c.spawns);
        EXPECT_EQ(verdict, c.verdict);
        EXPECT_EQ(verdict_frame, c.verdict_frame);
        if (c.interval == 0) {
            EXPECT_EQ(the_wave()->time, c.time) << "burst mode's time limit stands still";
        }
    }
}

// ---- The verdict's three seconds, then the autoplay and the end.
struct ResultCase {
    const char* what;
    u32 stage;
    bool hit;
    u32 picture;
    f32 letters_y, picture_y;
    std::vector<u32> cues;
    u32 presents;
};

const ResultCase kResultCases[] = {
    { "lost on stage 1", 1, true, picture_wave_lost, 120, 146, { wave_lost_cue }, 0 },
    { "won on stage 1: a present", 1, false, picture_wave_won, 120, 146, { wave_won_cue }, 1 },
    { "won on stage 6: nothing shown or heard", 6, false, 0, 0, 0, {}, 0 },
    { "won on stage 7: lower, no present", 7, false, picture_wave_won, 200, 226, { wave_won_cue }, 0 },
};

TEST_F(Wave, TheVerdictShowsForTwoSecondsUnderTheLettersThenTheAutoplayEndsTheWave) {
    for (const ResultCase& c : kResultCases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        g_stage = c.stage;
        g_enemy_lifetime = 20;
        start(-1, 60, 10, 2);
        u32 verdict_frame = 0;
        for (u32 f = 1; f < 300 && !verdict_frame; ++f) {
            if (c.hit && f == 5) g_wave_clean = 0;
            frame();
            if (the_wave()->state >= wave_state_lost) verdict_frame = f;
        }
        ASSERT_NE(verdict_frame, 0u);

        // Result frames 1..179 after the verdict; frame 180 leaves for the autoplay.
        u32 picture_frames = 0, first_picture = 0, letter_frames = 0;
        // A present is handed out with its banner queued: the queue's tickets count them.
        const u8 tickets_before = g_banner_next_ticket;
        std::vector<u32> cues;
        for (u32 k = 1; k <= 180; ++k) {
            const std::vector<recorded_call> calls = frame();
            const std::vector<sprite> s = sprites_of(calls);
            for (u32 cue : cues_of(calls)) cues.push_back(cue);
            if (c.picture && drew(s, c.picture)) {
                if (!first_picture) first_picture = k;
                ++picture_frames;
                for (const sprite& d : s)
                    if (d.picture == c.picture) {
                        EXPECT_EQ(d.x, 320.0f);
                        EXPECT_EQ(d.y, c.picture_y);
                    }
            }
            u32 letters = 0;
            for (const sprite& d : s)
                if (d.picture >= picture_mission_letter_i && d.picture <= picture_mission_letter_s) {
                    ++letters;
                    EXPECT_EQ(d.y, c.letters_y);
                }
            if (letters) {
                EXPECT_EQ(letters, 7u) << k;
                ++letter_frames;
            }
            EXPECT_EQ(g_wave_clean, 0u);
            EXPECT_NE(typing_player_input_off(0), 0u) << "typing stays off";
            EXPECT_EQ(g_invulnerable_timer[0], 10u);
            EXPECT_EQ(g_invulnerable_timer[1], 0u) << "only the one playing";
            EXPECT_EQ(the_wave()->state, k < 180 ? c.hit ? wave_state_lost : wave_state_won : wave_state_autoplay) << k;
        }
        EXPECT_EQ(cues, c.cues);
        EXPECT_EQ(u32(u8(g_banner_next_ticket - tickets_before)), c.presents);
        EXPECT_EQ(picture_frames, c.picture ? 120u : 0u) << "two seconds";
        EXPECT_EQ(first_picture, c.picture ? 60u : 0u);
        EXPECT_EQ(letter_frames, c.picture ? 179u : 0u);

        // The autoplay gives up once no lock is taken for its limit; then the wave ends, its
        // own count goes and typing is on again.
        for (u32 k = 0; k < 100 && the_wave(); ++k) frame();
        EXPECT_EQ(the_wave(), nullptr);
        EXPECT_EQ(g_enemy_count, u32(live_enemies().size()));
        EXPECT_EQ(typing_player_input_off(0), 0u);
    }
}

TEST_F(Wave, ALossOutsideStagePlayOrInTheContinueCountdownLeavesAtOnce) {
    for (u32 variant = 0; variant < 2; ++variant) {
        TearDown();
        SetUp();
        start(-1, 60, 10, 2);
        frame();
        if (variant == 0) g_scene = scene_demo_play;
        else g_scene_state = stage_state_continue_countdown;
        g_wave_clean = 0;
        frame();
        EXPECT_EQ(the_wave()->state, wave_state_lost);
        frame();
        EXPECT_EQ(the_wave()->state, wave_state_autoplay) << variant;
    }
}

TEST_F(Wave, TheDisplayShowsTheSecondsLeftAndTheEnemiesStillToBeat) {
    g_enemy_lifetime = 0;
    start(700, 60, 10, 5);
    g_wave_counter_shown = 0;
    frame();   // the first spawn: its step ends there
    frame();   // the counter is worked out at the end of this step
    const std::vector<sprite> s = sprites_of(frame());
    // 699 frames left (the spawn's frame kept the time): 699 / 60 + 1 = 12 seconds.
    auto at = [&](u32 picture, f32 x, f32 y) {
        return std::any_of(s.begin(), s.end(), [&](const sprite& d) {
            return d.picture == picture && d.x == x && d.y == y && d.depth == 0.1f && d.alpha == 1.0f && d.flags == 10;
        });
    };
    EXPECT_TRUE(at(picture_wave_timer_digit0 + 1, 300, 65));
    EXPECT_TRUE(at(picture_wave_timer_digit0 + 2, 340, 65));
    // Five to beat: four still to come and the one standing; no tens digit.
    EXPECT_EQ(g_wave_counter_shown, 5);
    EXPECT_TRUE(at(picture_wave_counter_label, 320, 120));
    EXPECT_TRUE(at(picture_wave_counter_digit0 + 5, 340, 120));
    for (const sprite& d : s) EXPECT_FALSE(d.picture >= picture_wave_counter_digit0 && d.x == 320.0f) << "no tens";
    EXPECT_EQ(s.size(), 4u);

    // A wave without a limit shows no seconds; one without a count no counter.
    TearDown();
    SetUp();
    start(-1, 60, 0, 0);
    const std::vector<sprite> none = sprites_of(frame());
    EXPECT_TRUE(none.empty());
}

TEST_F(Wave, ABurstActorThatDiesEarlyLeavesNoHandleBehind) {
    start(-1, 0, 0, 3, 3);
    frame();
    std::vector<actor*> burst = live_enemies();
    ASSERT_EQ(burst.size(), 3u);
    // The spawn positions say the records were taken in list order.
    EXPECT_EQ(burst[0]->pos[0], -20.0f);
    EXPECT_EQ(burst[1]->pos[0], -10.0f);
    EXPECT_EQ(burst[2]->pos[0], 0.0f);
    burst[1]->timer = 1;   // dies in its next update
    frame();
    ASSERT_EQ(live_enemies().size(), 2u);
    // A newcomer takes the freed block: the wave must not take it for its dead actor.
    task_header* newcomer = task_create(nullptr, sizeof(actor));
    ASSERT_NE(newcomer, nullptr);
    task_clear_work(newcomer);
    actor* n = reinterpret_cast<actor*>(newcomer);
    n->state = 2;
    n->step = 5;
    burst[0]->step = 3;
    g_wave_clean = 0;
    for (u32 k = 0; k < 200 && the_wave()->state != wave_state_autoplay; ++k) frame();
    EXPECT_EQ(the_wave()->state, wave_state_autoplay);
    EXPECT_EQ(burst[0]->state, 6);
    EXPECT_EQ(burst[0]->step, 0);
    EXPECT_EQ(burst[2]->state, 6);
    EXPECT_EQ(n->state, 2) << "the newcomer in a dead burst actor's block is not the burst's";
    EXPECT_EQ(n->step, 5);
}

TEST_F(Wave, ABurstCountPastItsRecordsSpawnsEachRecordOnce) {
    start(-1, 0, 0, 1000, 3);
    frame();
    EXPECT_EQ(g_enemies.made_frames.size(), 3u);
    EXPECT_EQ(g_trace.find("spawn:"), std::string::npos) << g_trace;
}

TEST_F(Wave, AnEnemyCountZeroedUnderTheWaveStaysAtZeroWhenItEnds) {
    g_enemy_lifetime = 5;
    start(-1, 60, 10, 1);
    for (u32 f = 0; f < 400 && the_wave(); ++f) {
        if (the_wave()->state == wave_state_autoplay) g_enemy_count = 0;   // as the tally's end does
        frame();
    }
    EXPECT_EQ(the_wave(), nullptr);
    EXPECT_EQ(g_enemy_count, 0u);
}

TEST_F(Wave, AWaveWithoutRecordsSpawnsNothingAndCountsItsTurns) {
    start(-1, 1, 10, 2, 0);
    for (u32 f = 0; f < 200 && the_wave()->state == wave_state_run; ++f) frame();
    frame();
    EXPECT_TRUE(g_enemies.made_frames.empty());
    EXPECT_EQ(the_wave()->spawned, 2);
    EXPECT_EQ(g_trace.find("spawn:"), std::string::npos) << "no spawn was asked of a record that is not there";
    EXPECT_EQ(the_wave()->state, wave_state_won) << "the turns counted, nothing standing";
}

// A table the script left short of ten slots: a turn on an empty slot spawns the first record.
TEST_F(Wave, AnEmptySlotSpawnsTheFirstRecord) {
    g_enemy_lifetime = 5;
    EventAssembler a;
    const Label r = enemy_record(a, 0.0f, 0);
    const Label at = a.here();
    a.raw({ 96, u32(-1), 1, 10, 6, 1 });   // weight 1: slots 1..9 empty
    a.rawRef(r);
    a.raw({ event_list_end });
    a.halt();
    place(a);
    event_cmd_wave_start(sized(a.addressOf(at)));
    ASSERT_NE(the_wave(), nullptr);
    for (u32 f = 0; f < 600 && the_wave()->state == wave_state_run; ++f) frame();
    EXPECT_EQ(the_wave()->spawned, 6);
    EXPECT_EQ(g_enemies.made_frames.size(), 6u) << "every turn made an enemy";
}

// ---- The operand list.
TEST(WaveRead, RefusesListsPastTenSlotsAndRecordsOutsideTheData) {
    EventAssembler a;
    const Label r = enemy_record(a, 0.0f, 0);
    a.halt();
    std::vector<u8> bytes = a.bytes();
    event_tables_reset();
    ASSERT_EQ(event_tables_place_stage(kStageFile, bytes.data(), u32(bytes.size())), 1u);
    const u32 rec = a.addressOf(r);
    const u32 end = event_list_end;

    struct ReadCase {
        const char* what;
        std::vector<u32> words;
        u32 ok;
        std::vector<u8> weights;
    };
    const ReadCase cases[] = {
        { "weights 4, 3, 3", { 96, 0, 60, 3, 5, 4, rec, 3, rec, 3, rec, end }, 1, { 0, 0, 0, 0, 1, 1, 1, 2, 2, 2 } },
        { "weights short of ten leave slots empty", { 96, 0, 60, 3, 5, 2, rec, end }, 1,
          { 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF } },
        { "no pairs", { 96, 0, 60, 3, 5, end }, 1, std::vector<u8>(10, 0xFF) },
        { "a negative count is none", { 96, 0, 60, 3, 0xFFFFFFFFu, 10, rec, end }, 1, std::vector<u8>(10, 0) },
        { "weights past ten", { 96, 0, 60, 3, 5, 6, rec, 5, rec, end }, 0, {} },
        { "a weight that wraps", { 96, 0, 60, 3, 5, 1, rec, 0xFFFFFFF0u, rec, end }, 0, {} },
        { "eleven pairs", { 96, 0, 60, 3, 5, 1, rec, 1, rec, 1, rec, 1, rec, 1, rec, 1, rec, 1, rec, 1, rec, 1, rec, 1, rec, 0, rec, end },
          0, {} },
        { "a record outside the data", { 96, 0, 60, 3, 5, 10, 0x0CEFFF00u, end }, 0, {} },
        { "a record that is no address", { 96, 0, 60, 3, 5, 10, 1234, end }, 0, {} },
        { "no end", { 96, 0, 60, 3, 5, 10, rec }, 0, {} },
        { "cut short", { 96, 0, 60 }, 0, {} },
    };
    for (const ReadCase& c : cases) {
        wave_setup s;
        EXPECT_EQ(wave_read(c.words.data(), u32(c.words.size()), &s), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(std::vector<u8>(s.weights, s.weights + 10), c.weights) << c.what;
            EXPECT_GE(s.count, 0) << c.what;
        }
    }
    event_tables_reset();
}

TEST_F(Wave, ARefusedCommandStartsNothing) {
    EventAssembler a;
    const Label r = enemy_record(a, 0.0f, 0);
    const Label at = a.here();
    a.raw({ 96, 0, 60, 3, 5, 11 });
    a.rawRef(r);
    a.raw({ event_list_end });
    a.halt();
    place(a);
    event_cmd_wave_start(sized(a.addressOf(at)));
    EXPECT_EQ(the_wave(), nullptr);
    EXPECT_EQ(g_enemy_count, 0u);
    EXPECT_EQ(g_wave_clean, 0u);
    EXPECT_NE(g_trace.find("more than 10 slots"), std::string::npos) << g_trace;
}

TEST(WaveInterval, FollowsTheTypingLevelInFours) {
    const s32 expected[16] = { 90, 90, 90, 90, 70, 70, 70, 70, 50, 50, 50, 50, 30, 30, 30, 30 };
    for (s32 level = 0; level < 16; ++level) EXPECT_EQ(wave_interval_for_level(level), expected[level]) << level;
    EXPECT_EQ(wave_interval_for_level(-3), 90);
    EXPECT_EQ(wave_interval_for_level(40), 30);
}

}  // namespace
