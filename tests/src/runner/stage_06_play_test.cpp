// Story stage 6 played headless over the pack the build wrote: Arcade's question answered No
// (Left, Enter) starts stage 6 at its area 0 with the script at its first fight; its zombies, and
// between its two fights the flock of diving flyers, the flooded street's swimmers and the
// circling winged creatures, then the cut-out target's word, the bloated zombies and the creatures bursting from them, the
// pack in its pool, the mounted boss passing by, the survivors and the mounted boss's fight, are
// typed down word by word through every area, in the route's order, to the stage-clear tally,
// the camera on a path of a file the stage loaded, and once the tally's screens are stepped
// through the run goes to the results: stage 6 is the last story stage, so neither the ending
// nor another stage follows it, and no script halts on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "actor_record.h"
#include "../../../tools/content/stage_scripts/stage_06_creatures.h"
#include "../../../tools/content/stage_scripts/stage_06_flyers.h"
#include "../../../tools/content/stage_scripts/stage_06_burst.h"
#include "../../../tools/content/stage_scripts/stage_06_mount_intro.h"
#include "../../../tools/content/stage_scripts/stage_06_mounted_boss.h"
#include "../../../tools/content/stage_scripts/stage_06_people.h"
#include "../../../tools/content/stage_scripts/stage_06_target.h"
#include "camera_paths.h"
#include "camera_slots.h"
#include "diving_flyers.h"
#include "emerging_creature.h"
#include "mounted_boss.h"
#include "pack.h"
#include "flying_creatures.h"
#include "leaping_creature.h"
#include "event_script.h"
#include "game_runner.h"
#include "game_state.h"
#include "player_records.h"
#include "stage_play.h"
#include "stage_select.h"
#include "stage_services.h"
#include "tally_screen.h"
#include "task_tree.h"
#include "word_target.h"
#include "word_typing.h"
#include "zombie.h"

namespace {

using game_runner::Runner;

// Its two fights, the bloated ones and the straggler that comes at the survivors.
constexpr u32 kZombies = 4 + 3 + wqcontent::stage06burst::kBloatedCount + 1;
constexpr u32 kFlyers = wqcontent::stage06flyers::kFlyerCount;   // the flock's area between them

std::string tail(const Runner& r) {
    const std::string t = r.trace_text();
    return t.substr(t.size() > 4000 ? t.size() - 4000 : 0);
}

// A live task of the update anywhere in the tree (the script's spawns are made in its parent's lists).
bool any_with(const task_header* list, task_update_fn update, u32 depth) {
    for (const task_header* t = list; t && depth < 16; t = t->next)
        if ((t->alive && t->update == update) || any_with(t->first_pre, update, depth + 1) ||
            any_with(t->first_child, update, depth + 1))
            return true;
    return false;
}

// The story from the mode select to the question, answered No.
void answer_no(Runner& r) {
    ASSERT_TRUE(r.start(61));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_stage());
    ASSERT_TRUE(r.run_until([] { return Runner::question_waits(); }, 600)) << "no question";
    r.press(r.frame(), game_runner::scan_left);
    r.run(3);
    ASSERT_EQ(g_select.answer, 0u) << "Left chooses No";
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_select.choice == -1 && !g_select.ring_active && g_stage == 6; }, 600))
        << "stage 6 never started; stage " << g_stage << "\n" << tail(r);
}

TEST(Stage6Play, AnsweringNoStartsStage6WhoseZombiesAreTypedDownToItsTallyAndTheResults) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(answer_no(r));
    EXPECT_EQ(g_area, 0u);
    EXPECT_EQ(g_script_ptr, event_script_address(6, 0, 1)) << "the script stands at stage 6's first fight";

    std::set<const actor*> held;
    u32 zombies = 0, flyers = 0, swimmers = 0, circling = 0, burst = 0;
    std::vector<u32> areas;                  // in the order the run enters them
    std::set<const actor*> pack_members;
    bool passing_boss = false;
    bool ending = false;
    u32 tally_shown = 0;   // the most the tally's rows added up to on stage 6
    u32 fight_frames = 0, fight_frames_on_path = 0;   // frames with zombies up; of them, with the camera's path loaded
    r.watch("enemies", [&] {
        std::set<const actor*> now;
        if (g_stage == 6 && g_stage_end != 1 && (areas.empty() || areas.back() != g_area)) areas.push_back(g_area);
        for (u32 i = 0; i < pack_member_max; ++i)
            if (const actor* m = pack_member(i)) pack_members.insert(m);
        passing_boss |= any_with(task_get_root()->first_pre, mounted_boss_update_intro, 0);
        for (actor* a : g_target_table) {
            if (a && a->task.update == emerge_update) {
                if (!held.count(a)) ++burst;
                now.insert(a);
                continue;
            }
            if (a && a->task.update == minor_enemy_update) {
                if (!held.count(a)) ++flyers;
                now.insert(a);
                continue;
            }
            if (a && (a->task.update == leaper_update || a->task.update == enemy_type46_circle_update)) {
                if (!held.count(a)) ++(a->task.update == leaper_update ? swimmers : circling);
                now.insert(a);
                continue;
            }
            if (!a || a->task.update != zombie_update) continue;
            now.insert(a);
            if (!held.count(a)) ++zombies;
        }
        held.swap(now);
        if (g_stage == 6) tally_shown = std::max<u32>(tally_shown, g_tally_shown_totals[0]);
        if (g_stage == 6 && !now.empty()) {
            f32 eye[3], look[3], spare = 0;
            s32 roll = 0;
            ++fight_frames;
            fight_frames_on_path += path_eval_camera(g_camera_path_id, 0.0f, eye, look, &roll, &spare);
        }
        ending = ending || (g_scene == scene_stage_play && g_scene_state == stage_state_ending);
        return s64(s32(g_enemy_count));
    });

    const u32 cap = r.frame() + 40000;
    while (g_stage == 6 && g_stage_end != 1 && r.frame() < cap) {
        game_runner::type_next_word(r);
        // The tally's screens step on with Enter once every zombie is down.
        if (zombies == kZombies && g_enemy_count <= 2 && game_runner::typable_word().empty())
            r.press(r.frame() + 1, game_runner::scan_enter);
    }
    EXPECT_EQ(zombies, kZombies) << "every zombie of both fights came\n" << tail(r);
    EXPECT_EQ(flyers, kFlyers) << "every creature of the flock came";
    EXPECT_EQ(swimmers, wqcontent::stage06creatures::kLeaperCount) << "every swimmer came";
    EXPECT_GE(circling, 2 * wqcontent::stage06creatures::kCircleGroups) << "both circling groups came";
    EXPECT_EQ(burst, wqcontent::stage06burst::kBloatedCount) << "a creature burst from each bloated zombie";
    EXPECT_EQ(s32(pack_members.size()), pack_size(6, wqcontent::stage06burst::kPoolArea, 1)) << "the pack swam in its pool";
    EXPECT_TRUE(passing_boss) << "the mounted boss never passed by";
    const std::vector<u32> route = { 0, 1, 2, 3, 4, wqcontent::stage06target::kTargetArea, wqcontent::stage06burst::kBurstArea, wqcontent::stage06burst::kPoolArea,
                                     wqcontent::stage06intro::kArea, wqcontent::stage06people::kArea, wqcontent::stage06mount::kArea };
    EXPECT_EQ(areas, route) << "the stage's route";
    ASSERT_EQ(g_stage_end, 1u) << "stage 6 never cleared; area " << g_area << "\n" << tail(r);
    EXPECT_GT(tally_shown, 0u) << "the tally counted the stage in";
    EXPECT_GT(fight_frames, 0u);
    EXPECT_EQ(fight_frames_on_path, fight_frames) << "the camera's path is in a file the stage did not load";

    ASSERT_TRUE(r.run_until([] { return g_scene != scene_stage_play || g_scene_state == stage_state_results; }, 3000))
        << "no results after stage 6; scene " << g_scene << " state " << g_scene_state << "\n" << tail(r);
    EXPECT_EQ(g_scene, scene_stage_play);
    EXPECT_EQ(g_scene_state, stage_state_results);
    EXPECT_EQ(g_next_stage, 7u);
    EXPECT_EQ(g_players[0].stage_results[6].result, 1u) << "the stage is recorded as cleared";
    EXPECT_FALSE(ending) << "the ending came again";
    EXPECT_TRUE(r.lines_with("event script halted").empty()) << r.lines_with("event script halted").front();
    // Everything stage 6 asks for exists (what stage 0's set-up asked for before is not its):
    // its models, motions, pictures and scenery rows.
    for (const auto& rec : r.records()) {
        if (rec.stage != 6) continue;
        for (const std::string& line : rec.lines)
            for (const char* missing : { "has no entry", "has no row", "does not exist" })
                EXPECT_EQ(line.find(missing), std::string::npos) << line;
    }
}

} // namespace
