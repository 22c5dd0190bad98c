// The path-driven set pieces (object type 0x26): the dispatcher and its inert variants, the end
// on event flag 224, the cars (parking, steering, the wreck's fire, the second car's facing and
// shadow, the windscreen), the carrier and its rider reference, the path model, the elevator's
// floors and the tower pieces. Poses come from marked paths (path_rig_fixture.h).
#include "path_rig_fixture.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "frame_mark_table.h"
#include "path_rigs.h"
#include "stage_view_camera.h"

using namespace stage_test;

namespace {

// Drives one set piece at a time and reads back what it did. A test spawns an actor, sets the
// camera path id, the path frame and the event flags by hand, then calls frame(), which clears the
// draw record, runs the task tree once and frees the tasks that ended. Checks then read the
// actor's pose, its update function and the draws of that last frame. Restarting the tree empties
// tasks, path bank and resource queue but leaves the camera, mode and flag globals as they are, so
// looping tests set or clear those themselves.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

class SetPieces : public MarkedPaths {
protected:
    // Only prepares the actor: set_piece_create first runs in the next frame(). A test can
    // therefore still change the actor or the globals between the spawn and its first update.
    actor* spawn(u16 variant) {
        actor* a = make_actor();
        a->spawn_param = variant;
        // The actor holds a pointer into the fixture, so mesh_ has to outlive it; TearDown frees
        // the tasks while the fixture still exists.
        a->spawn_data = reinterpret_cast<const u8*>(&mesh_);
        a->spawn_data_size = sizeof mesh_;
        a->task.update = set_piece_create;
        return a;
    }
    // The last frame at which a path is sampled. Since a marked path has y = frame, this is also
    // the highest y a pose can take from it.
    static f32 end_of(u32 path) { return f32(frame_mark_table[path]); }
    // The yaw (radians) of the draw's rotation relative to the base draw's, about y.
    static f32 turn_between(const draw& base, const draw& d) {
        // Row vectors: d = local * base, so local = d * base^T.
        f32 l00 = 0.0f, l02 = 0.0f;
        // Only the first row of local is needed: its x element is row 0 of d dotted with row 0 of
        // base, its z element the same with row 2 (elements 8 to 10). A turn about y leaves cosine
        // and sine there, and atan2 keeps the sign.
        for (u32 k = 0; k < 3; ++k) {
            l00 += d.matrix[k] * base.matrix[k];
            l02 += d.matrix[k] * base.matrix[8 + k];
        }
        return std::atan2(l02, l00);
    }
    // The carrier test reads this value back as the actor's mesh_id.
    u32 mesh_ = 17;
};

TEST_F(SetPieces, EachVariantInstallsItsBehaviourAndRunsItInTheFirstFrame) {
    struct Case { u16 variant; u32 mode; task_update_fn update; };
    const Case cases[] = {
        { 0, 0, burning_car_run },  { 1, 0, player_car_run }, { 1, 7, player_car_alt_run },
        { 2, 0, carrier_on_path_run }, { 3, 0, path_model_run }, { 4, 0, second_car_run },
        { 5, 0, elevator_run },     { 6, 0, tower_piece_run }, { 7, 0, tower_piece_run },
    };
    for (const Case& c : cases) {
        // A fresh tree for each case keeps the windscreen count below from including a task left
        // by the case before.
        restart_tree();
        g_game_mode = c.mode;
        actor* a = spawn(c.variant);
        // One frame has to do both: swap the update function and run the new behaviour, or nothing
        // would be drawn yet.
        frame();
        EXPECT_EQ(a->task.update, c.update) << c.variant << "/" << c.mode;
        EXPECT_FALSE(g_draws.empty()) << c.variant << "/" << c.mode;
        EXPECT_EQ(tasks_with(car_windscreen_run), c.variant == 4 ? 1u : 0u) << c.variant;
    }
}

TEST_F(SetPieces, AVariantAbove7StaysInertForTheWholeStage) {
    // The first number past the valid variants and the largest a u16 holds.
    for (u16 variant : { u16(8), u16(0xFFFF) }) {
        restart_tree();
        actor* a = spawn(variant);
        const u32 serial = a->task.serial;
        for (u32 f = 0; f < 5; ++f, g_camera_path_frame += 100) {
            frame();
            EXPECT_TRUE(g_draws.empty()) << variant;
        }
        // An inert variant does not listen to the end flag either: the actor stays alive and keeps
        // set_piece_create as its update.
        g_event_flags[set_piece_end_flag] = 1;
        frame();
        ASSERT_TRUE(alive(a, serial)) << variant;
        EXPECT_EQ(a->task.update, set_piece_create);
        const std::string trace = wqtest::TraceLog::take();
        EXPECT_NE(trace.find("variant " + std::to_string(variant) + " has no behaviour"), std::string::npos) << trace;
        // First and last match at the same place means one match. Both searches would also agree
        // on finding nothing, which is why the check before it has to come first.
        EXPECT_EQ(trace.find("has no behaviour"), trace.rfind("has no behaviour")) << "traced once";
        g_event_flags[set_piece_end_flag] = 0;
    }
}

TEST_F(SetPieces, EveryVariantEndsOnFlag224WithWhatItHolds) {
    for (u32 mode : { 0u, 7u }) {
        for (u16 variant = 0; variant < set_piece_variant_count; ++variant) {
            restart_tree();
            g_game_mode = mode;
            actor* a = spawn(variant);
            const u32 serial = a->task.serial;
            // The first frame installs the behaviour and the second runs it from its installed
            // state, so the end flag meets a piece that is already going.
            frame();
            frame();
            ASSERT_TRUE(alive(a, serial)) << variant;
            if (variant == 2) {
                EXPECT_EQ(actor_ref_get(g_rider_carrier), a);
            }
            g_event_flags[set_piece_end_flag] = 1;
            frame();
            // The serial is compared as well as the task's address, so another task in the same
            // place would not pass for this one.
            EXPECT_FALSE(alive(a, serial)) << variant << "/" << mode;
            EXPECT_EQ(tasks_with(car_windscreen_run), 0u) << variant;
            EXPECT_EQ(actor_ref_get(g_rider_carrier), nullptr) << variant;
            std::set<u32> unloads;
            // Walks the queue until res_queue_job returns null and gathers the arguments of the
            // unload jobs. A set makes the order of the jobs irrelevant. The tree restart emptied
            // the queue, so what is found comes from this variant.
            for (u32 i = 0; const res_job* job = res_queue_job(i); ++i)
                if (job->type == 2) unloads.insert(job->argument);
            // Only variant 1 in mode 7 leaves unloads behind; any other pairing has to end with
            // none queued.
            EXPECT_EQ(unloads, (mode == 7 && variant == 1 ? std::set<u32>{ 45, 46, 47, 48, 7090 } : std::set<u32>{}))
                << variant << "/" << mode;
            g_event_flags[set_piece_end_flag] = 0;
        }
    }
}

TEST_F(SetPieces, ThePlayerCarDrivesItsPathsAndParksOn49AfterFrame349) {
    actor* a = spawn(1);
    g_camera_path_id = 48;
    // Frame 400 lies beyond the end of path 287, so y has to stop at the end mark instead of
    // following the camera.
    g_camera_path_frame = 400;
    frame();
    EXPECT_FLOAT_EQ(a->pos[0], 287.0f);
    EXPECT_NEAR(a->pos[1], end_of(287), 0.01f) << "held at the path's end frame";
    EXPECT_TRUE(draws_of(5673).empty()) << "no glass on path 48";

    g_camera_path_id = 49;
    f32 parked_y = 0.0f;
    s32 spin = 0;
    for (g_camera_path_frame = 250; g_camera_path_frame <= 360; ++g_camera_path_frame) {
        const s32 spin_before = set_piece_wheel_spin(*a);
        frame();
        const bool moving = g_camera_path_frame <= car_park_frame;
        // The dust model follows the global frame counter, not the path frame. The fixture's
        // frame() does not advance that counter.
        const u32 dust = car_dust_first + g_frame_count % car_dust_frames;
        EXPECT_EQ(draws_of(dust).size(), moving ? 4u : 0u) << g_camera_path_frame;
        EXPECT_EQ(draws_of(5673).size(), 1u);
        if (moving) {
            EXPECT_FLOAT_EQ(a->pos[0], 288.0f);
            EXPECT_NEAR(a->pos[1], std::min(f32(g_camera_path_frame), end_of(288)), 0.01f);
            // 65536 units make a full turn, so 8192 a frame turns the wheel once in eight frames.
            // The sum is done unsigned because a signed overflow would be undefined.
            EXPECT_EQ(set_piece_wheel_spin(*a), s32(u32(spin_before) + 8192u));
            // Overwritten on each moving frame, so after frame 349 these hold the last driven pose
            // and spin, which the parked frames must match exactly.
            parked_y = a->pos[1];
            spin = set_piece_wheel_spin(*a);
        } else {
            EXPECT_EQ(a->pos[1], parked_y) << "the pose is kept";
            EXPECT_EQ(set_piece_wheel_spin(*a), spin) << "the tyres stop";
        }
    }
    // The car is still parked on path 49, where it was drawn a frame ago, so the empty record is
    // due to the flag alone.
    g_stage_flags = car_stage_flag_hidden;
    frame();
    EXPECT_TRUE(g_draws.empty());
}

TEST_F(SetPieces, OnPath50TheCarStandsAndSteersAndOnlyTwoPlayersTurnTheRightWheel) {
    struct Case { s16 players; s32 frame; s32 steer; };
    // Frame 10 expects 110 - 16384 = -16274 and frame 70 expects 150 - 16384 = -16234: 40 more for
    // 60 frames, so the steering does not simply grow with the frame. The last case differs from
    // the first in the player count only.
    const Case cases[] = { { 1, 10, 110 - 16384 }, { 1, 70, 150 - 16384 }, { 2, 10, 110 - 16384 } };
    for (const Case& c : cases) {
        restart_tree();
        g_player_count = c.players;
        actor* a = spawn(1);
        g_camera_path_id = 50;
        g_camera_path_frame = c.frame;
        frame();
        EXPECT_FLOAT_EQ(a->pos[0], 288.0f);
        EXPECT_NEAR(a->pos[1], 350.0f, 0.01f) << "path 288 at frame 350";
        EXPECT_EQ(set_piece_steering(*a), c.steer) << c.frame;
        const s32 spin = set_piece_wheel_spin(*a);
        // Runs again with the camera frame unchanged; a driving car would have added to its wheel
        // spin here.
        frame();
        EXPECT_EQ(set_piece_wheel_spin(*a), spin) << "standing";
        const auto body = draws_of(5668), left = draws_of(5671), right = draws_of(5669);
        ASSERT_EQ(body.size(), 1u);
        ASSERT_EQ(left.size(), 1u);
        ASSERT_EQ(right.size(), 1u);
        // Turns 65536ths of a circle into radians: -16274 becomes about -1.560.
        const f32 steer = f32(c.steer) * 6.2831853f / 65536.0f;
        // Only the size is compared, since turn_between may count the angle in the opposite sense
        // to the steering value.
        EXPECT_NEAR(std::fabs(turn_between(body[0], left[0])), std::fabs(steer), 1e-3f);
        if (c.players == 1) {
            EXPECT_NEAR(turn_between(body[0], right[0]), 0.0f, 1e-3f) << "the right wheel does not steer";
        } else {
            // With two players the right wheel turns as far as the left but the other way.
            EXPECT_NEAR(turn_between(body[0], right[0]), -turn_between(body[0], left[0]), 1e-3f);
        }
    }
}

TEST_F(SetPieces, TheWreckShowsItsFirstFireOnceThenLoopsAndRestoresTheDepthState) {
    actor* a = spawn(0);
    std::vector<u32> fire;
    for (u32 f = 0; f < 85; ++f) {
        frame();
        // Collects from both flipbooks, 40 model numbers each, in the order drawn. 85 entries over
        // 85 frames leave room for just one fire model a frame.
        for (const draw& d : g_draws)
            if ((d.model >= 5283 && d.model <= 5322) || (d.model >= 7652 && d.model <= 7691)) fire.push_back(d.model);
        // Both overrides must read -1 again after each frame, or the fire's depth settings would
        // carry over to later draws.
        EXPECT_EQ(g_render.override_value[render_override_slot_depth_func], -1);
        EXPECT_EQ(g_render.override_value[render_override_slot_depth_write], -1);
    }
    ASSERT_EQ(fire.size(), 85u);
    // The first book starts at its second model: entries 0 to 38 are 5284 to 5322, and 5283 is not
    // expected at all.
    for (u32 i = 0; i < 39; ++i) EXPECT_EQ(fire[i], 5284u + i) << i;
    // Entry 39 gives (39 + 1) % 40 = 0, so model 7652 starts the loop; entry 78 shows 7691 and
    // entry 79 is back at 7652.
    for (u32 i = 39; i < 85; ++i) EXPECT_EQ(fire[i], 7652u + (i + 1) % 40) << i;
    // The wreck stands at a fixed place: marked paths have whole ids as x, so this value cannot be
    // a sample.
    EXPECT_FLOAT_EQ(a->pos[0], -64.0473f);
    EXPECT_EQ(a->pos[2], 137.4805f);
    const auto body = draws_of(5668);
    ASSERT_EQ(body.size(), 1u);
    EXPECT_FLOAT_EQ(body[0].matrix[12], -64.0473f);
    EXPECT_TRUE(draws_of(2255).empty()) << "the wreck has no seat";
}

TEST_F(SetPieces, TheSecondCarFacesTheCameraOnlyOnTheListedFrames) {
    actor* a = spawn(4);
    // Facing means the camera's yaw plus half a turn: 1000 + 32768 = 33768, the yaw expected
    // below.
    g_camera_slots[0].pose.angle[1] = 1000;
    g_camera_path_id = 224;
    struct Step { s32 frame; s32 faces; };
    // 100 on, 200 off; 200 is skipped by a late camera, so the car goes on facing it.
    const Step steps[] = { { 99, 0 }, { 100, 1 }, { 150, 1 }, { 199, 1 }, { 201, 1 }, { 260, 1 } };
    for (const Step& s : steps) {
        g_camera_path_frame = s.frame;
        frame();
        EXPECT_EQ(set_piece_faces_camera(*a), s.faces) << s.frame;
        // While not facing, the yaw is the path's own, frame + 0.5 truncated to the frame and held
        // at the end of path 413.
        const s32 sample_yaw = std::min(s.frame, frame_mark_table[413]);
        EXPECT_EQ(a->angle_y, s.faces ? 33768u : u32(sample_yaw)) << s.frame;
    }
    // The car arrives still facing, because path 224 left the state on; the exact frame 230 has to
    // turn it off.
    g_camera_path_id = 225;
    for (s32 f : { 229, 230, 231 }) {
        g_camera_path_frame = f;
        frame();
    }
    EXPECT_EQ(set_piece_faces_camera(*a), 0) << "off at 230 on path 225";
}

TEST_F(SetPieces, TheSecondCarsShadowLiesOnTheGroundOnlyWhereItIsGrounded) {
    // A height no marked path gives, so a shadow on the ground cannot be mistaken for one at the
    // car's own y.
    g_ground_height = -7.0f;
    actor* a = spawn(4);
    struct Case { u32 path_id; bool grounded; };
    // The order counts: 228 comes straight after 224 so that the pose it keeps is the one from
    // path 413.
    for (const Case& c : { Case{ 222, true }, Case{ 223, true }, Case{ 224, false }, Case{ 228, true } }) {
        g_camera_path_id = c.path_id;
        g_camera_path_frame = 40;
        frame();
        const auto shadow = draws_of(second_car_shadow_model);
        ASSERT_EQ(shadow.size(), 1u) << c.path_id;
        EXPECT_FLOAT_EQ(shadow[0].matrix[13], c.grounded ? -7.0f : a->pos[1]) << c.path_id;
        EXPECT_EQ(draws_of(2302).size(), 1u);
        EXPECT_EQ(draws_of(5369).size(), 1u);
    }
    EXPECT_FLOAT_EQ(a->pos[0], 413.0f) << "228 keeps the pose of 224";
    g_camera_path_id = 222;
    frame();
    // Path 222 uses a fixed pose, recognisable by an x that is not a whole path id.
    EXPECT_FLOAT_EQ(a->pos[0], 528.4f);
    EXPECT_EQ(a->angle_y, 41325u);
    // The fixture's TearDown does not put the ground height back, so it is done here.
    g_ground_height = 0.0f;
}

TEST_F(SetPieces, TheWindscreenBreaksOnFlag13AndItsPiecesFlyFor60Frames) {
    spawn(4);
    g_camera_path_id = 222;
    frame();
    frame();
    auto intact = draws_of(windscreen_intact_model);
    ASSERT_EQ(intact.size(), 1u);
    EXPECT_EQ(intact[0].layer, windscreen_layer);
    // The windscreen draws in a layer of its own; without the reset, later models would land in it
    // too.
    EXPECT_EQ(g_render.model_layer, car_layer_default) << "the layer goes back";
    g_event_flags[windscreen_break_flag] = 1;
    std::vector<f32> first_piece_y;
    for (u32 f = 0; f < 65; ++f) {
        frame();
        EXPECT_TRUE(draws_of(windscreen_intact_model).empty());
        EXPECT_EQ(draws_of(windscreen_broken_model).size(), 1u);
        u32 pieces = 0;
        // Each comparison adds 0 or 1, which counts the draws within the range of piece models.
        for (const draw& d : g_draws) pieces += d.model >= windscreen_piece_first && d.model < windscreen_piece_first + windscreen_piece_count;
        EXPECT_EQ(pieces, f < 60 ? windscreen_piece_count : 0u) << f;
        if (f < 60) first_piece_y.push_back(draws_of(windscreen_piece_first)[0].matrix[13]);
    }
    // Up at first, then down: the pieces fall.
    EXPECT_GT(first_piece_y[5], first_piece_y[0]);
    EXPECT_LT(first_piece_y[59], first_piece_y[20]);
    // Clearing the flag must not mend the glass: breaking is a one-way change of state.
    g_event_flags[windscreen_break_flag] = 0;
    frame();
    EXPECT_EQ(draws_of(windscreen_broken_model).size(), 1u) << "it breaks once";
}

TEST_F(SetPieces, TheCarrierFollowsItsPathsRaisedBy2AndFacesTheCameraOnItsFrames) {
    actor* a = spawn(2);
    struct Case { u32 path_id; u32 path; };
    // Pairs of camera path and followed path. 274 and 276 share path 443, and 276 comes last so
    // that the unknown id 99 has that pose to keep.
    for (const Case& c : { Case{ 140, 376 }, Case{ 151, 383 }, Case{ 274, 443 }, Case{ 276, 443 } }) {
        g_camera_path_id = c.path_id;
        g_camera_path_frame = 120;
        frame();
        EXPECT_FLOAT_EQ(a->pos[0], f32(c.path)) << c.path_id;
        EXPECT_NEAR(a->pos[1], std::min(120.0f, end_of(c.path)) + 2.0f, 0.01f) << c.path_id;
    }
    g_camera_path_id = 99;
    g_camera_path_frame = 10;
    frame();
    EXPECT_FLOAT_EQ(a->pos[0], 443.0f) << "another id keeps the pose";
    EXPECT_EQ(a->mesh_id, 17);
    // Three flag bits, 0x40, 0x10 and 0x01, must be set; the others are left open.
    EXPECT_EQ(a->flags & 0x51u, 0x51u);
    EXPECT_EQ(draws_of(carrier_model).size(), 1u);

    g_camera_slots[0].pose.angle[1] = 2000;
    g_camera_path_id = 149;
    // The state carries over from step to step, and the carrier sees only the listed frames, not
    // those between them. When it faces, its yaw is 2000 + 32768 = 34768.
    const std::pair<s32, s32> steps[] = { { 199, 0 }, { 200, 1 }, { 339, 1 }, { 341, 1 }, { 475, 1 }, { 590, 0 } };
    for (const auto& [f, faces] : steps) {
        g_camera_path_frame = f;
        frame();
        EXPECT_EQ(set_piece_faces_camera(*a), faces) << f;
        if (faces) {
            EXPECT_EQ(a->angle_y, 34768u) << f;
        }
    }
}

TEST_F(SetPieces, RidersFollowOnlyTheLastCarrierAndLoseItAtItsEnd) {
    actor* first = spawn(2);
    frame();
    EXPECT_EQ(actor_ref_get(g_rider_carrier), first);
    actor* second = spawn(2);
    const u32 serial = second->task.serial;
    frame();
    // Both carriers ran in this frame, and the newer one holds the reference afterwards.
    EXPECT_EQ(actor_ref_get(g_rider_carrier), second);
    g_event_flags[set_piece_end_flag] = 1;
    frame();
    EXPECT_FALSE(alive(second, serial));
    EXPECT_EQ(actor_ref_get(g_rider_carrier), nullptr);
    // A stale reference would also read as null through actor_ref_get, so the stored pointer
    // itself is checked.
    EXPECT_EQ(g_rider_carrier.task, nullptr) << "cleared, not left to the serial";

    restart_tree();
    // The flag has to be down before the next frame, or the carrier could end because of it and
    // not because of its data.
    g_event_flags[set_piece_end_flag] = 0;
    actor* bad = spawn(2);
    // One byte short of the u32 the spawn data should hold. The carrier must end in its first
    // frame without publishing itself.
    bad->spawn_data_size = 3;
    const u32 bad_serial = bad->task.serial;
    frame();
    EXPECT_FALSE(alive(bad, bad_serial));
    EXPECT_EQ(actor_ref_get(g_rider_carrier), nullptr);
    EXPECT_NE(wqtest::TraceLog::take().find("not whole"), std::string::npos);
}

TEST_F(SetPieces, ThePathModelWaitsAtItsStartThenFollowsItsTwoPaths) {
    actor* a = spawn(3);
    struct Case { u32 path_id; s32 frame; f32 x, y; };
    // One actor goes through the cases in order. Path 194 after 193 must bring it back to the
    // start of path 405, and so must an unrelated id such as 20; it does not keep its last pose.
    const Case cases[] = {
        { 190, 80, 405, 0 }, { 192, 80, 405, 80 }, { 193, 90, 406, 90 }, { 194, 50, 405, 0 }, { 20, 70, 405, 0 },
    };
    for (const Case& c : cases) {
        g_camera_path_id = c.path_id;
        g_camera_path_frame = c.frame;
        frame();
        EXPECT_FLOAT_EQ(a->pos[0], c.x) << c.path_id;
        EXPECT_NEAR(a->pos[1], c.y, 0.01f) << c.path_id;
        EXPECT_EQ(draws_of(path_model_model).size(), 1u);
    }
}

// The upper limit of 99 matters because the panels turn the tens and the units into model offsets,
// each of which must stay within 0 to 9. The result -1 means the id names no floor.
TEST(ElevatorFloor, CountsAlongItsPathsAndStaysOnTwoDigits) {
    struct Case { u32 path_id; s32 frame; s32 floor; };
    const Case cases[] = {
        { 237, 0, 1 },    { 237, 500, 1 },  { 238, 50, 5 },  { 238, 55, 5 },  { 238, 56, 6 },
        { 238, 400, 63 }, { 238, 45, 5 },   { 238, 0, 0 },   { 238, 2000, 99 },
        { 239, 0, 36 },   { 239, 83, 49 },  { 239, 84, 50 }, { 239, 900, 50 }, { 260, 3, 50 },
        { 236, 10, -1 },  { 261, 10, -1 },
    };
    for (const Case& c : cases) EXPECT_EQ(elevator_floor(c.path_id, c.frame), c.floor) << c.path_id << "@" << c.frame;
}

TEST_F(SetPieces, TheElevatorShowsItsFloorOnFourPanelsAndKeepsItBetweenPaths) {
    actor* a = spawn(5);
    const auto panels = [] {
        std::vector<u32> out;
        for (const draw& d : g_draws)
            if (d.model >= elevator_panel_tens_a && d.model < elevator_panel_units_b + 10) out.push_back(d.model);
        return out;
    };
    g_camera_path_id = 238;
    g_camera_path_frame = 1000;
    frame();
    const s32 n = elevator_floor(238, frame_mark_table[420]);   // held at the path's end
    const std::vector<u32> shown = { elevator_panel_tens_a + u32(n / 10), elevator_panel_units_a + u32(n % 10),
                                     elevator_panel_tens_b + u32(n / 10), elevator_panel_units_b + u32(n % 10) };
    EXPECT_EQ(panels(), shown);
    EXPECT_FLOAT_EQ(a->pos[0], 420.0f);
    EXPECT_EQ(draws_of(2873).size(), 1u);
    EXPECT_TRUE(draws_of(2875).empty());
    g_camera_path_id = 241;
    frame();
    EXPECT_EQ(panels(), shown) << "an id that names no floor keeps the last";
    g_camera_path_id = 239;
    g_camera_path_frame = 84;
    frame();
    // Floor 50: digit 5 in both tens sets and digit 0 in both units sets.
    EXPECT_EQ(panels(), (std::vector<u32>{ 2832, 2837, 2852, 2857 }));
    EXPECT_EQ(a->pos[1], 2492.2f);
    EXPECT_EQ(a->angle_y, 30037u);
}

TEST_F(SetPieces, ATowerPieceDescendsOn242AndParksOrGoesFinalAsItsPathSays) {
    actor* a = spawn(6);
    g_camera_path_id = 240;
    frame();
    EXPECT_FLOAT_EQ(a->pos[0], 421.0f);
    // The path frame is still 0, where the path's own y is 0, so this height does not come from
    // the sample alone.
    EXPECT_NEAR(a->pos[1], 1310.5f, 0.01f);
    g_camera_path_id = 242;
    g_camera_path_frame = 1399;
    frame();
    EXPECT_EQ(set_piece_moved(*a), 0);
    EXPECT_EQ(draws_of(6634).size(), 1u);
    EXPECT_EQ(draws_of(2527).size(), 1u);
    g_camera_path_frame = 1400;
    frame();
    EXPECT_EQ(set_piece_moved(*a), 1);
    EXPECT_EQ(draws_of(6633).size(), 2u) << "the piece and the lowered beam";
    EXPECT_EQ(a->task.update, tower_piece_run);
    // Skips most of the descent. The final state sets the height but must leave x as the last
    // frame had it.
    g_camera_path_frame = 1577;
    const f32 x = a->pos[0];
    frame();
    EXPECT_EQ(a->task.update, tower_piece_final_run);
    EXPECT_EQ(a->pos[1], tower_final_height);
    EXPECT_EQ(a->pos[0], x);

    // Entering 242 late: straight to the final state, its beam not yet drawn moved.
    restart_tree();
    // The restart left the camera on path 242, so this piece meets the late frame in its very
    // first update.
    actor* late = spawn(6);
    g_camera_path_frame = 1600;
    frame();
    EXPECT_EQ(late->task.update, tower_piece_final_run);
    EXPECT_EQ(late->pos[1], tower_final_height);
    EXPECT_EQ(draws_of(6634).size(), 1u);
}

TEST_F(SetPieces, ATowerPieceParksOnItsIdsOrInMode4AndEndsOn260) {
    struct Case { u32 mode; u32 path_id; f32 height; };
    // Ids 257 and 259 park the piece at the parked height; mode 4 parks it at the final height,
    // even on path 240, where mode 0 leaves it running.
    for (const Case& c : { Case{ 0, 257, tower_parked_height }, Case{ 0, 259, tower_parked_height }, Case{ 4, 240, tower_final_height } }) {
        restart_tree();
        g_game_mode = c.mode;
        g_camera_path_id = c.path_id;
        actor* a = spawn(7);
        const u32 serial = a->task.serial;
        frame();
        EXPECT_EQ(a->task.update, tower_piece_parked_run) << c.path_id;
        EXPECT_FLOAT_EQ(a->pos[0], 422.0f);
        EXPECT_EQ(a->pos[1], c.height);
        EXPECT_EQ(draws_of(6625).size(), 1u);
        // The parked state has its own way out: id 260 ends the piece without the end flag.
        g_camera_path_id = 260;
        frame();
        EXPECT_FALSE(alive(a, serial)) << c.path_id;
    }
}

TEST_F(SetPieces, TheSecondTowerPiecesSignChangesWithFlag49AndTheEventWords) {
    spawn(7);
    g_camera_path_id = 242;
    g_camera_path_frame = 1600;
    frame();
    EXPECT_EQ(draws_of(2080).size(), 1u);
    g_event_flags[49] = 1;
    frame();
    EXPECT_TRUE(draws_of(2080).empty());
    EXPECT_EQ(draws_of(2082).size(), 1u);
    // Flag 49 is still set, so the event value has to override it. The piece's own model is
    // checked too, to show that only the sign is gone.
    g_event_value = 1;
    frame();
    EXPECT_TRUE(draws_of(2082).empty());
    EXPECT_EQ(draws_of(6625).size(), 1u);
}

} // namespace
