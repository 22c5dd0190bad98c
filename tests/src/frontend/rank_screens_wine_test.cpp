// The ranking screens on a real Direct3D 8 device, from the pictures and layouts of the data
// pack beside this program: the category menu (title, lines, the red line under the cursor,
// the exit line over its window) and the chapter page of a new save (emblems, headers and the
// default rows), read back from the back buffer. With WQ_SHOT_DIR set, each frame is saved.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "../../../tools/content/rank_screen_picture_art.h"
#include "../../draw/wine_frame.h"
#include "src/framework/pack_pictures_on_device.h"
#include "frontend_services.h"
#include "keyboard_input.h"
#include "layout_file.h"
#include "picture_content.h"
#include "picture_groups.h"
#include "rank_pictures.h"
#include "rank_screen_pictures.h"
#include "rank_screens.h"
#include "rank_tables.h"
#include "render_queue.h"
#include "course_mode.h"
#include "course_pictures.h"
#include "drill_pictures.h"
#include "vs_result.h"
#include "minigame_pictures.h"
#include "player_records.h"
#include "game_state.h"
#include "resource_queue.h"
#include "task_tree.h"
#include "user_data.h"

namespace {

using namespace wine_frame;
using namespace pack_pictures;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

class RankScreensOnDevice : public OnDevice {
protected:
    void SetUp() override {
        OnDevice::SetUp();
        std::memset(g_user_data, 0, user_data_size);
        rank_tables_validate(0);
        rank_lists_set_defaults();
        ASSERT_EQ(layout_tables_load(), 1u);
        res_request_picture_group(picture_rank_group_number);
        res_request_picture_group(picture_rank_screen_group_number);
        res_request_picture_group(picture_group_system);
        res_wait_all();
        ASSERT_EQ(picture_group_state(picture_rank_group_number), picture_group_loaded);
        ASSERT_EQ(picture_group_state(picture_rank_screen_group_number), picture_group_loaded);
    }
    // Each test makes a new texture table: the groups are made again for it.
    void TearDown() override {
        for (const u32 group : { u32(picture_rank_group_number), u32(picture_rank_screen_group_number), u32(picture_group_system) })
            res_unload_picture_group_now(group);
        layout_tables_forget();
    }
};

bool inked(const Rgb& c) { return c.r > 150 || c.g > 150 || c.b > 150; }
bool red(const Rgb& c) { return c.r > 150 && c.g < 80 && c.b < 80; }
bool near_colour(const Rgb& c, const Rgb& want) {
    return std::abs(c.r - want.r) < 24 && std::abs(c.g - want.g) < 24 && std::abs(c.b - want.b) < 24;
}

TEST_F(RankScreensOnDevice, MenuShowsTitleLinesCursorAndExit) {
    rank_menu_build();
    g_pad_pressed = 0;
    beginFrame(0, 0, 0);
    render_frame_reset();
    rank_menu_step();
    const Frame f = finishFrame("rank_screens_menu");

    EXPECT_GT(count_in(f, 344, 16, 600, 48, gold), 40u) << "the title's gold caption";
    // Line i lies at y 80 + 32 i, centred: the first in red under the cursor, the others white.
    EXPECT_GT(count_in(f, 200, 80, 440, 96, red), 60u);
    EXPECT_EQ(count_in(f, 200, 112, 440, 128, red), 0u);
    EXPECT_GT(count_in(f, 200, 112, 440, 128, white), 60u) << "the second line in front of the window";
    for (u32 i = 0; i < g_rank_menu.count; ++i)
        EXPECT_GT(count_in(f, 160, 80 + 32 * i, 480, 96 + 32 * i, inked), 60u) << "line " << i;
    EXPECT_EQ(count_in(f, 160, 80 + 32 * g_rank_menu.count, 480, 96 + 32 * g_rank_menu.count, inked), 0u)
        << "nothing below the last category";
    EXPECT_GT(count_in(f, 270, 430, 370, 460, white), 40u) << "the exit line";
}

TEST_F(RankScreensOnDevice, ChapterPageShowsEmblemsHeadersAndRows) {
    beginFrame(0, 0, 0);
    render_frame_reset();
    ASSERT_EQ(rank_page_draw_chapters(1.0f, 0, 0), 1u);
    const Frame f = finishFrame("rank_screens_chapters");

    // Chapters 1 and 2: each emblem's disc in its colour, each header's panel beside it.
    for (u32 column = 0; column < 2; ++column) {
        const u32 x = column ? 361 : 62;
        const Rgb disc = rgb_of(wqcontent::kRankScreenColours[column]);
        EXPECT_GT(count_in(f, x, 34, x + 64, 98, [&](const Rgb& c) { return near_colour(c, disc); }), 600u) << column;
        const Rgb panel = rgb_of(wqcontent::kPicturePanel);
        const u32 hx = 212 + 300 * column;
        EXPECT_GT(count_in(f, hx, 31, hx + 96, 79, [&](const Rgb& c) { return near_colour(c, panel); }), 800u) << column;
        // Ten rows 30 pixels apart, each with its rank, value and name; nothing below them.
        for (u32 row = 0; row < 10; ++row) {
            const u32 y = 100 + 30 * row;
            EXPECT_GT(count_in(f, x - 12, y, x + 40, y + 16, inked), 10u) << column << " rank " << row;
            EXPECT_GT(count_in(f, x + 44, y, x + 96, y + 16, inked), 15u) << column << " value " << row;
            EXPECT_GT(count_in(f, x + 104, y, x + 184, y + 16, inked), 20u) << column << " name " << row;
        }
        EXPECT_EQ(count_in(f, x - 12, 400, x + 240, 440, inked), 0u) << column;
    }
}

// Beside the ranking's groups (the course's picture and header are the rankings'), a course's
// result page holds the VS results' (the name's prompt), the courses' and the mini games'.
constexpr u32 kCourseResultGroups[] = { 485, course_picture_group, minigame_picture_group };

// The courses' result pages: course 0's statistics (its speed classes on the left, its figures
// on the right, the grade limits along the foot) and its ranking (the rows on the left, this
// play, its history and count on the right), with nothing crossing from one half into the other.
TEST_F(RankScreensOnDevice, CourseResultPagesKeepTheirHalvesApart) {
    for (const u32 group : kCourseResultGroups) res_request_picture_group(group);
    res_wait_all();
    g_course_mode = {};
    g_course_mode.course = 0;
    g_course_mode.value = 8123;
    g_course_mode.grade = 1;
    g_course_mode.rank = 1;
    g_course_mode.final_frames = 4000;
    g_course_stats = {};
    for (u32 k = 0; k < 11; ++k) g_course_stats.speed_sum[k] = 90 * k, g_course_stats.words[k] = k;
    g_active_player = 0;
    g_players[0].keys = 420;
    g_players[0].correct_keys = 400;
    g_players[0].typed_count = 380;
    g_players[0].typing_time = 3000;
    g_players[0].word_frames = 2400;
    g_players[0].words_timed = 40;
    rank_record& rec = reinterpret_cast<rank_record*>(g_user_data + rank_courses_offset)[0];
    rec.rows[0].value = 9000;
    rec.rows[1].value = 8123;
    rec.plays = 6;
    for (u32 i = 0; i < 6; ++i) rec.history[i] = u8(i % 5);
    g_course_mode.entry = 1;   // the name of row 2 being typed
    g_course_mode.charset = 1;
    g_name_input_line = {};
    std::strcpy(g_name_input_line.text, "\x83\x69\x83\x69");   // ナナ
    g_name_input_line.cursor = g_name_input_line.length = 2;

    for (const f32 position : { 1.0f, 2.0f }) {
        // On the ranking page the grade stamp, stepped until it has landed (its wait and its
        // shrinking take under 90 frames), draws its last frame over the page.
        task_header* stamp = nullptr;
        if (position > 1.5f) {
            stamp = course_grade_stamp_create(course_stamp_entry_of(0, g_course_mode.grade));
            ASSERT_NE(stamp, nullptr);
            for (u32 n = 0; n < 90; ++n) course_grade_stamp_step(stamp);
            render_queue_clear();   // the steps' own draws: only the landed one is looked at
        }
        beginFrame(0, 0, 0);
        render_frame_reset();
        course_result_draw(nullptr, position);
        if (stamp) course_grade_stamp_step(stamp), task_free_all();
        const Frame f = finishFrame(position < 1.5f ? "course_result_statistics" : "course_result_ranking");
        EXPECT_GT(count_in(f, 40, 84, 320, 290, inked), 400u) << position << ": the left half";
        EXPECT_GT(count_in(f, 380, 84, 620, 300, inked), 400u) << position << ": the right half";
        // Course 0's emblem at (361, 34) and its header at (511, 31), both at three quarters.
        const Rgb disc = rgb_of(wqcontent::kRankScreenColours[1]);
        EXPECT_GT(count_in(f, 361, 34, 409, 82, [&](const Rgb& c) { return near_colour(c, disc); }), 300u) << position;
        const Rgb panel = rgb_of(wqcontent::kPicturePanel);
        EXPECT_GT(count_in(f, 511, 31, 607, 79, [&](const Rgb& c) { return near_colour(c, panel); }), 400u) << position;
        const u32 gap = position < 1.5f ? 290 : 326;   // the statistics' labels start at 330, the graph at 365
        EXPECT_LT(count_in(f, gap, 84, gap + 34, 290, inked), 40u) << position << ": the gap between the halves";
        if (position > 1.5f) {
            EXPECT_GT(count_in(f, 40, 392, 240, 424, inked), 30u) << "the name's line";
            // The stamp's red lands right of the grade letter, between the play's value and the
            // history graph: none of it on the value's row, the graph or the plays' row.
            auto stamp_red = [](const Rgb& c) { return c.r > 150 && c.g < 80 && c.b < 80; };
            EXPECT_GT(count_in(f, 536, 122, 604, 190, stamp_red), 200u) << "the grade stamp";
            EXPECT_EQ(count_in(f, 380, 84, 620, 122, stamp_red), 0u) << "the stamp over the play's value";
            EXPECT_EQ(count_in(f, 380, 190, 620, 330, stamp_red), 0u) << "the stamp over the graph or the plays";
        }
    }
    g_course_mode = {};
    g_name_input_line = {};
    for (const u32 group : kCourseResultGroups) res_unload_picture_group_now(group);
}

// A course's intro: its tile in its frame, and beside it the five grades, each with its limit
// and how the limit reads ("or more" for points, "or fewer" for seconds, the last grade the
// other way), in the frame of the limits.
TEST_F(RankScreensOnDevice, CourseIntroShowsTheFramedTileAndTheGradeLimits) {
    for (const u32 group : { u32(course_picture_group), u32(drill_picture_group) }) res_request_picture_group(group);
    res_wait_all();
    const Rgb border = rgb_of(wqcontent::kPictureBorder);
    auto framed = [&](const Rgb& c) { return near_colour(c, border); };
    for (const s32 course : { 0, 2 }) {
        g_course_mode = {};
        g_course_mode.course = course;
        beginFrame(0, 0, 0);
        render_frame_reset();
        course_intro_draw(g_course_mode);
        const Frame f = finishFrame(course ? "course_intro_2" : "course_intro_0");
        EXPECT_GT(count_in(f, 48, 40, 304, 43, framed), 600u) << course << ": the tile's frame";
        EXPECT_GT(count_in(f, 336, 40, 592, 43, framed), 600u) << course << ": the limits' frame";
        for (u32 g = 0; g < 5; ++g) {
            const u32 y = 50 + 22 * g;
            EXPECT_GT(count_in(f, 352, y, 380, y + 18, inked), 10u) << course << " grade " << g;
            EXPECT_GT(count_in(f, 430, y, 470, y + 18, inked), 15u) << course << " limit " << g;
            EXPECT_GT(count_in(f, 500, y + 2, 564, y + 18, inked), 15u) << course << " how limit " << g << " reads";
        }
        EXPECT_GT(count_in(f, 64, 196, 576, 260, inked), 300u) << course << ": the course's name";
    }
    g_course_mode = {};
    for (const u32 group : { u32(course_picture_group), u32(drill_picture_group) }) res_unload_picture_group_now(group);
}

}  // namespace
