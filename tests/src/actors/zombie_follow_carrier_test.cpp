// Zombies on a carrier (object type 0x18): they move in the carrier's frame; a corpse stays on
// it for two frames of sinking and then stays where it fell; a carrier that has gone leaves an
// ordinary zombie.
#include <cmath>

#include "zombie_class_fixture.h"
#include "zombie_follow.h"

namespace {

using namespace zombie_class_fixture;

const auto* const g_heap = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

void carrier_update(task_header*) {}

class Carried : public Zombies {
protected:
    void TearDown() override {
        g_rider_carrier = {};
        Zombies::TearDown();
    }
    actor* make_carrier(f32 x) {
        task_header* t = task_create(carrier_update, sizeof(actor));
        task_clear_work(t);
        actor* c = reinterpret_cast<actor*>(t);
        c->flags = actor_alive;
        c->pos[0] = x;
        return c;
    }
    // A zombie of type 0x18 standing 1.0 along x from its carrier, constructed by one walk.
    actor* carried(actor* carrier) {
        g_rider_carrier = actor_ref_to(carrier);
        data_.push_back(Data(1, 0, 5));
        task_header* t = task_create(zombie_rider_init, sizeof(actor));
        task_clear_work(t);
        actor* a = reinterpret_cast<actor*>(t);
        a->flags = actor_alive;
        a->pos[0] = 1.0f;
        a->hp = a->hp_initial = 1;
        a->spawn_data = data_.back().bytes;
        a->spawn_data_size = sizeof data_.back().bytes;
        walk();
        return a;
    }
};

TEST_F(Carried, ACorpseLeavesTheCarrierAfterTwoFramesOfSinking) {
    actor* carrier = make_carrier(100.0f);
    actor* a = carried(carrier);
    ASSERT_EQ(a->task.update, zombie_update_carried);
    actor_set_state(a, 7);
    walk();
    EXPECT_EQ(a->task.update, zombie_update_carried) << "after one frame of sinking";
    EXPECT_FLOAT_EQ(a->pos[0], 1.0f) << "still a place on the carrier";
    walk();
    EXPECT_EQ(a->task.update, zombie_update) << "after two frames of sinking";
    EXPECT_NEAR(a->pos[0], 101.0f, 1e-4f) << "where it fell in the world";
    // The carrier moves on; the corpse stays.
    carrier->pos[0] = 300.0f;
    walk();
    EXPECT_NEAR(a->pos[0], 101.0f, 1e-4f);
    EXPECT_EQ(a->state, 7);
}

TEST_F(Carried, WithTheCarrierGoneTheZombieGoesOnAsAnOrdinaryOne) {
    actor* carrier = make_carrier(100.0f);
    actor* a = carried(carrier);
    carrier->task.update = [](task_header*) { task_end_current(); };
    walk();
    task_free_ended();
    walk();
    EXPECT_EQ(a->task.update, zombie_update);
    EXPECT_FALSE(ended(a));
    // No carrier at construction: an ordinary zombie from the start.
    g_rider_carrier = {};
    data_.push_back(Data(1, 0, 5));
    task_header* t = task_create(zombie_rider_init, sizeof(actor));
    task_clear_work(t);
    actor* b = reinterpret_cast<actor*>(t);
    b->flags = actor_alive;
    b->spawn_data = data_.back().bytes;
    b->spawn_data_size = sizeof data_.back().bytes;
    walk();
    walk();
    EXPECT_EQ(b->task.update, zombie_update);
    EXPECT_FALSE(ended(b));
}

} // namespace
