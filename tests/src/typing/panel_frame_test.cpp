// The panel frame's colours and pieces, the lock corners, glyph metrics, the item model table and
// the glyph refresh of a word whose glyphs are still pending.
#include "panel_draw_recorder.h"

using namespace panel_test;

namespace {

// Draws panel pieces through the shared recorder and checks which models were asked for, where the
// matrix put them and what colour they had. The drawing tests build a PanelPlay, which empties
// g_drawn and loads one-part models, then pass a hud_placement to a drawing function and read the
// recording back. The glyph metrics are checked as plain return values, and the last two tests
// look at target fields and at the models' own data instead of at draws. Frame count, focal scale
// and the two-line switch are globals, so a test sets them after its PanelPlay exists.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new HeapEnvironment);

// One row of the colour table: parameter becomes the sixth value of the placement, frame becomes
// g_frame_count.
struct ColourCase {
    f32 parameter;
    u32 frame;
    f32 r, g, b;
};

TEST(PanelFrame, ColourTellsTheDistanceAndBlinksAtThePlayer) {
    // Above zero the colour is (0, 1 - 0.608p, p), so 0.5 gives green 0.696 and blue 0.5. From 0
    // down to and including -1000 only the frame count matters: frames 0 and 8 show the first
    // colour, frame 4 the second.
    const ColourCase cases[] = {
        { 1.0f, 0, 0, 1 - 0.608f, 1 },   // far: blue
        { 0.5f, 0, 0, 1 - 0.304f, 0.5f },
        { 0.01f, 0, 0, 1 - 0.00608f, 0.01f },
        { 0.0f, 0, 1, 0, 0 },            // at the player: red ...
        { 0.0f, 4, 1, 1, 0 },            // ... and yellow, every 4 frames
        { -1000, 8, 1, 0, 0 },
        { -1001, 0, 1, 1, 0 },           // below -1000: yellow and white
        { -1001, 4, 1, 1, 1 },
    };
    for (const ColourCase& c : cases) {
        // A new stage per case empties the recording; otherwise the count of nine would hold only
        // for the first case.
        PanelPlay play;
        g_frame_count = c.frame;
        hud_placement p = { 0, 0, -40, 1, 1, c.parameter, 1, 1 };
        panel_frame_draw(&p, 6);
        ASSERT_EQ(g_drawn.size(), 9u);
        for (const drawn& d : g_drawn) {
            // The centre does not take the distance colour; target_panel_models_prepare paints it
            // black, as the last test checks.
            if (d.model == panel_frame_models[1][1]) continue;
            EXPECT_NEAR(d.colour[0], c.r, 1e-5f) << c.parameter << "@" << c.frame;
            EXPECT_NEAR(d.colour[1], c.g, 1e-5f) << c.parameter << "@" << c.frame;
            EXPECT_NEAR(d.colour[2], c.b, 1e-5f) << c.parameter << "@" << c.frame;
        }
    }
}

TEST(PanelFrame, PiecesSpanTheWidthAndTwoLinesLowerTheRows) {
    PanelPlay play;
    hud_placement p = { 10, 0, -40, 1, 1, 1, 1, 1 };
    panel_frame_draw(&p, 8);
    // Width 8 at scale 1: corners 6 apart around x, rows at y - 1, -2, -3 (tenths on the matrix).
    const auto tl = PanelPlay::of_model(panel_frame_models[0][0]).at(0);
    const auto br = PanelPlay::of_model(panel_frame_models[2][2]).at(0);
    const auto centre = PanelPlay::of_model(panel_frame_models[1][1]).at(0);
    // The corners stand half of 8 - 2 either side of x = 10, at 7 and 13, which the matrix holds
    // as 0.7 and 1.3.
    EXPECT_NEAR(tl.x, 0.1f * 7, 1e-5f);
    EXPECT_NEAR(br.x, 0.1f * 13, 1e-5f);
    EXPECT_NEAR(centre.x, 0.1f * 10, 1e-5f);
    EXPECT_NEAR(tl.y, -0.1f, 1e-5f);
    EXPECT_NEAR(centre.y, -0.2f, 1e-5f);
    EXPECT_NEAR(br.y, -0.3f, 1e-5f);
    const auto top = PanelPlay::of_model(panel_frame_models[0][1]).at(0);
    // The edge is stretched to 3.47 for width 8; the recorded row length includes the matrix's
    // tenth, so 0.347.
    EXPECT_NEAR(top.scale_x, 0.1f * (7 * 0.5f - 0.03f), 1e-5f);
    EXPECT_FLOAT_EQ(p.x, 10.0f) << "the placement leaves as the clamp left it";
    EXPECT_FLOAT_EQ(p.scale_x, 1.0f);

    // of_model(...).at(0) returns the earliest match, so the one-line frame's pieces must go
    // before the second draw.
    g_drawn.clear();
    g_panel_two_lines = 1;
    hud_placement q = { 10, 0, -40, 1, 1, 1, 1, 1 };
    panel_frame_draw(&q, 8);
    EXPECT_NEAR(PanelPlay::of_model(panel_frame_models[0][0]).at(0).y, -0.165f, 1e-5f);
    // With two lines the rows run from 1.65 to 4.25, 2.6 apart instead of 2, so the bottom lands
    // at -0.425.
    EXPECT_NEAR(PanelPlay::of_model(panel_frame_models[2][2]).at(0).y, -0.1f * (1.65f + 2.6f), 1e-5f);
}

TEST(PanelFrame, AFrameWiderThanTheScreenIsNarrowed) {
    PanelPlay play;
    // 30 + 1 x 62 x 320 / 10 = 2014 pixels at depth 10: scaled to 640.
    hud_placement p = { 0, 0, -10, 1, 1, 1, 1, 1 };
    g_focal_scale = 320;
    panel_frame_draw(&p, 64);
    const f32 near_scale = 10.0f / 30;   // the clamp's, within 30 units
    // The clamp's scale of one third already brings the frame down to about 691.3 pixels; fitting
    // that into 640 leaves a scale of about 0.309, written back into the placement.
    const f32 on_screen = 30 + near_scale * 62 * 320 / 10;
    EXPECT_NEAR(p.scale, near_scale * 640 / on_screen, 1e-5f);
}

TEST(PanelFrame, CornersShowWhoLockedRedLeftBlueRight) {
    // A lone player colours both sides; only when both have locked do the sides differ.
    const struct { u32 flags; f32 left_r, left_b, right_r, right_b; } cases[] = {
        { target_flag_locked_p0, 1, 0, 1, 0 },
        { target_flag_locked_p1, 0, 1, 0, 1 },
        { target_flag_locked_p0 | target_flag_locked_p1, 1, 0, 0, 1 },
    };
    for (const auto& c : cases) {
        PanelPlay play;
        hud_placement p = { 0, 0, -40, 1, 1, 1, 1, 1 };
        panel_lock_corners_fit(&p, 6, c.flags);
        ASSERT_EQ(g_drawn.size(), 4u);
        for (const drawn& d : g_drawn) {
            const bool left = d.x < 0;
            // Half of the width plus 0.2, in tenths: 0.31 for width 6.
            EXPECT_NEAR(std::fabs(d.x), 0.1f * 6.2f * 0.5f, 1e-5f);
            EXPECT_FLOAT_EQ(d.colour[0], left ? c.left_r : c.right_r) << c.flags;
            EXPECT_FLOAT_EQ(d.colour[2], left ? c.left_b : c.right_b) << c.flags;
        }
    }
    PanelPlay play;
    hud_placement p = { 0, 0, -40, 1, 1, 1, 1, 1 };
    // These flags are non-zero but hold neither lock bit, so the corners must depend on the lock
    // bits alone.
    panel_lock_corners_fit(&p, 6, target_flag_lock_effect | target_flag_shown);
    EXPECT_TRUE(g_drawn.empty()) << "nobody locked";
}

TEST(PanelFrame, GlyphMetricsOfFullWidthLetters) {
    // Index 0 of glyph_metric is the advance and 1 the inset. The code just past Z still counts as
    // a capital, while null is measured like a kana.
    const struct { const char* c; f32 advance, inset; } cases[] = {
        { "\x82\x60", 0.9f, 0 },      // A
        { "\x82\x68", 0.9f, 0.2f },   // I
        { "\x82\x7a", 0.9f, 0 },      // between Z and a
        { "\x82\x81", 0.8f, 0 },      // a
        { "\x82\x89", 0.6f, 0.2f },   // i
        { "\x82\x8a", 0.6f, 0.2f },   // j
        { "\x82\x8c", 0.6f, 0.2f },   // l
        { "\x82\x9a", 0.8f, 0 },      // z
        { "\x82\xa0", 0.4f, 0 },      // a kana
        { nullptr, 0.4f, 0 },
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(glyph_metric(c.c, 0), c.advance) << (c.c ? int(u8(c.c[1])) : -1);
        EXPECT_FLOAT_EQ(glyph_metric(c.c, 1), c.inset) << (c.c ? int(u8(c.c[1])) : -1);
    }
    EXPECT_FLOAT_EQ(glyph_row_width("\x82\x68\x82\x60\x82\xa0"), 0.7f + 0.9f + 0.4f);
}

TEST(PanelFrame, ItemModelsByKindNothingOutsideTheTable) {
    // Kind 13 is a gap between used kinds, and -1 turns into 4294967295 as u32, so it must fall
    // outside the table too.
    const struct { s32 kind; u32 model; } cases[] = {
        { 0, 0 }, { 1, 7141 }, { 12, 7135 }, { 13, 0 }, { 21, 7127 }, { 22, 0 }, { 1000, 0 }, { -1, 0 },
    };
    for (const auto& c : cases) {
        PanelPlay play;
        EXPECT_EQ(item_model_of_kind(u32(c.kind)), c.kind >= 0 ? c.model : 0u) << c.kind;
        hud_placement p = { 0, 0, -40, 1, 1, 0, 1, 1 };
        panel_item_model_draw(&p, c.kind);
        EXPECT_EQ(g_drawn.size(), c.model ? 1u : 0u) << c.kind;
    }
}

TEST(PanelFrame, RefreshKeepsFailedGlyphsPendingAndOnlyWidens) {
    PanelPlay play;
    const word_entry w = make_word(50, "\x82\xcb\x82\xb1", { "NE", "KO" });
    actor* a = play.spawn();
    word_target* t = play.give_word(a, w);
    t->caption_glyphs[0] = -7800;
    t->caption_glyphs[1] = -7801;
    t->panel_width = 3;
    target_panel_refresh(t);
    EXPECT_EQ(t->panel_width, 6) << "NEKO: 4 + 2";
    // Without a font no glyph can be made: they stay pending, to be tried again.
    EXPECT_EQ(t->caption_glyphs[0], -7800);
    EXPECT_EQ(t->caption_glyphs[1], -7801);
    t->panel_width = 12;
    target_panel_refresh(t);
    EXPECT_EQ(t->panel_width, 12) << "never narrower";

    // A dead actor's target is left alone.
    a->flags &= ~u32(actor_alive);
    t->panel_width = 1;
    // Had the refresh run, width 1 would have grown to 6 as above.
    target_panel_refresh(t);
    EXPECT_EQ(t->panel_width, 1);
}

TEST(PanelFrame, StageSetUpPaintsTheCentreBlackAndResetsTheCornerChain) {
    PanelPlay play;
    // These pointers lead into the bank's own model data, so changes made by the preparation show
    // through them.
    const model_part_header* centre = model_first_part(model_get_handle(panel_frame_models[1][1]));
    const model_part_header* corner = model_first_part(model_get_handle(panel_lock_corner_model));
    const model_part_header* edge = model_first_part(model_get_handle(panel_frame_models[0][1]));
    ASSERT_TRUE(centre && corner && edge);
    // The chain must start non-zero, or finding it zero afterwards would prove nothing.
    ASSERT_NE(corner->second_colour, 0u);
    target_panel_models_prepare();
    EXPECT_FLOAT_EQ(centre->colour[1] + centre->colour[2] + centre->colour[3], 0.0f);
    EXPECT_EQ(corner->second_colour, 0u);
    EXPECT_NE(edge->second_colour, 0u) << "only the listed models' chains are reset";
}

} // namespace
