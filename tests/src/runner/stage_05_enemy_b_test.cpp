// Story stage 5's last area played headless over the pack the build wrote: the run resumes at
// special enemy B's area. It flies in down the street to hover in front of the eye, its show
// plays, and the fight starts: it circles the eye, and nothing the area needs is missing. Typed
// down, it falls and the stage ends with its tally; all the while the players see it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../../../tools/content/stage_scripts/stage_05_enemy_b.h"
#include "../../../tools/content/stage_scripts/stage_05_props.h"
#include "actor_record.h"
#include "area_scenery.h"
#include "camera_paths.h"
#include "enemy_b.h"
#include "enemy_b_content.h"
#include "framework_services.h"
#include "game_runner.h"
#include "game_state.h"
#include "model_bank.h"
#include "motion_bank.h"
#include "player_records.h"
#include "scenery_tables.h"
#include "stage_play.h"
#include "stage_services.h"
#include "task_tree.h"
#include "typing_records.h"
#include "word_target.h"
#include "word_typing.h"

namespace {

using game_runner::Runner;
namespace b = wqcontent::stage05b;

// The boss as the task tree holds it (the class's own pointer outlives a run that ends mid-fight).
actor* the_enemy_b() {
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->alive && t->update == enemy_b_update) return reinterpret_cast<actor*>(t);
    return nullptr;
}

using game_runner::type_open_word;

// The boss's body point (where the camera aims and its words hang) lies on the 640 x 480 screen.
bool body_on_screen(const actor& a) {
    const f32 z = a.view_pos[2], f = g_focal_scale;
    return z < 0.0f && std::fabs(a.view_pos[0] * f / z) <= 320.0f && std::fabs(a.view_pos[1] * f / z) <= 240.0f;
}

std::string tail(const Runner& r) {
    const std::string& t = r.trace_text();
    return t.substr(t.size() > 3000 ? t.size() - 3000 : 0);
}

void expect_clean_trace(const Runner& r) {
    for (const char* fault : { "event script halted", "enemy B", "is missing", "cannot be read", "has no entry", "does not rise" })
        EXPECT_TRUE(r.lines_with(fault).empty()) << r.lines_with(fault).front();
}

TEST(Stage5EnemyB, ItFliesInDownTheStreetItsShowPlaysAndTheFightBegins) {
    Runner r;
    ASSERT_TRUE(r.start(61));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_at_stage(wqcontent::stage05::kStage, b::kArea)) << "area " << g_area;
    s32 lowest = 0;
    r.watch("enemies", [&] {
        lowest = std::min({ lowest, s32(g_enemy_count), s32(g_enemy_count_b) });
        return s64(s32(g_enemy_count));
    });
    ASSERT_TRUE(r.run_until([] { return the_enemy_b() != nullptr; }, 600)) << "enemy B never came\n" << tail(r);
    actor* boss = the_enemy_b();
    EXPECT_EQ(boss->model.model_type, enemy_b_model_type);
    for (u32 id : enemy_b_model_ids) EXPECT_TRUE(model_slot_flags(id) & model_slot_drawable) << id;
    EXPECT_EQ(motion_set_state(enemy_b_motion_set), u32(motion_set_loaded));

    // The flight in ends in front of the eye; the show and then the fight follow.
    ASSERT_TRUE(r.run_until([] { return g_event_flags[b::kShowFlag] == 1; }, 900)) << "the flight never ended; camera frame " << g_camera_path_frame;
    ASSERT_NE(the_enemy_b(), nullptr);
    path_sample flight{};
    EXPECT_EQ(path_eval(b::kFlightPath, 500.0f, &flight), 1u) << "its flight path is not loaded";
    EXPECT_NEAR(the_enemy_b()->pos[2], b::kHoverZ, 1.0f);
    EXPECT_NEAR(the_enemy_b()->pos[1], b::kHoverY, 1.0f);
    ASSERT_TRUE(r.run_until([] { return the_enemy_b() && the_enemy_b()->state != enemy_b_intro; }, 900))
        << "the fight never started\n" << tail(r);

    // Ready, it circles the eye: guarded through its first frames, then open to words.
    ASSERT_TRUE(r.run_until([] { return the_enemy_b() && the_enemy_b()->state == enemy_b_circle; }, 600))
        << "it never began to circle\n" << tail(r);
    EXPECT_EQ(g_enemy_b_started, 1);
    EXPECT_EQ(the_enemy_b()->model.motion_id, enemy_b_motion_hover);
    // It fights in its own square, drawn from its loaded model, not on the street it came from.
    static std::set<u32> drawn;
    drawn.clear();
    model_bank_set_draw_watch_for_test([](const char*, u32 id, f32) {
        if (model_slot_loaded(id)) drawn.insert(id);
    });
    r.run(300);
    model_bank_set_draw_watch_for_test(nullptr);
    EXPECT_EQ(g_area_scenery, s16(scenery_stage0_enemy_b_square));
    EXPECT_EQ(drawn.count(u32(scenery_model_enemy_b_square)), 1u) << "the square was not drawn";
    ASSERT_NE(the_enemy_b(), nullptr) << "it left before it was beaten";
    EXPECT_EQ(lowest, 0) << "a count fell below none";
    expect_clean_trace(r);
}

// Typed down as a player does: its own word while it circles, then, in its final phase, the
// words of its aimed projectiles and of the large one. It loses 15 a word through its four
// circling phases (85, 70, 55, 40, 25, the final phase beginning at 25), falls along its path,
// raises its flags, leaves the counts once and the stage ends with its tally; the story's ending
// follows.
//
// Through the whole fight the players see it: it stays on the open ground of its square, near
// enough to read (its final place too), and the camera keeps its body on the screen while it
// dashes round the eye; a hit's flash runs out within its eight frames, so the body is never
// left dark.
TEST(Stage5EnemyB, TypedDownItFallsAndTheStageEndsWithItsTally) {
    Runner r;
    ASSERT_TRUE(r.start(67));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_at_stage(wqcontent::stage05::kStage, b::kArea)) << "area " << g_area;
    std::vector<s32> hp_seen;
    s32 lowest = 0, final_from = -1;
    u32 drops = 0, words_in_circle = 0, stage_ended = 0;
    s32 last_count = -1;
    u32 fight_frames = 0, unseen = 0, flashing = 0, longest_flash = 0;
    f32 widest = 0.0f;
    const f32 far_enough = 250.0f;   // beyond this its body is a few pixels tall
    r.watch("boss", [&] {
        actor* a = the_enemy_b();
        if (a && (hp_seen.empty() || hp_seen.back() != a->hp)) hp_seen.push_back(a->hp);
        if (a && a->state == enemy_b_final && final_from < 0) final_from = a->hp;
        if (a && a->state == enemy_b_circle) {
            const word_target* t = target_of_actor(a);
            if (t && t->prompt.text_length) ++words_in_circle;
        }
        stage_ended |= g_stage_end;
        if (a) lowest = std::min({ lowest, s32(g_enemy_count), s32(g_enemy_count_b) });
        if (a && last_count > 0 && s32(g_enemy_count) < last_count) ++drops;
        last_count = s32(g_enemy_count);
        const enemy_b_block* blk = enemy_b_block_of(a);
        if (blk && g_enemy_b_started && (a->state == enemy_b_circle || a->state == enemy_b_charge ||
                                         a->state == enemy_b_flinch || a->state == enemy_b_final)) {
            ++fight_frames;
            const f32 depth = -a->view_pos[2];
            if (!body_on_screen(*a) || depth > far_enough) ++unseen;
            const f32 dx = a->pos[0] - b::kSquareX, dz = a->pos[2] - b::kSquareZ;
            widest = std::max(widest, std::sqrt(dx * dx + dz * dz));
        }
        flashing = blk && blk->flash_count > 0 ? flashing + 1 : 0;
        longest_flash = std::max(longest_flash, flashing);
        return s64(a ? a->hp : -1);
    });
    ASSERT_TRUE(r.run_until([] { return the_enemy_b() && the_enemy_b()->state == enemy_b_circle; }, 2400))
        << "it never began to circle\n" << tail(r);

    const u32 cap = r.frame() + 30000;
    while (!g_event_flags[b::kBeatenFlag] && r.frame() < cap && g_players[0].lives > 0) type_open_word(r);
    ASSERT_TRUE(g_event_flags[b::kBeatenFlag]) << "not beaten; hp " << (the_enemy_b() ? the_enemy_b()->hp : -1)
                                               << " lives " << g_players[0].lives << "\n" << tail(r);
    EXPECT_GT(words_in_circle, 0u) << "its word showed while it circled";
    // The trace names every word it shows before its panel (the boss changes its word as it
    // circles): a typist reading the trace types the word on the screen.
    std::map<std::string, std::string> named;   // serial -> the word its last line named
    u32 panels = 0;
    for (const std::string& line : r.lines_with("stage word ")) {
        char serial[16] = {}, word[64] = {};
        if (std::sscanf(line.c_str(), "stage word %15[0-9]: %63s", serial, word) == 2 ||
            std::sscanf(line.c_str(), "stage word %15[0-9] (prop): %63s", serial, word) == 2)
            named[serial] = word;
        const std::string::size_type text = line.find(" text: ");
        if (std::sscanf(line.c_str(), "stage word %15[0-9] panel:", serial) == 1 && text != std::string::npos) {
            ++panels;
            EXPECT_EQ(named[serial], line.substr(text + 7)) << line;
        }
    }
    EXPECT_GT(panels, 1u);
    for (s32 hp : { 85, 70, 55, 40, 25 })
        EXPECT_NE(std::find(hp_seen.begin(), hp_seen.end(), hp), hp_seen.end()) << "its hit points never stood at " << hp;
    EXPECT_EQ(final_from, 25) << "the final phase begins at 25";
    ASSERT_GT(fight_frames, 600u);
    EXPECT_LE(unseen, fight_frames / 100) << "frames of its fight with its body off the screen or far off, of " << fight_frames;
    EXPECT_LT(widest, b::kSquareOpen) << "it left the square's open ground";
    EXPECT_LE(longest_flash, 8u) << "a hit's flash outlasted its eight frames";

    ASSERT_TRUE(r.run_until([] { return g_event_flags[b::kGoneFlag] != 0; }, 1200)) << "it never left\n" << tail(r);
    EXPECT_EQ(g_enemy_count, 0u);
    EXPECT_EQ(g_enemy_count_b, 0u);
    ASSERT_TRUE(r.run_until([] { return the_enemy_b() == nullptr; }, 60));
    EXPECT_EQ(drops, 1u) << "it left the count once";
    EXPECT_EQ(lowest, 0) << "a count fell below none";

    // The tally's screens step on with Enter; the stage then ends, recorded as cleared, and the
    // story's ending follows its last stage.
    const u32 tally_cap = r.frame() + 3000;
    while (g_scene_state != stage_state_ending && g_scene_state != stage_state_ending + 1 && r.frame() < tally_cap) {
        r.press(r.frame() + 1, game_runner::scan_enter);
        r.run(20);
    }
    EXPECT_EQ(stage_ended, 1u) << "the stage's last area never ended";
    EXPECT_EQ(g_next_stage, 6u);
    ASSERT_TRUE(g_scene_state == stage_state_ending || g_scene_state == stage_state_ending + 1)
        << "no ending after stage 5; state " << g_scene_state << "\n" << tail(r);
    EXPECT_EQ(g_players[0].stage_results[wqcontent::stage05::kStage].result, 1u) << "the stage is recorded as cleared";
    expect_clean_trace(r);
}

}  // namespace
