// Story stage 6's bloated zombies and pool, played headless over the pack the build wrote from a
// mid-stage start. Each bloated zombie, its word finished, bursts: the creature inside comes out
// at the camera with a word of its own and is typed down; the counts come back to none and the
// area goes on to the pool, where the pack's first three swim and the surface swells round them
// until every member is typed down.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "../../../tools/content/stage_scripts/stage_06_burst.h"
#include "actor_record.h"
#include "emerging_creature.h"
#include "game_runner.h"
#include "model_bank.h"
#include "motion_bank.h"
#include "pack.h"
#include "pack_water.h"
#include "stage_services.h"
#include "task_tree.h"
#include "word_typing.h"
#include "zombie.h"
#include "zombie_burst_content.h"
#include "zombie_content.h"

namespace {

using game_runner::Runner;
namespace b = wqcontent::stage06burst;

// Every live task of the update in the tree, depth first.
template <typename F>
void each_with(task_header* list, task_update_fn update, u32 depth, F f) {
    for (task_header* t = list; t && depth < 16; t = t->next) {
        if (t->alive && t->update == update) f(reinterpret_cast<actor*>(t));
        each_with(t->first_pre, update, depth + 1, f);
        each_with(t->first_child, update, depth + 1, f);
    }
}
actor* first_with(task_update_fn update) {
    actor* found = nullptr;
    each_with(task_get_root()->first_pre, update, 0, [&](actor* a) { found = found ? found : a; });
    return found;
}

// The question answered No leads to stage 6; the run starts at the area as a mid-stage start does.
void to_the_area(Runner& r, u32 seed, u32 area) {
    ASSERT_TRUE(r.start(seed));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_stage());
    ASSERT_TRUE(r.run_until([] { return Runner::question_waits(); }, 600)) << "no question";
    r.press(r.frame(), game_runner::scan_left);
    r.run(3);
    g_next_stage = b::kStage;
    g_next_area = u16(area);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([area] { return g_stage == b::kStage && g_area == area; }, 1200))
        << "never reached the area; stage " << g_stage << " area " << g_area;
}

void expect_clean_trace(const Runner& r) {
    for (const char* bad : { "is missing", "cannot be read", "has no entry", "event script halted", "refused" })
        EXPECT_TRUE(r.lines_with(bad).empty()) << r.lines_with(bad).front();
}

TEST(Stage6Burst, EachBloatedZombieBurstsAndItsCreatureIsTypedDown) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(to_the_area(r, 91, b::kBurstArea));
    std::set<const actor*> bloated, burst, creatures, shot_down;
    bool looked = false;
    s32 lowest = 0;
    const u32 lives = g_players[0].lives;
    r.watch("enemies", [&] {
        each_with(task_get_root()->first_pre, zombie_update, 0, [&](actor* z) {
            if (actor_kind(*z) != zombie_kind10) return;
            bloated.insert(z);
            if (z->state == 25) burst.insert(z);
        });
        each_with(task_get_root()->first_pre, emerge_update, 0, [&](actor* c) {
            creatures.insert(c);
            if (c->state == emerge_shot_down) shot_down.insert(c);
            if (looked) return;
            looked = true;
            for (u32 id : zombie_burst_model_ids) EXPECT_TRUE(model_slot_flags(id) & model_slot_drawable) << id;
            for (u16 m : { zombie_burst_motion_burst, zombie_burst_motion_writhe })
                EXPECT_NE(motion_get_frame(zombie_kind0, m, 0), nullptr) << m;   // the common zombie's set
        });
        lowest = std::min({ lowest, s32(g_enemy_count), s32(g_enemy_count_b) });
        return s64(s32(g_enemy_count));
    });
    static std::set<u32> drawn;   // models drawn while loaded
    drawn.clear();
    model_bank_set_draw_watch_for_test([](const char*, u32 id, f32) {
        if (model_slot_loaded(id)) drawn.insert(id);
    });
    const u32 cap = r.frame() + 9000;
    while (g_area == b::kBurstArea && r.frame() < cap) game_runner::type_next_word(r);
    model_bank_set_draw_watch_for_test(nullptr);
    EXPECT_EQ(drawn.count(kind10_torso_model), 1u) << "the swollen torso";
    EXPECT_EQ(drawn.count(kind10_torso_open_model), 1u) << "the torso torn open";
    u32 frames_drawn = 0;
    for (u32 i = 0; i < emerge_model_count; ++i) frames_drawn += u32(drawn.count(emerge_first_model + i));
    EXPECT_GT(frames_drawn, emerge_model_count / 2) << "the creature's flipbook";
    EXPECT_EQ(bloated.size(), b::kBloatedCount) << "every bloated zombie came";
    EXPECT_EQ(burst.size(), b::kBloatedCount) << "every one burst";
    EXPECT_EQ(creatures.size(), b::kBloatedCount) << "a creature came out of each";
    EXPECT_EQ(shot_down.size(), b::kBloatedCount) << "each creature was typed down";
    EXPECT_TRUE(looked);
    EXPECT_EQ(g_players[0].lives, lives) << "no creature reached its player";
    EXPECT_EQ(g_area, b::kPoolArea) << "the area never ended";
    EXPECT_EQ(lowest, 0) << "a count was taken twice";
    expect_clean_trace(r);
}

TEST(Stage6Burst, ThePackSwimsInItsPoolWhoseSurfaceSwellsUntilEveryMemberIsTypedDown) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(to_the_area(r, 93, b::kPoolArea));
    std::set<const actor*> members, left_wait;   // state 0 is a member's wait, out of the count
    f32 highest = 0.0f;   // the surface's highest vertex while it moves
    s32 lowest = 0, most = 0;
    r.watch("enemies", [&] {
        for (u32 i = 0; i < pack_member_max; ++i)
            if (const actor* m = pack_member(i)) {
                members.insert(m);
                if (m->state != 0 && g_area == b::kPoolArea) left_wait.insert(m);
            }
        if (actor* w = first_with(pack_water_update)) {
            const pack_water_channel* c = reinterpret_cast<pack_water*>(w)->channel;
            for (u32 v = 0; c && v < c->vertex_count; ++v) {
                f32 p[3];
                if (pack_water_vertex_position(*c, v, p)) highest = std::max(highest, p[1]);
            }
        }
        lowest = std::min({ lowest, s32(g_enemy_count), s32(g_enemy_count_b) });
        if (g_area == b::kPoolArea) most = std::max(most, s32(g_enemy_count));
        return s64(s32(g_enemy_count));
    });
    static std::set<u32> drawn;
    drawn.clear();
    model_bank_set_draw_watch_for_test([](const char*, u32 id, f32) {
        if (model_slot_loaded(id)) drawn.insert(id);
    });
    const u32 cap = r.frame() + 9000;
    while (g_area == b::kPoolArea && g_stage == b::kStage && r.frame() < cap) game_runner::type_next_word(r);
    model_bank_set_draw_watch_for_test(nullptr);
    EXPECT_EQ(drawn.count(pack_water_model), 1u) << "the pool was never drawn";
    EXPECT_GT(highest, 0.1f) << "the surface never swelled";
    EXPECT_LE(highest, pack_water_swell_height);
    EXPECT_EQ(s32(members.size()), pack_size(b::kStage, b::kPoolArea, 1)) << "the pack's members";
    EXPECT_NE(g_area, b::kPoolArea) << "the area never ended";
    EXPECT_GT(most, 0) << "the members counted in";
    EXPECT_EQ(left_wait.size(), members.size()) << "every member left its wait before the area ended";
    EXPECT_EQ(lowest, 0) << "a count was taken twice";
    EXPECT_EQ(g_enemy_count, 0u);
    expect_clean_trace(r);
}

} // namespace
