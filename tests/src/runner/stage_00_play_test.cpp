// Stage 0 played headless by a key script, with the real zombies: each zombie's word typed key by
// key (every right key a hit that makes it flinch, the last one its death), three zombies to an
// area counted down to none and the gate's mission wave of five won, the areas advancing, the
// stage clearing with its tally. And the other side: a word left untyped lets its zombie walk
// up and strike, which costs a life.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "actor_record.h"
#include "actor_toolbox.h"
#include "box_rewards.h"
#include "event_script.h"
#include "extra_life_model_content.h"
#include "framework_services.h"
#include "game_state.h"
#include "game_runner.h"
#include "model_bank.h"
#include "player_records.h"
#include "prop_record.h"
#include "stage_services.h"
#include "typing_player.h"
#include "typing_records.h"
#include "word_target.h"
#include "zombie.h"
#include "zombie_bits.h"

namespace {

using game_runner::Runner;

constexpr u32 kTallyDoneFlag = 254;
constexpr u32 kWords = 3 + 3 + 5;   // the zombies of areas 0 and 1, and the gate's wave

// ---- Every zombie's hits as its own update sees them: the update is wrapped once the zombie
// runs, and a frame with a player's hit on it counts as a hit, and as a flinch when the zombie
// came out of it reacting (or dying, for the finishing hit).
struct zombie_hits {
    u32 hits = 0;
    u32 flinches = 0;
    u32 deaths = 0;
    bool attacked = false;   // reached its attack state
};
std::vector<zombie_hits> g_zombies;            // one per zombie, in the order they came
std::map<const actor*, size_t> g_zombie_at;     // the zombie living at an address: blocks are reused
zombie_hits& hits_of(const actor* a) { return g_zombies.at(g_zombie_at.at(a)); }

void counted_zombie_update(task_header* task) {
    actor* a = reinterpret_cast<actor*>(task);
    const bool hit = (a->flags & actor_hit_this_frame) && (a->flags & actor_hit_player0) && a->part_hit[0] > 0;
    const bool was_dying = a->behaviour_flags & zb_dying;
    zombie_hits& h = hits_of(a);
    task->update = zombie_update;
    zombie_update(task);   // may end the zombie: it does not come back here
    if (task->update == zombie_update) task->update = counted_zombie_update;
    if (a->state == 3) h.attacked = true;
    if (!hit || was_dying) return;
    ++h.hits;
    if (a->behaviour_flags & zb_dying) ++h.deaths;
    else if (a->flags & actor_hit_reaction) ++h.flinches;
}

// Wraps the update of every zombie that holds a word-target entry; one not wrapped yet is new.
void wrap_zombies() {
    for (actor* a : g_target_table) {
        if (!a || a->task.update != zombie_update) continue;
        g_zombie_at[a] = g_zombies.size();
        g_zombies.emplace_back();
        a->task.update = counted_zombie_update;
    }
}

// A zombie whose word shows and can be typed: its romaji, or "" when none is ready. The item
// crates beside the way carry words too; this test types only the zombies'.
bool is_zombie(const actor* a) { return a->task.update == zombie_update || a->task.update == counted_zombie_update; }
std::string typable_word(actor** owner) {
    if (!g_shot_allowed) return "";
    for (actor* a : g_target_table) {
        if (!a || !is_zombie(a) || (a->behaviour_flags & zb_dying) || (a->flags & actor_killed)) continue;
        word_target* t = target_of_actor(a);
        if (!t || t->prompt.text_length == 0) continue;
        *owner = a;
        return std::string(t->prompt.text, std::min<u32>(t->prompt.text_length, typing_text_capacity));
    }
    return "";
}

void enter_stage0(Runner& r, u32 seed) {
    ASSERT_TRUE(r.start(seed));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_play());
    ASSERT_EQ(g_stage, 0u);
    g_zombies.clear();
    g_zombie_at.clear();
    r.watch("area", [] { return s64(g_area); });
    r.watch("enemies", [] {
        wrap_zombies();
        return s64(s32(g_enemy_count));
    });
    r.watch("lives", [] { return s64(g_players[0].lives); });
    r.watch("enemies b", [] { return s64(s32(g_enemy_count_b)); });
}

// Types the next word that shows, key by key, and checks it killed its zombie; `keys` counts
// the keys typed.
void type_a_word(Runner& r, u32 words, u32& keys) {
    actor* zombie = nullptr;
    std::string word;
    ASSERT_TRUE(r.run_until([&] { return !(word = typable_word(&zombie)).empty(); }, 600))
        << "no word to type at frame " << r.frame() << ", area " << g_area << ", enemies " << s32(g_enemy_count)
        << ", words typed " << words;
    // The first key locks a word that starts with it (two words on screen may share a first
    // key when the deck has nothing else): the rest is typed on the locked one.
    const u32 first = r.type(word.substr(0, 1), r.frame() + 1, 4);
    r.run(first - r.frame());
    ++keys;
    const s32 lock = g_target_player_lock[0];
    ASSERT_TRUE(lock >= 0 && lock < s32(target_table_size) && g_target_table[lock]) << "\"" << word << "\" locked nothing";
    zombie = g_target_table[lock];
    const word_target* locked = target_of_actor(zombie);
    ASSERT_NE(locked, nullptr);
    word = std::string(locked->prompt.text, std::min<u32>(locked->prompt.text_length, typing_text_capacity));
    // Key by key, until the word is done: the matcher may take a shorter spelling than the
    // one shown (a final N for NN).
    for (size_t k = 1; k < word.size() && !hits_of(zombie).deaths; ++k) {
        const u32 next = r.type(word.substr(k, 1), r.frame() + 1, 4);
        r.run(next - r.frame());
        ++keys;
    }
    r.run(2);
    EXPECT_EQ(hits_of(zombie).deaths, 1u) << "the word \"" << word << "\" did not kill its zombie";
}

TEST(Stage0Play, EveryWordTypedKillsItsZombieAndTheStageClears) {
    Runner r;
    enter_stage0(r, 11);
    enum { area_col, enemies_col, lives_col, enemies_b_col };

    // Three zombies in each of the first two areas and the gate's wave of five: each word typed
    // as soon as one shows.
    u32 words = 0, keys = 0;
    while (words < kWords) {
        ASSERT_NO_FATAL_FAILURE(type_a_word(r, words, keys));
        ++words;
    }
    // The tally's screens step on with Enter.
    for (u32 f = r.frame() + 60; f < r.frame() + 3000; f += 60) r.press(f, game_runner::scan_enter);
    r.run_until([] { return g_stage_end == 1; }, 3000);
    ASSERT_EQ(g_stage_end, 1u) << "the stage never cleared; area " << g_area << ", enemies " << s32(g_enemy_count);

    // A word for every zombie; every key of a word was a hit on its zombie, each but the last
    // a flinch and the last its death.
    EXPECT_EQ(words, kWords);
    EXPECT_EQ(g_zombies.size(), size_t(kWords));
    u32 hits = 0;
    for (const zombie_hits& h : g_zombies) {
        hits += h.hits;
        EXPECT_EQ(h.deaths, 1u);
        EXPECT_EQ(h.flinches + h.deaths, h.hits) << "a hit that neither flinched nor killed";
        EXPECT_FALSE(h.attacked) << "a zombie reached its swing while its word was being typed";
    }
    EXPECT_EQ(hits, keys) << "not every key became a hit";

    // In each of the first two areas the count rose to three and fell one by one to none. At the
    // gate the wave counts itself with the zombies it sends (spawning only while fewer than
    // three count for the free camera), and once it is over the count is none again (the tally
    // then holds it at 2 while its screens show); no life was lost.
    std::vector<s64> counts;
    for (const auto& rec : r.records())
        if (!rec.counters.empty() && (counts.empty() || counts.back() != rec.counters[enemies_col]))
            counts.push_back(rec.counters[enemies_col]);
    const std::vector<s64> area_counts = { 0, 3, 2, 1, 0 };
    ASSERT_GE(counts.size(), 11u);
    for (u32 area = 0; area < 2; ++area)
        EXPECT_EQ(std::vector<s64>(counts.begin() + 4 * area, counts.begin() + 4 * area + 5), area_counts) << "area " << area;
    const std::vector<s64> gate(counts.begin() + 8, counts.end());
    const auto over = std::find(gate.begin() + 1, gate.end(), 0);
    ASSERT_NE(over, gate.end()) << "the count never came back to none at the gate";
    s64 most_b = 0;
    for (const auto& rec : r.records())
        if (!rec.counters.empty() && rec.counters[area_col] == 2) most_b = std::max(most_b, rec.counters[enemies_b_col]);
    EXPECT_LE(most_b, 3) << "the wave spawns only below its cap";
    EXPECT_LE(*std::max_element(over, gate.end()), 2) << "then only the tally's hold";
    EXPECT_EQ(r.lines_with("wave: won, 5 spawned").size(), 1u);
    // No life lost: the lives never fall below the first count (a crate burst by a shot that
    // passed through its zombie may hand one over).
    s64 first_lives = -1, fewest_lives = -1;
    std::vector<s64> areas;
    for (const auto& rec : r.records()) {
        if (rec.counters.empty()) continue;
        if (first_lives < 0) first_lives = fewest_lives = rec.counters[lives_col];
        fewest_lives = std::min(fewest_lives, rec.counters[lives_col]);
        if (areas.empty() || areas.back() != rec.counters[area_col]) areas.push_back(rec.counters[area_col]);
    }
    EXPECT_EQ(fewest_lives, first_lives) << "a life was lost";
    ASSERT_GE(areas.size(), 3u);
    EXPECT_EQ(std::vector<s64>(areas.begin(), areas.begin() + 3), (std::vector<s64>{ 0, 1, 2 }));
    EXPECT_TRUE(r.lines_with("event script halted").empty()) << r.lines_with("event script halted").front();
    // The trace a test of the real program reads names each enemy's word (a crate's is marked
    // as a prop's) and its grade.
    u32 enemy_words = 0;
    for (const std::string& line : r.lines_with("stage word "))
        if (line.find(" (prop): ") == std::string::npos && line.find(" panel: ") == std::string::npos &&
            line.find(" graded: ") == std::string::npos)
            ++enemy_words;
    EXPECT_EQ(enemy_words, kWords);
    // Once the gate's wave is won the players' autoplay finishes every word left: the gate's
    // crate's too.
    EXPECT_EQ(r.lines_with(" graded: grade ").size(), size_t(kWords) + 1);
}

// ---- Stage 0's crates. The pickup popup's frames of player 0, as the model bank draws them.
std::set<u32> g_pickup_frames;
void watch_pickup(const char*, u32 model, f32) {
    if (model >= extra_life_model_base[0] && model < extra_life_model_base[1]) g_pickup_frames.insert(model);
}

// The crate holding `item` whose word shows: its romaji, or "" while none does.
std::string crate_word(actor** owner, s8 item) {
    if (!g_shot_allowed) return "";
    for (actor* a : g_target_table) {
        if (!a || a->task.update != item_box_run || prop_of(&a->task)->reward_kind != item) continue;
        const word_target* t = target_of_actor(a);
        if (!t || t->prompt.text_length == 0 || (t->flags & target_flag_finished)) continue;
        *owner = a;
        return std::string(t->prompt.text, std::min<u32>(t->prompt.text_length, typing_text_capacity));
    }
    return "";
}

// The yard's crate holds an extra life: its word typed, the shot opens it, the life comes out
// and the player who shot collects it with the pickup popup.
TEST(Stage0Play, TheYardsCrateTypedOpensAndItsExtraLifeReachesThePlayer) {
    constexpr s8 kExtraLife = 1;
    Runner r;
    enter_stage0(r, 11);
    u32 keys = 0;
    for (u32 words = 0; words < 3; ++words) ASSERT_NO_FATAL_FAILURE(type_a_word(r, words, keys));
    ASSERT_TRUE(r.run_until([] { return g_area == 1; }, 1500)) << "the yard never came";

    actor* crate = nullptr;
    std::string word;
    ASSERT_TRUE(r.run_until([&] { return !(word = crate_word(&crate, kExtraLife)).empty(); }, 900))
        << "the yard's crate never offered its word";
    const prop_record* box = prop_of(&crate->task);
    EXPECT_EQ(box->anim.frame, 0) << "closed";
    const s32 lives = g_players[0].lives;
    g_pickup_frames.clear();
    model_bank_set_draw_watch_for_test(watch_pickup);
    const u32 typed = r.type(word, r.frame() + 1, 4);
    r.run(typed - r.frame() + 2);
    EXPECT_GT(box->anim.frame, 0) << "the crate did not open";   // it plays its opening for a second yet
    r.run(60);
    model_bank_set_draw_watch_for_test(nullptr);
    EXPECT_EQ(g_players[0].lives, lives + 1) << "the crate's life did not reach the player";
    EXPECT_GE(g_pickup_frames.size(), 40u) << "the pickup popup did not play";
}

TEST(Stage0Play, AWordLeftUntypedLetsItsZombieStrikeAndCostsALife) {
    Runner r;
    enter_stage0(r, 12);
    const s32 lives = g_players[0].lives;
    ASSERT_TRUE(r.run_until([] { return s32(g_enemy_count) == 3; }, 900)) << "the zombies never came";
    const bool struck = r.run_until([&] { return g_players[0].lives < lives; }, 3000);
    ASSERT_TRUE(struck) << "no zombie struck in 50 seconds";
    EXPECT_EQ(g_players[0].lives, lives - 1) << "one strike, one life";
    u32 attackers = 0;
    for (const zombie_hits& h : g_zombies) attackers += h.attacked ? 1 : 0;
    EXPECT_GE(attackers, 1u);
    EXPECT_EQ(s32(g_enemy_count), 3) << "no zombie died untouched";
}

} // namespace

namespace {

standin_call_hook g_forwarded = nullptr;
u32 g_failed_frames = 0;
u32 g_failed_last_frame = ~0u;
void count_failed_picture(const char* name, const f64* args, u32 count) {
    if (std::string(name) == "sprite_draw_params" && count && args[0] == 3457.0 && g_failed_last_frame != g_frame_count) {
        g_failed_last_frame = g_frame_count;
        ++g_failed_frames;
    }
    if (g_forwarded) g_forwarded(name, args, count);
}

// The gate's mission lost: the first two areas typed clear, then no key at the gate until a
// zombie strikes. The strike loses the wave (its verdict shows, no more zombies come), the
// players' autoplay then types down those still standing, the wave ends and the count is none,
// and the stage goes on to its tally.
TEST(Stage0Play, AStrikeAtTheGateLosesTheWaveAndTheAutoplayClearsTheRest) {
    Runner r;
    enter_stage0(r, 13);
    u32 keys = 0;
    for (u32 words = 0; words < 6; ++words) ASSERT_NO_FATAL_FAILURE(type_a_word(r, words, keys));
    ASSERT_TRUE(r.run_until([] { return g_area == 2 && g_wave_clean == 1; }, 1200)) << "the gate's wave never started";
    const s32 lives = g_players[0].lives;
    // The verdict's picture, counted by the frames that ask for it (the runner's own listener
    // still hears every call).
    g_failed_frames = 0;
    g_forwarded = g_standin_call_hook;
    g_standin_call_hook = count_failed_picture;
    r.watch("failed shown", [] { return s64(g_failed_frames); });
    ASSERT_TRUE(r.run_until([&] { return g_players[0].lives < lives; }, 3000)) << "no zombie struck at the gate";
    r.run(2);
    EXPECT_EQ(r.lines_with("wave: lost").size(), 1u);
    const size_t sent = g_zombies.size();
    EXPECT_LT(sent - 6, 5u) << "the wave stopped sending once it was lost";

    ASSERT_TRUE(r.run_until([] { return s32(g_enemy_count) == 0; }, 1200))
        << "the wave never ended; enemies " << s32(g_enemy_count);
    EXPECT_EQ(g_zombies.size(), sent);
    for (size_t i = 0; i < g_zombies.size(); ++i) EXPECT_EQ(g_zombies[i].deaths, 1u) << "zombie " << i << " still stands";
    EXPECT_EQ(g_players[0].lives, lives - 1) << "no strike while the verdict shows and the autoplay types";
    g_standin_call_hook = g_forwarded;
    std::vector<s64> shown;
    for (const auto& rec : r.records())
        if (!rec.counters.empty() && (shown.empty() || shown.back() != rec.counters.back())) shown.push_back(rec.counters.back());
    EXPECT_EQ(shown.back(), 120) << "FAILED shows for two seconds";

    for (u32 f = r.frame() + 60; f < r.frame() + 3000; f += 60) r.press(f, game_runner::scan_enter);
    r.run_until([] { return g_stage_end == 1; }, 3000);
    EXPECT_EQ(g_stage_end, 1u) << "the stage did not go on to its end";
    EXPECT_TRUE(r.lines_with("event script halted").empty());
}

} // namespace
