// Stage 0's runners, played headless over the pack the build wrote, from a run that resumes at
// their area (the stage select's mid-stage start): the pack comes laid out as the area has it
// (layout 1, whose dead look is the second coat and the limp tail), runs down the corridor at the
// eye, takes its words and falls; the counts come back to none, each member having left them
// once, and the stage goes on to the gate and its tally.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "../../../tools/content/stage_scripts/stage_00_runners.h"
#include "actor_record.h"
#include "camera_slots.h"
#include "game_runner.h"
#include "model_bank.h"
#include "motion_bank.h"
#include "pack.h"
#include "pack_content.h"
#include "stage_services.h"
#include "word_typing.h"

namespace {

using game_runner::Runner;
namespace s0 = wqcontent::stage00;

bool is_member(const actor* a) {
    return a && (a->task.update == pack_member_update || a->task.update == pack_member_start ||
                 a->task.update == pack_member_dying);
}

TEST(Stage0Runners, ThePackComesDownTheCorridorIsTypedDownAndTheStageReachesItsTally) {
    Runner r;
    ASSERT_TRUE(r.start(97));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_at_stage(0, s32(s0::kRunnerArea))) << "area " << g_area;

    std::set<const actor*> members;
    std::set<s32> layouts, looks;
    std::map<const actor*, f32> first_z, nearest_z;   // along the corridor; the eye looks down -z
    u32 seen = 0, seen_in_front = 0;
    bool body_checked = false;
    s32 lowest = 0;
    u32 rises = 0, falls = 0, last = 0;
    r.watch("enemies", [&] {
        for (u32 i = 0; i < pack_member_max; ++i) {
            const actor* m = pack_member(i);
            if (!is_member(m) || !m->class_block) continue;
            members.insert(m);
            const pack_member_work* w = pack_work_of(const_cast<actor*>(m));
            layouts.insert(w->layout);
            looks.insert(m->selection);
            if (!body_checked) {
                body_checked = true;
                for (u32 id : pack_model_ids) EXPECT_TRUE(model_slot_flags(id) & model_slot_drawable) << id;
                EXPECT_EQ(motion_set_state(pack_motion_set), u32(motion_set_loaded));
            }
            if (m->state == 0 || m->task.update == pack_member_dying) continue;
            first_z.emplace(m, m->pos[2]);
            nearest_z[m] = std::max(nearest_z.count(m) ? nearest_z[m] : m->pos[2], m->pos[2]);
            ++seen;
            seen_in_front += m->pos[2] < g_camera_slots[0].pose.eye[2] - 5.0f && std::fabs(m->pos[0]) < 40.0f;
        }
        lowest = std::min({ lowest, s32(g_enemy_count), s32(g_enemy_count_b) });
        if (g_enemy_count > last) rises += g_enemy_count - last;
        if (g_enemy_count < last) falls += last - g_enemy_count;
        last = g_enemy_count;
        return s64(s32(g_enemy_count));
    });
    static std::set<u32> drawn;   // the runners' models drawn while loaded: bodies, dead tails, shadows
    drawn.clear();
    model_bank_set_draw_watch_for_test([](const char*, u32 id, f32) {
        if (model_slot_loaded(id)) drawn.insert(id);
    });
    const u32 cap = r.frame() + 6000;
    while (g_area == s0::kRunnerArea && r.frame() < cap) game_runner::type_next_word(r);
    model_bank_set_draw_watch_for_test(nullptr);

    EXPECT_EQ(g_area, 2u) << "the runners' area never ended for the gate";
    EXPECT_EQ(s32(members.size()), pack_size(0, s0::kRunnerArea, 1)) << "the pack's members";
    EXPECT_EQ(layouts, std::set<s32>{ 1 });
    EXPECT_EQ(looks, std::set<s32>{ 1 }) << "layout 1's dead look";
    for (u32 b = 1; b < pack_bones; ++b) EXPECT_EQ(drawn.count(pack_node_models[1][b]), 1u) << "the second coat's node " << b;
    EXPECT_EQ(drawn.count(pack_dead_tail_models[1]), 1u) << "no falling runner dropped its limp tail";
    EXPECT_EQ(drawn.count(pack_dead_tail_models[0]), 0u);
    EXPECT_EQ(drawn.count(pack_node_models[0][1]), 0u) << "the first coat is another look's";
    EXPECT_EQ(drawn.count(pack_model_shadow), 1u);
    EXPECT_GT(seen, 0u);
    EXPECT_GT(seen_in_front, seen * 9 / 10) << "members ran out of the corridor ahead of the eye";
    u32 came_on = 0;
    for (const auto& [m, z] : first_z) came_on += nearest_z[m] - z > 5.0f;
    EXPECT_GE(came_on, u32(members.size()) - 1) << "the runners did not come at the eye";
    EXPECT_EQ(lowest, 0) << "a count fell below none";
    EXPECT_EQ(rises, u32(members.size())) << "each member counted itself in once";
    EXPECT_EQ(falls, rises) << "and out once";

    // On through the gate to the tally, whose screens step on with Enter.
    for (u32 enter = r.frame() + 60; g_stage_end != 1 && r.frame() < cap + 6000;) {
        game_runner::type_next_word(r);
        if (r.frame() >= enter) r.press(r.frame(), game_runner::scan_enter), enter = r.frame() + 60;
    }
    EXPECT_EQ(g_stage_end, 1u) << "stage 0 never reached its tally's end; area " << g_area;
    for (const char* bad : { "is missing", "cannot be read", "has no entry", "event script halted", "has no script", "placeholder" })
        EXPECT_TRUE(r.lines_with(bad).empty()) << r.lines_with(bad).front();
}

} // namespace
