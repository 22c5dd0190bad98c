// A common zombie from its spawn to its end: what the constructor makes of the spawn data and
// options, the counts that fall exactly once on every way out, and the shared loop cue.
#include "actor_registry.h"
#include "script_command.h"
#include "zombie_class_fixture.h"

namespace {

using namespace zombie_class_fixture;

const auto* const g_heap = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

using ZombieLife = Zombies;

TEST_F(ZombieLife, ConstructorSetsTheClassUpFromTheData) {
    struct Case { s8 kind, variant; f32 radius; s8 range_class; s32 motion; u32 word_bits; };
    const Case cases[] = {
        { 0, 0, 10.0f, 2, 1013, 0 },
        { 1, 2, 15.0f, 0, 1013, 0 },
        { 7, 4, 10.0f, 0, 1013, 0x1000 },   // variant 4: the word panel sits lower
        { 14, 1, 15.0f, 0, 1013, 0 },
    };
    for (const Case& c : cases) {
        actor* a = spawn(Data(c.kind, c.variant, 1), 0, -60, 0x8001);
        walk();
        EXPECT_EQ(a->task.update, zombie_update) << s32(c.kind);
        EXPECT_EQ(a->model.model_type, c.kind);
        EXPECT_EQ(a->variant, c.variant);
        EXPECT_EQ(a->radius, c.radius) << s32(c.kind);
        EXPECT_EQ(a->height, 3.5f);
        EXPECT_EQ(a->range_class, c.range_class) << s32(c.kind);
        EXPECT_EQ(a->model.rotation_order, 1);
        EXPECT_NE(a->model.model_flags & 0x4, 0u);
        // The option bits are sign-extended from 16 bits beside the two push bits.
        EXPECT_EQ(a->behaviour_flags & ~0xFFFFu, 0xFFFF0000u);
        EXPECT_EQ(a->behaviour_flags & 0xFFFF, 0x8001u);
        EXPECT_EQ(a->word_class & 0x1000, c.word_bits) << s32(c.kind);
        EXPECT_EQ(a->victim, -1);
        EXPECT_EQ(a->state, 1);
    }
    EXPECT_EQ(g_enemy_count, 4u);
    EXPECT_EQ(g_enemy_count_b, 4u);
    actor* plain = spawn(Data(0, 0, 1));
    walk();
    EXPECT_EQ(plain->behaviour_flags, 0x60000000u);
}

TEST_F(ZombieLife, SpawnOptionsMoveOutOfTheFlagWord) {
    actor* a = spawn(Data(0, 0, 1), 0, -60, 0x20, 0x2 | 0x4 | 0x20 | 0x20000000 | 0x40000000 | 0x80000000);
    walk();
    EXPECT_EQ(a->flags & (0x2 | 0x4 | 0x20 | 0x20000000 | 0x80000000), 0u);
    EXPECT_NE(a->flags & 0x40000000, 0u) << "only the first word range option moves";
    EXPECT_EQ(a->aux_flags & 0x38, 0x38u);
    EXPECT_EQ(a->word_class & (0x400 | 0x80 | 0x100 | 0x4008000), 0x400u | 0x80u | 0x4008000u);
}

TEST_F(ZombieLife, DamagedSpawnDataEndsTheZombieUncounted) {
    struct Case { s8 kind, variant, state; const char* what; };
    const Case cases[] = {
        { 21, 0, 1, "kind past the tables" },
        { -1, 0, 1, "negative kind" },
        { 0, 9, 1, "variant past the tables" },
        { 0, 0, 54, "state past the table" },
        { 0, 0, -3, "negative state" },
    };
    for (const Case& c : cases) {
        actor* a = spawn(Data(c.kind, c.variant, c.state));
        walk();
        EXPECT_TRUE(ended(a)) << c.what;
        EXPECT_EQ(a->model.motion_id, 0) << c.what << ": no model was set up";
        EXPECT_EQ(a->task.update, zombie_init) << c.what << ": no class update installed";
    }
    actor* short_data = spawn(Data(0, 0, 1));
    short_data->spawn_data_size = 3;
    actor* no_data = spawn(Data(0, 0, 1));
    no_data->spawn_data = nullptr;
    walk();
    EXPECT_TRUE(ended(short_data));
    EXPECT_TRUE(ended(no_data));
    EXPECT_EQ(g_enemy_count, 0u);
    EXPECT_EQ(g_enemy_count_b, 0u);
}

// Every way a counted zombie can end, with the other zombies still counted.
struct EndPath {
    const char* name;
    void (*end)(actor* a);
};
void killed(actor* a) {
    zombie_mark_dead(a);   // the death starts: out of the free camera's count
    zombie_mark_dead(a);
    zombie_remove(a);      // the corpse goes
}
void left(actor* a) { a->state = 10; }   // leaves play: a scripted exit, an area change
void removed_twice(actor* a) {
    zombie_remove(a);
    zombie_remove(a);
}
void damaged_state(actor* a) { a->state = 77; }                  // a state past the table
void split_legs(actor* a) {
    // A body split makes a second counted actor; each half goes its own way.
    g_enemy_count += 1;
    g_enemy_count_b += 1;
    actor legs{};
    legs.victim = -1;
    zombie_mark_dead(a);
    zombie_remove(a);
    zombie_mark_dead(&legs);
    zombie_remove(&legs);
}

TEST_F(ZombieLife, CountsFallExactlyOnceOnEveryEndPath) {
    const EndPath paths[] = {
        { "killed", killed }, { "left at an area change", left }, { "removed twice", removed_twice },
        { "damaged state", damaged_state }, { "split", split_legs },
    };
    for (const EndPath& p : paths) {
        task_free_all();
        task_start_tree(nullptr);
        g_enemy_count = g_enemy_count_b = 0;
        actor* other = spawn(Data(0, 0, 1));
        actor* a = spawn(Data(0, 0, 1));
        walk();
        ASSERT_EQ(g_enemy_count, 2u) << p.name;
        a->victim = 1;
        g_player_targeted[1] = 1;
        p.end(a);
        walk();
        walk();
        EXPECT_TRUE(ended(a)) << p.name;
        EXPECT_FALSE(ended(other)) << p.name;
        EXPECT_EQ(g_enemy_count, 1u) << p.name;
        EXPECT_EQ(g_enemy_count_b, 1u) << p.name;
        EXPECT_EQ(g_player_targeted[1], 0u) << p.name << ": the claim is given back";
    }
}

TEST_F(ZombieLife, UncountedZombiesTakeNothingFromTheCounts) {
    g_enemy_count = g_enemy_count_b = 5;   // other enemies on stage
    actor* waiting = spawn(Data(0, 0, 31));   // appears on an event flag
    actor* rider = spawn(Data(9, 0, 1));      // kind 9 is never counted
    task_run_tree(task_get_root());
    EXPECT_EQ(g_enemy_count, 5u);
    zombie_remove(rider);
    // Nor is an uncounted zombie's death any business of the camera's focus.
    ASSERT_LT(actor_focus_slot_take(waiting), 16u);
    const u8 slot = waiting->focus_index;
    zombie_mark_dead(waiting);
    EXPECT_FALSE(waiting->flags & actor_no_focus);
    EXPECT_EQ(waiting->focus_index, slot);
    zombie_remove(waiting);
    EXPECT_EQ(g_enemy_count, 5u);
    EXPECT_EQ(g_enemy_count_b, 5u);
}

TEST_F(ZombieLife, AZombieThatAppearsLaterIsCountedThen) {
    std::memset(g_event_flags, 0, sizeof g_event_flags);
    actor* a = spawn(Data(0, 0, 31));   // waits for event flag 0
    walk();
    walk();
    EXPECT_EQ(g_enemy_count, 0u);
    g_event_flags[0] = 1;
    walk();   // the flag rises: it appears, counted
    g_event_flags[0] = 0;
    EXPECT_EQ(g_enemy_count, 1u);
    EXPECT_EQ(g_enemy_count_b, 1u);
    zombie_remove(a);
    EXPECT_EQ(g_enemy_count, 0u);
}

TEST_F(ZombieLife, LoopCueStartsWithTheFirstHolderAndStopsWithTheLast) {
    actor* first = spawn(Data(3, 0, 1));
    actor* second = spawn(Data(3, 0, 1));
    walk();
    EXPECT_EQ(g_loop_sound_holders, 2u);
    EXPECT_EQ(g_cues, std::vector<u32>{ 0x1f25a9 });
    zombie_loop_sound_release(first);
    zombie_loop_sound_release(first);
    EXPECT_EQ(g_loop_sound_holders, 1u);
    EXPECT_EQ(g_cues, std::vector<u32>{ 0x1f25a9 });
    zombie_remove(second);   // leaving by any path gives the cue back
    EXPECT_EQ(g_loop_sound_holders, 0u);
    EXPECT_EQ(g_cues, (std::vector<u32>{ 0x1f25a9, 0x2025a9 }));
}

// Area start, as the event script runs it.
void area_start() {
    const u32 word = 77;
    cmd_area_start(event_command{ 0, &word, 1 });
}

// The zombies of an area that the area change ends, before or after the next area's start, and
// a holder of the next area: every loop that starts stops once, and none stops another's.
TEST_F(ZombieLife, AnAreaChangeStartsAndStopsTheLoopCueOnceWhicheverEndsFirst) {
    constexpr u32 start3 = 0x1f25a9, stop3 = 0x2025a9;
    struct Case { const char* name; u32 ended_before_start; bool next_area_holder; std::vector<u32> cues; };
    const Case cases[] = {
        { "both ended before the area start", 2, false, { start3, stop3 } },
        { "one before, one after", 1, false, { start3, stop3 } },
        { "both ended after the area start", 0, false, { start3, stop3 } },
        { "a holder of the next area outlives them", 0, true, { start3, stop3, start3, stop3 } },
    };
    for (const Case& c : cases) {
        task_free_all();
        task_start_tree(nullptr);
        g_loop_sound_holders = 0;
        area_start();
        g_cues.clear();
        actor* old[2] = { spawn(Data(3, 0, 1)), spawn(Data(3, 0, 1)) };
        walk();
        for (u32 i = 0; i < c.ended_before_start; ++i) zombie_remove(old[i]);
        area_start();
        actor* next = c.next_area_holder ? spawn(Data(3, 0, 1)) : nullptr;
        walk();
        for (u32 i = c.ended_before_start; i < 2; ++i) zombie_remove(old[i]);
        if (next) {
            EXPECT_EQ(g_cues.back(), start3) << c.name << ": the next area's loop plays on";
            EXPECT_EQ(g_loop_sound_holders, 1u) << c.name;
            zombie_remove(next);
        }
        EXPECT_EQ(g_cues, c.cues) << c.name;
        EXPECT_EQ(g_loop_sound_holders, 0u) << c.name;
    }
}

// Kinds 2 and 3 share one loop: the last holder stops the loop that plays, whatever its kind.
TEST_F(ZombieLife, TheLastHolderStopsTheLoopThatPlays) {
    actor* two = spawn(Data(2, 0, 1));
    actor* three = spawn(Data(3, 0, 1));
    walk();
    zombie_remove(two);
    zombie_remove(three);
    EXPECT_EQ(g_cues, (std::vector<u32>{ 0x4d17a9, 0x4e17a9 }));
}

TEST_F(ZombieLife, KindsThatHoldObjectsAndTheRider) {
    Data held(2, 0, 1);
    held.bytes[16] = 0x34;
    held.bytes[17] = 0x12;
    actor* two = spawn(held);
    actor* carrier = spawn(Data(18, 3, 1));
    walk();
    EXPECT_EQ(g_cues, std::vector<u32>{ 0x4d17a9 });
    EXPECT_NE(two->flags & 0x400, 0u);
    EXPECT_NE(two->behaviour_flags & zb_stand_first, 0u);
    for (const s32 part : { 5, 8 }) {
        EXPECT_EQ(two->parts[part].part_flags & 0x51, 0x51u);
        EXPECT_EQ(two->parts[part].class_word, 0x1234);
    }
    EXPECT_EQ(carrier->flags & 0x48500, 0x48500u);
    EXPECT_EQ(carrier->behaviour_flags & 0x60000000, 0u);
    EXPECT_EQ(carrier->fade_alpha, 0.0f);
    EXPECT_FLOAT_EQ(carrier->fade_step, 1.0f / 30.0f);
    EXPECT_EQ(carrier->armour, 100.0f);
    // The rider was made in the same frame and constructed in it: kind 9, uncounted.
    EXPECT_EQ(g_enemy_count, 2u);
}

// The stage's carrier: an actor of the task heap that ends itself when told to.
bool g_carrier_ends = false;
void carrier_update(task_header*) {
    if (g_carrier_ends) task_end_current();
}

TEST_F(ZombieLife, ACarriedZombieFollowsItsCarrierAndStaysPutOnceTheCarrierHasEnded) {
    g_carrier_ends = false;
    task_header* t = task_create(carrier_update, sizeof(actor));
    ASSERT_NE(t, nullptr);
    task_clear_work(t);
    actor* carrier = reinterpret_cast<actor*>(t);
    carrier->flags = actor_alive;
    carrier->pos[0] = 10.0f;
    carrier->pos[2] = -40.0f;
    carrier->angle_y = 0x8000;   // with the half turn, the anchor is taken as it stands
    g_carrier = actor_ref_to(carrier);
    actor* z = spawn(Data(1, 0, 5), 2.0f, -3.0f, 0, 0x8);   // option 0x8: carried from the start
    walk();
    walk();
    EXPECT_NE(z->behaviour_flags & zb_carried, 0u);
    EXPECT_NEAR(z->pos[0], 12.0f, 1e-4f);
    EXPECT_NEAR(z->pos[2], -43.0f, 1e-4f);
    carrier->pos[0] = 20.0f;
    walk();
    EXPECT_NEAR(z->pos[0], 22.0f, 1e-4f);
    g_carrier_ends = true;
    walk();            // the carrier ends before the zombie's update
    EXPECT_NEAR(z->pos[0], 22.0f, 1e-4f);
    task_free_ended();
    // The heap hands the carrier's block to the next actor of its size: a zombie still holding
    // the old reference would follow a stranger.
    task_header* stranger = task_create(nullptr, sizeof(actor));
    ASSERT_EQ(stranger, t) << "the freed block is handed out again";
    task_clear_work(stranger);
    reinterpret_cast<actor*>(stranger)->pos[0] = 500.0f;
    reinterpret_cast<actor*>(stranger)->flags = actor_alive;
    walk();
    walk();
    EXPECT_NEAR(z->pos[0], 22.0f, 1e-4f);
    EXPECT_NEAR(z->pos[2], -43.0f, 1e-4f);
    g_carrier = {};
}

} // namespace
