/*
 * Drives the zombie's death code state by state: a picker chooses the motion, the death state
 * plays it to its end, and the corpse states then sink the body or blink it away. The tests call
 * these functions directly on a fixture actor, so state, motion and flags are set by hand first.
 * Random choices are made checkable by reading the draw for a seed ahead of time and reseeding
 * before the call. The enemy counters are shared globals, so they are set up again for each case.
 */
#include "zombie_fixture.h"

#include "actor_toolbox.h"
#include "camera_yaw.h"
#include "model_channels.h"
#include "zombie_bits.h"
#include "zombie_death.h"

namespace zombie_test {
namespace {

using ZombieDeath = ZombieTest;

// The side the camera sees the zombie from picks the death: a is the camera's yaw less the
// zombie's. Where two quarter windows meet, the later test (front, then back) wins.
TEST_F(ZombieDeath, ByAngleAtTheFourQuartersAndTheirEdges) {
    const u16 r = peek_rand(77);
    // The draw picks the entry: its low two bits index the front deaths, its remainder by 6 the
    // back deaths.
    const s32 front = zombie_front_deaths[r & 3];
    const s32 back = zombie_back_deaths[r % 6];
    // The difference wraps at 16 bits: camera 0x1000 less zombie 0x5000 is 0xC000, the same side
    // as the plain 0xC000 row, so both give 1048. The odd multiples of 0x2000 are the shared
    // edges: 0x2000 and 0xE000 go to the front, 0x6000 and 0xA000 to the back, while 0x3FFF lies
    // inside a side window.
    struct Case {
        u32 camera_yaw;
        u32 zombie_yaw;
        s32 motion;
    } const cases[] = {
        { 0x0000, 0x0000, front }, { 0x4000, 0x0000, 1049 }, { 0x8000, 0x0000, back },  { 0xC000, 0x0000, 1048 },
        { 0x1000, 0x5000, 1048 },  { 0x2000, 0x0000, front }, { 0x6000, 0x0000, back },  { 0xA000, 0x0000, back },
        { 0xE000, 0x0000, front }, { 0x3FFF, 0x0000, 1049 },  { 0x0000, 0x4000, 1048 },
    };
    for (const Case& c : cases) {
        // Picking may use up a draw, so each case reseeds; otherwise front and back would match
        // the first case alone.
        wqRandomize(77);
        set_camera_yaw(s32(c.camera_yaw));
        z().angle_y = c.zombie_yaw;
        zombie_pick_death_by_angle(&z());
        EXPECT_EQ(z().model.motion_id, c.motion) << std::hex << c.camera_yaw << " " << c.zombie_yaw;
        EXPECT_EQ(z().model.motion_frame, 0);
    }
}

TEST_F(ZombieDeath, SelectorsReplaceTheMotionIdAlone) {
    // A motion of -1 stands for the back death that the seeded draw selects, worked out at the
    // check below.
    struct Case {
        u32 camera_yaw;
        u32 bits;
        s32 motion;
    } const cases[] = {
        { 0x4000, zb_side_to_back, -1 },   // a back death instead of 1049
        { 0xC000, zb_side_to_back, -1 },
        { 0x4000, zb_death_shift_a, 1049 },   // the shifts leave side deaths alone
        { 0x4000, 0, 1049 },
    };
    const u16 r = peek_rand(5);
    for (const Case& c : cases) {
        wqRandomize(5);
        set_camera_yaw(s32(c.camera_yaw));
        z().behaviour_flags = c.bits;
        zombie_pick_death_by_angle(&z());
        EXPECT_EQ(z().model.motion_id, c.motion < 0 ? zombie_back_deaths[r % 6] : c.motion);
    }
    // The shifts map the front and back deaths onto each other.
    struct Shift {
        u32 bits;
        s32 from;
        s32 to;
    } const shifts[] = {
        { zb_death_shift_a, 1042, 1044 }, { zb_death_shift_a, 1043, 1045 }, { zb_death_shift_a, 1047, 1046 },
        { zb_death_shift_b, 1044, 1042 }, { zb_death_shift_b, 1045, 1043 }, { zb_death_shift_b, 1046, 1047 },
        { zb_death_shift_b, 1042, 1042 },
    };
    // The last row is the control: 1042 is already what shift b maps to, so it must stay 1042.
    for (const Shift& s : shifts) {
        // Find a draw that gives the front or back death to be shifted, then replay it.
        bool found = false;
        for (u32 seed = 1; seed < 400 && !found; ++seed) {
            const u16 q = peek_rand(seed);
            // Yaw 0 asks for a front death and 0x8000 for a back one, so a wanted motion is found
            // in whichever table holds it.
            for (u32 yaw : { 0x0000u, 0x8000u }) {
                const s32 m = yaw == 0 ? zombie_front_deaths[q & 3] : zombie_back_deaths[q % 6];
                if (m != s.from) continue;
                wqRandomize(seed);
                set_camera_yaw(s32(yaw));
                z().behaviour_flags = s.bits;
                zombie_pick_death_by_angle(&z());
                EXPECT_EQ(z().model.motion_id, s.to) << s.from;
                found = true;
                break;
            }
        }
        // Without this check a motion that no seed produced would pass without having been
        // compared.
        EXPECT_TRUE(found) << s.from;
    }
}

TEST_F(ZombieDeath, DeathMotionByVariantAndSelectors) {
    set_length(1043, 60);
    struct Case {
        s32 variant;
        s16 kind;
        u32 flags;
        u32 behaviour;
        u32 zombie_flags;
        s32 motion;
        s32 frame;
    } const cases[] = {
        { 4, 0, 0, zb_crawler | zb_not_listed, 0, 1043, 25 },
        { 5, 0, 0, 0, 0, 1044, 0 },
        { 6, 0, 0, 0, 0, 1044, 0 },
        { 0, 0, zombie_flag_hanging, 0, zf_death_467, 1074, 0 },
        { 0, 0, 0, 0, zf_death_467 | zf_death_460, 467, 0 },
        { 0, 0, 0, 0, zf_death_460, 460, 0 },
        { 0, 0, 0, 0, zf_death_674, 674, 0 },
        { 0, 0, 0, 0, zf_death_594, 594, 0 },
        { 0, 16, 0, zb_scripted_move, 0, 1044, 0 },
    };
    for (const Case& c : cases) {
        z().variant = c.variant;
        z().model.model_type = c.kind;
        // The frozen bit is set anew for each row, so the last check proves that every path
        // through the picker clears it.
        z().flags = actor_alive | zombie_flag_motion_frozen | c.flags;
        z().behaviour_flags = c.behaviour;
        z().zombie_flags = c.zombie_flags;
        zombie_pick_death_motion(&z());
        EXPECT_EQ(z().model.motion_id, c.motion) << c.variant << " " << c.motion;
        EXPECT_EQ(z().model.motion_frame, c.frame) << c.motion;
        EXPECT_FALSE(z().flags & zombie_flag_motion_frozen);
    }
    // Variant 4 otherwise takes one of its own two deaths; variants 5 and 6 with a shift bit
    // fall by the angle.
    z().variant = 4;
    z().behaviour_flags = 0;
    zombie_pick_death_motion(&z());
    // The seed is not fixed here, so either motion is accepted.
    EXPECT_TRUE(z().model.motion_id == 1085 || z().model.motion_id == 1107);
    z().variant = 5;
    z().behaviour_flags = zb_death_shift_b;
    set_camera_yaw(0x4000);
    zombie_pick_death_motion(&z());
    // 1049 is the side death for yaw 0x4000, which the shifts leave alone; without the shift bit,
    // variant 5 gave 1044 above.
    EXPECT_EQ(z().model.motion_id, 1049);
}

TEST_F(ZombieDeath, DustFramesFollowTheDeathMotion) {
    z().model.motion_id = 1045;
    zombie_set_dust_frames(&z());
    ASSERT_NE(z().step_effects, nullptr);
    EXPECT_EQ(z().step_effects[0], 37);
    EXPECT_EQ(z().step_effects[1], 104);
    // The list of frames ends at -1, so a motion without dust, such as 1074 below, has -1 as its
    // first entry.
    EXPECT_EQ(z().step_effects[2], -1);
    z().model.motion_id = 1074;
    zombie_set_dust_frames(&z());
    EXPECT_EQ(z().step_effects[0], -1);
}

// Every way a death ends leaves both enemy counters lowered exactly once.
TEST_F(ZombieDeath, DeathToCorpseLowersEachCounterOnce) {
    set_length(1042, 110);
    set_length(1049, 80);
    struct Case {
        const char* name;
        u32 aux;
        s32 counted;   // what the counters hold at the end
    } const cases[] = {
        { "counted zombie", 0, 0 },
        { "kept out of the counts", 0x1, 1 },
        { "already out of count b", 0x2, 0 },
    };
    for (const Case& c : cases) {
        // The expected ends imply that make() counts the new zombie itself. Taking that back
        // leaves 1 in each counter, standing for this zombie: a counted death ends at 0, an
        // uncounted one stays at 1.
        g_enemy_count = g_enemy_count_b = 1;
        actor& a = *make();
        --g_enemy_count;
        --g_enemy_count_b;
        a.aux_flags = c.aux;
        // The 0x2 case starts with count b already at 0, so a second lowering would wrap the
        // unsigned counter instead of leaving 0.
        if (c.aux & 0x2) --g_enemy_count_b;   // left count b before
        g_current_actor = &a;
        set_camera_yaw(0x4000);
        a.state = 6;
        zombie_state_death(&a);
        EXPECT_EQ(a.step, 2) << c.name;
        EXPECT_EQ(a.flags & 0x22000, 0x22000u) << c.name;
        for (u32 f = 0; f < 5 && a.state == 6; ++f) zombie_state_death(&a);
        EXPECT_EQ(a.state, 6) << c.name;   // still falling
        // Only the end of the motion lets the death state hand over to state 7; the calls before
        // it must leave the state at 6.
        to_motion_end(a);
        zombie_state_death(&a);
        EXPECT_EQ(a.state, 7) << c.name;
        EXPECT_FALSE(a.flags & actor_alive) << c.name;
        EXPECT_EQ(a.flags & 0xC000, 0xC000u) << c.name;
        // The body hook still runs for a corpse: it is pushed by no body and no wall.
        EXPECT_EQ(a.behaviour_flags & (zb_walls_push | zb_bodies_push), 0u) << c.name;
        // The corpse states never count again.
        for (u32 f = 0; f < 3; ++f) zombie_state_sink(&a);
        EXPECT_EQ(g_enemy_count, u32(c.counted)) << c.name;
        EXPECT_EQ(g_enemy_count_b, u32(c.counted)) << c.name;
    }
}

TEST_F(ZombieDeath, HangingBodyDropsInsteadOfLyingDown) {
    z().flags |= zombie_flag_hanging;
    z().state = 6;
    zombie_state_death(&z());
    zombie_state_death(&z());
    // A hanging body goes on to state 12 from its first step and stays alive, where the lying
    // death above goes to state 7 and clears actor_alive.
    EXPECT_EQ(z().state, 12);
    EXPECT_EQ(z().step, 0);
    EXPECT_TRUE(z().flags & actor_alive);
}

TEST_F(ZombieDeath, CorpseSinksForTwoSecondsThenEnds) {
    set_length(1042, 110);
    z().model.motion_id = 1042;
    z().state = 7;
    z().pos[1] = 1.0f;
    // The body sinks 0.04 a frame, so after 119 frames it is at 1 - 4.76 = -3.76 and still there;
    // the 120th call ends it.
    for (u32 f = 0; f < 119; ++f) zombie_state_sink(&z());
    EXPECT_FALSE(z().flags & actor_ended);
    EXPECT_NEAR(z().pos[1], 1.0f - 119 * 0.04f, 1e-3f);
    // Either the held corpse frame or the twitch frame may be showing, as the choice is random.
    EXPECT_TRUE(z().model.frame_counter == 104 || z().model.frame_counter == 98);
    EXPECT_TRUE(z().flags & actor_no_shadow);
    zombie_state_sink(&z());
    EXPECT_TRUE(z().flags & actor_ended);
    EXPECT_TRUE(z().flags & actor_no_focus);
    EXPECT_EQ(target_entries(&z()), 0u);
}

TEST_F(ZombieDeath, CorpseHoldsItsPoseAndTwitchesOneFrameInSeventeen) {
    z().model.motion_id = 1045;
    u32 usual = 0, twitch = 0;
    for (u32 f = 0; f < 1700; ++f) {
        zombie_corpse_pose(&z());
        usual += z().model.frame_counter == 160;
        twitch += z().model.frame_counter == 152;
    }
    // The two counts must add up to 1700, so no frame shows anything but 160 or 152. One in
    // seventeen gives about 100 twitches, and the bounds leave room for chance.
    EXPECT_EQ(usual + twitch, 1700u);
    EXPECT_GT(twitch, 50u);
    EXPECT_LT(twitch, 150u);
    // A motion without corpse frames is left alone.
    z().model.motion_id = 299;
    z().model.frame_counter = 7;
    zombie_corpse_pose(&z());
    EXPECT_EQ(z().model.frame_counter, 7);
}

TEST_F(ZombieDeath, ArmouredKindsBlinkAwayShownOnEvenFrames) {
    for (s16 kind : { s16(3), s16(18) }) {
        actor& a = *make();
        g_current_actor = &a;
        a.model.model_type = kind;
        // Its attached models blink with it.
        model_channel_entry channels[2] = { { 0, 1, nullptr }, { 0, 1, nullptr } };
        a.model.channels = channels;
        a.model.channel_count = 2;
        zombie_to_corpse(&a);
        EXPECT_EQ(a.state, 8);
        std::vector<bool> shown;
        // The first blink call shows the body and each later one flips it; the attached models'
        // enabled bytes must agree on every frame.
        for (u32 f = 0; f < 6; ++f) {
            zombie_state_blink(&a);
            shown.push_back(a.model.model_flags & model_flag_draw_bones);
            for (const model_channel_entry& e : channels) EXPECT_EQ(e.enabled, u8(shown.back())) << f;
        }
        EXPECT_EQ(shown, (std::vector<bool>{ true, false, true, false, true, false }));
        // The channel array lives only for this pass of the loop, so the actor must let go of it
        // before the pass ends.
        a.model.channels = nullptr;
        a.model.channel_count = 0;
    }
    // Kind 0 is the contrast: the same call sends it to the sinking state 7, not to the blinking
    // state 8.
    z().model.model_type = 0;
    zombie_to_corpse(&z());
    EXPECT_EQ(z().state, 7);
}

} // namespace
} // namespace zombie_test
