// The tally screens as the player sees them, read back from the recorded sprite draws: rows
// appearing after their delays with the running total, the skip keys, the state sequence of
// both forms, the marks and extra lives, the ranking check with its name entry, and clean-up.
#include "typing_play_fixture.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "actor_services.h"
#include "frontend_services.h"
#include "light_faders.h"
#include "menu_panels.h"
#include "menu_pictures.h"
#include "name_entry.h"
#include "stage_tally.h"
#include "tally_layout_content.h"
#include "tally_pictures.h"
#include "tally_screen.h"
#include "typing_score.h"

using namespace play_test;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new HeapEnvironment);

// Row points of the fixture's player 0: base 1000, three rescued (450), no keys so no accuracy
// bonus, grades E..S 60, 50, 40, 30, 20, 10.
constexpr s32 fixture_row_points[tally_rows] = { 1000, 450, 0, 60, 50, 40, 30, 20, 10 };

struct TallyScreen : Play {
    TallyScreen() {
        tally_values_reset();
        g_two_player_stage = 0;
        g_tally_lesson = 0;
        g_stage = 5;            // no score list: the ranking check passes by
        g_active_player = 0;
        g_stage_flags = 0;
        g_enemy_count = 0;
        g_pad_pressed = 0;
        g_event_flags[0xFE] = 0;
        for (auto& c : g_stage_bonus_count) c = 0;
        for (u32 p = 0; p < 2; ++p) {
            g_players[p].active = 1;
            g_players[p].max_lives = 5;
            g_players[p].lives = 2;
        }
    }
    ~TallyScreen() { g_pad_pressed = 0; }

    static void grades(u32 p, s32 base, s32 step) {
        g_players[p].points[0] = u16(base);
        for (u32 kind = 1; kind <= 6; ++kind) {
            g_players[p].points[kind] = u16(step * s32(kind));   // S = step .. E = 6 step
            g_players[p].awards[kind] = u16(kind);
            g_players[p].awards[0] = u16(g_players[p].awards[0] + kind);
        }
    }
};

struct Draw {
    u32 picture;
    f64 x, y, scale, alpha;
};
std::vector<Draw> sprite_draws() {
    std::vector<Draw> out;
    for (const call& c : g_calls)
        if (c.name == "sprite_draw_params") out.push_back({ u32(c.args[0]), c.args[1], c.args[2], c.args[4], c.args[7] });
    return out;
}
bool drawn(u32 picture) {
    for (const Draw& d : sprite_draws())
        if (d.picture == picture) return true;
    return false;
}
bool drawn_at(u32 picture, s32 x, s32 y) {
    for (const Draw& d : sprite_draws())
        if (d.picture == picture && d.x == x && d.y == y) return true;
    return false;
}
// The number whose digits end at `right` on line y, one digit width apart (-1 when none is
// drawn there).
s64 number_at(s32 right, s32 y) {
    const std::vector<Draw> draws = sprite_draws();
    auto digit_at = [&](f64 x, f64 scale) -> s32 {
        for (const Draw& d : draws)
            if (d.picture >= picture_tally_digit0 && d.picture <= picture_tally_digit0 + 9u && d.x == x && d.y == y &&
                d.scale == scale)
                return s32(d.picture - picture_tally_digit0);
        return -1;
    };
    for (f64 scale : { 1.0, 2.0 }) {
        const f64 width = tally_digit_width * scale;
        s64 value = 0, power = 1;
        u32 n = 0;
        for (s32 d; n < 6 && (d = digit_at(right - (n + 1) * width, scale)) >= 0; ++n, power *= 10) value += d * power;
        if (n > 0) return value;
    }
    return -1;
}
u32 rows_labelled(const tally_layout& l) {
    u32 n = 0;
    for (u32 row = 0; row < tally_rows; ++row)
        for (const Draw& d : sprite_draws())
            if (d.x == l.label_x && d.y == l.row_y + s32(row) * l.row_step) ++n;
    return n;
}

s32 frame_static() {
    g_calls.clear();
    return tally_step(nullptr);
}

// Steps the static tally until it reaches `state` (at most `limit` frames); the frames taken.
u32 run_static_until(u32 state, u32 limit = 2000) {
    u32 n = 0;
    while (tally_static_state().state != state && n < limit) frame_static(), ++n;
    return n;
}

TEST(TallyScreenRows, RowsAppearAfterTheirDelaysAndTheTotalIsTheirSum) {
    TallyScreen t;
    g_stage_bonus_count[5] = 3;
    TallyScreen::grades(0, 1000, 10);
    s32 word = -1;
    tally_begin(&word);
    EXPECT_EQ(word, 0);
    EXPECT_EQ(g_enemy_count, 2u);
    EXPECT_EQ(g_stage_flags & 0x10, 0x10u);

    // 50 frames of fade in; the music starts with the rows.
    for (u32 i = 1; i < tally_fade_frames; ++i) ASSERT_EQ(frame_static(), 0) << i;
    EXPECT_EQ(frame_static(), 1);
    EXPECT_EQ(cue_count(tally_music_cue), 1u);

    const tally_layout& l = tally_layout_one;
    const u32 appear[tally_rows] = { 35, 70, 120, 150, 185, 225, 270, 330, 330 };
    s32 expected_sum = 0;
    u32 shown = 0;
    for (u32 f = 1; f <= 330; ++f) {
        frame_static();
        while (shown < tally_rows && appear[shown] == f) expected_sum += fixture_row_points[shown++];
        ASSERT_EQ(rows_labelled(l), shown) << "frame " << f;
        ASSERT_EQ(tally_static_state().rows_done, shown) << "frame " << f;
        if (shown > 0) {
            ASSERT_EQ(number_at(l.total_right[0], l.total_y), expected_sum) << "frame " << f;
        }
    }
    EXPECT_EQ(g_tally_shown_totals[0], 1660);
    EXPECT_EQ(number_at(l.points_right[0], l.row_y + l.row_step), 450) << "three rescued, 150 each";
    EXPECT_EQ(number_at(l.count_right[0], l.row_y + l.row_step), 3);
    EXPECT_EQ(number_at(l.points_right[0], l.row_y + 3 * l.row_step), 60) << "row 4 is grade E";
    EXPECT_EQ(number_at(l.count_right[0], l.row_y + 9 * l.row_step), 21) << "every award under the last row";
    EXPECT_TRUE(drawn_at(picture_tally_label_rescue, l.label_x, l.row_y + l.row_step));
    EXPECT_TRUE(drawn(picture_tally_heading_stage));
    EXPECT_EQ(number_at(l.stage_number.x, l.stage_number.y), 6) << "stage id 5 is stage 6";
    tally_end();
}

TEST(TallyScreenRows, TotalsAbove9999AreShownAs9999) {
    TallyScreen t;
    TallyScreen::grades(0, 9000, 100);   // 9000 + 2100
    tally_begin(nullptr);
    const tally_layout& l = tally_layout_one;
    ASSERT_EQ(run_static_until(2), 50u + 360u);
    EXPECT_EQ(number_at(l.total_right[0], l.total_y), 9999) << "the running sum";
    run_static_until(3);
    EXPECT_TRUE(tally_static_state().totals_shown);
    frame_static();
    EXPECT_EQ(number_at(l.total_right[0], l.total_y), 9999) << "the stage total";
    EXPECT_EQ(number_at(l.points_right[0], l.row_y), 9000);
    tally_end();
}

// Enter or Esc skip the wait after the rows, but only from the frame after the last row.
TEST(TallyScreenRows, SkipKeysWorkOnlyAfterTheLastRow) {
    struct Case {
        u32 press_frame;     // frame of state 1 with a key down
        u32 keys;
        u32 reveal_frame;    // frame of state 1 that moves to state 2
    } cases[] = {
        { 100, 0x8, 360 },      // Enter of player 0 while rows count in: ignored
        { 330, 0x80000, 360 },  // Enter on the frame the last row appears: ignored
        { 331, 0x20000, 331 },  // Esc of player 1 just after it
        { 345, 0x2, 345 },
    };
    for (const Case& c : cases) {
        TallyScreen t;
        TallyScreen::grades(0, 500, 5);
        tally_begin(nullptr);
        run_static_until(1);
        u32 f = 0;
        while (tally_static_state().state == 1 && f < 1000) {
            ++f;
            g_pad_pressed = f == c.press_frame ? c.keys : 0;
            frame_static();
        }
        EXPECT_EQ(f, c.reveal_frame) << "press at " << c.press_frame;
        tally_end();
    }
}

TEST(TallyScreenRows, QuickModesShowEveryRowAtOnceWithoutRescuesAndWaitForAKey) {
    for (u32 mode : { 9u, 10u }) {
        TallyScreen t;
        g_game_mode = mode;
        g_stage_bonus_count[5] = 3;
        TallyScreen::grades(0, 6000, 10);   // a total that would earn a life elsewhere
        tally_begin(nullptr);
        ASSERT_GE(g_tally_values[0][5].deviation, 63.0f);
        ASSERT_EQ(run_static_until(1), 50u);
        EXPECT_EQ(cue_count(tally_music_cue), 0u);
        frame_static();
        const tally_layout& l = tally_layout_one;
        EXPECT_EQ(rows_labelled(l), 8u) << "no rescue row";
        EXPECT_FALSE(drawn(picture_tally_label_rescue));
        EXPECT_EQ(g_tally_shown_totals[0], 6210) << "the rows shown, rescues left out";
        // Every wait is one frame; the reveal then waits for Enter or Esc.
        ASSERT_LT(run_static_until(2), 40u);
        EXPECT_FALSE(drawn(picture_tally_key_hint)) << "no key asked for while the page goes on by itself";
        for (u32 i = 0; i < 100; ++i) frame_static();
        EXPECT_EQ(tally_static_state().state, 2);
        EXPECT_TRUE(drawn_at(picture_tally_key_hint, l.key_hint.x, l.key_hint.y)) << "the page says which key it waits for";
        EXPECT_FALSE(tally_static_state().percentile_shown);
        EXPECT_EQ(g_players[0].lives, 2) << "no lives in these modes";
        g_pad_pressed = 0x8;
        frame_static();
        g_pad_pressed = 0;
        EXPECT_EQ(tally_static_state().state, 3);
        EXPECT_FALSE(drawn(picture_tally_key_hint));
        tally_end();
    }
}

// ---------------------------------------------------------------------------------------
// The state sequence

using Runs = std::vector<std::pair<u32, u32>>;   // state, frames it was answered in a row
void add_run(Runs& runs, u32 state) {
    if (!runs.empty() && runs.back().first == state) ++runs.back().second;
    else runs.push_back({ state, 1 });
}

TEST(TallyScreenStates, BothFormsRunTheirStatesWithTheirTimings) {
    struct Case {
        bool task;
        bool two;
        Runs expected;   // up to state 10
    } cases[] = {
        // One player: 330 frames of rows and 30 after; marks 21, totals 28, then 30, 40,
        // 100 and 60; the deviation step only in the task: marks 21, 101, 60.
        { false, false, { { 0, 49 }, { 1, 360 }, { 2, 279 }, { 3, 1 }, { 4, 1 }, { 6, 3 }, { 7, 50 }, { 8, 1 } } },
        { true, false, { { 0, 49 }, { 1, 360 }, { 2, 79 }, { 3, 182 }, { 4, 1 }, { 6, 3 }, { 7, 50 }, { 8, 1 }, { 9, 1 } } },
        // Two players: 130 after the rows; the second player's twelve marks (24) before the
        // 40, 100 and 60; straight to the ranking check.
        { false, true, { { 0, 49 }, { 1, 460 }, { 2, 303 }, { 4, 1 }, { 6, 3 }, { 7, 50 }, { 8, 1 } } },
        { true, true, { { 0, 49 }, { 1, 460 }, { 2, 303 }, { 4, 1 }, { 6, 3 }, { 7, 50 }, { 8, 1 }, { 9, 1 } } },
    };
    for (const Case& c : cases) {
        TallyScreen t;
        if (c.two) g_active_player = 2;
        TallyScreen::grades(0, 800, 5);
        TallyScreen::grades(1, 700, 5);
        Runs runs;
        u32 enemy_count_at_4 = 99;
        if (c.task) {
            task_header* task = tally_task_create();
            ASSERT_NE(task, nullptr);
            EXPECT_EQ(cue_count(tally_stop_cue), 1u);
            const tally_state* s = task_work<tally_state>(task);
            bool marks_seen = false;
            u32 panel_frames = 0;
            for (u32 i = 0; i < 2000 && task->alive; ++i) {
                g_calls.clear();
                task_run_tree(task_get_root());
                if (!task->alive) break;
                if (s->state >= 4 && enemy_count_at_4 == 99) enemy_count_at_4 = g_enemy_count;
                if (s->state < tally_done_state) add_run(runs, s->state);
                // Alone the task stands over the stage's scene bare; a two-player match's figures
                // get the static tally's panel behind them, so the stage's pale walls cannot swallow them.
                const u32 panels = count_calls("sprite_draw_uv", f64(picture_menu_panel));
                if (!c.two) EXPECT_EQ(panels, 0u) << "the task draws no panel";
                panel_frames += panels > 0 ? 1 : 0;
                if (!c.two) EXPECT_FALSE(drawn(picture_tally_win_mark0) || drawn(picture_tally_win_mark1)) << "nor win marks";
                marks_seen |= drawn(picture_tally_win_mark0) || drawn(picture_tally_win_mark1);
            }
            // The winner of a match is named with the marks, as the static tally names it.
            if (c.two) EXPECT_TRUE(marks_seen) << "a match's tally names its winner";
            if (c.two) EXPECT_GT(panel_frames, 100u) << "a match's tally lies on its panel";
            EXPECT_FALSE(task->alive) << "state 10 ends the task";
            EXPECT_EQ(g_enemy_count, 0u);
            EXPECT_EQ(g_stage_flags & 0x10, 0u);
            EXPECT_EQ(g_event_flags[0xFE], 1);
        } else {
            tally_begin(nullptr);
            bool panel_in_front = false;
            for (u32 i = 0; i < 2000; ++i) {
                const s32 state = frame_static();
                EXPECT_EQ(count_calls("sprite_draw_uv", f64(picture_menu_panel)), u32(menu_panel_layout(tally_panel)->part_count))
                    << "panel 3 every frame";
                for (const call& k : g_calls)
                    if (k.name == "sprite_draw_uv" && k.args[0] == f64(picture_menu_panel) && k.args[3] <= 1.0) panel_in_front = true;
                if (state == s32(tally_done_state)) break;
                if (state >= 4 && enemy_count_at_4 == 99) enemy_count_at_4 = g_enemy_count;
                add_run(runs, u32(state));
            }
            // Behind the rows (depth 1): a panel in front would hide the whole result.
            EXPECT_FALSE(panel_in_front);
            EXPECT_EQ(frame_static(), s32(tally_done_state)) << "the static tally stays done until tally_end";
            EXPECT_EQ(g_enemy_count, 1u) << "until tally_end";
            tally_end();
        }
        EXPECT_EQ(runs, c.expected) << (c.task ? "task" : "static") << (c.two ? " two players" : " one player");
        EXPECT_EQ(enemy_count_at_4, 1u);
    }
}

// ---------------------------------------------------------------------------------------
// Marks

TEST(TallyScreenMarks, ExtraLifeAndWinMarksFollowTheTotals) {
    const tally_layout& two = tally_layout_two;
    struct Case {
        s32 base0, base1;
        u32 game_mode;
        u32 first, second;      // win-mark values: player 1 higher, player 0 higher
        u8 life_marks;
    } cases[] = {
        { 900, 500, 0, 0, 1, 0x1 },
        { 500, 900, 0, 1, 0, 0x2 },
        { 700, 700, 0, 0, 0, 0x3 },    // equal totals: both lives, no win mark
        { 900, 500, 11, 0, 0, 0x3 },   // game mode 11: as equal totals
    };
    for (const Case& c : cases) {
        TallyScreen t;
        g_game_mode = c.game_mode;
        g_active_player = 2;
        TallyScreen::grades(0, c.base0, 5);
        TallyScreen::grades(1, c.base1, 5);
        tally_begin(nullptr);
        run_static_until(2);
        // The win marks come 40 frames after the second player's marks, the lives 100 later.
        while (!tally_static_state().win_shown && tally_static_state().state == 2) frame_static();
        EXPECT_TRUE(drawn_at(picture_tally_win_mark0 + c.first, two.win_mark[0].x, two.win_mark[0].y)) << c.base0;
        EXPECT_TRUE(drawn_at(picture_tally_win_mark0 + c.second, two.win_mark[1].x, two.win_mark[1].y)) << c.base0;
        EXPECT_FALSE(drawn(picture_tally_extra_life));
        for (u32 i = 0; i < 100; ++i) frame_static();
        for (u32 p = 0; p < 2; ++p) {
            const bool mark = (c.life_marks >> p) & 1;
            EXPECT_EQ(drawn_at(picture_tally_extra_life, two.extra_life[p].x, two.extra_life[p].y), mark) << p;
            EXPECT_EQ(g_players[p].lives, mark ? 3 : 2) << p;
        }
        tally_end();
    }
}

// A lone player in the task form: the deviation is shown with one decimal, and 63.0 or more
// gives the extra life with its mark.
TEST(TallyScreenMarks, DeviationStepShowsTheDeviationAndAwardsTheLife) {
    for (s32 base : { 4000, 1500 }) {
        TallyScreen t;
        g_stage = 0;
        g_game_mode = 1;   // no score list in this mode
        TallyScreen::grades(0, base, 0);
        task_header* task = tally_task_create();
        const tally_state* s = task_work<tally_state>(task);
        while (task->alive && !(s->state == 3 && s->deviation_shown)) g_calls.clear(), task_run_tree(task_get_root());
        const tally_layout& l = tally_layout_one;
        const f32 dev = g_tally_values[0][0].deviation;
        const s64 tenths = number_at(l.deviation_right, l.deviation_label.y);
        const s64 whole = number_at(l.deviation_right - 2 * s32(tally_digit_width), l.deviation_label.y);
        EXPECT_EQ(whole * 10 + tenths, s64(dev * 10.0f + 0.5f)) << base;
        EXPECT_TRUE(drawn_at(picture_tally_point, l.deviation_right - 2 * s32(tally_digit_width), l.deviation_label.y));
        while (task->alive && s->state == 3) g_calls.clear(), task_run_tree(task_get_root());
        const bool life = dev >= 63.0f;
        EXPECT_EQ(base == 4000, life) << "the fixture's two totals fall either side of 63";
        EXPECT_EQ(drawn_at(picture_tally_extra_life, l.extra_life[0].x, l.extra_life[0].y), life) << base;
        EXPECT_EQ(g_players[0].lives, life ? 3 : 2);
        while (task->alive) task_run_tree(task_get_root());
    }
}

// ---------------------------------------------------------------------------------------
// Ranking check and name entry

u8* stage_list_row(u32 list, u32 row) {
    return g_user_data + rank_stage_lists_offset + (list * rank_stage_list_rows + row) * sizeof(rank_entry);
}
// Rows 1000, 900, ..., 100.
void fill_stage_list(u32 list) {
    for (u32 r = 0; r < rank_stage_list_rows; ++r) {
        const rank_entry e = { s32(1000 - 100 * r), { 'Z' } };
        std::memcpy(stage_list_row(list, r), &e, sizeof e);
    }
}

TEST(TallyScreenRanking, TheNameEntryOpensOnlyWhenTheTotalRanks) {
    struct Case {
        u32 stage, game_mode;
        s32 active;
        s32 base;
        u8 expected;   // the state after the check
    } cases[] = {
        { 2, 0, 0, 150, 5 },     // above the last row's 100
        { 2, 0, 1, 150, 5 },     // player 1 alone
        { 2, 0, 0, 100, 6 },     // equal to the last row: ranks below it, so not at all
        { 5, 0, 0, 5000, 6 },    // stage 5 keeps no list
        { 2, 1, 0, 5000, 6 },    // nor do game modes 1, 7, 9, 10 and 11
        { 2, 7, 0, 5000, 6 },
        { 2, 11, 0, 5000, 6 },
        { 2, 0, 2, 5000, 6 },    // two players
    };
    for (const Case& c : cases) {
        TallyScreen t;
        g_stage = c.stage;
        g_game_mode = c.game_mode;
        g_active_player = c.active;
        for (u32 l = 0; l < rank_stage_list_count; ++l) fill_stage_list(l);
        TallyScreen::grades(0, c.base, 0);
        TallyScreen::grades(1, c.base, 0);
        g_name_entry_variant = 0;
        tally_begin(nullptr);
        run_static_until(4);
        frame_static();
        EXPECT_EQ(tally_static_state().state, c.expected) << c.stage << " " << c.game_mode << " " << c.active << " " << c.base;
        EXPECT_EQ(g_name_entry_variant, c.expected == 5 ? tally_name_entry_variant : 0u);
        tally_end();
    }
}

TEST(TallyScreenRanking, TheEnteredNameGoesIntoTheStageListAndIsSaved) {
    TallyScreen t;
    g_stage = 3;
    fill_stage_list(3);
    TallyScreen::grades(0, 650, 0);   // between 700 and 600: row 4
    g_typing_contexts[0].spelling_prefs[0] = 0x0201;
    tally_begin(nullptr);
    run_static_until(5);
    EXPECT_EQ(g_tally_rank_row, 4);
    for (u32 i = 0; i < 10; ++i) frame_static();
    EXPECT_EQ(tally_static_state().state, 5) << "waits for the name";
    std::strcpy(g_name_entry_line.text, "\x83\x5e\x83\x8d");   // two katakana
    key_set_pressed(0, key_code_enter);
    frame_static();
    key_set_pressed(0, 0);
    EXPECT_EQ(tally_static_state().state, 6);
    rank_entry e;
    std::memcpy(&e, stage_list_row(3, 4), sizeof e);
    EXPECT_EQ(e.value, 650);
    EXPECT_STREQ(e.name, "\x83\x5e\x83\x8d");
    std::memcpy(&e, stage_list_row(3, 5), sizeof e);
    EXPECT_EQ(e.value, 600) << "the rows below moved down";
    // The spelling preferences reach the user data when the fade-out ends.
    EXPECT_EQ(g_user_data[user_data_spelling_prefs], 0);
    run_static_until(tally_done_state);
    EXPECT_EQ(g_user_data[user_data_spelling_prefs], 0x01);
    tally_end();
    g_typing_contexts[0].spelling_prefs[0] = 0;
}

// ---------------------------------------------------------------------------------------
// The page on its panel

struct Rect {
    f64 x0, y0, x1, y1;
};
// Where a tally picture covers the screen (the totals' digits are drawn twice the size).
Rect rect_of(const Draw& d) {
    for (const picture_def& p : picture_tally_pictures)
        if (p.id == d.picture) return { d.x, d.y, d.x + p.width * d.scale, d.y + p.height * d.scale };
    ADD_FAILURE() << "picture " << d.picture << " is not the tally's";
    return { d.x, d.y, d.x, d.y };
}
// The panel's frame line lies in the corner band round its middle piece: what the page shows
// keeps inside that piece.
Rect panel_inside() {
    const sprite_layout_part& m = menu_panel_layout(tally_panel)->parts[0];
    return { f64(m.x), f64(m.y), m.x + m.scale_x * menu_panel_picture_width, m.y + m.scale_y * menu_panel_picture_height };
}
bool within(const Rect& r, const Rect& in) { return r.x0 >= in.x0 && r.y0 >= in.y0 && r.x1 <= in.x1 && r.y1 <= in.y1; }
bool is_digit(u32 picture) { return picture >= picture_tally_digit0 && picture < picture_tally_digit0 + 10u; }

// The mini games' result page as a player saw it: the RESULT heading stood over the frame line
// and the award count stood alone under GRADE S; a match's win marks stood over its bottom line.
// Everything the page shows lies inside the frame (the key hint of the wait too), and every
// figure has a label on its line, left of it.
TEST(TallyScreenLayout, TheResultPageKeepsInsideItsFrameAndLabelsEveryFigure) {
    struct Case {
        bool two;
        u32 mode;   // 10: the mini games' mode, whose page waits for a key; 0: extra lives awarded
    };
    for (const Case& c : { Case{ false, 10 }, Case{ true, 10 }, Case{ true, 0 } }) {
        const bool two = c.two;
        TallyScreen t;
        g_game_mode = c.mode;
        g_stage = 16;   // the mini-game stage
        if (two) g_active_player = 2;
        TallyScreen::grades(0, 1000, 10);
        TallyScreen::grades(1, 900, 10);
        tally_begin(nullptr);
        const Rect in = panel_inside();
        u32 headings = 0, figures = 0, faults = 0, hints = 0, lives = 0, wins = 0;
        for (u32 frame = 0; frame < 2000 && tally_static_state().state < 6 && faults == 0; ++frame) {
            g_pad_pressed = hints > 2 ? 0x8 : 0;   // Enter once the hint has been up a while
            frame_static();
            const std::vector<Draw> draws = sprite_draws();
            hints += drawn(picture_tally_key_hint) ? 1 : 0;
            lives += drawn(picture_tally_extra_life) ? 1 : 0;
            wins += drawn(picture_tally_win_mark1) ? 1 : 0;
            for (const Draw& d : draws) {
                const Rect r = rect_of(d);
                if (d.picture == picture_tally_heading_result) ++headings;
                if (!within(r, in))
                    ++faults, ADD_FAILURE() << (two ? "two" : "one") << " player(s): picture " << d.picture << " at " << d.x << "," << d.y
                                  << " crosses the frame " << in.x0 << "," << in.y0 << ".." << in.x1 << "," << in.y1;
                if (!is_digit(d.picture)) continue;
                ++figures;
                const bool labelled = std::any_of(draws.begin(), draws.end(), [&](const Draw& e) {
                    if (is_digit(e.picture) || e.picture == picture_tally_mark || e.x >= d.x) return false;
                    const Rect l = rect_of(e);
                    return l.y0 < r.y1 && r.y0 < l.y1;
                });
                if (!labelled)
                    ++faults, ADD_FAILURE() << (two ? "two" : "one") << " player(s): a figure at " << d.x << "," << d.y << " has no label";
            }
        }
        EXPECT_EQ(tally_static_state().state, 6) << "the totals and marks came";
        EXPECT_EQ(hints > 0, c.mode == 10);
        if (two) EXPECT_GT(wins, 0u) << "the win marks were looked at";
        if (two && c.mode == 0) EXPECT_GT(lives, 0u) << "the extra life was looked at";
        EXPECT_GT(headings, 0u);
        EXPECT_GT(figures, 0u);
        tally_end();
    }
}

TEST(TallyScreenEnd, TallyEndClearsWhatTheTallySet) {
    TallyScreen t;
    g_two_player_stage = 1;
    g_tally_lesson = 1;
    tally_begin(nullptr);
    EXPECT_EQ(g_stage_flags & 0x10, 0x10u);
    EXPECT_EQ(g_stage_phase, 4);
    frame_static();
    EXPECT_TRUE(drawn(picture_tally_heading_lesson));
    EXPECT_EQ(number_at(tally_layout_two.stage_number.x, tally_layout_two.stage_number.y), -1) << "a lesson shows no number";
    tally_end();
    EXPECT_EQ(g_stage_flags & 0x10, 0u);
    EXPECT_EQ(g_event_flags[0xFE], 1);
    EXPECT_EQ(g_enemy_count, 0u);
    EXPECT_EQ(g_two_player_stage, 0u);
    EXPECT_EQ(g_tally_lesson, 0u);
}

} // namespace
