// Special enemy A's fighting loop: the gait of the stalk, the back-off and the strike of the
// strike phases, the leaps that need the enemy to face the player, the landing hit, the roar.
#include <vector>

#include "enemy_a_fight_fixture.h"

using namespace enemy_a_test;

namespace {

constexpr u32 word_off = 0x400;

TEST_F(EnemyAFight, NoLeapUnlessFacingThePlayer) {
    // 100 in front of the camera: within the leap's reach, beyond the strike's.
    struct Case { u8 phase; u32 yaw; u8 expected; };
    static const Case cases[] = {
        { 2, 0x8000, 9 }, { 9, 0x8000, 9 },               // facing: the leap
        { 5, 0x8000, 12 }, { 6, 0x8000 + 0x1f00, 12 },    // the wide leap, within 45 degrees
        { 2, 0x0000, 5 }, { 9, 0x8000 + 0x2800, 5 },      // back turned, or turned too far off
        { 7, 0x8000 - 0x2800, 5 },
        { 0, 0x8000, 5 }, { 1, 0x8000, 5 }, { 4, 0x8000, 5 },   // the strike needs 55; 1 and 4 never attack
    };
    for (const Case& c : cases) {
        b().phase = c.phase;
        a().angle_y = c.yaw;
        a().victim = -1;
        enter(5, 4);
        frame();
        EXPECT_EQ(b().cur_state, c.expected) << int(c.phase) << " yaw " << std::hex << c.yaw;
        if (c.expected != 5) {
            EXPECT_EQ(b().cur_step, 0);
            EXPECT_EQ(a().victim, 0) << "the victim is chosen as the attack starts";
        }
    }
    // Turned away, it turns toward the player 512 a frame and leaps once it faces it.
    b().phase = 2;
    a().angle_y = 0;
    enter(5, 4);
    const s32 frames = run_while_in(5, 200);
    EXPECT_EQ(b().cur_state, 9);
    EXPECT_GT(frames, (0x8000 - 0x2000) / 512 - 1);
    EXPECT_LT(frames, 0x8000 / 512 + 2);

    // While it advances (step 2), facing decides the back-off before the leap the same way.
    for (u32 yaw : { 0x8000u, 0u }) {
        a().angle_y = yaw;
        enter(5, 2);
        frame();
        EXPECT_EQ(b().cur_step, yaw == 0x8000 ? 3 : 2) << std::hex << yaw;
    }
}

TEST_F(EnemyAFight, StrikePhasesAdvanceAgainWhileTheShutterRunsAndStrikeOnceItIsHeld) {
    b().phase = 0;
    const f32 near_z = -50.0f;   // 50 from the player: within the strike's reach
    auto advance_and_back_off = [&] {
        a().pos[2] = near_z;
        run(2);
        EXPECT_EQ(b().cur_step, 3) << "backing off";
        EXPECT_EQ(a().model.motion_id, 56);
        run(3);
        EXPECT_EQ(b().cur_step, 3) << "still short of home";
        a().pos[2] = b().home[2];   // the backing motion has carried it home
        frame();
    };
    for (s16 delay : { 0, 35, 600 }) {
        b().shutter_delay = delay;
        enter(5);
        a().word_class = word_off;
        advance_and_back_off();
        EXPECT_EQ(b().cur_state, 5);
        EXPECT_EQ(b().cur_step, 1) << "advances again while the schedule runs, delay " << delay;
        EXPECT_EQ(a().word_class & word_off, 0u) << "the strike phases stalk with the word on";
        frame();
        EXPECT_EQ(b().cur_step, 2);
    }
    // Held (an open time of -1, or a hold): the back-off leads on to the strike.
    b().shutter_delay = -1;
    enter(5);
    advance_and_back_off();
    EXPECT_EQ(b().cur_step, 4);
    run(5);
    EXPECT_EQ(b().cur_state, 5) << "100 away: out of reach";
    a().pos[2] = near_z;
    frame();
    EXPECT_EQ(b().cur_state, 8);
    EXPECT_EQ(a().victim, 0);
}

TEST_F(EnemyAFight, GaitFollowsHitPointsAndAggressionWhileTheRollAdvances) {
    // At level 0 the advance chance is 100: even the highest roll (99) advances.
    struct Case { s16 hp; s8 aggression; s16 marks, motion; };
    static const Case cases[] = {
        { 250, 7, 2, 25 }, { 250, 15, 2, 25 },   // above the middle of the phase's band: steady
        { 100, 15, 4, 27 }, { 100, 0, 0, 21 },
        { 100, 1, 3, 26 }, { 100, 2, 3, 26 },
        { 100, 3, 5, 28 }, { 100, 14, 5, 28 },
    };
    b().phase = 0;
    for (const Case& c : cases) {
        a().hp = c.hp;
        b().aggression = c.aggression;
        g_enemy_a_roll = 99;
        enter(5, 1);
        frame();
        EXPECT_EQ(b().marks_index, c.marks) << c.hp << " " << int(c.aggression);
        EXPECT_EQ(a().model.motion_id, c.motion) << c.hp << " " << int(c.aggression);
    }
    // From level 13 nine rolls in ten are at or above the chance of 10: the prowl, whatever
    // the hit points.
    g_stage = 2;
    g_typing_level = 13;
    a().hp = 250;
    for (s32 roll : { 9, 10, 99 }) {
        g_enemy_a_roll = roll;
        enter(5, 1);
        frame();
        EXPECT_EQ(a().model.motion_id, roll < 10 ? 25 : 28) << roll;
    }
    g_typing_level = 0;
    // The roll is drawn as the stalk starts: one draw, mod 100.
    const u32 seed = seed_with_first(100, 37);
    ASSERT_NE(seed, 0u);
    wqRandomize(seed);
    enter(5);
    frame();
    EXPECT_EQ(g_enemy_a_roll, 37);
}

struct LeapRun {
    std::vector<f32> heights;   // pos y as each frame began
    s32 hit_frame = -1;
    u32 hits = 0;
};

TEST_F(EnemyAFight, UninterruptedLeapHitsItsVictimOnceAt22AboveTheGround) {
    struct Case { u8 state; s16 typists; s8 victim; f32 ground; u32 player_moves; };
    static const Case cases[] = {
        { 9, 1, 0, 0.0f, 0 }, { 12, 1, 0, 0.0f, 0 },
        { 9, 2, 1, 5.0f, 0 }, { 12, 2, 0, -8.0f, 0 },
        { 9, 1, 0, 0.0f, 1 },   // the player is elsewhere by the time it comes down
    };
    for (const Case& c : cases) {
        g_typist_count = c.typists;
        g_player_count = c.typists;
        g_ground_height = c.ground;
        a().pos[0] = 0.0f, a().pos[1] = c.ground, a().pos[2] = -100.0f;
        a().angle_y = 0x8000;
        a().victim = c.victim;
        g_view_pos[0] = g_view_pos[2] = 0.0f;
        for (player_record& p : g_players) p.hits_taken = 0;
        g_invulnerable_timer[0] = g_invulnerable_timer[1] = 0;
        b().phase = c.state == 9 ? 2 : 5;
        enter(c.state);
        LeapRun r;
        for (s32 f = 0; f < 3000 && b().cur_state == c.state; ++f) {
            r.heights.push_back(a().pos[1]);
            const u32 before = g_players[c.victim].hits_taken;
            frame();
            if (g_players[c.victim].hits_taken != before && r.hit_frame < 0) r.hit_frame = f;
            if (c.player_moves && a().vel[1] > 0.0f) g_view_pos[0] = 300.0f;
        }
        const std::string name = std::to_string(c.state) + "/" + std::to_string(c.typists) + "/" + std::to_string(c.victim);
        EXPECT_EQ(b().cur_state, 6) << name << ": back home after the leap";
        EXPECT_EQ(g_players[c.victim].hits_taken, 1u) << name;
        EXPECT_EQ(g_players[1 - c.victim].hits_taken, 0u) << name;
        ASSERT_GT(r.hit_frame, 0) << name;
        EXPECT_LT(r.heights[r.hit_frame], c.ground + 22.0f) << name;
        EXPECT_GE(r.heights[r.hit_frame - 1], c.ground + 22.0f) << name;
        f32 top = c.ground;
        for (f32 h : r.heights) top = h > top ? h : top;
        EXPECT_GT(top, c.ground + 100.0f) << name << ": a high leap";
        EXPECT_NEAR(a().pos[1], c.ground, 0.01f) << name << ": on the ground again";
        EXPECT_EQ(a().flags & (actor_attacking | flag_pose_held), 0u) << name;
        EXPECT_NE(a().word_class & word_off, 0u) << name << ": the word is off once it has landed";
    }
    // Coming down, the hit comes in the first frame below 22 over the ground under it.
    g_typist_count = g_player_count = 1;
    g_ground_height = 3.0f;
    for (f32 over : { 22.01f, 21.99f, 0.5f }) {
        g_players[0].hits_taken = 0;
        g_invulnerable_timer[0] = 0;
        a().victim = 0;
        a().pos[1] = 3.0f + over;
        a().vel[1] = -0.001f;
        enter(9, 3);
        frame();
        EXPECT_EQ(g_players[0].hits_taken, over < 22.0f ? 1u : 0u) << over;
        EXPECT_EQ(b().cur_step, over < 22.0f ? 4 : 3) << over;
    }
}

TEST_F(EnemyAFight, WordInTheAirTurnsTheLeapIntoTheKnockDown) {
    for (u8 state : { u8(9), u8(12) }) {
        a().pos[1] = 0.0f;
        a().flags = actor_alive;
        a().victim = 0;
        g_players[0].hits_taken = 0;
        b().phase = state == 9 ? 2 : 5;
        enter(state);
        run_to_frame(40);
        ASSERT_EQ(b().cur_step, 2) << int(state) << ": in the air";
        run(20);
        a().flags |= actor_hit_this_frame | actor_hit_player0;
        enemy_a_take_hits(&a());
        EXPECT_EQ(b().cur_state, 17) << int(state);
        EXPECT_EQ(b().saved_state, state);
        run_while_in(17, 3000);
        EXPECT_EQ(b().cur_state, 6) << int(state) << ": home once it is up";
        EXPECT_EQ(g_players[0].hits_taken, 0u) << int(state) << ": the leap never landed on the player";
        EXPECT_NEAR(a().pos[1], 0.0f, 1e-4f);
    }
    // A word before the take-off: a flinch, and home after it.
    a().flags = actor_alive;
    enter(9);
    run(5);
    a().flags |= actor_hit_this_frame | actor_hit_player0;
    enemy_a_take_hits(&a());
    EXPECT_EQ(b().cur_state, 16);
    run_while_in(16, 400);
    EXPECT_EQ(b().cur_state, 6);
}

TEST_F(EnemyAFight, RoarHoldsWithoutPlayersAndRoarsTwiceWithThem) {
    const u32 roar = 0xd17a9;
    b().roar_count = 2;
    g_player_count = 0;
    enter(7);
    run(80 * 6);
    EXPECT_EQ(b().cur_state, 7) << "no player: it stays";
    EXPECT_EQ(cue_count(roar), 1u);

    g_cues.clear();
    g_player_count = 1;
    b().roar_count = 2;
    enter(7);
    const s32 frames = run_while_in(7, 1000);
    EXPECT_EQ(b().cur_state, 5);
    EXPECT_EQ(b().cur_step, 0);
    EXPECT_EQ(cue_count(roar), 2u);
    EXPECT_GT(frames, 2 * 79) << "two whole roars";
    EXPECT_LT(frames, 3 * 81);
}

TEST_F(EnemyAFight, StrikeHitsAtFrame60AndShutsTheWordAfterItsSwing) {
    a().victim = 0;
    a().flags |= actor_no_part_damage | 0x2000;
    a().word_class = 0;
    enter(8);
    frame();
    EXPECT_EQ(a().flags & actor_no_part_damage, 0u) << "words count again";
    run_to_frame(55);
    EXPECT_EQ(g_players[0].hits_taken, 0u);
    EXPECT_EQ(a().word_class & word_off, 0u) << "the word stays on through the swing";
    run_to_frame(61);
    EXPECT_EQ(g_players[0].hits_taken, 1u);
    EXPECT_EQ(a().flags & 0x2000, 0u);
    EXPECT_NE(a().word_class & word_off, 0u);
    const s32 frames = run_while_in(8, 400);
    EXPECT_EQ(b().cur_state, 6);
    EXPECT_EQ(b().counter, 0u);
    EXPECT_EQ(g_players[0].hits_taken, 1u) << "one hit a strike";
    EXPECT_GT(frames, 199 - 62 - 2);
    // The swing turned it 12 a frame over frames 30 to 55.
    EXPECT_EQ(a().angle_y & 0xffff, u32(0x8000 - 12 * 26));
}

TEST_F(EnemyAFight, ReturnWalksHomeThenRoars) {
    b().phase = 0;
    a().pos[2] = -40.0f;
    enter(6);
    run(3);
    EXPECT_EQ(b().cur_state, 6);
    EXPECT_EQ(a().model.motion_id, 56);
    a().pos[2] = b().home[2] + 1.0f;   // within 5 of home
    frame();
    EXPECT_EQ(b().cur_state, 7);
    EXPECT_EQ(b().roar_count, 2);
    b().phase = 7;
    enter(6);
    frame();
    EXPECT_EQ(a().model.motion_id, 55) << "the later phases back off with motion 55";
    // A phase change toward the dive walks on to the back edge (z -200) and dives there.
    b().counter = 1;
    a().pos[2] = -150.0f;
    enter(6);
    run(3);
    EXPECT_EQ(b().cur_state, 6);
    a().pos[2] = -195.0f;
    frame();
    EXPECT_EQ(b().cur_state, 15);
    EXPECT_EQ(b().cur_step, 0);
}

} // namespace
