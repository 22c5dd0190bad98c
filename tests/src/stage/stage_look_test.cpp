// The letterbox bars and the stage phase, the screen shade, the sky and the rain, frame by
// frame against a recording of the model draws and the matrix each was asked with.
#include "stage_draw_recorder.h"

#include <vector>

#include "game_state.h"
#include "light_faders.h"
#include "model_data.h"
#include "stage_letterbox.h"
#include "stage_rain.h"
#include "stage_services.h"
#include "stage_sky.h"
#include "wq_math.h"
#include "../../../tools/content/model_writer.h"

using namespace stage_test;

namespace {

// These tests start one stage task (letterbox, sky or rain) in a fresh tree, set the globals that
// steer it, and walk the tree one frame at a time. Each walk begins from an identity matrix and an
// empty record, so what comes back is that frame's draws alone, with the matrix and render state
// each was made with. The Letterbox and Sky fixtures start their task after the base constructor
// has built the tree. The screen shade and the texture scroll are called directly, and random rain
// is checked by replaying the generator from the same seed.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

// ---- Letterbox -------------------------------------------------------------------------------

struct Letterbox : StageFrame {
    Letterbox() {
        g_stage_flags = 0;
        // Phase and previous phase start equal, so a test's own assignment is the first phase
        // change the task meets.
        g_stage_phase = g_stage_phase_prev = stage_phase_play;
        g_shot_allowed = 0;
        stage_letterbox_task_start();
    }
    // The bars' heights this frame: empty, or the upper then the lower one.
    std::vector<f32> bars() {
        // Every call runs a frame, so asking for the bars also moves the slide on by one step.
        std::vector<f32> ys;
        for (const drawn& d : frame()) {
            EXPECT_EQ(d.model, letterbox_model);
            EXPECT_EQ(d.alpha, 1.0f);
            EXPECT_FLOAT_EQ(d.z(), -1.0f) << "in view space, one unit ahead";
            // An unscaled height of 1 marks a bar; the full cover is the same model at height 8.
            EXPECT_EQ(d.row_length(1), 1.0f);
            ys.push_back(d.y());
        }
        return ys;
    }
};

// Counter 0 is the inner, fully shown place and each count moves one step outward. The lower bar
// is at the negative of this height.
f32 bar_at(s32 counter) { return letterbox_bar_y + letterbox_slide_step * f32(counter); }

TEST(Letterbox, PhaseOneSlidesTheBarsOutOver40FramesFromTheInnerPlaceAndAllowsShots) {
    Letterbox box;
    // Bars coming in part of the way leave the counter at 30; they are then put out at once.
    g_stage_phase = stage_phase_bars_come;
    // The first coming frame draws at counter 39, so ten of them leave it at 30.
    for (int i = 0; i < 10; ++i) box.frame();
    g_stage_phase = stage_phase_play;
    box.frame();

    g_stage_phase = stage_phase_bars_leave;
    // The first leaving frame must draw at counter 1 and not at 31: the slide restarts from the
    // inner place whatever the counter held before.
    for (s32 k = 1; k <= letterbox_slide_frames; ++k) {
        const std::vector<f32> ys = box.bars();
        ASSERT_EQ(ys.size(), 2u) << k;
        EXPECT_FLOAT_EQ(ys[0], bar_at(k)) << "from the inner place outward, frame " << k;
        EXPECT_FLOAT_EQ(ys[1], -bar_at(k)) << k;
        EXPECT_EQ(g_shot_allowed, 1u) << k;
        EXPECT_EQ(g_stage_phase, stage_phase_bars_leave) << k;
    }
    EXPECT_TRUE(box.bars().empty()) << "the 41st frame ends the slide";
    EXPECT_EQ(g_stage_phase, stage_phase_play);
    EXPECT_TRUE(box.bars().empty());
    EXPECT_EQ(g_shot_allowed, 1u);
}

TEST(Letterbox, PhaseThreeSlidesTheBarsInThenStopsShotsAndStageFlagsHideThem) {
    Letterbox box;
    g_shot_allowed = 1;
    g_stage_phase = stage_phase_bars_come;
    // Coming in runs the counter the other way, 39 down to 0, which is again 40 frames.
    for (s32 k = letterbox_slide_frames - 1; k >= 0; --k) {
        const std::vector<f32> ys = box.bars();
        ASSERT_EQ(ys.size(), 2u) << k;
        EXPECT_FLOAT_EQ(ys[0], bar_at(k)) << k;
        EXPECT_EQ(g_shot_allowed, 1u) << "shots stay on while the bars move, " << k;
    }
    // This 41st frame still draws both bars at the inner place, and it is the one that changes the
    // phase and stops the shots.
    const std::vector<f32> in = box.bars();
    ASSERT_EQ(in.size(), 2u);
    EXPECT_FLOAT_EQ(in[0], letterbox_bar_y);
    EXPECT_EQ(g_stage_phase, stage_phase_bars_shown);
    EXPECT_EQ(g_shot_allowed, 0u);

    EXPECT_EQ(box.bars().size(), 2u);
    // Either bit alone hides the bars, while bit 0x8, tried below, does not.
    for (u32 flag : { 0x10u, 0x20u }) {
        g_stage_flags = flag;
        EXPECT_TRUE(box.bars().empty()) << flag;
    }
    g_stage_flags = 0x8;
    EXPECT_EQ(box.bars().size(), 2u);
}

TEST(Letterbox, ACoverThenPhaseSevenReturnsToThePhaseBeforeTheCover) {
    struct Case {
        u8 before;
        u32 frames_before;   // frames run in that phase before the cover
        u8 after;            // the phase once the cover has gone
        u32 bars_after;      // bars drawn in the frame after the uncover
    };
    // In the last row ten frames bring the counter to 10. The three cover frames and the uncover
    // frame must not move it, so the next bars are drawn at 11.
    const Case cases[] = {
        { stage_phase_play, 1, stage_phase_play, 0 },
        { stage_phase_bars_shown, 1, stage_phase_bars_shown, 2 },
        { stage_phase_bars_leave, 10, stage_phase_bars_leave, 2 },   // the slide goes on where it was
    };
    for (const Case& c : cases) {
        Letterbox box;
        g_stage_phase = c.before;
        for (u32 i = 0; i < c.frames_before; ++i) box.frame();

        g_stage_phase = stage_phase_cover;
        for (int i = 0; i < 3; ++i) {
            // While covered there is a single draw, centred and eight times as high, in place of
            // the two bars.
            const std::vector<drawn> d = box.frame();
            ASSERT_EQ(d.size(), 1u) << int(c.before);
            EXPECT_EQ(d[0].y(), 0.0f);
            EXPECT_FLOAT_EQ(d[0].z(), -1.0f);
            EXPECT_FLOAT_EQ(d[0].row_length(1), 8.0f) << "the whole view";
        }
        g_stage_phase = stage_phase_uncover;
        // The uncover frame only has to bring the old phase back; its draws are not compared, and
        // the bars are judged from the following frame.
        box.frame();
        EXPECT_EQ(g_stage_phase, c.after) << int(c.before);
        const std::vector<f32> ys = box.bars();
        EXPECT_EQ(ys.size(), c.bars_after) << int(c.before);
        if (c.before == stage_phase_bars_leave && ys.size() == 2) {
            EXPECT_FLOAT_EQ(ys[0], bar_at(11));
        }
    }
}

TEST(Letterbox, PhasesThatActAtOnce) {
    struct Case {
        u8 phase;
        u32 shots_before;
        u32 bars;
        u8 phase_after;
        u32 shots_after;
    };
    // The first two rows both settle in the shown phase with the bars in place and differ only in
    // whether shots are allowed. Phases 9 and 200 have no action, so the phase and the shot
    // setting stay as they were.
    const Case cases[] = {
        { stage_phase_bars_in_play, 0, 2, stage_phase_bars_shown, 1 },
        { stage_phase_bars_scene, 1, 2, stage_phase_bars_shown, 0 },
        { stage_phase_play_now, 0, 0, stage_phase_play, 1 },
        { 9, 1, 0, 9, 1 },
        { 200, 0, 0, 200, 0 },
    };
    for (const Case& c : cases) {
        Letterbox box;
        g_shot_allowed = c.shots_before;
        g_stage_phase = c.phase;
        const std::vector<f32> ys = box.bars();
        EXPECT_EQ(ys.size(), c.bars) << int(c.phase);
        // The bars must be at the inner place on the very first frame, with no slide before it.
        if (!ys.empty()) {
            EXPECT_FLOAT_EQ(ys[0], letterbox_bar_y) << int(c.phase);
        }
        EXPECT_EQ(g_stage_phase, c.phase_after) << int(c.phase);
        EXPECT_EQ(g_shot_allowed, c.shots_after) << int(c.phase);
    }
}

// The shade must lie beyond the projection's near plane (0.45) to be drawn at all.
TEST(ScreenShade, ADarkQuadOverTheWholeViewAtTheGivenAlpha) {
    StageFrame f;
    // The shade is drawn outside frame(), which would otherwise have set the identity, so the test
    // prepares the matrix itself.
    matrix_identity();
    stage_draw_screen_shade(0.4f);
    ASSERT_EQ(g_drawn.size(), 1u);
    const drawn& d = g_drawn[0];
    EXPECT_EQ(d.model, letterbox_model);
    EXPECT_EQ(d.call, "model_draw_alpha");
    EXPECT_FLOAT_EQ(d.alpha, 0.4f);
    EXPECT_EQ(d.x(), 0.0f);
    EXPECT_EQ(d.y(), 0.0f);
    EXPECT_LT(d.z(), -0.45f);
    EXPECT_FLOAT_EQ(d.row_length(1), 8.0f);
    // Depth 0 shows that the shade popped whatever it pushed; a leftover level would shift every
    // later draw.
    EXPECT_EQ(matrix_depth(), 0u);
}

// ---- Sky -------------------------------------------------------------------------------------

struct Sky : StageFrame {
    Sky() {
        // An eye away from the origin tells a sky that follows the camera from one fixed in view
        // space.
        g_camera_slots[0].pose.eye[0] = 100.0f;
        g_camera_slots[0].pose.eye[1] = 50.0f;
        g_camera_slots[0].pose.eye[2] = -300.0f;
        g_sky_light_on = 0;
        stage_sky_task_start();
    }
};

// The matrix the dome of a row is drawn with at a given angle, from an identity base.
std::vector<f32> dome_matrix(const sky_row& row, s32 angle, bool flipped) {
    const f32* eye = g_camera_slots[0].pose.eye;
    // The work is done on a pushed level, so the caller's matrix is unchanged after the pop.
    matrix_push(nullptr);
    matrix_identity();
    // The matrix calls have to come in this order, translate, turn, scale: the result is compared
    // exactly, and another order would give other numbers or other rounding.
    matrix_translate(eye[0], eye[1] + row.height, eye[2]);
    if (flipped) {
        // 32768 is half a turn, which puts the dome upside down. The angle is negated along with
        // it.
        matrix_rotate_z(32768);
        matrix_rotate_y(-angle);
    } else {
        matrix_rotate_y(angle);
    }
    matrix_scale(1.2f, 1.2f, 1.2f);
    // matrix_top points into the stack, so the sixteen values are copied out before the pop.
    std::vector<f32> m(matrix_top(), matrix_top() + 16);
    matrix_pop(1);
    return m;
}

TEST(Sky, TheDomeTurnsAtItsRowsStepUnlessStillAndTheSecondModelStaysAtTheEye) {
    Sky sky;
    EXPECT_EQ(g_sky_kind, 0u);
    EXPECT_EQ(g_sky_mode, u32(sky_mode_turning));
    struct Step {
        u32 kind, mode;
        s32 angle;   // the dome's angle this frame
    };
    // Kind 0 turns by 12 a frame: 12, 24, held at 24 for the two still frames, then 36 with no
    // jump to make up for the pause. Kind 5 goes from 4 to 8.
    const Step steps[] = {
        { 0, sky_mode_turning, 12 }, { 0, sky_mode_turning, 24 }, { 0, sky_mode_still, 24 }, { 0, sky_mode_still, 24 },
        { 0, sky_mode_turning, 36 }, { 2, sky_mode_turning, 2 },   // a new kind starts from its row's angle
        { 5, sky_mode_turning, 4 },  { 5, sky_mode_turning, 8 },
    };
    for (const Step& s : steps) {
        g_sky_kind = s.kind;
        g_sky_mode = s.mode;
        const std::vector<drawn> d = sky.frame();
        const sky_row& row = sky_table[s.kind];
        ASSERT_EQ(d.size(), 2u) << s.kind;
        EXPECT_EQ(d[0].model, u32(row.model));
        // Kind 5 is the flipped dome among the kinds tried here.
        EXPECT_EQ(std::vector<f32>(d[0].m, d[0].m + 16), dome_matrix(row, s.angle, s.kind == 5)) << s.kind << " " << s.angle;
        EXPECT_EQ(d[1].model, u32(row.second_model));
        EXPECT_FLOAT_EQ(d[1].y(), 50.0f + row.height);
        EXPECT_EQ(d[1].row_length(0), 1.0f) << "neither turned nor scaled";
        EXPECT_EQ(d[1].m[0], 1.0f);
        EXPECT_EQ(g_sky_kind_prev, s.kind);
    }
}

TEST(Sky, KindThreeIsDrawnWithoutCullingAndNothingShowsWhenOffOrPastTheTable) {
    Sky sky;
    g_sky_kind = 3;
    std::vector<drawn> d = sky.frame();
    ASSERT_EQ(d.size(), 2u);
    // StageFrame sets the overrides to -1, meaning none, so 1 can only come from the sky task, and
    // the second model must find -1 again.
    EXPECT_EQ(d[0].cull, 1);
    EXPECT_EQ(d[1].cull, -1) << "the override ends with the dome";

    g_sky_mode = sky_mode_off;
    g_sky_kind = 4;
    EXPECT_TRUE(sky.frame().empty());
    // The previous kind is kept up to date even while the sky is off, and below even for a kind
    // outside the table.
    EXPECT_EQ(g_sky_kind_prev, 4u);

    g_sky_mode = sky_mode_turning;
    // 12 is the first number after kind 11, and 0xFFFFFFFF would be -1 if it were taken as signed.
    for (u32 kind : { 12u, 0xFFFFFFFFu }) {
        g_sky_kind = kind;
        EXPECT_TRUE(sky.frame().empty()) << kind;
        EXPECT_EQ(g_sky_kind_prev, kind);
    }
}

TEST(Sky, ViewFixedKindsSitInViewSpaceAndKindEightTakesTheSkyLight) {
    Sky sky;
    g_camera_slots[0].pose.angle[1] = 5000;
    g_light_state.tint_alpha = 0.25f;
    struct Case {
        u32 kind;
        f32 y;
        u32 light_on;
        f32 tint_alpha;   // the renderer's while the model is drawn
    };
    // Only kind 8 with the light on takes 0.75. Kinds 10 and 11 keep 0.25 though the light is on,
    // and so does kind 8 with it off.
    const Case cases[] = { { 10, 3000, 1, 0.25f }, { 11, -500, 1, 0.25f }, { 8, -500, 0, 0.25f }, { 8, -500, 1, 0.75f } };
    for (const Case& c : cases) {
        g_sky_kind = c.kind;
        g_sky_light_on = c.light_on;
        g_sky_light_alpha = 0.75f;
        // The scene's own tint alpha is 0.25 both here and in g_light_state, so a sky light left
        // behind in the renderer would show as 0.75 after the frame.
        g_render.tint[3] = 0.25f;
        const std::vector<drawn> d = sky.frame();
        ASSERT_GE(d.size(), 1u);
        EXPECT_EQ(d[0].x(), 0.0f) << c.kind;
        EXPECT_FLOAT_EQ(d[0].y(), c.y) << "the eye's place does not matter, " << c.kind;
        EXPECT_FLOAT_EQ(d[0].z(), -50.0f) << c.kind;
        EXPECT_FLOAT_EQ(d[0].tint_alpha, c.tint_alpha) << c.kind;
        EXPECT_FLOAT_EQ(g_render.tint[3], 0.25f) << "the scene light again after, " << c.kind;
        // A second model number of 0 in the row means there is only one draw.
        EXPECT_EQ(d.size(), sky_table[c.kind].second_model ? 2u : 1u) << c.kind;
    }
}

// A model of one strip whose vertices have the given v, the second block packed with a back
// reference to the first vertex between two whole ones.
std::vector<u8> strip_model(f32 v0) {
    using namespace wqcontent;
    ModelPlan plan;
    plan.bounds[3] = 10.0f;
    ModelPart part;
    ModelBlock strip;
    strip.flags = model_block_strip;
    // Each vertex gives its position, its normal and then u and v; only the last number, v,
    // matters to the scroll.
    strip.vertices = { { 0, 0, 0, 0, 1, 0, 0, v0 }, { 1, 0, 0, 0, 1, 0, 1, v0 }, { 0, 1, 0, 0, 1, 0, 0, v0 } };
    ModelBlock packed;
    packed.flags = model_block_triangles | model_block_packed;
    // The middle vertex equals the strip's first one, which lets the writer store it as a back
    // reference.
    packed.vertices = { { 5, 0, 0, 0, 1, 0, 0, v0 }, { 0, 0, 0, 0, 1, 0, 0, v0 }, { 6, 0, 0, 0, 1, 0, 0, v0 } };
    part.blocks = { strip, packed };
    plan.parts.push_back(part);
    return writeModel(plan);
}

// The v of the model's five whole vertices: the strip's three, then the packed block's first
// and third (its second is the back reference).
std::vector<f32> whole_vs(const u8* model) {
    const u32 strip = model_parts_offset + sizeof(model_part_header) + sizeof(model_block_header);
    // The packed block begins after the strip's three whole vertices and its own block header.
    const u32 packed = strip + 3 * sizeof(model_vertex) + sizeof(model_block_header);
    std::vector<f32> vs;
    // Whole vertices take 32 bytes and the back reference 8, so the packed block's third vertex
    // starts 40 bytes after its first.
    for (u32 at : { strip, strip + 32, strip + 64, packed, packed + 32 + 8 }) {
        model_vertex v;
        // Copied out rather than read through a cast pointer, since the model is a plain byte
        // buffer.
        std::memcpy(&v, model + at, sizeof v);
        vs.push_back(v.v);
    }
    return vs;
}

TEST(Sky, TheScrollLowersEveryWholeVertexAndRaisesThemAllAfterTheBottom) {
    std::vector<u8> m = strip_model(-2.98f);
    // Each call lowers v by 0.005 and returns whether the bottom was reached: -2.985, -2.990, then
    // -2.995 with 1. That answer is handed to the next call, which adds 3 before lowering again.
    EXPECT_EQ(sky_scroll_texture(m.data(), u32(m.size()), 0), 0u);
    for (f32 v : whole_vs(m.data())) EXPECT_FLOAT_EQ(v, -2.985f);
    EXPECT_EQ(sky_scroll_texture(m.data(), u32(m.size()), 0), 0u);
    EXPECT_EQ(sky_scroll_texture(m.data(), u32(m.size()), 0), 1u) << "-2.995 is the bottom";
    EXPECT_EQ(sky_scroll_texture(m.data(), u32(m.size()), 1), 0u);
    // The expected value is practically 0, where a relative float comparison would be far too
    // strict, so an absolute tolerance is used.
    for (f32 v : whole_vs(m.data())) EXPECT_NEAR(v, -2.995f + 3.0f - 0.005f, 1e-5);
    // Damaged data: a part whose size runs past the model is left alone.
    std::vector<u8> bad = strip_model(0.0f);
    const u32 huge = 0x7FFFFFF0u;
    // The part now claims almost 2 GB, so a walk that trusted the size would run off the buffer.
    // The call must return 0 and leave every v at 0.
    std::memcpy(bad.data() + model_parts_offset + offsetof(model_part_header, size), &huge, 4);
    EXPECT_EQ(sky_scroll_texture(bad.data(), u32(bad.size()), 0), 0u);
    for (f32 v : whole_vs(bad.data())) EXPECT_EQ(v, 0.0f);
}

TEST(Sky, AViewFixedSkyScrollsEachFrameButNotWhenStill) {
    Sky sky;
    const std::vector<u8> m = strip_model(0.0f);
    const u32 id = u32(sky_table[10].model);
    // The scroll works on the model held by the bank, so one is loaded under the number that row
    // 10 draws.
    model_load_now(id, m.data(), u32(m.size()), nullptr);
    ASSERT_NE(model_get_handle(id), nullptr);
    g_sky_kind = 10;
    sky.frame();
    sky.frame();
    // The bank's data is read here and not the local vector: two frames at 0.005 make -0.01.
    for (f32 v : whole_vs(model_get_handle(id))) EXPECT_FLOAT_EQ(v, -0.01f);
    g_sky_mode = sky_mode_still;
    sky.frame();
    for (f32 v : whole_vs(model_get_handle(id))) EXPECT_FLOAT_EQ(v, -0.01f);
    // StageFrame's destructor does not release models, so the test gives this one back itself.
    model_release(id);
}

// ---- Rain ------------------------------------------------------------------------------------

rain_work& rain_of_root() { return *task_work<rain_work>(task_get_root()->first_pre); }

TEST(Rain, DropsArePlacedFromThreeDrawsEachInOrderAndTheRainStartsOff) {
    StageFrame f;
    // Set to 1 beforehand so that starting the task visibly turns the rain off.
    g_rain_on = 1;
    wqRandomize(77);
    stage_rain_task_start();
    EXPECT_EQ(g_rain_on, 0u);
    // The same seed again lets the test draw the very numbers the task used, provided both draw in
    // the same order.
    wqRandomize(77);
    for (const f32* d : rain_of_root().drop) {
        // Commas between declarators fix the order, so x, y and z take three successive rolls.
        // Their ranges are -10 to 9, -25 to 24 and -35 to -11.
        const f32 x = f32(wqRand(0, 32767) % 20 - 10), y = f32(wqRand(0, 32767) % 50 - 25), z = f32(wqRand(0, 32767) % 25 - 35);
        EXPECT_EQ(d[0], x);
        EXPECT_EQ(d[1], y);
        EXPECT_EQ(d[2], z);
    }
    EXPECT_TRUE(f.frame().empty()) << "off";
}

TEST(Rain, DropsFallOnLayer14AndAreTurnedWithTheCamera) {
    StageFrame f;
    stage_rain_task_start();
    rain_work& w = rain_of_root();
    // All drops start alike, 20 units straight ahead, so that drop 0 can be followed by hand;
    // drops 1 and 2 are then moved to either side of the limit.
    for (f32* d : w.drop) d[0] = 0.0f, d[1] = 10.0f, d[2] = -20.0f;
    w.drop[1][1] = -4.0f;   // falls to -6: stays
    w.drop[2][1] = -5.0f;   // falls to -7: placed again
    g_rain_on = 1;
    g_camera_slots[0].pose.eye[0] = 30.0f;
    f.frame();
    EXPECT_EQ(w.drop[0][1], 8.0f) << "2 a frame";
    EXPECT_EQ(w.drop[1][1], -6.0f) << "above -7 it stays";
    EXPECT_GE(w.drop[2][2], -35.0f) << "placed again";
    EXPECT_LT(w.drop[2][2], -10.0f);
    for (s32 yaw : { 0, 16384, 40000 }) {
        g_camera_slots[0].pose.angle[1] = yaw;
        // Each yaw costs one more frame of falling: drop 0 goes from 8 to 6, 4 and 2, well above
        // the limit, so it is never placed again during the check.
        const std::vector<drawn> d = f.frame();
        ASSERT_EQ(d.size(), rain_drop_count);
        // A drop straight ahead of the camera stays straight ahead however it turns.
        f32 ahead[3];
        const f32 forward[3] = { 0, 0, -1 };
        matrix_push(nullptr);
        matrix_identity();
        matrix_rotate_y(yaw);
        // Turns the forward direction by the same yaw. The drop must be found 20 units along the
        // result.
        matrix_transform_vector(forward, ahead);
        matrix_pop(1);
        // The eye was moved to x = 30, so that offset is taken off before comparing; the eye's z
        // is still 0.
        EXPECT_NEAR(d[0].x() - 30.0f, 20.0f * ahead[0], 1e-3) << yaw;
        EXPECT_NEAR(d[0].z(), 20.0f * ahead[2], 1e-3) << yaw;
        // The turn is about the vertical axis only, so the drawn height is the stored one after
        // this frame's fall.
        EXPECT_NEAR(d[0].y(), w.drop[0][1], 1e-5) << yaw;
        for (const drawn& x : d) {
            EXPECT_EQ(x.model, rain_model);
            EXPECT_EQ(x.alpha, 0.5f);
            EXPECT_EQ(x.layer, 14u);
        }
        // Layer 14 is for the drops only; the layer set before the frame has to be back for
        // whatever draws next.
        EXPECT_EQ(g_render.model_layer, 8u);
    }
}

} // namespace
