// Stage 6's creatures played headless over the pack the build wrote, each area entered as a
// mid-stage start does. The flooded street: the swimmers glide in, hop and leap at the camera
// until typed down; shot, they splash back and float. The flyers: one passes high over the street
// and away while two groups circle ahead and dive until typed down; shot, they tumble into the
// street, the next group coming within seconds of the last. Each area goes on with the enemy
// counts back at zero, every creature typed down gone (the passing flyer, counted by nothing,
// flies on) and nothing it asked for missing from the pack.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "../../../tools/content/stage_scripts/stage_06_creatures.h"
#include "../../../tools/content/stage_scripts/stage_06_sky.h"
#include "actor_record.h"
#include "framework_services.h"
#include "game_runner.h"
#include "story_area_start.h"
#include "game_state.h"
#include "flyer_content.h"
#include "flying_creatures.h"
#include "leaper_model_content.h"
#include "leaping_creature.h"
#include "model_bank.h"
#include "motion_bank.h"
#include "stage_select.h"
#include "stage_services.h"
#include "task_tree.h"
#include "word_typing.h"

namespace {

using game_runner::Runner;
namespace here = wqcontent::stage06creatures;

u32 g_leaper_draws = 0, g_knocked_draws = 0, g_splash_draws = 0;

u32 g_flyer_draws = 0, g_rider_draws = 0;

void watch(const char*, u32 model, f32) {
    g_flyer_draws += model == orb_boss_flyer_body;
    g_rider_draws += model == orb_boss_rider_torso;
    g_leaper_draws += model >= leaper_first_model && model <= leaper_last_model;
    g_knocked_draws += model == leaper_knocked_model || model == leaper_sunk_model;
    g_splash_draws += model >= water_splash_first_model && model < water_splash_first_model + water_splash_frames;
}

template <typename Fn>
void each_task(task_header* t, Fn&& fn) {
    for (task_header* c = t->first_pre; c; c = c->next) each_task(c, fn);
    for (task_header* c = t->first_child; c; c = c->next) each_task(c, fn);
    if (t->alive) fn(t);
}

bool tasks_up(task_update_fn update) {
    bool up = false;
    each_task(task_get_root(), [&](task_header* t) { up = up || t->update == update; });
    return up;
}

// Stage 6 entered at `area` as a mid-stage start does: the select's question answered No.
void enter_stage6_at(Runner& r, u32 seed, u32 area) {
    ASSERT_TRUE(game_runner::start_story_at_area(r, seed, here::kStage, area));
}

void expect_clean_trace(const Runner& r) {
    EXPECT_TRUE(r.lines_with("event script halted").empty()) << r.lines_with("event script halted").front();
    for (const char* fault : { "is missing", "cannot be read", "has no entry", "could not be loaded", "refused", "leaping creature",
                               "flying creature", "no motion" })
        EXPECT_TRUE(r.lines_with(fault).empty()) << r.lines_with(fault).front();
}

TEST(Stage6Creatures, TheSwimmersLeapAreTypedDownAndFloatWithTheCountsBackAtZero) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(enter_stage6_at(r, 67, here::kLeaperArea));
    std::set<u32> seen, floated;
    std::map<u32, u32> modes;   // by serial: the modes it was seen in, a bit each
    u32 frames_up = 0, frames_up_loaded = 0;   // frames with a swimmer up; of them, with its models loaded
    u32 most_enemies = 0;
    g_leaper_draws = g_knocked_draws = g_splash_draws = 0;
    model_bank_set_draw_watch_for_test(watch);
    r.watch("leapers", [&] {
        each_task(task_get_root(), [&](task_header* t) {
            if (t->update != leaper_update) return;
            seen.insert(t->serial);
            const leaper_block* b = leaper_block_of(reinterpret_cast<actor*>(t));
            if (b && b->mode == leaper_float) floated.insert(t->serial);
            if (b && b->mode >= 0 && b->mode < 16) modes[t->serial] |= 1u << b->mode;
        });
        const bool up = tasks_up(leaper_update);
        frames_up += up;
        frames_up_loaded += up && model_slot_loaded(leaper_first_model) && model_slot_loaded(leaper_ripple_model) &&
                            model_slot_loaded(water_splash_first_model + water_splash_frames - 1);
        if (g_area == here::kLeaperArea) most_enemies = std::max<u32>(most_enemies, u32(g_enemy_count));
        return s64(g_enemy_count);
    });
    const u32 cap = r.frame() + 6000;
    while (g_stage == here::kStage && g_area == here::kLeaperArea && r.frame() < cap) game_runner::type_next_word(r);
    model_bank_set_draw_watch_for_test(nullptr);

    EXPECT_EQ(g_area, here::kLeaperArea + 1) << "the area never ended";
    EXPECT_EQ(seen.size(), here::kLeaperCount) << "every swimmer came";
    std::string modes_seen;
    for (const auto& [serial, bits] : modes) modes_seen += " " + std::to_string(bits);
    EXPECT_EQ(floated, seen) << "every swimmer was shot and floated; modes seen:" << modes_seen;
    EXPECT_GE(most_enemies, 2u) << "the swimmers were up together";
    EXPECT_EQ(frames_up_loaded, frames_up) << "the swimmers' models were loaded while they swam";
    EXPECT_EQ(g_enemy_count, 0u);
    EXPECT_EQ(g_enemy_count_b, 0u);
    EXPECT_GT(g_leaper_draws, 100u);
    EXPECT_GT(g_knocked_draws, 0u) << "the shot bodies float in sight";
    EXPECT_GT(g_splash_draws, 0u);
    expect_clean_trace(r);
}

TEST(Stage6Creatures, TheFlyersPassCircleAndDiveAreTypedDownAndFallWithTheCountsBackAtZero) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(enter_stage6_at(r, 68, here::kFlyerArea));
    std::set<u32> circling, fell, passing;
    u32 passing_last_z_frames = 0;
    u32 frames_up = 0, frames_up_loaded = 0;   // frames with a flyer up; of them, with its body and motions loaded
    f32 passing_z0 = 0.0f, passing_z = 0.0f;
    u32 most_enemies = 0;
    // Frames in a row with no word to type, from the area's first word on: the players always
    // have the next creature within a few seconds, and the area does not hold for the flyer.
    u32 wordless = 0, longest_wordless = 0;
    bool word_seen = false;
    g_flyer_draws = g_rider_draws = g_splash_draws = 0;
    model_bank_set_draw_watch_for_test(watch);
    r.watch("flyers", [&] {
        each_task(task_get_root(), [&](task_header* t) {
            const flyer& f = *reinterpret_cast<const flyer*>(t);
            if (t->update == enemy_type46_circle_update) {
                circling.insert(t->serial);
                if (f.w.state == flyer_falling || f.w.state == flyer_fallen) fell.insert(t->serial);
            }
            if (t->update == enemy_type48_update) {
                if (passing.insert(t->serial).second) passing_z0 = f.body.pos[2];
                passing_z = f.body.pos[2];
                ++passing_last_z_frames;
            }
        });
        const bool up = tasks_up(enemy_type46_circle_update) || tasks_up(enemy_type48_update);
        frames_up += up;
        frames_up_loaded += up && model_slot_loaded(orb_boss_flyer_body) && model_slot_loaded(orb_boss_rider_torso) &&
                            motion_set_state(flyer_motion_set) == motion_set_loaded;
        if (g_area == here::kFlyerArea) {
            most_enemies = std::max<u32>(most_enemies, u32(g_enemy_count));
            const bool word = !game_runner::typable_word(game_runner::word_closed).empty();
            word_seen |= word;
            wordless = word || !word_seen ? 0 : wordless + 1;
            longest_wordless = std::max(longest_wordless, wordless);
        }
        return s64(g_enemy_count);
    });
    const u32 cap = r.frame() + 9000;
    while (g_stage == here::kStage && g_area == here::kFlyerArea && r.frame() < cap) game_runner::type_next_word(r);
    model_bank_set_draw_watch_for_test(nullptr);

    EXPECT_EQ(g_area, wqcontent::stage06sky::kRidgeArea) << "the area never went on up to the rooftops";
    EXPECT_GE(circling.size(), 2 * here::kCircleGroups) << "two groups of at least two came";
    // A group dives within a few seconds: what the typist does not reach in time strikes the
    // camera and ends there; the rest are typed down and fall.
    EXPECT_GE(fell.size() * 2, circling.size()) << "most of the circling creatures were typed down and fell";
    EXPECT_EQ(passing.size(), 1u) << "one creature passed";
    EXPECT_NEAR(passing_z0 - passing_z, 0.25f * f32(passing_last_z_frames - 1), 1.0f) << "0.25 a frame";
    EXPECT_GE(most_enemies, 2u) << "the group was up together";
    EXPECT_LT(longest_wordless, 180u) << "the players stood three seconds and more with nothing to type";
    EXPECT_EQ(frames_up_loaded, frames_up) << "the flyers' bodies and motions were loaded while they flew";
    EXPECT_EQ(g_enemy_count, 0u);
    EXPECT_EQ(g_enemy_count_b, 0u);
    EXPECT_GT(g_flyer_draws, 100u);
    EXPECT_GT(g_rider_draws, 100u) << "the riders are drawn on their backs";
    EXPECT_GT(g_splash_draws, 0u) << "the fallen creatures splash down";
    expect_clean_trace(r);
}

} // namespace
