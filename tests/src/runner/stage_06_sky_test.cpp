// Stage 6's sky areas played headless over the pack the build wrote, each entered as a mid-stage
// start does: the diving flyers of layouts 1 (the ridge), 2 (the stairwell) and 3 (the canal),
// then the creatures of path set 1 with the flock taking off. Typed down word by word, every
// creature with a word falls; the flock rises and leaves on its own. Each area goes on to the
// next (the last back down to the street's last fight) with the enemy counts back at zero,
// having risen and fallen once for each creature, and nothing it asked for missing from the pack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "../../../tools/content/stage_scripts/stage_06_sky.h"
#include "actor_record.h"
#include "diving_flyers.h"
#include "flying_creatures.h"
#include "framework_services.h"
#include "game_runner.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "stage_services.h"
#include "story_area_start.h"
#include "task_search.h"
#include "task_tree.h"
#include "word_typing.h"

namespace {

using game_runner::Runner;
namespace sky = wqcontent::stage06sky;

u32 g_draws = 0, g_on_screen = 0;
u32 g_watched_model = 0;

// Draws of the watched body model and how many of them land on the 640 x 480 screen.
void watch_draws(const char*, u32 model, f32) {
    if (model != g_watched_model) return;
    f32 m[16];
    matrix_get(m);
    ++g_draws;
    const f32 x = m[12], y = m[13], z = m[14];
    if (z < 0.0f && std::fabs(-x * g_focal_scale / z) < 320.0f && std::fabs(-y * g_focal_scale / z) < 240.0f) ++g_on_screen;
}

// A numbered creature takes no shot before it flies: its word waits until it does.
bool still_waiting(const actor* a) {
    return a->task.update == enemy_type46_single_update && reinterpret_cast<const flyer*>(a)->w.state == flyer_waiting;
}

struct SkyCase {
    const char* name;
    u32 area;
    u32 next_area;
    s32 diver_layout;       // -1: the flying creatures' area
    u32 worded;             // creatures with words a single player meets
};
const SkyCase kSkyCases[] = {
    { "ridge", sky::kRidgeArea, sky::kStairArea, sky::kRidgeLayout, 2 },
    { "stairwell", sky::kStairArea, sky::kCanalArea, sky::kStairLayout, 2 },
    { "canal", sky::kCanalArea, sky::kFlockArea, sky::kCanalLayout, 1 },
    { "take-off", sky::kFlockArea, 4, -1, sky::kTakeOffCreatures },
};

TEST(Stage6Sky, EachAreasCreaturesComeAreTypedDownAndFallWithTheCountsRisingAndFallingOnceEach) {
    for (const SkyCase& c : kSkyCases) {
        SCOPED_TRACE(c.name);
        Runner r;
        ASSERT_NO_FATAL_FAILURE({ ASSERT_TRUE(game_runner::start_story_at_area(r, 70 + c.area, sky::kStage, c.area)); });
        std::set<u32> worded, fell, flock, flock_rose;
        std::set<s32> layouts;
        u32 rises = 0, drops = 0;
        // Frames in a row with nothing to type, from the area's start to its end.
        u32 wordless = 0, longest_wordless = 0;
        s32 last = s32(g_enemy_count);
        g_draws = g_on_screen = 0;
        g_watched_model = c.diver_layout >= 0 ? diver_body_model : orb_boss_flyer_body;
        model_bank_set_draw_watch_for_test(watch_draws);
        r.watch("sky", [&] {
            game_runner::for_each_live_task(task_get_root(), [&](task_header* t) {
                if (t->update == minor_enemy_update || t->update == minor_enemy_fall_run) {
                    const diver& d = *reinterpret_cast<const diver*>(t);
                    worded.insert(t->serial);
                    layouts.insert(d.w.variant);
                    if (t->update == minor_enemy_fall_run) fell.insert(t->serial);
                }
                const flyer& f = *reinterpret_cast<const flyer*>(t);
                if (t->update == enemy_type46_single_update) {
                    worded.insert(t->serial);
                    if (f.w.state == flyer_falling) fell.insert(t->serial);
                }
                if (t->update == enemy_type46_flock_update) {
                    flock.insert(t->serial);
                    if (f.w.state == flyer_flying && f.body.pos[1] > sky::kFlockFrom.y + 20.0f) flock_rose.insert(t->serial);
                }
            });
            if (g_area == c.area) {
                wordless = game_runner::typable_word().empty() ? wordless + 1 : 0;
                longest_wordless = std::max(longest_wordless, wordless);
            }
            const s32 now = s32(g_enemy_count);
            rises += now > last ? u32(now - last) : 0;
            drops += now < last ? u32(last - now) : 0;
            last = now;
            return s64(now);
        });
        const u32 cap = r.frame() + 6000;
        while (g_stage == sky::kStage && g_area == c.area && r.frame() < cap) game_runner::type_next_word(r, still_waiting, 2, 0);
        model_bank_set_draw_watch_for_test(nullptr);

        EXPECT_EQ(g_area, c.next_area) << "the area never ended";
        EXPECT_EQ(worded.size(), c.worded) << "the creatures with words";
        EXPECT_EQ(fell, worded) << "every creature with a word was typed down and fell";
        EXPECT_EQ(rises, c.worded) << "the counts rose once a creature";
        EXPECT_EQ(drops, c.worded) << "and fell once a creature";
        EXPECT_EQ(g_enemy_count, 0u);
        EXPECT_EQ(g_enemy_count_b, 0u);
        EXPECT_LT(longest_wordless, 8u * 60u) << "frames in a row with nothing to type";
        if (c.diver_layout >= 0) {
            EXPECT_EQ(layouts, std::set<s32>{ c.diver_layout });
            EXPECT_EQ(g_minor_enemy_diver, -1) << "no creature is left diving";
        } else {
            EXPECT_EQ(flock.size(), flyer_group_size) << "the whole flock took off";
            EXPECT_EQ(flock_rose.size(), flock.size()) << "every creature of the flock rose";
        }
        EXPECT_GT(g_draws, 30u * c.worded);
        EXPECT_GT(g_on_screen * 2, g_draws) << "the creatures were in sight";
        EXPECT_TRUE(r.lines_with("event script halted").empty()) << r.lines_with("event script halted").front();
        for (const char* fault : { "is missing", "cannot be read", "has no entry", "could not be loaded", "refused", "diving flyer:",
                                   "flyer:", "no motion" })
            EXPECT_TRUE(r.lines_with(fault).empty()) << r.lines_with(fault).front();
    }
}

} // namespace
