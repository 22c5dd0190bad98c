// The mounted boss's clearing in story stage 6, played headless over the pack the build wrote:
// the run resumes at the boss's area. The boss flies in as the giant rises, both stand at their
// places at the view path's frame 830, and the fight begins beside the giant; typed down as a
// player does, the boss loses its first phase at 120, the giant falls when the boss is down to
// 40, and the boss dies in its attack runs, gives the camera back, raises its flag and leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../../../tools/content/stage_scripts/stage_06_mounted_boss.h"
#include "actor_record.h"
#include "camera_paths.h"
#include "camera_slots.h"
#include "game_runner.h"
#include "game_state.h"
#include "giant.h"
#include "model_bank.h"
#include "motion_bank.h"
#include "mounted_boss.h"
#include "mounted_boss_content.h"
#include "mounted_boss_pictures.h"
#include "picture_groups.h"
#include "player_records.h"
#include "stage_play.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "cutscene_controller.h"
#include "task_tree.h"
#include "texture_table.h"
#include "typing_records.h"
#include "word_target.h"
#include "story_area_start.h"
#include "task_search.h"
#include "word_typing.h"

namespace {

using game_runner::Runner;
namespace m = wqcontent::stage06mount;

actor* the_boss() { return game_runner::find_live_task(mounted_boss_update_a); }
actor* the_giant() { return game_runner::find_live_task(giant_update); }

using game_runner::type_open_word;

std::string tail(const Runner& r) {
    const std::string& t = r.trace_text();
    return t.substr(t.size() > 3000 ? t.size() - 3000 : 0);
}

std::string all_lines(const Runner& r) {
    std::string out;
    for (const std::string& l : r.lines_with("")) out += l + "\n";
    return out.substr(out.size() > 6000 ? out.size() - 6000 : 0);
}

void expect_clean_trace(const Runner& r) {
    for (const char* fault : { "event script halted", "mounted boss", "giant", "is missing", "cannot be read", "has no entry" })
        EXPECT_TRUE(r.lines_with(fault).empty()) << r.lines_with(fault).front();
}

bool rider_in_target_table() {
    const actor* b = the_boss();
    const mounted_boss_block* blk = b ? mounted_boss_block_of(b) : nullptr;
    if (!blk) return false;
    for (actor* a : g_target_table)
        if (a == &blk->rider) return true;
    return false;
}

// How camera slot 0 sees a point: the cosine of its angle off the line of sight (-1 when either
// line has no length) and its distance from the eye.
struct sight {
    f32 cos;
    f32 distance;
};
sight camera_sight(const f32 p[3]) {
    const camera_slot& s0 = g_camera_slots[0];
    f32 dot = 0.0f, np = 0.0f, nl = 0.0f;
    for (u32 k = 0; k < 3; ++k) {
        const f32 to = p[k] - s0.pose.eye[k], look = s0.look_at[k] - s0.pose.eye[k];
        dot += to * look, np += to * to, nl += look * look;
    }
    return { np > 0 && nl > 0 ? dot / std::sqrt(np * nl) : -1.0f, std::sqrt(np) };
}

// To the boss's area and on until both stand at their places.
void to_the_fight(Runner& r, u32 seed) {
    // The run goes straight to the boss's area as a mid-stage start does.
    ASSERT_TRUE(game_runner::start_story_at_area(r, seed, m::kStage, m::kArea));
    ASSERT_TRUE(r.run_until([] { return the_boss() != nullptr; }, 600)) << "the boss never came\n" << all_lines(r);
    ASSERT_TRUE(r.run_until([] { return g_event_flags[m::kInPlaceFlag] == 1; }, 1200))
        << "the entrance never ended; path " << g_camera_path_id << " frame " << g_camera_path_frame << "\n" << tail(r);
}

TEST(Stage6MountedBoss, ItFliesInBesideTheRisingGiantAndTheFightBegins) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(to_the_fight(r, 71));
    actor* boss = the_boss();
    actor* giant = the_giant();
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(giant, nullptr) << "the boss spawned no giant";
    EXPECT_EQ(mounted_boss_companion(boss), giant);
    for (u32 id : mounted_boss_model_ids) EXPECT_TRUE(model_slot_flags(id) & model_slot_drawable) << id;
    EXPECT_EQ(motion_set_state(mounted_boss_motion_set), u32(motion_set_loaded));
    EXPECT_EQ(motion_set_state(giant_motion_set), u32(motion_set_loaded));
    // The pictures the fight draws: its entrance banner, its first run's caption, the warning
    // and the countdown. A picture of a group nobody loaded draws nothing and says nothing.
    std::vector<u32> pictures = { mounted_boss_picture_entrance };
    for (const picture_def& p : mounted_boss_pictures) pictures.push_back(p.id);
    for (u32 id : pictures) {
        u32 group = 0, entry = 0;
        ASSERT_TRUE(picture_lookup_id(s32(id), &group, &entry)) << "picture " << id << " is in no group";
        EXPECT_EQ(picture_group_state(group), picture_group_loaded) << "picture " << id << "'s group " << group;
        EXPECT_NE(tex_get_handle(entry), nullptr) << "picture " << id << " has no texture";
    }
    // Both at the places the entrance gives them.
    EXPECT_NEAR(boss->pos[0], -1054.0f, 0.5f);
    EXPECT_NEAR(boss->pos[2], -479.1f, 0.5f);
    EXPECT_NEAR(giant->pos[0], m::kGiantPlace[0], 0.5f);
    EXPECT_NEAR(giant->pos[2], m::kGiantPlace[2], 0.5f);

    // Its introduction (the cards and its name) holds the view on a path of its own: the boss
    // stays in the middle of the picture, close enough to be seen, for the whole show.
    const auto introduction = [] { return game_runner::find_live_task(hud_cutscene_run) && g_camera_override == 1; };
    ASSERT_TRUE(r.run_until(introduction, 60)) << "the introduction never took the view";
    u32 shown = 0, hidden = 0;
    f32 caption_cos = 1.0f, caption_far = 0.0f;
    for (; introduction() && shown < 1000; ++shown, r.run(1)) {
        const sight s = camera_sight(the_boss()->pos);
        caption_cos = std::min(caption_cos, s.cos);
        caption_far = std::max(caption_far, s.distance);
        // The giant, as tall as the boss flies high, must not stand in front of it: nearer the
        // eye and within a few degrees of the same line.
        const f32 chest[3] = { giant->pos[0], giant->pos[1] + 20.0f, giant->pos[2] };
        const f32 look[3] = { the_boss()->pos[0] - g_camera_slots[0].pose.eye[0], the_boss()->pos[1] - g_camera_slots[0].pose.eye[1],
                              the_boss()->pos[2] - g_camera_slots[0].pose.eye[2] };
        f32 dot = 0.0f, ng = 0.0f;
        for (u32 k = 0; k < 3; ++k) {
            const f32 g = chest[k] - g_camera_slots[0].pose.eye[k];
            dot += g * look[k] / s.distance, ng += g * g;
        }
        hidden += std::sqrt(ng) < s.distance && dot > 0.97f * std::sqrt(ng);
    }
    EXPECT_EQ(hidden, 0u) << "the giant stood between the introduction's view and the boss";
    EXPECT_GE(shown, 250u) << "the introduction let the view go early";
    EXPECT_GT(caption_cos, 0.97f) << "the introduction's view looked away from the boss";
    EXPECT_LT(caption_far, 100.0f) << "the introduction's view stood far from the boss";

    ASSERT_TRUE(r.run_until([] { return the_boss() && the_boss()->state == mounted_boss_fight; }, 600))
        << "the fight never began\n" << tail(r);
    EXPECT_EQ(the_boss()->hp, m::kFightHitPoints);
    EXPECT_EQ(g_boss_fight, 1);
    // In the fight it keeps to its segments round the giant, within reach of the eye; the players'
    // view stands where the entrance was watched from, in the clearing, and looks at it (from the
    // street's corridor the boss lies beyond its wall).
    f32 farthest = 0.0f, eye_farthest = 0.0f, cos_least = 1.0f;
    bool rider_listed = false, word_shown = false;
    for (u32 f = 0; f < 400; ++f) {
        r.run(1);
        actor* b = the_boss();
        actor* g = the_giant();
        ASSERT_TRUE(b && g);
        farthest = std::max(farthest, std::hypot(b->pos[0] - g->pos[0], b->pos[2] - g->pos[2]));
        const sight s = camera_sight(b->pos);
        eye_farthest = std::max(eye_farthest, s.distance);
        if (f >= 120) cos_least = std::min(cos_least, s.cos);
        rider_listed |= rider_in_target_table();
        const word_target* t = target_of_actor(b);
        word_shown |= t && t->prompt.text_length > 0 && !(b->word_class & word_class_word_off);
    }
    EXPECT_LT(farthest, 60.0f) << "it strayed from the giant";
    EXPECT_LT(eye_farthest, 200.0f) << "the view stood away from the clearing";
    EXPECT_GT(cos_least, 0.9f) << "the view looked away from it";
    EXPECT_TRUE(word_shown) << "its word never showed";
    EXPECT_FALSE(rider_listed) << "the rider took a word-target entry";
    expect_clean_trace(r);
}

TEST(Stage6MountedBoss, TypedDownItDiesInItsRunsAfterTheGiantFalls) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(to_the_fight(r, 73));
    std::vector<s32> hp_seen;
    s32 giant_fell_at = -1, attack_from = -1, lowest = 0;
    bool rider_listed = false;
    f32 run_start = -1.0f, run_nearest = 1e9f;
    r.watch("boss", [&] {
        actor* b = the_boss();
        if (b && (hp_seen.empty() || hp_seen.back() != b->hp)) hp_seen.push_back(b->hp);
        if (b && b->state == mounted_boss_attack_runs && attack_from < 0) attack_from = b->hp;
        actor* g = the_giant();
        if (b && g && g->state == 2 && giant_fell_at < 0) giant_fell_at = b->hp;
        if (b && b->state == mounted_boss_attack_runs && b->step == 4) {
            const f32 d = std::hypot(b->pos[0] - g_view_pos[0], b->pos[2] - g_view_pos[2]);
            if (run_start < 0.0f) run_start = d;
            run_nearest = std::min(run_nearest, d);
        }
        rider_listed |= rider_in_target_table();
        lowest = std::min({ lowest, s32(g_enemy_count), s32(g_enemy_count_b) });
        return s64(b ? b->hp : -1);
    });
    ASSERT_TRUE(r.run_until([] { return the_boss() && the_boss()->state == mounted_boss_fight; }, 600));
    const u32 cap = r.frame() + 20000;
    while (r.frame() < cap && g_players[0].lives > 0 && the_boss() && the_boss()->state < mounted_boss_death) type_open_word(r);
    ASSERT_TRUE(the_boss() && the_boss()->state == mounted_boss_death)
        << "not beaten; hp " << (the_boss() ? the_boss()->hp : -1) << " lives " << g_players[0].lives << "\n" << tail(r);
    for (s32 hp : { 160, 120, 80, 40, 0 })
        EXPECT_NE(std::find(hp_seen.begin(), hp_seen.end(), hp), hp_seen.end()) << "its hit points never stood at " << hp;
    EXPECT_EQ(attack_from, m::kPhaseHitPoints) << "the runs begin at the phase's threshold";
    EXPECT_EQ(giant_fell_at, s32(m::kGiantHitPoints)) << "the giant falls when the boss is down to its hit points";
    // The typist stops each run within a few frames of its start: it has come closer all the same.
    EXPECT_GT(run_start, run_nearest + 5.0f) << "a run comes at the eye";

    // The death: it falls, holds the camera, gives it back, raises its flag; the view's next
    // path ends it and the giant's remains, and the tally follows.
    ASSERT_TRUE(r.run_until([] { return g_event_flags[m::kBeatenFlag] == 1; }, 2400)) << "no flag after the death\n" << tail(r);
    EXPECT_EQ(g_camera_override, 0u);
    ASSERT_TRUE(r.run_until([] { return the_boss() == nullptr && the_giant() == nullptr; }, 300)) << tail(r);
    EXPECT_EQ(g_enemy_count, 0u);
    EXPECT_EQ(g_enemy_count_b, 0u);
    EXPECT_EQ(lowest, 0) << "a count fell below none";
    EXPECT_FALSE(rider_listed) << "the rider took a word-target entry";
    // The tally follows and, stepped through, ends the stage.
    for (u32 i = 0; i < 100 && g_stage_end != 1; ++i) {
        r.press(r.frame() + 1, game_runner::scan_enter);
        r.run(30);
    }
    EXPECT_EQ(g_stage_end, 1u) << "the stage never ended after the boss\n" << tail(r);
    expect_clean_trace(r);
}

}  // namespace
