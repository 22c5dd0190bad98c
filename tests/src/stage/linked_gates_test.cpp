// Linked gates, doors and the collapse: the opening along the curve and its direction, the
// wobble when shot (not while opening), the pair of leaves, the self-opening gate, the door
// frame letting its door loose, and the collapse's pieces ending at frame 80.
#include "stage_fixture.h"

#include <cstring>

#include "game_state.h"
#include "linked_gates.h"
#include "linked_props.h"
#include "motion_bank.h"
#include "prop_record.h"
#include "stage_services.h"

using namespace stage_test;

namespace {

// The initialiser runs before main, which is when GoogleTest needs its global environments
// registered; it also takes ownership of the pointer, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

// Raw spawn data for one prop, written field by field at byte offsets. The memcpy allows a value
// at an unaligned offset, but offset plus value size must stay within the 40 bytes.
struct block {
    u8 b[40];
    template <typename T> block& at(u32 offset, T v) {
        std::memcpy(b + offset, &v, sizeof v);
        return *this;
    }
};

class LinkedGates : public Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        g_stage = 3;
        g_area = 2;
    }
    // Flags, stage and area are globals, so they are put back here or the next test would start
    // with this one's values.
    void TearDown() override {
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        g_stage = 1;
        g_area = 0;
        Stage::TearDown();
    }
    // The actor holds only a pointer to its block, so the block is copied into the fixture to
    // outlive this call. The four slots are reused in turn: a fifth spawn overwrites the first
    // one's data.
    actor* spawn(u16 variant, const block& d) {
        block& kept = data_[used_++ % 4];
        kept = d;
        actor* a = make_actor(0, 0);
        a->spawn_param = variant;
        a->spawn_data = kept.b;
        a->spawn_data_size = sizeof kept.b;
        a->task.update = linked_prop_create;
        return a;
    }
    // Only live tasks on the root's first_pre list are returned, in list order, which the pair
    // test relies on to tell its leaves apart.
    static std::vector<prop_record*> all(task_update_fn run) {
        std::vector<prop_record*> out;
        for (task_header* t = task_get_root()->first_pre; t; t = t->next)
            if (t->update == run && t->alive) out.push_back(prop_of(t));
        return out;
    }
    // Variant 1: curve, model, no mesh, swing at 16, trigger 10 and end 11 at 32.
    static block gate(s16 curve, s16 model, s32 swing) {
        block d{};
        return d.at(0, curve).at(linked_at_model, s32(model)).at(linked_at_mesh, s32(-1)).at(linked_at_word16, swing)
            .at(linked_at_flags32, u8(10)).at(linked_at_flags32 + 1, u8(11));
    }
    block data_[4]{};
    u32 used_ = 0;
};

// Reads the low 16 bits as a signed angle: 40000 becomes -25536.
s32 yaw16(s32 a) { return s32(s16(a)); }

TEST_F(LinkedGates, AGateOpensAlongItsCurveInItsSwingsDirection) {
    for (s32 swing : { 1, -3 }) {
        // Run by hand for each swing: clearing flag 10 again makes the second gate start closed.
        SetUp();
        spawn(1, gate(1, 900, swing));
        frame();
        prop_record* p = all(linked_gate_run).at(0);
        frame();
        EXPECT_EQ(p->angles[1], 0);
        g_event_flags[10] = 1;
        // The first frame after the trigger uses row 0, so 21 frames end on row 20. Swings 1 and
        // -3 reach the same size of angle: only the sign matters to the opening.
        for (u32 n = 0; n < 21; ++n) frame();
        EXPECT_EQ(p->angles[1], swing > 0 ? 9653 : -9653) << swing;   // curve 1's row 20
        // 81 frames have now run, yet the counter holds at 60 and the angle at the curve's last
        // value.
        for (u32 n = 0; n < 60; ++n) frame();
        EXPECT_EQ(p->counters[2], 60);
        EXPECT_EQ(p->angles[1], swing > 0 ? 22321 : -22321) << swing;
        TearDown();
    }
}

TEST_F(LinkedGates, AGateShotAfterOpeningWobbles16FramesAndReturnsExactly) {
    spawn(1, gate(1, 900, 2));
    frame();
    prop_record* p = all(linked_gate_run).at(0);
    g_event_flags[10] = 1;
    for (u32 n = 0; n < 30; ++n) {
        frame();
        p->head.flags |= actor_hit_this_frame;   // shot while opening: no wobble
        EXPECT_EQ(p->head.flags & gate_wobbling, 0u) << n;
    }
    // The last pass raised the hit after its frame, so it is still pending and has to be dropped
    // before the gate finishes opening.
    p->head.flags &= ~actor_hit_this_frame;
    for (u32 n = 0; n < 31; ++n) frame();   // the rest of the curve
    const s32 open = p->angles[1];
    ASSERT_EQ(open, 22321);
    p->head.flags |= actor_hit_this_frame | actor_hit_player0;
    s32 stopped = -1;
    // One phase turn takes 16 frames, and the swing scales the wobble: 1024 * 2 = 2048 either way,
    // so 22321 goes to 20273 at n = 3 and 24369 at n = 11.
    for (s32 n = 0; n < 20; ++n) {
        frame();
        if (stopped < 0 && !(p->head.flags & gate_wobbling)) stopped = n;
        if (n == 3) {
            EXPECT_EQ(p->angles[1], open - 1024 * 2) << "a quarter turn of the phase, swing 2";
        }
        if (n == 11) {
            EXPECT_EQ(p->angles[1], open + 1024 * 2) << "three quarters";
        }
    }
    EXPECT_EQ(stopped, 15) << "the 16th frame ends the wobble";
    EXPECT_EQ(p->angles[1], open);
    EXPECT_EQ(p->head.flags & (u32(gate_wobbling) | actor_hit_this_frame | actor_hit_player0), 0u);
}

TEST_F(LinkedGates, ThePairsLeavesOpenInOppositeDirectionsFromOneFlag) {
    // Curve, model and swing are all 0 here, so the models and angles checked below don't come
    // from the block; the trigger, flag 10, still does.
    spawn(2, gate(0, 0, 0));
    frame();
    std::vector<prop_record*> leaves = all(linked_gate_run);
    ASSERT_EQ(leaves.size(), 2u);
    EXPECT_EQ(leaves[0]->model, 6249);
    EXPECT_EQ(leaves[1]->model, 6250);
    EXPECT_FLOAT_EQ(leaves[0]->position[0], -9.29f);
    EXPECT_FLOAT_EQ(leaves[1]->position[2], 22.68f);
    // 32768 is half a turn, 65536 being a whole one.
    EXPECT_EQ(leaves[1]->target_angle - leaves[0]->target_angle, 32768);
    g_event_flags[10] = 1;
    for (u32 n = 0; n < 60; ++n) frame();
    EXPECT_EQ(leaves[0]->angles[1], -24942);   // curve 2's end
    EXPECT_EQ(leaves[1]->angles[1], 24942);
}

TEST_F(LinkedGates, Model2711OpensByItselfOnFlag54) {
    spawn(1, gate(0, 2711, 1));
    frame();
    prop_record* p = all(linked_gate_run).at(0);
    // Only flag 54 is raised; the gate must raise its own trigger, flag 10, and start its curve
    // within the same frame.
    g_event_flags[54] = 1;
    frame();
    EXPECT_EQ(g_event_flags[10], 1);
    EXPECT_EQ(p->variant, 1);
    EXPECT_EQ(g_cues.front(), 0x1F16A9u);
    EXPECT_EQ(p->angles[1], 0);   // row 0 of curve 1
    frame();
    EXPECT_GT(yaw16(p->angles[1]), 0);
}

TEST_F(LinkedGates, TheDoorFrameLetsItsDoorLooseOnceOnFlag98) {
    spawn(5, gate(1, 901, 1));
    frame();
    ASSERT_EQ(all(linked_door_frame_run).size(), 1u);
    g_draws.clear();
    frame();
    EXPECT_EQ(draws_of(6316).size(), 1u);   // frame 0 of its motion
    g_event_flags[98] = 1;
    // Flag 98 stays up for all three frames, so finding a single door also shows that the frame
    // doesn't release another.
    frame();
    frame();
    frame();
    std::vector<prop_record*> doors = all(linked_gate_run);
    ASSERT_EQ(doors.size(), 1u);
    EXPECT_EQ(doors[0]->model, 901);
    EXPECT_EQ(doors[0]->counters[0], 10);
}

TEST_F(LinkedGates, TheCollapsesPiecesFallBounceAndVanishAtFrame80) {
    block d{};
    d.at(linked_at_word16, u8(20)).at(linked_at_word16 + 1, u8(9)).at(linked_at_scale, 1.0f).at(linked_at_scale + 4, 1.0f)
        .at(linked_at_scale + 8, 1.0f);
    spawn(8, d);
    frame();
    ASSERT_EQ(all(linked_collapse_run).size(), 1u);
    collapse_work* w = reinterpret_cast<collapse_work*>(all(linked_collapse_run)[0]);
    // A model number of their own lets draws_of count the pieces alone.
    for (collapse_piece& k : w->pieces) k.model = 1234;
    // Starts below the floor, 3 against 5. Heights are sampled only after a frame has run, so a
    // lowest value of 5 means the piece was lifted at once and never sank under it.
    w->pieces[0].position[1] = 3.0f;
    g_event_flags[20] = 1;
    s32 last_drawn = -1;
    f32 lowest = 100.0f;
    for (u32 n = 0; n < 100; ++n) {
        g_draws.clear();
        frame();
        if (!draws_of(1234).empty()) last_drawn = w->prop.anim.frame;
        if (w->pieces[0].position[1] < lowest) lowest = w->pieces[0].position[1];
    }
    EXPECT_EQ(last_drawn, collapse_end_frame - 1);
    EXPECT_EQ(g_draws.size(), 0u);
    // The floor: 5 scaled units above the ground relative to the origin (ground 0, origin 0).
    EXPECT_FLOAT_EQ(lowest, 5.0f);
}

TEST_F(LinkedGates, TheTornDoorClearsOnlyItsFlagThenSpinsAwaySlowingBy085) {
    g_event_flags[0] = 1;    // another set piece's end flag
    g_event_flags[99] = 1;
    // The frame count belongs to a global table, so the old value is kept and put back at the end.
    const s16 saved_count = g_motion_frame_counts[494];
    g_motion_frame_counts[494] = 100;
    block d{};
    // This variant's layout differs from gate(): the swing has its own offset, and the trigger and
    // end flags sit at word16.
    d.at(linked_at_model, s32(370)).at(linked_at_mesh, s32(-1)).at(linked_at_swing, s32(1)).at(linked_at_word16, u8(10))
        .at(linked_at_word16 + 1, u8(11)).at(linked_at_scale, 1.0f);
    spawn(6, d);
    frame();
    EXPECT_EQ(g_event_flags[99], 0);
    EXPECT_EQ(g_event_flags[0], 1);
    std::vector<prop_record*> doors = all(linked_torn_door_run);
    ASSERT_EQ(doors.size(), 1u);
    prop_record* p = doors[0];
    g_event_flags[10] = 1;
    for (u32 n = 0; n < 10; ++n) frame();
    EXPECT_EQ(p->angles[1], 4206);   // curve 1's row 9
    const s32 yaw0 = p->target_angle;
    g_event_flags[99] = 1;
    // The tearing frame only swaps the model; the first turn comes a frame later.
    frame();
    EXPECT_EQ(p->model, 374);
    EXPECT_EQ(p->target_angle, yaw0);   // the spin starts
    std::vector<s32> steps;
    for (u32 n = 0; n < 60; ++n) {
        const s32 before = p->target_angle;
        frame();
        steps.push_back(p->target_angle - before);
    }
    // Each step is 0.85 of the last with the fraction dropped: 256 * 0.85 = 217.6 gives 217, then
    // 184, and so on down to 0.
    EXPECT_EQ(steps[0], 256);
    EXPECT_EQ(steps[1], 217);
    EXPECT_EQ(steps[2], 184);
    EXPECT_EQ(steps.back(), 0);
    const s32 total = p->target_angle - yaw0;
    EXPECT_GT(total, 1600);
    EXPECT_LE(total, 1707);   // about 256 / 0.15, less the truncations
    EXPECT_EQ(p->angles[1], 4206) << "no more opening once torn";
    g_motion_frame_counts[494] = saved_count;
}

} // namespace
