// A common zombie's strike and the frame's hits on it: which attacks cost a life, a zombie
// finished mid-swing striking nobody, and where a finishing hit sends it.
#include "zombie_class_fixture.h"

#include "camera_yaw.h"

#include "zombie_leap.h"
#include "zombie_tables.h"

namespace {

using namespace zombie_class_fixture;

const auto* const g_heap = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

using ZombieAttack = Zombies;

// Player p's shot on the part as the shot test marks it: the body-part damage applies it when
// the zombie processes the frame's hits.
void mark_hit(actor* a, s32 p, s8 part) {
    g_active_player = p;
    a->flags |= (1u << (p + 1)) | actor_hit_this_frame;
    a->part_hit[p] = part;
}

struct HitCase {
    const char* name;
    s32 kind, variant, row;   // kind 2 variant 0: rows need arm a, arm b, both arms, nothing
    u8 lost;
    s8 victim;
    u32 flags, behaviour;
    s16 lives0, lives1;
};
const HitCase kHits[] = {
    { "arm swing, arms whole", 2, 0, 0, 0, 0, 0, 0, 2, 3 },
    { "arm swing, that arm lost", 2, 0, 0, 0x2, 0, 0, 0, 3, 3 },
    { "arm swing, the other arm lost", 2, 0, 0, 0x4, 1, 0, 0, 3, 2 },
    { "two-arm swing, one arm left", 2, 0, 2, 0x2, 0, 0, 0, 2, 3 },
    { "two-arm swing, both arms lost", 2, 0, 2, 0x6, 0, 0, 0, 3, 3 },
    { "lunge, everything lost", 2, 0, 3, 0x7, 0, 0, 0, 2, 3 },
    { "bite without a head", 0, 0, 1, 0x1, 0, 0, 0, 3, 3 },
    { "bite with a head", 0, 0, 1, 0x6, 0, 0, 0, 2, 3 },
    { "no victim", 2, 0, 3, 0, -1, 0, 0, 3, 3 },
    { "victim out of range", 2, 0, 3, 0, 2, 0, 0, 3, 3 },
    { "finished", 2, 0, 3, 0, 0, actor_killed, 0, 3, 3 },
    { "dying", 2, 0, 3, 0, 0, 0, zb_dying, 3, 3 },
};

TEST_F(ZombieAttack, AttackLandsOnlyWithAPartItNeedsAndAVictim) {
    for (const HitCase& c : kHits) {
        g_players[0].lives = g_players[1].lives = 3;
        g_invulnerable_timer[0] = g_invulnerable_timer[1] = 0;
        actor a{};
        a.model.model_type = s16(c.kind);
        a.variant = c.variant;
        a.attack_index = s8(c.row);
        a.lost_parts = c.lost;
        a.victim = c.victim;
        a.flags = actor_alive | c.flags;
        a.behaviour_flags = c.behaviour;
        zombie_attack_hit(&a);
        EXPECT_EQ(g_players[0].lives, c.lives0) << c.name;
        EXPECT_EQ(g_players[1].lives, c.lives1) << c.name;
        const s32 hit = c.lives0 < 3 ? 0 : c.lives1 < 3 ? 1 : -1;
        if (hit >= 0) {
            EXPECT_EQ(g_players[hit].hit_kind, zombie_attack_row_of(c.kind, c.variant, c.row)->hit_kind) << c.name;
        }
    }
}

TEST_F(ZombieAttack, ASwingThatEndsTheZombieHitsWithoutTheDisplay) {
    actor* a = spawn(Data(2, 0, 1));
    walk();
    a->attack_index = 3;
    a->victim = 0;
    a->flags |= 0x2000000;
    zombie_attack_hit(a);
    EXPECT_EQ(g_players[0].lives, 2);
    EXPECT_EQ(g_players[0].hit_flag, 0);
    EXPECT_TRUE(ended(a));
    EXPECT_EQ(g_enemy_count, 0u);
}

// A zombie on the hit frame of its swing, finished by a word typed in the same frame.
class MidSwing : public Zombies {
protected:
    actor* swinging(u32 behaviour) {
        actor* a = spawn(Data(2, 0, 1));
        walk();
        const zombie_attack_row* row = zombie_attack_row_of(2, 0, 3);
        a->state = 3;
        a->step = 2;
        a->attack_index = 3;
        a->victim = 0;
        g_player_targeted[0] = 1;
        a->behaviour_flags |= behaviour;
        a->model.motion_id = row->attack_motion;
        a->model.motion_frame = row->hit_frame;
        a->flags |= actor_killed;
        mark_hit(a, 0, 3);
        return a;
    }
};

TEST_F(MidSwing, AZombieKilledMidSwingDoesNoDamage) {
    for (const u32 keep_step : { 0u, u32(zb_keep_step) }) {
        g_players[0].lives = 3;
        actor* a = swinging(keep_step);
        walk();
        EXPECT_EQ(g_players[0].lives, 3) << "keep step " << keep_step;
        EXPECT_NE(a->behaviour_flags & zb_dying, 0u);
        EXPECT_EQ(a->killer, 0);
    }
}

TEST_F(MidSwing, TheSameSwingAliveCostsALife) {
    actor* a = swinging(0);
    a->flags &= ~(actor_hit_this_frame | actor_killed);
    walk();
    EXPECT_EQ(g_players[0].lives, 2);
    EXPECT_EQ(g_players[0].hit_kind, 7);
}

struct FinishCase {
    const char* name;
    s32 variant;
    s16 state;
    u32 behaviour;
    f32 leap_end_x;
    s16 want_state;
    u32 want_lands;   // behaviour 0x8
};
const FinishCase kFinishes[] = {
    { "plain", 0, 2, 0, 0, 6, 0 },
    { "flinging variant 5", 5, 2, 0, 0, 9, 0 },
    { "flinging variant 6", 6, 1, 0, 0, 9, 0 },
    { "leap attack", 4, 52, 0, 0, 9, 0 },
    { "scripted move", 0, 2, zb_scripted_move, 0, 9, 0 },
    { "climbing out, near its end", 0, 27, zb_scripted_move, 10.0f, 9, 1 },
    { "pouncing, far from its end", 0, 28, zb_scripted_move, 30.0f, 9, 0 },
    { "keeps its state and step", 0, 3, zb_keep_step, 0, 3, 0 },
};

TEST_F(ZombieAttack, AFinishingHitStartsTheDeathItsStateAsksFor) {
    for (const FinishCase& c : kFinishes) {
        actor* a = spawn(Data(0, s8(c.variant), 1));
        walk();
        a->state = c.state;
        a->step = 2;
        a->behaviour_flags |= c.behaviour;
        a->leap_end[0] = c.leap_end_x;
        a->pos[0] = 0.0f;
        a->pos[2] = a->leap_end[2] = -60.0f;
        a->flags |= actor_killed;
        mark_hit(a, 1, 2);
        zombie_apply_hits(a);
        EXPECT_EQ(a->state, c.want_state) << c.name;
        EXPECT_EQ(a->step, c.want_state == c.state ? 2 : 0) << c.name;
        EXPECT_EQ(a->killer, 1) << c.name;
        EXPECT_EQ(a->behaviour_flags & zb_land_on_leap_end, c.want_lands ? zb_land_on_leap_end : 0u) << c.name;
        EXPECT_EQ(a->hit_result, s32(g_player_hit_result[1])) << c.name << ": the outcome the damage gave";
    }
}

TEST_F(ZombieAttack, HitsOnADyingOrArmouredZombieChangeNoState) {
    actor* a = spawn(Data(0, 0, 1));
    walk();
    a->behaviour_flags |= zb_dying | zb_stand_first;
    a->flags |= actor_killed;
    mark_hit(a, 0, 2);
    a->hit_result = -1;
    a->state = 7;
    zombie_apply_hits(a);
    EXPECT_EQ(a->state, 7);
    EXPECT_EQ(a->hit_result, s32(g_player_hit_result[0])) << "the hit's effects still play";
    EXPECT_EQ(a->behaviour_flags & zb_stand_first, 0u) << "any hit ends the first stand";

    actor* armoured = spawn(Data(0, 0, 1));
    walk();
    armoured->flags |= actor_killed | actor_no_part_damage;
    mark_hit(armoured, 0, 2);
    armoured->state = 2;
    zombie_apply_hits(armoured);
    EXPECT_EQ(armoured->state, 2);
    EXPECT_EQ(armoured->hit_result, 0);
    EXPECT_EQ(armoured->behaviour_flags & zb_dying, 0u);

    actor* missed = spawn(Data(0, 0, 1));   // no part hit: nothing for that player
    walk();
    missed->flags |= actor_killed;
    mark_hit(missed, 0, 0);
    missed->state = 2;
    zombie_apply_hits(missed);
    EXPECT_EQ(missed->state, 2);
}

TEST_F(ZombieAttack, StepBackEndsTheClaimOnceFarEnough) {
    actor* a = spawn(Data(1, 0, 1));
    walk();
    a->state = 4;
    a->step = 0;
    a->victim = 1;
    g_player_targeted[1] = 1;
    a->flags |= actor_attacking;
    walk();
    EXPECT_EQ(a->flags & (actor_attacking | actor_unranked), u32(actor_unranked));
    a->zombie_aim_point[2] = -60.0f;   // right on its aim point: it goes on stepping back
    walk();
    EXPECT_EQ(a->state, 4);
    EXPECT_EQ(g_player_targeted[1], 1u);
    a->zombie_aim_point[2] = 0.0f;     // now 60 away, past the near distance,
    a->model.motion_frame = g_motion_frame_counts[a->model.motion_id] - 1;   // and its side step's stride done
    walk();
    EXPECT_EQ(a->state, 2);
    EXPECT_EQ(a->flags & actor_unranked, 0u);
    EXPECT_EQ(g_player_targeted[1], 0u);
    EXPECT_EQ(a->victim, -1);
}

TEST_F(ZombieAttack, LeapAttackLandsItsHitThenFallsBackAndBounces) {
    actor* a = spawn(Data(0, 4, 1));
    walk();
    a->state = 52;
    a->step = 3;   // in the air; the leap ends this frame: its landing motion has run to its end
    a->leap_phase = 4;
    zombie_leap_record_of(a)[11] = 0;
    a->attack_index = 3;
    a->victim = 1;
    g_typist_count = 2;
    g_player_count = 2;
    set_camera_yaw(0xC000);   // the camera looks along +x: away from it is +x
    walk();
    EXPECT_EQ(g_players[1].lives, 2);
    EXPECT_EQ(a->step, 4);
    a->model.motion_finished = 1;
    a->pos[1] = 0.5f;
    walk();
    EXPECT_EQ(a->step, 5);
    EXPECT_NEAR(a->vel[0], 0.3f, 1e-6f);
    EXPECT_NEAR(a->vel[2], 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(a->accel[1], -0.02722222f);
    u32 bounces = 0;
    for (u32 f = 0; f < 400 && a->state == 52; ++f) {
        const size_t before = g_cues.size();
        walk();
        for (size_t i = before; i < g_cues.size(); ++i) bounces += g_cues[i] == 0x2916a9;
    }
    EXPECT_EQ(a->state, 4);
    EXPECT_GE(bounces, 1u);
    EXPECT_EQ(a->vel[0], 0.0f) << "the fall's motion stops when it settles";
    EXPECT_EQ(g_players[1].lives, 2) << "one leap, one hit";
    set_camera_yaw(0);
}

// Where a leap lands: without a given point in the camera's world frame, in front of and
// below it; with one, in the frame placed at that point and turned by the camera's own yaw.
// x is 2 to the victim's side with two typists (variant 4 mirrors it).
TEST_F(ZombieAttack, LeapTargetsInTheCamerasFrame) {
    const camera_slot saved = g_camera_slots[0];
    for (u32 k = 0; k < 16; ++k) g_camera_slots[0].world[k] = k % 5 == 0 ? 1.0f : 0.0f;
    g_camera_slots[0].world[12] = 10.0f;   // the camera at (10, 20, 5), turned by yaw 0
    g_camera_slots[0].world[13] = 20.0f;
    g_camera_slots[0].world[14] = 5.0f;
    g_view_pos[0] = 10.0f;
    g_view_pos[1] = 20.0f;
    g_view_pos[2] = 5.0f;
    g_typist_count = 2;
    struct Case {
        const char* name;
        s32 camera_yaw;
        u32 variant;
        bool given;
        f32 want[3];
    } const cases[] = {
        { "in front", 0, 0, false, { 12.0f, 8.0f, -7.0f } },
        { "in front, variant 4", 0, 4, false, { 8.0f, 17.0f, -7.5f } },
        { "from a point", 0, 0, true, { 102.0f, 0.0f, -38.0f } },
        { "from a point, variant 4", 0, 4, true, { 98.0f, 0.0f, -37.5f } },
        { "from a point, the camera turned round", 0x8000, 0, true, { 98.0f, 0.0f, -62.0f } },
    };
    for (const Case& c : cases) {
        set_camera_yaw(c.camera_yaw);
        actor a{};
        a.victim = 0;
        a.variant = c.variant;
        f32 point[3] = { 100.0f, 0.0f, -50.0f };
        zombie_leap_target(&a, point, c.given ? 1 : 0);
        for (u32 k = 0; k < 3; ++k) EXPECT_NEAR(point[k], c.want[k], 1e-4f) << c.name << " [" << k << "]";
    }
    g_camera_slots[0] = saved;
}

} // namespace
