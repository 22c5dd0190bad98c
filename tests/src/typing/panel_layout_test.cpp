// The panel queue and its layout: which targets are queued, nearest drawn first and on top,
// overlapping panels pushed apart frame by frame, and the clamp that keeps a panel on screen.
#include "panel_draw_recorder.h"

#include <set>

#include "game_state.h"
#include "hud_layout.h"
#include "hud_display.h"
#include "hud_stage.h"
#include "render_replay.h"

using namespace panel_test;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new HeapEnvironment);

const word_entry neko = make_word(50, "\x82\xcb\x82\xb1", { "NE", "KO" });

word_target* shown_target(PanelPlay& play, actor*& a, f32 x, f32 y, f32 z, s32 width = 5) {
    a = play.spawn();
    word_target* t = play.give_word(a, neko);
    t->panel_position[0] = x;
    t->panel_position[1] = y;
    t->panel_position[2] = z;
    t->one = 1.0f;
    t->panel_width = width;
    t->flags |= target_flag_shown;
    return t;
}

f32 screen_y(const word_target* t) { return t->panel_position[1] * g_focal_scale / t->panel_position[2]; }

TEST(PanelLayout, QueueTakesShownTargetsWithAWordOnce) {
    PanelPlay play;
    actor* a;
    word_target* t = shown_target(play, a, 0, 0, -40);
    target_panel_list_add(a);
    EXPECT_EQ(target_panel_count(), 1u);
    EXPECT_FALSE(t->flags & target_flag_shown) << "the request is taken";
    target_panel_list_add(a);
    EXPECT_EQ(target_panel_count(), 1u) << "not again without a new request";

    actor* b;
    word_target* u = shown_target(play, b, 0, 0, -40);
    u->prompt.text_length = 0;
    target_panel_list_add(b);
    EXPECT_EQ(target_panel_count(), 1u) << "no word, no panel";

    // A task that is not a word actor is never queued.
    task_header plain{};
    EXPECT_EQ(target_is_word_actor(&plain), 0u);
    EXPECT_EQ(target_is_word_actor(nullptr), 0u);
    EXPECT_EQ(target_is_word_actor(&a->task), 1u);
}

TEST(PanelLayout, PinnedPanelsStandBelowTheCentre) {
    PanelPlay play;
    actor* a;
    word_target* t = shown_target(play, a, 7, 7, -20);
    a->word_class = word_class_pinned_panel;
    target_panel_list_add(a);
    EXPECT_FLOAT_EQ(t->panel_position[0], 0.0f);
    EXPECT_FLOAT_EQ(t->panel_position[2], -40.0f);
    EXPECT_FLOAT_EQ(screen_y(t), 100.0f) << "100 pixels below the centre";
    g_game_mode = 3;
    g_area = 21;
    t->flags |= target_flag_shown;
    target_panel_list_add(a);
    EXPECT_FLOAT_EQ(screen_y(t), 256.0f);
}

// Two panels 30 pixels apart at one depth: the first in order moves 14 pixels away, then the
// other (now 44 away) 11.2 the other way; frame after frame until they are 100 apart.
TEST(PanelLayout, OverlappingPanelsMoveFourteenThenElevenPointTwo) {
    PanelPlay play;
    actor *a, *b;
    word_target* ta = shown_target(play, a, 0, 0, -40);
    word_target* tb = shown_target(play, b, 0, 30 * -40 / g_focal_scale, -40);
    ASSERT_FLOAT_EQ(screen_y(tb) - screen_y(ta), 30.0f);
    target_panel_list_add(a);
    target_panel_list_add(b);
    panel_layout_and_draw();
    EXPECT_NEAR(screen_y(ta), -14.0f, 1e-4f);
    EXPECT_NEAR(screen_y(tb), 30.0f + 11.2f, 1e-4f);
    EXPECT_EQ(target_panel_count(), 0u) << "the queue is emptied";
    EXPECT_EQ(ta->draw_count, 1);

    for (u32 frame = 0; frame < 60; ++frame) {
        ta->flags |= target_flag_shown;
        tb->flags |= target_flag_shown;
        target_panel_list_add(a);
        target_panel_list_add(b);
        panel_layout_and_draw();
    }
    EXPECT_NEAR(screen_y(tb) - screen_y(ta), 100.0f, 0.01f) << "they stop 100 pixels apart";
}

TEST(PanelLayout, OnlyOverlappingOrWidePanelsArePushed) {
    const struct { f32 across_pixels; s32 width; bool pushed; } cases[] = {
        { 100, 5, true },    // 100 < 25 x 5
        { 130, 5, false },   // beside each other
        { 300, 9, true },    // a 9-character panel is pushed whatever the distance
        { 300, 8, false },
    };
    for (const auto& c : cases) {
        PanelPlay play;
        actor *a, *b;
        const f32 k = -40 / g_focal_scale;
        word_target* ta = shown_target(play, a, 0, 0, -40, c.width);
        word_target* tb = shown_target(play, b, c.across_pixels * k, 50 * k, -40, c.width);
        target_panel_list_add(a);
        target_panel_list_add(b);
        panel_layout_and_draw();
        EXPECT_EQ(screen_y(ta) != 0.0f, c.pushed) << c.across_pixels << " " << c.width;
        (void)tb;
    }
}

// Two panels of the game's size (a focal scale of 728) over one another: the separation moves
// them a fifth of the way a frame, and in no frame does one cover the other; the nearer one is
// never moved by it, and sideways both stay by their enemies.
TEST(PanelLayout, PanelsNeverCoverEachOtherWhileTheSeparationWorks) {
    PanelPlay play;
    const f32 focal = g_focal_scale;
    g_focal_scale = 728;
    actor *a, *b;
    const f32 k = -40 / g_focal_scale;
    word_target* near = shown_target(play, a, 0, 0, -39, 6);
    word_target* far = shown_target(play, b, 30 * k, 10 * k, -40, 6);
    screen_rect rn, rf;
    ASSERT_TRUE(panel_screen_rect(near, &rn) && panel_screen_rect(far, &rf));
    ASSERT_TRUE(screen_rects_meet(rn, rf)) << "the case starts with panels that meet";
    for (u32 frame = 0; frame < 20; ++frame) {
        near->flags |= target_flag_shown;
        far->flags |= target_flag_shown;
        target_panel_list_add(a);
        target_panel_list_add(b);
        panel_layout_and_draw();
        const screen_rect* drawn = nullptr;
        ASSERT_EQ(panel_last_drawn_rects(&drawn), 2u);
        EXPECT_FALSE(screen_rects_meet(drawn[0], drawn[1]))
            << "frame " << frame << ": " << drawn[0].top << ".." << drawn[0].bottom << " and " << drawn[1].top << ".." << drawn[1].bottom;
    }
    EXPECT_NEAR(far->panel_position[0], 30 * k, 1e-4f) << "sideways it stays by its enemy";
    EXPECT_NEAR(screen_y(far) - screen_y(near), 100.0f, 1.0f) << "the separation still ends 100 pixels apart";
    g_focal_scale = focal;
}

// Panels piled in one column (the game's focal scale): a move off one panel must not land on
// another, so in the first frame already no two of them meet and, with room above and below,
// none leaves its enemy sideways. A column too full for them all sends the last ones sideways.
TEST(PanelLayout, PiledPanelsFindFreePlacesInTheirFirstFrame) {
    const f32 focal = g_focal_scale;
    g_focal_scale = 728;
    struct pile {
        u32 panels;
        bool sideways;   // whether some panel had to leave its column
    };
    for (const pile c : { pile{ 3, false }, pile{ 4, false }, pile{ 16, true } }) {
        PanelPlay play;
        std::vector<word_target*> targets;
        for (u32 i = 0; i < c.panels; ++i) {
            actor* a;
            targets.push_back(shown_target(play, a, 0, 0, -36 - f32(i) * 0.5f, 6));
            target_panel_list_add(a);
        }
        panel_layout_and_draw();
        const screen_rect* rects = nullptr;
        ASSERT_EQ(panel_last_drawn_rects(&rects), c.panels);
        for (u32 i = 0; i < c.panels; ++i)
            for (u32 j = i + 1; j < c.panels; ++j)
                EXPECT_FALSE(screen_rects_meet(rects[i], rects[j]))
                    << c.panels << " panels: " << i << " at " << rects[i].left << "," << rects[i].top << " and " << j << " at "
                    << rects[j].left << "," << rects[j].top;
        bool moved_across = false;
        for (const word_target* t : targets) moved_across = moved_across || std::fabs(t->panel_position[0]) > 1e-4f;
        EXPECT_EQ(moved_across, c.sideways) << c.panels << " panels";
    }
    g_focal_scale = focal;
}

// The screen items words keep off each have a slot and count together. A panel steps sideways
// off a figure standing at a side of the screen, towards the middle, keeping its height; off
// any other item it moves up or down, keeping its sideways place.
TEST(PanelLayout, PanelsStepSidewaysOffAFigureAndUpOrDownOffOtherItems) {
    const f32 focal = g_focal_scale;
    g_focal_scale = 728;
    struct item {
        u8 slot;
        screen_rect rect;
        bool sideways;
    };
    const screen_rect board = { 0, 440, 640, 480 };
    u32 frame = 1000000;   // far from the frames other tests run at, where these items never count
    for (const item c : { item{ hud_overlay_instructor, { 0, 0, 310, 480 }, true },
                          item{ hud_overlay_instructor, { 330, 0, 640, 480 }, true },
                          item{ hud_overlay_title, { 100, 200, 540, 240 }, false } }) {
        PanelPlay play;
        g_frame_count = frame += 10;   // the last case's items no longer count
        actor* a;
        word_target* t = shown_target(play, a, 0, 0, -40, 6);
        target_panel_list_add(a);
        hud_overlay_set(board, hud_overlay_keyboard);
        hud_overlay_set(c.rect, c.slot);
        hud_rect_list hud;
        hud_rects_collect(&hud);
        u32 seen = 0;
        for (u32 i = 0; i < hud.count; ++i) {
            const hud_rect& h = hud.rects[i];
            if (h.rect.top == board.top && h.element == hud_element_overlay) seen |= 1;
            if (h.rect.left == c.rect.left && h.rect.top == c.rect.top)
                seen |= h.element == (c.sideways ? hud_element_figure : hud_element_overlay) ? 2 : 0;
        }
        EXPECT_EQ(seen, 3u) << "slot " << u32(c.slot) << ": both items listed, each as its kind";
        screen_rect before, after;
        ASSERT_TRUE(panel_screen_rect(t, &before));
        ASSERT_TRUE(screen_rects_meet(before, c.rect)) << before.left << "," << before.top << ".." << before.right << "," << before.bottom;
        panel_layout_and_draw();
        ASSERT_TRUE(panel_screen_rect(t, &after));
        EXPECT_FALSE(screen_rects_meet(after, c.rect)) << "slot " << u32(c.slot) << " at " << after.left << "," << after.top;
        EXPECT_FALSE(screen_rects_meet(after, board));
        // The panel's own size may change as it is drawn: its centre tells where it went.
        if (c.sideways) {
            EXPECT_NEAR(after.top + after.bottom, before.top + before.bottom, 1.0f);
            EXPECT_LT(std::fabs(after.left + after.right - 640), std::fabs(c.rect.left + c.rect.right - 640))
                << "towards the middle";
        } else {
            EXPECT_NEAR(after.left + after.right, before.left + before.right, 1.0f);
        }
    }
    g_focal_scale = focal;
}

// Each panel is drawn half a unit farther than the one before it; off the middle of the screen
// that moves it. The rectangles the layout keeps apart are where the frames are drawn: the top
// edge's middle piece of each frame lies at the middle of its panel's rectangle.
TEST(PanelLayout, APanelsRectangleIsWhereItsFrameIsDrawnAtItsPlace) {
    const f32 focal = g_focal_scale;
    g_focal_scale = 728;
    PanelPlay play;
    static std::vector<screen_rect> rects;
    rects.clear();
    panel_layout_set_observer([](const word_target&, const screen_rect& r) { rects.push_back(r); });
    const f32 k = -36 / g_focal_scale;
    for (u32 i = 0; i < 6; ++i) {   // a column of panels at each side, 120 pixels apart
        actor* a;
        const f32 side = i % 2 ? 1.0f : -1.0f;
        shown_target(play, a, side * 200 * k, (f32(i / 2) * 120 - 120) * k, -34 - f32(i) * 0.25f, 6);
        target_panel_list_add(a);
    }
    panel_layout_and_draw();
    panel_layout_set_observer(nullptr);
    const auto tops = PanelPlay::of_model(panel_frame_models[0][1]);
    ASSERT_EQ(tops.size(), 6u);
    ASSERT_EQ(rects.size(), 6u);
    for (u32 i = 0; i < 6; ++i) {
        const f32 drawn_x = 320 - g_focal_scale * tops[i].x / tops[i].z;
        EXPECT_NEAR(drawn_x, (rects[i].left + rects[i].right) / 2, 0.5f) << "the panel drawn " << i << "th";
    }
    g_focal_scale = focal;
}

// The stage HUD's words and meters are held for the top of the frame (render_replay.h): none of
// their models is drawn in the frame's own order, where a figure or a shot's flash drawn later
// and nearer would cover it.
TEST(PanelLayout, TheStageHudDrawsItsWordsAndMetersOverTheFrame) {
    PanelPlay play;
    actor* a;
    shown_target(play, a, 0, 0, -40);
    target_panel_list_add(a);
    g_players[0].state = player_state_playing;
    static u32 held, loose;
    static std::set<u32> models;
    held = loose = 0;
    models.clear();
    model_bank_set_draw_watch_for_test([](const char*, u32 model, f32) {
        ++(render_top_holding() ? held : loose);
        models.insert(model);
    });
    task_header hud{};
    hud_stage_run(&hud);
    model_bank_set_draw_watch_for_test(nullptr);
    EXPECT_TRUE(models.count(panel_frame_models[1][1])) << "the word's frame";
    EXPECT_TRUE(models.count(hud_model_combo_label)) << "player 0's combo counter";
    EXPECT_GT(held, 0u);
    EXPECT_EQ(loose, 0u) << "of " << held + loose << " models";
    EXPECT_EQ(render_top_holding(), 0u) << "the stretch ends with the task";
    render_top_drop();
}

TEST(PanelLayout, NearestPanelIsDrawnFirstAndOnTop) {
    PanelPlay play;
    actor *a, *b, *c;
    shown_target(play, a, -100, 0, -60);
    shown_target(play, b, 0, 0, -30);
    shown_target(play, c, 100, 0, -45);
    target_panel_list_add(a);
    target_panel_list_add(b);
    target_panel_list_add(c);
    panel_layout_and_draw();
    // The frame's centre piece of each panel, in drawing order.
    const auto centres = PanelPlay::of_model(panel_frame_models[1][1]);
    ASSERT_EQ(centres.size(), 3u);
    EXPECT_NEAR(centres[0].z, -3.0f, 1e-5f) << "the nearest first, at its own depth";
    EXPECT_NEAR(centres[1].z, 0.1f * (-45 - 0.5f), 1e-5f) << "the second half a unit farther";
    EXPECT_NEAR(centres[2].z, 0.1f * (-60 - 1.0f), 1e-5f);
}

TEST(PanelLayout, ArrowMarkerAndDimmedOnce) {
    PanelPlay play;
    actor* a;
    word_target* t = shown_target(play, a, 0, 0, -40);
    t->flags |= 0x8000 | target_flag_not_typeable;
    target_panel_list_add(a);
    panel_layout_and_draw();
    EXPECT_FALSE(t->flags & target_flag_not_typeable) << "dimmed for one frame";
    EXPECT_EQ(g_render.immediate, 0) << "immediate drawing ends with the panel";
}

struct ClampCase {
    s32 width;
    u8 word_size;
    char mode;
    f32 x;                  // pixels from the centre before the clamp
    f32 expected_pixels;    // after
};

// At depth 40 with scale 1: half width 270 - 8 x width pixels; wider than the limit: centred.
TEST(PanelLayout, ClampKeepsPanelsOnScreenAndCentresWideOnes) {
    const ClampCase cases[] = {
        { 25, 0, 'A', 200, 70 },     // 25 characters fit: clamped to 270 - 200
        { 26, 0, 'A', 200, 0 },      // 26 in romaji: centred
        { 26, 0, 'A', -200, 0 },
        { 23, 0, 'K', 200, 86 },     // kana allows 23
        { 24, 0, 'K', 200, 0 },
        { 23, 1, 'A', 200, 86 },     // Large words: 2 fewer
        { 24, 1, 'A', 200, 0 },
        { 5, 0, 'A', 100, 100 },     // well inside
    };
    for (const ClampCase& c : cases) {
        PanelPlay play;
        typing_set_input_mode(c.mode);
        g_user_data[user_data_word_size] = c.word_size;
        const f32 k = -40 / g_focal_scale;
        hud_placement p = { c.x * -k, 0, -40, 1, 1, 0, 1, 1 };
        hud_panel_clamp_to_screen(&p, c.width);
        EXPECT_NEAR(p.x / -k, c.expected_pixels, 1e-3f) << c.width << " " << int(c.word_size) << c.mode;
        typing_set_input_mode('A');
    }
}

TEST(PanelLayout, ClampScaleAndNearPlane) {
    PanelPlay play;
    const struct { f32 z; u8 word_size; f32 scale; } cases[] = {
        { -80, 0, 2.0f }, { -40, 0, 1.0f }, { -35, 0, 1.0f }, { -20, 0, 20.0f / 30 }, { -40, 1, 40.0f / 35 },
        { -5, 0, 10.0f / 30 },   // moved to -10 first
    };
    for (const auto& c : cases) {
        g_user_data[user_data_word_size] = c.word_size;
        hud_placement p = { 0, 0, c.z, 1, 1, 0, 1, 1 };
        hud_panel_clamp_to_screen(&p, 5);
        EXPECT_NEAR(p.scale, c.scale, 1e-5f) << c.z << " " << int(c.word_size);
    }
    hud_placement near = { 4, -2, -5, 1, 1, 0, 1, 1 };
    panel_near_clip(&near);
    EXPECT_FLOAT_EQ(near.x, 8.0f);
    EXPECT_FLOAT_EQ(near.y, -4.0f);
    EXPECT_FLOAT_EQ(near.z, -10.0f);
    hud_placement eye = { 4, -2, 0, 1, 1, 0, 1, 1 };
    panel_near_clip(&eye);
    EXPECT_FLOAT_EQ(eye.x, 4.0f) << "on the eye's plane: no line of sight, no division";
    EXPECT_FLOAT_EQ(eye.z, -10.0f);
}

} // namespace
