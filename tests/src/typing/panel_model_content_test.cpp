// The data pack's word-panel and HUD models against the code that draws them: the letter
// models are the ones the panels name, every model of the pack loads into the bank, and the
// frame the real frame drawer stretches out of the pieces lies where the stage's trace says it
// does, around the romaji row.
#include "panel_draw_recorder.h"

#include <algorithm>

#include "../../../tools/content/panel_model_pack.h"
#include "panel_model_content.h"

using namespace panel_test;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new HeapEnvironment);

TEST(PanelModels, TheLetterModelsAreTheOnesThePanelsDrawAndAllLoad) {
    for (const panel_letter_def& l : panel_letter_defs)
        EXPECT_EQ(panel_letter_model(u8(l.character)), l.model) << l.character;
    // Every letter a panel can draw has its model in the pack.
    for (u32 c = 0; c < panel_letter_code_count; ++c) {
        const u32 model = panel_letter_model(u8(c));
        if (model == 0) continue;
        EXPECT_NE(std::find(panel_model_ids.begin(), panel_model_ids.end(), model), panel_model_ids.end()) << char(c);
    }
    const std::vector<std::vector<std::uint8_t>> models = wqcontent::panelModels();
    ASSERT_EQ(models.size(), panel_model_count);
    PanelPlay play;
    for (u32 i = 0; i < panel_model_count; ++i) {
        if (model_slot_loaded(panel_model_ids[i])) model_release(panel_model_ids[i]);   // the fixture's plain pieces
        ASSERT_EQ(model_get_handle(panel_model_ids[i]), nullptr);
        model_load_now(panel_model_ids[i], models[i].data(), u32(models[i].size()), nullptr);
        EXPECT_NE(model_get_handle(panel_model_ids[i]), nullptr) << panel_model_ids[i];
    }
}

// Where the frame drawer's matrices put the pieces' corners, over every piece but the centre.
struct Extent {
    f32 left = 1e9f, right = -1e9f, top = -1e9f, bottom = 1e9f;
};
Extent g_extent;
void watch_frame(const char*, u32 model, f32) {
    for (const panel_model_def& def : panel_model_defs) {
        if (def.model != model || def.kind == panel_model_kind::frame_centre) continue;
        const f32* m = matrix_top();
        for (const wqcontent::ModelPart& part : wqcontent::panelOtherModel(def).parts)
            for (const wqcontent::ModelBlock& block : part.blocks)
                for (const wqcontent::ModelVertex& v : block.vertices) {
                    const f32 x = v.x * m[0] + v.y * m[4] + v.z * m[8] + m[12];
                    const f32 y = v.x * m[1] + v.y * m[5] + v.z * m[9] + m[13];
                    g_extent.left = std::min(g_extent.left, x), g_extent.right = std::max(g_extent.right, x);
                    g_extent.bottom = std::min(g_extent.bottom, y), g_extent.top = std::max(g_extent.top, y);
                }
    }
}

TEST(PanelModels, TheFrameLiesWhereTheTraceSaysAroundTheRomajiRow) {
    struct Case {
        s32 width;
        f32 x, y, z;
    };
    const Case cases[] = { { 6, 0, 0, -30 }, { 10, 1.5f, 2, -20 }, { 20, -3, -1, -50 } };
    for (const Case& c : cases) {
        PanelPlay play;
        model_bank_set_draw_watch_for_test(watch_frame);
        g_extent = {};
        hud_placement p = { c.x, c.y, c.z, 1, 1, 0.5f, 1, 1 };
        panel_frame_draw(&p, c.width);   // leaves the clamped placement the rows are drawn from
        const f32 s = p.scale, w = f32(c.width);
        // Panel parts are drawn at a tenth of the placement's units.
        EXPECT_NEAR(g_extent.left, 0.1f * (p.x - ((w - 2) / 2 + panel_frame_side) * s), 1e-4f) << c.width;
        EXPECT_NEAR(g_extent.right, 0.1f * (p.x + ((w - 2) / 2 + panel_frame_side) * s), 1e-4f) << c.width;
        EXPECT_NEAR(g_extent.top, 0.1f * (p.y + panel_frame_top * s), 1e-4f) << c.width;
        EXPECT_NEAR(g_extent.bottom, 0.1f * (p.y - panel_frame_bottom * s), 1e-4f) << c.width;
        // The romaji row (1.3 below the point, letters 7 cells tall, a descender 0.2 lower)
        // and the caption row's centre (0.52 above) lie inside.
        const f32 letter_half = 3.5f * panel_letter_cell * s;
        EXPECT_LT(0.1f * (p.y - 1.3f * s - 0.2f * s - letter_half), g_extent.top);
        EXPECT_GT(0.1f * (p.y - 1.3f * s - 0.2f * s - letter_half), g_extent.bottom);
        EXPECT_LT(0.1f * (p.y + 0.52f * s), g_extent.top);
        // A word of width - 2 letters, 0.75 apart, fits between the sides.
        EXPECT_GT(0.1f * (p.x - 0.375f * s * (w - 3) - 0.3f * s), g_extent.left);
    }
}

} // namespace
