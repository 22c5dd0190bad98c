// Zombies on a carrier (object type 0x18): they move in the carrier's frame; a corpse stays on
// it for two frames of sinking and then stays where it fell; a carrier that has gone leaves an
// ordinary zombie.
#include <cmath>
#include <cstring>
#include <vector>

#include "zombie_class_fixture.h"
#include "event_tables.h"
#include "zombie_follow.h"
#include "zombie_ground.h"

namespace {

using namespace zombie_class_fixture;

const auto* const g_heap = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

void carrier_update(task_header*) {}

std::vector<u32> g_words;
const u32* fake_words(u32 address, u32 count) {
    if (address & 3 || address < event_stage_address) return nullptr;
    const u32 at = (address - event_stage_address) / 4;
    if (at > g_words.size() || g_words.size() - at < count) return nullptr;
    return g_words.data() + at;
}
u32 float_word(f32 f) {
    u32 w;
    std::memcpy(&w, &f, 4);
    return w;
}
zombie_ground flat_ground(f32, f32, f32) { return { 0.0f, 0 }; }

class Carried : public Zombies {
protected:
    void SetUp() override {
        Zombies::SetUp();
        g_zombie_list_words = fake_words;
        g_zombie_ground_probe = flat_ground;
    }
    void TearDown() override {
        g_rider_carrier = {};
        g_zombie_list_words = saved_words_;
        g_zombie_ground_probe = zombie_ground_stage;
        Zombies::TearDown();
    }
    zombie_list_words_fn saved_words_ = g_zombie_list_words;
    actor* make_carrier(f32 x) {
        task_header* t = task_create(carrier_update, sizeof(actor));
        task_clear_work(t);
        actor* c = reinterpret_cast<actor*>(t);
        c->flags = actor_alive;
        c->pos[0] = x;
        return c;
    }
    // A zombie of type 0x18 standing 1.0 along x from its carrier, constructed by one walk.
    actor* carried(actor* carrier, s8 state = 5) {
        g_rider_carrier = actor_ref_to(carrier);
        data_.push_back(Data(1, 0, state, state));
        const u32 list = event_stage_address;
        std::memcpy(data_.back().bytes + 4, &list, 4);
        std::memcpy(data_.back().bytes + 8, &list, 4);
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

// Jumping off the carrier to a point: the arc takes 2 |vy / g| frames and comes down on the
// point; a row whose gravity would not bring it down is refused before the zombie leaves.
TEST_F(Carried, AJumpOffTheCarrierLandsOnItsPoint) {
    struct Case {
        f32 vy, gravity;
        bool jumps;
    } const cases[] = { { 0.5f, -0.05f, true }, { 0.5f, 0.0f, false }, { 0.5f, 0.05f, false }, { 0.0f, -0.05f, false } };
    for (const Case& c : cases) {
        // Row: x, z, vy, g, motion, jump frame, hold frame.
        g_words = { float_word(111.0f), float_word(-4.0f), float_word(c.vy), float_word(c.gravity), 700, 0xFFFF };
        actor* carrier = make_carrier(100.0f);
        actor* a = carried(carrier, 48);
        for (u32 frame = 0; frame < 40 && a->state == 48; ++frame) walk();
        EXPECT_TRUE(std::isfinite(a->pos[0]) && std::isfinite(a->pos[1]) && std::isfinite(a->pos[2]));
        EXPECT_EQ(a->task.update == zombie_update, c.jumps) << c.gravity;
        if (c.jumps) {
            EXPECT_NEAR(a->pos[0], 111.0f, 0.6f);
            EXPECT_NEAR(a->pos[2], -4.0f, 0.6f);
            EXPECT_FLOAT_EQ(a->pos[1], 0.0f);
        } else {
            EXPECT_FLOAT_EQ(a->pos[0], 1.0f) << "still on the carrier";
        }
        EXPECT_NE(a->state, 48);
    }
}

// The kind 9 rider of a kind 18 zombie moves with it (its place copied each frame, not shot at
// as a body of its own) and goes when its mount ends or is finished, through the checked
// reference; neither way touches the counts.
TEST_F(Carried, ARiderGoesWithItsMount) {
    for (const bool finished : { false, true }) {
        g_enemy_count = g_enemy_count_b = 0;
        actor* mount = spawn(Data(18, 0, 5), 5.0f, -40.0f);
        walk();
        walk();
        actor* rider = nullptr;
        for (actor* e : g_target_table)
            if (e && e->model.model_type == 9 && actor_ref_get(e->ridden) == mount) rider = e;
        ASSERT_NE(rider, nullptr);
        const u32 rider_serial = rider->task.serial;
        walk();
        EXPECT_EQ(rider->task.update, zombie_update_rider);
        EXPECT_FLOAT_EQ(rider->pos[0], mount->pos[0]);
        EXPECT_FLOAT_EQ(rider->pos[2], mount->pos[2]);
        EXPECT_EQ(g_enemy_count, 1u) << "the mount alone counts";
        if (finished) {
            mount->flags |= zombie_leader_done;
        } else {
            mount->task.update = [](task_header* t) { zombie_remove(reinterpret_cast<actor*>(t)); };
            walk();
            task_free_ended();
        }
        walk();
        // Asked of the heap: the rider's block may be freed by now.
        EXPECT_EQ(task_checked(&rider->task, rider_serial), nullptr) << (finished ? "finished mount" : "ended mount");
        EXPECT_EQ(g_enemy_count, finished ? 1u : 0u);
        task_free_ended();
        for (actor*& e : g_target_table) e = nullptr;
    }
}

} // namespace
