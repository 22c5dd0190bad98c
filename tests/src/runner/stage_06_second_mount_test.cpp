// Story stage 6's ravine, played headless over the pack the build wrote: the run resumes at the
// second mounted boss's area. The giant (variant 1) stands on the ravine's floor, the boss
// (variant 2) flies down to its side and talks while two groups of zombies climb at the players,
// then it fights round the giant; typed down, it loses its first phase, the giant falls, and it
// dies in its attack runs, gives the view back, raises flag 0, and the stage goes on to the
// first boss passing by.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../../../tools/content/stage_scripts/stage_06_second_mount.h"
#include "actor_record.h"
#include "area_scenery.h"
#include "camera_paths.h"
#include "camera_slots.h"
#include "game_runner.h"
#include "game_state.h"
#include "giant.h"
#include "model_bank.h"
#include "mounted_boss.h"
#include "player_records.h"
#include "scenery_tables.h"
#include "stage_services.h"
#include "story_area_start.h"
#include "task_search.h"
#include "word_target.h"
#include "word_typing.h"
#include "zombie.h"

namespace {

using game_runner::Runner;
using game_runner::type_open_word;
namespace m = wqcontent::stage06second;

actor* the_boss() { return game_runner::find_live_task(mounted_boss_update_b); }
actor* the_giant() { return game_runner::find_live_task(giant_update); }
u32 zombies_alive() { return u32(game_runner::live_tasks(zombie_update).size()); }

std::string tail(const Runner& r) {
    const std::string& t = r.trace_text();
    return t.substr(t.size() > 3000 ? t.size() - 3000 : 0);
}

void expect_clean_trace(const Runner& r) {
    for (const char* fault : { "event script halted", "mounted boss", "giant", "is missing", "cannot be read", "has no entry",
                               "has no script", "placeholder" })
        EXPECT_TRUE(r.lines_with(fault).empty()) << r.lines_with(fault).front();
}

// The counts the script waits on: every rise and every fall seen, and the lowest.
struct CountSteps {
    u32 rises = 0, falls = 0;
    s32 lowest = 0;
    s64 last = 0;
    void see(u32 count) {
        const s64 now = s64(count);
        if (now > last) rises += u32(now - last);
        if (now < last) falls += u32(last - now);
        lowest = std::min(lowest, s32(count));
        last = now;
    }
};

void to_the_area(Runner& r, u32 seed) {
    ASSERT_TRUE(game_runner::start_story_at_area(r, seed, m::kStage, m::kArea));
    ASSERT_TRUE(r.run_until([] { return the_boss() != nullptr; }, 600)) << "the boss never came\n" << tail(r);
}

TEST(Stage6SecondMount, TheBossFliesDownBesideTheGiantAndTalksWhileZombiesClimbThenItFights) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(to_the_area(r, 81));
    actor* boss = the_boss();
    actor* giant = the_giant();
    ASSERT_NE(giant, nullptr) << "the boss spawned no giant";
    EXPECT_EQ(mounted_boss_companion(boss), giant);
    EXPECT_EQ(giant->variant, 1);
    EXPECT_EQ(g_area_scenery, s16(scenery_stage0_ravine));
    EXPECT_EQ(g_camera_path_id, m::kViewPath);
    EXPECT_NEAR(giant->pos[0], m::kGiantPlace[0], 0.01f);
    EXPECT_NEAR(giant->pos[1], m::kGround, 0.01f);
    EXPECT_NEAR(giant->pos[2], m::kGiantPlace[2], 0.01f);

    // Down to its place at the view's frame 445; the climbers come then.
    ASSERT_TRUE(r.run_until([] { return the_boss() && the_boss()->step >= 2; }, 400)) << tail(r);
    EXPECT_NEAR(the_boss()->pos[0], m::kTalkPlace[0], 1.0f);
    EXPECT_NEAR(the_boss()->pos[2], m::kTalkPlace[2], 1.0f);
    // Until the fight: the zombies typed as they come, the longest stretch with no word to type
    // measured, and the zombies' heights (they walk the ravine's floor).
    u32 idle = 0, longest_idle = 0, zombie_frames = 0, zombies_seen = 0, last_alive = 0;
    f32 zombie_low = 1e9f, zombie_high = -1e9f;
    bool boss_word_open = false;
    const u32 cap = r.frame() + 3000;
    while (r.frame() < cap && the_boss() && the_boss()->state == mounted_boss_entrance) {
        const std::string word = game_runner::typable_word(game_runner::word_closed);
        idle = word.empty() ? idle + 1 : 0;
        longest_idle = std::max(longest_idle, idle);
        const u32 alive = zombies_alive();
        if (alive > last_alive) zombies_seen += alive - last_alive;
        last_alive = alive;
        for (actor* z : game_runner::live_tasks<actor>(zombie_update)) {
            if (z->state != wqcontent::kStateApproach) continue;   // a felled one sinks as it falls
            ++zombie_frames;
            zombie_low = std::min(zombie_low, z->pos[1]);
            zombie_high = std::max(zombie_high, z->pos[1]);
        }
        const word_target* t = target_of_actor(the_boss());
        boss_word_open |= t && t->prompt.text_length > 0 && !game_runner::word_closed(the_boss());
        type_open_word(r);
    }
    ASSERT_TRUE(the_boss() && the_boss()->state == mounted_boss_fight) << "the fight never began\n" << tail(r);
    EXPECT_EQ(zombies_seen, m::kClimberCount);
    EXPECT_EQ(zombies_alive(), 0u) << "the climbers were all typed before the fight";
    EXPECT_GT(zombie_frames, 0u);
    EXPECT_NEAR(zombie_low, m::kGround, 1.5f) << "a climber stood below the ravine's floor";
    EXPECT_NEAR(zombie_high, m::kGround, 3.0f) << "a climber stood above the ravine's floor";
    EXPECT_LE(longest_idle, 480u) << "more than 8 s with nothing to type before the fight";
    EXPECT_FALSE(boss_word_open) << "the boss's word was open during its talk";
    EXPECT_EQ(the_boss()->hp, m::kFightHitPoints);
    EXPECT_EQ(giant->state, giant_state_combat);
    expect_clean_trace(r);
}

TEST(Stage6SecondMount, TypedDownTheGiantFallsTheBossDiesAndTheStageGoesOn) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(to_the_area(r, 83));
    CountSteps count, count_b;
    std::vector<s32> hp_seen;
    s32 giant_fell_at = -1, runs_from = -1;
    f32 remains_x = 0.0f;
    r.watch("boss", [&] {
        count.see(g_enemy_count);
        count_b.see(g_enemy_count_b);
        actor* b = the_boss();
        actor* g = the_giant();
        if (b && (hp_seen.empty() || hp_seen.back() != b->hp)) hp_seen.push_back(b->hp);
        if (b && b->state == mounted_boss_attack_runs && runs_from < 0) runs_from = b->hp;
        if (b && g && g->state == giant_state_dying && giant_fell_at < 0) giant_fell_at = b->hp;
        if (g && g->state == giant_state_remains) remains_x = g->pos[0];
        return s64(b ? b->hp : -1);
    });
    const u32 cap = r.frame() + 20000;
    while (r.frame() < cap && g_players[0].lives > 0 && !g_event_flags[m::kBeatenFlag]) type_open_word(r);
    ASSERT_EQ(g_event_flags[m::kBeatenFlag], 1) << "not beaten; hp " << (the_boss() ? the_boss()->hp : -1) << " lives "
                                                << g_players[0].lives << "\n" << tail(r);
    for (s32 hp : { 120, 80, 40, 0 })
        EXPECT_NE(std::find(hp_seen.begin(), hp_seen.end(), hp), hp_seen.end()) << "its hit points never stood at " << hp;
    EXPECT_EQ(runs_from, m::kPhaseHitPoints);
    EXPECT_EQ(giant_fell_at, s32(m::kGiantHitPoints));
    EXPECT_NEAR(remains_x, m::kGiantPlace[0], 60.0f) << "the giant's remains left the ravine";
    EXPECT_EQ(g_camera_override, 0u);
    // The end path ends both, and the stage goes on to the first boss passing by.
    ASSERT_TRUE(r.run_until([] { return the_boss() == nullptr && the_giant() == nullptr; }, 300)) << tail(r);
    ASSERT_TRUE(r.run_until([] { return g_area == 7; }, 600)) << "area " << g_area << "\n" << tail(r);
    EXPECT_EQ(g_enemy_count, 0u);
    EXPECT_EQ(g_enemy_count_b, 0u);
    EXPECT_EQ(count.lowest, 0) << "a count fell below none";
    EXPECT_EQ(count.rises, count.falls) << "g_enemy_count: each rise falls once";
    EXPECT_EQ(count_b.rises, count_b.falls) << "g_enemy_count_b: each rise falls once";
    EXPECT_GE(count_b.rises, 2u + m::kClimberCount) << "the boss, the giant and the climbers";
    expect_clean_trace(r);
}

}  // namespace
