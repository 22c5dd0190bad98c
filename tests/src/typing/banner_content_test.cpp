// The banners' pictures and models as the data pack holds them: the story stage picture group
// of the banners loads whole through the picture loader, and then every picture the stage
// banner (each stage, both casts) and the item banners (every kind, both labels) ask for
// reaches the draw library; each item banner model loads alone from "POL.HAB" through the
// model bank, in a colour of its own, and goes again on release.
#include "src/framework/picture_fixture.h"

#include <algorithm>
#include <set>

#include "src/framework/pack_models_fixture.h"
#include "banner_model_content.h"
#include "banner_pictures.h"
#include "cutscene_controller.h"
#include "framework_services.h"
#include "game_state.h"
#include "model_bank.h"
#include "model_data.h"
#include "stage_banner.h"
#include "stage_services.h"
#include "typing_grade.h"

namespace {

using picture_test::Pictures;

// The pictures the banner code asked for, in order.
std::vector<u32> g_asked;
void record_asked(const char* name, const f64* args, u32 count) {
    const std::string n = name;
    if (count && (n == "sprite_draw_uv" || n == "sprite_draw_params")) g_asked.push_back(u32(args[0]));
}

TEST_F(Pictures, EveryStageAndItemBannerPictureDrawsFromTheStoryStageGroup) {
    open();
    load(picture_banner_group_number);
    ASSERT_EQ(picture_group_state(picture_banner_group_number), picture_group_loaded);
    g_standin_call_hook = record_asked;

    // Stage banners: the parts of each stage's picture in both casts, the band's two halves
    // meeting in the middle.
    for (u32 mode : { 0u, 7u }) {
        g_game_mode = mode;
        for (u32 stage = 0; stage < 6; ++stage) {
            const u32 picture = hud_cutscene_banner_picture(stage);
            if (!picture) continue;
            forget_draws();
            g_asked.clear();
            hud_stage_banner_frame(banner_dim_frames, picture, nullptr);
            const std::vector<picture_test::Drawn> shown = drawn();
            ASSERT_EQ(g_asked.size(), 4u) << stage << "/" << mode;
            ASSERT_EQ(shown.size(), 4u) << "stage " << stage << ", mode " << mode;
            for (u32 k = 0; k < 4; ++k) EXPECT_EQ(shown[k].picture, g_asked[k]) << stage << "/" << mode << " part " << k;
            EXPECT_EQ(g_asked[0], hud_banner_picture_for_mode(picture));
            EXPECT_NEAR(shown[1].x + shown[1].width, shown[2].x, 0.01f) << stage << "/" << mode;
        }
    }
    g_game_mode = 0;

    // Item banners: every kind with both players' labels, on its first frame. The models stay
    // out of it (no focal scale): they are the model bank's.
    g_scene = scene_stage_play;
    const f32 focal = g_focal_scale;
    g_focal_scale = 0;
    std::set<u32> items;
    for (s8 kind = 0; kind < s8(hud_banner_kind_count); ++kind) {
        task_free_all();
        task_start_tree(nullptr);
        hud_banner_reset();
        actor item{};
        item.flags = actor_hit_player0 | actor_hit_player1;
        item.banner_kind = kind;
        hud_banner_queue(&item);
        forget_draws();
        g_asked.clear();
        task_run_tree(task_get_root());
        std::vector<u32> shown;
        for (const picture_test::Drawn& d : drawn()) shown.push_back(d.picture);
        EXPECT_EQ(shown, g_asked) << "kind " << int(kind);
        EXPECT_EQ(std::count(g_asked.begin(), g_asked.end(), u32(picture_banner_label_1p)), 1) << int(kind);
        EXPECT_EQ(std::count(g_asked.begin(), g_asked.end(), u32(picture_banner_label_2p)), 1) << int(kind);
        for (u32 p : g_asked) items.insert(p);
    }
    EXPECT_EQ(items.size(), banner_item_count + 2) << "every item picture and both labels were asked for";
    g_focal_scale = focal;
    g_standin_call_hook = nullptr;
}

using BannerModels = wqtest::PackModels;

TEST_F(BannerModels, EachLoadsAloneInAColourOfItsOwnAndIsReleasedAgain) {
    std::set<std::vector<f32>> colours;
    for (u32 model : banner_model_ids) {
        res_request_model(model);
        res_wait_all();
        ASSERT_EQ(model_slot_loaded(model), 1u) << model;
        const model_part_header* part = model_first_part(model_get_handle(model));
        ASSERT_NE(part, nullptr) << model;
        colours.insert({ part->colour[1], part->colour[2], part->colour[3] });
    }
    EXPECT_EQ(colours.size(), std::size(banner_model_ids));
    for (u32 model : banner_model_ids) {
        model_release(model);
        EXPECT_EQ(model_slot_loaded(model), 0u) << model;
    }
}

// The word layer loads the whole group with the stage.
TEST_F(BannerModels, TheWholeGroupLoadsWithTheStage) {
    res_request_model_group(banner_model_group);
    res_wait_all();
    for (u32 model : banner_model_ids) EXPECT_EQ(model_slot_loaded(model), 1u) << model;
}

} // namespace
