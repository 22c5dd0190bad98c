// Front-end screens whose pictures must not cover each other, checked frame by frame in the
// headless run by the ink of each sprite (screen_ink.h): the mode select's strips and the
// stage select's ring, the typist select, the tutorial's lesson menu and free practice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "game_runner.h"
#include "menu_mode_lists.h"
#include "menu_mode_pictures.h"
#include "menu_mode_select.h"
#include "menu_pictures.h"
#include "frontend_services.h"
#include "keyboard_3d.h"
#include "picture_content.h"
#include "../../../tools/content/rank_layout_content.h"
#include "rank_chart.h"
#include "rank_chart_content.h"
#include "rank_panels.h"
#include "rank_pictures.h"
#include "rank_screens.h"
#include "screen_ink.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "tutorial_lessons.h"
#include "tutorial_pictures.h"
#include "tutorial_state.h"
#include "user_data.h"
#include "versus_pictures.h"
#include "book_hud.h"
#include "book_sheet.h"
#include "results_book.h"
#include "vs_boss_pictures.h"

namespace {

using game_runner::Runner;
using screen_ink::Rect;
using screen_ink::Sprite;

constexpr u32 scan_right = 0xCD;

bool in_range(u32 picture, u32 first, u32 count) { return picture >= first && picture < first + count; }

// One strip frame: the caption over the frames stays clear of every frame and of the pulsing
// highlight; the blinking arrows stay clear of every slot's label; each label's ink is
// centred on the frame it is drawn in.
void check_strip_frame(const std::vector<Sprite>& sprites, const std::string& where) {
    const std::vector<Rect> frames = screen_ink::inks_of(sprites, picture_mode_frame);
    const std::vector<Rect> rings = screen_ink::inks_of(sprites, picture_mode_highlight);
    const std::vector<Rect> arrows = screen_ink::inks_of(sprites, picture_mode_arrow);
    ASSERT_EQ(frames.size(), menu_mode_strip_slots) << where;
    ASSERT_EQ(rings.size(), 1u) << where;
    const Rect* frame = nullptr;
    u32 captions = 0;
    for (const Sprite& s : sprites) {
        if (s.picture == picture_mode_frame) frame = &s.ink;
        if (in_range(s.picture, picture_mode_caption0, mode_strip_entry_total) || s.picture == picture_mode_goal_caption) {
            ++captions;
            for (const Rect& f : frames)
                EXPECT_FALSE(screen_ink::meet(s.ink, f)) << where << ": caption " << s.picture << " " << text(s.ink)
                                                          << " meets a frame " << text(f);
            EXPECT_FALSE(screen_ink::meet(s.ink, rings[0]))
                << where << ": caption " << s.picture << " " << text(s.ink) << " under the highlight " << text(rings[0]);
        }
        if (in_range(s.picture, picture_mode_label0, mode_strip_entry_total) || s.picture == picture_mode_goal_label) {
            ASSERT_NE(frame, nullptr) << where;
            EXPECT_NEAR(s.ink.centre_x(), frame->centre_x(), 4.0f)
                << where << ": label " << s.picture << " " << text(s.ink) << " in frame " << text(*frame);
            for (const Rect& a : arrows)
                EXPECT_FALSE(screen_ink::meet(s.ink, a))
                    << where << ": label " << s.picture << " " << text(s.ink) << " under an arrow " << text(a);
        }
    }
    EXPECT_EQ(captions, 1u) << where;
}

TEST(FrontEndLayout, TheStripsCaptionsLabelsAndArrowsKeepClearOfEachOther) {
    ASSERT_FALSE(screen_ink::font().empty()) << "the build machine's font";
    Runner r;
    ASSERT_TRUE(r.start(7));
    ASSERT_TRUE(r.boot_to_mode_select());
    // Every entry of every strip shown: a boss reached, Extra and Expert Drill open.
    const u32 flags = 0x40 | 0x100 | 0x200;
    const u16 chapters = 1;
    std::memcpy(g_user_data + user_data_progress_flags, &flags, sizeof flags);
    std::memcpy(g_user_data + user_data_chapter_word, &chapters, sizeof chapters);
    r.run(2);
    ASSERT_EQ(g_scene_state, u32(menu_mode_state_drum));
    struct Strip {
        u32 main_item;   // the drum entry that opens it
        u32 entries;
    };
    const Strip strips[] = { { 1, 3 }, { 3, 4 }, { 5, 3 } };
    u32 checked = 0;
    for (const Strip& s : strips) {
        // Back on the drum; the lists are made again on the way in.
        g_scene_state = menu_mode_state_drum;
        menu_mode_lists_prepare();
        g_menu_mode_cursor = s16(menu_list_find_position(menu_mode_list(menu_list_main), s.main_item));
        if (menu_mode_work* w = menu_mode_task_work()) menu_mode_list_enter(*w);
        r.run(30);
        r.press(r.frame(), game_runner::scan_enter);
        r.run(4);
        ASSERT_EQ(g_scene_state, u32(menu_mode_state_strip)) << s.main_item;
        for (u32 e = 0; e < s.entries; ++e) {
            if (e) r.press(r.frame(), scan_right);
            r.run(12);
            // A whole blink and pulse cycle.
            for (u32 f = 0; f < 60; ++f) {
                r.step();
                check_strip_frame(screen_ink::sprites_of(r.last_calls()),
                                  "strip of item " + std::to_string(s.main_item) + " entry " + std::to_string(e) + " frame " + std::to_string(f));
                ++checked;
                if (::testing::Test::HasFailure()) return;
            }
        }
    }
    EXPECT_EQ(checked, 10u * 60u);
}

TEST(FrontEndLayout, TheStageSelectsPanelLeavesTheCreditCountWhole) {
    ASSERT_FALSE(screen_ink::font().empty()) << "the build machine's font";
    Runner r;
    ASSERT_TRUE(r.start(7));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_stage());
    ASSERT_TRUE(r.run_until([] { return Runner::question_waits(); }, 600));
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return Runner::ring_waits(); }, 600));
    // The count blinks: two thirds of every 96 frames.
    u32 shown = 0;
    for (u32 f = 0; f < 96; ++f) {
        r.step();
        const std::vector<Sprite> sprites = screen_ink::sprites_of(r.last_calls());
        std::vector<Rect> count;
        for (const Sprite& s : sprites)
            if ((in_range(s.picture, picture_credit_digit0, 10) || s.picture == picture_credit_label) && !s.ink.empty())
                count.push_back(s.ink);
        if (count.empty()) continue;
        ++shown;
        u32 pieces = 0;
        for (const Sprite& s : sprites) {
            if (s.picture != picture_menu_panel) continue;
            ++pieces;
            for (const Rect& c : count)
                EXPECT_FALSE(screen_ink::meet(s.ink, c)) << "frame " << f << ": a panel piece " << text(s.ink) << " over the count "
                                                         << text(c);
        }
        ASSERT_GT(pieces, 0u) << "the ring's panel is drawn";
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(shown, 32u);
}

// The typist select: each typist's name, drawn at rest over the selected card, is centred on
// the card's frame and ends above it and above the pulsing highlight.
TEST(FrontEndLayout, TheTypistNamesSitAboveTheSelectedCardsFrame) {
    ASSERT_FALSE(screen_ink::font().empty()) << "the build machine's font";
    Runner r;
    ASSERT_TRUE(r.start(7));
    ASSERT_TRUE(r.boot_to_mode_select());
    r.run(2);
    g_menu_mode_cursor = s16(menu_list_find_position(menu_mode_list(menu_list_main), 3));   // Attack
    if (menu_mode_work* w = menu_mode_task_work()) menu_mode_list_enter(*w);
    r.run(30);
    r.press(r.frame(), game_runner::scan_enter);
    r.run(12);
    ASSERT_EQ(g_scene_state, u32(menu_mode_state_strip));
    r.press(r.frame(), game_runner::scan_enter);   // its first entry shown: VS Typing Masters
    std::vector<Sprite> sprites;
    const auto name_shown = [&] {
        sprites = screen_ink::sprites_of(r.last_calls());
        for (const Sprite& s : sprites)
            if (in_range(s.picture, vs_pic_typist_name0, 10)) return true;
        return false;
    };
    std::set<u32> names;
    for (u32 k = 0; k < 10; ++k) {
        if (k) {
            r.press(r.frame(), scan_right);
            r.run(4);
        }
        ASSERT_TRUE(r.run_until(name_shown, k ? 120 : 900)) << k;
        // Every frame of a pulse cycle at rest.
        for (u32 f = 0; f < 60; ++f) {
            if (f) {
                r.step();
                if (!name_shown()) break;
            }
            const Rect* frame = nullptr;
            for (const Sprite& s : sprites)
                if (s.picture == picture_mode_frame && s.ink.x0 == 216.0f) frame = &s.ink;
            ASSERT_NE(frame, nullptr) << k;
            for (const Sprite& s : sprites) {
                if (!in_range(s.picture, vs_pic_typist_name0, 10)) continue;
                names.insert(s.picture);
                EXPECT_NEAR(s.ink.centre_x(), frame->centre_x(), 4.0f) << s.picture << " " << text(s.ink);
                EXPECT_FALSE(screen_ink::meet(s.ink, *frame)) << s.picture << " " << text(s.ink) << " over the frame " << text(*frame);
                for (const Rect& ring : screen_ink::inks_of(sprites, picture_mode_highlight))
                    EXPECT_FALSE(screen_ink::meet(s.ink, ring)) << s.picture << " " << text(s.ink) << " under the highlight "
                                                                << text(ring);
            }
            if (::testing::Test::HasFailure()) return;
        }
    }
    EXPECT_EQ(names.size(), 10u);
}

// The Arcade ranking page at rest: its title tab carries the title, and the right-hand
// column's header and its backing stay below the tab instead of crossing its frame.
TEST(FrontEndLayout, TheRankingTabShowsItsTitleAndTheHeadersKeepBelowIt) {
    ASSERT_FALSE(screen_ink::font().empty()) << "the build machine's font";
    const picture_def* tab = screen_ink::def_of(picture_page_frame);
    ASSERT_NE(tab, nullptr);
    const wqcontent::PictureCanvas art = wqcontent::drawPicture(*tab, &screen_ink::font());
    u32 title = 0;
    Rect letters{ 1e9f, 1e9f, -1e9f, -1e9f };   // in the tab's own pixels
    for (s32 y = 4; y < art.height() - 4; ++y)
        for (s32 x = 4; x < art.width() - 4; ++x)
            if (art.at(x, y) == wqcontent::kPictureInk) {
                ++title;
                letters = { std::min(letters.x0, f32(x)), std::min(letters.y0, f32(y)), std::max(letters.x1, f32(x + 1)),
                            std::max(letters.y1, f32(y + 1)) };
            }
    ASSERT_GT(title, 100u) << "the tab's title";
    // Seven letters, none of them missing from the block alphabet: every letter's cell inked.
    for (s32 k = 0; k < 7; ++k) {
        u32 inked = 0;
        for (s32 y = s32(letters.y0); y < s32(letters.y1); ++y)
            for (s32 x = s32(letters.x0) + 12 * k; x < s32(letters.x0) + 12 * k + 10; ++x)
                inked += art.at(x, y) == wqcontent::kPictureInk;
        EXPECT_GT(inked, 8u) << "letter " << k << " of the tab's title";
    }

    Runner r;
    ASSERT_TRUE(r.start(11));
    ASSERT_TRUE(r.boot_to_mode_select());
    rank_screen_entry = 1;
    scene_goto(scene_rank_screens);
    ASSERT_TRUE(r.run_until([] { return g_scene == scene_rank_screens && g_scene_state == 1; }, 5));
    r.run(2);
    r.press(r.frame() + 1, game_runner::scan_enter);
    ASSERT_TRUE(r.run_until_line("rank page: table 0 row 1: ", 160));
    r.run(70);
    u32 checked = 0;
    for (u32 f = 0; f < 10; ++f) {
        r.step();
        const std::vector<Sprite> sprites = screen_ink::sprites_of(r.last_calls());
        const std::vector<Rect> tabs = screen_ink::inks_of(sprites, picture_page_frame);
        ASSERT_EQ(tabs.size(), 1u) << f;
        const Rect title_ink{ tabs[0].x0 + letters.x0, tabs[0].y0 + letters.y0, tabs[0].x0 + letters.x1, tabs[0].y0 + letters.y1 };
        // The page-turn marks show, one over each column, and leave the title readable.
        const std::vector<Rect> marks = screen_ink::inks_of(sprites, picture_page_arrow0);
        ASSERT_EQ(marks.size(), 2u) << f;
        for (const Rect& m : marks) EXPECT_FALSE(screen_ink::meet(m, title_ink)) << text(m) << " over the title " << text(title_ink);
        for (const Sprite& s : sprites) {
            if (s.picture != picture_rank_header_backing && !in_range(s.picture, picture_rank_header0, 2)) continue;
            ++checked;
            EXPECT_FALSE(screen_ink::meet(s.ink, tabs[0])) << s.picture << " " << text(s.ink) << " crosses the tab " << text(tabs[0]);
        }
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_EQ(checked, 10u * 4u);
}

// The result panel of one player (the evaluation after a story, the players' page of the
// rankings): the chart of the grades, whose place the chart's side gives, leaves the panel's
// labels and fields clear. No texel of the labels picture lies inside the outline of a chart of
// the best grades, the largest, nor does any field the layout places.
TEST(FrontEndLayout, TheResultPanelsChartLeavesItsLabelsAndFieldsClear) {
    ASSERT_FALSE(screen_ink::font().empty()) << "the build machine's font";
    Runner r;
    ASSERT_TRUE(r.start(11));
    ASSERT_TRUE(r.boot_to_mode_select());   // the game's focal scale
    const f32 F = g_focal_scale;
    f32 px[5], py[5];
    for (u32 i = 0; i < 5; ++i) {
        const f32* p = rank_chart_points[rank_chart_outline[i]];
        px[i] = 320 - F * (rank_chart_side_x[0] + p[0]) / rank_chart_z;
        py[i] = 240 + F * (rank_chart_y + p[1]) / rank_chart_z;
    }
    // Inside when on the same side of every edge as the centre (the outline turns one way).
    const f32 cx = 320 - F * rank_chart_side_x[0] / rank_chart_z, cy = 240 + F * rank_chart_y / rank_chart_z;
    auto side = [&](u32 i, f32 x, f32 y) {
        const u32 j = (i + 1) % 5;
        return (px[j] - px[i]) * (y - py[i]) - (py[j] - py[i]) * (x - px[i]);
    };
    auto inside = [&](f32 x, f32 y) {
        for (u32 i = 0; i < 5; ++i)
            if (side(i, x, y) * side(i, cx, cy) <= 0) return false;
        return true;
    };

    const picture_def* labels = screen_ink::def_of(picture_rank_panel_labels);
    ASSERT_NE(labels, nullptr);
    const wqcontent::PictureCanvas art = wqcontent::drawPicture(*labels, &screen_ink::font());
    u32 ink = 0, covered = 0;
    for (s32 y = 0; y < art.height(); ++y)
        for (s32 x = 0; x < art.width(); ++x) {
            if (!(art.at(x, y) & 0x8000)) continue;
            ++ink;
            covered += inside(rank_panel_labels_x + f32(x) + 0.5f, rank_panel_labels_y + f32(y) + 0.5f);
        }
    EXPECT_GT(ink, 1000u) << "the labels";
    EXPECT_EQ(covered, 0u) << "texels of the labels under the chart";

    // The fields, each as a digit's room from its place; a chapter cell's score digits are placed
    // from its anchor when it is shown, so the anchor stands for them.
    const wqcontent::LayoutInput panel = wqcontent::rankPanel();
    for (u32 part = 0; part < panel.parts.size(); ++part) {
        const s32 in_cell = s32(part) - rank_panel_chapters;
        if (in_cell >= 0 && in_cell < 6 * rank_chapter_cell_parts && in_cell % rank_chapter_cell_parts < 5) continue;
        const f32 x = panel.parts[part].x, y = panel.parts[part].y;
        if (x == 0 && y == 0) continue;   // no place of its own
        for (const f32 dx : { 0.0f, 12.0f })
            for (const f32 dy : { 0.0f, 16.0f })
                EXPECT_FALSE(inside(x + dx, y + dy)) << "part " << part << " at " << x << "," << y << " under the chart";
    }
}

constexpr f32 card_gap = 16;   // pixels
Rect widened(const Rect& r, f32 by) { return { r.x0 - by, r.y0, r.x1 + by, r.y1 }; }

// The tutorial with all four lessons open, from the mode select to its lesson menu.
void to_lesson_menu(Runner& r, s32 cursor) {
    ASSERT_TRUE(r.start(61));
    ASSERT_TRUE(r.boot_to_mode_select());
    tutorial_progress()[2] = 1;   // opens every lesson
    g_tutorial.last_menu_cursor = cursor;
    g_mode_select_last_code = menu_code_tutorial;
    scene_goto(scene_mode_select);
    r.run(2);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_stage == tutorial_stage && g_area == 0 && g_enemy_count == 1; }, 600));
    r.run(5);
}

// The lesson menu shows its cards 210 pixels apart: their words keep a clear gap between them
// (words that touch read as one line) whichever card is chosen.
TEST(FrontEndLayout, TheLessonCardsKeepClearOfEachOther) {
    ASSERT_FALSE(screen_ink::font().empty()) << "the build machine's font";
    Runner r;
    ASSERT_NO_FATAL_FAILURE(to_lesson_menu(r, 0));
    for (u32 cursor = 0; cursor < tutorial_lesson_count; ++cursor) {
        if (cursor) r.press(r.frame(), scan_right);
        r.run(12);   // the cards slide for ten frames
        r.step();
        std::vector<Rect> cards;
        for (const Sprite& s : screen_ink::sprites_of(r.last_calls()))
            if (s.picture >= tutorial_menu_picture_card0 && s.picture < tutorial_menu_picture_card0 + tutorial_lesson_count)
                cards.push_back(s.ink);
        ASSERT_GE(cards.size(), 2u) << "cursor " << cursor;
        for (u32 i = 0; i < cards.size(); ++i)
            for (u32 j = i + 1; j < cards.size(); ++j)
                EXPECT_FALSE(screen_ink::meet(widened(cards[i], card_gap / 2), widened(cards[j], card_gap / 2)))
                    << "cursor " << cursor << ": card " << text(cards[i]) << " meets card " << text(cards[j]);
    }
}

// Lesson 3's settings: each value, drawn right of its row, stays clear of every row's words, and
// every row's words end above the 3D keyboard, whose top edge lies at y 258 once it is ready
// (measured on the game's screen under Wine).
TEST(FrontEndLayout, FreePracticesValuesLeaveTheirRowsWordsClear) {
    constexpr f32 keyboard_top = 258.0f;
    ASSERT_FALSE(screen_ink::font().empty()) << "the build machine's font";
    Runner r;
    ASSERT_NO_FATAL_FAILURE(to_lesson_menu(r, 3));
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_area == 7 && keyboard_3d_ready(); }, 600)) << "area " << g_area;
    r.run(5);
    r.step();
    std::vector<Rect> rows, values;
    for (const Sprite& s : screen_ink::sprites_of(r.last_calls())) {
        if (s.picture >= 3714 && s.picture <= 3725) rows.push_back(s.ink);
        if (s.picture >= tutorial_key_picture_first && s.picture < tutorial_key_picture_first + 96u) values.push_back(s.ink);
    }
    ASSERT_EQ(rows.size(), 6u);
    ASSERT_EQ(values.size(), 5u) << "a level, two switches and a two-digit count";
    for (const Rect& v : values)
        for (const Rect& row : rows)
            EXPECT_FALSE(screen_ink::meet(v, row)) << "a value " << text(v) << " lies on a row's words " << text(row);
    for (const Rect& row : rows) EXPECT_LE(row.y1, keyboard_top) << "a row's words " << text(row) << " run onto the keyboard";
}

} // namespace

// The results book's name prompt stays on the left page, clear of the spine at the middle of
// the screen and of the page's left margin.
TEST(FrontEndLayout, TheBooksNamePromptStaysOnItsPage) {
    game_runner::Runner r;
    ASSERT_TRUE(r.start(7));
    ASSERT_TRUE(r.boot_to_mode_select());
    book_sheet_load_book_groups();   // as the book's games load them before they show it
    book_hud_request_pictures();
    results_book book{};
    book.name_state = 1;
    book.rank_position = 0;
    book.page_alpha = 1.0f;
    book_sheet_draw_summary(book, 1);
    r.run(1);
    const std::vector<Rect> prompt =
        screen_ink::inks_of(screen_ink::sprites_of(r.last_calls()), vs_picture_result_typing);
    ASSERT_EQ(prompt.size(), 1u);
    EXPECT_LT(prompt[0].x1, 316.0f) << "over the spine: " << text(prompt[0]);
    EXPECT_GT(prompt[0].x0, 32.0f) << "over the page's edge: " << text(prompt[0]);
}
