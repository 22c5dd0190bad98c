// What zombies hold in their hands: the variant that follows from what is left after a hit or
// while standing close, the choice of the hand to throw from, and a runner (variant 8) that
// throws from its walk and goes on with empty hands.
#include <cstring>

#include "camera_slots.h"
#include "part_lost_bits.h"
#include "stage_view_camera.h"
#include "thrown_weapon.h"
#include "zombie_class_fixture.h"
#include "zombie_held_items.h"
#include "zombie_reactions.h"
#include "zombie_tables.h"

namespace {

using namespace zombie_class_fixture;

// The pointer exists only so that its initialiser runs before main: the environment has to be
// registered before the tests start. The framework then owns the object, so nothing here deletes
// it.
const auto* const g_heap = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

using ZombieHeldItems = Zombies;

// Parts 5 and 8 are the two hands in these tests, the same two parts whose models hands() fills
// in.
const u8 kBothHands = u8(part_lost_mask(5) | part_lost_mask(8));

// Builds a bare actor by value, outside the task tree, so a test can call one routine on it
// without running frames. The victim has to be set to -1 by hand: the 0 left by actor{} would read
// as a claim on player 0.
actor hands(s32 kind, s32 variant, u32 model5, u32 model8) {
    actor a{};
    a.flags = actor_alive;
    a.victim = -1;
    a.model.model_type = s16(kind);
    a.variant = variant;
    a.parts[5].part_model = model5;
    a.parts[8].part_model = model8;
    return a;
}

// One row of the two variant tests. In the test of a damaging hit, lost goes into the actor before
// the call; in the close-stand test the actor starts with no lost part and lost is what it must
// end with. The two fields ending in after are expected results in both.
struct VariantCase {
    const char* name;
    s32 kind, variant;
    u32 model5, model8;
    u32 behaviour;
    u8 lost;
    s32 after;
    u32 behaviour_after;
};

// Which models count as held depends on the kind: 8916 and 8910 are the empty hands of kind 1,
// 9719 and 9711 those of kind 19. Kind 2 takes the number of held items as its variant, so 8954
// beside 0 gives 1. The option needs both lost bits: with both the variant becomes 5 and the
// option bit is used up, with one the variant is 0 and the bit stays.
TEST_F(ZombieHeldItems, AfterADamagingHitTheVariantFollowsTheHands) {
    const VariantCase cases[] = {
        { "kind 1, both held", 1, 8, 8911, 8905, 0, 0, 8, 0 },
        { "kind 1, one held (last of the range)", 1, 8, 8916, 8907, 0, 0, 8, 0 },
        { "kind 1, none held", 1, 8, 8916, 8910, 0, 0, 0, 0 },
        { "kind 1, a model past the range holds nothing", 1, 7, 8914, 8908, 0, 0, 0, 0 },
        { "kind 2, both", 2, 0, 8954, 8948, 0, 0, 2, 0 },
        { "kind 2, one", 2, 2, 8954, 0, 0, 0, 1, 0 },
        { "kind 2, none", 2, 2, 0, 0, 0, 0, 0, 0 },
        { "kind 14, held", 14, 3, 9597, 0, 0, 0, 3, 0 },
        { "kind 14, gone", 14, 3, 0, 0, 0, 0, 0, 0 },
        { "kind 19 runner, none", 19, 8, 9719, 9711, 0, 0, 0, 0 },
        { "kind 19 runner, one", 19, 8, 9726, 9711, 0, 0, 8, 0 },
        { "kind 19 stander keeps its variant", 19, 7, 9719, 9711, 0, 0, 7, 0 },
        { "kind 20 empty-handed stays", 20, 5, 9769, 9763, 0, 0, 5, 0 },
        { "kind 20, none", 20, 1, 9769, 9763, 0, 0, 0, 0 },
        { "kind 20, held", 20, 2, 9775, 9768, 0, 0, 2, 0 },
        { "option: both hands lost", 19, 8, 0, 0, zb_variant5_when_empty, kBothHands, 5, 0 },
        { "option: one hand lost", 19, 8, 0, 0, zb_variant5_when_empty, u8(part_lost_mask(5)), 0,
          zb_variant5_when_empty },
        { "kind 0 holds nothing", 0, 3, 0, 0, 0, 0, 3, 0 },
    };
    for (const VariantCase& c : cases) {
        actor a = hands(c.kind, c.variant, c.model5, c.model8);
        a.behaviour_flags = c.behaviour;
        a.lost_parts = c.lost;
        zombie_update_held_items(&a);
        EXPECT_EQ(a.variant, c.after) << c.name;
        EXPECT_EQ(a.behaviour_flags, c.behaviour_after) << c.name;
    }
}

// The shared count is set to 1 to agree with the actor's own holder mark, as if this zombie were
// the only one keeping the loop alive. Two empty hands must then clear the mark as well as bring
// the variant to 0.
TEST_F(ZombieHeldItems, KindTwoLettingGoOfBothStopsTheSharedLoopSound) {
    actor a = hands(2, 1, 0, 0);
    g_loop_sound_holders = 1;
    a.loop_sound_holder = 1;
    zombie_update_held_items(&a);
    EXPECT_EQ(a.loop_sound_holder, 0);
    EXPECT_EQ(a.variant, 0);
}

// The runner starts with two empty hands and a stale variant 8, so the variant shows whether the
// hands were looked at: outcomes 1, 3 and 4 bring it to 0, while 2 and 5 leave 8 in place.
TEST_F(ZombieHeldItems, ADamagingHitAndTheCloseStandBothLookAtTheHands) {
    struct Case { u32 outcome; s32 after; };
    const Case cases[] = { { 1, 0 }, { 3, 0 }, { 4, 0 }, { 2, 8 }, { 5, 8 } };
    for (const Case& c : cases) {
        actor a = hands(19, 8, 9719, 9711);
        g_player_hit_part[0] = 8;
        g_player_hit_result[0] = c.outcome;
        zombie_hit_effects(&a, 0);
        EXPECT_EQ(a.variant, c.after) << "outcome " << c.outcome;
        // The effects it started look at this record: they go with it.
        task_free_all();
        // Freeing the tasks took the tree with it, so a new one is started for the effects of the
        // next row and for the zombie spawned after the loop.
        task_start_tree(nullptr);
    }
    actor* z = spawn(Data(19, 2, 2), 0.0f, -30.0f);
    walk();
    // The models go in after the first walk, once the zombie has been constructed. With 9723 held
    // and 9711 empty, the next walk has to count one item and turn variant 2 into 1.
    z->parts[5].part_model = 9723;
    z->parts[8].part_model = 9711;
    walk();
    EXPECT_EQ(z->variant, 1);
}

// Unlike the check after a hit, this one also writes the lost bits for kinds 19 and 20. A runner
// with 9722 and 9711 gets the bit of part 8 and drops from variant 8 to 1, where the hit test
// leaves it at 8. Kind 1 gets its new variant without any bit, and the option row reaches 5
// although no hand was marked lost beforehand.
TEST_F(ZombieHeldItems, StandingCloseMarksEmptyHandsAndCountsWhatIsLeft) {
    const VariantCase cases[] = {
        { "kind 19, second hand empty", 19, 8, 9722, 9711, 0, u8(part_lost_mask(8)), 1, 0 },
        { "kind 20, both held", 20, 1, 9772, 9765, 0, 0, 2, 0 },
        { "kind 20, none with the option", 20, 2, 9769, 9763, zb_variant5_when_empty, kBothHands, 5, 0 },
        { "kind 19 stander untouched", 19, 7, 9719, 9711, 0, 0, 7, 0 },
        { "kind 1, none", 1, 8, 8916, 8910, 0, 0, 0, 0 },
    };
    for (const VariantCase& c : cases) {
        actor a = hands(c.kind, c.variant, c.model5, c.model8);
        a.behaviour_flags = c.behaviour;
        zombie_check_held_items(&a);
        EXPECT_EQ(a.variant, c.after) << c.name;
        EXPECT_EQ(a.lost_parts, c.lost) << c.name;
        EXPECT_EQ(a.behaviour_flags, c.behaviour_after) << c.name;
    }
}

TEST_F(ZombieHeldItems, AnEvenDrawTriesTheFirstHandFirstAnOddOneTheSecond) {
    u32 even = 0, odd = 0;
    // Looks for one seed whose first draw is even and one whose first draw is odd. Seeds start at
    // 1, so 0 can stand for not found yet. Seeding again with the same number right before the
    // pick makes that draw the next one.
    for (u32 s = 1; !even || !odd; ++s) {
        wqRandomize(s);
        const u16 r = u16(wqRand(0, 0x7fff));
        (r & 1 ? odd : even) = s;
    }
    // The hand is the part number, or 0 for none, and index is the attack row that goes with it: 0
    // for part 5, 1 for part 8 and also 1 when both are empty. An odd draw with 9722 and 9711
    // tries part 8 first, finds it empty and falls back to part 5 with index 0.
    struct Case { u32 seed; u32 model5, model8; s32 hand; s8 index; };
    const Case cases[] = {
        { even, 9722, 9714, 5, 0 }, { odd, 9722, 9714, 8, 1 },
        { even, 9719, 9714, 8, 1 }, { odd, 9722, 9711, 5, 0 },
        { even, 9719, 9711, 0, 1 },
    };
    for (const Case& c : cases) {
        actor a = hands(19, 8, c.model5, c.model8);
        // No row expects 3, so an index left unwritten by the pick shows up as a failure.
        a.attack_index = 3;
        wqRandomize(c.seed);
        EXPECT_EQ(zombie_pick_throw_hand(&a), c.hand) << c.seed << " " << c.model5 << " " << c.model8;
        EXPECT_EQ(a.attack_index, c.index);
    }
    actor other = hands(2, 2, 8954, 8948);
    EXPECT_EQ(zombie_pick_throw_hand(&other), 0) << "kind 2 holds but never throws";
    EXPECT_EQ(other.attack_index, 1);
}

TEST_F(ZombieHeldItems, OnlyARunnerFacingTheCameraWithSomethingToThrowMayThrow) {
    // The last three fields must agree with each other: a zombie that may throw holds victim 0 and
    // player 0 is marked as targeted, while one that may not leaves both as if no claim had been
    // made. On the tested side the yaw window reaches 0x400 from 0x8000 and includes its edge:
    // 0x8400 passes, 0x8401 does not.
    struct Case { const char* name; s32 kind, variant; u32 yaw, model5; u32 may; s8 victim; u32 claimed; };
    const Case cases[] = {
        { "runner facing the camera", 19, 8, 0x8000, 9722, 1, 0, 1 },
        { "just within the window", 20, 8, 0x8400, 9772, 1, 0, 1 },
        { "turned away", 19, 8, 0x8401, 9722, 0, -1, 0 },
        { "stander", 19, 7, 0x8000, 9722, 0, -1, 0 },
        { "kind 19 empty-handed claims nobody", 19, 8, 0x8000, 9719, 0, -1, 0 },
        { "kind 1 empty-handed gives its claim back", 1, 8, 0x8000, 8916, 0, -1, 0 },
        { "kind 1 with an item", 1, 8, 0x8000, 8912, 1, 0, 1 },
        { "kind 2 never throws", 2, 8, 0x8000, 8954, 0, -1, 0 },
    };
    g_word_timeout = 0;
    // The camera looks down -z (yaw 0); the stage view derived from it faces back, half turned.
    g_camera_index = 0;
    g_camera_slots[0].pose.angle[1] = 0;
    g_view_angles[1] = 0x8000;
    for (const Case& c : cases) {
        // A row that may throw leaves player 0 marked. Without this reset the next zombie would
        // find that player taken and the expected victim 0 would no longer hold.
        g_player_targeted[0] = g_player_targeted[1] = 0;
        actor a = hands(c.kind, c.variant, c.model5, 0);
        a.angle_y = c.yaw;
        EXPECT_EQ(zombie_can_throw(&a), c.may) << c.name;
        EXPECT_EQ(a.victim, c.victim) << c.name;
        EXPECT_EQ(g_player_targeted[0], c.claimed) << c.name;
    }
}

// Spawn data of a thrower: kind, variant, state 33, next state, then the throw's words.
struct ThrowData {
    // Bytes that no test writes stay 0. The zombie keeps a pointer to these bytes, so the object
    // has to outlive the updates that read it.
    u8 bytes[40] = {};
    ThrowData(s8 kind, s8 variant) {
        bytes[0] = u8(kind);
        bytes[1] = u8(variant);
        bytes[2] = 33;
        bytes[3] = 1;
    }
};

// Counts entries instead of stopping at the first, so an actor entered twice would be seen too.
// The result must be 0 once a zombie has left play.
u32 target_entries(const actor* a) {
    u32 n = 0;
    for (actor* e : g_target_table) n += e == a ? 1 : 0;
    return n;
}

// A weapon is known by its update routine, since the table holds zombies and weapons alike. The
// list follows table order, which says nothing about which hand threw; callers tell them apart by
// model.
std::vector<actor*> weapons() {
    std::vector<actor*> out;
    for (actor* e : g_target_table)
        if (e && e->task.update == thrown_weapon_update) out.push_back(e);
    return out;
}

TEST_F(ZombieHeldItems, ARunnerThatThrewBothItemsWalksOnEmptyHanded) {
    // Kind 1 throws from both hands in one swing.
    for (s32 row = 0; row < 2; ++row) {
        const zombie_attack_row* r = zombie_attack_row_of(1, 8, row);
        ASSERT_NE(r, nullptr);
        // The motion is made to last six frames beyond the hit frame, so the swing gets past the
        // moment of release before it ends.
        g_motion_frame_counts[r->attack_motion] = s16(r->hit_frame + 6);
    }
    std::vector<ThrowData> data{ ThrowData(1, 8) };
    task_header* t = task_create(zombie_init, sizeof(actor));
    task_clear_work(t);
    actor* z = reinterpret_cast<actor*>(t);
    z->flags = actor_alive;
    z->pos[2] = -60.0f;
    z->hp = z->hp_initial = 1;
    z->spawn_data = data[0].bytes;
    z->spawn_data_size = sizeof data[0].bytes;
    // The first walk runs zombie_init, which reads the spawn data and enters state 33. The hands
    // and the claim are set after it because the constructor sets the model up and starts the
    // victim at -1.
    walk();
    ASSERT_EQ(z->state, 33);
    z->parts[5].part_model = 8912;
    z->parts[8].part_model = 8906;
    z->victim = 0;   // claimed on the walk up
    g_player_targeted[0] = 1;
    // The limit of 200 frames turns a throw that never finishes into a failed check instead of an
    // endless loop.
    for (s32 f = 0; f < 200 && z->state == 33; ++f) walk();
    EXPECT_EQ(z->state, 1);
    EXPECT_EQ(z->variant, 0);
    EXPECT_NE(z->flags & 0x8000000u, 0u) << "the alternate walk";
    EXPECT_EQ(z->parts[5].part_model, 8916u);
    EXPECT_EQ(z->parts[8].part_model, 8910u);
    EXPECT_EQ(z->victim, -1) << "the claim went with the weapon";
    const std::vector<actor*> w = weapons();
    ASSERT_EQ(w.size(), 2u);
    // The first weapon carries the claim on player 0; the second found the player taken.
    const s32 first = thrown_weapon_model(*w[0]) == 8880 ? 0 : 1;
    // With first chosen by model 8880, the sum can only match if the other weapon is 8877, so two
    // weapons from the same hand would fail.
    EXPECT_EQ(thrown_weapon_model(*w[first]) + thrown_weapon_model(*w[1 - first]), 8880u + 8877u);
    // One weapon has victim 0 and the other -1. The count below stays at 1 because the claim moved
    // from zombie to weapon: it was neither dropped nor taken twice.
    EXPECT_EQ(w[0]->victim + w[1]->victim, -1);
    EXPECT_EQ(g_player_targeted[0], 1u);
}

// A stander (variant 7) throws until its hands are empty, rests, then leaves as its data says.
TEST_F(ZombieHeldItems, AStanderThrowsBothThenLeavesAsItsDataSays) {
    for (s32 row = 0; row < 2; ++row) {
        const zombie_attack_row* r = zombie_attack_row_of(19, 7, row);
        ASSERT_NE(r, nullptr);
        g_motion_frame_counts[r->attack_motion] = s16(r->hit_frame + 6);
    }
    // next goes into byte 3 of the spawn data and spawn_flags into the actor's flag word. A state
    // of -1 is no real state: it marks the row in which the zombie must be gone.
    struct Case { const char* name; s8 next; u32 spawn_flags; s16 state; s32 variant; };
    const Case cases[] = {
        { "walks away", 0, 0, 15, 7 },
        { "jumps off empty-handed", 26, 0, 26, 5 },
        { "leaves play once the area is clear", 0, 0x2, -1, 7 },
    };
    for (const Case& c : cases) {
        ThrowData d(19, 7);
        d.bytes[3] = u8(c.next);
        // The eight words fill bytes 4 to 35. The floats are copied afterwards on purpose, over
        // the zeros at 16 to 27 and at 32; the other order would wipe them out.
        const s32 words[8] = { 3, 2, 4, 0, 0, 0, 5, 0 };   // w4, w8, w12, .., w28
        std::memcpy(d.bytes + 4, words, sizeof words);
        const f32 target[3] = { 25.0f, 1.5f, -7.0f };       // w16..w24: walk distance or jump target
        std::memcpy(d.bytes + 16, target, sizeof target);
        const f32 gravity = 0.05f;                           // w32
        std::memcpy(d.bytes + 32, &gravity, 4);
        std::vector<ThrowData> data{ d };
        task_header* t = task_create(zombie_init, sizeof(actor));
        task_clear_work(t);
        actor* z = reinterpret_cast<actor*>(t);
        z->flags = actor_alive | c.spawn_flags;
        z->pos[2] = -60.0f;
        z->hp = z->hp_initial = 1;
        z->spawn_data = data[0].bytes;
        z->spawn_data_size = sizeof data[0].bytes;
        walk();
        z->parts[5].part_model = 9722;
        z->parts[8].part_model = 9714;
        s32 f = 0;
        // Stops in the very frame in which the state changes or the zombie ends, so the checks
        // below see the next state just as it was entered.
        for (; f < 2000 && z->state == 33 && (z->flags & actor_alive); ++f) walk();
        EXPECT_EQ(z->parts[5].part_model, 9719u) << c.name;
        EXPECT_EQ(z->parts[8].part_model, 9711u) << c.name;
        EXPECT_EQ(z->variant, c.variant) << c.name;
        if (c.state < 0) {
            EXPECT_FALSE(z->flags & actor_alive) << c.name;
            // The earlier rows removed their zombies, so this one was the only one counted. Taking
            // it off twice would not leave 0.
            EXPECT_EQ(g_enemy_count, 0u) << c.name << ": uncounted once";
            EXPECT_EQ(target_entries(z), 0u) << c.name;
            continue;
        }
        ASSERT_EQ(z->state, c.state) << c.name;
        EXPECT_EQ(z->step, 1) << c.name;
        if (c.state == 15) {
            // The word at byte 16 is read by the state that follows: 25 is a walk distance for
            // state 15 and the x of the jump target for state 26.
            EXPECT_EQ(z->walk_distance, 25.0f) << c.name;
            EXPECT_NE(z->flags & actor_unranked, 0u) << c.name;
        } else {
            EXPECT_EQ(z->jump_target[0], 25.0f) << c.name;
            EXPECT_EQ(z->jump_target[2], -7.0f) << c.name;
            EXPECT_EQ(z->jump_gravity, 0.05f) << c.name;
        }
        // Gives the zombie's place in the enemy count back before the next row, which the row that
        // expects a count of 0 relies on.
        zombie_remove(z);
    }
}

} // namespace
