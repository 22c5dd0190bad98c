// The cut-scene controller frame by frame, against a recording of its model and picture draws:
// its states, the cards' turns and drops, the centre card's glide to its goal, the pictures'
// fade, the banner it ends with (none on stages 0 and 5) and what it gives back at the end.
#include "typing_play_fixture.h"

#include <cmath>

#include "camera_slots.h"
#include "cutscene_card_content.h"
#include "cutscene_controller.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "model_data.h"
#include "plain_model.h"
#include "render_states.h"
#include "resource_queue.h"

using namespace play_test;

namespace {

// The registration runs during static initialisation, before main, so the heap exists before the
// first test body. GoogleTest takes ownership of the object and deletes it itself; the pointer is
// kept only to give the call a place at namespace scope.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new HeapEnvironment);

// One model draw as it stood at the moment of the draw. The light switch has to be captured here
// because it is back to 0 by the time a step returns.
struct drawn_model {
    u32 model;
    f32 x, y, z, scale;
    s32 lights_off;
};
std::vector<drawn_model> g_models;
void watch(const char*, u32 model, f32) {
    // Elements 12 to 14 are the translation. The length of the first three elements gives the
    // scale whatever way the card is turned, so a turning card still reads 0.03.
    const f32* m = matrix_top();
    g_models.push_back({ model, m[12], m[13], m[14], std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]), g_render.lights_off });
}

void load_card_models() {
    for (u32 id : cutscene_card_model_ids) load_plain_model(id);
}

constexpr s16 centre_model = 300;
// The tests lean on these values: event flag 200 releases the wait, frame 150 ends the fold, the
// row of cards starts at z -2.0, and the centre card glides to x 0.1, y 0.35. Pictures 1111 and
// 1112 are drawn in that order.
const cutscene_block kBlock = {
    200, 7, 150, centre_model, 0.5f, -0.25f, -2.0f, 0.1f, 0.35f, -1.0f,
    { { 1111, 200.0f, 100.0f, 0.5f }, { 1112, 440.0f, 100.0f, 0.5f } },
};

// Each test builds this as a local, so the globals the controller touches are reset on entry and
// again on exit, even when an ASSERT returns early. The eye 5 and look-at -9 are marker values,
// there to be recognised when the controller restores the camera.
struct Cutscene : Play {
    task_header* task = nullptr;
    Cutscene() {
        matrix_init_stack(matrix_stack_capacity);
        res_queue_reset();
        g_models.clear();
        model_bank_set_draw_watch_for_test(watch);
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        g_stage_phase = 0;
        g_camera_override = 0;
        g_camera_slots[0].pose.eye[0] = 5.0f;
        g_camera_slots[0].look_at[2] = -9.0f;
    }
    ~Cutscene() {
        // The watch is a plain function pointer held by the model bank, so it is taken out before
        // later tests draw anything.
        model_bank_set_draw_watch_for_test(nullptr);
        for (u32 id : cutscene_card_model_ids) model_release(id);
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        g_stage_phase = 2;
        g_camera_override = 0;
        res_queue_reset();
    }
    cutscene_work& work() { return *hud_cutscene_work(task); }
    // True while the root's first_pre list holds any task, so it stands for the controller only as
    // long as nothing else is started there.
    bool alive() const { return task_get_root()->first_pre != nullptr; }
    // Both recordings are emptied first, so after a step they hold that one frame and nothing
    // earlier.
    void step() {
        g_calls.clear();
        g_models.clear();
        frame();
    }
    // Runs from the start until the controller is in its flip state (the flag raised).
    void to_flip() {
        // The first step takes the controller from request to wait. The second sees the flag and
        // already runs card frame 1, so the counter stands at 2 on return. A failed ASSERT leaves
        // only this helper, not the calling test.
        task = hud_cutscene_start(&kBlock);
        ASSERT_NE(task, nullptr);
        step();
        g_event_flags[200] = 1;
        step();
        ASSERT_EQ(work().state, s32(cutscene_state_flip));
    }
    // Steps until the work's frame counter reaches `frame` (the frame the next step runs).
    void run_to(s32 frame) {
        while (alive() && work().frame < frame) step();
    }
};

TEST(Cutscene, WaitsForItsFlagThenFlipsFoldsShowsTheBannerAndGivesEverythingBack) {
    Cutscene c;
    // Loaded up front so that the slots going from 1 to 0 at the end can only be the controller's
    // release.
    load_card_models();
    ASSERT_EQ(model_slot_loaded(cutscene_card_lead_model), 1u);
    ASSERT_EQ(model_slot_loaded(cutscene_card_model), 1u);
    c.task = hud_cutscene_start(&kBlock);
    ASSERT_NE(c.task, nullptr);
    EXPECT_EQ(c.work().state, s32(cutscene_state_request));
    c.step();
    EXPECT_EQ(c.work().state, s32(cutscene_state_wait));
    ASSERT_GE(res_queue_count(), 2u) << "both card models requested";
    EXPECT_EQ(res_queue_job(res_queue_count() - 2)->argument, u32(cutscene_card_lead_model));
    EXPECT_EQ(res_queue_job(res_queue_count() - 1)->argument, u32(cutscene_card_model));
    // The models are already in the bank, so the two requests are dropped without being run.
    res_queue_reset();
    for (u32 i = 0; i < 5; ++i) c.step();
    EXPECT_EQ(c.work().state, s32(cutscene_state_wait)) << "until event flag 200 is 1";
    EXPECT_TRUE(g_models.empty());

    g_event_flags[200] = 1;
    c.step();
    EXPECT_EQ(c.work().state, s32(cutscene_state_flip));
    EXPECT_EQ(c.work().frame, 2) << "the cards' first frame is frame 1";
    EXPECT_EQ(g_camera_override, 1u);
    ASSERT_EQ(g_models.size(), 8u);
    // Card 0 uses the lead model, card 6 the block's own centre model and the rest the common one.
    // Their depths run from -2.00 to -2.07.
    const u32 models[8] = { 2084, 2085, 2085, 2085, 2085, 2085, u32(centre_model), 2085 };
    for (u32 k = 0; k < 8; ++k) {
        EXPECT_EQ(g_models[k].model, models[k]) << k;
        EXPECT_FLOAT_EQ(g_models[k].z, -2.0f - 0.01f * f32(k)) << k;
        EXPECT_FLOAT_EQ(g_models[k].scale, 0.03f) << k;
        EXPECT_EQ(g_models[k].lights_off, 1) << "drawn unlit";
    }
    EXPECT_EQ(g_render.lights_off, 0) << "lights back on after the frame";

    // Without this change the eye would still be 5 at the end and the restore check would pass
    // even if nothing were restored.
    g_camera_slots[0].pose.eye[0] = 77.0f;   // as a path would move it
    // run_to stops with frame 80 still to run, so the state changes only on the step after it. The
    // same holds for frame 150 below.
    c.run_to(80);
    EXPECT_EQ(c.work().state, s32(cutscene_state_flip));
    c.step();
    EXPECT_EQ(c.work().state, s32(cutscene_state_fold)) << "at frame 80";
    c.run_to(150);
    EXPECT_EQ(c.work().state, s32(cutscene_state_fold));
    c.step();
    EXPECT_EQ(c.work().state, s32(cutscene_state_banner)) << "at the end frame";

    // Stage 1's banner: 180 frames, then the end.
    u32 banner_frames = 0, pictures = 0;
    // The cap of 400 stops a controller that never ends from hanging the test.
    while (c.alive() && banner_frames < 400) {
        c.step();
        ++banner_frames;
        if (count_calls("sprite_draw_uv", 3441)) ++pictures;
        EXPECT_TRUE(g_models.empty());
    }
    EXPECT_EQ(banner_frames, 180u);
    EXPECT_EQ(pictures, 121u);
    EXPECT_FALSE(c.alive());
    EXPECT_EQ(g_stage_phase, 1u);
    EXPECT_EQ(g_camera_override, 0u);
    EXPECT_EQ(g_camera_slots[0].pose.eye[0], 5.0f) << "the saved eye is back";
    EXPECT_EQ(g_camera_slots[0].look_at[2], -9.0f);
    EXPECT_EQ(model_slot_loaded(cutscene_card_lead_model), 0u);
    EXPECT_EQ(model_slot_loaded(cutscene_card_model), 0u);
    EXPECT_EQ(g_render.lights_off, 0);
}

TEST(Cutscene, CardsTurnFiveFramesApartAndDropBehindTheRowWhenEdgeOn) {
    Cutscene c;
    c.to_flip();
    // Card k starts at frame 15 + 5k; card 0 turns 768 a frame, the others 512.
    for (u32 k = 0; k < 6; ++k) {
        const s32 start = 15 + 5 * s32(k);
        // Card 0 is checked at frame 36 after 21 turns of 768, which is 16128. Card 1 is checked
        // at frame 52 after 32 turns of 512, which is exactly the quarter turn 16384 and does not
        // drop it yet. One more turn brings either to 16896, past the quarter, and the card moves
        // back.
        const s32 edge_frame = start + (k == 0 ? 21 : 32);
        c.run_to(edge_frame);            // frames up to edge_frame - 1 have run
        const cutscene_card before = c.work().cards[k];
        EXPECT_EQ(before.angle, k == 0 ? -768 * 21 : -512 * 32) << k;
        EXPECT_FLOAT_EQ(before.z, -2.0f - 0.01f * f32(k)) << k;
        c.step();                         // edge_frame
        const cutscene_card at = c.work().cards[k];
        EXPECT_EQ(at.angle, -16896) << k;
        // The dropped cards lie in reverse order: card 0 goes to -2.08, card 5 to -2.03.
        EXPECT_FLOAT_EQ(at.z, -2.0f - 0.01f * f32(8 - k)) << "behind every card still standing, " << k;
    }
    c.run_to(80);
    // Frames up to 79 have run. Card 0 would have turned 65 x 768 = 49920 and is held at 32768;
    // card 1 has turned 60 x 512 = 30720. Cards 6 and 7 do not turn.
    const s32 last_angles[8] = { -32768, -30720, -28160, -25600, -23040, -20480, 0, 0 };
    for (u32 k = 0; k < 8; ++k) EXPECT_EQ(c.work().cards[k].angle, last_angles[k]) << "not past a half turn, " << k;
}

TEST(Cutscene, TheCentreCardGrowsToExactly006AtItsGoalWhileThePicturesFadeIn) {
    Cutscene c;
    c.to_flip();
    c.run_to(80);
    std::vector<f64> alphas;
    // Here f is the frame the step runs. Alpha follows (f - 80) / 60: 0 at frame 80, 0.5 at 110, 1
    // at 140, then held.
    for (s32 f = 80; f < 150; ++f) {
        c.step();
        u32 n = 0;
        for (const call& k : g_calls)
            if (k.name == "sprite_draw_params") {
                EXPECT_EQ(k.args[0], n == 0 ? 1111.0 : 1112.0);
                EXPECT_EQ(k.args[4], 1.0) << "scale";
                EXPECT_EQ(k.args[8], -1.0) << "blend";
                EXPECT_EQ(k.args[9], 0.0) << "flags";
                if (n++ == 0) alphas.push_back(k.args[7]);
            }
        EXPECT_EQ(n, 2u) << f;
        const cutscene_card& centre = c.work().cards[cutscene_centre_card];
        if (f < 109) {
            EXPECT_LT(centre.scale, 0.06f) << f;
            EXPECT_NE(centre.x, 0.1f) << f;
        }
        for (u32 k = 0; k < 8; ++k)
            if (k != cutscene_centre_card) {
                EXPECT_GE(c.work().cards[k].scale, 0.0f) << "never below 0, frame " << f;
            }
    }
    const cutscene_card& centre = c.work().cards[cutscene_centre_card];
    // Compared exactly, not within a tolerance: the card must land on its goal values, not on a
    // rounded sum of steps.
    EXPECT_EQ(centre.scale, 0.06f);
    EXPECT_EQ(centre.x, 0.1f);
    EXPECT_EQ(centre.y, 0.35f);
    EXPECT_EQ(c.work().cards[0].scale, 0.0f);
    ASSERT_EQ(alphas.size(), 70u);
    EXPECT_EQ(alphas[0], 0.0) << "frame 80";
    EXPECT_FLOAT_EQ(f32(alphas[30]), 0.5f);
    EXPECT_EQ(alphas[60], 1.0);
    EXPECT_EQ(alphas[69], 1.0) << "at most 1";

    // This second fixture resets the globals both share, so c is not stepped again. The count
    // covers frame 79 alone, the last one run.
    Cutscene early;
    early.to_flip();
    early.run_to(80);
    EXPECT_EQ(count_calls("sprite_draw_params", 1111), 0u) << "no pictures before frame 80";
}

TEST(Cutscene, NoBannerOnStages0And5NorInGameMode4) {
    struct Case { u32 stage; u32 mode; bool banner; };
    // Stage 1 has a banner in mode 0, so its case in mode 4 tests the mode by itself.
    const Case cases[] = { { 0, 0, false }, { 5, 0, false }, { 1, 4, false }, { 2, 0, true }, { 4, 0, true } };
    for (const Case& k : cases) {
        // A fresh fixture for each case sets the stage phase back to 0, so the 1 checked at the
        // end comes from this run.
        Cutscene c;
        g_stage = k.stage;
        g_game_mode = k.mode;
        c.to_flip();
        // This includes frame 150, on which the fold hands over to the banner state.
        c.run_to(151);
        ASSERT_EQ(c.work().state, s32(cutscene_state_banner));
        u32 frames = 0, uv = 0;
        while (c.alive() && frames < 400) {
            c.step();
            ++frames;
            for (const call& x : g_calls) uv += x.name == "sprite_draw_uv";
        }
        // With no banner to show, the controller finishes on its first step in the banner state.
        EXPECT_EQ(frames, k.banner ? 180u : 1u) << k.stage << "/" << k.mode;
        EXPECT_EQ(uv > 0, k.banner) << k.stage << "/" << k.mode;
        EXPECT_EQ(g_stage_phase, 1u) << "play resumes either way";
    }
}

} // namespace
