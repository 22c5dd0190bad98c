// The giant walker's staging: row steps by hit points, the camera moves they ask for, and the
// chase that carries the camera along its path, charges and strikes.
#include "boss19_fixture.h"
#include "task_tree.h"

namespace {

using namespace boss19_fixture;

// GoogleTest takes ownership of the environment. Registering it from a static initializer puts it
// in place before the first test runs.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

using Boss19Stage = Boss19;

TEST_F(Boss19Stage, RowStepsByHitPoints) {
    actor* a = spawn(90, 23);
    current(a);
    struct Case {
        u8 row;
        s16 hp;
        f32 move_frame;
        s32 next;   // -1 stays
        const char* what;
    };
    const Case cases[] = {
        { 255, 90, 0, 0, "a row still unset takes threshold 1.0 and steps to row 0" },
        { 0, 80, 0, 1, "row 0 at 0.888889" },
        { 0, 81, 0, -1, "row 0 above its threshold" },
        { 3, 1, 0, -1, "row 3 never steps here" },
        { 8, 0, 0, -1, "row 8 never steps here" },
        { 13, 1, 0, -1, "row 13 never steps here" },
        { 16, 5, 1219.9f, -1, "row 16 waits for camera frame 1220" },
        { 16, 5, 1220.5f, 17, "row 16 at camera frame 1220" },
    };
    for (const Case& k : cases) {
        boss19_control& c = ctl(a);
        c.row = k.row;
        // A step leaves flags and a request behind, and a pending move blocks the next step, so
        // each case starts from cleared fields.
        c.ctl_flags = 0;
        c.move_step = 0.0f;
        c.move_request = -1;
        c.move_frame = k.move_frame;
        a->hp = k.hp;
        a->flags &= ~actor_no_focus;
        boss19_phase_advance(a);
        if (k.next < 0) {
            EXPECT_EQ(c.row, k.row) << k.what;
            EXPECT_EQ(c.move_request, -1) << k.what;
            continue;
        }
        EXPECT_EQ(c.row, k.next) << k.what;
        EXPECT_EQ(c.move_request, k.next) << k.what;
        // The mask joins two flags, so this passes when either is set and does not tell which.
        EXPECT_NE(c.ctl_flags & (boss19_row_done | boss19_move_pending), 0u) << k.what;
    }
    // Nothing steps while the screen shakes or a move is pending.
    ctl(a).row = 0;
    // 1 of 90 is about 0.011, far below row 0's threshold, so the hit points give the row no
    // reason to stay.
    a->hp = 1;
    g_screen_shake = 3;
    boss19_phase_advance(a);
    EXPECT_EQ(ctl(a).row, 0);
}

TEST_F(Boss19Stage, LoadingARowClearsRowDone) {
    actor* a = spawn(90, 23);
    current(a);
    ctl(a).row = 4;
    ctl(a).ctl_flags |= boss19_row_done;
    // The row supplies x and z, but the height is the boss's own, which is why point 3 is expected
    // at y 12.
    a->pos[1] = 12.0f;
    boss19_load_row();
    EXPECT_EQ(ctl(a).ctl_flags & boss19_row_done, 0u) << "a pause in state 6 would never end";
    EXPECT_NE(ctl(a).ctl_flags & boss19_zone_check_on, 0u);
    EXPECT_EQ(ctl(a).row_points[0].x, 750.0f);
    EXPECT_EQ(ctl(a).row_points[5].z, -1950.0f);
    EXPECT_EQ(ctl(a).row_points[3].y, 12.0f);
}

TEST_F(Boss19Stage, MoveRequestStartsAMoveAndTakesTheCamera) {
    actor* a = spawn(90, 23);
    current(a);
    struct Case {
        s16 request;
        bool pending_kept;
    };
    const Case cases[] = { { 2, false }, { 5, true }, { 16, true }, { 20, false } };
    for (const Case& k : cases) {
        ctl(a).move_step = 0.0f;
        ctl(a).ctl_state = 23;
        boss19_request_camera_move(k.request);
        a->flags |= boss19_flag_finished;   // the plain move plays: the boss does not chase
        boss19_camera_update();
        const boss19_camera_move& m = boss19_camera_moves[k.request];
        EXPECT_EQ(ctl(a).move_path, m.path) << k.request;
        // One update both starts the move and advances it, so the frame already stands one rate
        // past the first.
        EXPECT_FLOAT_EQ(ctl(a).move_frame, f32(m.first) + m.rate) << k.request;
        EXPECT_EQ(ctl(a).move_request, -1);
        EXPECT_EQ((ctl(a).ctl_flags & boss19_move_pending) != 0, k.pending_kept) << k.request;
        EXPECT_EQ(g_camera_override, 1u);
    }
    // The plain move runs to its last frame and hands the camera back.
    for (u32 f = 0; f < 400 && ctl(a).move_step != 0.0f; ++f) boss19_camera_update();
    // The move that ran here is the last case's, request 20. The limit of 400 updates ends the
    // loop if the move never finishes, and this check then fails.
    EXPECT_EQ(ctl(a).move_step, 0.0f);
    EXPECT_EQ(g_camera_override, 0u);
}

TEST_F(Boss19Stage, ChaseWrapsItsPathAndHoldsTheLastRow) {
    actor* a = spawn(90, 4);
    current(a);
    struct Case {
        s16 path;
        f32 frame;
        f32 next;
        u8 row;
    };
    // Path 219 advances 0.95 a call, so 1349.5 would become 1350.45 and wraps to 389; path 220
    // wraps to 140. The test never sets the row: the chase itself must put 8 or 17 there.
    const Case cases[] = { { 219, 1349.5f, 389.0f, 8 }, { 220, 1349.5f, 140.0f, 17 }, { 219, 500.0f, 500.95f, 8 } };
    for (const Case& k : cases) {
        ctl(a).move_path = k.path;
        ctl(a).move_frame = k.frame;
        ctl(a).move_step = 0.5f;
        EXPECT_EQ(boss19_chase(), 0u);
        EXPECT_FLOAT_EQ(ctl(a).move_frame, k.next) << k.path;
        EXPECT_EQ(ctl(a).row, k.row);
        EXPECT_EQ(g_camera_path_frame, s32(k.next));
    }
    ctl(a).move_path = 33;
    EXPECT_EQ(boss19_chase(), 1u) << "another path plays the plain move";
}

// The steps build on each other, so their order matters. In word_timer, 0 is a word that has just
// run out, -1 is no word, and a positive value is a word still showing.
TEST_F(Boss19Stage, ChargeStartsDropsAndStrikes) {
    actor* a = spawn(90, 4);
    current(a);
    boss19_control& c = ctl(a);
    c.move_path = 219;
    c.move_frame = 600.0f;
    c.move_step = 0.5f;
    // A chain word runs out of time: the boss charges.
    c.word_timer = 0;
    boss19_chase();
    EXPECT_NE(a->flags & boss19_flag_charging, 0u);
    EXPECT_EQ(c.word_timer, -1);
    // The next chain word shows: the charge is dropped.
    c.word_timer = 50;
    boss19_chase();
    EXPECT_EQ(a->flags & boss19_flag_charging, 0u);
    // A hit cancels it too.
    c.word_timer = 0;
    boss19_chase();
    ASSERT_NE(a->flags & boss19_flag_charging, 0u);
    a->flags |= actor_hit_this_frame | actor_hit_player0;
    boss19_apply_hits(a);
    EXPECT_EQ(a->flags & boss19_flag_charging, 0u);
    // Charging, facing the camera and within reach: it strikes.
    a->flags = (a->flags & ~actor_hit_reaction) | boss19_flag_charging;
    c.ctl_state = 4;
    c.word_timer = -1;
    a->pos[0] = 0.0f;
    a->pos[2] = -50.0f;
    g_view_pos[0] = g_view_pos[2] = 0.0f;
    g_camera_slots[0].world[0] = g_camera_slots[0].world[5] = g_camera_slots[0].world[10] = 1.0f;
    // Half a turn is 0x8000, and the mask keeps the sum within 16 bits: a yaw of 0x9000 would give
    // 0x1000.
    a->angle_y = u32(camera_displayed_yaw() + 0x8000) & 0xffff;
    boss19_chase();
    EXPECT_EQ(c.ctl_state, 16);
    EXPECT_EQ(c.ctl_step, 0);
    EXPECT_EQ(a->flags & boss19_flag_charging, 0u);
    EXPECT_EQ(c.word_timer, 40) << "no word shown: 0 + 40";
}

// The reaction flag stays set for both calls, so only the word timer differs: at -1 the path frame
// stands at 700, at 30 it advances by path 220's 1.1.
TEST_F(Boss19Stage, ReelingWithNoChainWordHoldsTheCamera) {
    actor* a = spawn(90, 4);
    current(a);
    boss19_control& c = ctl(a);
    c.move_path = 220;
    c.move_frame = 700.0f;
    c.word_timer = -1;
    a->flags |= actor_hit_reaction;
    boss19_chase();
    EXPECT_EQ(c.move_frame, 700.0f);
    c.word_timer = 30;
    boss19_chase();
    EXPECT_FLOAT_EQ(c.move_frame, 701.1f);
}

} // namespace
