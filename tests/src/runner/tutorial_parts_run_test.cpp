// Every typing part of the keyboard tutorial played headless to its end over the pack the build
// wrote: each part of lessons 0 and 1 (lesson 1 with both input methods) chosen from its lesson's
// part list and played by a player who answers every key prompt at once, pages through the
// results and types down every zombie as it comes. A part whose script waits for something no
// behaviour gives leaves the player stuck; here it never reaches its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>

#include "game_runner.h"
#include "game_state.h"
#include "key_prompt.h"
#include "keyboard_3d.h"
#include "keyboard_input.h"
#include "menu_mode_lists.h"
#include "menu_mode_select.h"
#include "stage_services.h"
#include "tutorial_grading.h"
#include "tutorial_keys.h"
#include "tutorial_letter_zombies.h"
#include "tutorial_lessons.h"
#include "tutorial_state.h"
#include "typing_matcher.h"
#include "word_target.h"
#include "word_typing.h"

namespace {

using game_runner::Runner;

constexpr u32 scan_down = 0xD0, scan_left_shift = 0x2A, scan_right_shift = 0x36;

bool in_menu() { return g_stage == tutorial_stage && g_area == 0 && g_enemy_count == 1; }
bool part_ended() { return g_event_flags[tutorial_flag_part_ended] != 0; }

// Presses the key that gives `c` (with the left Shift held when only the shifted key gives it);
// false when no key does.
bool press_giving(Runner& r, const std::function<bool(u8 code, u8 modifiers)>& gives) {
    for (u8 modifiers : { u8(0), key_mod_left_shift })
        for (u32 scan = 1; scan < 256; ++scan) {
            const u8 code = key_code_from_scan(scan);
            if (!code || !gives(code, modifiers)) continue;
            const u32 f = r.frame();
            if (modifiers) r.key(f, scan_left_shift, true);
            r.key(f + 1, scan, true);
            r.key(f + 2, scan, false);
            if (modifiers) r.key(f + 3, scan_left_shift, false);
            r.run(4);
            return true;
        }
    return false;
}

// Answers the prompt asking for `asked`: a special key (Shift or Enter) or a character.
bool answer_prompt(Runner& r, u8 asked) {
    if (asked < key_special_limit) {
        const u32 scan = asked == key_special_enter         ? game_runner::scan_enter
                         : asked == key_special_right_shift ? scan_right_shift
                                                            : scan_left_shift;
        r.press(r.frame(), scan, 2);
        r.run(3);
        return true;
    }
    return press_giving(r, [asked](u8 code, u8 modifiers) {
        return key_prompt_matches(asked, key_prompt_char(code, modifiers), tutorial_kana());
    });
}

// Types the first open word a zombie carries, key by key as the typing engine reads the keys.
bool type_zombie_word(Runner& r) {
    for (actor* a : g_target_table) {
        if (!a || (a->flags & actor_killed) || game_runner::word_closed(a)) continue;
        const word_target* t = target_of_actor(a);
        if (!t || t->prompt.text_length == 0) continue;
        const std::string word(t->prompt.text, std::min<u32>(t->prompt.text_length, typing_text_capacity));
        for (char c : word)
            if (!press_giving(r, [c](u8 code, u8 modifiers) { return std::tolower(key_to_ascii(code, modifiers)) == std::tolower(u8(c)); })) {
                ADD_FAILURE() << "no key gives '" << c << "' of " << word;
                return false;
            }
        r.run(2);
        return true;
    }
    r.run(1);
    return true;
}

// Plays the running part until its script ends it: every prompt answered, the results paged
// through, the zombies typed down. What stopped the player, or "" when the part ended.
std::string play_part(Runner& r) {
    for (u32 frame_cap = r.frame() + 60 * 60 * 4; r.frame() < frame_cap;) {
        if (part_ended()) return "";
        if (g_event_flags[tutorial_flag_results]) {
            r.run(20);
            if (g_event_flags[tutorial_flag_results]) r.press(r.frame(), game_runner::scan_enter);
            continue;
        }
        if (const u8 asked = key_prompt_asked()) {
            if (!answer_prompt(r, asked)) return "no key gives prompt " + std::to_string(asked);
            r.run_until([asked] { return key_prompt_asked() != asked || g_enemy_count == 1 || part_ended(); }, 60);
            continue;
        }
        if (g_event_flags[tutorial_flag_show_group] && g_shot_allowed) {
            if (!type_zombie_word(r)) return "a zombie's word no key gives";
            continue;
        }
        r.run(1);
    }
    return "stuck: section " + std::to_string(g_script_section) + ", flags 6/7 " +
           std::to_string(g_event_flags[tutorial_flag_group_done]) + "/" + std::to_string(g_event_flags[tutorial_flag_drill]) +
           ", live " + std::to_string(g_enemy_count);
}

struct part_case {
    s32 lesson;
    bool kana;
    u32 item;        // the item in the part list
    s32 section;     // the section it starts
};

class TutorialParts : public ::testing::TestWithParam<part_case> {};

TEST_P(TutorialParts, PlayedToItsEnd) {
    const part_case c = GetParam();
    Runner r;
    ASSERT_TRUE(r.start(61 + u32(c.section)));
    ASSERT_TRUE(r.boot_to_mode_select());
    for (u32 i = 0; i < 3; ++i) tutorial_progress()[i] = 4;   // every part of every lesson open
    g_tutorial.last_menu_cursor = c.lesson;
    g_mode_select_last_code = menu_code_tutorial;
    scene_goto(scene_mode_select);
    r.run(2);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until(in_menu, 600));
    typing_set_input_mode(c.kana ? 'K' : 'A');
    r.run(5);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([&] { return g_area == tutorial_lessons[c.lesson].area && keyboard_3d_ready(); }, 600));
    r.run(5);
    for (u32 i = 0; i < c.item; ++i) {
        r.press(r.frame(), scan_down);
        r.run(3);
    }
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([&] { return g_script_section == c.section && g_event_flags[tutorial_flag_part_runs]; }, 300))
        << "section " << g_script_section;
    EXPECT_EQ(tutorial_kana(), c.kana);
    EXPECT_EQ(play_part(r), "");
    EXPECT_GT(g_tutorial.stats.key_count, 0u) << "no key was graded";
    if (c.lesson == 1 && drill_letters_of(c.section).zombies)
        EXPECT_EQ(drill_letter_zombies_defeated(), drill_letters_of(c.section).zombies) << "every zombie came and fell";
    EXPECT_TRUE(r.lines_with("halted").empty());
}

// Lesson 0's key groups (sections 2 to 5); lesson 1's letters with romaji (items 0 to 3: sections
// 2 to 5) and with kana keys (items 0 to 2: sections 7, 8 and 5).
INSTANTIATE_TEST_SUITE_P(Lessons, TutorialParts,
                         ::testing::Values(part_case{ 0, false, 0, 2 }, part_case{ 0, false, 1, 3 }, part_case{ 0, false, 2, 4 },
                                           part_case{ 0, false, 3, 5 }, part_case{ 1, false, 0, 2 }, part_case{ 1, false, 1, 3 },
                                           part_case{ 1, false, 2, 4 }, part_case{ 1, false, 3, 5 }, part_case{ 1, true, 0, 7 },
                                           part_case{ 1, true, 1, 8 }, part_case{ 1, true, 2, 5 }),
                         [](const ::testing::TestParamInfo<part_case>& i) {
                             return "Lesson" + std::to_string(i.param.lesson) + (i.param.kana ? "Kana" : "Romaji") + "Section" +
                                    std::to_string(i.param.section);
                         });

} // namespace
