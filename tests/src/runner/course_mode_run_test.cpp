// The three-course mode played headless from the mode select over the pack the build wrote:
// the carousel on stage 9 and its turns, course 0 played to the end of its time, its result and
// ranking with a name, the best grade kept, and the carousel again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "course_mode.h"
#include "course_pictures.h"
#include "drill_pictures.h"
#include "course_rules.h"
#include "actor_record.h"
#include "camera_slots.h"
#include "event_script.h"
#include "free_camera.h"
#include "game_runner.h"
#include "game_state.h"
#include "game_update.h"
#include "menu_mode_lists.h"
#include "menu_mode_select.h"
#include "minigame_hub.h"
#include "model_bank.h"
#include "panel_layout.h"
#include "picture_watch.h"
#include "rank_layout.h"
#include "speed_figure_pictures.h"
#include "stage_play.h"
#include "stage_services.h"
#include "task_tree.h"
#include "user_data.h"
#include "vs_boss_pictures.h"
#include "word_target.h"
#include "word_typing.h"
#include "zombie_content.h"

namespace {

using game_runner::Runner;

constexpr u32 scan_up = 0xC8;

bool at(task_update_fn state) {
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->alive && t->update == state) return true;
    return false;
}

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(u8(c)));
    return s;
}

// As game_runner::type_next_word, for prompts this mode shows in capitals: typed in lower case.
void type_word(Runner& r) {
    const std::string word = lower(game_runner::typable_word());
    if (word.empty()) {
        r.run(1);
        return;
    }
    r.run(r.type(word.substr(0, 1), r.frame() + 1, 4) - r.frame());
    const s32 lock = g_target_player_lock[0];
    if (lock < 0 || lock >= s32(target_table_size) || !g_target_table[lock]) return;
    const word_target* locked = target_of_actor(g_target_table[lock]);
    if (!locked) return;
    const std::string rest = lower(std::string(locked->prompt.text, std::min<u32>(locked->prompt.text_length, typing_text_capacity)));
    for (size_t k = 1; k < rest.size() && g_target_player_lock[0] == lock; ++k)
        r.run(r.type(rest.substr(k, 1), r.frame() + 1, 4) - r.frame());
    r.run(2);
}

bool in_carousel() { return g_stage == course_stage && g_area == 0 && at(course_select_step) && g_course_mode.entry_counter >= 5; }

void to_carousel(Runner& r) {
    ASSERT_TRUE(r.start(43));
    ASSERT_TRUE(r.boot_to_mode_select());
    // The Expert Drill entry shows once its progress flag is set.
    u32 flags = 0;
    std::memcpy(&flags, g_user_data + user_data_progress_flags, sizeof flags);
    flags |= 0x200;
    std::memcpy(g_user_data + user_data_progress_flags, &flags, sizeof flags);
    g_mode_select_last_code = menu_code_expert_drill;
    scene_goto(scene_mode_select);
    r.run(2);
    ASSERT_EQ(menu_list_code_at(*menu_mode_task_work()->list, g_menu_mode_cursor), menu_code_expert_drill);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until(in_carousel, 900)) << "no carousel; stage " << g_stage << " area " << g_area;
    EXPECT_EQ(g_game_mode, 8u);
}

// From the carousel on the course: Enter, the intro, Enter, and the run.
void start_course(Runner& r) {
    r.press(r.frame(), game_runner::scan_enter);
    const u32 area = course_areas[g_course_mode.selection];
    ASSERT_TRUE(r.run_until([area] { return g_area == area && at(course_intro_step); }, 900)) << "no intro; area " << g_area;
    {
        picture_watch::Watch intro;
        r.run(5);
        EXPECT_EQ(intro.faults(), "");
        const s32 course = g_course_mode.course;
        for (const u32 shown : course_intro_pictures[course])
            EXPECT_TRUE(intro.drawn(shown)) << "course " << course << "'s intro picture " << shown;
        EXPECT_TRUE(intro.drawn(course_picture_intro_frame));
    }
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_event_flags[minigame_flag_started] != 0; }, 400));
}

TEST(CourseModeRun, CourseZeroPlayedRankedWithANameAndTheCarouselAgain) {
    Runner r;
    to_carousel(r);
    if (HasFatalFailure()) return;
    picture_watch::Watch course_pictures;   // the carousel, the intro, the run and the result
    g_drill_levels[2] = 5;   // course 2's best grade byte, read as 4
    r.press(r.frame(), game_runner::scan_left);
    r.run(12);
    EXPECT_EQ(g_course_mode.selection, 2) << "left from course 0 is course 2";
    EXPECT_EQ(g_course_mode.level_value, 4);
    g_drill_levels[2] = 0;
    r.press(r.frame(), game_runner::scan_right);
    r.run(12);
    ASSERT_EQ(g_course_mode.selection, 0);
    rank_record expected = reinterpret_cast<rank_record*>(g_user_data + rank_courses_offset)[0];
    start_course(r);
    if (HasFatalFailure()) return;
    for (u32 n = 0; !g_event_flags[minigame_flag_quit] && n < 8000; ++n) type_word(r);
    ASSERT_TRUE(g_event_flags[minigame_flag_quit]) << "the run did not end";
    EXPECT_EQ(g_course_mode.final_frames, course_time_limits[0]) << "the run ends on the frame its time is up";
    EXPECT_GT(g_course_stats.words[0] + g_course_stats.words[10] + g_course_stats.words[5] + g_course_stats.speed_total, 0u);
    ASSERT_TRUE(r.run_until([] { return at(course_result_step); }, 900)) << "no result screen";
    picture_watch::Watch pictures;   // the result's pages, drawn after the stage's models went
    EXPECT_EQ(model_slot_loaded(zombie_kind0_first_model(1)), 0u)
        << "the zombies held at the line are not drawn over the result screen";
    EXPECT_EQ(u32(g_course_mode.value), g_course_stats.speed_total + g_course_stats.char_total)
        << "course 0 is ranked by the speed and characters of its words";
    EXPECT_GT(g_course_mode.value, 0);
    course_run_counts counts{};
    counts.speed_total = g_course_stats.speed_total;
    counts.char_total = g_course_stats.char_total;
    EXPECT_EQ(g_course_mode.grade, course_result_of(1, counts).grade);
    EXPECT_EQ(g_course_mode.rank, course_rank_play(expected, 0, g_course_mode.value, g_course_mode.grade));
    EXPECT_EQ(g_drill_levels[0], u8(4 - g_course_mode.grade)) << "the best grade kept in the working settings";
    EXPECT_EQ(g_user_data[user_data_option_block_a], u8(4 - g_course_mode.grade)) << "and in the user data";
    // The statistics page opens by itself; Enter turns to the ranking page, where the name is
    // asked for if the run entered it.
    r.run(70);
    EXPECT_EQ(g_course_mode.phase, 1);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_course_mode.phase >= 2 && g_course_mode.step == 0; }, 200));
    ASSERT_LT(g_course_mode.rank, course_not_ranked) << "this run's points beat the default rows";
    {
        r.run(r.type("aki", r.frame() + 1, 4) - r.frame() + 2);
        r.press(r.frame(), game_runner::scan_enter);
        r.run(3);
        r.press(r.frame(), scan_up);
        r.run(3);
        r.press(r.frame(), game_runner::scan_enter);
        ASSERT_TRUE(r.run_until([] { return g_course_mode.entry == 0; }, 60));
        const rank_record& rec = reinterpret_cast<rank_record*>(g_user_data + rank_courses_offset)[0];
        EXPECT_EQ(rec.rows[g_course_mode.rank].value, g_course_mode.value);
        EXPECT_EQ(std::string(rec.rows[g_course_mode.rank].name), "\x82\xa0\x82\xab");
    }
    r.run(3);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until(in_carousel, 900)) << "no carousel again; area " << g_area;
    EXPECT_EQ(g_course_mode.selection, 0) << "the carousel comes back on the course played";
    EXPECT_TRUE(r.lines_with("cannot be read").empty());
    EXPECT_TRUE(r.lines_with("is missing").empty()) << r.lines_with("is missing")[0];
    EXPECT_TRUE(r.lines_with("has no entry").empty()) << r.lines_with("has no entry")[0];
    EXPECT_TRUE(r.lines_with("halted").empty()) << r.lines_with("halted")[0];
    EXPECT_TRUE(r.lines_with("has no row").empty()) << "the street is drawn: " << r.lines_with("has no row")[0];
    EXPECT_TRUE(r.lines_with("course").empty()) << r.lines_with("course")[0];
    EXPECT_EQ(pictures.faults(), "");
    EXPECT_EQ(course_pictures.faults(), "");
    for (const u32 shown : { u32(course_result_pictures[0]), u32(course_result_headers[0]), u32(vs_picture_result_typing) })
        EXPECT_TRUE(pictures.drawn(shown)) << "the result page's emblem, header and name prompt: " << shown;
    EXPECT_TRUE(pictures.drawn(course_stamp_pictures[g_course_mode.grade])) << "the stamp of grade " << g_course_mode.grade;
    for (const u32 shown : { u32(course_picture_name_frame), u32(course_picture_limits_frame), u32(drill_goal_kind_pictures[1]) })
        EXPECT_TRUE(course_pictures.drawn(shown)) << "the intro's frames and its limits' reading: " << shown;
    bool speed_shown = false;
    for (u32 i = 0; i < speed_figure_count; ++i) speed_shown |= course_pictures.drawn(speed_figure_first + i);
    EXPECT_TRUE(speed_shown) << "the words' speed figures";
}

// Course 2 ends on the frame the player's thirteenth defeat is counted; its time is the result,
// ranked shortest first.
TEST(CourseModeRun, CourseTwoEndsOnTheThirteenthDefeatAndIsRankedByItsTime) {
    Runner r;
    to_carousel(r);
    if (HasFatalFailure()) return;
    r.press(r.frame(), game_runner::scan_left);
    r.run(12);
    ASSERT_EQ(g_course_mode.selection, 2);
    rank_record expected = reinterpret_cast<rank_record*>(g_user_data + rank_courses_offset)[2];
    g_camera_override = 1;   // as the end of an earlier round leaves it
    start_course(r);
    if (HasFatalFailure()) return;
    ASSERT_EQ(g_area, 5u);
    // Word by word: the run goes on below thirteen defeats and ends with the thirteenth. A
    // zombie falls to one word, however many of its keys' shots struck it.
    u32 words = 0;
    for (u32 n = 0; !g_event_flags[minigame_flag_quit] && n < 6000; ++n) {
        const u16 before = g_players[0].awards[0];
        type_word(r);
        words += g_players[0].awards[0] - before;
        if (g_event_flags[minigame_flag_quit]) {
            EXPECT_EQ(words, course_targets) << "the run ended on another defeat";
        }
    }
    ASSERT_TRUE(g_event_flags[minigame_flag_quit]) << "the run did not end; words " << words << " shots "
        << g_players[0].prop_shots << " hits " << g_players[0].hits_taken << " enemies " << g_enemy_count << " frame " << r.frame() << " go " << g_script_go << " focus " << u32(g_focus_clear) << " yield " << g_script_yield;
    EXPECT_GT(g_players[0].prop_shots, course_targets) << "the shots that struck the zombies are more than the defeats";
    ASSERT_TRUE(r.run_until([] { return at(course_result_step); }, 900)) << "no result screen";
    EXPECT_EQ(g_course_mode.value, g_course_mode.final_frames);
    EXPECT_EQ(g_course_mode.targets, s32(course_targets)) << "the statistics page's count of targets";
    // The round's word counts that the statistics page reads: every word typed to its end is
    // counted, and the shots of the page are those on zombies that take assists.
    EXPECT_GE(g_round_counters[round_words_finished], course_targets);
    EXPECT_GE(g_round_counters[round_words_shown], g_round_counters[round_words_finished]);
    EXPECT_GT(g_round_counters[round_words_finished_plain], 0u) << "the page's shots and their share stay at 0";
    EXPECT_LE(g_round_counters[round_words_finished_plain], g_round_counters[round_words_finished]);
    course_run_counts counts{};
    counts.frames = g_course_mode.final_frames;
    counts.hit = g_course_mode.hit_taken;
    EXPECT_EQ(g_course_mode.grade, course_result_of(5, counts).grade);
    EXPECT_EQ(g_course_mode.rank, course_rank_play(expected, 2, g_course_mode.value, g_course_mode.grade));
    EXPECT_LT(g_course_mode.rank, course_not_ranked);
}

actor* controller_at(task_update_fn state) {
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->alive && t->update == state) return reinterpret_cast<actor*>(t);
    return nullptr;
}

// Course 0 holds its zombies at a line short of their reach: untyped, they never strike and
// the course runs on.
TEST(CourseModeRun, CourseZeroHoldsItsZombiesShortOfTheirReach) {
    Runner r;
    to_carousel(r);
    if (HasFatalFailure()) return;
    ASSERT_EQ(g_course_mode.selection, 0);
    start_course(r);
    if (HasFatalFailure()) return;
    f32 nearest = -1000.0f;
    u32 seen = 0;
    for (u32 f = 0; f < 1500 && !g_event_flags[minigame_flag_quit]; ++f) {
        r.run(1);
        for (const actor* t : g_target_table)
            if (t && target_is_word_actor(&t->task)) nearest = std::max(nearest, t->pos[2]), ++seen;
    }
    EXPECT_GT(seen, 0u);
    // The line is put back each frame before the zombies walk: one frame's step past it at most.
    EXPECT_LE(nearest, -39.0f) << "a zombie came past the line";
    EXPECT_EQ(g_players[0].hits_taken, 0u);
    EXPECT_FALSE(g_event_flags[minigame_flag_quit]) << "the course ended before its time";
}

// Course 1 charges a key that missed the locked word 3 seconds: the controller must still see
// the stray shot after the collision task has run, and the seconds reach its clock while the
// popup fades. Typing on then counts no further cost.
TEST(CourseModeRun, CourseOneChargesAMissedKeyThreeSeconds) {
    Runner r;
    to_carousel(r);
    if (HasFatalFailure()) return;
    r.press(r.frame(), game_runner::scan_right);
    r.run(12);
    ASSERT_EQ(g_course_mode.selection, 1);
    start_course(r);
    if (HasFatalFailure()) return;
    ASSERT_EQ(g_area, 3u);
    // Lock a word with its first key.
    for (u32 n = 0; n < 600 && g_target_player_lock[0] < 0; ++n) {
        const std::string word = lower(game_runner::typable_word());
        if (word.empty()) r.run(1);
        else r.run(r.type(word.substr(0, 1), r.frame() + 1, 4) - r.frame() + 1);
    }
    ASSERT_GE(g_target_player_lock[0], 0) << "no word locked";
    actor* c = controller_at(course_run_step);
    ASSERT_NE(c, nullptr);
    const s32 before = c->timer;
    const u32 at_frame = r.frame();
    r.run(r.type("q", r.frame() + 1, 4) - r.frame());   // q follows no romaji letter
    r.run(120);
    ASSERT_EQ(controller_at(course_run_step), c) << "the run ended";
    EXPECT_EQ(c->timer - before, s32(r.frame() - at_frame) + 3 * 60) << "the missed key cost 3 seconds";
    EXPECT_EQ(g_course_time.net_seconds, -3);
    EXPECT_EQ(g_players[0].stray_shot, 0u) << "taken once";
}

} // namespace
