// The keyboard tutorial played headless from the mode select over the pack the build wrote: the
// lesson menu on stage 8, lesson 0's first part (its demonstration, then typed key by key) to
// its end, back to the part list with the progress raised, and the last item out through the 3D
// keyboard, which saves once.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game_runner.h"
#include "game_state.h"
#include "keyboard_3d.h"
#include "menu_mode_lists.h"
#include "menu_mode_select.h"
#include "stage_services.h"
#include "event_script.h"
#include "key_prompt.h"
#include "tutorial_instructor.h"
#include "tutorial_lessons.h"
#include "tutorial_menu.h"
#include "picture_groups.h"
#include "tutorial_pictures.h"
#include "tutorial_state.h"
#include "frontend_services.h"
#include "tutorial_practice.h"
#include "word_source.h"
#include "word_typing.h"
#include "typing_records.h"
#include "tutorial_word_drill.h"
#include "tutorial_letter_zombies.h"
#include "keyboard_model_content.h"
#include "tutorial_demo.h"
#include "tutorial_guide.h"
#include "model_bank.h"
#include "panel_layout.h"
#include "hud_layout.h"
#include "message_panel_control.h"
#include "event_message_pictures.h"
#include "picture_watch.h"
#include "skip_prompt.h"
#include "tutorial_hud.h"

namespace {

using game_runner::Runner;

constexpr u32 scan_down = 0xD0;
constexpr u32 home_row[8] = { 0x1E, 0x1F, 0x20, 0x21, 0x24, 0x25, 0x26, 0x27 };   // A S D F J K L ;

bool in_menu() { return g_stage == tutorial_stage && g_area == 0 && g_enemy_count == 1; }

constexpr u32 explanation_first = 3567;   // the two lines of lesson 0's explanation

// The picture was drawn in the last frame with its top-left corner at (x, y).
bool drawn_at(const Runner& r, u32 picture, f32 x, f32 y) {
    for (const auto& c : r.last_calls())
        if ((c.first == "sprite_draw_params" || c.first == "sprite_draw_uv") && c.second.size() > 2 && u32(c.second[0]) == picture &&
            c.second[1] == x && c.second[2] == y)
            return true;
    return false;
}

// No script halted, no tutorial fault and no content missing in the run's trace.
void expect_clean_trace(const Runner& r) {
    for (const char* fault : { "halted", "tutorial:", "has no entry", "is missing", "cannot be read" })
        EXPECT_TRUE(r.lines_with(fault).empty()) << r.lines_with(fault)[0];
}

// Watches every word panel the layout draws while it lives: each must lie wholly above the 3D
// keyboard's top edge and off the instructor and the lesson's captions, each where its own code
// drew it, so that the player can read the word. `beside` counts the panels drawn while each
// item was on the screen.
struct PanelsInTheClear {
    static constexpr u8 items[] = { hud_overlay_instructor, hud_overlay_title, hud_overlay_caption, hud_overlay_count_left };
    static inline u32 hidden;
    static inline std::array<u32, hud_overlay_slot_count> beside;
    static inline std::string first_hidden;
    static void fault(const screen_rect& p, const char* item, const screen_rect& o) {
        if (hidden++) return;
        auto rect = [](const screen_rect& q) {
            return std::to_string(q.left) + "," + std::to_string(q.top) + ".." + std::to_string(q.right) + "," +
                   std::to_string(q.bottom);
        };
        first_hidden = "frame " + std::to_string(g_frame_count) + ": panel " + rect(p) + " meets the " + item + " " + rect(o);
    }
    PanelsInTheClear() {
        hidden = 0;
        beside = {};
        first_hidden.clear();
        panel_layout_set_observer([](const word_target&, const screen_rect& p) {
            screen_rect o;
            if (keyboard_3d_screen_rect(&o)) {
                ++beside[hud_overlay_keyboard];
                if (p.bottom > o.top) fault(p, "keyboard", o);
            }
            for (u8 slot : items) {
                if (!hud_overlay_get(slot, &o)) continue;
                ++beside[slot];
                if (screen_rects_meet(p, o)) fault(p, slot == hud_overlay_instructor ? "instructor" : "caption", o);
            }
        });
    }
    ~PanelsInTheClear() { panel_layout_set_observer(nullptr); }
};

TEST(TutorialRun, LessonZerosFirstPartTypedToItsEndAndOutThroughTheKeyboard) {
    Runner r;
    ASSERT_TRUE(r.start(41));
    ASSERT_TRUE(r.boot_to_mode_select());
    g_mode_select_last_code = menu_code_tutorial;
    scene_goto(scene_mode_select);
    r.run(2);
    ASSERT_EQ(menu_list_code_at(*menu_mode_task_work()->list, g_menu_mode_cursor), menu_code_tutorial);
    tutorial_progress()[0] = 0;
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until(in_menu, 600)) << "no lesson menu; stage " << g_stage << " area " << g_area;
    EXPECT_EQ(g_game_mode, 2u);

    // Lesson 0, then its first part once the keyboard stands ready and the instructor, on the
    // first visit, has walked in (its greeting at once, its second voice as it arrives): the
    // part list takes no key before.
    r.run(5);
    r.press(r.frame(), game_runner::scan_enter);
    std::vector<u32> voices;
    auto listen = [&] {
        r.run(1);
        for (const auto& c : r.last_calls())
            if (c.first == "sound_play_cue" && !c.second.empty() &&
                (u32(c.second[0]) == instructor_voice_hello || u32(c.second[0]) == instructor_voice_arrived))
                voices.push_back(u32(c.second[0]));
    };
    for (u32 f = 0; f < 600 && !(g_area == 1 && keyboard_3d_ready()); ++f) listen();
    ASSERT_TRUE(g_area == 1 && keyboard_3d_ready());
    for (u32 f = 0; f < 5; ++f) listen();
    r.press(r.frame(), game_runner::scan_enter);
    for (u32 f = 0; f < 3; ++f) listen();
    EXPECT_EQ(g_script_section, 1) << "the part list waits for the instructor";
    for (u32 f = 0; f < 800 && !tutorial_instructor_entered(); ++f) listen();
    ASSERT_TRUE(tutorial_instructor_entered());
    ASSERT_GE(voices.size(), 2u);
    EXPECT_EQ(voices[0], instructor_voice_hello);
    EXPECT_EQ(voices[1], instructor_voice_arrived);
    r.run(5);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_script_section == 2 && g_event_flags[tutorial_flag_part_runs]; }, 120));

    // From here the guide's hands are watched: drawn loaded, fading in to 0.8 while the home row
    // is shown, and gone before the first key is asked.
    static u32 guide_draws, guide_unloaded, guide_last_frame;
    static f32 guide_alpha_most;
    guide_draws = guide_unloaded = guide_last_frame = 0;
    guide_alpha_most = 0;
    model_bank_set_draw_watch_for_test([](const char*, u32 id, f32 alpha) {
        if (id != keyboard_model_guide_left && id != keyboard_model_guide_right) return;
        ++guide_draws;
        guide_last_frame = g_frame_count;
        guide_alpha_most = std::max(guide_alpha_most, alpha);
        if (!(model_slot_flags(id) & model_slot_drawable)) ++guide_unloaded;
    });

    // The demonstration: its two figures come, and go before the first key is shown.
    ASSERT_TRUE(r.run_until([] { return g_enemy_count == 3; }, 30)) << "live " << g_enemy_count;
    ASSERT_TRUE(r.run_until([] { return g_enemy_count == 1; }, 400)) << "the figures stay";
    EXPECT_EQ(key_prompt_asked(), 0);

    // The home row shown, then typed twice: each prompt waits for its key.
    u32 typed = 0, first_key_frame = 0;
    for (u32 n = 0; n < 3 * 8 && !g_event_flags[tutorial_flag_part_ended]; ++n) {
        if (!r.run_until([] { return g_enemy_count == 2 || g_event_flags[tutorial_flag_part_ended] != 0; }, 600)) break;
        if (g_event_flags[tutorial_flag_part_ended]) break;
        if (!first_key_frame) first_key_frame = g_frame_count;
        r.press(r.frame(), home_row[n % 8]);
        ASSERT_TRUE(r.run_until([] { return g_enemy_count == 1; }, 120)) << "key " << n << " was not taken";
        ++typed;
    }
    ASSERT_TRUE(r.run_until([] { return g_event_flags[tutorial_flag_part_ended] != 0; }, 600)) << "typed " << typed;
    EXPECT_EQ(typed, 16u);
    model_bank_set_draw_watch_for_test(nullptr);
    EXPECT_GE(guide_draws, 2 * tutorial_guide_fade_frames) << "both hands, at least while they fade in";
    EXPECT_EQ(guide_unloaded, 0u) << "the guide's hands drawn while not loaded";
    EXPECT_FLOAT_EQ(guide_alpha_most, tutorial_guide_alpha_full);
    EXPECT_LT(guide_last_frame, first_key_frame) << "the hands stayed when the keys were asked";
    EXPECT_EQ(g_tutorial.stats.key_count, 16u) << "every typed key graded";

    // After the part: down to "back to the list"; the progress rises to the part's section - 1.
    r.run(5);
    r.press(r.frame(), scan_down);
    r.run(3);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_script_section == 1; }, 60));
    EXPECT_EQ(tutorial_progress()[0], 1);
    EXPECT_EQ(g_tutorial.progress_changed, 1u) << "kept for the keyboard's save";

    // Back jumps to the last item, a second Back takes it: the lesson is left.
    r.run(5);
    r.press(r.frame(), game_runner::scan_escape);
    r.run(3);
    r.press(r.frame(), game_runner::scan_escape);
    u32 saves = 0;
    for (u32 f = 0; f < 600 && !in_menu(); ++f) {
        r.run(1);
        saves += r.count_last_calls("save_user_data_if_enabled");
    }
    ASSERT_TRUE(in_menu()) << "no menu after the lesson; area " << g_area << " section " << g_script_section;
    r.run(120);
    saves += r.count_last_calls("save_user_data_if_enabled");
    EXPECT_EQ(saves, 1u) << "saved once, when the keyboard left";
    EXPECT_EQ(keyboard_3d_current(), nullptr);
    expect_clean_trace(r);
}

// From the boot to the lesson menu with the lessons the progress bytes open, its cursor on
// `lesson` (the menu comes back on the lesson chosen last).
void to_lesson_menu(Runner& r, u32 seed, std::array<s8, 3> progress, s32 lesson) {
    ASSERT_TRUE(r.start(seed));
    ASSERT_TRUE(r.boot_to_mode_select());
    for (u32 i = 0; i < progress.size(); ++i) tutorial_progress()[i] = progress[i];
    g_tutorial.last_menu_cursor = lesson;
    g_mode_select_last_code = menu_code_tutorial;
    scene_goto(scene_mode_select);
    r.run(2);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until(in_menu, 600));
    r.run(5);
}

// From the boot to lesson 1's first part running.
void to_lesson_one_part(Runner& r, u32 seed) {
    ASSERT_NO_FATAL_FAILURE(to_lesson_menu(r, seed, { 4, 0, 0 }, 0));   // lesson 1 open, the cursor on lesson 0
    r.press(r.frame(), game_runner::scan_right);
    r.run(12);   // the cards slide for ten frames and take no key meanwhile
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_area == 3 && keyboard_3d_ready(); }, 600)) << "area " << g_area;
    r.run(5);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_script_section == 2 && g_event_flags[tutorial_flag_part_runs]; }, 120));
}

// Answers every prompt until the results start; with a wait, every prompt for the first key
// asked is answered that many frames late.
std::string answer_until_results(Runner& r, u32 wait = 0) {
    std::string asked;
    for (u32 n = 0; n < 80 && !g_event_flags[tutorial_flag_results]; ++n) {
        if (!r.run_until([] { return key_prompt_asked() != 0 || g_event_flags[tutorial_flag_results] != 0; }, 600)) break;
        if (g_event_flags[tutorial_flag_results]) break;
        const char key = char(key_prompt_asked());
        asked += key;
        if (wait && key == asked[0]) r.run(wait);
        r.press(r.frame(), game_runner::scan_of_char(char(key | 0x20)));
        if (!r.run_until([] { return g_enemy_count == 1; }, 120)) break;
    }
    return asked;
}

void page_through_results(Runner& r) {
    for (u32 n = 0; n < 6 && g_event_flags[tutorial_flag_results]; ++n) {
        r.run(20);
        if (g_event_flags[tutorial_flag_results]) r.press(r.frame(), game_runner::scan_enter);
    }
}

// Types every zombie's key as it comes until the part ends; the most objects that lived at once.
u32 type_through_zombies(Runner& r) {
    u32 most_live = 0;
    for (u32 n = 0; n < 3000 && !g_event_flags[tutorial_flag_part_ended]; ++n) {
        game_runner::type_next_word(r, game_runner::word_closed, 2, 0);
        most_live = std::max(most_live, g_enemy_count);
    }
    return most_live;
}

// A key answered 600 frames late (its mean time 300 and then 450) fails the round: the script goes back to its mark and the
// review asks only the five slowest keys, each at most four times, before the results again.
TEST(TutorialRun, ASlowKeyFailsTheRoundAndTheReviewAsksTheSlowestKeys) {
    Runner r;
    to_lesson_one_part(r, 47);
    if (HasFatalFailure()) return;
    std::string first;
    {
        // The results show the prompt that Enter goes on; the first round is no review.
        picture_watch::Watch pictures;
        first = answer_until_results(r, 600);
        r.run(5);
        EXPECT_TRUE(drawn_at(r, tutorial_prompt_enter, tutorial_prompt_x, tutorial_prompt_y)) << "the results' prompt";
        EXPECT_FALSE(pictures.drawn(tutorial_picture_review));
    }
    ASSERT_EQ(first.size(), 34u) << first;
    ASSERT_TRUE(g_event_flags[tutorial_flag_results]);
    page_through_results(r);
    ASSERT_TRUE(drill_review_pending(g_tutorial.stats)) << "the failed round keeps its slowest keys";
    std::string slowest;
    for (const drill_slow_key& k : g_tutorial.stats.slowest) slowest += char(k.key);
    EXPECT_NE(slowest.find(first[0]), std::string::npos) << slowest;
    r.run(3);   // the mark's wait lets the group's end fall
    picture_watch::Watch review_pictures;
    const std::string review = answer_until_results(r);
    EXPECT_TRUE(review_pictures.drawn(tutorial_picture_review)) << "the review's note under the caption";
    EXPECT_FALSE(review.empty());
    EXPECT_LE(review.size(), 20u) << review;
    for (char k : review) EXPECT_NE(slowest.find(k), std::string::npos) << k << " is not among " << slowest;
    for (char k : slowest) EXPECT_LE(std::count(review.begin(), review.end(), k), 4) << k;
    ASSERT_TRUE(g_event_flags[tutorial_flag_results]) << "the review ends in the results again";
    page_through_results(r);
    type_through_zombies(r);
    ASSERT_TRUE(g_event_flags[tutorial_flag_part_ended]) << "the zombie phase did not end";
    EXPECT_EQ(drill_letter_zombies_defeated(), 30u);
    EXPECT_FALSE(drill_review_pending(g_tutorial.stats));
    EXPECT_TRUE(r.lines_with("halted").empty());
}

// Lesson 1's first part: its first keys shown, then every key of the section asked twice in an
// order of the generator's choosing, answered at once; the results pass, the zombie phase is
// typed through and the part ends.
TEST(TutorialRun, LessonOnesFirstPartTypedAndItsResultsPassed) {
    Runner r;
    to_lesson_one_part(r, 43);
    if (HasFatalFailure()) return;
    EXPECT_EQ(g_lesson_mode, 1);
    // The first key left unanswered for half a round: under its frame the gauge's label and
    // trough, and in the trough about half of its fill.
    ASSERT_TRUE(r.run_until([] { return key_prompt_asked() != 0; }, 600));
    r.run(45);
    u32 gauge_rows = 0;
    f64 fill = -1.0;
    for (const auto& c : r.last_calls()) {
        if (c.first != "sprite_draw_uv" || c.second.size() < 6 || u32(c.second[0]) != tutorial_picture_gauge) continue;
        if (c.second[2] < 208.0 + tutorial_gauge_trough_y) ++gauge_rows;
        else fill = 256.0 * c.second[4] / tutorial_gauge_trough_w;
    }
    EXPECT_EQ(gauge_rows, 1u) << "the gauge's label and trough";
    EXPECT_NEAR(fill, 0.5, 0.05) << "the fill half way through the first round";
    std::string asked;
    for (u32 n = 0; n < 80 && !g_event_flags[tutorial_flag_results]; ++n) {
        if (!r.run_until([] { return key_prompt_asked() != 0 || g_event_flags[tutorial_flag_results] != 0; }, 600)) break;
        if (g_event_flags[tutorial_flag_results]) break;
        const char key = char(key_prompt_asked());
        asked += key;
        r.press(r.frame(), game_runner::scan_of_char(char(key | 0x20)));
        ASSERT_TRUE(r.run_until([] { return g_enemy_count == 1; }, 120)) << "key " << key << " was not taken";
    }
    ASSERT_TRUE(g_event_flags[tutorial_flag_results]) << "asked " << asked;
    EXPECT_EQ(asked.size(), 2u * 17u) << asked;
    for (char k : std::string("FJAIUEOKSTNHMYRWD")) EXPECT_EQ(std::count(asked.begin(), asked.end(), k), 2) << k;
    EXPECT_EQ(g_tutorial.stats.key_count, 34u);
    EXPECT_EQ(g_tutorial.stats.histogram[4] + g_tutorial.stats.histogram[5], 0u);

    // The results' pages, each moved on with Enter, and the part's end.
    for (u32 n = 0; n < 6 && g_event_flags[tutorial_flag_results]; ++n) {
        r.run(20);
        if (g_event_flags[tutorial_flag_results]) r.press(r.frame(), game_runner::scan_enter);
    }
    EXPECT_FALSE(g_event_flags[tutorial_flag_results]) << "three pages and their Enter presses";

    // The zombie phase, after its explanation runs out: the section's thirty zombies, each
    // carrying one of its keys, typed down as they come; each graded by its walk; the gate drawn
    // loaded; then the goal and the end.
    ASSERT_TRUE(r.run_until([] { return g_event_flags[tutorial_flag_show_group] != 0; }, 300)) << "no zombie phase";
    static u32 gate_draws, gate_unloaded;
    gate_draws = gate_unloaded = 0;
    model_bank_set_draw_watch_for_test([](const char*, u32 id, f32) {
        if (id != letter_goal_model) return;
        ++gate_draws;
        if (!(model_slot_flags(id) & model_slot_drawable)) ++gate_unloaded;
    });
    u32 most_live = 0;
    {
        const PanelsInTheClear watch;
        most_live = type_through_zombies(r);
        for (u8 item : { hud_overlay_keyboard, hud_overlay_instructor, hud_overlay_title, hud_overlay_caption })
            EXPECT_GT(watch.beside[item], 0u) << "no zombie's key drawn beside item " << u32(item);
        EXPECT_EQ(watch.hidden, 0u) << watch.first_hidden;
    }
    model_bank_set_draw_watch_for_test(nullptr);
    ASSERT_TRUE(g_event_flags[tutorial_flag_part_ended]) << "spawned " << drill_letter_zombies_spawned() << " defeated "
                                                         << drill_letter_zombies_defeated() << " live " << g_enemy_count;
    EXPECT_EQ(drill_letter_zombies_spawned(), 30u);
    EXPECT_EQ(drill_letter_zombies_defeated(), 30u);
    EXPECT_EQ(g_tutorial.stats.key_count, 34u + 30u) << "every fallen zombie graded";
    EXPECT_EQ(g_tutorial.stats.counters[drill_level_byte], 2u);
    EXPECT_LE(most_live, 4u) << "the tutorial object and at most three zombies";
    EXPECT_GT(gate_draws, 0u);
    EXPECT_EQ(gate_unloaded, 0u) << "the gate drawn while not loaded";
    r.run(5);
    r.press(r.frame(), game_runner::scan_enter);   // the after-part menu's "back to the list"
    ASSERT_TRUE(r.run_until([] { return g_script_section == 1; }, 60));
    EXPECT_EQ(tutorial_progress()[1], 1);
    EXPECT_FALSE(drill_review_pending(g_tutorial.stats)) << "a passed round clears the slowest keys";
    expect_clean_trace(r);
}

// One frame's pictures and where each was drawn (its x; the last draw of a picture wins).
std::map<u32, f64> pictures_drawn(const Runner& r) {
    std::map<u32, f64> out;
    for (const auto& [name, args] : r.last_calls())
        if ((name == "sprite_draw_params" || name == "sprite_draw_uv") && args.size() > 1) out[u32(args[0])] = args[1];
    return out;
}

// The lesson menu with two lessons open: every picture it draws comes from a group it loaded;
// the banner and key hint give way after 181 frames to what the chosen lesson teaches; a
// closed lesson has no card and says so; the cards slide a card's width at 21 pixels a frame
// and a key pressed while they slide is not taken.
TEST(TutorialRun, TheLessonMenuDrawsItsBoxAndSlidesItsCards) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(to_lesson_menu(r, 61, { 4, 0, 0 }, 0));
    std::set<u32> seen;
    auto watch = [&](u32 frames) {
        for (u32 f = 0; f < frames; ++f) {
            r.run(1);
            for (const auto& [picture, x] : pictures_drawn(r)) {
                (void)x;
                if (!seen.insert(picture).second) continue;
                u32 group = 0, entry = 0;
                ASSERT_TRUE(picture_lookup_id(s32(picture), &group, &entry)) << "picture " << picture << " is in no group";
                EXPECT_EQ(picture_group_state(group), picture_group_loaded) << "picture " << picture << "'s group " << group;
            }
        }
    };
    ASSERT_NO_FATAL_FAILURE(watch(60));
    for (u32 picture : { 4164u, 4183u, u32(tutorial_menu_picture_title), 4194u, 4212u, u32(tutorial_menu_picture_banner), 4227u,
                         4195u, u32(tutorial_menu_picture_card0), tutorial_menu_picture_card0 + 1u, 1754u })
        EXPECT_TRUE(seen.count(picture)) << "picture " << picture << " not drawn";
    EXPECT_FALSE(seen.count(tutorial_menu_picture_card0 + 2u)) << "a closed lesson's card";
    EXPECT_FALSE(seen.count(tutorial_menu_picture_about0)) << "the lesson's words under the banner";
    ASSERT_NO_FATAL_FAILURE(watch(lesson_menu_banner_frames - 60));
    auto now = pictures_drawn(r);
    EXPECT_TRUE(now.count(tutorial_menu_picture_about0) && now.count(4226)) << "lesson 0's words and the key help";
    EXPECT_FALSE(now.count(tutorial_menu_picture_banner) || now.count(4227)) << "the banner stays";

    // Right: lesson 1's card comes in from the right, 21 pixels a frame; Left while it slides
    // is not taken.
    const f64 plate_at_rest = now.at(tutorial_menu_picture_card0);
    r.press(r.frame(), game_runner::scan_right);
    r.run(1);
    EXPECT_EQ(g_tutorial.last_menu_cursor, 1);
    std::vector<f64> xs;
    for (u32 f = 0; f < 12; ++f) {
        if (f == 3) r.press(r.frame(), game_runner::scan_left);
        r.run(1);
        xs.push_back(pictures_drawn(r).at(tutorial_menu_picture_card0 + 1));
    }
    EXPECT_EQ(g_tutorial.last_menu_cursor, 1) << "a key taken while the cards slide";
    EXPECT_DOUBLE_EQ(xs[0], plate_at_rest + 210.0 - 21.0);
    EXPECT_DOUBLE_EQ(xs[1], xs[0] - 21.0);
    EXPECT_DOUBLE_EQ(xs.back(), plate_at_rest) << "the card stands in the middle";

    // Once still, Right again: lesson 2 is closed, no card stands for it and its words say so.
    r.press(r.frame(), game_runner::scan_right);
    r.run(12);
    EXPECT_EQ(g_tutorial.last_menu_cursor, 2);
    now = pictures_drawn(r);
    EXPECT_FALSE(now.count(tutorial_menu_picture_card0 + 2u));
    EXPECT_TRUE(now.count(tutorial_menu_picture_closed));
    EXPECT_EQ(now.at(tutorial_menu_picture_card0 + 1), plate_at_rest - 210.0) << "lesson 1's card on the left";
    expect_clean_trace(r);
}

} // namespace

// Lesson 3 opens on its settings: a word level and the zombie count chosen, the start runs the
// word drill with them, typed to its end, and comes back to the settings; back twice leaves the
// lesson.
TEST(TutorialRun, LessonThreesSettingsStartTheWordsAndComeBack) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(to_lesson_menu(r, 53, { 0, 0, 1 }, 3));   // all four lessons open
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_area == 7 && keyboard_3d_ready(); }, 600)) << "area " << g_area;
    EXPECT_EQ(g_lesson_mode, 3);
    r.run(5);
    EXPECT_EQ(g_script_section, 1) << "the settings";
    // Level 2 (right twice), the zombie count 20 (down three rows, right), then the start row.
    for (u32 scan : { game_runner::scan_right, game_runner::scan_right, scan_down, scan_down, scan_down,
                      game_runner::scan_right, scan_down }) {
        r.press(r.frame(), scan);
        r.run(3);
    }
    EXPECT_EQ(g_script_section, 1);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_script_section == 2; }, 30));
    EXPECT_EQ(g_tutorial.word_category, 2u);
    EXPECT_EQ(g_tutorial.zombie_count, 20u);
    EXPECT_EQ(std::string(g_word_key_filter.lists[2]), std::string("0123456789") + practice_symbol_keys(false))
        << "numbers and symbols off: both refused";
    // The word drill: twenty zombies out of the three doors, at most two at once from word level
    // 2 on, the eleventh only once the first ten have fallen; each word typed.
    u32 most_live = 0, defeated_at_eleventh = 0, spawned = 0;
    bool held = false;
    const PanelsInTheClear watch;
    for (u32 n = 0; n < 3000 && !g_event_flags[tutorial_flag_part_ended]; ++n) {
        if (!held && drill_words_spawned() == 10 && drill_words_defeated() < 10) {
            // The tenth still stands: no eleventh comes while the player waits.
            held = true;
            r.run(120);
            EXPECT_EQ(drill_words_spawned(), 10u) << "the eleventh came while an earlier zombie stood";
        }
        game_runner::type_next_word(r, game_runner::word_closed, 2, 0);
        most_live = std::max(most_live, g_enemy_count);
        if (drill_words_spawned() == 11 && spawned == 10) defeated_at_eleventh = drill_words_defeated();
        spawned = drill_words_spawned();
    }
    ASSERT_TRUE(g_event_flags[tutorial_flag_part_ended]) << "spawned " << drill_words_spawned() << " defeated "
                                                         << drill_words_defeated() << " live " << g_enemy_count << " shots " << g_shot_allowed;
    EXPECT_EQ(drill_words_spawned(), 20u);
    EXPECT_EQ(drill_words_defeated(), 20u);
    EXPECT_TRUE(held);
    EXPECT_EQ(defeated_at_eleventh, 10u) << "the eleventh came before the first ten had fallen";
    EXPECT_LE(most_live, 3u) << "the tutorial object and two zombies";
    EXPECT_EQ(g_tutorial.stats.counters[drill_level_byte], 2u);
    for (u8 item : PanelsInTheClear::items) EXPECT_GT(watch.beside[item], 0u) << "no word drawn beside item " << u32(item);
    EXPECT_EQ(watch.hidden, 0u) << watch.first_hidden;
    // The after-part note comes back to the settings on Enter.
    r.run(5);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_script_section == 1; }, 30)) << "back to the settings";
    r.run(5);
    r.press(r.frame(), game_runner::scan_escape);
    r.run(3);
    r.press(r.frame(), game_runner::scan_escape);
    ASSERT_TRUE(r.run_until(in_menu, 600)) << "area " << g_area << " section " << g_script_section;
    expect_clean_trace(r);
}

// Lesson 2 starts with its demonstration: once the keyboard is ready a zombie walks up to the
// camera with the captions hidden, strikes, says its line and goes; the after-part menu's second
// item shows it again with the menu hidden until it has gone.
TEST(TutorialRun, LessonTwosDemonstrationPlaysAndShowsAgain) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(to_lesson_menu(r, 59, { 4, 4, 0 }, 2));   // lesson 2 open
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_area == 5 && g_enemy_count == 2; }, 600)) << "area " << g_area;
    EXPECT_TRUE(keyboard_3d_ready()) << "the figure comes once the keyboard stands ready";
    EXPECT_TRUE(g_event_flags[tutorial_flag_drill]) << "the captions hide while it plays";
    u32 said = 0;
    for (u32 f = 0; f < 400 && g_enemy_count == 2; ++f) {
        r.run(1);
        for (const auto& c : r.last_calls())
            if (c.first == "sound_play_cue" && !c.second.empty() && u32(c.second[0]) == demo_voice_done) ++said;
    }
    EXPECT_EQ(g_enemy_count, 1u) << "it goes after its strike";
    EXPECT_EQ(said, 1u);
    EXPECT_FALSE(g_event_flags[tutorial_flag_drill]);
    ASSERT_TRUE(r.run_until([] { return g_event_flags[tutorial_flag_part_ended] != 0; }, 400));

    // Show again: the second item.
    r.run(5);
    r.press(r.frame(), scan_down);
    r.run(3);
    r.press(r.frame(), game_runner::scan_enter);
    r.run(3);
    EXPECT_EQ(g_enemy_count, 2u) << "one figure again";
    EXPECT_TRUE(g_event_flags[tutorial_flag_drill]);
    r.press(r.frame(), game_runner::scan_enter);   // the hidden menu takes no key
    ASSERT_TRUE(r.run_until([] { return g_enemy_count == 1; }, 400));
    EXPECT_EQ(g_script_section, 2) << "still after the demonstration";
    expect_clean_trace(r);
}

// Lesson 2's timed challenge, where the try's "next" leads: the timed panel opens on its title,
// says what to do and go, and counts down from three minutes while zombies come in pairs; a
// player who types every word down stops the clock on CLEAR before it runs out. (The runner
// fails any picture drawn while its group is not loaded.)
void play_timed_challenge(Runner& r) {
    ASSERT_TRUE(r.run_until([] { return g_message_panel_open && g_message_number != 0; }, 300))
        << "no panel; section " << g_script_section;
    EXPECT_EQ(g_script_section, 6);
    std::vector<u32> messages;
    std::set<u32> pictures, countdown_digits;
    u32 most_live = 0;
    const u32 graded_before = g_players[0].awards[0];
    const auto watch = [&] {
        if (g_message_number && (messages.empty() || messages.back() != g_message_number)) messages.push_back(g_message_number);
        most_live = std::max(most_live, g_enemy_count);
        for (const auto& c : r.last_calls()) {
            if (c.first != "sprite_draw_params" || c.second.empty()) continue;
            const u32 id = u32(c.second[0]);
            if (id >= event_countdown_digit0 && id < event_countdown_digit0 + 10u) countdown_digits.insert(u32(c.second[1]));
            else pictures.insert(id);
        }
    };
    for (u32 cap = r.frame() + 60 * 90; r.frame() < cap && !g_event_flags[tutorial_flag_part_ended];) {
        r.run(1);
        watch();
        game_runner::type_next_word(r, game_runner::word_closed, 2, 0);
        watch();
    }
    ASSERT_TRUE(g_event_flags[tutorial_flag_part_ended]) << "the challenge never ended; live " << g_enemy_count;
    const std::vector<u32> expected = { 16, 3, 15, 2 };   // title, rules, go, clear: no time-up
    EXPECT_EQ(messages, expected);
    EXPECT_EQ(g_players[0].awards[0] - graded_before, 12u) << "six pairs typed down, every word graded";
    EXPECT_GE(most_live, 3u) << "a pair at a time with the tutorial object";
    for (u32 id : { 4419u, 4424u, 4415u, 4418u, 4423u, 4440u })
        EXPECT_TRUE(pictures.count(id)) << "picture " << id << " never drawn";
    EXPECT_TRUE(countdown_digits.count(280)) << "the countdown's hundreds (three minutes are 180 seconds)";
    EXPECT_TRUE(countdown_digits.count(360));
    EXPECT_EQ(g_message_panel_closing, 1u) << "closed by the script";
}

// Lesson 2's try: after the demonstration the after-part menu's "next" starts it; zombies come
// carrying words, each typed down is graded as a stage grades its words, the part ends when the
// last has fallen, and "next" again leaves the lesson for the menu.
TEST(TutorialRun, LessonTwosTryAfterTheDemonstrationTakesKeysAndGradesThem) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(to_lesson_menu(r, 71, { 4, 4, 0 }, 2));   // lesson 2 open, not yet played
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_area == 5 && g_script_section == 2; }, 600)) << "area " << g_area;
    ASSERT_TRUE(r.run_until([] { return g_event_flags[tutorial_flag_part_ended] != 0; }, 1200)) << "the demonstration never ended";
    const auto choose_next = [&r] {
        r.run(5);
        for (u32 i = 0; i < 2; ++i) {
            r.press(r.frame(), scan_down);
            r.run(3);
        }
        r.press(r.frame(), game_runner::scan_enter);
    };
    choose_next();
    ASSERT_TRUE(r.run_until([] { return g_event_flags[tutorial_flag_part_runs] && g_enemy_count > 1; }, 300))
        << "section " << g_script_section << ", live " << g_enemy_count;
    const s16 section = g_script_section;
    EXPECT_GT(section, 2) << "the try comes after the demonstration";
    const player_record& p = g_players[0];
    const u32 keys_before = p.keys, graded_before = p.awards[0];
    const auto lives_before = p.lives;
    u32 most_live = 0;
    bool waited = false;
    const PanelsInTheClear watch;
    for (u32 cap = r.frame() + 60 * 60; r.frame() < cap && !g_event_flags[tutorial_flag_part_ended];) {
        most_live = std::max(most_live, g_enemy_count);
        if (g_enemy_count == 3 && !waited) {
            waited = true;
            r.run(240);   // the two words left standing while the layout settles them
        }
        game_runner::type_next_word(r, game_runner::word_closed, 2, 0);
    }
    EXPECT_TRUE(waited);
    for (u8 item : { hud_overlay_keyboard, hud_overlay_instructor, hud_overlay_title, hud_overlay_caption })
        EXPECT_GT(watch.beside[item], 0u) << "no word drawn beside item " << u32(item);
    EXPECT_EQ(watch.hidden, 0u) << watch.first_hidden;
    ASSERT_TRUE(g_event_flags[tutorial_flag_part_ended]) << "the try never ended; live " << g_enemy_count;
    EXPECT_EQ(g_script_section, section);
    EXPECT_EQ(most_live, 3u) << "the tutorial object and two zombies at most";
    EXPECT_EQ(p.awards[0] - graded_before, 3u) << "every zombie's word graded";
    EXPECT_GT(p.keys - keys_before, 6u) << "the words' keys taken";
    EXPECT_EQ(p.lives, lives_before) << "typed down before any struck";
    choose_next();
    ASSERT_NO_FATAL_FAILURE(play_timed_challenge(r));
    choose_next();
    ASSERT_TRUE(r.run_until(in_menu, 900)) << "area " << g_area << " section " << g_script_section;
    expect_clean_trace(r);
}

// Lesson 0's first part opens with an explanation of its demonstration that the script offers to
// skip: the heads-up display shows the Enter prompt at (120, 112) and its two window frames, and
// Enter cuts the explanation short: its lines go and the key groups begin at once, where the
// explanation lasts 300 frames when left to run.
TEST(TutorialRun, EnterSkipsTheExplanation) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(to_lesson_menu(r, 53, { 1, 0, 0 }, 0));   // the instructor's entry seen before
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_area == 1 && keyboard_3d_ready(); }, 600));
    r.run(5);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_script_section == 2 && g_event_flags[tutorial_flag_part_runs] && g_event_skip_allowed; }, 120));
    const u32 part_start = r.frame();
    r.run(10);
    EXPECT_TRUE(drawn_at(r, tutorial_prompt_enter, tutorial_prompt_x, tutorial_prompt_y)) << "the skip's prompt";
    u32 frame_pieces = 0;
    for (const auto& c : r.last_calls())
        if ((c.first == "sprite_draw_params" || c.first == "sprite_draw_uv") && !c.second.empty() && u32(c.second[0]) >= 3757 &&
            u32(c.second[0]) <= 3764)
            ++frame_pieces;
    EXPECT_EQ(frame_pieces, 16u) << "two frames of eight pieces";
    const auto lines = [&r] {
        u32 n = 0;
        for (const auto& c : r.last_calls())
            if ((c.first == "sprite_draw_params" || c.first == "sprite_draw_uv") && !c.second.empty() &&
                (u32(c.second[0]) == explanation_first || u32(c.second[0]) == explanation_first + 1))
                ++n;
        return n;
    };
    ASSERT_TRUE(r.run_until([&] { return lines() == 2; }, 30)) << "the explanation's two lines";
    r.run(20);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return !g_event_skip_allowed; }, 20)) << "Enter did not skip the explanation";
    EXPECT_LT(r.frame() - part_start, 100u);
    ASSERT_TRUE(r.run_until([&] { return lines() == 0; }, 10)) << "the explanation's lines stay";
    EXPECT_EQ(g_event_skip, 0u) << "the skip ends with the explanation";
    // The key groups go on as after a whole explanation: the home row is shown, then asked.
    ASSERT_TRUE(r.run_until([] { return key_prompt_asked() != 0; }, 400)) << "no key was asked after the skip";
    expect_clean_trace(r);
}

// Lesson 1's zombie phase is explained too, after the letterbox has given the keys to the
// zombies' words (shots are allowed, so a player's Enter asks nothing of the stage): the lesson's
// own Enter still skips it, and the zombies come at once.
TEST(TutorialRun, EnterSkipsTheExplanationWhileTheKeysTypeAtZombies) {
    Runner r;
    to_lesson_one_part(r, 59);
    if (HasFatalFailure()) return;
    answer_until_results(r);
    ASSERT_TRUE(g_event_flags[tutorial_flag_results]);
    page_through_results(r);
    ASSERT_TRUE(r.run_until([] { return g_event_skip_allowed != 0; }, 120)) << "no explanation before the zombies";
    ASSERT_TRUE(g_shot_allowed);
    const u32 explained = r.frame();
    r.run(10);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return !g_event_skip_allowed; }, 20)) << "Enter did not skip the explanation";
    EXPECT_LT(r.frame() - explained, 60u);
    ASSERT_TRUE(r.run_until([] { return game_runner::typable_word() != ""; }, 120)) << "no zombie came after the skip";
    expect_clean_trace(r);
}
