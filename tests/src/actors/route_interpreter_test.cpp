// The route interpreter: where a segment ends, how waits end (each condition bit, the timer,
// none), skips and jumps, the end marker, the native commands, the route table's bounds, the
// per-call command budget and the carried items.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "player_records.h"
#include "route_fixture.h"
#include "stage_bonus.h"
#include "src/task_heap_environment.h"
#include "task_tree.h"

// Runs short hand-written command arrays through the route interpreter and checks what they leave
// in the control block, the character record and the stage globals. A test passes its array to
// start, which runs the first segment, then steps with frame or frames_to_next. Where only the
// wait matters it calls route_wait_check directly, so neither the hook nor the new segment runs.
// SetUp rebuilds the shared state, and changes to it must come after SetUp but before the command
// or check that reads them. This variable exists for its initialiser, which registers the
// environment before main; googletest then owns the object.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

using namespace route;
using route_test::Route;

namespace {

// The cues are non-zero and differ from each other: SetUp zeroes the control block, so a cue of 0
// means that no cue command was applied.
constexpr u32 cue_a = 0x11, cue_b = 0x22, cue_c = 0x33;

TEST_F(Route, SegmentsEndAtTheNextSegmentOrTheEndMarker) {
    // A signalled segment runs its commands once and the next one is current at the first check.
    static constexpr route_cmd s[] = {
        seg(route_wait_signal), cue(cue_a, 1), blend(4),
        seg(0), cue(cue_b, 2),
        end(),
    };
    start(s);
    EXPECT_EQ(c_.cue, cue_a);
    EXPECT_EQ(c_.blend, 4);
    // The script pointer names the segment that comes next, not the one running. After start it is
    // at s[3], the second seg, and once that segment has run it is at s[5], the end marker.
    EXPECT_EQ(c_.script, &s[3]);
    EXPECT_EQ(frame(), 1u);
    EXPECT_EQ(c_.cue, cue_b);
    EXPECT_EQ(c_.script, &s[5]);
    EXPECT_EQ(c_.segment_flags, 0u);
}

TEST_F(Route, ASegmentWithoutConditionOrTimerWaitsForEverAndATimerCountsItsFrames) {
    static constexpr route_cmd idle[] = { seg(0), cue(cue_a, 0), seg(0), cue(cue_b, 0), end() };
    start(idle);
    // frames_to_next returns limit + 1 when nothing started, so 2001 means that 2000 checks passed
    // without the wait ending.
    EXPECT_EQ(frames_to_next(2000), 2001u);
    EXPECT_EQ(c_.cue, cue_a);

    static constexpr route_cmd timed[] = { seg(0), wait_timer(30), seg(0), cue(cue_b, 0), end() };
    start(timed);
    EXPECT_EQ(frames_to_next(100), 30u);
    // -1 is the value for no timer. It has to differ from a count that has run out, or the
    // following seg(0) would end at once instead of waiting.
    EXPECT_EQ(c_.wait_timer, -1);
}

constexpr route_sound k_sounds[] = { { 5, 10 }, { 6, 20 }, { route_sound_end, 0 } };

// One frame ends the signalled wait, passes segments two and three in the fast form and makes the
// fourth current, which frame then runs in full. The two passed segments have seg(0) and would
// wait for ever if their conditions were tested, so a skip must not look at them.
TEST_F(Route, SkipTwoPassesTwoWholeSegmentsInTheFastFormOnly) {
    static constexpr route_cmd s[] = {
        seg(route_wait_signal), skip(2),
        seg(0), motion(705, 3), blend(33),
        seg(0), motion_from(706, 5, 7), cue(cue_b, 9), sound_list(k_sounds),
        seg(route_wait_signal), event_flag(9),
        end(),
    };
    start(s);
    // Read after start, since the first segment has no motion command. Any later change could come
    // only from the skipped motion(705) or motion_from(706).
    const s32 motion_before = a_->model.motion_id;
    EXPECT_EQ(frame(), 1u);
    EXPECT_EQ(a_->model.motion_id, motion_before);   // no motion started
    EXPECT_EQ(c_.blend, 33);                          // but the state was applied
    // The 5 comes from motion_from in the third segment and replaces the 3 given by motion in the
    // second: skipped segments are applied in script order. The blend of 33 stays because the
    // third segment sets none.
    EXPECT_EQ(c_.loops, 5);
    EXPECT_EQ(a_->model.frame_counter, 7);
    EXPECT_EQ(c_.cue, 0u);                            // nor sounds
    EXPECT_EQ(c_.sound_list, nullptr);
    EXPECT_EQ(g_event_flags[9], 1);                   // the fourth segment ran in full
    // The count is used up by the skip. If it stayed at 2, the next wait to end would pass two
    // more segments.
    EXPECT_EQ(c_.skip, 0);
}

TEST_F(Route, AJumpReplacesTheNextSegmentOnce) {
    static constexpr route_cmd target[] = { seg(route_wait_signal), cue(cue_c, 0), seg(0), end() };
    static constexpr route_cmd s[] = {
        seg(route_wait_signal), jump(target),
        seg(0), cue(cue_b, 0),
        end(),
    };
    start(s);
    EXPECT_EQ(frame(), 1u);
    EXPECT_EQ(c_.cue, cue_c);
    // The jump is cleared when it is taken. Otherwise the end of the target's own first wait would
    // lead back to target[0] instead of on to target[2].
    EXPECT_EQ(c_.jump, nullptr);
    EXPECT_EQ(c_.script, &target[2]);
}

TEST_F(Route, NothingRunsAfterTheEndMarker) {
    // The last segment's flags hold again at once: the interpreter stops at the end marker.
    static constexpr route_cmd s[] = {
        seg(route_wait_signal), cue(cue_a, 0),
        seg(route_wait_signal), cue(cue_b, 0),
        end(),
        seg(route_wait_signal), cue(cue_c, 0), event_flag(7),
        end(),
    };
    start(s);
    EXPECT_EQ(frame(), 1u);
    EXPECT_EQ(c_.cue, cue_b);
    // The second segment is signalled, so its condition holds at each of these checks. Only the
    // end marker at s[4] keeps the result at 0 and the commands behind it from running.
    for (u32 i = 0; i < 5; ++i) EXPECT_EQ(frame(), 0u);
    EXPECT_EQ(c_.cue, cue_b);
    EXPECT_EQ(g_event_flags[7], 0);
    EXPECT_EQ(c_.script, &s[4]);
    // A skip that would pass the end marker stops there too.
    static constexpr route_cmd t[] = { seg(route_wait_signal), skip(3), seg(0), end(), seg(0), cue(cue_c, 0), end() };
    start(t);
    // Three segments are asked for but only t[2] stands before the marker. The check returns 0
    // because there is no segment to make current, and the pointer rests on t[3].
    EXPECT_EQ(frame(), 0u);
    EXPECT_EQ(c_.script, &t[3]);
    EXPECT_NE(c_.cue, cue_c);
}

TEST_F(Route, RouteNumbersOutsideTheTableAreRefused) {
    // INT_MIN and INT_MAX catch an index that is narrowed or scaled before its range is tested.
    // The literal 68 must stay outside the table, so this list needs a new value if the table
    // grows beyond 68 routes.
    for (s32 n : { -1, 68, s32(route_script_count), INT_MIN, INT_MAX }) EXPECT_EQ(route_script_of(n), nullptr) << n;
    for (s32 n = 0; n < s32(route_script_count); ++n) EXPECT_NE(route_script_of(n), nullptr) << n;
}

// The hook is a plain function pointer and cannot capture anything, so the count lives at
// namespace scope and the test that uses it resets it first.
u32 g_hook_calls = 0;
void counting_hook(actor*) { ++g_hook_calls; }

TEST_F(Route, NativeNoneClearsTheHookWithoutCallingAnything) {
    g_hook_calls = 0;
    c_.hook = counting_hook;
    c_.landed = 1;
    static constexpr route_cmd s[] = { seg(0), native(route_native::none), end() };
    start(s);
    EXPECT_EQ(c_.hook, route_hook_none);
    EXPECT_EQ(g_hook_calls, 0u);
    EXPECT_EQ(c_.landed, 0);
}

// The stored 3.0 proves that the skipped native was called with its operands, and the empty hook
// that it was then dropped. Since frame calls the hook each time, a hook left in place would go on
// moving the character during the next segment.
TEST_F(Route, TheFastFormCallsANativeAndThenClearsItsHook) {
    static constexpr route_cmd s[] = {
        seg(route_wait_signal), skip(1),
        seg(0), native(route_native::walk_local, 1.0f, 2.0f, 3.0f),
        seg(0), end(),
    };
    start(s);
    EXPECT_EQ(frame(), 1u);
    EXPECT_EQ(c_.hook, route_hook_none);
    EXPECT_EQ(c_.vel_native[2], 3.0f);
}

// One row per wait condition: the bit, what makes it hold, what keeps it from holding.
struct wait_row {
    const char* name;
    u32 bit;
    // Both functions set up state after the segment has started. Either may be null when a
    // condition has no such case: the signal cannot fail, and an out-of-range flag cannot hold.
    std::function<void(actor&, route_control&)> holds;
    std::function<void(actor&, route_control&)> fails;
};

TEST_F(Route, EachWaitConditionEndsTheWaitOnlyWhenItHolds) {
    // Pairs sit close to the limit where they can: 2 enemies pass a limit of 2 and 3 do not. For
    // reach 2, the offset (1.5, -1) is 1.80 away and holds, while (1.5, -1.5) is 2.12 away and
    // fails although each axis is below 2, so a per-axis test would be caught. For facing, 1
    // sideways in 10 ahead, about 5.7 degrees, is already too far off.
    const std::vector<wait_row> rows = {
        { "enemies", route_wait_enemies, [](actor&, route_control& c) { c.enemy_limit = 2; g_enemy_count = 2; },
          [](actor&, route_control& c) { c.enemy_limit = 2; g_enemy_count = 3; } },
        { "enemies b", route_wait_enemies_b, [](actor&, route_control& c) { c.enemy_limit = 0; g_enemy_count_b = 0; },
          [](actor&, route_control& c) { c.enemy_limit = 0; g_enemy_count_b = 1; g_enemy_count = 0; } },
        { "companions", route_wait_companions, [](actor&, route_control& c) { c.companion_limit = 1; c.companions = 1; },
          [](actor&, route_control& c) { c.companion_limit = 1; c.companions = 2; } },
        { "count", route_wait_count, [](actor&, route_control& c) { c.count_limit = 1; g_route_zombie_count = 1; },
          [](actor&, route_control& c) { c.count_limit = 1; g_route_zombie_count = 2; } },
        { "camera", route_wait_camera,
          [](actor&, route_control& c) { c.cam_path = 3; c.cam_frame = 40; g_camera_path_id = 3; g_camera_path_frame = 40; },
          [](actor&, route_control& c) { c.cam_path = 3; c.cam_frame = 40; g_camera_path_id = 3; g_camera_path_frame = 39; } },
        { "loops", route_wait_loops, [](actor&, route_control& c) { c.loops = 0; },
          [](actor&, route_control& c) { c.loops = 1; } },
        { "frame", route_wait_frame, [](actor& a, route_control& c) { c.wait_frame = 12; a.model.motion_frame = 12; },
          [](actor& a, route_control& c) { c.wait_frame = 12; a.model.motion_frame = 11; } },
        { "landed", route_wait_landed, [](actor&, route_control& c) { c.landed = 1; },
          [](actor&, route_control& c) { c.landed = 0; } },
        { "signal", route_wait_signal, [](actor&, route_control&) {}, nullptr },
        { "focus free", route_wait_focus_free, [](actor&, route_control&) { g_view_kind = 2; g_focus_clear = 1; },
          [](actor&, route_control&) { g_view_kind = 1; g_focus_clear = 1; g_focus_found = 0; } },
        { "focus taken", route_wait_focus_free, [](actor&, route_control&) { g_view_kind = 2; g_focus_found = 0; },
          [](actor&, route_control&) { g_view_kind = 2; g_focus_clear = 0; g_focus_found = 1; } },
        { "event flag", route_wait_flag, [](actor&, route_control& c) { c.wait_flag = 0x70; g_event_flags[0x70] = 1; },
          [](actor&, route_control& c) { c.wait_flag = 0x70; g_event_flags[0x71] = 1; } },
        { "event flag out of range", route_wait_flag, nullptr,
          [](actor&, route_control& c) { c.wait_flag = 300; std::memset(g_event_flags, 1, sizeof g_event_flags); } },
        { "players", route_wait_players, [](actor&, route_control&) { g_player_count = 1; },
          [](actor&, route_control&) { g_player_count = 0; } },
        // Targets: the character at the origin looking along -z.
        { "reached", route_wait_reached,
          [](actor&, route_control& c) { c.target_kind = route_target_ref; c.reach = 2.0f; c.target[0] = 1.5f; c.target[2] = -1.0f; },
          [](actor&, route_control& c) { c.target_kind = route_target_ref; c.reach = 2.0f; c.target[0] = 1.5f; c.target[2] = -1.5f; } },
        { "facing", route_wait_facing,
          [](actor&, route_control& c) { c.target_kind = route_target_ref; c.target[2] = -10.0f; },
          [](actor&, route_control& c) { c.target_kind = route_target_ref; c.target[0] = 1.0f; c.target[2] = -10.0f; } },
        { "behind", route_wait_behind,
          [](actor&, route_control& c) { c.target_kind = route_target_ref; c.target[0] = 5.0f; c.target[2] = 0.5f; },
          [](actor&, route_control& c) { c.target_kind = route_target_ref; c.target[0] = 5.0f; c.target[2] = -0.5f; } },
        { "facing the camera", route_wait_facing,
          [](actor& a, route_control& c) { c.target_kind = route_target_camera; a.pos[2] = 10.0f; },
          [](actor& a, route_control& c) { c.target_kind = route_target_camera; a.pos[2] = -10.0f; } },
    };
    for (const wait_row& r : rows) {
        for (int want = 1; want >= 0; --want) {
            const auto& setup = want ? r.holds : r.fails;
            if (!setup) continue;
            // Rows write globals such as the event flags and the player count, so each case starts
            // from a fresh SetUp. Without it a value left by one row could decide the result of
            // the next.
            SetUp();
            route_cmd s[] = { seg(r.bit), seg(0), end() };
            start(s);
            setup(*a_, c_);
            EXPECT_EQ(route_wait_check(a_.get()), u32(want)) << r.name << (want ? " holds" : " fails");
            if (want) {
                // The check moves the pointer to the next segment but does not run it. With frame
                // the pointer would already be at the end marker, s[2].
                EXPECT_EQ(c_.script, &s[1]) << r.name;
                EXPECT_EQ(c_.wait_timer, -1) << r.name;
                EXPECT_EQ(c_.landed, 0) << r.name;
            }
        }
    }
}

// The character is 0.5 and 1 away on x and z, a distance of 1.12 and within the reach of 1.5,
// while the point's height of 9 would put it far outside. Height therefore takes no part in the
// test, and y keeps its 0 when x and z are set.
TEST_F(Route, ReachingAPointSetsTheCharacterOntoItAndClearsTheTarget) {
    static constexpr route_point p = { { 3.0f, 9.0f, 4.0f } };
    static constexpr route_cmd s[] = { seg(route_wait_reached), target(p, 1.5f), seg(0), end() };
    a_->pos[0] = 3.5f;
    a_->pos[2] = 5.0f;
    start(s);
    EXPECT_EQ(c_.target_kind, route_target_ref);
    EXPECT_EQ(route_wait_check(a_.get()), 1u);
    EXPECT_EQ(a_->pos[0], 3.0f);
    EXPECT_EQ(a_->pos[1], 0.0f);
    EXPECT_EQ(a_->pos[2], 4.0f);
    EXPECT_EQ(c_.target_kind, route_target_none);
}

void idle_update(task_header*) {}

TEST_F(Route, ARiderTestsItsTargetInItsCarriersFrame) {
    task_free_all();
    task_start_tree(nullptr);
    actor* carrier = reinterpret_cast<actor*>(task_create(idle_update, sizeof(actor)));
    ASSERT_NE(carrier, nullptr);
    task_clear_work(&carrier->task);
    carrier->pos[0] = 10.0f;
    carrier->angle_y = 0x4000;
    c_.carrier = actor_ref_to(carrier);
    // The camera stands 20 ahead of the carrier's own -z: the rider at the carrier's origin,
    // looking along the carrier's -z, faces it; in world terms it would not.
    g_view_pos[0] = -10.0f;
    static constexpr route_cmd s[] = { seg(route_wait_facing), target_view(route_target_camera, 0.0f), seg(0), end() };
    start(s);
    EXPECT_EQ(route_wait_check(a_.get()), 1u);
    // Without a carrier the rider looks along world -z from the origin while the camera lies along
    // -x, a quarter turn away, so the same target now fails. The script is started again because
    // the first check ended its wait.
    c_.carrier = {};
    start(s);
    EXPECT_EQ(route_wait_check(a_.get()), 0u);
    task_free_all();
}

TEST_F(Route, SegmentStartsSetTheirFlagsCountsAndRescueBonusOnce) {
    static constexpr route_cmd s[] = {
        seg(route_hold | route_leave_count | route_rescue | route_focusable | route_wait_signal),
        seg(route_leave_count | route_wait_signal),
        seg(route_uncounted | route_rescue),
        end(),
    };
    // Set beforehand so that the clearing by the focusable segment can be seen. The next segment
    // lacks that flag and must set the bit again.
    a_->flags |= actor_no_focus;
    g_route_zombie_count = 3;
    start(s);
    // The hold and rescue flags act at the segment's start and are not kept, while the other three
    // stay readable as long as the segment is current.
    EXPECT_EQ(c_.segment_flags, route_leave_count | route_focusable | route_wait_signal);
    EXPECT_EQ(g_route_zombie_count, 2u);
    EXPECT_EQ(g_rescue_count, 1u);
    EXPECT_EQ(g_stage_bonus_count[1], 1);
    EXPECT_EQ(g_stage_bonus_list[1][0], 32);
    EXPECT_EQ(a_->flags & actor_no_focus, 0u);
    EXPECT_EQ(frame(), 1u);
    EXPECT_EQ(g_route_zombie_count, 2u);    // it leaves the count once
    EXPECT_NE(a_->flags & actor_no_focus, 0u);
    EXPECT_EQ(frame(), 1u);
    EXPECT_EQ(g_rescue_count, 1u);          // an uncounted character scores no rescue
    EXPECT_EQ(g_stage_bonus_count[1], 1);
}

TEST_F(Route, ACommandRunThatNeverMeetsASegmentIsCutAtTheBudget) {
    // A vector, because the length follows the budget. Apart from the first, the late cue and the
    // last, its commands are blends, so no segment or end marker stops the run before the budget
    // does.
    std::vector<route_cmd> s(route_command_budget + 10, blend(5));
    s.front() = seg(route_wait_signal);
    s[route_command_budget + 5] = cue(cue_c, 0);   // past the budget: never applied
    s.back() = end();
    start(s.data());
    EXPECT_NE(c_.cue, cue_c);
    ASSERT_NE(c_.script, nullptr);
    // After the cut the pointer rests on an end command. That is why the next frame returns 0
    // although the segment is signalled and its wait would otherwise end.
    EXPECT_EQ(c_.script->op, route_op::end);
    EXPECT_EQ(frame(), 0u);
}

TEST_F(Route, OperandsOutOfRangeChangeNothingOutsideTheirTables) {
    static constexpr route_cmd s[] = { seg(0), event_flag(256), event_flag(-1), hit_bone(40), face(10, 9), end() };
    start(s);
    // The whole table is scanned because a narrowed index would land inside it: as a byte, 256
    // becomes 0 and -1 becomes 255.
    for (u8 f : g_event_flags) EXPECT_EQ(f, 0);
    EXPECT_EQ(c_.hit_bone, 2);
    EXPECT_EQ(c_.face_set, 6);
}

TEST_F(Route, CommandsWithAFrameCountOfZeroFinishInOneStep) {
    static constexpr route_point p = { { 4.0f, 0.0f, -8.0f } };
    static constexpr route_cmd s[] = { seg(0), move(&p, 0), height(2.5f, 0), end() };
    start(s);
    // A count of 0 is taken as 1, which avoids a division by zero and puts the full distance into
    // one step: 4 and -8 for the move, 2.5 - 1.0 = 1.5 for the height.
    EXPECT_EQ(c_.move_frames, 1);
    EXPECT_EQ(a_->vel[0], 4.0f);
    EXPECT_EQ(a_->vel[2], -8.0f);
    EXPECT_EQ(c_.height_step, 1.5f);
    static constexpr route_cmd t[] = { seg(0), move(nullptr, 4), height(0.5f, 5), end() };
    // Set before start, because the velocity is worked out when the command runs: 8 / 4 = 2 a
    // frame. No frame has run, so the height is still 1.0 and its step is (0.5 - 1.0) / 5 = -0.1.
    g_view_pos[0] = 8.0f;
    start(t);
    EXPECT_EQ(c_.move_frames, 4);
    EXPECT_EQ(a_->vel[0], 2.0f);   // toward the camera
    EXPECT_EQ(c_.height_step, -0.1f);
}

TEST_F(Route, CommandsThatDependOnCompanionsOrTheSceneLeaveTheirFieldsOtherwise) {
    static constexpr route_cmd s[] = { seg(0), look(2), companion_order(49, 2), phase(7, 1, 2, 3), target_angle(0), end() };
    a_->pos[0] = 1.0f;
    start(s);
    EXPECT_EQ(c_.look_mode, 0u);
    EXPECT_EQ(c_.companion_a, 0);
    EXPECT_EQ(c_.phase_ref, nullptr);
    EXPECT_EQ(c_.target_kind, route_target_point);
    // An angle of 0 becomes a point 100 units along -z from the character, hence x = 1 and z =
    // -100.
    EXPECT_NEAR(c_.target[0], 1.0f, 1e-4f);
    EXPECT_NEAR(c_.target[2], -100.0f, 1e-4f);
    // Companions and scene change together, so the second run shows that the commands take effect,
    // not which of the two conditions each one depends on.
    c_.companions = 2;
    g_scene = 6;
    start(s);
    EXPECT_EQ(c_.look_mode, 2u);
    EXPECT_EQ(c_.companion_a, 49);
    EXPECT_EQ(c_.companion_b, 2);
    EXPECT_EQ(c_.phase_value, 7);
    ASSERT_NE(c_.phase_ref, nullptr);
    EXPECT_EQ(c_.phase_ref[3], 3);
}

TEST_F(Route, SoundListsTakeTheirFirstPairAndPointAtTheNext) {
    static constexpr route_sound two[] = { { 5, 10 }, { 6, 20 }, { route_sound_end, 0 } };
    static constexpr route_sound one[] = { { 7, 30 }, { route_sound_end, 0 } };
    static constexpr route_cmd s[] = { seg(0), sound_list(two), end() };
    start(s);
    EXPECT_EQ(c_.cue, 5u);
    EXPECT_EQ(c_.cue_delay, 10u);
    EXPECT_EQ(c_.sound_list, &two[1]);
    static constexpr route_cmd t[] = { seg(0), sound_list(one), end() };
    start(t);
    EXPECT_EQ(c_.cue, 7u);
    // The entry after the first is the end marker, so the pointer becomes null rather than
    // pointing at a marker that could be read as a cue.
    EXPECT_EQ(c_.sound_list, nullptr);
}

TEST_F(Route, TheFallLandsOnTheGroundAndEndsTheLandedWait) {
    // The ground probe that SetUp installs returns this height for any position, and SetUp resets
    // it to 0, so it is set here.
    route_test::g_flat_height = 2.0f;
    a_->pos[1] = 6.0f;
    static constexpr route_cmd s[] = { seg(route_wait_landed), native(route_native::fall), seg(0), end() };
    start(s);
    u32 n = frames_to_next(200);
    // 4 units at 0.0272222 more each frame: about 17 frames.
    EXPECT_GE(n, 16u);
    // If the speed grows before the move, 16 frames cover 3.70 units and 17 cover 4.17; if it
    // grows after, the landing takes 18. The bounds allow for either order, while the height below
    // must be exactly that of the ground.
    EXPECT_LE(n, 18u);
    EXPECT_EQ(a_->pos[1], 2.0f);
    EXPECT_EQ(c_.hook, route_hook_none);
}

TEST_F(Route, WalkingInItsOwnFrameFollowsItsYaw) {
    a_->angle_y = 0x4000;   // a quarter turn: local -z points along world -x
    static constexpr route_cmd s[] = { seg(0), native(route_native::walk_local, 0.0f, 0.0f, -1.0f), end() };
    start(s);
    // The segment has no condition or timer, so these frames only run the hook: ten steps of 1.
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_NEAR(a_->pos[0], -10.0f, 1e-3f);
    EXPECT_NEAR(a_->pos[2], 0.0f, 1e-3f);
}

// Items: a record for each hook.
constexpr route_item k_life = { 5, 7141, 0, { 0, 0, 0 }, route_item_hook::reward_life, {} };
constexpr route_item k_bag = { 5, 7133, 4, { 0, 0, 0 }, route_item_hook::release, {} };

TEST_F(Route, ItemsAreAddedUpToTheirCapAndChosenByWeight) {
    static constexpr route_weighted list[] = { { -4, &k_bag }, { 0, &k_bag }, { 3, &k_life }, { route_weight_end, nullptr } };
    static constexpr route_cmd s[] = { seg(0), item_choose(list), item_add_chosen(0x800000), item_add(k_bag, 0x1), end() };
    start(s);
    ASSERT_EQ(c_.item_count, 2);
    EXPECT_EQ(c_.item_list[0].item, &k_life);   // weights of 0 or less are never chosen
    EXPECT_EQ(c_.item_list[0].release, 0x800000u);
    EXPECT_EQ(c_.item_list[1].item, &k_bag);
    // This call names no control block; it reaches c_ through g_zombie_control, which SetUp points
    // there. Two items are already held, so the 20 more test the cap only while it is at most 22.
    for (u32 i = 0; i < 20; ++i) route_item_add(&k_bag, 0);
    EXPECT_EQ(c_.item_count, s16(route_item_cap));
}

TEST_F(Route, ANewSegmentIsAppliedOnceWhenItBecomesCurrent) {
    // Its commands run in full by the update, not first in the fast form as well: an item it
    // adds is carried once and a choice draws once.
    static constexpr route_weighted list[] = { { 1, &k_life }, { route_weight_end, nullptr } };
    static constexpr route_cmd s[] = { seg(route_wait_signal), seg(0), item_add(k_bag, 0), item_choose(list), end() };
    wqRandomize(1);
    // Discards the first draw so that the next one can be recorded. After reseeding, the script
    // should use up exactly that first draw; a choice applied twice would leave the third draw to
    // be read at the end.
    wqRand(0, 32767);
    const s32 second_draw = wqRand(0, 32767);
    wqRandomize(1);
    start(s);
    EXPECT_EQ(frame(), 1u);
    EXPECT_EQ(c_.item_count, 1);
    EXPECT_EQ(wqRand(0, 32767), second_draw);   // one draw was made
}

TEST_F(Route, TwoItemsWithOneReleaseBitReleaseOnlyTheFirstThisFrame) {
    g_player_count = 1;
    g_active_player = 0;
    c_.segment_flags = 0x800000 | route_wait_signal;
    const route_item_entry first = { &k_life, 0x800000 }, second = { &k_life, 0x800000 };
    route_item_hook_run(a_.get(), first);
    // Giving the item uses up its release bit and sets the given flag in its place; the wait
    // condition in the same word is left alone.
    EXPECT_EQ(c_.segment_flags, route_item_given | route_wait_signal);
    // Clears the given flag so that it cannot be what holds the second item back. The release bit
    // is already gone, and the given flag staying clear shows that nothing more was handed over.
    c_.segment_flags &= ~u32(route_item_given);
    route_item_hook_run(a_.get(), second);
    EXPECT_EQ(c_.segment_flags, u32(route_wait_signal));
}

} // namespace
