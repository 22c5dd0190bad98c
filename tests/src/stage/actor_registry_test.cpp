// The registries: the word-target table, the focus table and its handed-out entries, and the
// per-frame distance lists with their sort.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "actor_record.h"
#include "actor_registry.h"
#include "distance_sort.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "target_slots.h"
#include "task_tree.h"
#include "src/task_heap_environment.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_heap = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        target_slots_clear();
        for (actor_focus_entry& e : g_actor_focus_table) e = {};
        actor_focus_rebuild();   // empties a list another test left
        zombie_near_rank();
        g_view_pos[0] = g_view_pos[1] = g_view_pos[2] = 0.0f;
        actors_.assign(20, actor{});
        for (actor& a : actors_) {
            a.flags = actor_alive;
            a.target_index = -1;
            a.focus_index = 255;
            a.near_rank = 16;
        }
    }
    void TearDown() override {
        target_slots_clear();
        for (actor_focus_entry& e : g_actor_focus_table) e = {};
    }
    // Places actor i at a distance d from the view along x.
    actor& at(u32 i, f32 d) {
        actors_[i].pos[0] = actors_[i].ground_pos[0] = d;
        return actors_[i];
    }
    std::vector<actor> actors_;
};

TEST_F(Registry, TheSeventeenthTargetIsRefused) {
    for (u32 i = 0; i < 16; ++i) {
        EXPECT_EQ(target_slot_add(&actors_[i]), s32(i));
        EXPECT_EQ(actors_[i].target_index, s32(i));
        EXPECT_TRUE(actors_[i].aux_flags & actor_aux_has_target_index);
    }
    EXPECT_EQ(target_slot_add(&actors_[16]), 16);
    EXPECT_EQ(actors_[16].target_index, -1);
    EXPECT_EQ(target_slot_add(&actors_[3]), 3);   // an actor already in the table keeps its entry
    target_slot_remove(&actors_[3]);
    EXPECT_EQ(g_target_table[3], nullptr);
    EXPECT_EQ(actors_[3].target_index, -1);
    EXPECT_EQ(target_slot_add(&actors_[16]), 3);  // the freed entry is the first free one
}

TEST_F(Registry, RemovingFreesOnlyTheActorsOwnEntry) {
    actor& a = actors_[0];
    actor& b = actors_[1];
    actor& none = actors_[2];
    target_slot_remove(&none);                    // index -1: nothing at all
    ASSERT_EQ(target_slot_add(&a), 0);
    a.task.owner = actor_tag_word_target;
    g_target_slot_first_unit[0][0] = 42;
    target_slot_remove(&none);
    EXPECT_EQ(g_target_table[0], &a);
    EXPECT_EQ(g_target_slot_first_unit[0][0], 42);

    // The table is emptied under a's feet and its entry given to b: a's late removal must leave
    // b's entry, and b's typing values, alone.
    target_slots_clear();
    ASSERT_EQ(target_slot_add(&b), 0);
    target_slot_remove(&a);
    EXPECT_EQ(g_target_table[0], &b);
    EXPECT_EQ(g_target_slot_first_unit[0][0], 42);
    EXPECT_EQ(a.target_index, -1);
    EXPECT_EQ(a.task.owner, 0);                   // a no longer carries a word

    b.task.owner = actor_tag_word_target;
    target_slot_remove(&b);
    EXPECT_EQ(g_target_table[0], nullptr);
    EXPECT_EQ(g_target_slot_first_unit[0][0], 0);
    EXPECT_EQ(b.task.owner, 0);
}

TEST_F(Registry, FocusEntriesAreHandedOutFromTwoToFifteen) {
    for (u32 i = 0; i < 14; ++i) EXPECT_EQ(actor_focus_slot_take(&actors_[i]), 2 + i);
    EXPECT_EQ(actor_focus_slot_take(&actors_[14]), 16u);
    EXPECT_EQ(actors_[14].focus_index, 255);
    EXPECT_EQ(g_actor_focus_table[16].used, 0);

    // Slot 255 releases nothing; a stale slot (given to another since) releases nothing either.
    actor_focus_slot_release(&actors_[14]);
    for (u32 i = 2; i < 16; ++i) EXPECT_EQ(g_actor_focus_table[i].used, 1) << i;
    actor& stale = actors_[15];
    stale.focus_index = 5;
    actor_focus_slot_release(&stale);
    EXPECT_EQ(g_actor_focus_table[5].who, &actors_[3]);
    EXPECT_EQ(g_actor_focus_table[5].used, 1);
    EXPECT_EQ(stale.focus_index, 255);

    actor_focus_slot_release(&actors_[3]);
    EXPECT_EQ(g_actor_focus_table[5].used, 0);
    EXPECT_EQ(actors_[3].focus_index, 255);
    EXPECT_EQ(actor_focus_slot_take(&actors_[15]), 5u);
}

struct KeyCase {
    f32 distance;
    u32 key;
};
const KeyCase kKeyCases[] = {
    { 0.0f, 0 }, { 1.29f, 12 }, { 6553.4f, 65534 },
    { 6553.6f, 65535 }, { 7000.0f, 65535 }, { 1e30f, 65535 },       // far keys stay far
    { std::numeric_limits<f32>::infinity(), 65535 },
    { std::numeric_limits<f32>::quiet_NaN(), 65535 },              // NaN counts as far
    { -3.0f, 0 },
};

TEST(DistanceSort, KeysAreTenthsThatSaturate) {
    for (const KeyCase& c : kKeyCases) EXPECT_EQ(distance_key(c.distance), c.key) << c.distance;
}

TEST(DistanceSort, SortsByKeyAndKeepsTiesInListingOrder) {
    actor a[8];
    const f32 d[8] = { 7000.0f, 3.0f, 500.0f, 3.0f, 0.5f, 6553.6f, 25.6f, 3.0f };
    distance_list list{};
    for (u32 i = 0; i < 8; ++i) ASSERT_TRUE(distance_list_add(list, &a[i], d[i]));
    distance_list_sort(list);
    // 25.6 (key 256) sorts above 3.0 only through the second pass; far keys tie, in order.
    const u32 order[8] = { 4, 1, 3, 7, 6, 2, 0, 5 };
    for (u32 i = 0; i < 8; ++i) EXPECT_EQ(list.entries[i].who, &a[order[i]]) << i;
}

TEST_F(Registry, ZombiesRankByDistanceAndAFarOneRanksLast) {
    zombie_near_list_add(&at(0, 7000.0f));   // far beyond the key range
    zombie_near_list_add(&at(1, 500.0f));
    zombie_near_list_add(&at(2, 10.0f));
    actor& unranked = at(3, 20.0f);
    unranked.flags |= actor_unranked;
    zombie_near_list_add(&unranked);
    actor& dies = at(4, 1.0f);
    dies.near_slot = 9;
    dies.near_rank = 0;
    zombie_near_list_add(&dies);
    dies.flags &= ~actor_alive;              // died after it was listed this frame
    zombie_near_rank();

    EXPECT_EQ(actors_[2].near_slot, 1);
    EXPECT_EQ(actors_[2].near_rank, 0);
    EXPECT_EQ(unranked.near_slot, 2);
    EXPECT_EQ(unranked.near_rank, 16);
    EXPECT_EQ(actors_[1].near_slot, 3);
    EXPECT_EQ(actors_[1].near_rank, 1);
    EXPECT_EQ(actors_[0].near_slot, 4);
    EXPECT_EQ(actors_[0].near_rank, 2);
    EXPECT_EQ(dies.near_slot, 9);           // keeps the position it had
    EXPECT_EQ(dies.near_rank, 16);          // but loses its rank

    // The list is emptied: the next frame ranks only what is listed again.
    zombie_near_list_add(&actors_[0]);
    zombie_near_rank();
    EXPECT_EQ(actors_[0].near_slot, 0);
    EXPECT_EQ(actors_[0].near_rank, 0);
}

TEST_F(Registry, TheSeventeenthZombieOrActorOfAFrameIsNotListed) {
    for (u32 i = 0; i < 17; ++i) {
        zombie_near_list_add(&at(i, f32(100 - i)));   // the 17th is the nearest
        actor_focus_list_add(&actors_[i]);
    }
    EXPECT_EQ(actor_focus_list_count(), 16u);
    zombie_near_rank();
    EXPECT_EQ(actors_[16].near_rank, 16);
    EXPECT_EQ(actors_[15].near_rank, 0);
    actor dead{};
    dead.flags = actor_alive | actor_killed;
    zombie_near_list_add(&dead);             // finished zombies are not listed
    zombie_near_list_add(&actors_[19]);
    zombie_near_rank();
    EXPECT_EQ(dead.near_rank, 0);
    EXPECT_EQ(actors_[19].near_rank, 0);
    actor_focus_rebuild();
}

struct CloseCase {
    s16 kind;
    u32 behaviour;
    s32 quota;
    u32 signal;
};
const CloseCase kCloseCases[] = {
    { 11, 0x2000000, 2, 1 },   // at position 1, below its quota
    { 11, 0x2000000, 1, 0 },   // at its quota
    { 11, 0, 2, 0 },
    { 10, 0x2000000, 2, 0 },
};

TEST_F(Registry, ACrawlerWithinItsAttackQuotaSignals) {
    for (const CloseCase& c : kCloseCases) {
        actor& first = at(0, 1.0f);
        actor& crawler = at(1, 2.0f);
        crawler.model.model_type = c.kind;
        crawler.behaviour_flags = c.behaviour;
        crawler.attack_quota = c.quota;
        zombie_near_list_add(&first);
        zombie_near_list_add(&crawler);
        zombie_near_rank();
        EXPECT_EQ(g_zombie_close_signal, c.signal) << c.kind << " " << c.quota;
    }
}

TEST_F(Registry, FramingActorsCompeteForTheFirstTwoEntries) {
    at(0, 5.0f).focus_side = 0;
    at(1, 3.0f).focus_side = 1;
    at(2, 4.0f).focus_side = -1;            // no preference: listed by position
    at(3, 1.0f).focus_side = 0;
    actor& hidden = at(4, 0.5f);
    hidden.flags |= actor_no_focus;
    g_actor_focus_table[9] = { 1, &actors_[5] };   // handed out last frame: the rebuild clears it
    for (u32 i = 0; i < 5; ++i) actor_focus_list_add(&actors_[i]);
    actor_focus_rebuild();
    EXPECT_EQ(g_actor_focus_table[0].who, &actors_[3]);
    EXPECT_EQ(g_actor_focus_table[1].who, &actors_[1]);
    EXPECT_EQ(g_actor_focus_table[2 + 2].who, &actors_[2]);   // third nearest listed
    EXPECT_EQ(g_actor_focus_table[2 + 2].used, 1);
    for (const actor_focus_entry& e : g_actor_focus_table) EXPECT_NE(e.who, &actors_[0]);   // the third framing actor
    EXPECT_EQ(g_actor_focus_table[9].used, 0);
    EXPECT_EQ(actor_focus_list_count(), 0u);
}

// The rebuild places actors by rank, not by the entry they were handed: an actor that ends
// leaves whatever entry it holds, and a place in this frame's list too, and the others stay.
TEST_F(Registry, AnEndingActorLeavesEveryEntryAndTheList) {
    actor& framed = at(0, 1.0f);
    framed.focus_side = 0;
    actor& listed = at(1, 2.0f);   // never handed an entry, as a thrown limb
    listed.focus_side = -1;
    actor& other = at(2, 3.0f);
    other.focus_side = -1;
    ASSERT_EQ(actor_focus_slot_take(&framed), 2u);
    for (u32 i = 0; i < 3; ++i) actor_focus_list_add(&actors_[i]);
    actor_focus_rebuild();
    ASSERT_EQ(g_actor_focus_table[0].who, &framed);
    ASSERT_EQ(g_actor_focus_table[2 + 1].who, &listed);
    ASSERT_EQ(g_actor_focus_table[2 + 2].who, &other);
    actor_focus_slot_release(&framed);
    actor_focus_slot_release(&listed);
    for (const actor_focus_entry& e : g_actor_focus_table) {
        EXPECT_NE(e.who, &framed);
        EXPECT_NE(e.who, &listed);
    }
    EXPECT_EQ(g_actor_focus_table[2 + 2].who, &other);
    EXPECT_EQ(g_actor_focus_table[2 + 2].used, 1);

    // Listed this frame and ended before the rebuild: the rebuild does not bring it back.
    for (u32 i = 0; i < 3; ++i) actor_focus_list_add(&actors_[i]);
    actor_focus_slot_release(&listed);
    EXPECT_EQ(actor_focus_list_count(), 2u);
    actor_focus_rebuild();
    for (const actor_focus_entry& e : g_actor_focus_table) EXPECT_NE(e.who, &listed);
    EXPECT_EQ(g_actor_focus_table[0].who, &framed);
}

// An actor whose task is freed leaves the table however it ended: ended by its parent's end
// without a word of its own, or dropped with a scene's whole heap. No entry is left pointing
// into a freed block, and a first-unit claim on the entry goes with it.
TEST_F(Registry, AnActorWhoseTaskIsFreedLeavesTheTable) {
    auto make_actor = [](task_header* parent) {
        task_header* t = parent ? task_create_child(nullptr, sizeof(actor), parent) : task_create(nullptr, sizeof(actor));
        if (!t) return static_cast<actor*>(nullptr);
        task_clear_work(t);
        actor* a = reinterpret_cast<actor*>(t);
        a->target_index = -1;
        return a;
    };
    task_free_all();
    actor* parent = make_actor(nullptr);
    actor* child = make_actor(&parent->task);
    actor* stays = make_actor(nullptr);
    ASSERT_TRUE(parent && child && stays);
    ASSERT_EQ(target_slot_add(child), 0);
    ASSERT_EQ(target_slot_add(stays), 1);
    g_target_slot_active[0][0] = 1;

    // The parent ends (as task_end_current does outside a walk: marked, freed after the present).
    struct ender {
        static void update(task_header*) { task_end_current(); }
    };
    parent->task.update = ender::update;
    stays->task.update = nullptr;
    task_run_tree(task_get_root());
    EXPECT_EQ(g_target_table[0], child) << "an ended task stays readable until it is freed";
    task_free_ended();
    EXPECT_EQ(g_target_table[0], nullptr);
    EXPECT_EQ(g_target_slot_active[0][0], 0u);
    EXPECT_EQ(g_target_table[1], stays);

    task_free_all();
    for (actor* a : g_target_table) EXPECT_EQ(a, nullptr);
}

} // namespace
