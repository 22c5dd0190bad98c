// The motion figure: the sequence of motions each row plays (each entry's loops, the entries
// that repeat for good), its end at age 1001 with its class block given back, and the spawns
// that show nothing (mode 2, a row outside the table, type data that does not lie in the data).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../stage/stage_fixture.h"
#include "actor_record.h"
#include "motion_bank.h"
#include "motion_figure.h"
#include "task_tree.h"

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

namespace {

constexpr s16 kFrames = 6;   // every motion of the test: frames 0..6, so a loop is 5 updates

class MotionFigure : public stage_test::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        std::memcpy(saved_, g_motion_frame_counts, sizeof saved_);
        for (s32 id = 800; id < 820; ++id) g_motion_frame_counts[id] = kFrames;
    }
    void TearDown() override {
        std::memcpy(g_motion_frame_counts, saved_, sizeof saved_);
        Stage::TearDown();
    }

    // A figure as the compact spawn makes it: its type data behind it, its constructor as the
    // first update.
    actor* spawn(s16 row, s16 mode, u32 data_size = motion_figure_type_data) {
        data_[0] = row;
        data_[1] = mode;
        actor* a = reinterpret_cast<actor*>(task_create(motion_figure_init, sizeof(actor)));
        task_clear_work(&a->task);
        a->flags = actor_alive;
        a->target_index = -1;
        a->focus_index = 255;
        a->spawn_data = reinterpret_cast<const u8*>(data_);
        a->spawn_data_size = data_size;
        return a;
    }

    // The motion playing each update until the figure leaves (at most `updates`).
    static std::vector<s32> motions_played(actor* a, u32 updates) {
        std::vector<s32> out;
        for (u32 i = 0; i < updates && a->task.alive; ++i) {
            task_run_tree(task_get_root());
            if (a->task.alive) out.push_back(a->model.motion_id);
        }
        return out;
    }

    // Runs of the same motion: {motion, updates}.
    static std::vector<std::pair<s32, u32>> runs(const std::vector<s32>& played) {
        std::vector<std::pair<s32, u32>> out;
        for (s32 m : played) {
            if (out.empty() || out.back().first != m) out.push_back({ m, 0 });
            ++out.back().second;
        }
        return out;
    }

    s16 data_[2] = {};
    s16 saved_[motion_slot_count] = {};
};

TEST_F(MotionFigure, RowTwoPlaysEachEntryItsLoopsThenRepeatsTheLastUntilItLeaves) {
    actor* a = spawn(2, 0);
    task_run_tree(task_get_root());   // the constructor
    ASSERT_EQ(a->task.update, motion_figure_update);
    EXPECT_EQ(a->model.model_type, motion_figure_model_type);
    const std::vector<std::pair<s32, u32>> r = runs(motions_played(a, 2000));
    // A loop is kFrames - 1 updates; 810 twice, 813, 803, 805 once, then 806 for good. The
    // first update of each run still shows the motion of the loop that just ended.
    const u32 loop = kFrames - 1;
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0], (std::pair<s32, u32>{ 810, 2 * loop - 1 }));
    EXPECT_EQ(r[1], (std::pair<s32, u32>{ 813, loop }));
    EXPECT_EQ(r[2], (std::pair<s32, u32>{ 803, loop }));
    EXPECT_EQ(r[3], (std::pair<s32, u32>{ 805, loop }));
    EXPECT_EQ(r[4].first, 806);
    // It leaves in the update in which its age reaches 1001.
    u32 total = 0;
    for (const auto& run : r) total += run.second;
    EXPECT_EQ(total, 1000u);
    EXPECT_EQ(a->task.alive, 0u);
    EXPECT_EQ(a->class_block, nullptr) << "its class block is given back";
}

TEST_F(MotionFigure, RowsZeroAndFourNeverLeaveTheirFirstMotion) {
    for (const auto& c : { std::pair<s16, s32>{ 0, 808 }, { 4, 805 } }) {
        actor* a = spawn(c.first, 0);
        task_run_tree(task_get_root());
        const std::vector<std::pair<s32, u32>> r = runs(motions_played(a, 2000));
        ASSERT_EQ(r.size(), 1u) << "row " << c.first;
        EXPECT_EQ(r[0].first, c.second);
        task_free_ended();
    }
}

TEST_F(MotionFigure, ModeOneIsLitByThePointLightsAndModeTwoOrABadSpawnShowsNothing) {
    actor* lit = spawn(1, 1);
    task_run_tree(task_get_root());
    EXPECT_NE(lit->aux_flags & 0x8u, 0u);
    EXPECT_EQ(lit->task.update, motion_figure_update);

    struct Case {
        s16 row, mode;
        u32 data_size;
    };
    for (const Case& c : { Case{ 3, 2, 4 }, Case{ 6, 0, 4 }, Case{ -1, 0, 4 }, Case{ 1, 0, 2 } }) {
        task_free_all();
        task_start_tree(nullptr);
        stage_test::g_draws.clear();
        actor* a = spawn(c.row, c.mode, c.data_size);
        task_run_tree(task_get_root());
        EXPECT_EQ(a->task.alive, 0u) << c.row << " " << c.mode << " " << c.data_size;
        EXPECT_EQ(a->class_block, nullptr);
        EXPECT_TRUE(stage_test::g_draws.empty());
    }
}

} // namespace
