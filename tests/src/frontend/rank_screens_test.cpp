// The ranking screens frame by frame, natively: which categories the menu offers and how its
// cursor wraps, the page book's opening, turns and closing (no turn while another movement
// runs, the rows a turn back from the first page shows), pages with nothing to show, where
// scene 17 starts from its entry word, and scene 8's pages, holds and end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../../tools/content/layout_content.h"
#include "../../../tools/content/rank_layout_content.h"
#include "course_rules.h"
#include "frontend_services.h"
#include "framework_services.h"
#include "game_state.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "layout_file.h"
#include "rank_screen_sets.h"
#include "rank_screens.h"
#include "rank_layout.h"
#include "rank_tables.h"
#include "src/task_heap_environment.h"
#include "task_tree.h"
#include "user_data.h"
#include "wq_kernel.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_heap = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

std::vector<u32> g_cues;
u32 g_sprites = 0;
std::vector<std::string> g_lines;
void record(const char* name, const f64* args, u32 count) {
    const std::string n = name;
    if (n == "sound_play_cue" && count > 0) g_cues.push_back(u32(args[0]));
    if (n.rfind("sprite_draw", 0) == 0) ++g_sprites;
}
void trace(const char* text) { g_lines.emplace_back(text ? text : ""); }

constexpr u32 enter = pad_bit_enter, escape = pad_bit_escape, up = pad_bit_up, down = pad_bit_down, left = pad_bit_left,
              right = pad_bit_right;

void set_progress(u32 flags, u16 chapters) {
    std::memcpy(g_user_data + user_data_progress_flags, &flags, sizeof flags);
    std::memcpy(g_user_data + user_data_unlock_bits + 4, &chapters, sizeof chapters);
}

struct RankScreens : ::testing::Test {
    void SetUp() override {
        std::memset(g_user_data, 0, user_data_size);
        rank_tables_validate(0);
        rank_lists_set_defaults();
        layout_register_clear();
        const std::vector<u8> file = wqcontent::layoutFile();
        ASSERT_EQ(layout_tables_load_from(file.data(), u32(file.size())), 1u);
        task_free_all();
        task_start_tree(nullptr);
        g_cues.clear();
        g_lines.clear();
        g_sprites = 0;
        g_pad_pressed = 0;
        g_rank_page = {};
        rank_trace_forget();
        scene_request_reset();
        g_scene = scene_rank_screens;
        g_standin_call_hook = record;
        wqSetTraceProc(trace);
    }
    void TearDown() override {
        wqSetTraceProc(nullptr);
        g_standin_call_hook = nullptr;
        g_pad_pressed = 0;
        task_free_all();
        g_scene = 0;
        layout_tables_forget();
        layout_register_clear();
    }

    // One frame of a page state with these keys pressed; its answer.
    s32 page_frame(u32 state, u32 keys = 0) {
        g_pad_pressed = keys;
        const s32 done = rank_page_step(s32(state));
        g_pad_pressed = 0;
        return done;
    }
    // Frames until the book lies open and still (phase 1, counter 0); false past the limit.
    bool settle(u32 state, u32 limit = 200) {
        for (u32 i = 0; i < limit; ++i) {
            if (g_rank_page.phase == 1 && g_rank_page.counter == 0) return true;
            if (page_frame(state)) return false;
        }
        return false;
    }
    bool traced(const std::string& part) const {
        for (const std::string& l : g_lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

constexpr u32 arcade = rank_first_page_state + rank_category_arcade;

TEST_F(RankScreens, CategoriesFollowTheirConditions) {
    struct Case {
        u32 progress;
        u16 chapters;
        bool vsboss, expert;
    };
    const Case cases[] = {
        { 0, 0, false, false },
        { 0x40, 0, false, false },          // VS Boss needs a listed chapter too
        { 0, 0x001, false, false },         // ... and the progress flag
        { 0x40, 0x400, false, false },      // bit 10 names no chapter
        { 0x40, 0x200, true, false },
        { 0x200, 0, false, true },
        { 0x240, 0x3FF, true, true },
    };
    for (const Case& c : cases) {
        set_progress(c.progress, c.chapters);
        rank_menu_build();
        std::vector<u32> expected;
        for (u32 k = 0; k < rank_category_count; ++k)
            if ((k != rank_category_vsboss || c.vsboss) && (k != rank_category_courses || c.expert)) expected.push_back(k);
        ASSERT_EQ(g_rank_menu.count, expected.size()) << std::hex << c.progress << " " << c.chapters;
        for (u32 i = 0; i < g_rank_menu.count; ++i) EXPECT_EQ(g_rank_menu.offered[i], expected[i]) << i;
        EXPECT_EQ(g_rank_menu.cursor, 0u);
    }
}

TEST_F(RankScreens, MenuCursorWrapsThroughTheExitLineAndOpensTheCategoryUnderIt) {
    set_progress(0x40, 0x001);   // eight categories: VS Boss without Expert Drill
    rank_menu_build();
    ASSERT_EQ(g_rank_menu.count, 8u);
    auto key = [](u32 keys) {
        g_pad_pressed = keys;
        rank_menu_step();
        g_pad_pressed = 0;
    };
    key(up << 16);   // either player's keys count
    EXPECT_EQ(g_rank_menu.cursor, 8u) << "up from the first line goes to the exit line";
    key(down);
    EXPECT_EQ(g_rank_menu.cursor, 0u) << "down from the exit line goes to the first category";
    key(down);
    key(down);
    key(0);
    EXPECT_EQ(g_rank_menu.cursor, 2u);
    EXPECT_EQ(g_cues, (std::vector<u32>{ 0xA9, 0xA9, 0xA9, 0xA9 }));
    g_scene_state = rank_entry_menu;
    key(down);
    key(down);
    key(enter);   // the fifth offered line: VS Boss
    EXPECT_EQ(g_scene_state, rank_first_page_state + rank_category_vsboss);
    EXPECT_EQ(g_cues.back(), 0x121A9u);
    EXPECT_EQ(g_scene_request, -1) << "a category stays in the scene";
}

TEST_F(RankScreens, MenuExitAndBackLeaveTheScene) {
    for (const bool back : { false, true }) {
        rank_menu_build();
        scene_request_reset();
        g_cues.clear();
        g_rank_menu.cursor = back ? 3 : g_rank_menu.count;
        g_pad_pressed = back ? escape : enter;
        rank_menu_step();
        g_pad_pressed = 0;
        EXPECT_NE(g_scene_request, -1) << back;
        const std::vector<u32> cues = back ? std::vector<u32>{ 0x100A0, 0x500A9 } : std::vector<u32>{ 0x121A9 };
        EXPECT_EQ(g_cues, cues) << back;
    }
}

TEST_F(RankScreens, BookOpensTurnsBothWaysAndCloses) {
    rank_screen_load(arcade, 0);
    // Opening: 61 frames, the position rising by 1/60 a frame.
    for (u32 f = 0; f < 61; ++f) {
        ASSERT_EQ(g_rank_page.phase, 0) << f;
        ASSERT_EQ(page_frame(arcade), 0);
    }
    EXPECT_EQ(g_rank_page.phase, 1);
    EXPECT_EQ(g_rank_page.counter, 0);
    EXPECT_EQ(g_cues, (std::vector<u32>{ 0x36A9 }));
    EXPECT_TRUE(traced("rank page: table 0 row 0: ")) << "the settled page names its rows";
    EXPECT_TRUE(traced("rank page: table 0 row 1: "));

    // Forward: rows move at frame 30, the turn ends at frame 60; right and Enter both turn.
    for (const u32 key : { right, enter << 16 }) {
        const s32 rows = g_rank_page.first_row;
        ASSERT_EQ(page_frame(arcade, key), 0);
        for (u32 f = 1; f < 60; ++f) {
            EXPECT_EQ(g_rank_page.first_row, rows + (f >= 30 ? 2 : 0)) << f;
            EXPECT_NE(g_rank_page.counter, 0) << f;
            page_frame(arcade);
        }
        EXPECT_EQ(g_rank_page.counter, 0);
        EXPECT_EQ(g_rank_page.first_row, rows + 2);
    }
    // Back from the first page: rows wrap to 6 and 7.
    g_rank_page.first_row = 0;
    g_lines.clear();
    page_frame(arcade, left);
    EXPECT_EQ(g_rank_page.counter, -1);
    ASSERT_TRUE(settle(arcade));
    EXPECT_EQ(g_rank_page.first_row, -2);
    EXPECT_TRUE(traced("rank page: table 0 row 6: "));
    EXPECT_TRUE(traced("rank page: table 0 row 7: "));

    // Back closes: 61 frames, then the book answers 1 once.
    g_cues.clear();
    page_frame(arcade, escape);
    EXPECT_EQ(g_rank_page.phase, 2);
    s32 frames = 0;
    while (!page_frame(arcade) && frames < 100) ++frames;
    EXPECT_EQ(frames, 60);
    EXPECT_EQ(g_rank_page.phase, 3);
    EXPECT_EQ(g_cues, (std::vector<u32>{ 0x236A9, 0x336A9 }));
}

TEST_F(RankScreens, NoTurnStartsWhileTheBookMoves) {
    rank_screen_load(arcade, 0);
    // Keys pressed on every frame of the opening, of a turn each way and of the closing but
    // the last of each: the book reads keys in the frame it comes to rest.
    for (u32 f = 0; f < 60; ++f) page_frame(arcade, right | left);
    page_frame(arcade);
    EXPECT_EQ(g_rank_page.phase, 1);
    EXPECT_EQ(g_rank_page.first_row, 0) << "keys during the opening are not read";
    for (const u32 start : { right, left }) {
        const s32 rows = g_rank_page.first_row;
        page_frame(arcade, start);
        for (u32 f = 1; f < 59; ++f) page_frame(arcade, f % 2 ? left : right | escape);
        page_frame(arcade);
        EXPECT_EQ(g_rank_page.counter, 0);
        EXPECT_EQ(g_rank_page.phase, 1) << "back during a turn does not close";
        EXPECT_EQ(g_rank_page.first_row, rows + (start == right ? 2 : -2));
    }
    page_frame(arcade, escape);
    for (u32 f = 0; f < 30; ++f) page_frame(arcade, right | left);
    EXPECT_EQ(g_rank_page.phase, 2);
    EXPECT_EQ(g_rank_page.first_row, 0);
}

TEST_F(RankScreens, PagesWithNothingListedCloseAtOnce) {
    struct Case {
        u32 state;
        u16 chapters, minigames;
        s32 answer;
    };
    const Case cases[] = {
        { rank_first_page_state + rank_category_vsboss, 0, 0, 1 },      // no chapter listed
        { rank_first_page_state + rank_category_minigames, 0, 0, 1 },   // no mini game listed
        { rank_first_page_state + rank_category_vsboss, 0x004, 0, 0 },
        { rank_first_page_state + rank_category_minigames, 0, 0x100, 0 },
    };
    for (const Case& c : cases) {
        set_progress(0x40, c.chapters);
        std::memcpy(g_user_data + user_data_minigame_unlock, &c.minigames, 2);
        rank_screen_load(c.state, 0);
        // A first row far from 0 as a long stay would leave it: still no division by 0.
        g_rank_page.first_row = -7;
        EXPECT_EQ(page_frame(c.state), c.answer) << c.state << " " << c.chapters << " " << c.minigames;
    }
}

TEST_F(RankScreens, SceneStartsFromItsEntryWord) {
    struct Case {
        u32 entry, state, word_after;
    };
    const Case cases[] = {
        { 1, 1, 1 }, { 0, 1, 0 }, { 2, 2, 2 }, { 10, 10, 10 }, { 11, 1, 1 }, { 12, 1, 1 }, { 0xFFFFFFFF, 1, 1 },
    };
    for (const Case& c : cases) {
        rank_screen_entry = c.entry;
        g_scene_state = 0;
        rank_scene_step();
        EXPECT_EQ(g_scene_state, c.state) << c.entry;
        EXPECT_EQ(rank_screen_entry, c.word_after) << c.entry;
    }
    rank_screen_entry = 1;
}

// Scene 8's page task, frame by frame: the frame numbers the first row moves at and the
// frame the end flag is set at, with and without a key cutting every hold.
std::vector<s32> run_scene8(u32 entry, bool cut_holds, u32* end_frame) {
    rank_screen_entry = entry;
    g_rank_scene8_end = 0;
    task_header* root = task_start_tree(nullptr);
    task_header* task = rank_scene8_task_create();
    std::vector<s32> moves;
    *end_frame = 0;
    s32 rows = 0;
    for (u32 f = 0; f < 2000 && !g_rank_scene8_end; ++f) {
        g_pad_pressed = cut_holds && task_work<rank_scene8_work>(task)->hold > 0 ? pad_bit_escape << 16 : 0;
        task_run_tree(root);
        g_pad_pressed = 0;
        if (task_work<rank_scene8_work>(task)->first_row != rows) {
            rows = task_work<rank_scene8_work>(task)->first_row;
            moves.push_back(s32(f));
        }
        *end_frame = f;
    }
    rank_screen_entry = 1;
    return moves;
}

TEST_F(RankScreens, ScoreTableSceneShowsFourPagesAndEnds) {
    u32 end = 0;
    // Opening 61 frames, each shown page 241 (the hold of 240 and its last frame), turns of 61.
    const std::vector<s32> moves = run_scene8(3, false, &end);
    // Frames 0..60 open, 240 hold; turn k starts at frame 301 k and moves the rows at its 30th
    // frame; the closing (k = 4) ends at its 61st.
    EXPECT_EQ(moves, (std::vector<s32>{ 301 + 29, 602 + 29, 903 + 29, 1204 + 29 }));
    EXPECT_EQ(end, 1204u + 60);
    EXPECT_TRUE(traced("rank page: table 1 row 6: "));
    EXPECT_EQ(g_cues, (std::vector<u32>{ 0x36A9, 0x136A9, 0x136A9, 0x136A9, 0x236A9, 0x336A9 }));
    // A key cuts every hold to its first frame.
    const std::vector<s32> cut = run_scene8(9, true, &end);
    EXPECT_EQ(cut.front(), 62 + 29);
    EXPECT_EQ(end, 4u * 62 + 60);
}

TEST_F(RankScreens, ScoreTableSceneIsPassedOverByTheSetting) {
    g_scene = scene_rankings;
    rank_screen_entry = 2;
    g_user_data[offsetof(user_data, setting_4)] = 1;
    g_scene_state = 0;
    rank_scene8_step();
    EXPECT_NE(g_scene_request, -1) << "the scene goes on at once";
    EXPECT_EQ(g_sprites, 0u) << "and draws nothing";
    EXPECT_TRUE(g_cues.empty());
    // Without the setting the scene starts its table.
    g_user_data[offsetof(user_data, setting_4)] = 0;
    scene_request_reset();
    g_scene_state = 0;
    rank_scene8_step();
    EXPECT_EQ(g_scene_state, 1u);
    EXPECT_EQ(g_scene_request, -1);
    rank_screen_entry = 1;
}

TEST_F(RankScreens, EveryPageDrawsOverDamagedUserData) {
    // Every byte of the rankings and the unlock words at a pattern a damaged or foreign file
    // could hold: values, names without a terminator, play counts and history bytes past their
    // ranges, all chapters and mini games listed. The sanitizers watch the pages read it.
    for (const u8 fill : { u8(0xFF), u8(0x80), u8(0x7F) }) {
        std::memset(g_user_data + rank_area_offset, fill, user_data_unlock_bits + 10 - rank_area_offset);
        set_progress(0x240, 0xFFFF);
        rank_screen_load(rank_first_page_state + rank_category_minigames, 0);
        ASSERT_GT(rank_minigame_list_count(), 0u);
        for (u32 state = rank_first_page_state; state <= rank_last_page_state; ++state)
            for (s32 first_row = -1000; first_row <= 1000; first_row += 97) {
                g_sprites = 0;
                EXPECT_EQ(rank_page_draw_for_state(state, 1.0f, first_row, 0x800), 1u) << state << " " << first_row;
                EXPECT_GT(g_sprites, 0u) << state << " " << first_row;
            }
        // The settled score-table pages trace their rows' names, which need not end in NUL.
        for (u32 variant = 0; variant < 3; ++variant) {
            rank_trace_forget();
            g_lines.clear();
            rank_trace_table_page(variant, 0);
            ASSERT_EQ(g_lines.size(), 2u);
            EXPECT_LT(g_lines[0].size(), 80u);
        }
    }
}

TEST_F(RankScreens, DefaultListsRankAsTheirWritersOrderThem) {
    // The chapter lists take results highest first, the VS Boss lists clear times quickest first.
    // Row `row` of list `list` of a block of ten-row lists.
    auto entry = [](u32 block, u32 list, u32 row) {
        rank_entry e;
        std::memcpy(&e, g_user_data + block + (list * 10 + row) * sizeof e, sizeof e);
        return e;
    };
    for (u32 list = 0; list < rank_stage_list_count; ++list)
        for (u32 row = 0; row < rank_stage_list_rows; ++row) {
            const rank_entry e = entry(rank_stage_lists_offset, list, row);
            EXPECT_GT(e.value, 0) << list << " " << row;
            EXPECT_NE(e.name[0], 0);
            EXPECT_EQ(e.name[10], 0) << "five characters and the terminator";
            if (row > 0) {
                EXPECT_LT(e.value, entry(rank_stage_lists_offset, list, row - 1).value);
            }
        }
    for (u32 list = 0; list < rank_vsboss_lists; ++list)
        for (u32 row = 1; row < rank_vsboss_list_rows; ++row)
            EXPECT_GT(entry(rank_vsboss_lists_offset, list, row).value, entry(rank_vsboss_lists_offset, list, row - 1).value);
    // A result between two default rows enters between them.
    const rank_entry e{ 905, {} };
    EXPECT_EQ(rank_find_insert_pos(rank_kind_stage_lists, 0, &e), 2);
    // The drill and mini-game records start empty, so that any first result takes a row.
    const rank_record empty{};
    for (u32 d = 0; d < rank_drill_record_count; ++d)
        EXPECT_EQ(std::memcmp(g_user_data + rank_drills_offset + d * sizeof empty, &empty, sizeof empty), 0) << "drill " << d;
    for (u32 m = 0; m < rank_minigame_record_count; ++m)
        EXPECT_EQ(std::memcmp(g_user_data + rank_minigames_offset + m * sizeof empty, &empty, sizeof empty), 0) << "slot " << m;
}

TEST_F(RankScreens, DefaultCourseRowsTakeAnOrdinaryRun) {
    // Course 2 ranks times shortest first and courses 0 and 1 points highest first: the default
    // rows run in that order, and a run at the slowest grade's limit or a little past it still
    // takes a row; one slower than every row does not.
    auto course_record = [](u32 k) {
        rank_record r;
        std::memcpy(&r, g_user_data + rank_courses_offset + k * sizeof r, sizeof r);
        return r;
    };
    for (u32 k = 0; k < course_count; ++k) {
        const rank_record r = course_record(k);
        for (u32 row = 1; row < rank_record_rows; ++row) {
            if (k == 2) EXPECT_GT(r.rows[row].value, r.rows[row - 1].value) << row;
            else EXPECT_LT(r.rows[row].value, r.rows[row - 1].value) << k << " " << row;
        }
    }
    const struct {
        s32 course, value;
        bool ranked;
    } runs[] = {
        { 0, course_grade_limits[0][3], true },
        { 1, course_grade_limits[1][3], true },
        { 2, course_grade_limits[2][3], true },        // 1'20.00
        { 2, course_grade_limits[2][3] + 900, true },  // 1'35.00
        { 2, 10 * 3600, false },                       // ten minutes
    };
    for (const auto& run : runs) {
        rank_record r = course_record(u32(run.course));
        const s32 row = course_rank_play(r, run.course, run.value, 4);
        EXPECT_EQ(row < course_not_ranked, run.ranked) << "course " << run.course << " value " << run.value << " row " << row;
    }
}

}  // namespace
