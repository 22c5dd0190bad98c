// Directional lights, light presets and point lights: the angle clamp of the script's form,
// directions from angles, what the scene set-up and the presets leave in the renderer's light
// slots, light turns, the point-light pool and the point-light task with its script commands.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "camera_slots.h"
#include "game_state.h"
#include "light_faders.h"
#include "light_script_fixture.h"
#include "matrix_transforms.h"
#include "point_lights.h"
#include "render_lights.h"
#include "render_recorder.h"
#include "render_states.h"
#include "scene_lights.h"
#include "task_tree.h"
#include "typing_records.h"

namespace {

using lights_test::ref;
namespace rr = render_recorder;

// Runs light angles, tints and switches through the light code and checks what ends up in the
// light records, the four renderer slots and the recorded draw-library calls. The fixture puts an
// identity view in camera slot 0, so view directions equal world directions unless a test turns
// the camera. Angles count 65536 to a full turn. The turn and point-light tests move time on with
// frame(), which runs the task tree, while the others call the light functions directly. Scene,
// area, player states and camera are globals, so they are saved before a test and put back after
// it.
class SceneLights : public lights_test::LightScript {
protected:
    // Order matters: the globals are saved before anything overwrites them, and the matrix stack
    // is set up before matrix_get copies its top into the camera slot. The recorded calls are
    // cleared last, so a test that compares the whole list sees only its own.
    void SetUp() override {
        LightScript::SetUp();
        saved_scene_ = g_scene;
        saved_area_ = g_area;
        saved_states_[0] = g_players[0].state;
        saved_states_[1] = g_players[1].state;
        for (WqDrawLight*& h : g_lights.handle) h = nullptr;
        matrix_init_stack(32);
        saved_camera_ = g_camera_index;
        std::memcpy(saved_view_, g_camera_slots[0].view, sizeof saved_view_);
        g_camera_index = 0;
        matrix_get(g_camera_slots[0].view);   // the displayed camera at the origin, facing -Z
        light_set_view();   // the identity: slot directions as given
        light_init_slots();
        render_reset_tint();
        rr::g.calls.clear();
    }
    // Undoes this class's changes first and leaves the base fixture's teardown for last, the
    // reverse of set-up.
    void TearDown() override {
        g_scene = saved_scene_;
        g_area = saved_area_;
        g_players[0].state = saved_states_[0];
        g_players[1].state = saved_states_[1];
        g_camera_index = saved_camera_;
        std::memcpy(g_camera_slots[0].view, saved_view_, sizeof saved_view_);
        LightScript::TearDown();
    }
    // Runs one pass of the tasks without the game update or the present step. Ended tasks are
    // freed straight away, so tasks() reads 0 right after the frame in which a task finishes.
    static void frame() { task_run_tree(task_get_root()); task_free_ended(); }
    // Walks only the root's first_pre list through next; tasks hanging below another task are not
    // counted.
    static u32 tasks() {
        u32 n = 0;
        for (const task_header* t = task_get_root()->first_pre; t; t = t->next) ++n;
        return n;
    }
    static std::vector<u32> switches() { return { g_lights.on[0], g_lights.on[1], g_lights.on[2], g_lights.on[3] }; }

    u32 saved_camera_ = 0;
    f32 saved_view_[16] = {};
    u32 saved_scene_ = 0;
    u16 saved_area_ = 0;
    s16 saved_states_[2] = {};
};

TEST_F(SceneLights, TheScriptsAngleFormKeepsXWithinAQuarterTurnOfLevel) {
    struct Case {
        s32 x, want;
    };
    // The allowed x angles are 0 to 8192 and 57343 to 65535, about 45 degrees either side of
    // level. Between them the value goes to one edge, split at half a turn: 32768 gives 8192,
    // 32769 gives 57343. Inputs outside 16 bits are not wrapped: -1 gives 0, not 65535.
    const Case cases[] = {
        { 0, 0 }, { 8192, 8192 }, { 8193, 8192 }, { 32767, 8192 }, { 32768, 8192 }, { 32769, 57343 },
        { 40000, 57343 }, { 57342, 57343 }, { 57343, 57343 }, { 57344, 57344 }, { 65535, 65535 },
        { 65536, 0 }, { -1, 0 }, { s32(0x80000000), 0 },
    };
    // Stage 0 with area 14 is one of the pairs that force light 1 to zero further down. Light 0
    // still gets the ordinary clamp here, so the exception belongs to g_light_state_b alone.
    g_stage = 0;
    g_area = 14;
    for (const Case& c : cases) {
        light_set_angles_clamped(&g_light_state, c.x, -70000);
        EXPECT_EQ(g_light_state.x_angle, c.want) << c.x;
        EXPECT_EQ(g_light_state.y_angle, -70000) << "y as given";
    }
    // Light 1 in two areas of the first stage faces straight ahead whatever it is given.
    for (u16 area : { 14, 16 }) {
        g_area = area;
        light_set_angles_clamped(&g_light_state_b, 4000, 4000);
        EXPECT_EQ(g_light_state_b.x_angle, 0) << area;
        EXPECT_EQ(g_light_state_b.y_angle, 0) << area;
    }
    // Area 15 lies between the two special areas and gets the ordinary clamp, 9000 to 8192; area
    // 14 in another stage keeps its angles too.
    g_area = 15;
    light_set_angles_clamped(&g_light_state_b, 9000, 4000);
    EXPECT_EQ(g_light_state_b.x_angle, 8192);
    g_stage = 1;
    g_area = 14;
    light_set_angles_clamped(&g_light_state_b, 4000, 4000);
    EXPECT_EQ(g_light_state_b.y_angle, 4000);
    // A null record must be accepted; the check is simply that the call returns.
    light_set_angles_clamped(nullptr, 1, 1);
    // The unclamped form stores what it is given, even beyond a full turn.
    light_set_angles(&g_light_state, 70000, -1);
    EXPECT_EQ(g_light_state.x_angle, 70000);
}

TEST_F(SceneLights, DirectionsFromAngles) {
    f32 world[3], view[3];
    light_compute_direction(0, 0, world, view);
    EXPECT_EQ(world[0], 0.0f);
    EXPECT_EQ(world[1], 0.0f);
    EXPECT_EQ(world[2], -1.0f);
    // A quarter turn about y lays the light along the x axis; the pitch alone sets its height.
    light_compute_direction(0, 16384, world, nullptr);
    // The absolute value leaves open which way along x a positive turn points.
    EXPECT_NEAR(std::fabs(world[0]), 1.0f, 1e-6f);
    EXPECT_NEAR(world[1], 0.0f, 1e-6f);
    EXPECT_NEAR(world[2], 0.0f, 1e-6f);
    light_compute_direction(8192, 0, world, nullptr);
    // 8192 is 45 degrees, so height and forward part are both the square root of a half, about
    // 0.7071.
    EXPECT_NEAR(std::fabs(world[1]), std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(world[2], -std::sqrt(0.5f), 1e-6f);
    f32 other[3];
    // Same pitch, different turn about y: the height must match exactly, because the y turn moves
    // only x and z.
    light_compute_direction(8192, 20000, other, nullptr);
    EXPECT_EQ(other[1], world[1]);
    EXPECT_EQ(matrix_depth(), 0u) << "the stack is left as it was";

    light_set_angles(&g_light_state, 8192, 0);
    // The record's own update must give the same result as the direct call with pitch 8192.
    light_update_direction(&g_light_state);
    EXPECT_EQ(g_light_state.world_direction[1], world[1]);
}

TEST_F(SceneLights, TheViewDirectionIsTurnedByTheDisplayedCamerasView) {
    // A camera turned a quarter turn about y sees a light facing -Z along its x axis.
    matrix_identity();
    matrix_rotate_y(16384);
    matrix_get(g_camera_slots[0].view);
    // Resets the stack's top after the turned view has been copied out, so that the camera slot is
    // the only place the turn can come from.
    matrix_identity();
    f32 turned[3], world[3], view[3];
    // The world direction of a light at yaw 16384 serves as the expected view direction of an
    // unturned light seen by the turned camera.
    light_compute_direction(0, 16384, turned, nullptr);
    light_compute_direction(0, 0, world, view);
    EXPECT_EQ(world[2], -1.0f);
    for (u32 i = 0; i < 3; ++i) EXPECT_NEAR(view[i], turned[i], 1e-6f) << i;
    // The camera on screen is the one that counts.
    g_camera_index = 1;
    std::memcpy(g_camera_slots[1].view, g_camera_slots[0].view, sizeof g_camera_slots[1].view);
    g_camera_slots[0].view[0] = 5.0f;
    // Either output may be left null; here only the view direction is asked for.
    light_compute_direction(0, 0, nullptr, view);
    for (u32 i = 0; i < 3; ++i) EXPECT_NEAR(view[i], turned[i], 1e-6f) << i;
}

TEST_F(SceneLights, TheSceneSetUpLightsSlotZeroFromLightZeroAndHandsTheSlotsOver) {
    g_light_state.tint_red = 0.5f;
    g_light_state.tint_green = 0.25f;
    g_light_state.tint_blue = 0.75f;
    g_light_state.tint_alpha = 0.9f;
    light_set_angles(&g_light_state_b, 0, 16384);
    // Every switch, the point mode and one slot colour start out wrong, so the checks below show
    // that the set-up resets them.
    for (u32 i = 0; i < 4; ++i) light_set_slot_switch(i, 1);
    light_set_point_mode(1);
    g_lights.slot[2].colour[1] = 0.0f;
    light_apply_scene_lights();
    EXPECT_EQ(switches(), (std::vector<u32>{ 1, 0, 0, 0 }));
    EXPECT_EQ(g_lights.point_mode, 0u);
    EXPECT_EQ(g_lights.slot[2].colour[1], 1.0f);
    EXPECT_NEAR(std::fabs(g_lights.slot[1].direction[0]), 1.0f, 1e-6f) << "light 1's direction, though off";
    EXPECT_EQ(g_render.tint[1], 0.25f);
    EXPECT_EQ(g_lights.ambient[0], 0.7f) << "ambient at the tint alpha, clamped";
    // Slots 1 to 3 are switched off first, slot 0 is filled before it is switched on, and the
    // update closes the list. Slot 0's colour goes over as plain white; the scene's tint goes to
    // g_render.tint instead.
    const std::vector<std::string> want = {
        "switch(L1,0)", "switch(L2,0)", "switch(L3,0)", "light_colour(L0,1,1,1)", "light_position(L0,0,0,0)",
        "light_direction(L0,0,0,-1)", "switch(L0,1)", "update_light()",
    };
    EXPECT_EQ(rr::g.calls, want);
}

TEST_F(SceneLights, PresetsSwitchBetweenTheLightsWithoutTouchingTheDrawLibrary) {
    g_light_state.tint_red = 0.5f;
    g_light_state_b.tint_red = 0.25f;
    g_light_state_b.tint_alpha = 0.4f;
    light_set_angles(&g_light_state_b, 0, 16384);
    light_apply_scene_light1();
    EXPECT_EQ(switches(), (std::vector<u32>{ 0, 1, 0, 0 }));
    EXPECT_EQ(g_render.tint[0], 0.25f);
    EXPECT_EQ(g_render.tint[3], 0.4f);
    EXPECT_NEAR(std::fabs(g_light_state_b.world_direction[0]), 1.0f, 1e-6f) << "recomputed from its angles";
    EXPECT_EQ(g_lights.slot[1].direction[0], g_light_state_b.view_direction[0]);
    light_apply_scene_light0();
    EXPECT_EQ(switches(), (std::vector<u32>{ 1, 0, 0, 0 }));
    EXPECT_EQ(g_render.tint[0], 0.5f);
    EXPECT_EQ(g_render.tint[3], 0.7f);

    // Copies taken after both presets have run, so the comparison below covers the custom preset
    // alone.
    const light_params a = g_light_state, b = g_light_state_b;
    // The first argument ends up in tint[3], the last three in tint[0] to tint[2]. Yaw -16384 is
    // opposite to light 1's 16384, hence the negated x expected below.
    light_apply_custom(0.3f, 0, -16384, 0.1f, 0.2f, 0.3f);
    EXPECT_EQ(switches(), (std::vector<u32>{ 0, 1, 0, 0 }));
    EXPECT_EQ(g_render.tint[2], 0.3f);
    EXPECT_EQ(g_render.tint[3], 0.3f);
    EXPECT_NEAR(g_lights.slot[1].direction[0], -g_light_state_b.world_direction[0], 1e-6f) << "the other way round";
    EXPECT_EQ(std::memcmp(&a, &g_light_state, sizeof a), 0) << "no record changes";
    EXPECT_EQ(std::memcmp(&b, &g_light_state_b, sizeof b), 0);
    light_restore_scene_tint();
    EXPECT_EQ(g_render.tint[0], 0.5f);
    EXPECT_TRUE(rr::g.calls.empty()) << "the hand-over waits for the next apply or draw";

    // Each ambient channel is held between 0.2 and 0.7: 0.1 rises to 0.2, 0.5 stays, 0.9 drops to
    // 0.7. The leading 1.0 reaches none of the three.
    light_set_ambient4(1.0f, 0.1f, 0.5f, 0.9f);
    EXPECT_EQ(g_lights.ambient[0], 0.2f);
    EXPECT_EQ(g_lights.ambient[1], 0.5f);
    EXPECT_EQ(g_lights.ambient[2], 0.7f);
    g_light_state.tint_alpha = 0.45f;
    light_set_ambient_from_scene();
    for (u32 i = 0; i < 3; ++i) EXPECT_EQ(g_lights.ambient[i], 0.45f) << i;
}

TEST_F(SceneLights, ATurnBlendsLightZerosAnglesAndEndsOnItsTarget) {
    light_set_angles(&g_light_state, 0, 0);
    light_start_turn(0, 16384, 4);
    ASSERT_EQ(tasks(), 1u);
    // A turn of 16384 over 4 frames moves 4096 a frame. These steps may be off by one unit; the
    // fourth frame must hit the target exactly and end the task.
    const s32 want[3] = { 4096, 8192, 12288 };
    for (s32 w : want) {
        frame();
        EXPECT_NEAR(g_light_state.y_angle, w, 1);
        EXPECT_EQ(g_light_state.x_angle, 0);
    }
    frame();
    EXPECT_EQ(g_light_state.y_angle, 16384);
    EXPECT_EQ(tasks(), 0u);

    // One frame: the target as given on the first update, not brought into 16 bits.
    light_start_turn(70000, -3, 1);
    frame();
    EXPECT_EQ(g_light_state.x_angle, 70000);
    EXPECT_EQ(g_light_state.y_angle, -3);
    EXPECT_EQ(tasks(), 0u);

    // No frames to turn over: the angles change at once and no task is left running.
    for (s32 frames : { 0, -5 }) {
        // Adding the frame count gives each pass its own target, 200 then 195, so the second
        // cannot succeed on the first one's leftover angle.
        light_start_turn(100, 200 + frames, frames);
        EXPECT_EQ(tasks(), 0u) << frames;
        EXPECT_EQ(g_light_state.y_angle, 200 + frames);
    }
}

TEST_F(SceneLights, ThePointLightPoolLendsRecordsThreeToFifteen) {
    light_create_point_task();
    std::vector<u32> got;
    // Records are lent lowest first, and 0 means none is free.
    for (u32 i = 0; i < 13; ++i) got.push_back(light_alloc_point());
    for (u32 i = 0; i < 13; ++i) EXPECT_EQ(got[i], i + 3);
    EXPECT_EQ(light_alloc_point(), 0u) << "all thirteen lent";
    // Only 7 is a lent record. Freeing 16 or 0xFFFFFFFF must change nothing, which the next two
    // requests prove by returning 7 and then 0.
    light_free_point(7);
    light_free_point(16);
    light_free_point(0xFFFFFFFFu);
    EXPECT_EQ(light_alloc_point(), 7u);
    EXPECT_EQ(light_alloc_point(), 0u);
    light_free_point(3);
    light_free_point(15);
    EXPECT_EQ(light_alloc_point(), 3u);
    EXPECT_EQ(light_alloc_point(), 15u);
    // Creating the task again resets the pool while all thirteen records are still lent.
    light_create_point_task();
    EXPECT_EQ(light_alloc_point(), 3u) << "a new stage's task gives every record back";
    EXPECT_EQ(g_point_lights[9].slot, 9);
}

TEST_F(SceneLights, ThePointLightTaskLightsPlayingPlayersFromSlotsTwoAndThree) {
    g_scene = scene_stage_play;
    g_players[0].state = 5;
    g_players[1].state = 3;
    // Three floats for ref() to point at, then four commands of 2, 2, 4 and 2 words; each step()
    // below returns the length of the command it ran. Commands 20 and 21 keep the low byte of
    // their argument: 0x102 gives 2, and 0x200 gives 0, which is off.
    load({ 0.1f, 0.3f, 0.6f }, { 20, 0x102, 21, 0x200, 22, ref(0), ref(1), ref(2), 21, 1 });
    light_create_point_task();
    EXPECT_EQ(tasks(), 1u);
    EXPECT_EQ(g_point_light_ambient[1], 0.5f);
    // All slots start on, so the first frame shows the idle task leaving them alone and later
    // frames show it clearing them.
    for (u32 i = 0; i < 4; ++i) light_set_slot_switch(i, 1);
    frame();
    EXPECT_EQ(switches(), (std::vector<u32>{ 1, 1, 1, 1 })) << "nothing while the point lights are off";

    EXPECT_EQ(step(), 2u);
    EXPECT_EQ(g_point_lights_on, 2u) << "the low byte";
    EXPECT_EQ(step(), 2u);
    EXPECT_EQ(g_player_lights_on, 0u);
    EXPECT_EQ(step(), 4u);
    frame();
    EXPECT_EQ(switches(), (std::vector<u32>{ 0, 0, 0, 0 })) << "players' lights not allowed";
    EXPECT_EQ(g_lights.point_mode, 1u);
    // The script's ambient of 0.1, 0.3, 0.6 passes through the same limits, so only the first
    // value changes.
    EXPECT_EQ(g_lights.ambient[0], 0.2f);
    EXPECT_EQ(g_lights.ambient[1], 0.3f);
    EXPECT_EQ(g_lights.ambient[2], 0.6f);

    EXPECT_EQ(step(), 2u);
    frame();
    EXPECT_EQ(switches(), (std::vector<u32>{ 0, 0, 1, 0 })) << "only the playing player";
    // Record 1 serves the first player and lights slot 2.
    EXPECT_EQ(g_point_lights[1].slot, 2);
    for (u32 i = 0; i < 3; ++i) EXPECT_EQ(g_lights.slot[2].colour[i], 0.25f) << i;
    EXPECT_EQ(g_lights.slot[2].direction[2], -1.0f);
    EXPECT_EQ(g_lights.slot[2].type, 0u) << "type 2 keeps the slot on with type word 0";

    // The second player's state is still 3, which kept slot 3 dark in stage play; in demo play it
    // is lit all the same.
    g_scene = scene_demo_play;
    frame();
    EXPECT_EQ(switches(), (std::vector<u32>{ 0, 0, 1, 1 })) << "demo play lights both";
    EXPECT_TRUE(rr::g.calls.empty()) << "the draws queued after the task carry the slots";
}

}  // namespace
