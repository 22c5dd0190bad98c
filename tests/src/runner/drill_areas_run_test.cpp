// Stage 7's hundred, steady-hand, walkers and quick drills played headless from the drill menu
// over the pack the build wrote, each to its result: each area's own rule seen while it plays,
// the play ended by what ends it, the grade and ranking of what it measured.
#include <gtest/gtest.h>

#include <string>

#include "drill_area_rules.h"
#include "drill_entry.h"
#include "drill_grading.h"
#include "drill_mode.h"
#include "drill_tables.h"
#include "game_runner.h"
#include "game_state.h"
#include "minigame_hub.h"
#include "minigame_pictures.h"
#include "picture_watch.h"
#include "player_records.h"
#include "rank_layout.h"
#include "stage_services.h"
#include "word_source.h"
#include "word_typing.h"
#include "zombie_content.h"

namespace {

using game_runner::Runner;
using namespace drill_entry;

const player_record& player() { return g_players[0]; }

void enter(Runner& r, u32 area) {
    to_menu(r);
    if (testing::Test::HasFatalFailure()) return;
    start_drill(r, position_of_area(area));
    if (testing::Test::HasFatalFailure()) return;
    ASSERT_EQ(g_area, area);
}

// Types open words until `words` are done (or a cap of frames passes).
void type_words(Runner& r, u32 words) {
    for (u32 n = 0; player().awards[0] < words && !g_event_flags[minigame_flag_quit] && n < 3000; ++n)
        game_runner::type_open_word(r);
    ASSERT_GE(player().awards[0], words) << "words typed";
}

// No more typing: the zombies come on until one strikes, which ends the play.
void wait_for_the_hit(Runner& r) {
    ASSERT_TRUE(r.run_until([] { return g_event_flags[minigame_flag_quit] != 0; }, 4000)) << "no zombie struck";
    EXPECT_NE(player().hits_taken, 0);
}

drill_play kept() {
    drill_play p{};
    p.d = drill_defeats(g_area, player());
    p.play_frames = g_drill.play_frames;
    p.outcome = g_round_outcome;
    for (u32 k = 0; k < 4; ++k) p.awards[k] = player().awards[k];
    return p;
}

void to_result(Runner& r) {
    ASSERT_TRUE(r.run_until([] { return at(drill_result_step); }, 900)) << "no result screen";
    for (const char* fault : { "cannot be read", "is missing", "has no entry", "halted", "drill" })
        EXPECT_TRUE(r.lines_with(fault).empty()) << r.lines_with(fault)[0];
}

TEST(DrillAreasRun, TheHundredFollowsTheWordsAndIsLostUnrankedOnAHit) {
    Runner r;
    enter(r, 3);
    if (HasFatalFailure()) return;
    const rank_record rows_before = *drill_rank_record(12);
    type_words(r, 3);
    if (HasFatalFailure()) return;
    r.run(2);   // the rule reads the words a frame later
    EXPECT_EQ(player().progress, player().awards[0]) << "the first phase counts the words";
    EXPECT_EQ(g_drill.phase, 0);
    wait_for_the_hit(r);
    if (HasFatalFailure()) return;
    to_result(r);
    EXPECT_EQ(g_round_outcome, 1) << "a hit loses the hundred";
    EXPECT_EQ(g_drill.grade, 4) << "whatever the time";
    EXPECT_EQ(g_drill.rank, drill_not_ranked);
    const rank_record* rec = drill_rank_record(12);
    for (u32 i = 0; i < rank_record_rows; ++i) EXPECT_EQ(rec->rows[i].value, rows_before.rows[i].value) << i;
    EXPECT_EQ(rec->history[0], 4);
}

TEST(DrillAreasRun, TheSteadyHandEndsOnAKeyThatMissesTheLockedWord) {
    Runner r;
    to_menu(r);
    if (HasFatalFailure()) return;
    picture_watch::Watch pictures;   // the menu, the intro, the play and the result
    start_drill(r, position_of_area(13));
    if (HasFatalFailure()) return;
    type_words(r, 2);
    if (HasFatalFailure()) return;
    std::string word;
    ASSERT_TRUE(r.run_until([&word] { return !(word = game_runner::typable_word(game_runner::word_closed)).empty(); }, 600));
    r.run(r.type(word.substr(0, 1), r.frame() + 1, 4) - r.frame());
    ASSERT_GE(g_target_player_lock[0], 0) << "the first key locks the word";
    const char wrong = word.size() > 1 && word[1] == 'q' ? 'x' : 'q';
    r.run(r.type(std::string(1, wrong), r.frame() + 1, 4) - r.frame());
    ASSERT_TRUE(r.run_until([] { return g_event_flags[minigame_flag_quit] != 0; }, 10)) << "the stray key did not end it";
    EXPECT_EQ(player().hits_taken, 0) << "ended by the key, not by a hit";
    to_result(r);
    const drill_result expected = drill_grade(13, kept());
    EXPECT_EQ(g_drill.value, player().awards[0]);
    EXPECT_EQ(g_drill.grade, expected.grade);
    r.run(30);
    EXPECT_EQ(pictures.faults(), "");
}

// Nobody types: of the two stooped zombies one strikes, which ends the play, while the other
// stands close (state 2), kept from striking by the first one's claim on the player. Once the
// play is graded it turns to the player and strikes too (state 3).
TEST(DrillAreasRun, TheSteadyHandsStoopedZombieStandingCloseStrikesOnceThePlayIsOver) {
    Runner r;
    enter(r, 13);
    if (HasFatalFailure()) return;
    const auto stooped = [](s32 state) {
        for (actor* t : g_target_table)
            if (t && (t->flags & actor_alive) && actor_kind(*t) == zombie_kind6 && t->state == state) return t;
        return static_cast<actor*>(nullptr);
    };
    actor* standing = nullptr;
    ASSERT_TRUE(r.run_until([&] { return stooped(3) && (standing = stooped(2)) != nullptr; }, 2000))
        << "no stooped zombie stood close while the other struck";
    ASSERT_TRUE(r.run_until([] { return g_event_flags[minigame_flag_quit] != 0; }, 600)) << "the strike did not end it";
    // Through the grading it stands; the first frame of the after-wait sends it.
    for (u32 n = 0; n < 60 && !at(drill_after_step); ++n) {
        ASSERT_EQ(standing->state, 2) << "it struck before the play was graded";
        r.run(1);
    }
    ASSERT_TRUE(at(drill_after_step));
    r.run(1);
    EXPECT_EQ(standing->state, 3) << "the play over, it strikes";
    to_result(r);
}

TEST(DrillAreasRun, TheWalkersCountDownWithTheirWordsHeldThenComeOn) {
    Runner r;
    enter(r, 21);
    if (HasFatalFailure()) return;
    picture_watch::Watch pictures;
    const auto walker = [] {
        for (const actor* t : g_target_table)
            if (t && (t->flags & actor_alive) && t->state == 14) return t;
        return static_cast<const actor*>(nullptr);
    };
    ASSERT_TRUE(r.run_until([&] { return walker() != nullptr; }, 120)) << "no walker";
    r.run(2);
    ASSERT_NE(walker(), nullptr);
    EXPECT_NE(walker()->word_class & word_class_not_typeable, 0u) << "its word is held while it counts";
    EXPECT_EQ(g_word_index, drill_area21_source(0)) << "the word set chosen at the wait's start";
    EXPECT_TRUE(pictures.drawn(minigame_picture_time_digit0 + 3));
    ASSERT_TRUE(r.run_until([&] { return walker() == nullptr; }, 240)) << "the walk did not end";
    r.run(2);
    EXPECT_TRUE(pictures.drawn(minigame_picture_time_digit0 + 1));
    EXPECT_TRUE(pictures.drawn(minigame_picture_go)) << "the go after the count";
    for (u32 id : { minigame_picture_time_digit0 + 1u, minigame_picture_time_digit0 + 3u, u32(minigame_picture_go) })
        EXPECT_EQ(pictures.faults().find("picture " + std::to_string(id) + " "), std::string::npos) << pictures.faults();
    EXPECT_TRUE(game_runner::typable_word(game_runner::word_closed).size()) << "the words open when the walk ends";
    type_words(r, 2);
    if (HasFatalFailure()) return;
    wait_for_the_hit(r);
    if (HasFatalFailure()) return;
    to_result(r);
    const drill_play p = kept();
    EXPECT_EQ(g_drill.value, s32(p.awards[1] + p.awards[2]));
    EXPECT_EQ(g_drill.grade, drill_grade(21, p).grade);
}

// The line of area 1 counts a zombie for each word typed down, however many of its keys' shots
// struck it, and is graded on that count.
TEST(DrillAreasRun, TheLineCountsAWordAsOneDefeat) {
    Runner r;
    enter(r, 1);
    if (HasFatalFailure()) return;
    type_words(r, 4);
    if (HasFatalFailure()) return;
    EXPECT_GT(player().prop_shots, player().awards[0]) << "the keys' shots struck more often than words were done";
    wait_for_the_hit(r);
    if (HasFatalFailure()) return;
    to_result(r);
    EXPECT_EQ(g_drill.value, s32(player().awards[0])) << "graded on the words typed down";
    EXPECT_EQ(g_drill.grade, drill_grade(1, kept()).grade);
}

TEST(DrillAreasRun, TheQuickOnesCountDefeatsAsProgressAndEndOnAHit) {
    Runner r;
    enter(r, 23);
    if (HasFatalFailure()) return;
    rank_record rows_before = *drill_rank_record(11);
    ASSERT_TRUE(r.run_until([] { return g_word_index == drill_area23_source(0); }, 60)) << "the first word set";
    type_words(r, 4);
    if (HasFatalFailure()) return;
    EXPECT_GT(player().progress, 0u) << "frames with a defeat and no word held";
    wait_for_the_hit(r);
    if (HasFatalFailure()) return;
    to_result(r);
    EXPECT_EQ(g_drill.value, player().awards[0]);
    EXPECT_EQ(g_drill.grade, drill_grade(23, kept()).grade);
    EXPECT_EQ(g_drill.rank, drill_rank_insert(rows_before, 23, g_round_outcome, g_drill.value)) << "a larger count is better";
}

} // namespace

