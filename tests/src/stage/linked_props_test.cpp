// Event-linked props (object type 0x44): the spawner's table and refusals, the end-flag rule
// with and without a mesh, the slider's travel limit, the lift's shaking bursts, the riser and
// barrier moves and the tree's cue on its frames.
#include "stage_fixture.h"

#include <cstring>
#include <vector>

#include "game_state.h"
#include "linked_props.h"
#include "prop_record.h"
#include "stage_services.h"

using namespace stage_test;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

struct block {
    u8 b[40];
    template <typename T> block& at(u32 offset, T v) {
        std::memcpy(b + offset, &v, sizeof v);
        return *this;
    }
};

class LinkedProps : public Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        g_stage = 3;
        g_area = 1;
        g_camera_path_id = 0;
        g_camera_path_frame = 0;
    }
    void TearDown() override {
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        g_stage = 1;
        g_area = 0;
        Stage::TearDown();
    }
    actor* spawn(u16 variant, const block& d, u32 size = sizeof(block::b)) {
        // Each spawner keeps its own block until its constructor has read it.
        block& kept = data_[used_++ % 4];
        kept = d;
        actor* a = make_actor(0, 0);
        a->spawn_param = variant;
        a->spawn_data = kept.b;
        a->spawn_data_size = size;
        a->task.update = linked_prop_create;
        return a;
    }
    // The first prop running `run`, or null.
    static prop_record* find(task_update_fn run) {
        for (task_header* t = task_get_root()->first_pre; t; t = t->next)
            if (t->update == run) return prop_of(t);
        return nullptr;
    }
    static block flags32(s16 model, s32 mesh, u8 trigger, u8 end) {
        block d{};
        return d.at(linked_at_model, s32(model)).at(linked_at_mesh, mesh).at(linked_at_flags32, trigger).at(linked_at_flags32 + 1, end);
    }
    block data_[4]{};
    u32 used_ = 0;
};

TEST_F(LinkedProps, TheSpawnerEndsItselfAndRefusesWhatItCannotBuild) {
    struct Case { u16 variant; s16 stage; u16 area; u32 size; bool made; };
    const Case cases[] = {
        { 15, 2, 4, 40, false },   // no item box in this area
        { 15, 1, 21, 40, false },
        { 18, 3, 1, 40, false },   // past the table
        { 0xFFFF, 3, 1, 40, false },
        { 9, 3, 1, 20, false },    // the block is short
        { 9, 3, 1, 40, true },
    };
    for (const Case& c : cases) {
        SetUp();
        g_stage = c.stage;
        g_area = c.area;
        actor* s = spawn(c.variant, flags32(500, -1, 10, 11).at(linked_at_model, s32(1)), c.size);
        const u32 serial = s->task.serial;
        task_run_tree(task_get_root());
        EXPECT_EQ(task_checked(&s->task, serial) && s->task.alive, false) << c.variant;
        u32 props = 0;
        for (task_header* t = task_get_root()->first_pre; t; t = t->next) props += t != &s->task && t->alive;
        EXPECT_EQ(props, c.made ? 1u : 0u) << c.variant << " on " << c.stage << "/" << c.area;
        TearDown();
    }
}

TEST_F(LinkedProps, AnEndFlagRaisedBeforeTheTriggerEndsThePropAtOnce) {
    for (s32 mesh : { -1, 7 }) {
        SetUp();
        spawn(13, flags32(600, mesh, 10, 11).at(linked_at_scale, s32(30)));
        frame();
        prop_record* p = find(linked_riser_run);
        ASSERT_NE(p, nullptr);
        g_event_flags[11] = 1;
        task_run_tree(task_get_root());
        EXPECT_FALSE(p->head.task.alive) << mesh;
        // A prop with a mesh leaves through prop_end, which marks it off the collision lists;
        // one without ends its task and touches nothing else.
        EXPECT_EQ((p->head.flags & actor_no_collision) != 0, mesh != -1) << mesh;
        TearDown();
    }
}

TEST_F(LinkedProps, TheSliderStopsExactlyAtItsTravelLimit) {
    block d = flags32(700, -1, 10, 11);
    d.at(linked_at_word16, 3.0f).at(linked_at_scale, s32(9));
    spawn(12, d);
    frame();
    prop_record* p = find(linked_slider_run);
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->velocity[0], 3.0f, 1e-5f);
    for (u32 i = 0; i < 5; ++i) frame();
    EXPECT_FLOAT_EQ(p->position[0], 0.0f) << "still until its trigger";
    g_event_flags[10] = 1;
    for (u32 i = 0; i < 10; ++i) frame();
    EXPECT_FLOAT_EQ(p->position[0], 6.0f);   // travel 3, 6 move; 9 has reached the limit
    g_camera_path_id = linked_slider_end_path;
    g_camera_path_frame = linked_slider_end_frame;
    const u32 serial = p->head.task.serial;
    frame();
    EXPECT_EQ(task_checked(&p->head.task, serial), nullptr);
}

TEST_F(LinkedProps, TheLiftShakesInBurstsThenRisesOnItsTrigger) {
    spawn(11, flags32(2703, -1, 10, 11));
    frame();
    prop_record* p = find(linked_lift_run);
    ASSERT_NE(p, nullptr);
    std::vector<u32> restarts;
    f32 last = p->amplitude;
    for (u32 f = 0; f < 300; ++f) {
        frame();
        if (p->amplitude > last) restarts.push_back(f);
        last = p->amplitude;
    }
    ASSERT_GE(restarts.size(), 2u);
    EXPECT_EQ(restarts[1] - restarts[0], 135u);   // 0.95 to the 135th power falls below 0.001
    g_event_flags[10] = 1;
    frame();
    EXPECT_FLOAT_EQ(p->position[1], 0.6f);
    for (u32 f = 0; f < 40; ++f) frame();
    EXPECT_GE(p->position[1], 20.0f);
    EXPECT_LT(p->position[1], 20.0f + 0.6f + 0.1f * 40);
}

TEST_F(LinkedProps, TheBarrierRisesToTenAndTheTreeCuesOnItsFrames) {
    spawn(9, flags32(800, -1, 10, 11));
    spawn(3, flags32(0, -1, 12, 13));
    frame();
    prop_record* barrier = find(linked_barrier_run);
    prop_record* tree = find(linked_tree_run);
    ASSERT_NE(barrier, nullptr);
    ASSERT_NE(tree, nullptr);
    g_event_flags[10] = 1;
    for (u32 f = 0; f < 20; ++f) frame();
    EXPECT_NEAR(barrier->position[1], 10.4f, 1e-4f);   // 13 steps of 0.8 from 0
    // Standing on frame 65 with its trigger down, it cues every frame.
    tree->anim.frame = 65;
    g_cues.clear();
    for (u32 f = 0; f < 3; ++f) frame();
    EXPECT_EQ(g_cues, (std::vector<u32>{ 0x1116A9, 0x1116A9, 0x1116A9 }));
    tree->anim.frame = 66;
    frame();
    EXPECT_EQ(g_cues.size(), 3u);
}

} // namespace
