// The pack creatures: the pack's size and its members' own word entries, the entry guard against
// early shots, the right to attack passing on, the members that hold their last path segment,
// and the counts and focus of a member that dies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "../stage/stage_fixture.h"
#include "actor_class.h"
#include "actor_record.h"
#include "camera_slots.h"
#include "game_state.h"
#include "pack.h"
#include "player_records.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "target_slots.h"
#include "typing_records.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

class Pack : public stage_test::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        for (auto& e : g_target_table) e = nullptr;
        for (actor_ref& r : g_pack_members) r = {};
        g_stage = 4;
        g_area = 2;
        g_player_count = 1;
        g_active_player = 0;
        g_enemy_count = g_enemy_count_b = 0;
        g_ground_height = 0.0f;
        g_camera_path_id = 0;
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        g_pack_live_count = 0;
    }
    void TearDown() override {
        for (auto& e : g_target_table) e = nullptr;
        for (actor_ref& r : g_pack_members) r = {};
        Stage::TearDown();
    }
    // A type 0x40 spawn of the variant at (0, 0, -100), constructed and its members started.
    void spawn(s32 variant) {
        actor* a = reinterpret_cast<actor*>(task_create(pack_init, sizeof(actor)));
        task_clear_work(&a->task);
        a->flags = actor_alive;
        a->target_index = -1;
        a->variant = variant;
        a->pos[2] = -100.0f;
        walk();   // the spawn makes its members
        walk();   // their first update
    }
    static void walk() { task_run_tree(task_get_root()); }
    static actor* member(u32 i) { return actor_ref_get(g_pack_members[i]); }
    static u32 members() {
        u32 n = 0;
        for (u32 i = 0; i < pack_member_max; ++i) n += member(i) ? 1 : 0;
        return n;
    }
};

TEST_F(Pack, SizeByStageAreaAndPlayers) {
    struct Case {
        u32 stage, area;
        s32 players;
        s32 size;
    };
    const Case cases[] = {
        { 3, 1, 2, 7 }, { 3, 1, 1, 5 }, { 7, 3, 1, 8 }, { 7, 3, 2, 8 }, { 2, 25, 2, 4 },
        { 0, 5, 1, 4 }, { 0, 14, 1, 5 }, { 4, 2, 1, 5 }, { 0, 5, 2, 6 },
    };
    for (const Case& k : cases)
        EXPECT_EQ(pack_size(k.stage, k.area, k.players), k.size) << k.stage << " " << k.area << " " << k.players;
}

TEST_F(Pack, MembersTakeTheirOwnWordEntriesAndTheFreeSlotsCapThePack) {
    actor other{};
    g_target_table[0] = &other;   // an actor already typed at keeps its entry and its values
    g_target_slot_first_unit[0][0] = 7;
    g_scene = 0;                  // no words here: the entries come from the pack itself
    spawn(1);
    ASSERT_EQ(members(), 5u);
    EXPECT_EQ(g_target_table[0], &other);
    for (u32 i = 0; i < 5; ++i) {
        actor* m = member(i);
        ASSERT_NE(m, nullptr);
        ASSERT_GE(m->target_index, 0) << i;
        EXPECT_EQ(g_target_table[m->target_index], m) << i;
        u32 held = 0;
        for (const actor* e : g_target_table) held += e == m ? 1 : 0;
        EXPECT_EQ(held, 1u) << "member " << i << " holds one entry";
    }
    EXPECT_EQ(g_enemy_count, 5u);
    EXPECT_EQ(g_pack_live_count, 5);
    for (u32 i = 0; i < 5; ++i) {
        actor* m = member(i);
        m->state = 5;
        m->flags |= actor_hit_this_frame | actor_hit_player0;
        g_current_actor = m;
        pack_member_update(&m->task);
    }
    EXPECT_EQ(g_target_slot_first_unit[0][0], 7) << "a member cleared another actor's entry";
    g_target_slot_first_unit[0][0] = 0;
    g_scene = scene_stage_play;
    // Two free entries left: a second pack has two members.
    for (u32 e = 0; e < target_table_size - 2; ++e)
        if (!g_target_table[e]) g_target_table[e] = &other;
    spawn(1);
    EXPECT_EQ(g_pack_live_count, 2);
    EXPECT_EQ(g_enemy_count, 2u);
    for (u32 i = 0; i < 2; ++i) EXPECT_EQ(member(i)->word_class & 0x30000018u, 0x30000018u);
    for (auto& e : g_target_table)
        if (e == &other) e = nullptr;
}

TEST_F(Pack, EntryGuardIgnoresEarlyShots) {
    g_area = 18;   // layout 4
    spawn(1);
    const s32 guards[3] = { 22, 21, 15 };
    for (u32 i = 0; i < 3; ++i) {
        actor* m = member(i);
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(pack_work_of(m)->layout, 4);
        // In the wait no shot counts at all.
        m->flags |= actor_hit_this_frame | actor_hit_player0;
        m->state = 0;
        pack_work_of(m)->start_delay = 100;
        g_current_actor = m;
        pack_member_update(&m->task);
        EXPECT_EQ(m->state, 0) << i;
        // On its path, not before its guard.
        m->state = 1;
        m->timer = guards[i] - 1;   // frames on the path so far; this update makes it the guard
        m->flags |= actor_hit_this_frame;
        pack_member_update(&m->task);
        EXPECT_EQ(m->state, 1) << i << " at frame " << guards[i] - 1;
        m->flags |= actor_hit_this_frame;
        pack_member_update(&m->task);
        EXPECT_EQ(m->state, 6) << i << " at frame " << guards[i];
    }
}

// A member is posed at its body scale (0.75; 0.55 in the pool's layout 2): the node animator
// scales the body by it, and a body posed at scale 0 draws as a point.
TEST_F(Pack, MembersArePosedAtTheirBodyScale) {
    struct ScaleCase { u32 area; f32 scale; };
    for (const ScaleCase& c : { ScaleCase{ 2, 0.75f }, ScaleCase{ 25, 0.55f } }) {
        g_area = c.area;
        spawn(1);
        actor* m = member(3);   // in layout 2 the first three swim hidden
        ASSERT_NE(m, nullptr) << c.area;
        g_event_flags[94] = 1;   // the pool's members start on the flag
        m->state = 1;            // on its path, drawn
        g_current_actor = m;
        pack_member_update(&m->task);
        const f32* root = pack_work_of(m)->nodes[0].matrix;
        EXPECT_NEAR(std::sqrt(root[0] * root[0] + root[1] * root[1] + root[2] * root[2]), c.scale, 1e-4f) << c.area;
        task_free_all();
        task_start_tree(nullptr);
        for (actor_ref& r : g_pack_members) r = {};
        for (auto& e : g_target_table) e = nullptr;
    }
}

TEST_F(Pack, RightToAttackPassesToTheNextPresentMember) {
    spawn(1);
    ASSERT_EQ(members(), 5u);
    struct Case {
        u32 from;
        u32 absent_mask;
        u32 next;
    };
    const Case cases[] = {
        { 0, 0x00, 1 }, { 4, 0x00, 0 }, { 0, 0x06, 3 }, { 3, 0x11, 1 },
        { 2, 0x1b, 2 },   // only the passing member is left: back to it
        { 2, 0x1f, 2 },   // nobody in the table: the walk still ends
    };
    actor_ref saved[pack_member_max];
    std::memcpy(saved, g_pack_members, sizeof saved);
    for (const Case& k : cases) {
        for (u32 i = 0; i < 5; ++i) g_pack_members[i] = (k.absent_mask >> i) & 1 ? actor_ref{} : saved[i];
        pack_pass_attack(k.from, 5);
        EXPECT_EQ(g_pack_attacker, k.next) << k.from << " " << k.absent_mask;
    }
    std::memcpy(g_pack_members, saved, sizeof saved);
}

TEST_F(Pack, LayoutTwoLeaderHoldsItsLastSegmentWhenItsAttackIsDeclined) {
    g_area = 25;
    g_event_flags[94] = 1;
    spawn(1);
    actor* m = member(0);
    ASSERT_NE(m, nullptr);
    pack_member_work& w = *pack_work_of(m);
    ASSERT_EQ(w.layout, 2);
    m->state = 1;
    w.path_step = 5;
    w.path_t = 0.98f;
    g_view_kind = 0;   // every attack is declined
    // Every frame it stays on the curve of its own last three points (-10,-7) (-15,-6) (-20,-5).
    for (u32 f = 0; f < 200; ++f) {
        g_current_actor = m;
        pack_member_update(&m->task);
        ASSERT_EQ(m->state, 1);
        ASSERT_LE(w.path_step, 6);
        ASSERT_GE(m->pos[0], w.origin_x - 20.0f) << f;
        ASSERT_LE(m->pos[0], w.origin_x - 10.0f) << f;
        ASSERT_GE(m->pos[2], w.origin_z - 7.0f) << f;
        ASSERT_LE(m->pos[2], w.origin_z - 5.0f) << f;
    }
}

TEST_F(Pack, ShotMemberLeavesCountsOnceAndTheLastKeepsItsFocus) {
    spawn(1);
    ASSERT_EQ(g_enemy_count, 5u);
    for (u32 i = 0; i < 5; ++i) {
        actor* m = member(i);
        m->state = 5;
        m->flags |= actor_hit_this_frame | actor_hit_player0;
        g_current_actor = m;
        pack_member_update(&m->task);
        EXPECT_EQ(m->state, 6);
        EXPECT_EQ(g_enemy_count, 4u - i);
        EXPECT_EQ(m->target_index, -1) << "its word entry is given back";
    }
    EXPECT_EQ(g_pack_live_count, 1) << "the last member is never subtracted";
    EXPECT_EQ(member(4)->flags & actor_no_focus, 0u);
    for (u32 f = 0; f < 70; ++f) walk();
    EXPECT_EQ(members(), 0u);
    EXPECT_EQ(g_enemy_count, 0u);
    EXPECT_EQ(g_enemy_count_b, 0u);
}

TEST_F(Pack, BadVariantMakesNothing) {
    spawn(3);
    EXPECT_EQ(members(), 0u);
    EXPECT_EQ(g_enemy_count, 0u);
}

} // namespace
