// The route and event props with words: the route a shot or no shot leaves, the enemy count
// each holds exactly once over every way it ends, the beacon landing on either end, the swing
// that gives up (and its word) after four swings, the target that only area 23 lets a shot reach, the word
// attached once, and the swing keyframes' rows.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "actor_registry.h"
#include "actor_services.h"
#include "camera_slots.h"
#include "prop_fixture.h"
#include "prop_kinds.h"
#include "route_props.h"
#include "route_swing_keys.h"
#include "word_target.h"

// Places route props through the generic constructor, runs them frame by frame and checks what
// they leave in global state: the route choice, two enemy counts, event flags and cues. The
// fixture clears those globals around each test, while tests that loop over cases rebuild the task
// tree and target slots themselves, because the records live inside tasks. A shot is simulated by
// setting hit flags on the record, so nothing reacts to it until a frame runs. Frame numbers are
// therefore part of what is tested, and adding or dropping a frame call shifts the checks after
// it.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

namespace {

using prop_test::Props;

class RouteProps : public Props {
protected:
    // The tests compare these globals with absolute numbers, so whatever an earlier test left in
    // them must be cleared after the base set-up and before a prop is placed.
    void SetUp() override {
        Props::SetUp();
        g_scene = 7;   // no word-target children: the table entry alone (the walks stay lean)
        g_enemy_count = g_enemy_count_b = 0;
        g_spawned_count = 0;
        g_route_choice = 0;
        g_camera_path_frame = 1;
    }
    void TearDown() override {
        g_enemy_count = g_enemy_count_b = 0;
        g_route_choice = 0;
        Props::TearDown();
    }

    // A prop made by the generic constructor from a placement of the kind.
    static prop_record* place(s32 kind, u16 value, s16 parameter = 1) {
        // The spawner is a bare actor task without an update function: it only carries the
        // placement that prop_create reads, and frames do nothing with it.
        actor* s = reinterpret_cast<actor*>(task_create(nullptr, sizeof(actor)));
        task_clear_work(&s->task);
        s->flags = actor_alive;
        s->target_index = -1;
        s->focus_index = 255;
        s->pos[0] = 5.0f, s->pos[1] = 2.0f, s->pos[2] = -40.0f;
        // The placement travels in borrowed fields: the value in hp, the parameter in the model
        // type and the kind in variant.
        s->hp = s16(value);
        s->model.model_type = parameter;
        s->variant = kind;
        // prop_create's result is not used here, so the new record is found as the task after the
        // old tail, or as the first task if the list was empty. If nothing was appended, the link
        // is null and the caller gets null. The comparison with the spawner keeps the spawner
        // itself from being taken for a prop.
        task_header* before = task_get_root()->last_pre;
        prop_create(s);
        task_header* made = before ? before->next : task_get_root()->first_pre;
        return made && made != &s->task ? prop_of(made) : nullptr;
    }
    // Sets both the hit and the player who made it. The prop reads them in its next update, so a
    // frame must follow before any effect can be checked.
    static void shoot(prop_record* p) { p->head.flags |= prop_flag_hit | prop_flag_hit_player0; }
    // Looks for any task with this update function and not for one record, so it can still be
    // asked after the record is gone.
    static bool alive(task_update_fn update) { return tasks_with(update) != 0; }
    // Kind 14 is counted in the second enemy count, the other counted kinds in the first.
    static u32 count_of(s32 kind) { return kind == 14 ? g_enemy_count_b : g_enemy_count; }
};

TEST_F(RouteProps, AShotBeaconOrSwingTakesTheOtherRouteAndNoShotLeavesItsValue) {
    for (const s32 kind : { 14, 19 }) {
        for (const u16 value : { 0, 1 }) {
            for (const bool shot : { false, true }) {
                task_free_all();
                task_start_tree(nullptr);
                target_slots_clear();
                // Seven is neither route, so the check after placing proves that the constructor
                // itself wrote the value.
                g_route_choice = 7;
                prop_record* p = place(kind, value);
                ASSERT_NE(p, nullptr);
                EXPECT_EQ(g_route_choice, value) << kind;
                for (int f = 0; f < 40; ++f) {
                    if (shot && f == 35) shoot(p);   // the swing waits its first swing
                    frame();
                }
                // A shot flips the placed value: 0 becomes 1 and 1 becomes 0.
                EXPECT_EQ(g_route_choice, shot ? 1 - value : value) << kind << " value " << value << " shot " << shot;
            }
        }
    }
}

// Every way a counted prop ends: its count rises by one when it is placed and is back where it
// started, once, when it is gone (or, for a prop that lingers, when it stops counting).
TEST_F(RouteProps, KindsFourteenNineteenAndTwentyFiveLeaveTheirCountOnceHoweverTheyEnd) {
    // One scripted life of a prop. The action receives the zero-based frame index and runs before
    // that frame, so a shot at 10 is handled in the eleventh update.
    struct Path {
        const char* name;
        s32 kind;
        std::function<void(prop_record*, int frame)> act;   // before each frame
        int frames;
        bool gone;                                          // ended within the frames
    };
    // The frame limits outlast the lives they cover: an unshot beacon ends in its 450th frame,
    // inside the 460 given. The scripts that end a swing by sections each have room for four
    // steps, for example at 5, 15, 25 and 35 within 40 frames.
    const Path paths[] = {
        { "beacon left alone", 14, [](prop_record*, int) {}, 460, true },
        { "beacon shot, lands, lasts out", 14, [](prop_record* p, int f) { if (f == 10) shoot(p); }, 460, true },
        { "beacon shot, area 6 before it lands", 14,
          [](prop_record* p, int f) { if (f == 10) shoot(p); if (f == 14) g_area = 6; }, 20, true },
        { "beacon standing when area 6 begins", 14, [](prop_record*, int f) { if (f == 50) g_area = 6; }, 60, true },
        { "beacon shot after it gave up", 14, [](prop_record* p, int f) { if (f == 300) shoot(p); }, 460, true },
        { "swing shot", 19, [](prop_record* p, int f) { if (f == 35) shoot(p); }, 80, false },
        { "swing left for four swings", 19, [](prop_record*, int) {}, 400, false },
        { "swing ended by sections unshot", 19,
          [](prop_record*, int f) { if (f % 10 == 5) ++g_script_section; }, 40, true },
        { "swing shot, then sections end it", 19,
          [](prop_record* p, int f) { if (f == 35) shoot(p); if (f > 40 && f % 10 == 5) ++g_script_section; }, 80, true },
        { "swing shaken by flag 33, then sections", 19,
          [](prop_record*, int f) { if (f == 3) g_event_flags[33] = 1; if (f > 70 && f % 10 == 5) ++g_script_section; },
          110, true },
        { "target left alone", 25, [](prop_record*, int) {}, 300, false },
        { "target shot in area 23", 25, [](prop_record* p, int f) { if (f == 5) shoot(p); }, 60, false },
        { "target ended by its section unshot", 25, [](prop_record*, int f) { if (f == 5) ++g_script_section; }, 10, true },
        { "target shot in area 23, then its section", 25,
          [](prop_record* p, int f) { if (f == 5) shoot(p); if (f == 9) ++g_script_section; }, 15, true },
    };
    for (const Path& path : paths) {
        task_free_all();
        task_start_tree(nullptr);
        target_slots_clear();
        // Kind 25 reacts to a shot only in its own area. The others start in area 0, since area 6
        // is what ends a beacon in two of the paths.
        g_area = path.kind == 25 ? u16(route_target_area) : 0;
        g_script_section = 0;
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        // Starting from 3 makes a second decrement visible as 2.
        g_enemy_count = g_enemy_count_b = 3;   // other enemies on stage
        prop_record* p = place(path.kind, 0);
        ASSERT_NE(p, nullptr) << path.name;
        // Taken while the record is certainly alive, because the liveness check after the loop
        // must not go through p.
        task_update_fn update = prop_task(p)->update;
        EXPECT_EQ(count_of(path.kind), 4u) << path.name;
        // Starts at the placed value and is sampled after each frame, so a dip below 3 is caught
        // even if the count climbs back later.
        u32 lowest = 4;
        for (int f = 0; f < path.frames; ++f) {
            path.act(p, f);
            frame();
            lowest = std::min(lowest, count_of(path.kind));
            // The actions write through p, so the loop has to stop as soon as the task has ended.
            if (!alive(update)) break;
        }
        EXPECT_EQ(!alive(update), path.gone) << path.name;
        EXPECT_EQ(count_of(path.kind), 3u) << path.name;
        EXPECT_EQ(lowest, 3u) << path.name << ": went below its start";
        EXPECT_EQ(path.kind == 14 ? g_enemy_count : g_enemy_count_b, 3u) << path.name << ": the other count moved";
    }
}

// Shot standing right way up or upside down, the beacon comes down on whichever end reaches the
// roof first: both ends land, and each landing lays it on its side.
TEST_F(RouteProps, AShotBeaconLandsOnEitherEndAndLiesOnItsSide) {
    // Collected over all starts and seeds: one fall lands on one end only, and the test asks that
    // both ends turn up somewhere among the twelve falls.
    bool landed_on[2] = {};
    // Angles have 65536 units to a turn: upright, half a turn over, and each of those tilted by a
    // further eighth.
    for (const u32 start : { 0x0000u, 0x8000u, 0x2000u, 0xA000u }) {
        for (u32 seed = 1; seed <= 3; ++seed) {
            task_free_all();
            task_start_tree(nullptr);
            target_slots_clear();
            g_enemy_count_b = 0;
            // Seeded before placing, so random draws made during set-up or the fall repeat for the
            // same seed.
            wqRandomize(seed);
            prop_record* p = place(14, 0);
            ASSERT_NE(p, nullptr);
            p->angles[0] = s32(start);
            shoot(p);
            for (int f = 0; f < 200 && p->state != 3; ++f) frame();
            ASSERT_EQ(p->state, 3) << std::hex << start << " seed " << seed << ": never lay down";
            // Only the low 16 bits count, since whole turns may have piled up while falling;
            // 0x4000 is a quarter turn, lying flat.
            EXPECT_EQ(u32(p->angles[0]) & 0xFFFFu, 0x4000u);
            EXPECT_FLOAT_EQ(p->scale[1], route_beacon_roof);
            ASSERT_TRUE(p->index == 1 || p->index == -1);
            // The index tells which end landed: 1 goes to entry 0 and -1 to entry 1.
            landed_on[p->index == 1 ? 0 : 1] = true;
            EXPECT_EQ(g_enemy_count_b, 0u);
            // Lying, its middle is half its length beside the pivot, at the roof's height.
            EXPECT_NEAR(p->position[1], route_beacon_roof, 1e-3f);
        }
    }
    EXPECT_TRUE(landed_on[0]) << "the +0.96 end never landed";
    EXPECT_TRUE(landed_on[1]) << "the -0.96 end never landed";
}

TEST_F(RouteProps, AnUnshotBeaconShowsItsWordThenGivesItUpAndEnds) {
    prop_record* p = place(14, 1, 2);
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->position[1], route_beacon_roof);
    EXPECT_EQ(p->byte_limit, 2);
    const auto shown = [&] { return (p->head.word_class & word_class_always_active) != 0; };
    // Each loop stops one frame short, so the single frame after it pins the exact moment: the
    // word appears in the 130th frame, the count and word go in the 229th, and the task ends in
    // the 450th.
    for (int f = 0; f < 129; ++f) frame();
    EXPECT_FALSE(shown());
    frame();
    EXPECT_TRUE(shown());
    for (int f = 130; f < 228; ++f) frame();
    EXPECT_EQ(g_enemy_count_b, 1u);
    frame();
    EXPECT_EQ(g_enemy_count_b, 0u);
    EXPECT_FALSE(shown());
    EXPECT_TRUE(p->head.word_class & word_class_word_off);
    for (int f = 229; f < 449; ++f) frame();
    EXPECT_TRUE(alive(prop_route_beacon_run));
    frame();
    EXPECT_FALSE(alive(prop_route_beacon_run));
    EXPECT_EQ(g_route_choice, 1);
}

TEST_F(RouteProps, AnUnshotSwingStopsCountingAfterItsFourthSwingGivesUpItsWordAndCountsOneSpawned) {
    prop_record* p = place(19, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->model, s16(route_hanging_model));
    EXPECT_EQ(g_enemy_count, 1u);
    bool shown_in_first_swing = false;
    s32 widest = 0;
    int f = 0;
    for (; f < 600 && p->state != 2; ++f) {
        frame();
        // counters[2] holds the finished swings, so zero in state 1 means the first swing is still
        // under way.
        if (p->counters[2] == 0 && p->state == 1 && (p->head.word_class & word_class_always_active)) shown_in_first_swing = true;
        widest = std::max(widest, std::abs(s32(p->head.angle_y)));
    }
    ASSERT_EQ(p->state, 2) << "still swinging";
    EXPECT_EQ(p->counters[2], 4);
    EXPECT_FALSE(shown_in_first_swing) << "the word shows from the second swing";
    // Its window has passed: the word goes rather than stay to be typed for nothing.
    EXPECT_FALSE(p->head.word_class & word_class_always_active);
    EXPECT_TRUE(p->head.word_class & word_class_word_off);
    EXPECT_EQ(g_enemy_count, 0u);
    EXPECT_EQ(g_spawned_count, 1u);
    // The swing must pass 1400 units but stay within 1536, about 8.4 degrees to either side.
    EXPECT_GT(widest, 1400);
    EXPECT_LE(widest, 1536);
    EXPECT_EQ(std::count(stage_test::g_cues.begin(), stage_test::g_cues.end(), route_voice_swing_gone), 1);
    // A shot now finds a swing that no longer waits for one.
    shoot(p);
    frame();
    // The late shot neither switches the route from its placed 0 nor adds a second spawn.
    EXPECT_EQ(g_route_choice, 0);
    EXPECT_EQ(g_spawned_count, 1u);
}

TEST_F(RouteProps, TheTargetReactsOnlyInAreaTwentyThree) {
    // Area 24 sits right beside the reacting area, so a test for "23 or later" would fail here.
    for (const u16 area : { u16(route_target_area), u16(3), u16(24) }) {
        task_free_all();
        task_start_tree(nullptr);
        target_slots_clear();
        g_enemy_count = 0;
        g_area = area;
        prop_record* p = place(25, 0);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(g_route_choice, 0);
        EXPECT_FLOAT_EQ(p->head.radius, 12.0f);
        shoot(p);
        frame();
        const bool reached = area == route_target_area;
        EXPECT_EQ(g_route_choice, reached ? 1 : 0) << area;
        EXPECT_EQ(g_enemy_count, reached ? 0u : 1u) << area;
        EXPECT_EQ((p->head.flags & prop_flag_kind_gone) != 0, reached) << area;
        // One frame has already run, so these 252 bring the total to 253, the last in which an
        // unreached target still counts.
        for (int f = 1; f < 253; ++f) frame();
        EXPECT_EQ(g_enemy_count, reached ? 0u : 1u) << area;
        frame();   // the 254th: an unreached target gives up
        EXPECT_EQ(g_enemy_count, 0u) << area;
        EXPECT_TRUE(p->head.word_class & word_class_word_off) << area;
    }
}

TEST_F(RouteProps, TheEventSwingRaisesFlagFourteenAndFollowsTheKeysOnFlagFive) {
    prop_record* p = place(56, 2);
    ASSERT_NE(p, nullptr);
    // Kind 56 is not counted as an enemy in either count.
    EXPECT_EQ(g_enemy_count + g_enemy_count_b, 0u);
    g_camera_path_frame = 200;
    frame();
    EXPECT_TRUE(p->head.word_class & word_class_always_active);
    g_camera_path_frame = 201;
    g_event_flags[route_event_flag_swing] = 1;
    frame();
    EXPECT_EQ(p->state, 1);
    // The frame that sees the flag already shows row 0, so five more frames reach row 5.
    EXPECT_EQ(s32(p->head.angle_y), route_swing_keys[0][1]);
    for (int f = 0; f < 5; ++f) frame();
    EXPECT_EQ(s32(p->head.angle_y), route_swing_keys[5][1]);
    shoot(p);
    frame();
    EXPECT_EQ(g_event_flags[route_event_flag_shot], 1);
    const f32 drop = p->base[0];
    // The frame that handles the shot raises the flag; the fall is measured over the next one.
    frame();
    EXPECT_LT(p->base[0], drop) << "the shot object falls";
    // With the 8 frames since the flag this makes 88, well past the 60 rows, so the index has to
    // stop at the last row.
    for (int f = 0; f < 80; ++f) frame();
    EXPECT_EQ(s32(p->head.angle_y), route_swing_keys[route_swing_key_count - 1][1]) << "held on the last row";
    EXPECT_TRUE(p->head.word_class & word_class_word_off);
}

// Kinds 19, 25 and 56 attach their word in their set-ups whatever the parameter; with a
// parameter the common step has attached it already, and it is not attached a second time.
TEST_F(RouteProps, AWordIsAttachedOnce) {
    // Replaces the fixture's scene, in which no word child is made, so that the children can be
    // counted.
    g_scene = scene_stage_play;
    for (const s32 kind : { 14, 19, 25, 56 }) {
        for (const s16 parameter : { s16(0), s16(3) }) {
            task_free_all();
            task_start_tree(nullptr);
            target_slots_clear();
            prop_record* p = place(kind, 0, parameter);
            ASSERT_NE(p, nullptr);
            u32 entries = 0;
            for (actor* a : g_target_table) entries += a == &p->head;
            u32 children = 0;
            for (task_header* c = prop_task(p)->first_child; c; c = c->next) ++children;
            // Only kind 14 without a parameter goes without a word.
            const bool word = kind != 14 || parameter != 0;
            EXPECT_EQ(entries, word ? 1u : 0u) << kind << " parameter " << parameter;
            EXPECT_EQ(children, word ? 1u : 0u) << kind << " parameter " << parameter;
            EXPECT_EQ(p->reward_kind, word ? parameter : 0) << kind;
        }
    }
}

TEST(RouteSwingKeys, TheRowsKeepTheirFixedPointsAndReach) {
    EXPECT_EQ(route_swing_key_count, 60u);
    const auto row = [](u32 i, s16 x, s16 y, s16 z) {
        EXPECT_EQ(route_swing_keys[i][0], x) << i;
        EXPECT_EQ(route_swing_keys[i][1], y) << i;
        EXPECT_EQ(route_swing_keys[i][2], z) << i;
    };
    row(0, 0, 0, 0);
    row(1, 55, 2989, 55);
    row(5, 762, 12387, 762);
    row(59, 0, 15645, 0);
    s16 lo = 0, hi = 0, ylo = 0, yhi = 0;
    // The x and z columns share one pair of limits and the yaw column has its own; the stored
    // limits must be the exact extremes, not just bounds.
    for (const auto& k : route_swing_keys) {
        lo = std::min({ lo, k[0], k[2] });
        hi = std::max({ hi, k[0], k[2] });
        ylo = std::min(ylo, k[1]);
        yhi = std::max(yhi, k[1]);
    }
    EXPECT_EQ(lo, route_swing_key_xz_min);
    EXPECT_EQ(hi, route_swing_key_xz_max);
    EXPECT_EQ(ylo, route_swing_key_yaw_min);
    EXPECT_EQ(yhi, route_swing_key_yaw_max);
}

} // namespace
