// Boss type 0x45's bodies on a real Direct3D 8 device, from the data pack's writers: the trio
// (the long middle member and the two short ones) standing up from their roots across the
// view, and the chain laid along a curve of route points in front of them. Each body is posed
// and drawn by the class's own poser and drawer; and the title card's pieces. With WQ_SHOT_DIR
// set, the frame is saved there as a BMP file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "../../draw/frame_shot.h"
#include "../../draw/wine_frame.h"
#include "../framework/game_device_fixture.h"
#include "actor_record.h"
#include "boss45.h"
#include "boss45_content.h"
#include "framework_services.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "motion_bank.h"
#include "motion_tracks.h"
#include "render_queue.h"
#include "render_states.h"
#include "resource_queue.h"
#include "skeletal_model.h"
#include "task_tree.h"

namespace {

using namespace wine_frame;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

u32 lit(const Frame& f, u32 x0, u32 y0, u32 x1, u32 y1) {
    u32 n = 0;
    for (u32 y = y0; y < y1; ++y)
        for (u32 x = x0; x < x1; ++x) n += (f.pixels[y * f.pitch_words + x] & 0xFFFFFF) != 0;
    return n;
}

struct Body {
    std::unique_ptr<actor> a{ new actor{} };
    std::unique_ptr<boss45_body> b{ new boss45_body{} };
};

class Boss45OnDevice : public GameOnDevice {
protected:
    std::vector<Archive> archives() const override { return {}; }
    std::vector<const char*> built_archives() const override { return { "POL.HAB", "MOT.HAB" }; }
    void SetUp() override {
        GameOnDevice::SetUp();
        res_request_model_group(boss45_group);
        res_request_motion_set(boss45_motion_set);
        res_wait_all();
        g_boss45 = {};
        g_boss45.form = 0;
    }
    void TearDown() override {
        for (Body& body : bodies_) release(body);
        for (auto& e : g_target_table) e = nullptr;
        g_current_actor = nullptr;
        GameOnDevice::TearDown();
    }
    static void release(Body& body) {
        if (body.a->model.channels) {
            model_free_channels(*body.a);
            task_free_block(body.a->model.channels);
            body.a->model.channels = nullptr;
        }
    }
    Body& add(s16 kind, s32 motion, u8 slot, s16 state, f32 x, f32 y, f32 z) {
        bodies_.emplace_back();
        Body& body = bodies_.back();
        actor& a = *body.a;
        a.target_index = -1;
        a.scale = 1.0f;
        a.class_block = body.b.get();
        a.class_number = slot;
        a.state = state;
        a.pos[0] = x, a.pos[1] = y, a.pos[2] = z;
        a.angle_y = 0x8000;
        a.model.model_type = kind;
        a.model.motion_id = motion;
        g_current_actor = &a;
        model_init(a.model, a.pos, a.parts);
        a.model.draw_bone = nullptr;
        motion_set(a.model, motion);
        boss45_body_setup_parts(*body.b, kind);
        return body;
    }
    Frame draw_frame() {
        beginFrame(0, 0, 0);
        render_frame_reset();
        matrix_identity();
        for (Body& body : bodies_) {
            g_current_actor = body.a.get();
            model_update_draw(body.a->model, body.a->pos, body.a->parts);
            boss45_body_pose(body.a.get());
            boss45_body_draw(body.a.get());
        }
        render_flush_queue();
        EXPECT_EQ(wqEndScene(), 0);
        return capture();
    }
    std::vector<Body> bodies_;
};

TEST_F(Boss45OnDevice, TheTrioStandsAndTheChainLiesAlongItsRoute) {
    bodies_.reserve(4);
    add(boss45_kind_short, 95, 0, 4, -70.0f, -60.0f, -230.0f);
    add(boss45_kind_long, 69, 2, 4, 0.0f, -70.0f, -260.0f);
    add(boss45_kind_short, 99, 4, 4, 70.0f, -60.0f, -230.0f);
    // The chain travelling (state 10) with its root at the start of a gentle S of route points
    // running away from the viewer to its right.
    Body& chain = add(boss45_kind_long, 68, 8, 10, 0.0f, 0.0f, 0.0f);
    boss45_body& b = *chain.b;
    b.point_count = 200;
    for (s32 i = 0; i < b.point_count; ++i) {
        const f32 t = f32(i) / 200.0f;
        b.points[i] = { -90.0f + 140.0f * t, -55.0f, -120.0f - 40.0f * std::sin(t * 6.2832f) - 20.0f * t };
    }
    b.root_point = 0;
    chain.a->pos[0] = b.points[0].x, chain.a->pos[1] = b.points[0].y, chain.a->pos[2] = b.points[0].z;
    for (u32 i = 0; i <= boss45_part_max; ++i) {
        b.seg_x[i] = b.seg2_x[i] = b.points[0].x;
        b.seg_y[i] = b.seg2_y[i] = b.points[0].y;
        b.seg_z[i] = b.seg2_z[i] = b.points[0].z;
    }
    draw_frame();
    const Frame f = draw_frame();
    saveShot(f, "boss45_trio_and_chain");
    EXPECT_GT(lit(f, 0, 0, kWidth, kHeight), 6000u) << "drawn";
    EXPECT_GT(lit(f, 0, 0, 213, 300), 300u) << "the left member";
    EXPECT_GT(lit(f, 213, 0, 426, 300), 300u) << "the long middle member";
    EXPECT_GT(lit(f, 426, 0, kWidth, 300), 300u) << "the right member";
    EXPECT_GT(lit(f, 0, 300, kWidth, kHeight), 1000u) << "the chain along the ground";
}

// The title card's pieces from the pack's writers, drawn by the card's own task on the device:
// the plate has turned away, the tiles turn in after it and the emblem sits in the middle.
TEST_F(Boss45OnDevice, TheTitleCardsPiecesTurnInAtTheRight) {
    alignas(16) static u8 block[5112];
    std::memset(block, 0, sizeof block);
    task_header* card = reinterpret_cast<task_header*>(block);
    Frame f{};
    for (u32 frame = 0; frame <= 44; ++frame) {
        beginFrame(0, 0, 0);
        render_frame_reset();
        boss45_title_card_update(card);
        render_flush_queue();
        EXPECT_EQ(wqEndScene(), 0);
        f = capture();
    }
    saveShot(f, "boss45_title_card");
    EXPECT_GT(lit(f, kWidth / 2, 0, kWidth, kHeight), 500u) << "the pieces at the card's place, right of the middle";
    EXPECT_LT(lit(f, 0, 0, kWidth / 2 - 40, kHeight), 50u) << "nothing at the left";
}

}  // namespace
