// Story stage 4 played headless over the pack the build wrote: chosen on the stage select, its
// first area brings the large zombies in two waves (a brute walking in and a crawler blinking
// in; a crawler on the right-hand wall and one leaping down off the left-hand one), its second
// the tunnel's three (stage_04_tunnel_test.cpp). Typed down word by word, thrown arms included,
// every wave's counts come back to none and never drop below, the street's zombies follow and
// the stage clears. Left alone, the large zombies strike
// and the player loses lives.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "actor_record.h"
#include "event_script.h"
#include "game_runner.h"
#include "word_typing.h"
#include "large_zombie.h"
#include "stage_select.h"
#include "stage_services.h"
#include "typing_player.h"
#include "typing_records.h"
#include "word_target.h"

namespace {

using game_runner::Runner;

constexpr u32 kLargeZombies = 7;   // four in the street, three in the tunnel

void enter_stage4(Runner& r, u32 seed) {
    ASSERT_TRUE(r.start(seed));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_at_stage(4));
}

bool is_large(const actor* a) { return a && a->task.update == large_zombie_update; }
bool is_arm(const actor* a) { return a && a->task.update == thrown_arm_update; }

using game_runner::type_next_word;
using game_runner::typable_word;

TEST(Stage4Large, EveryLargeZombieIsTypedDownAndTheCountsComeBackToNone) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(enter_stage4(r, 41));
    std::set<const actor*> held;
    u32 large = 0;
    s32 lowest = 0;
    bool large_area_cleared = false;
    r.watch("enemies", [&] {
        std::set<const actor*> now;
        for (actor* a : g_target_table) {
            if (!is_large(a)) continue;
            now.insert(a);
            if (!held.count(a)) ++large;
        }
        held.swap(now);
        lowest = std::min({ lowest, s32(g_enemy_count), s32(g_enemy_count_b) });
        if (large == kLargeZombies && g_enemy_count == 0 && g_enemy_count_b == 0) large_area_cleared = true;
        return s64(s32(g_enemy_count));
    });
    r.watch("enemies b", [] { return s64(s32(g_enemy_count_b)); });

    const u32 cap = r.frame() + 20000;
    while (g_stage == 4 && g_stage_end != 1 && r.frame() < cap) {
        type_next_word(r);
        if (large_area_cleared && typable_word().empty()) r.press(r.frame() + 1, game_runner::scan_enter);   // the tally's screens
    }
    EXPECT_EQ(large, kLargeZombies) << "every large zombie came\n"
                                    << r.trace_text().substr(r.trace_text().size() > 4000 ? r.trace_text().size() - 4000 : 0);
    EXPECT_TRUE(large_area_cleared) << "the large zombies' counts never came back to none";
    EXPECT_EQ(lowest, 0) << "an end path took a count twice";
    EXPECT_EQ(g_stage_end, 1u) << "the stage never cleared";
    EXPECT_TRUE(r.lines_with("event script halted").empty()) << r.lines_with("event script halted").front();
}

// Nobody types: the brute throws its arms and the large zombies leap at the camera, each
// strike costing a life.
TEST(Stage4Large, LeftAloneTheLargeZombiesStrike) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(enter_stage4(r, 43));
    const s32 lives = g_players[0].lives;
    bool arm_thrown = false;
    r.watch("arms", [&] {
        for (actor* a : g_target_table) arm_thrown = arm_thrown || is_arm(a);
        return s64(arm_thrown);
    });
    ASSERT_TRUE(r.run_until([&] { return g_players[0].lives < lives; }, 6000)) << "no large zombie struck";
    r.run_until([&] { return g_players[0].lives < lives - 1 || g_players[0].lives == 0; }, 6000);
    EXPECT_LT(g_players[0].lives, lives - 1) << "a second strike";
    EXPECT_TRUE(arm_thrown) << "the brute never threw an arm";
}

} // namespace
