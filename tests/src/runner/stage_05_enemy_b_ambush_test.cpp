// Stage 5's alley way to special enemy B played headless over the pack the build wrote, entered
// at its square as a mid-stage start does. In Arcade the enemy starts with its corner dash and
// charges a player; in Standard it starts with a volley of projectiles; either way it goes on to
// circle the eye with its word, is typed down, falls, leaves the counts once and the stage ends
// with the tally. The van in the square (a static gimmick) stands through it all and holds its
// word-target entry until the stage ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "../../../tools/content/stage_scripts/stage_05_enemy_b_ambush.h"
#include "actor_record.h"
#include "enemy_b.h"
#include "game_runner.h"
#include "game_state.h"
#include "gimmicks.h"
#include "player_records.h"
#include "stage_play.h"
#include "stage_services.h"
#include "task_search.h"
#include "task_tree.h"
#include "word_typing.h"

namespace {

using game_runner::Runner;
namespace amb = wqcontent::stage05ambush;
namespace b = wqcontent::stage05b;

struct AmbushCase {
    const char* mode;
    u32 game_mode;
    s16 first_state;
    s16 next_state;          // the state its opening leads into
};
const AmbushCase kAmbushCases[] = {
    { "Arcade", 0, enemy_b_corner_dash, enemy_b_charge },
    { "Standard", amb::kStandardMode, enemy_b_volley, enemy_b_circle },
};

TEST(Stage5EnemyBAmbush, ItFallsOnThePlayersWithoutItsShowIsTypedDownAndTheStageEnds) {
    for (const AmbushCase& c : kAmbushCases) {
        SCOPED_TRACE(c.mode);
        Runner r;
        ASSERT_TRUE(r.start(81));
        ASSERT_TRUE(r.boot_to_mode_select());
        ASSERT_TRUE(r.enter_story_at_stage(amb::kStage, amb::kArea)) << "area " << g_area;
        g_game_mode = c.game_mode;   // the area's script reads the mode when the enemy comes

        std::vector<s16> states;     // the boss's states in the order it took them
        u32 shots = 0, van_frames = 0, frames = 0, drops = 0, rises = 0;
        s32 last = s32(g_enemy_count);
        bool show_flag = false;
        r.watch("ambush", [&] {
            const actor* boss = game_runner::find_live_task(enemy_b_update);
            if (boss && (states.empty() || states.back() != boss->state)) states.push_back(boss->state);
            if (boss && boss->state != enemy_b_dying && game_runner::find_live_task(enemy_b_shot_update)) ++shots;
            ++frames;
            van_frames += game_runner::find_live_task(gimmick_static_run) != nullptr;
            show_flag |= g_event_flags[b::kShowFlag] != 0;
            const s32 now = s32(g_enemy_count);
            if (!g_event_flags[b::kGoneFlag]) {   // the tally after it counts for itself
                rises += now > last ? u32(now - last) : 0;
                drops += now < last ? u32(last - now) : 0;
            }
            last = now;
            return s64(now);
        });
        ASSERT_TRUE(r.run_until([] { return game_runner::find_live_task(enemy_b_update) != nullptr; }, 600)) << "enemy B never came";
        const u32 cap = r.frame() + 30000;
        while (!g_event_flags[b::kBeatenFlag] && r.frame() < cap && g_players[0].lives > 0) game_runner::type_open_word(r);
        ASSERT_TRUE(g_event_flags[b::kBeatenFlag]) << "not beaten; lives " << g_players[0].lives;
        ASSERT_TRUE(r.run_until([] { return g_event_flags[b::kGoneFlag] != 0; }, 1200)) << "it never left";
        EXPECT_EQ(g_enemy_count, 0u);
        EXPECT_EQ(g_enemy_count_b, 0u);
        ASSERT_TRUE(r.run_until([] { return game_runner::find_live_task(enemy_b_update) == nullptr; }, 60));

        ASSERT_GE(states.size(), 2u);
        EXPECT_EQ(states[0], c.first_state) << "it opens with its own move";
        // A word typed during the opening (the fight is in the players' view from its start) makes
        // it flinch first.
        const auto next = std::find_if(states.begin() + 1, states.end(), [](s16 s) { return s != enemy_b_flinch; });
        ASSERT_NE(next, states.end());
        EXPECT_EQ(*next, c.next_state);
        EXPECT_NE(std::find(states.begin(), states.end(), enemy_b_circle), states.end()) << "it circled with its word";
        EXPECT_EQ(std::count(states.begin(), states.end(), enemy_b_intro), 0) << "no show";
        EXPECT_FALSE(show_flag);
        if (c.first_state == enemy_b_volley) EXPECT_GT(shots, 0u) << "its volley flew";
        EXPECT_EQ(rises, 1u);
        EXPECT_EQ(drops, 1u) << "it left the counts once";
        EXPECT_EQ(van_frames, frames) << "the van stood all along";

        // The tally's screens step on with Enter; the stage ends and the van with it.
        const u32 tally_cap = r.frame() + 3000;
        while (g_stage == amb::kStage && !g_stage_end && r.frame() < tally_cap) {
            r.press(r.frame() + 1, game_runner::scan_enter);
            r.run(20);
        }
        EXPECT_TRUE(g_stage_end || g_stage != amb::kStage) << "the stage never ended";
        r.run(120);
        EXPECT_EQ(game_runner::find_live_task(gimmick_static_run), nullptr) << "the van outlived its stage";
        EXPECT_TRUE(r.lines_with("event script halted").empty()) << r.lines_with("event script halted").front();
        for (const char* fault : { "enemy B", "gimmick:", "is missing", "cannot be read", "has no entry", "does not rise" })
            EXPECT_TRUE(r.lines_with(fault).empty()) << r.lines_with(fault).front();
    }
}

} // namespace
