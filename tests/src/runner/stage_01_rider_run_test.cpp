// Story stage 1's street area played headless over the pack the build wrote: reached through
// the stage select at the head of the story (the common zombies stand-ins that die on cue),
// the camera walks paths 72 to 74 while the rider comes up the street and three bodies shamble
// at the sides.
// The rider's word typed while it shows throws it off and takes branch 1; let pass, it escapes
// and the branch stays. Either way the enemy counts are back at none when the area ends, and
// the bodies have left.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "actor_record.h"
#include "actor_services.h"
#include "camera_slots.h"
#include "game_runner.h"
#include "game_update.h"
#include "short_lived_zombie.h"
#include "stage_play.h"
#include "stage_services.h"
#include "task_tree.h"
#include "typing_player.h"
#include "vehicle_rider.h"
#include "wandering_body.h"
#include "word_target.h"

namespace {

using game_runner::Runner;

constexpr u32 kZombieType = short_lived_zombie::object_type;
constexpr u16 kRiderArea = 1;

u32 tasks_running(task_update_fn update) {
    u32 n = 0;
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->alive && t->update == update) ++n;
    return n;
}

actor* the_rider() {
    for (actor* a : g_target_table)
        if (a && (a->task.update == rider_state_approach || a->task.update == rider_state_ride)) return a;
    return nullptr;
}

// Stage 1's first area with stand-in zombies, into the street area.
void reach_rider_area(Runner& r, u32 seed) {
    ASSERT_TRUE(r.start(seed));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_at_stage(1));
    g_object_type_handlers[kZombieType] = short_lived_zombie::update;
    ASSERT_TRUE(r.run_until([] { return g_stage == 1 && g_area == kRiderArea; }, 3000))
        << "stage 1's street area never came; area " << g_area;
    ASSERT_TRUE(r.run_until([] { return the_rider() != nullptr; }, 600)) << "no rider came";
    r.watch("enemies", [] { return s64(s32(g_enemy_count)); });
    r.watch("enemies b", [] { return s64(s32(g_enemy_count_b)); });
    r.watch("area", [] { return s64(g_area); });
    EXPECT_EQ(tasks_running(wandering_body_alive), 3u);
    EXPECT_EQ(tasks_running(rider_vehicle_follow), 1u);
    EXPECT_EQ(g_enemy_count, 1u);
}

// The area to its end: the counts came back to none before the next area, and nothing of the
// rider or the bodies is left.
void finish_area(Runner& r) {
    ASSERT_TRUE(r.run_until([] { return g_area == kRiderArea + 1; }, 1500)) << "the street area never ended";
    s64 last_enemies = -1, last_b = -1;
    for (const auto& rec : r.records()) {
        if (rec.counters.size() < 3 || rec.counters[2] != kRiderArea) continue;
        last_enemies = rec.counters[0];
        last_b = rec.counters[1];
    }
    EXPECT_EQ(last_enemies, 0);
    EXPECT_EQ(last_b, 0);
    for (task_update_fn f : { rider_state_approach, rider_state_ride, rider_state_escaped, rider_state_fall,
                              rider_vehicle_follow, rider_vehicle_stop, wandering_body_alive })
        EXPECT_EQ(tasks_running(f), 0u);
    EXPECT_TRUE(r.lines_with("event script halted").empty());
}

TEST(Stage1RiderRun, TheRidersWordTypedThrowsItOffAndTakesBranchOne) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(reach_rider_area(r, 5));
    actor* rider = the_rider();
    std::string word;
    ASSERT_TRUE(r.run_until([&] {
        const word_target* t = g_shot_allowed ? target_of_actor(rider) : nullptr;
        if (!t || t->prompt.text_length == 0 || (rider->word_class & word_class_word_off)) return false;
        word = std::string(t->prompt.text, std::min<u32>(t->prompt.text_length, typing_text_capacity));
        return true;
    }, 600)) << "the rider's word never showed";
    EXPECT_EQ(g_camera_path_id, rider_camera_path_word);
    EXPECT_GE(g_camera_path_frame, rider_word_on_frame);
    const s16 bonus_before = g_stage_bonus_count[1];
    for (size_t k = 0; k < word.size() && rider->task.update == rider_state_ride; ++k) {
        const u32 next = r.type(word.substr(k, 1), r.frame() + 1, 4);
        r.run(next - r.frame());
    }
    r.run(2);
    EXPECT_NE(rider->task.update, rider_state_ride) << "the word \"" << word << "\" did not throw it off";
    EXPECT_EQ(g_route_choice, 1);
    EXPECT_EQ(g_stage_bonus_count[1], bonus_before + 1);
    EXPECT_EQ(g_enemy_count, 0u);
    ASSERT_NO_FATAL_FAILURE(finish_area(r));
}

TEST(Stage1RiderRun, LetPassTheRiderEscapesAndTheBranchStays) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(reach_rider_area(r, 9));
    const s32 choice = g_route_choice;
    ASSERT_TRUE(r.run_until([] { return tasks_running(rider_state_escaped) == 1; }, 900)) << "it never escaped";
    EXPECT_EQ(g_camera_path_id, rider_camera_path_word);
    EXPECT_EQ(g_enemy_count, 0u);
    EXPECT_EQ(g_route_choice, choice);
    ASSERT_NO_FATAL_FAILURE(finish_area(r));
    EXPECT_EQ(g_route_choice, choice);
}

} // namespace
