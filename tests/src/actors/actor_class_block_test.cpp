// A class's work block: zeroed and hung on the actor, given back at its end, and an actor whose
// block the heap cannot give ends instead of running on without one.
#include <gtest/gtest.h>

#include <cstring>

#include "../task_heap_environment.h"
#include "actor_class_block.h"
#include "task_tree.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

struct work {
    u32 values[40];
};

TEST(ActorClassBlock, ComesZeroedOnTheActorAndGoesBack) {
    // A block of the same size used and freed first, so the new one lies on dirty bytes.
    void* dirty = task_alloc_block(sizeof(work));
    ASSERT_NE(dirty, nullptr);
    std::memset(dirty, 0xAB, sizeof(work));
    task_free_block(dirty);

    actor a{};
    a.flags = actor_alive;
    work* w = actor_class_block_take<work>(&a);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(a.class_block, w);
    for (u32 v : w->values) EXPECT_EQ(v, 0u);
    EXPECT_TRUE(a.flags & actor_alive);

    actor_class_block_give_back(&a);
    EXPECT_EQ(a.class_block, nullptr);
    actor_class_block_give_back(&a);   // none left: nothing happens
    EXPECT_EQ(a.class_block, nullptr);
}

TEST(ActorClassBlock, NoRoomEndsTheActor) {
    actor a{};
    a.flags = actor_alive;
    EXPECT_EQ(actor_class_block_take(&a, 0x7fffffffu), nullptr);
    EXPECT_EQ(a.class_block, nullptr);
    EXPECT_FALSE(a.flags & actor_alive);
    EXPECT_TRUE(a.flags & actor_ended);
}

} // namespace
