#include "zombie_fixture.h"

#include "zombie_bits.h"
#include "zombie_body.h"
#include "collision_manager.h"

namespace zombie_test {
namespace {

using ZombieBody = ZombieTest;

// A zombie body as a task of the heap, as the game's are: only these are told as pushers.
actor* task_body() {
    auto* a = reinterpret_cast<actor*>(task_create(nullptr, sizeof(actor)));
    if (!a) return nullptr;
    task_clear_work(&a->task);
    a->flags = actor_alive;
    a->height = 3.5f;
    a->radius = 10.0f;
    return a;
}

TEST_F(ZombieBody, GroundHoldsTheZombieUnlessItStandsHighWhenItMayFall) {
    struct Case {
        u32 behaviour;
        f32 y;
        f32 ground;
        f32 y_after;
        s16 state_after;
    } const cases[] = {
        { 0, 25.0f, 0.0f, 0.0f, 1 },              // held to the ground from any height
        { 0, -3.0f, 0.0f, 0.0f, 1 },              // raised out of it
        { zb_snap_close, 10.0f, 0.0f, 0.0f, 1 },  // within 10: snapped
        { zb_snap_close, 10.5f, 0.0f, 10.5f, 11 },// higher: falls
        { zb_snap_close, -1.0f, 2.0f, 2.0f, 1 },
    };
    for (const Case& c : cases) {
        z().behaviour_flags = c.behaviour;
        z().state = 1;
        z().step = 3;
        z().pos[1] = c.y;
        g_ground = { c.ground, 0 };
        zombie_snap_to_ground(&z());
        EXPECT_FLOAT_EQ(z().pos[1], c.y_after) << c.y;
        EXPECT_EQ(z().state, c.state_after) << c.y;
        if (c.state_after == 11) {
            EXPECT_EQ(z().step, 0);
        }
    }
    // Already falling: the state is not restarted.
    z().state = 11;
    z().step = 1;
    zombie_snap_to_ground(&z());
    EXPECT_EQ(z().step, 1);
}

TEST_F(ZombieBody, HookPushesByTheHitterAndKeepsTheCollisionPointOnTheBody) {
    actor& other = *task_body();
    struct Case {
        u32 other_flags;
        f32 moved;
    } const cases[] = { { 0, 0.2f }, { 0x8000000, 0.36f }, { 0x10000000, 0.36f } };
    for (const Case& c : cases) {
        other.flags = actor_alive | c.other_flags;
        z().pos[0] = z().pos[1] = z().pos[2] = 0.0f;
        z().behaviour_flags = zb_bodies_push;
        z().hitter = actor_ref_to(&other);
        z().hitter_depth = 2.0f;
        z().hitter_direction[0] = 1.0f;
        z().hitter_direction[1] = 0.0f;
        z().hitter_direction[2] = 0.0f;
        zombie_body_step(&z());
        EXPECT_NEAR(z().pos[0], c.moved, 1e-5f);
        EXPECT_EQ(z().hitter.task, nullptr);
        EXPECT_FLOAT_EQ(z().hit_pos[0], z().pos[0]);
        EXPECT_FLOAT_EQ(z().hit_pos[1], 3.5f + 1.0f);
    }
    // Without the push bit the hitter is left for later.
    z().behaviour_flags = 0;
    z().hitter = actor_ref_to(&other);
    zombie_body_step(&z());
    EXPECT_EQ(actor_ref_get(z().hitter), &other);
    // A crawler's collision point is lower.
    z().behaviour_flags = zb_crawler;
    zombie_update_hit_pos(&z());
    EXPECT_FLOAT_EQ(z().hit_pos[1], 3.5f + 0.5f);
    task_free_all();
}

TEST_F(ZombieBody, NoGroundSnapWhileFlagged) {
    z().pos[1] = 5.0f;
    z().flags |= zombie_flag_no_ground_snap;
    zombie_body_step(&z());
    EXPECT_FLOAT_EQ(z().pos[1], 5.0f);
    z().flags &= ~zombie_flag_no_ground_snap;
    zombie_body_step(&z());
    EXPECT_FLOAT_EQ(z().pos[1], 0.0f);
}

class ZombieBodies : public ZombieTest {
protected:
    void SetUp() override {
        ZombieTest::SetUp();
        collide_clear_lists();
    }
    void TearDown() override {
        collide_clear_lists();
        ZombieTest::TearDown();
    }
    // A body standing at x in last frame's collision list.
    actor& body_at(f32 x) {
        actor& b = *make();
        b.pos[0] = x;
        b.view_pos[2] = -10.0f;
        zombie_update_hit_pos(&b);
        collide_register_body(&b);
        collide_end_frame();
        return b;
    }
};

// Two zombies that overlap move apart: this one along the contact, the other told through its
// hitter, each by a tenth of the overlap.
TEST_F(ZombieBodies, OverlappingBodiesPushApart) {
    actor& b = body_at(12.0f);   // radius 10 against this one's 3.5: 1.5 deep
    actor& p = *task_body();
    g_current_actor = &p;
    p.behaviour_flags = zb_bodies_push;
    zombie_body_step(&p);
    EXPECT_LT(p.pos[0], 0.0f);
    EXPECT_NEAR(p.pos[0], -0.15f, 1e-4f);
    EXPECT_FLOAT_EQ(p.pos[1], 0.0f);
    EXPECT_TRUE(p.behaviour_flags & zb_pushed);
    EXPECT_EQ(actor_ref_get(b.hitter), &p);
    EXPECT_GT(b.hitter_direction[0], 0.0f);
    // Bodies that do not push take no part.
    p.pos[0] = 0.0f;
    p.behaviour_flags = 0;
    zombie_body_step(&p);
    EXPECT_FLOAT_EQ(p.pos[0], 0.0f);
    EXPECT_FALSE(p.behaviour_flags & zb_pushed);
    task_free_all();
}

void end_at_once(task_header*) { task_end_current(); }

// The pusher is gone by the time the body it pushed moves: freed after its frame, its block
// perhaps handed to a new task since. The body takes the plain push; it must not read the
// freed block (reported under the address sanitizer) nor the new task's flags (a lit pusher
// pushes 1.8 times as far).
TEST_F(ZombieBodies, ABodyPushedByAFreedPusherTakesThePlainPush) {
    for (const bool reused : { false, true }) {
        actor& b = body_at(12.0f);
        actor* pusher = task_body();
        ASSERT_NE(pusher, nullptr);
        task_header* t = &pusher->task;
        t->update = end_at_once;
        pusher->behaviour_flags = zb_bodies_push;
        g_current_actor = pusher;
        zombie_body_step(pusher);
        ASSERT_NEAR(b.hitter_depth, 1.5f, 1e-5f) << reused;

        task_run_tree(task_get_root());   // the pusher ends in its frame
        task_free_ended();                // and is freed after it
        if (reused) {
            task_header* stranger = task_create(nullptr, sizeof(actor));
            ASSERT_EQ(stranger, t) << "the freed block is handed out again";
            task_clear_work(stranger);
            reinterpret_cast<actor*>(stranger)->flags = actor_alive | zombie_flag_lit_scaled;
        }
        collide_clear_lists();
        g_current_actor = &b;
        b.behaviour_flags = zb_bodies_push;
        zombie_body_step(&b);
        EXPECT_NEAR(b.pos[0], 12.0f + 0.15f, 1e-5f) << reused;
        task_free_all();
    }
}

// While pushed, the circling direction flips once a second.
TEST_F(ZombieBodies, PushedZombieFlipsItsCirclingDirectionEverySixtyFrames) {
    body_at(12.0f);
    std::vector<u32> flips;
    for (u32 f = 0; f < 130; ++f) {
        z().pos[0] = 0.0f;
        z().behaviour_flags |= zb_bodies_push;
        const u32 before = z().behaviour_flags & zb_circle_ccw;
        zombie_body_step(&z());
        if ((z().behaviour_flags & zb_circle_ccw) != before) flips.push_back(f);
    }
    EXPECT_EQ(flips, (std::vector<u32>{ 0, 61, 122 }));
}

} // namespace
} // namespace zombie_test
