// Story stage 4's street played headless over the pack the build wrote: after the common
// zombies, the pack of small runners comes in, its body and motions loaded from the pack; typed
// through, every member is seen and typed down, the counts come back to none and the stage goes
// on to its first meeting with the giant walker.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "../../../tools/content/stage_scripts/stage_04_boss19_route_b.h"
#include "../../../tools/content/stage_scripts/stage_04_pack.h"
#include "actor_record.h"
#include "game_runner.h"
#include "model_bank.h"
#include "motion_bank.h"
#include "pack.h"
#include "stage_services.h"
#include "word_typing.h"

namespace {

using game_runner::Runner;

bool is_member(const actor* a) {
    return a && (a->task.update == pack_member_update || a->task.update == pack_member_start ||
                 a->task.update == pack_member_dying);
}

TEST(Stage4Pack, TypedThroughEveryMemberIsSeenAndTheStageGoesOnToTheWalker) {
    Runner r;
    ASSERT_TRUE(r.start(71));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_at_stage(4, wqcontent::kStage04PackArea)) << "area " << g_area;
    std::set<const actor*> members;
    bool body_checked = false;   // the body's models and motions, looked at when the first member runs
    s32 lowest = 0;
    r.watch("enemies", [&] {
        for (u32 i = 0; i < pack_member_max; ++i) {
            const actor* m = pack_member(i);
            if (!m) continue;
            members.insert(m);
            if (body_checked || !is_member(m) || !m->class_block) continue;
            body_checked = true;
            for (u32 id : pack_model_ids) EXPECT_TRUE(model_slot_flags(id) & model_slot_drawable) << id;
            EXPECT_EQ(motion_set_state(pack_motion_set), u32(motion_set_loaded));
            for (s32 motion : { pack_motion_leap, pack_motion_run, pack_motion_death })   // the last data frame of each
                EXPECT_NE(motion_get_frame(pack_bone_tree, motion, pack_motion_frames / 2 - 1), nullptr) << motion;
        }
        lowest = std::min({ lowest, s32(g_enemy_count), s32(g_enemy_count_b) });
        return s64(s32(g_enemy_count));
    });
    static std::set<u32> drawn;   // models drawn while loaded: the members' blob shadows among them
    drawn.clear();
    model_bank_set_draw_watch_for_test([](const char*, u32 id, f32) {
        if (model_slot_loaded(id)) drawn.insert(id);
    });
    const u32 cap = r.frame() + 9000;
    while (g_area == wqcontent::kStage04PackArea && g_stage_end != 1 && r.frame() < cap) game_runner::type_next_word(r);
    model_bank_set_draw_watch_for_test(nullptr);
    EXPECT_EQ(drawn.count(pack_model_shadow), 1u) << "no member's shadow was drawn";
    EXPECT_EQ(g_area, wqcontent::kRouteBArea) << "the street never ended";
    EXPECT_EQ(s32(members.size()), pack_size(4, wqcontent::kStage04PackArea, 1)) << "the pack's members";
    EXPECT_TRUE(body_checked) << "no member ran";
    EXPECT_EQ(lowest, 0) << "a count was taken twice";
    for (const char* bad : { "is missing", "cannot be read", "has no entry", "event script halted" })
        EXPECT_TRUE(r.lines_with(bad).empty()) << r.lines_with(bad).front();
}

} // namespace
