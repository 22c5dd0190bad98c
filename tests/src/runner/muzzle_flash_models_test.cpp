// The players' muzzle flashes in play: typing stage 0's first zombies down fires shots, each
// drawing the small and the large flash frames; every frame drawn is a model of the resident
// effect group, loaded at the stage's start.
#include <gtest/gtest.h>

#include <set>

#include "effect_model_content.h"
#include "game_runner.h"
#include "game_state.h"
#include "model_bank.h"
#include "word_typing.h"

namespace {

using game_runner::Runner;

bool in_run(const effect_model_run& r, u32 model) { return model >= r.first && model < r.first + r.count; }
bool flash_model(u32 model) {
    return in_run(effect_flash_small_run, model) || in_run(effect_flash_large_a_run, model) ||
           in_run(effect_flash_large_b_run, model);
}

std::set<u32> g_flashes, g_unloaded;
void watch_draws(const char*, u32 model, f32) {
    if (!flash_model(model)) return;
    g_flashes.insert(model);
    if (!model_slot_loaded(model)) g_unloaded.insert(model);
}

TEST(MuzzleFlashModels, EveryFlashFrameDrawnInPlayIsLoaded) {
    Runner r;
    ASSERT_TRUE(r.start(7));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_at_stage(0, 0));
    g_flashes.clear();
    g_unloaded.clear();
    model_bank_set_draw_watch_for_test(watch_draws);
    const u32 cap = r.frame() + 2400;
    while (g_area == 0 && g_flashes.size() < 18 && r.frame() < cap) game_runner::type_next_word(r);
    model_bank_set_draw_watch_for_test(nullptr);
    // Player 1's small flash runs 379.., its large one 2995..: a shot draws both, nine frames each.
    EXPECT_TRUE(g_flashes.count(effect_flash_small_run.first)) << "no shot drew its flash";
    EXPECT_TRUE(g_flashes.count(effect_flash_large_a_run.first));
    EXPECT_GE(g_flashes.size(), 18u) << "a flash plays its nine frames";
    EXPECT_TRUE(g_unloaded.empty()) << "a flash frame drawn unloaded: " << *g_unloaded.begin();
}

} // namespace
