// Story stage 6's survivors played headless over the pack the build wrote: the run resumes at
// their area. The scene human waves, then at its delay cowers, and ends at its path moment; the
// scripted human walks on the spot turning a quarter, waves and talks, cowers and leaves by its script's
// last command, long before its own end flag. Neither is an enemy or carries a word. The
// critter with them, left alone, crawls at the eye and pounces, costing a life; typed, it dies.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>
#include <string>

#include "../../../tools/content/stage_scripts/stage_06_mounted_boss.h"
#include "../../../tools/content/stage_scripts/stage_06_people.h"
#include "bystander_content.h"
#include "figure_faces_content.h"
#include "actor_record.h"
#include "camera_paths.h"
#include "game_runner.h"
#include "story_area_start.h"
#include "game_state.h"
#include "human_content.h"
#include "model_bank.h"
#include "critter_content.h"
#include "player_records.h"
#include "pouncing_critter.h"
#include "motion_bank.h"
#include "mounted_boss.h"
#include "scene_human.h"
#include "scripted_human.h"
#include "stage_play.h"
#include "stage_services.h"
#include "task_search.h"
#include "task_tree.h"
#include "typing_records.h"
#include "word_target.h"
#include "word_typing.h"

namespace {

using game_runner::Runner;
namespace p = wqcontent::stage06people;

bool is_any_scene_human(const task_header* t) { return t->update == human_update_play || t->update == human_update_delayed; }
bool is_scene_human(const task_header* t) {   // the survivor's; the bystanders are watched below
    return is_any_scene_human(t) && reinterpret_cast<const actor*>(t)->model.model_type == survivor_model_type;
}
bool is_scripted_human(const task_header* t) {   // the survivor's; the people who change faces have tests of their own
    return t->update == human_script_run && reinterpret_cast<const actor*>(t)->model.model_type == survivor_model_type;
}
bool is_critter(const task_header* t) { return t->update == critter_update; }
bool is_mount(const task_header* t) { return t->update == mounted_boss_update_scenery; }
actor* mount() { return game_runner::find_live_task(task_get_root()->first_pre, is_mount); }
actor* critter() { return game_runner::find_live_task(task_get_root()->first_pre, is_critter); }
actor* scene_human() { return game_runner::find_live_task(task_get_root()->first_pre, is_scene_human); }
actor* scripted_human() { return game_runner::find_live_task(task_get_root()->first_pre, is_scripted_human); }

std::string all_lines(const Runner& r) {
    std::string out;
    for (const std::string& l : r.lines_with("")) out += l + "\n";
    return out.substr(out.size() > 4000 ? out.size() - 4000 : 0);
}

u32 g_people_came = 0;   // the frame the people were first seen

void to_the_area(Runner& r, u32 seed) {
    ASSERT_TRUE(game_runner::start_story_at_area(r, seed, p::kStage, p::kArea));
    ASSERT_TRUE(r.run_until([] { return scene_human() && scripted_human(); }, 600)) << "nobody came\n" << all_lines(r);
    g_people_came = r.frame();
    ASSERT_TRUE(r.run_until([] { return critter() != nullptr; }, 600)) << "no critter\n" << all_lines(r);
}

void expect_clean_trace(const Runner& r) {
    for (const char* fault : { "human", "critter", "event script halted", "is missing", "cannot be read", "has no entry" })
        EXPECT_TRUE(r.lines_with(fault).empty()) << r.lines_with(fault).front();
}

TEST(Stage6People, TheSceneHumanWavesAndCowersTheScriptedOneRunsItsScriptAndTheCritterPounces) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(to_the_area(r, 81));
    for (u32 slot = 0; slot < human_model_count; ++slot)
        EXPECT_TRUE(model_slot_flags(survivor_model_ids.id[slot]) & model_slot_drawable) << slot;

    // What each does, frame by frame, until all have gone.
    const u32 first = r.frame();
    const u32 lives = g_players[0].lives;
    bool pounced = false;
    u32 scene_cowered_at = 0, scene_gone_at = 0, script_gone_at = 0, waved = 0, talked = 0, most_enemies = 0;
    u32 last_yaw = 0;
    bool worded = false, mount_worded = false;
    // The mounted boss hovers over the clearing as scenery: no word, no count, its clock running.
    ASSERT_NE(mount(), nullptr) << "no mount over the clearing";
    const s32 mount_clock = mount()->model.frame_counter;
    r.run(10);
    EXPECT_EQ(mount()->model.frame_counter, mount_clock + 10);
    EXPECT_NEAR(mount()->pos[0], wqcontent::stage06mountscenery::kPlace[0], 0.01f);
    while (r.frame() < first + 1500 && !(scene_gone_at && script_gone_at && !critter())) {
        // The straggler that comes at the survivors is typed down; the critter is left to pounce.
        if (!game_runner::type_straggler_word(r)) r.run(1);
        if (actor* c = critter()) pounced |= critter_block_of(c)->critter_state == critter_pounce;
        most_enemies = std::max(most_enemies, u32(g_enemy_count));
        if (actor* s = scene_human()) {
            if (!scene_cowered_at && s->model.motion_id == survivor_motion_cower) scene_cowered_at = r.frame() - g_people_came;
            worded |= target_of_actor(s) != nullptr;
        } else if (!scene_gone_at) {
            scene_gone_at = r.frame() - first;
        }
        if (actor* h = scripted_human()) {
            const human_script_block* b = static_cast<const human_script_block*>(h->class_block);
            waved += h->model.motion_id == survivor_motion_wave;
            talked += b && b->face_mode == 2;
            last_yaw = u16(h->angle_y);
            worded |= target_of_actor(h) != nullptr;
        } else if (!script_gone_at) {
            script_gone_at = r.frame() - first;
        }
        // The scenery keeps the entry its object type gets, but never a word a player could type.
        if (actor* m = mount())
            if (const word_target* t = target_of_actor(m)) mount_worded |= t->prompt.text_length > 0 && !(m->word_class & word_class_word_off);
    }
    EXPECT_NEAR(s32(scene_cowered_at), 240, 3) << "the scene human cowers at its delay";
    EXPECT_GT(scene_gone_at, 0u);
    EXPECT_EQ(g_event_flags[p::kSceneEndFlag], 1) << "it went at its end flag";
    ASSERT_GT(script_gone_at, 0u) << "the script never reached its last command";
    EXPECT_LT(script_gone_at, 360u) << "it left by its script, not by its end flag";
    EXPECT_EQ(last_yaw, 0xC000u) << "the timed turn ends on its target, a quarter from where it was placed";
    EXPECT_GT(waved, 60u);
    EXPECT_GT(talked, 100u);
    EXPECT_FALSE(worded) << "people carry no words";
    EXPECT_FALSE(mount_worded) << "the scenery showed a word";
    EXPECT_LE(most_enemies, 2u) << "people are not enemies: the critter and the straggler alone count";
    EXPECT_TRUE(pounced) << "the critter never pounced";
    EXPECT_EQ(critter(), nullptr) << "the critter never dropped away";
    EXPECT_EQ(g_players[0].lives, lives - 1) << "its pounce costs a life";
    EXPECT_EQ(g_enemy_count, 0u);
    EXPECT_EQ(g_enemy_count_b, 0u);
    // The fight's area turns the view to its path, which ends the scenery.
    ASSERT_TRUE(r.run_until([] { return g_area == wqcontent::stage06mount::kArea; }, 900)) << "area " << g_area;
    ASSERT_TRUE(r.run_until([] { return mount() == nullptr; }, 600)) << "the scenery outlived its area";
    expect_clean_trace(r);
}

// The bystanders, model types 66 and 67: each stands from the start playing its first motion,
// breaks into its nervous motion at its delay, and as that motion's clock passes 1..3 a bead
// of sweat shows on its face, fading (drawn at alpha 1.0, 0.7 and 0.4), once; both go in the
// frame the clearing's end flag goes up.
struct bystander_seen {
    u32 nervous_at = 0, gone_at = 0;   // frames since the area's people came
    s32 first_motion = -1;
    std::vector<s32> bead_clocks;                 // the clock at each draw of the bead
    std::vector<f32> bead_alphas;
};
std::map<s16, bystander_seen> g_bystanders;
actor* bystander(s16 type) {
    return game_runner::find_live_task(task_get_root()->first_pre, [type](const task_header* t) {
        return is_any_scene_human(t) && reinterpret_cast<const actor*>(t)->model.model_type == type;
    });
}

TEST(Stage6People, TheBystandersFretAtTheirDelaysSheddingABeadOfSweatAndGoAtTheEndFlag) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(to_the_area(r, 81));
    for (u32 slot = 0; slot < bystander_model_count; ++slot)
        EXPECT_TRUE(model_slot_flags(bystander_model_ids.id[slot]) & model_slot_drawable) << slot;
    EXPECT_TRUE(model_slot_flags(figure_drop_model) & model_slot_drawable) << "the bead of sweat";
    EXPECT_EQ(motion_set_state(survivor_motion_set), u32(motion_set_loaded));
    g_bystanders.clear();
    for (const bystander_def& who : bystanders) {   // they came with the people, before the critter
        const actor* a = bystander(who.model_type);
        ASSERT_NE(a, nullptr) << "no bystander of type " << who.model_type;
        g_bystanders[who.model_type].first_motion = a->model.motion_id;
    }
    model_bank_set_draw_watch_for_test([](const char*, u32 id, f32 alpha) {
        const task_header* t = task_get_current();
        if (id != figure_drop_model || !t || !is_any_scene_human(t)) return;
        const actor* a = reinterpret_cast<const actor*>(t);
        bystander_seen& b = g_bystanders[a->model.model_type];
        b.bead_clocks.push_back(a->model.frame_counter);
        b.bead_alphas.push_back(alpha);
    });
    const u32 cap = g_people_came + 1500;
    u32 flag_at = 0;
    while (r.frame() < cap && !(g_bystanders.size() == bystander_count && flag_at && r.frame() > flag_at + 2)) {
        r.run(1);
        if (!flag_at && g_event_flags[p::kSceneEndFlag]) flag_at = r.frame() - g_people_came;
        for (u32 i = 0; i < bystander_count; ++i) {
            const s16 type = bystanders[i].model_type;
            bystander_seen& b = g_bystanders[type];
            const actor* a = bystander(type);
            if (a && !b.nervous_at && a->model.motion_id == p::kBystanders[i].nervous_motion) b.nervous_at = r.frame() - g_people_came;
            if (!a && !b.gone_at) b.gone_at = r.frame() - g_people_came;
        }
    }
    model_bank_set_draw_watch_for_test(nullptr);
    ASSERT_GT(flag_at, 0u) << "the end flag never went up";
    for (u32 i = 0; i < bystander_count; ++i) {
        const p::Bystander& want = p::kBystanders[i];
        const bystander_seen& b = g_bystanders[bystanders[i].model_type];
        SCOPED_TRACE(bystanders[i].model_type);
        EXPECT_EQ(b.first_motion, want.first_motion);
        EXPECT_NEAR(s32(b.nervous_at), want.delay, 2) << "the nervous motion at its delay";
        EXPECT_EQ(b.bead_clocks, (std::vector<s32>{ 1, 2, 3 })) << "the bead once, at the motion's frames 1..3";
        ASSERT_EQ(b.bead_alphas.size(), 3u);
        for (u32 k = 0; k < 3; ++k) EXPECT_NEAR(b.bead_alphas[k], 1.0f - 0.3f * f32(k), 1e-5f) << "fading";
        EXPECT_GE(b.gone_at, flag_at) << "it stays until the end flag";
        EXPECT_LE(b.gone_at, flag_at + 1) << "and goes with it";
    }
    expect_clean_trace(r);
}

// Typed before it pounces: its head bursts, the shot counts, it sinks away and costs no life.
TEST(Stage6People, TheCritterTypedDownDiesAndSinksAway) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(to_the_area(r, 83));
    for (u32 slot = 0; slot < critter_model_count; ++slot)
        EXPECT_TRUE(model_slot_flags(critter_model_ids[slot]) & model_slot_drawable) << slot;
    EXPECT_EQ(motion_set_state(critter_motion_set), u32(motion_set_loaded)) << all_lines(r);
    const u32 lives = g_players[0].lives;
    ASSERT_TRUE(r.run_until([] { return critter() && !game_runner::typable_word().empty(); }, 300)) << "its word never showed";
    bool died = false;
    const u32 cap = r.frame() + 600;
    while (critter() && !died && r.frame() < cap) {
        game_runner::type_next_word(r);
        if (actor* c = critter()) died = critter_block_of(c)->critter_state == critter_die;
    }
    ASSERT_TRUE(died) << "it was not typed down\n" << all_lines(r);
    EXPECT_EQ(g_players[0].prop_shots, 1u) << "the shot counts";
    ASSERT_TRUE(r.run_until([] { return critter() == nullptr; }, 600)) << "it never sank away";
    EXPECT_EQ(g_players[0].lives, lives);
    EXPECT_EQ(g_enemy_count, 0u);
    EXPECT_EQ(g_enemy_count_b, 0u);
    expect_clean_trace(r);
}

}  // namespace
