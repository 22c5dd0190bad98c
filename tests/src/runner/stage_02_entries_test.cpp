// Story stage 2 played headless over the pack the build wrote: chosen on the stage select, its
// area of scripted entries plays through with every word typed as it shows (the rising, climbing,
// leaping, pouncing and emerging zombies and the thrower, with the thrown objects' own words),
// each wave's enemy counts come back to none (the script's waits pass) and never drop below,
// the zombie waiting for its flag is counted only once the script raises it, and the stage
// goes on to its boss's area (stage_02_boss_test.cpp plays that).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "../../../tools/content/stage_scripts/story_stages.h"   // the boss area of stage 2
#include "actor_record.h"
#include "event_script.h"
#include "game_runner.h"
#include "word_typing.h"
#include "stage_services.h"
#include "thrown_weapon.h"
#include "typing_player.h"
#include "word_target.h"
#include "zombie.h"
#include "zombie_bits.h"
#include "zombie_thrower_content.h"
#include "task_tree.h"
#include "motion_tracks.h"

namespace {

using game_runner::Runner;

constexpr u32 kAppearFlag = 82;        // the script's flag for the emerging zombie
constexpr u32 kZombies = 3 + 2 + 1 + 1;   // three waves, and the one waiting for the flag

// Into stage 2 from the select at the head of the story: its stages opened, the ring turned
// to it.
void enter_stage2(Runner& r, u32 seed) {
    ASSERT_TRUE(r.start(seed));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_at_stage(2));
}

bool is_thrower(const actor* a) { return a->task.update == zombie_update && a->model.model_type == zombie_kind1; }
// Zombies falling dead keep their word a while; the runs type past them.
bool dying(const actor* a) { return (a->behaviour_flags & zb_dying) != 0; }
bool dying_or_thrower(const actor* a) { return dying(a) || is_thrower(a); }

TEST(Stage2Entries, EveryEntryComesIsTypedDownAndTheCountsComeBackToNone) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(enter_stage2(r, 21));
    // A zombie is new when it holds a word-target entry it did not hold the frame before (the
    // blocks of ended zombies are reused).
    std::set<const actor*> held;
    u32 zombies = 0, throwers = 0;
    s32 lowest = 0, most_before_flag = 0;
    bool cleared_after_flag = false;
    r.watch("enemies", [&] {
        std::set<const actor*> now;
        for (actor* a : g_target_table) {
            if (!a || a->task.update != zombie_update) continue;
            now.insert(a);
            if (held.count(a)) continue;
            ++zombies;
            if (a->model.model_type == zombie_kind1) ++throwers;
        }
        held.swap(now);
        lowest = std::min({ lowest, s32(g_enemy_count), s32(g_enemy_count_b) });
        if (!g_event_flags[kAppearFlag]) most_before_flag = std::max({ most_before_flag, s32(g_enemy_count), s32(g_enemy_count_b) });
        if (g_event_flags[kAppearFlag] && throwers && g_enemy_count == 0 && g_enemy_count_b == 0) cleared_after_flag = true;
        return s64(s32(g_enemy_count));
    });
    r.watch("enemies b", [] { return s64(s32(g_enemy_count_b)); });

    // Typed down wave by wave until the last has fallen.
    const u32 cap = r.frame() + 12000;
    while (g_stage == 2 && !cleared_after_flag && r.frame() < cap) {
        game_runner::type_next_word(r, dying);
    }
    ASSERT_TRUE(g_event_flags[kAppearFlag]) << "the script never raised the flag; enemies " << s32(g_enemy_count)
                                           << "\n" << r.trace_text().substr(r.trace_text().size() > 4000 ? r.trace_text().size() - 4000 : 0);
    r.run_until([] { return g_area == wqcontent::kStage02BossArea; }, 3000);
    EXPECT_EQ(g_area, wqcontent::kStage02BossArea) << "the stage never went on to its boss";
    EXPECT_EQ(g_stage_end, 0u) << "no tally before the boss";

    EXPECT_EQ(zombies, kZombies) << "every entry came with a word";
    EXPECT_EQ(throwers, 1u);
    EXPECT_TRUE(cleared_after_flag) << "the last wave's counts never came back to none together";
    EXPECT_EQ(lowest, 0) << "an end path took a count twice";
    EXPECT_EQ(most_before_flag, 3) << "the first wave's three, and not the zombie waiting for its flag";
    EXPECT_TRUE(r.lines_with("event script halted").empty()) << r.lines_with("event script halted").front();
}

// The zombies still in play, with their states: what holds a wave's wait.
std::string zombies_left() {
    std::string out;
    for (task_header* t = task_get_root()->first_pre; t; t = t->next) {
        const actor* a = reinterpret_cast<const actor*>(t);
        if (t->alive && t->update == zombie_update && !(a->flags & actor_unranked))
            out += " state " + std::to_string(a->state) + " step " + std::to_string(a->step) + " motion " +
                   std::to_string(a->model.motion_id) + " at " + std::to_string(a->model.motion_frame) + " of " +
                   std::to_string(motion_frame_count(a->model.motion_id)) + ";";
    }
    return out;
}

// Left alone, the thrower faces the camera and throws: the weapon flies at the camera with a
// word of its own that the player can type. A slower typist downs the roof's leaper before it
// leaps: its body falls from the edge and lies as a corpse, so the waves go on to the thrower.
TEST(Stage2Entries, TheThrowerThrowsAWeaponWithAWordOfItsOwn) {
    struct Typist {
        u32 seed, key_frames;
    };
    for (const Typist typist : { Typist{ 21, 4 }, Typist{ 1, 3 } }) {
        SCOPED_TRACE(typist.seed);
        Runner r;
        ASSERT_NO_FATAL_FAILURE(enter_stage2(r, typist.seed));
        actor* weapon = nullptr;
        const u32 cap = r.frame() + 9000;
        while (g_stage == 2 && !weapon && r.frame() < cap && g_players[0].lives > 0) {
            game_runner::type_next_word(r, dying_or_thrower, typist.key_frames);
            for (actor* a : g_target_table)
                if (a && a->task.update == thrown_weapon_update) weapon = a;
        }
        ASSERT_NE(weapon, nullptr) << "the thrower never threw; flag " << u32(g_event_flags[kAppearFlag]) << ", enemies "
                                   << s32(g_enemy_count) << ":" << zombies_left();
        // Its word is chosen as it takes its entry and shows within its flight.
        std::string weapon_word;
        for (u32 f = 0; f < 60 && weapon_word.empty() && weapon->task.update == thrown_weapon_update; ++f) {
            if (const word_target* t = target_of_actor(weapon))
                weapon_word.assign(t->prompt.text, std::min<u32>(t->prompt.text_length, typing_text_capacity));
            r.run(1);
        }
        EXPECT_FALSE(weapon_word.empty()) << "the thrown weapon has no word";
    }
}

} // namespace
