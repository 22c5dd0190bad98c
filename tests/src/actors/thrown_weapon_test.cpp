// The thrown weapon: where it hovers, that its flights arrive on time and hurt only a player,
// that a shot one hurts nobody and counts for the shooter, and the thrower's hand-over.
#include <cmath>
#include <cstring>

#include "camera_slots.h"
#include "collision_manager.h"
#include "thrown_weapon.h"
#include "zombie_class_fixture.h"
#include "zombie_held_items.h"

namespace {

using namespace zombie_class_fixture;

// The tests drive thrown weapons one walk, that is one frame, at a time and check where they are,
// whom they hurt and who holds the claim on a player. A weapon gets into the task tree either
// through flying(), which fills in a task by hand, or through zombie_throw_weapon, which takes
// model and position from the thrower's hand. The hover and curve tests need no task and call the
// maths directly on a zeroed actor. What links thrower, weapon and player is shared global state:
// the target table, the claim in g_player_targeted, and camera slot 0.
const auto* const g_heap = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

// A weapon carries the ended bit from its throw on; it has ended once it is no longer alive.
bool gone(const actor* w) { return !(w->flags & actor_alive); }

class ThrownWeapon : public Zombies {
protected:
    // Both matrices of camera slot 0 become the identity, with ones at indices 0, 5, 10 and 15.
    // View and world coordinates then agree, so the tests can compare a hand's view position
    // directly with a weapon's world position.
    void SetUp() override {
        Zombies::SetUp();
        g_camera_index = 0;
        for (f32* m : { g_camera_slots[0].world, g_camera_slots[0].view }) {
            std::memset(m, 0, 16 * sizeof(f32));
            for (u32 i = 0; i < 4; ++i) m[i * 5] = 1.0f;
        }
        g_player_count = 2;
        g_active_player = 2;
    }

    // A weapon in flight as a throw leaves it, without the thrower: its update runs in the walk.
    actor* flying(u32 model, s16 state, const f32 from[3], const f32 hover[3], s8 victim) {
        task_header* t = task_create(thrown_weapon_update, sizeof(actor));
        // The clear comes before the field writes, because everything below has to survive until
        // the first walk.
        task_clear_work(t);
        actor* w = reinterpret_cast<actor*>(t);
        w->flags = actor_ended | actor_alive;
        w->target_index = -1;
        w->focus_index = 255;
        w->victim = victim;
        // The claim is written only for a real player; victim -1 would index in front of the
        // array. It is set to 1, not raised, so two weapons on one player would still show a
        // single claim.
        if (victim == 0 || victim == 1) g_player_targeted[victim] = 1;
        w->model.model_flags = 5;
        thrown_weapon_model(*w) = model;
        thrown_weapon_part(*w) = 8;
        thrown_weapon_spin(*w) = 0x1600;
        thrown_weapon_speed(*w) = 0.5f;
        thrown_weapon_typists(*w) = 1;
        std::memcpy(w->pos, from, sizeof w->pos);
        // hover is a pointer here, so its size is spelled out; sizeof hover would give the size of
        // the pointer.
        std::memcpy(thrown_weapon_hover_point(*w), hover, 3 * sizeof(f32));
        w->state = state;
        return w;
    }
};

TEST_F(ThrownWeapon, HoversInFrontOfTheCameraOnItsVictimsSide) {
    struct Case { u32 model; s32 typists; s8 victim; f32 x, y; };
    // The model sets the height: -1.5 for 631 and 638, 0 for 640 and 8880. The sideways offset
    // needs two typists and a victim: -0.6 for player 0, 0.6 for player 1.
    const Case cases[] = {
        { 631, 1, 0, 0.0f, -1.5f }, { 640, 1, 1, 0.0f, 0.0f },
        { 631, 2, 0, -0.6f, -1.5f }, { 631, 2, 1, 0.6f, -1.5f }, { 8880, 2, 1, 0.6f, 0.0f },
        { 638, 2, -1, 0.0f, -1.5f },   // no victim: the middle, not past either side
    };
    // The camera stands at (10, 2, 0) turned half round: its -z looks down world +z.
    f32* m = g_camera_slots[0].world;
    m[0] = -1.0f, m[10] = -1.0f, m[12] = 10.0f, m[13] = 2.0f;
    for (const Case& c : cases) {
        actor w{};
        w.victim = c.victim;
        thrown_weapon_model(w) = c.model;
        thrown_weapon_typists(w) = c.typists;
        thrown_weapon_hover(&w);
        const f32* h = thrown_weapon_hover_point(w);
        // The half turn negates x and z, and the translation is added afterwards. For player 0 of
        // two typists, x -0.6 becomes 10.6, height -1.5 becomes 0.5, and 4 in front of the camera
        // becomes world z 4.
        EXPECT_FLOAT_EQ(h[0], 10.0f - c.x) << c.model << " " << c.typists << " " << s32(c.victim);
        EXPECT_FLOAT_EQ(h[1], 2.0f + c.y) << c.model;
        EXPECT_FLOAT_EQ(h[2], 4.0f) << c.model;
    }
}

TEST_F(ThrownWeapon, CurvedFlightReachesItsHoverPointAfterTFramesOnEitherAxis) {
    struct Case { const char* name; f32 from[3]; f32 hover[3]; u32 cross; };
    const Case cases[] = {
        { "thrown along z bends in x", { 1.0f, 3.0f, -40.0f }, { 0.0f, 0.0f, -4.0f }, 0 },
        { "thrown along x bends in z", { -30.0f, 3.0f, -6.0f }, { 0.0f, 0.0f, -4.0f }, 2 },
    };
    for (const Case& c : cases) {
        actor w{};
        std::memcpy(w.pos, c.from, sizeof w.pos);
        std::memcpy(thrown_weapon_hover_point(w), c.hover, sizeof c.hover);
        f32 frames = 0.0f;
        thrown_weapon_curve_setup(&w, 0.001f, 0.5f, &frames);
        const f32 d[3] = { c.hover[0] - c.from[0], c.hover[1] - c.from[1], c.hover[2] - c.from[2] };
        // The flight time comes from the height and the long horizontal axis only; the bending
        // axis is left out. In the first case the length is sqrt(9 + 1296), about 36.1, which at
        // 0.5 a frame rounds up to 73 frames. The second case gives 61.
        const u32 along = c.cross == 0 ? 2 : 0;
        const f32 length = std::sqrt(d[1] * d[1] + d[along] * d[along]);
        EXPECT_EQ(frames, std::ceil(length / 0.5f)) << c.name;
        EXPECT_EQ(w.accel[c.cross], 0.001f) << c.name;
        f32 widest = 0.0f;
        // Velocity takes the acceleration before position takes the velocity, and the setup's
        // start velocity depends on that order. Swapping the two would miss the hover point by
        // 0.001 x 73 = 0.073 on the bending axis, far past the tolerance of 0.001.
        for (s32 f = 0; f < s32(frames); ++f) {
            for (u32 k = 0; k < 3; ++k) {
                w.vel[k] += w.accel[k];
                w.pos[k] += w.vel[k];
            }
            const f32 t = f32(f + 1) / frames;
            // The distance from the straight line peaks halfway at about acceleration x frames
            // squared / 8. That is 0.67 for 73 frames and 0.47 for 61, so the bound of 0.1 leaves
            // ample room.
            widest = std::fmax(widest, std::fabs(w.pos[c.cross] - (c.from[c.cross] + d[c.cross] * t)));
        }
        for (u32 k = 0; k < 3; ++k) EXPECT_NEAR(w.pos[k], c.hover[k], 1e-3f) << c.name << " axis " << k;
        EXPECT_GT(widest, 0.1f) << c.name << ": a sideways curve, not a straight line";
    }
}

TEST_F(ThrownWeapon, ArrivingItHurtsItsVictimOnlyAndOnlyThen) {
    struct Case { const char* name; u32 model; s16 state; s8 victim; s16 lives0, lives1; s16 hit_kind; };
    const Case cases[] = {
        { "straight flight on player 1", 631, thrown_weapon_straight, 1, 3, 2, 4 },
        { "curved flight on player 0", 8880, thrown_weapon_curved, 0, 2, 3, 6 },
        { "no victim: nobody", 8880, thrown_weapon_curved, -1, 3, 3, 0 },
    };
    const f32 from[3] = { 2.0f, 3.0f, -30.0f };
    const f32 hover[3] = { 0.0f, 0.0f, -4.0f };
    for (const Case& c : cases) {
        // The cases share one fixture, so lives, hit kinds and invulnerability start afresh; a
        // timer left from an earlier hit could hide the next one.
        g_players[0].lives = g_players[1].lives = 3;
        g_players[0].hit_kind = g_players[1].hit_kind = 0;
        g_invulnerable_timer[0] = g_invulnerable_timer[1] = 0;
        actor* w = flying(c.model, c.state, from, hover, c.victim);
        walk();   // the flight is set up
        // The frame count can be read only after the first walk, which sets it. That walk is not
        // part of the count, so the hit falls on walk 1 + frames.
        const s32 frames = s32(thrown_weapon_frames(*w));
        ASSERT_GT(frames, 1) << c.name;
        for (s32 f = 0; f < frames - 1; ++f) walk();
        // The sum covers both players, so a hit on the wrong one would show up here as well.
        EXPECT_EQ(g_players[0].lives + g_players[1].lives, 6) << c.name << ": not before it arrives";
        walk();
        for (u32 k = 0; k < 3; ++k) EXPECT_NEAR(w->pos[k], hover[k], 1e-3f) << c.name;
        EXPECT_EQ(g_players[0].lives, c.lives0) << c.name;
        EXPECT_EQ(g_players[1].lives, c.lives1) << c.name;
        // Without a victim there is no player record to look at, and -1 must not be used as an
        // index.
        if (c.victim >= 0) EXPECT_EQ(g_players[c.victim].hit_kind, c.hit_kind) << c.name;
        // It sticks 30 frames and blinks 60, then ends and gives the claim back.
        for (s32 f = 0; f < 90; ++f) walk();
        EXPECT_FALSE(gone(w)) << c.name;
        // After the 90 walks the weapon is still alive but already marked killed, so the two flags
        // have to be tested separately. Only the next walk ends it.
        EXPECT_NE(w->flags & actor_killed, 0u) << c.name << ": its word is over";
        walk();
        EXPECT_TRUE(gone(w)) << c.name;
        EXPECT_EQ(g_player_targeted[0] + g_player_targeted[1], 0u) << c.name;
    }
}

TEST_F(ThrownWeapon, AShotWeaponHurtsNobodyCountsForItsShooterAndFliesOff) {
    const f32 from[3] = { 2.0f, 3.0f, -30.0f };
    const f32 hover[3] = { 0.0f, 0.0f, -4.0f };
    actor* w = flying(631, thrown_weapon_straight, from, hover, 0);
    for (s32 f = 0; f < 10; ++f) walk();
    // Player 1 finishes its word.
    w->flags |= actor_hit_this_frame | actor_hit_player1;
    // The shooter is player 1 while the victim is player 0, so the checks below can tell credit
    // given to the shooter from credit given to the target.
    walk();
    EXPECT_EQ(w->state, thrown_weapon_shot);
    EXPECT_EQ(g_players[1].prop_shots, 1);
    EXPECT_EQ(g_players[0].prop_shots, 0);
    EXPECT_EQ(g_player_targeted[0], 0u) << "the claim is given back";
    EXPECT_NE(w->word_class & word_class_word_off, 0u);
    const f32 shot_at[3] = { w->pos[0], w->pos[1], w->pos[2] };
    // The limit of 300 frames turns a weapon that never ends into a failed check instead of an
    // endless loop.
    for (s32 f = 0; f < 300 && !gone(w); ++f) {
        w->flags |= actor_hit_this_frame;   // further hits count no more
        walk();
    }
    EXPECT_TRUE(gone(w));
    EXPECT_EQ(g_players[1].prop_shots, 1);
    EXPECT_EQ(g_players[0].lives, 3);
    // Depth is left out of the sum, so movement towards or away from the camera cannot satisfy the
    // check.
    const f32 moved = std::fabs(w->pos[0] - shot_at[0]) + std::fabs(w->pos[1] - shot_at[1]);
    EXPECT_GT(moved, 10.0f) << "flew off to the side";
}

TEST_F(ThrownWeapon, TheThrowerHandsItsClaimToTheWeapon) {
    struct Case { const char* name; u32 stage; u16 area; s8 thrower_after; };
    const Case cases[] = {
        { "any stage", 1, 0, -1 },
        { "the gallery of stage 7 keeps its claim", 7, 1, 0 },
    };
    for (const Case& c : cases) {
        // Stage and area are set before the throw, since they decide whether the thrower keeps its
        // victim.
        g_stage = c.stage;
        g_area = c.area;
        actor z{};
        z.flags = actor_alive;
        z.model.model_type = 19;
        z.variant = 8;
        z.victim = 0;
        z.parts[5].part_model = 9724;
        z.parts[5].part_size = 1.0f;
        g_player_targeted[0] = 1;
        // Emptying the table puts this case's weapon in entry 0. Without it, the weapon of the
        // previous case could be taken for the new one.
        for (actor*& e : g_target_table) e = nullptr;
        zombie_throw_weapon(&z, 5);
        actor* w = g_target_table[0];
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(z.victim, c.thrower_after) << c.name;
        EXPECT_EQ(w->victim, 0) << c.name;
        // The claim is handed over, not counted twice: it stays 1 even in the gallery case, where
        // thrower and weapon both name player 0.
        EXPECT_EQ(g_player_targeted[0], 1u) << c.name;
        EXPECT_EQ(thrown_weapon_model(*w), 633u) << c.name;
        EXPECT_EQ(z.parts[5].part_model, 9719u) << c.name;
        EXPECT_EQ(z.parts[5].part_size, 0.0f) << c.name;
        EXPECT_EQ(actor_ref_get(thrown_weapon_thrower(*w)), nullptr) << "a thrower outside the task heap is no actor";
        // A hand already gone throws nothing.
        z.parts[8].part_model = 0;
        zombie_throw_weapon(&z, 8);
        // Entry 0 still holds the first weapon, so a second throw would show up in entry 1.
        EXPECT_EQ(g_target_table[1], nullptr) << c.name;
    }
}

TEST_F(ThrownWeapon, AFlyingWeaponRegistersItsBodyButShovesNoZombie) {
    actor z{};
    z.flags = actor_alive;
    z.model.model_type = 20;
    z.variant = 8;
    z.victim = 0;
    z.parts[8].part_model = 9766;
    const f32 hand[3] = { 1.0f, 2.0f, -25.0f };
    std::memcpy(z.parts[8].part_view_pos, hand, sizeof hand);
    zombie_throw_weapon(&z, 8);
    actor* w = g_target_table[0];
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->pos[2], -25.0f) << "it leaves from the hand";
    // The lists are emptied first so that the single registration counted below comes from this
    // walk alone.
    collide_clear_lists();
    walk();
    ASSERT_EQ(collide_registration_count(), 1u);
    EXPECT_EQ(collide_registration(0)->object, w);
    EXPECT_FLOAT_EQ(collide_registration(0)->position[2], w->pos[2]) << "registered where it flies";
    collide_end_frame();
    g_current_actor = &z;
    // The point lies 1 unit from the weapon and the sphere has radius 3, so they overlap. A result
    // of 0 therefore means the body was passed over, not that it was out of reach.
    const f32 beside[3] = { w->pos[0] + 1.0f, w->pos[1], w->pos[2] };
    EXPECT_EQ(collide_sphere_vs_bodies(beside, 3.0f), 0u) << "bodies pushing each other pass it by";
}

} // namespace
