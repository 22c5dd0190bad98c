// The lesson behaviours that make the player type: the key-group drill (area 1), the letter
// drill's single keys (area 3; its zombie phase in tutorial_letter_zombies.cpp), the dispatch to the word drill (area 7) and the results
// sequence with the slowest keys.
#include <cstring>

#include "actor_record.h"
#include "event_script.h"
#include "frontend_services.h"
#include "game_state.h"
#include "key_prompt.h"
#include "keyboard_input.h"
#include "sound_cues.h"
#include "sprites.h"
#include "stage_services.h"
#include "tutorial_letter_zombies.h"
#include "tutorial_object.h"
#include "tutorial_pictures.h"
#include "tutorial_state.h"
#include "tutorial_word_drill.h"
#include "wq_math.h"

namespace {

constexpr u16 area_key_groups = 1, area_letters = 3, area_words = 7;
constexpr u32 results_page_frames = 300;
constexpr u32 picture_results_frame = 3681, picture_grades = 3682, picture_failed = 3750, picture_passed = 3926;

// The group-done flag also ends the held pictures and the hand model of tutorial_display.cpp.
void group_done() {
    g_event_flags[tutorial_flag_group_done] = 1;
    g_event_flags[tutorial_flag_drill] = 0;
}

// Hands out one prompt at a time: it waits until g_enemy_count is back to 1, then takes the next
// code from the list. The place in the list is kept in g_tutorial.group_position, so it carries
// over from one call and one group to the next.
void drill_key_groups() {
    const drill_key_list list = drill_key_groups_of(g_script_section, tutorial_kana());
    if (g_event_flags[tutorial_flag_show_group]) {
        // Every key of the group at once, bounded by the list.
        for (u32 n = 0; n < list.length; ++n) {
            // Showing a group uses up its codes just as typing does, so the next typed group is
            // the one that follows it in the list.
            const u8 key = drill_key_groups_next(list, g_tutorial.group_position);
            if (key == drill_no_key) break;
            const u32 behaviour = g_script_section == 2 ? key_prompt_show
                                  : key < key_special_limit ? key_prompt_special
                                                            : key_prompt_show_finger;
            key_prompt_spawn(behaviour, key);
        }
        g_event_flags[tutorial_flag_drill] = 0;
        g_event_flags[tutorial_flag_show_group] = 0;
        return;
    }
    if (g_enemy_count != 1) return;
    const u8 key = drill_key_groups_next(list, g_tutorial.group_position);
    if (key == drill_no_key) return group_done();
    // Special codes are tested first, so the no-grade flag has no effect on them.
    if (key < key_special_limit) key_prompt_spawn(key_prompt_special, key);
    else key_prompt_spawn(g_event_flags[tutorial_flag_no_grade] ? key_prompt_judged : key_prompt_graded, key);
}

void drill_letters() {
    // In this area the show-group flag selects the zombie phase instead of showing a group.
    if (g_event_flags[tutorial_flag_show_group]) return drill_letter_zombies();
    if (g_enemy_count != 1) return;
    const drill_letter_list list = drill_letters_of(g_script_section);
    drill_stats& s = g_tutorial.stats;
    const bool kana = tutorial_kana();
    // Section 5 makes a single Enter prompt and lowers the drill flag itself, without marking the
    // group done.
    if (g_script_section == 5) {
        key_prompt_spawn(key_prompt_special, key_special_enter);
        g_event_flags[tutorial_flag_drill] = 0;
        return;
    }
    if (g_event_flags[tutorial_flag_demo]) {
        key_prompt_spawn(key_prompt_gauge_demo, 'F');
        g_event_flags[tutorial_flag_drill] = g_event_flags[tutorial_flag_demo] = 0;
        return;
    }
    // The first part applies only while the no-grade flag is up and the list has one: section 2
    // then uses 7 of its 17 keys.
    const bool first_part = g_event_flags[tutorial_flag_no_grade] && list.first_part > 0;
    const u32 count = first_part ? list.first_part : list.whole;
    if (g_event_flags[tutorial_flag_show_keys]) {
        for (u32 i = 0; i < count; ++i) key_prompt_spawn(key_prompt_show, u8(list.keys[i]));
        s.counters[drill_level_byte] = first_part ? 0 : 1;
        g_event_flags[tutorial_flag_no_grade] = g_event_flags[tutorial_flag_show_keys] = 0;
        return group_done();
    }
    // Without slow keys left from a failed round, a random key that is still under its limit is
    // asked. In section 2 without kana, the whole list from zeroed counters gives 17 keys twice,
    // 34 prompts.
    if (!drill_review_pending(s)) {
        const u32 from = kana && g_script_section == 7 ? list.first_part : 0;
        const s32 at = drill_pick_position(s.counters, from, count, kana ? 1 : 2, u32(wqRand(0, 0x7FFF)));
        // A negative position means that each key in the range has had its turns.
        if (at < 0) {
            g_event_flags[tutorial_flag_no_grade] = 0;
            return group_done();
        }
        ++s.counters[at];
        key_prompt_spawn(key_prompt_graded, u8(list.keys[at]));
        return;
    }
    // A review: the five slowest keys, each a few times.
    const u32 limit = kana ? 3 : 4;
    // In a review the counters are indexed by slot in the slowest list, not by position in the
    // letters. Empty slots are skipped, so two slow keys with kana give 2 x 3 = 6 prompts.
    u32 open[drill_slowest_count] = {}, n = 0;
    for (u32 i = 0; i < drill_slowest_count; ++i)
        if (s.slowest[i].key != drill_no_key && s.counters[i] < limit) open[n++] = i;
    // Must come before the draw, whose upper bound of n - 1 needs at least one open slot.
    if (n == 0) return group_done();
    const u32 pick = open[u32(wqRand(0, s32(n) - 1))];
    ++s.counters[pick];
    key_prompt_spawn(key_prompt_graded, s.slowest[pick].key);
}

// Progress of the results sequence, kept between frames: the current step and the frames its page
// has been up. Step 0 has to be restored at the end, or the next results would not gather their
// keys.
struct results_words {
    u32 step;
    u32 frames;
};
results_words results = {};

// Counts a frame as a side effect, so it must be called just once per frame. A page ends after 300
// frames or when the Enter bit is set in either half of g_pad_pressed.
bool page_over() { return ++results.frames >= results_page_frames || (g_pad_pressed & (pad_bit_enter | pad_bit_enter << 16)); }

// Ends the sequence either way. A pass empties the slowest keys and raises the level, which stops
// at 0xFF; a failure keeps them, and drill_letters then runs its review when the script comes
// round again.
void results_finish(bool passed) {
    results = results_words{};
    g_tutorial.hold_prompt = 0;   // the heads-up prompt of the results goes with them
    g_event_flags[tutorial_flag_results] = 0;
    g_event_flags[tutorial_flag_group_done] = 1;
    drill_stats& s = g_tutorial.stats;
    if (passed) {
        drill_slowest_clear(s);
        if (s.counters[drill_level_byte] < 0xFF) ++s.counters[drill_level_byte];
    } else {
        // The first failure has a fixed comment, later ones draw from two.
        sound_play_cue(g_tutorial.comment_runs++ == 0 ? 0x2000004f : 0x20000050 + u32(wqRand(0, 1)));
        // The script goes back to its mark for a review of the slowest keys.
        event_cmd_return_to_mark();
    }
    // The review reuses these counters per slot, so counts left from the round would make it skip
    // turns. The level byte lies just past the cleared range and survives.
    std::memset(s.counters, 0, drill_level_byte);
}

} // namespace

void drill_dispatch(actor&) {
    switch (g_area) {
    case area_key_groups: drill_key_groups(); break;
    case area_letters: drill_letters(); break;
    case area_words: drill_words(); break;
    default: break;   // lesson 2 raises the flag to hide its captions while its demonstration plays
    }
}

// Draws the current page each frame and moves results.step on: 2 shows the grades, 3 the slowest
// keys, then 4 for a failed round or 6 for a passed one.
void drill_results(actor&) {
    drill_stats& s = g_tutorial.stats;
    // Other lessons have no results: there the flag ends the demonstration figures, which lower it.
    if (g_lesson_mode != 1 && g_lesson_mode != 3) return;
    sprite_draw(picture_results_frame, 375.0f, 96.0f, 4.0f, 1.0f, 1.0f, 0, 0);
    switch (results.step) {
    case 0:
        // Runs once per sequence, because gathering the keys zeroes their reaction times; a second
        // call would return the next slowest ones.
        drill_slowest_keys(s);
        g_tutorial.hold_prompt = 3;
        g_event_flags[tutorial_flag_hud_off] = 0;
        sound_play_cue(sound_cue_stop_effects);
        results.step = 1;
        [[fallthrough]];
    case 1:
        sound_play_cue(0x2000004d);
        results.step = 2;
        results.frames = 0;
        return;
    case 2:
        sprite_draw(picture_grades, 376.0f, 152.0f, 4.0f, 1.0f, 1.0f, 0, 0);
        if (!page_over()) return;
        sound_play_cue(0x2000004e);
        results.step = 3;
        results.frames = 0;
        return;
    case 3:
        for (u32 i = 0; i < drill_slowest_count; ++i) {
            const drill_slow_key& k = s.slowest[i];
            // Key pictures start at code 0x20, so a lower code would index before the first. A
            // skipped slot leaves its 64-unit column blank.
            if (k.key == drill_no_key || k.key < 0x20) continue;
            sprite_draw(tutorial_key_picture_first + (k.key - 0x20), 247.0f + 64.0f * f32(i), 260.0f, 4.0f, 1.0f, 1.0f, 0, 0);
            sprite_draw(drill_rating_picture(k.time), 247.0f + 64.0f * f32(i), 300.0f, 4.0f, 1.0f, 1.0f, 0, 0);
        }
        if (!page_over()) return;
        results.frames = 0;
        if (drill_round_fails(s)) {
            sound_play_cue(wqRand(0, 3) ? 0x20000101 + u32(wqRand(0, 5)) : 0x20000055 + u32(wqRand(0, 1)));
            results.step = 4;
            return;
        }
        sound_play_cue(0x10000025);
        // A clean round changes only which voice is heard, not the outcome.
        sound_play_cue(wqRand(0, 3) == 0         ? 0x20000052 + u32(wqRand(0, 2))
                       : drill_round_clean(s)    ? 0x200000f5 + u32(wqRand(0, 5))
                                                 : 0x200000fb + u32(wqRand(0, 5)));
        // Step 6 has no case of its own and is handled by default, the passed page.
        results.step = 6;
        return;
    case 4:
        sprite_draw(picture_failed, 375.0f, 169.0f, 4.0f, 1.0f, 1.0f, 0, 0);
        if (page_over()) results_finish(false);
        return;
    default:
        sprite_draw(picture_passed, 375.0f, 169.0f, 4.0f, 1.0f, 1.0f, 0, 0);
        if (page_over()) results_finish(true);
        return;
    }
}
