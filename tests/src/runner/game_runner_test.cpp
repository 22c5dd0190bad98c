// The whole game run headless over the generated pack: the boot to the mode select, Enter into
// the story's first stage with its figure and word, Esc back through the title; a word typed by
// the key script scores; one seed with one script gives one trace; and a picture that no group
// of the pack holds fails the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "event_tables.h"
#include "game_runner.h"
#include "picture_content.h"
#include "picture_groups.h"
#include "player_records.h"
#include "sprites.h"
#include "stage_play.h"
#include "task_tree.h"

namespace {

using game_runner::Runner;

// The romaji of the figure's word from its trace line "stage word N: romaji".
std::string word_of(const std::string& line) {
    const size_t colon = line.find(": ");
    return colon == std::string::npos ? std::string() : line.substr(colon + 2);
}

bool tree_running() {
    const task_header* root = task_get_root();
    return root->first_pre || root->first_child;
}

// The stand-in figure and its word show on a stage that has no script. Stage 0 has one now
// (stage_00_run_test plays it), so these tests of typing, scoring and the way back take its
// entry out of the loaded common table, until a zombie's word can be typed in their place.
void without_stage0_script() {
    u32* entry = event_words_at(event_common_address, 1);
    ASSERT_NE(entry, nullptr);
    *entry = 0;
}

// Boots, then Enter on the mode select's first entry (the story): the stage runs with its word.
// Returns the word's trace line. These runs meet the placeholder on purpose.
std::string boot_into_stage(Runner& r) {
    r.allow_missing_script();
    EXPECT_TRUE(r.boot_to_mode_select()) << "no mode select after the splash";
    without_stage0_script();
    EXPECT_TRUE(r.enter_story_stage()) << "Enter did not start the stage";
    std::string line;
    EXPECT_TRUE(r.run_until_line("stage word 1: ", 300, &line)) << "the figure never showed its word";
    return line;
}

TEST(GameRunner, EnterOnTheStoryEntryPlaysStage0AndEscGoesBack) {
    Runner r;
    ASSERT_TRUE(r.start(1));
    ASSERT_TRUE(r.boot_to_mode_select());
    r.run(2);
    EXPECT_EQ(g_scene_state, 1u) << "the mode select's drum";
    const std::string line = boot_into_stage(r);
    EXPECT_EQ(g_game_mode, 0u);
    EXPECT_EQ(g_stage, 0u);
    EXPECT_EQ(g_area, 0u);
    EXPECT_TRUE(tree_running()) << "the stage tree";
    EXPECT_FALSE(word_of(line).empty());
    u32 draws = 0;
    for (const std::string& call : r.last_draws()) draws += call.rfind("draw(", 0) == 0 ? 1 : 0;
    EXPECT_GT(draws, 10u) << "the figure and its panel are drawn";

    // The way back passes the title, which shows its logo at once; Enter there goes on.
    r.press(r.frame(), game_runner::scan_escape);
    EXPECT_TRUE(r.run_until([] { return g_scene == scene_title && g_scene_timer > 830; }, 60));
    r.press(r.frame(), game_runner::scan_enter);
    EXPECT_TRUE(r.run_until([] { return g_scene == scene_mode_select; }, 30));
    EXPECT_EQ(g_players[0].state, 9) << "nobody plays on the mode select";
}

TEST(GameRunner, TypingTheFiguresWordScoresIt) {
    Runner r;
    ASSERT_TRUE(r.start(7));
    r.watch("score", [] { return s64(g_players[0].score); });
    r.watch("keys", [] { return s64(g_players[0].keys); });
    const std::string word = word_of(boot_into_stage(r));
    ASSERT_FALSE(word.empty());
    ASSERT_TRUE(r.run_until_line("stage word 1 panel:", 120)) << "the panel settles";
    const u32 score_before = g_players[0].score;

    const u32 end = r.type(word, r.frame() + 2);
    ASSERT_TRUE(r.run_until([&] { return r.frame() >= end && !r.lines_with("stage word 1 graded:").empty(); }, end + 60))
        << "the word was not finished";
    EXPECT_EQ(r.lines_with("stage key typed:").size(), word.size()) << "every key was right";
    EXPECT_TRUE(r.lines_with("stage key miss").empty());
    EXPECT_EQ(g_players[0].keys, word.size());
    EXPECT_GT(g_players[0].score, score_before);
    // The trace's own score column rose with it.
    EXPECT_GT(r.records().back().counters.at(0), s64(score_before));
}

// Boot, stage, a wrong key and the word typed, its grade shown: the whole record, frame by
// frame.
std::string scripted_run(u32 seed) {
    Runner r;
    if (!r.start(seed)) return "";
    r.digest_draws();
    r.watch("score", [] { return s64(g_players[0].score); });
    const std::string word = word_of(boot_into_stage(r));
    r.type("q" + word, r.frame() + 30, 4);
    r.run(240);
    return r.trace_text();
}

// The first line where two traces part, for a readable failure.
std::string first_difference(const std::string& a, const std::string& b) {
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    const size_t start = a.rfind('\n', at) == std::string::npos ? 0 : a.rfind('\n', at) + 1;
    return "first:  " + a.substr(start, a.find('\n', start) - start) + "\nsecond: " +
           b.substr(start, b.find('\n', start) - start);
}

// Each run in a process of its own, as the game starts: nothing the first run left behind
// reaches the second.
TEST(GameRunner, OneSeedGivesOneTrace) {
    const std::string first = game_runner::in_child_process([] { return scripted_run(99); });
    const std::string second = game_runner::in_child_process([] { return scripted_run(99); });
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == second) << first_difference(first, second);
    const std::string other = game_runner::in_child_process([] { return scripted_run(100); });
    EXPECT_FALSE(other == first) << "the seed does not reach the trace";
}

std::string g_refused;   // what the session below reported

// The first picture id that no group of the pack holds.
constexpr u32 picture_of_no_group() {
    u32 id = 0;
    while (id + 1 < picture_id_count && picture_table.group[id] != picture_no_group) ++id;
    return id;
}

TEST(GameRunner, APictureThatNoGroupHoldsIsRefusedOnceWithItsId) {
    constexpr u32 nowhere = picture_of_no_group();
    static_assert(picture_table.group[nowhere] == picture_no_group);
    g_refused.clear();
    game_runner::Session s([](const std::string& what) { g_refused += what + "\n"; });
    ASSERT_TRUE(s.start(5, { WQ_GAME_FOLDER }));
    ASSERT_TRUE(s.boot_to_mode_select());
    EXPECT_EQ(g_refused, "") << "the splash and the mode select draw pictures of the pack";
    sprite_draw(picture_credit_digit0, 320.0f, 240.0f, 0.5f, 1.0f, 1.0f, 0, 10);
    EXPECT_EQ(g_refused, "");
    for (u32 i = 0; i < 2; ++i) sprite_draw(nowhere, 320.0f, 240.0f, 0.5f, 1.0f, 1.0f, 0, 10);
    // Once, with its id and why.
    EXPECT_EQ(g_refused.rfind("picture " + std::to_string(nowhere) + " is drawn (scene 4/", 0), 0u) << g_refused;
    EXPECT_NE(g_refused.find("no picture group of the pack holds it\n"), std::string::npos) << g_refused;
    EXPECT_EQ(std::count(g_refused.begin(), g_refused.end(), '\n'), 1) << g_refused;
}

TEST(GameRunner, APictureDrawnWhileItsGroupIsNotLoadedIsRefused) {
    constexpr s32 banner_plate = 2817;   // the caption banner's, of a group the mode select never loads
    u32 group = 0;
    ASSERT_TRUE(picture_lookup_id(banner_plate, &group, nullptr));
    g_refused.clear();
    game_runner::Session s([](const std::string& what) { g_refused += what + "\n"; });
    ASSERT_TRUE(s.start(5, { WQ_GAME_FOLDER }));
    ASSERT_TRUE(s.boot_to_mode_select());
    s.run(2);
    ASSERT_NE(picture_group_state(group), picture_group_loaded);
    sprite_draw(banner_plate, 320.0f, 240.0f, 0.5f, 1.0f, 1.0f, 0, 10);
    EXPECT_NE(g_refused.find("picture 2817 is drawn"), std::string::npos) << g_refused;
    EXPECT_NE(g_refused.find("its group " + std::to_string(group) + " is not loaded"), std::string::npos) << g_refused;
}

// A run that lands where the pack has no script fails, once, with the placeholder's line: no
// entry a player reaches may lead there.
TEST(GameRunner, ARunThatMeetsThePlaceholderFailsOnceWithItsLine) {
    g_refused.clear();
    game_runner::Session s([](const std::string& what) { g_refused += what + "\n"; });
    ASSERT_TRUE(s.start(5, { WQ_GAME_FOLDER }));
    ASSERT_TRUE(s.boot_to_mode_select());
    EXPECT_EQ(g_refused, "");
    without_stage0_script();
    ASSERT_TRUE(s.enter_story_stage());
    s.run(30);
    EXPECT_EQ(g_refused.rfind("the run met a place without a script (scene 6/", 0), 0u) << g_refused;
    EXPECT_NE(g_refused.find("stage 0 area 0 section 0 has no script"), std::string::npos) << g_refused;
    EXPECT_EQ(std::count(g_refused.begin(), g_refused.end(), '\n'), 1) << g_refused;
    EXPECT_EQ(s.lines_with("error: stage placeholder: stage 0 area 0").size(), 1u) << "the placeholder's own error line";
}

} // namespace
