// Stage 1's second boss encounter played headless over the pack the build wrote. In story play
// the lake's defeat leads to the marsh (area 37, with the lake's flags still up), where special enemy A bursts out of the water
// (it was placed hidden), fights, dives off the back and wades away under the camera's eye,
// comes back out at a side, dives twice more with the camera flying over the water and leaps
// back in, and falls into the water at its last word: the counts come back to none once each,
// the body is taken away on the end path and the tally ends the stage. Entered alone (as VS Boss
// starts it, every flag down), the enemy waits hidden for the script's flag 95 and shows itself
// only then; left alone, it strikes until the last life is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "../../../tools/content/marsh_arena_content.h"
#include "../../../tools/content/stage_scripts/stage_01_marsh_paths.h"
#include "actor_record.h"
#include "camera_slots.h"
#include "enemy_a.h"
#include "enemy_a_run.h"
#include "event_script.h"
#include "model_state.h"
#include "game_runner.h"
#include "typing_player.h"
#include "stage_play.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "typing_records.h"
#include "task_search.h"
#include "word_typing.h"
#include "zombie.h"

namespace {

using game_runner::Runner;
using game_runner::the_enemy_a;

constexpr u32 kMarshArea = 37;

u32 state_of_enemy() {
    actor* a = the_enemy_a();
    const enemy_a_block* b = a ? enemy_a_block_of(a) : nullptr;
    return b ? b->cur_state : 255u;
}

// Types the enemy's word whenever it can be typed until `done`, the cap or the last life, and the
// words of the stragglers that come along the spit while it is away.
template <typename Done>
u32 type_until(Runner& r, Done done, u32 frames) {
    u32 words = 0;
    const u32 cap = r.frame() + frames;
    while (!done() && r.frame() < cap && g_players[0].lives > 0)
        if (!game_runner::type_straggler_word(r)) words += game_runner::type_enemy_a_word(r);
    return words;
}

// The lake's fight leaves event flags 9, 10 and 17 up (stage 1's boss test plays it to the hand
// over to area 37): the run enters the marsh with them raised as the lake leaves them.
TEST(Stage1Marsh, MetAgainAfterTheLakeItIsTypedToItsDefeatAndTheTallyEndsTheStage) {
    Runner r;
    ASSERT_TRUE(r.start(43));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_at_stage(1, kMarshArea)) << "area " << g_area;
    ASSERT_EQ(the_enemy_a(), nullptr) << "placed only once someone plays";
    for (u32 f : { 9u, 10u, 17u }) g_event_flags[f] = 1;

    // From here on: each count once down to none and never below, the states it passed through.
    s32 lowest = 0, last_count = -1;
    u32 drops = 0, made = 0;
    bool seen[enemy_a_state_count] = {};
    const actor* last = nullptr;
    std::set<u32> stragglers;   // by task serial
    r.watch("marsh", [&] {
        lowest = std::min({ lowest, s32(g_enemy_count), s32(g_enemy_count_b) });
        if (last_count > 0 && s32(g_enemy_count) < last_count) drops += u32(last_count - s32(g_enemy_count));
        last_count = s32(g_enemy_count);
        for (actor* z : game_runner::live_tasks<actor>(zombie_update)) stragglers.insert(z->task.serial);
        const actor* a = the_enemy_a();
        if (a && a != last) ++made;
        last = a;
        if (state_of_enemy() < u32(enemy_a_state_count)) seen[state_of_enemy()] = true;
        return s64(lowest);
    });
    ASSERT_TRUE(r.run_until([] { return the_enemy_a() != nullptr; }, 600)) << "no enemy at the marsh";
    EXPECT_TRUE(stage_chapter_reached(1)) << "area 37 keeps the first chapter's boss record";
    const actor* a = the_enemy_a();
    EXPECT_NEAR(a->pos[0], wqcontent::kMarshX, 1.0f);
    EXPECT_NEAR(a->pos[2], wqcontent::kMarshEnemyZ, 1.0f);
    ASSERT_TRUE(r.run_until([] { return g_boss_fight != 0 && state_of_enemy() == 5; }, 1500)) << "the fight never started";

    const u32 words = type_until(r, [] { return state_of_enemy() >= 19 && state_of_enemy() < 21; }, 30000);
    ASSERT_EQ(state_of_enemy(), 19u) << "not in the second defeat after " << words << " words; lives " << g_players[0].lives;
    EXPECT_GE(words, 9u) << "270 hit points, 30 a word";
    for (u32 s : { 11u, 13u, 14u, 15u })
        EXPECT_TRUE(seen[s]) << "state " << s << ": it dives, wades away, comes back at a side and leaps back in";
    for (u32 f : { 11u, 12u, 13u, 14u, 15u, 16u }) EXPECT_TRUE(g_event_flags[f]) << "flag " << f;
    EXPECT_EQ(g_camera_override, 0u) << "the fly-bys hand the camera back";
    EXPECT_EQ(g_enemy_count_b, 0u);

    ASSERT_TRUE(r.run_until([] { return g_enemy_count == 0; }, 1200)) << "it never left the count";
    EXPECT_EQ(g_boss_fight, 0u) << "the defeat ends the boss fight";
    ASSERT_TRUE(r.run_until([] { return the_enemy_a() == nullptr; }, 900)) << "the body was never taken away";
    EXPECT_EQ(g_camera_path_id, wqcontent::kMarshEndPath);
    EXPECT_GT(stragglers.size(), 0u) << "no stragglers while it was away";
    EXPECT_EQ(drops, 1u + stragglers.size()) << "the enemy and each straggler left the count once";
    EXPECT_EQ(made, 1u) << "one enemy at the marsh";
    for (u32 f = r.frame() + 60; f < r.frame() + 3000; f += 60) r.press(f, game_runner::scan_enter);   // through the tally
    ASSERT_TRUE(r.run_until([] { return g_stage_end == 1; }, 3000)) << "the stage never ended";
    EXPECT_EQ(lowest, 0) << "no count below none";
    EXPECT_TRUE(r.lines_with("event script halted").empty());
    EXPECT_TRUE(r.lines_with("enemy A:").empty()) << r.lines_with("enemy A:").front();
}

bool leaping() {
    const u32 s = state_of_enemy();
    return s == 9 || s == 12 || s == 14;
}

// In the later phases its word is on only while it leaps. During a leap the word takes keys or
// shows closed, and a key at a closed word is a miss: a player always sees why a key did not
// count. Earlier words are typed as they open, to bring the fight to its leaps.
TEST(Stage1Marsh, DuringItsLeapsItsWordTakesKeysOrShowsClosedAndAKeyAtItIsAMiss) {
    Runner r;
    ASSERT_TRUE(r.start(43));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_at_stage(1, kMarshArea)) << "area " << g_area;
    for (u32 f : { 9u, 10u, 17u }) g_event_flags[f] = 1;
    game_runner::enemy_a_panel_watch panel;
    r.watch("panel", [&] {
        panel.update();
        return s64(panel.view);
    });
    ASSERT_TRUE(r.run_until([] { return the_enemy_a() != nullptr; }, 600)) << "no enemy at the marsh";
    ASSERT_TRUE(r.run_until([] { return g_boss_fight != 0 && state_of_enemy() == 5; }, 1500)) << "the fight never started";

    using game_runner::panel_view;
    u32 closed = 0, open = 0, leaps_seen = 0;
    bool was_leaping = false;
    const u32 cap = r.frame() + 30000;
    while (r.frame() < cap && g_players[0].lives > 0 && state_of_enemy() < 18 && (closed == 0 || open == 0)) {
        if (leaping() && !was_leaping) ++leaps_seen;
        was_leaping = leaping();
        const bool shown = panel.view == panel_view::closed || panel.view == panel_view::open;
        if (!(leaping() && shown && g_target_player_lock[0] == -1)) {
            if (!game_runner::type_straggler_word(r)) game_runner::type_enemy_a_word(r);
            continue;
        }
        const panel_view view = panel.view;
        const std::string word = panel.word;
        const game_runner::key_outcome o = game_runner::press_at_enemy_a_word(r, word);
        if (view == panel_view::closed) {
            ++closed;
            EXPECT_TRUE(o.missed) << "a key at the closed word " << word << " in a leap left no trace";
            EXPECT_FALSE(o.taken);
        } else {
            ++open;
            EXPECT_TRUE(o.taken) << "the open word " << word << " in a leap took no key";
            EXPECT_FALSE(o.missed);
            for (size_t k = 1; k < word.size() && g_target_player_lock[0] != -1; ++k)
                r.run(r.type(word.substr(k, 1), r.frame() + 1, 4) - r.frame());
        }
        // The next look waits for the next leap.
        ASSERT_TRUE(r.run_until([] { return !leaping(); }, 900)) << "a leap that never ends";
    }
    EXPECT_GT(leaps_seen, 0u) << "it never leapt";
    EXPECT_GT(closed + open, 0u) << "no word shown during " << leaps_seen << " leaps";
    EXPECT_EQ(panel.silent_changes, 0u) << "its panel changed word with no word finished";
}

TEST(Stage1Marsh, EnteredAloneItWaitsHiddenForItsFlagThenStrikesUntilTheLastLifeIsGone) {
    Runner r;
    ASSERT_TRUE(r.start(47));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_at_stage(1, kMarshArea)) << "area " << g_area;
    ASSERT_TRUE(r.run_until([] { return the_enemy_a() != nullptr; }, 600)) << "no enemy came";
    r.run(2);
    EXPECT_EQ(g_event_flags[95], 0u);
    EXPECT_FALSE(the_enemy_a()->model.model_flags & model_flag_draw_bones) << "hidden under the water";
    ASSERT_TRUE(r.run_until([] { return g_event_flags[95] != 0; }, 600)) << "the script never called it out";
    EXPECT_EQ(g_event_flags[9], 0u) << "not shown before it has risen";
    ASSERT_TRUE(r.run_until([] { return g_event_flags[9] != 0; }, 900)) << "it never showed itself";
    EXPECT_TRUE(the_enemy_a()->model.model_flags & model_flag_draw_bones);
    ASSERT_TRUE(r.run_until([] { return g_event_flags[10] != 0; }, 1500)) << "the fight never started";
    ASSERT_TRUE(r.run_until([] { return g_players[0].lives == 0; }, 20000)) << "lives left " << g_players[0].lives;
    EXPECT_FALSE(g_event_flags[17]) << "it was never defeated";
    EXPECT_NE(the_enemy_a(), nullptr);
}

} // namespace
