// The large zombie and the players' figures on a real Direct3D 8 device, from the data pack's
// writers: the brute and the crawler facing the viewer show a zombie's coloured skin and
// clothes and a face with red eyes, not a pale dummy; the player's figure stands, and kneels at
// the end of its game-over motion; close up, its face changes and its lids close over the eyes.
// With WQ_SHOT_DIR set, the frames are saved there as BMP files.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "../../draw/frame_shot.h"
#include "../../draw/wine_frame.h"
#include "../framework/game_device_fixture.h"
#include "actor_record.h"
#include "actor_services.h"
#include "figure_faces_content.h"
#include "framework_services.h"
#include "large_zombie_content.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "motion_bank.h"
#include "motion_tracks.h"
#include "player_figure_content.h"
#include "render_queue.h"
#include "render_states.h"
#include "resource_queue.h"
#include "skeletal_model.h"

namespace {

using namespace wine_frame;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

// Lit pixels of a box: how many, how many are near-white, how many are an eye's red.
struct Tally {
    u32 lit = 0, pale = 0, red = 0;
};
Tally tally(const Frame& f, u32 x0, u32 y0, u32 x1, u32 y1) {
    Tally t;
    for (u32 y = y0; y < y1; ++y)
        for (u32 x = x0; x < x1; ++x) {
            if ((f.pixels[y * f.pitch_words + x] & 0xFFFFFF) == 0) continue;
            const Rgb c = f.at(x, y);
            ++t.lit;
            t.pale += c.r > 190 && c.g > 190 && c.b > 190;
            t.red += c.r > 90 && c.r > 2 * c.g && c.r > 2 * c.b;
        }
    return t;
}

class FiguresOnDevice : public GameOnDevice {
protected:
    std::vector<Archive> archives() const override { return {}; }
    std::vector<const char*> built_archives() const override { return { "POL.HAB", "MOT.HAB" }; }
    void SetUp() override {
        GameOnDevice::SetUp();
        figure_.reset(new actor{});
        figure_->target_index = -1;
        figure_->scale = 1.0f;
        g_current_actor = figure_.get();
        res_request_model_group(large_zombie_group);
        res_request_model_group(196);   // kind 57, player 0's figure
        res_request_motion_set(large_zombie_motion_set);
        res_request_motion_set(player_figure_motion_set);
        res_wait_all();
    }
    void TearDown() override {
        release();
        for (auto& e : g_target_table) e = nullptr;
        g_current_actor = nullptr;
        GameOnDevice::TearDown();
    }
    void release() {
        if (figure_ && figure_->model.channels) {
            model_free_channels(*figure_);
            task_free_block(figure_->model.channels);
            figure_->model.channels = nullptr;
        }
    }
    // The root `distance` units in front of the viewer and `drop` below the eye, facing it.
    void start(s16 kind, s32 motion, f32 drop, f32 distance) {
        release();
        figure_->model = {};
        figure_->model.model_type = kind;
        figure_->model.motion_id = motion;
        figure_->pos[0] = 0, figure_->pos[1] = -drop, figure_->pos[2] = -distance;
        figure_->angle_y = 0x8000;
        model_init(figure_->model, figure_->pos, figure_->parts);
        figure_->model.model_flags = model_flag_draw_bones;
        motion_set(figure_->model, motion);
    }
    Frame draw_frame() {
        beginFrame(0, 0, 0);
        render_frame_reset();
        matrix_identity();
        model_update_draw(figure_->model, figure_->pos, figure_->parts);
        render_flush_queue();
        EXPECT_EQ(wqEndScene(), 0);
        return capture();
    }
    std::unique_ptr<actor> figure_;
};

// The brute standing 60 units off, the crawler on all fours 40 units off, both facing the
// viewer. Neither is a pale dummy; each face shows its red eyes.
TEST_F(FiguresOnDevice, TheLargeZombiesWearSkinClothesAndAFace) {
    struct Case {
        s16 kind;
        s32 motion;
        f32 drop, distance;
        const char* shot;
    };
    const Case cases[] = {
        { large_zombie_kind_brute, 7, large_zombie_brute_hip_height - 4.0f, 60.0f, "large_zombie_brute" },
        { large_zombie_kind_crawler, 561, large_zombie_crawler_hip_height - 2.0f, 40.0f, "large_zombie_crawler" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        start(c.kind, c.motion, c.drop, c.distance);
        const Frame f = draw_frame();
        saveShot(f, c.shot);
        const Tally all = tally(f, 0, 0, kWidth, kHeight);
        EXPECT_GT(all.lit, 3000u) << "drawn";
        EXPECT_LT(all.pale * 10, all.lit) << "no more than a tenth near-white";
        EXPECT_GT(all.red, 6u) << "red eyes (or wounds) show";
    }
}

// Player 0's figure stands upright, and at the end of the game-over motion it is down on its
// knees: its head lower and nothing left where its shins stood.
TEST_F(FiguresOnDevice, ThePlayersFigureStandsAndKneelsAtTheGameOver) {
    start(57, player_motion_stand, 6.0f, 70.0f);
    const Frame standing = draw_frame();
    saveShot(standing, "player_figure_standing");
    const Tally whole = tally(standing, 0, 0, kWidth, kHeight);
    EXPECT_GT(whole.lit, 3000u) << "drawn";
    u32 top_standing = kHeight;
    for (u32 y = 0; y < kHeight && top_standing == kHeight; ++y)
        if (tally(standing, 0, y, kWidth, y + 1).lit) top_standing = y;

    start(57, player_motion_game_over, 6.0f, 70.0f);
    figure_->model.frame_counter = motion_frame_count(player_motion_game_over);
    draw_frame();
    const Frame down = draw_frame();
    saveShot(down, "player_figure_game_over");
    u32 top_down = kHeight;
    for (u32 y = 0; y < kHeight && top_down == kHeight; ++y)
        if (tally(down, 0, y, kWidth, y + 1).lit) top_down = y;
    EXPECT_GT(tally(down, 0, 0, kWidth, kHeight).lit, 2000u) << "drawn";
    EXPECT_GT(top_down, top_standing + 40) << "the head is lower on the knees";
}

// Kind 57 close up, its head filling the middle of the picture: the face on bone 5 is what the
// scripts' face command puts there (its startled eyes show more white than its calm ones, its
// grim ones less), the blinking head's last lids leave no white of the eyes, and the talking
// head's widest mouth shows more of its red.
// The whites of the eyes (a light grey with no tint, under the device's lights) and the mouth's
// dark red in a box.
struct FaceTally {
    u32 white = 0, mouth = 0;
};
FaceTally face_tally(const Frame& f, u32 x0, u32 y0, u32 x1, u32 y1) {
    FaceTally t;
    for (u32 y = y0; y < y1; ++y)
        for (u32 x = x0; x < x1; ++x) {
            const Rgb c = f.at(x, y);
            const int lo = std::min({ c.r, c.g, c.b }), hi = std::max({ c.r, c.g, c.b });
            t.white += lo > 110 && hi - lo < 25;
            t.mouth += c.r > 40 && c.r > 2 * c.g && c.r > 2 * c.b;
        }
    return t;
}

TEST_F(FiguresOnDevice, TheHostsFaceChangesAndItsLidsCloseCloseUp) {
    const figure_face_def& face = *figure_face_of(57);
    struct Case {
        u32 face, head;   // head 0: the figure's own
        const char* shot;
    };
    const Case cases[] = {
        { face.faces[0], 0, "h4-face-calm" }, { face.faces[1], 0, "h4-face-startled" },
        { face.faces[2], 0, "h4-face-grim" }, { face.faces[0], face.blink_base + 6, "h4-face-blink-shut" },
        { face.faces[0], face.lip_base + 6, "h4-face-talking" },
    };
    u32 white[std::size(cases)] = {}, red[std::size(cases)] = {};
    for (u32 i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.shot);
        start(57, player_motion_stand, 24.0f, 16.0f);
        figure_->parts[figure_face_bone].part_model = c.face;
        if (c.head) figure_->parts[2].part_model = c.head;
        draw_frame();
        const Frame f = draw_frame();
        saveShot(f, c.shot);
        EXPECT_GT(tally(f, kWidth / 4, 0, kWidth * 3 / 4, kHeight).lit, 20000u) << "the head fills the middle";
        const FaceTally middle = face_tally(f, kWidth / 4, 0, kWidth * 3 / 4, kHeight);
        white[i] = middle.white;
        red[i] = middle.mouth;
    }
    EXPECT_GT(white[0], 200u) << "the calm eyes' whites show";
    EXPECT_GT(white[1], white[0] + white[0] / 5) << "startled: wider eyes";
    EXPECT_LT(white[2], white[0]) << "grim: narrowed eyes";
    EXPECT_LT(white[3], white[0] / 10) << "the lids shut over the eyes";
    EXPECT_GT(red[4], red[0] + 100) << "the mouth wide open";
}

}  // namespace
