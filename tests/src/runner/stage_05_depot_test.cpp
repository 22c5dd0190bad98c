// Stage 5's goods depot played headless over the pack the build wrote, entered as a mid-stage
// start does: three waves of zombies are typed down while the depot's gimmicks play. Every kind
// the area places comes and ends within it, each doing its part: the cart rolls, blows up and
// burns, the loose block is let go, the bell tolls thrice, the siren sounds once and raises its
// flag once, which sends the second wave; the stack goes when the gas bottle blows. The area goes
// on to special enemy B with the counts back at zero, the gimmicks' word-target entries given back and
// nothing it asked for missing from the pack.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "../../../tools/content/stage_scripts/stage_05_depot.h"
#include "../../../tools/content/stage_scripts/stage_05_enemy_b.h"
#include "actor_record.h"
#include "game_runner.h"
#include "game_state.h"
#include "gimmicks.h"
#include "hit_effects.h"
#include "stage_services.h"
#include "task_search.h"
#include "task_tree.h"
#include "word_typing.h"

namespace {

using game_runner::Runner;
namespace depot = wqcontent::stage05depot;

// The kinds by the update each installs.
const std::map<task_update_fn, u32> kKindOfRun = {
    { gimmick_carrier_run, 1 },        { gimmick_timed_model_run, 2 }, { gimmick_blast_once_run, 3 },
    { gimmick_pushable_run, 4 },       { gimmick_timed_blast_run, 5 }, { gimmick_effect_once_run, 6 },
    { gimmick_sound_list_run, 7 },     { gimmick_fire_run, 9 },        { gimmick_flag_timer_run, 10 },
    { gimmick_music_once_run, 11 },    { gimmick_explosion_quiet_run, 12 }, { gimmick_fire_quiet_run, 13 },
    { gimmick_static_run, 99 },        { gimmick_explosion_run, 8 },
};

TEST(Stage5Depot, TheGimmicksPlayAndEndAmongTheWavesAndTheSirenSendsTheSecondOnce) {
    Runner r;
    ASSERT_TRUE(r.start(75));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_at_stage(depot::kStage, depot::kArea)) << "area " << g_area;
    std::map<u32, std::set<u32>> seen;   // kind -> serials
    std::set<u32> alive_last;            // gimmick serials alive in the last frame watched
    std::map<u32, u32> cues;
    std::map<u32, std::set<u32>> impacts;   // impact kind -> serials
    std::set<u32> gas_blasts;               // impacts at the gas bottle
    bool cart_blasted = false, cart_burning = false, block_loose = false, stack_gone_with_flag = true;
    u32 siren_rises = 0, rises = 0, drops = 0, wave_after_siren = 0;
    u32 wordless = 0, longest_wordless = 0;
    s32 last = s32(g_enemy_count);
    u8 siren_last = g_event_flags[depot::kSirenFlag];
    r.watch("depot", [&] {
        alive_last.clear();
        game_runner::for_each_live_task(task_get_root(), [&](task_header* t) {
            if (t->update == impact_run) {
                const impact_effect& e = *reinterpret_cast<const impact_effect*>(t);
                impacts[e.kind].insert(t->serial);
                if (e.kind == 68 && e.position[0] == depot::kGasAt[0] && e.position[2] == depot::kGasAt[2]) gas_blasts.insert(t->serial);
            }
            const auto k = kKindOfRun.find(t->update);
            if (k == kKindOfRun.end()) return;
            const actor& a = *reinterpret_cast<const actor*>(t);
            seen[k->second].insert(t->serial);
            alive_last.insert(t->serial);
            if (k->second == 1) {
                cart_blasted |= (a.flags & gimmick_blasted) != 0;
                cart_burning |= (a.flags & actor_burning) != 0;
            }
            if (k->second == 4) block_loose |= !(a.flags & actor_no_collision);
            if (k->second == 2 && g_event_flags[depot::kStackGoneFlag]) stack_gone_with_flag = false;
        });
        for (const auto& call : r.last_calls())
            if (call.first == "sound_play_cue" && !call.second.empty()) ++cues[u32(call.second[0])];
        const u8 siren = g_event_flags[depot::kSirenFlag];
        siren_rises += siren && !siren_last;
        siren_last = siren;
        const s32 now = s32(g_enemy_count);
        rises += now > last ? u32(now - last) : 0;
        drops += now < last ? u32(last - now) : 0;
        if (now > last && siren) wave_after_siren += u32(now - last);
        last = now;
        if (g_area == depot::kArea) {
            wordless = game_runner::typable_word().empty() ? wordless + 1 : 0;
            longest_wordless = std::max(longest_wordless, wordless);
        }
        return s64(now);
    });
    const u32 cap = r.frame() + 9000;
    while (g_stage == depot::kStage && g_area == depot::kArea && r.frame() < cap) game_runner::type_next_word(r);
    r.run(2);

    EXPECT_EQ(g_area, wqcontent::stage05b::kArea) << "the depot goes on to enemy B";
    // The kinds that live on past their first update, seen in the tree; the one-shot kinds by
    // what they leave: the tank's splash (3), the gas bottle's blast (5, beside the cart's), the
    // dust (6) and the tune (11).
    for (u32 kind : { 1u, 2u, 4u, 7u, 9u, 10u, 12u, 13u }) EXPECT_EQ(seen[kind].size(), 1u) << "gimmick kind " << kind << " came once";
    EXPECT_EQ(impacts[98].size(), 1u);
    EXPECT_EQ(impacts[68].size(), 2u);
    EXPECT_EQ(gas_blasts.size(), 1u);
    EXPECT_EQ(impacts[depot::kDustEffect].size(), 1u);
    for (const auto& [kind, serials] : seen)
        for (u32 serial : serials) EXPECT_EQ(alive_last.count(serial), 0u) << "gimmick kind " << kind << " outlived the depot";
    // The gimmicks' word-target entries were given back (a felled zombie keeps its own a while).
    for (const actor* held : g_target_table) EXPECT_FALSE(held && kKindOfRun.count(held->task.update)) << "a gimmick kept its entry";
    EXPECT_TRUE(cart_blasted && cart_burning) << "the cart blew up and burned";
    EXPECT_TRUE(block_loose);
    EXPECT_TRUE(stack_gone_with_flag) << "the stack stood on after the gas bottle blew";
    EXPECT_EQ(cues[depot::kBellCue], 3u) << "the bell tolls three times";
    EXPECT_EQ(cues[depot::kSirenCue], 1u);
    EXPECT_EQ(cues[gimmick_cue_music], 1u);
    EXPECT_EQ(cues[gimmick_cue_explosion_quiet], 1u);
    // The fire and the burning cart start their loops and stop them; the quiet fire only stops.
    EXPECT_EQ(cues[gimmick_cue_fire], 2u);
    EXPECT_EQ(cues[gimmick_cue_fire_stop], 3u);
    EXPECT_EQ(siren_rises, 1u);
    const u32 waves = std::size(depot::kFirstWave) + std::size(depot::kSecondWave) + std::size(depot::kThirdWave);
    EXPECT_EQ(rises, waves);
    EXPECT_EQ(drops, waves);
    EXPECT_EQ(wave_after_siren, waves - std::size(depot::kFirstWave)) << "the later waves came after the siren";
    EXPECT_EQ(g_enemy_count, 0u);
    EXPECT_EQ(g_enemy_count_b, 0u);
    EXPECT_LT(longest_wordless, 8u * 60u) << "frames in a row with nothing to type";
    EXPECT_TRUE(r.lines_with("event script halted").empty()) << r.lines_with("event script halted").front();
    for (const char* fault : { "gimmick:", "is missing", "cannot be read", "has no entry", "could not be loaded", "refused" })
        EXPECT_TRUE(r.lines_with(fault).empty()) << r.lines_with(fault).front();
}

} // namespace
