// Stage 3's street crossing played headless over the pack the build wrote: stage 3 chosen on
// the first ring, its first fight typed, then the survivor runs across the street with two
// zombies on its heels; their words typed, it is rescued (the stage's bonus count rises) and
// leaves, the route and enemy counts come back to none, the stage goes on to its last fight,
// and no life is lost: nobody shot the survivor, which carries no word.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "actor_record.h"
#include "actor_services.h"
#include "framework_services.h"
#include "game_runner.h"
#include "game_update.h"
#include "game_state.h"
#include "human_content.h"
#include "player_records.h"
#include "route_control.h"
#include "stage_services.h"
#include "typing_player.h"
#include "typing_records.h"
#include "word_target.h"

namespace {

using game_runner::Runner;

constexpr u32 kStage = 3;
constexpr u32 kCrossingArea = 1;

// The survivor, caught as its object is made (the one route character of the stage: while the
// route count is above none it lives), and how far along +x it got.
task_update_fn g_route_init = nullptr;
actor* g_survivor = nullptr;
f32 g_survivor_start_x = 0.0f, g_survivor_max_x = -1e9f;
void catch_survivor(task_header* task) {
    g_survivor = reinterpret_cast<actor*>(task);
    g_survivor_start_x = g_survivor->pos[0];
    g_route_init(task);
}

// A word that shows and can be typed: its romaji and its owner, or "" while none does.
std::string typable_word(actor** owner) {
    if (!g_shot_allowed) return "";
    for (actor* a : g_target_table) {
        if (!a || (a->flags & actor_killed)) continue;
        const word_target* t = target_of_actor(a);
        if (!t || t->prompt.text_length == 0 || (t->flags & target_flag_finished)) continue;
        *owner = a;
        return std::string(t->prompt.text, std::min<u32>(t->prompt.text_length, typing_text_capacity));
    }
    return "";
}

// Types the next word that shows, key by key on the word the first key locked.
void type_a_word(Runner& r, u32 cap) {
    actor* owner = nullptr;
    std::string word;
    ASSERT_TRUE(r.run_until([&] { return !(word = typable_word(&owner)).empty(); }, cap))
        << "no word at frame " << r.frame() << ", area " << g_area << ", enemies " << s32(g_enemy_count);
    ASSERT_NE(owner->model.model_type, survivor_model_type) << "the survivor carries a word";
    const u32 first = r.type(word.substr(0, 1), r.frame() + 1, 4);
    r.run(first - r.frame());
    const s32 lock = g_target_player_lock[0];
    ASSERT_TRUE(lock >= 0 && lock < s32(target_table_size) && g_target_table[lock]) << "\"" << word << "\" locked nothing";
    const word_target* locked = target_of_actor(g_target_table[lock]);
    ASSERT_NE(locked, nullptr);
    word = std::string(locked->prompt.text, std::min<u32>(locked->prompt.text_length, typing_text_capacity));
    for (size_t k = 1; k < word.size() && (locked->flags & target_flag_finished) == 0; ++k) {
        const u32 next = r.type(word.substr(k, 1), r.frame() + 1, 4);
        r.run(next - r.frame());
    }
    r.run(2);
}

// The story from the mode select, the question answered, stages 1 to 3 opened and stage 3
// taken from the ring.
void enter_stage3(Runner& r) {
    ASSERT_TRUE(r.start(13));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_at_stage(kStage));
}

TEST(Stage3Route, TheChasersTypedTheSurvivorIsRescuedAndTheCountsComeBackToNone) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(enter_stage3(r));
    r.watch("area", [] { return s64(g_area); });
    r.watch("route", [] { return s64(g_route_zombie_count); });
    r.watch("enemies", [] { return s64(s32(g_enemy_count)); });
    r.watch("survivor x", [] {
        if (g_survivor && g_route_zombie_count > 0) g_survivor_max_x = std::max(g_survivor_max_x, g_survivor->pos[0]);
        return s64(g_survivor_max_x);
    });
    g_route_init = g_object_type_handlers[route_char_type];
    g_object_type_handlers[route_char_type] = catch_survivor;
    const s32 lives = g_players[0].lives;

    // The first fight: every word typed until the crossing starts.
    while (g_area < kCrossingArea) {
        actor* owner = nullptr;
        if (!typable_word(&owner).empty()) ASSERT_NO_FATAL_FAILURE(type_a_word(r, 1));
        else r.run(1);
        ASSERT_LT(r.frame(), 20000u) << "the first fight never ended";
    }
    const u16 rescued = g_rescue_count;
    const s16 bonus = g_stage_bonus_count[kStage];
    ASSERT_TRUE(r.run_until([] { return g_route_zombie_count > 0; }, 1200)) << "the survivor never came";

    // The crossing: the chasers' two words, then the survivor's way off the street.
    for (int chaser = 0; chaser < 2; ++chaser) ASSERT_NO_FATAL_FAILURE(type_a_word(r, 900));
    ASSERT_TRUE(r.run_until([&] { return g_rescue_count != rescued; }, 900)) << "the survivor was never rescued";
    EXPECT_EQ(g_stage_bonus_count[kStage], bonus + 1);
    ASSERT_TRUE(r.run_until([] { return g_area > kCrossingArea; }, 2400))
        << "the crossing never ended; route " << g_route_zombie_count << ", enemies " << s32(g_enemy_count);

    // Before the next fight's zombies came, both counts were back to none; the survivor was
    // counted while it ran.
    s64 most_route = 0;
    bool both_none = false;
    for (const auto& rec : r.records()) {
        if (rec.counters.size() < 3 || rec.counters[0] != s64(kCrossingArea)) continue;
        most_route = std::max(most_route, rec.counters[1]);
        both_none = rec.counters[1] == 0 && rec.counters[2] == 0;
    }
    EXPECT_EQ(most_route, 1);
    ASSERT_NE(g_survivor, nullptr);
    EXPECT_GT(g_survivor_max_x - g_survivor_start_x, 25.0f) << "the survivor never ran across the street";
    EXPECT_TRUE(both_none) << "the crossing ended with something still counted";
    EXPECT_EQ(g_players[0].lives, lives) << "no shot struck the survivor and no chaser struck a player";
    EXPECT_TRUE(r.lines_with("event script halted").empty()) << r.lines_with("event script halted").front();
}

} // namespace
