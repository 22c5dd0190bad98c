// The sign of object type 0x50 run in a task tree: the pictures its movers show, in order, with
// their frames and places, for kind 16 and the other kinds; its end after frame 160; and a kind
// outside 12..16 (or no type data) that shows nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "actor_record.h"
#include "sign_pop.h"
#include "sprite_movers.h"
#include "src/task_heap_environment.h"
#include "task_tree.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_heap = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

struct Shown {
    u32 frame, picture;
    f32 x, y;
    s32 frames;
};

struct Sign : ::testing::Test {
    u8 data[4] = {};
    void SetUp() override {
        task_free_all();
        task_start_tree(nullptr);
    }
    void TearDown() override { task_free_all(); }
    actor* spawn(s8 kind, u32 data_size = 4) {
        data[0] = u8(kind);
        actor* a = reinterpret_cast<actor*>(task_create(sign_pop_create, sizeof(actor)));
        EXPECT_NE(a, nullptr);
        task_clear_work(&a->task);
        a->flags = actor_alive;
        a->pos[0] = 300.0f;
        a->pos[1] = 200.0f;
        a->spawn_data = data;
        a->spawn_data_size = data_size;
        return a;
    }
    // Runs frames until the tree is empty (at most `cap`): every mover made, by frame (the
    // constructor's frame is 0), and the frame after which the sign was gone.
    std::vector<Shown> run(u32 cap, u32* sign_gone) {
        std::vector<Shown> shown;
        std::set<std::pair<const task_header*, u32>> seen;
        *sign_gone = 0;
        for (u32 f = 0; f < cap && task_get_root()->first_pre; ++f) {
            task_run_tree(task_get_root());
            bool sign = false;
            for (task_header* t = task_get_root()->first_pre; t; t = t->next)
                sign = sign || (t->alive && (t->update == sign_pop_create || t->update == sign_pop_update ||
                                             t->update == sign_pop_update_16));
            if (!sign && !*sign_gone) *sign_gone = f;
            for (task_header* t = task_get_root()->first_pre; t; t = t->next) {
                if (!t->alive || t->update != sprite_mover_update || !seen.insert({ t, t->serial }).second) continue;
                const sprite_mover& m = *task_work<sprite_mover>(t);
                shown.push_back({ f, m.picture, m.x, m.y, m.frames });
            }
        }
        return shown;
    }
};

TEST_F(Sign, EachKindShowsItsPicturesInOrderThenEnds) {
    struct Case {
        s8 kind;
        std::vector<u32> pictures;
    };
    const Case cases[] = {
        { 16, { 138, 135, 136, 137, 135, 136, 138 } },   // +3, 0, +1, +2, 0, +1, +3
        { 12, { 139, 140, 141, 142, 140, 142, 139 } },
        { 15, { 151, 152, 153, 154, 152, 154, 151 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        SetUp();
        spawn(c.kind);
        u32 gone = 0;
        const std::vector<Shown> shown = run(400, &gone);
        ASSERT_EQ(shown.size(), c.pictures.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].picture, c.pictures[i]) << i;
            EXPECT_EQ(shown[i].frame, u32(sign_pop_steps[i].frame) + 1) << i;   // counter 0 is the first update
        }
        EXPECT_EQ(shown[1].x, 320.0f);
        EXPECT_EQ(shown[1].y, 220.0f);
        EXPECT_EQ(shown[0].frames, 130);
        EXPECT_EQ(gone, u32(sign_pop_last_frame) + 1) << "it ends once its counter passes 160";
    }
}

TEST_F(Sign, AKindOutsideItsRangeOrNoTypeDataShowsNothing) {
    struct Case {
        s8 kind;
        u32 size;
    };
    for (const Case c : { Case{ 11, 4 }, Case{ 17, 4 }, Case{ -1, 4 }, Case{ 12, 0 } }) {
        SetUp();
        spawn(c.kind, c.size);
        u32 gone = 0;
        const std::vector<Shown> shown = run(10, &gone);
        EXPECT_TRUE(shown.empty()) << int(c.kind) << " " << c.size;
        EXPECT_EQ(gone, 0u) << "ended by its constructor";
    }
}

} // namespace
