// The ending played headless from its set-up (stage-play state 7) to its end: every name that
// slides in is typed as a player would type it, key by key from its panel's romaji; the
// lamps light group by group, the figures rise and dance, and the run leaves for the
// post-game ranking (state 11) right after the password it earned.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "actor_record.h"
#include "ending_content.h"
#include "ending_scene.h"
#include "frontend_services.h"
#include "game_runner.h"
#include "game_state.h"
#include "panel_layout.h"
#include "rank_evaluation.h"
#include "stage_play.h"
#include "stage_services.h"
#include "typing_records.h"
#include "word_source.h"
#include "word_target.h"

namespace {

using game_runner::Runner;

// The romaji of a carrier's name as its panel shows it, once it has one.
std::string carrier_romaji(actor* a) {
    word_target* t = target_of_actor(a);
    if (!t || t->prompt.text_length == 0) return {};
    std::string s(t->prompt.text, t->prompt.text_length);
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The figures on a dance motion.
u32 dancing_figures() {
    u32 n = 0;
    for (const actor* a : g_ending.figures)
        if (a && a->model.motion_id >= ending_dance_first && a->model.motion_id < ending_dance_first + s32(ending_dance_count)) ++n;
    return n;
}

TEST(EndingRun, EveryNameTypedLightsEveryLampAndTheRunGoesOnToTheRanking) {
    Runner r;
    ASSERT_TRUE(r.start(31));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_stage());
    ASSERT_EQ(g_game_mode, 0u);
    g_scene_state = stage_state_ending;
    r.run(1);
    ASSERT_EQ(g_stage, 13u);
    ASSERT_EQ(g_scene_state, stage_state_ending + 1);
    ASSERT_EQ(g_ending.kind, 3);
    const s32 n = g_ending.waves;
    ASSERT_EQ(n, 26);

    // Type each name once its panel shows it, one key every 3 frames.
    std::set<u32> typed;   // by task serial: a new carrier may take a dead one's block
    u32 free_from = r.frame();
    u32 dancing_at_the_end = 0;
    bool confirmed = false;
    s32 shown = password_none;
    const bool done = r.run_until(
        [&] {
            for (u32 e = 0; e < target_table_size; ++e) {
                actor* a = g_target_table[e];
                if (!a || typed.count(a->task.serial) || !target_is_word_actor(&a->task)) continue;
                const std::string romaji = carrier_romaji(a);
                if (romaji.empty()) continue;
                typed.insert(a->task.serial);
                const u32 start = std::max(free_from, r.frame() + 2);
                free_from = r.type(romaji, start, 3) + 3;
            }
            if (g_ending.wave == n + 1) dancing_at_the_end = dancing_figures();
            // The earned password's board holds until the player confirms it.
            if (g_ending.wave == n + 4 && g_password_fade == password_fade_frames && !confirmed) {
                shown = g_password_awarded;
                r.press(r.frame() + 1, game_runner::scan_enter);
                confirmed = true;
            }
            return g_scene_state != stage_state_ending + 1;
        },
        12000);
    ASSERT_TRUE(done) << "the ending never ended; wave " << g_ending.wave << " of " << n;

    EXPECT_EQ(g_scene_state, stage_state_results);
    EXPECT_EQ(g_ending.total_kills, n) << "every name was typed";
    for (u32 i = 0; i < ending_lamp_count; ++i) EXPECT_EQ(g_ending.lamps[i], 120u) << "lamp " << i;
    EXPECT_EQ(g_ending.wave, n + 5);
    EXPECT_EQ(g_ending_bonus, 1u) << "the evaluation counts the ending";
    EXPECT_EQ(dancing_at_the_end, ending_lamp_count) << "every figure joined the dance";
    EXPECT_EQ(shown, 23) << "the story's password";
}

} // namespace
