/*
 * Holds the state the tutorial's objects share and the small operations on it: resetting flags,
 * raising lesson progress and recording key colours. Highlighting only writes colour bytes into
 * g_tutorial; nothing is drawn here.
 */
#include "tutorial_state.h"

#include <cstring>

#include "frontend_services.h"
#include "stage_services.h"
#include "tutorial_lessons.h"
#include "typing_matcher.h"
#include "user_data.h"

s8 g_lesson_mode = 0;

tutorial_shared g_tutorial = {};

bool tutorial_kana() { return g_typing_input_mode == 'K'; }

s8* tutorial_progress() { return reinterpret_cast<s8*>(g_user_data + tutorial_progress_offset); }

void tutorial_flags_reset() {
    g_event_flags[tutorial_flag_part_runs] = 0;
    g_event_flags[tutorial_flag_part_ended] = 0;
    g_event_flags[tutorial_flag_give_up] = 0;
    // Covers only the low flags, so the round flags above them are cleared one by one;
    // tutorial_flag_hud_off is left as it was.
    std::memset(g_event_flags, 0, 32);
    g_tutorial.group_position = 0;
}

void tutorial_drill_group_done() {
    g_event_flags[tutorial_flag_group_done] = 1;
    g_event_flags[tutorial_flag_show_group] = 0;
    g_event_flags[tutorial_flag_no_grade] = 0;
    g_event_flags[tutorial_flag_drill] = 0;
}

void tutorial_progress_finish(u32 lesson, s32 section) {
    // The bound protects the index into the progress bytes, and progress_changed is set only when
    // tutorial_progress_raise reports true.
    if (lesson >= tutorial_lesson_count) return;
    if (tutorial_progress_raise(tutorial_progress()[lesson], section)) g_tutorial.progress_changed = 1;
}

void key_models_reset() {
    std::memset(g_tutorial.key_colours, key_white, sizeof g_tutorial.key_colours);
    std::memset(g_tutorial.special_colours, key_white, sizeof g_tutorial.special_colours);
}

// The meaning of key depends on layout: a character looked up through key_cap_index, or a direct
// index into special_colours. Either way an out-of-range position returns -1 and writes nothing.
s32 key_highlight(u8 key, bool layout, u8 colour) {
    if (!layout) {
        if (key >= key_special_count) return -1;
        g_tutorial.special_colours[key] = colour;
        return key;
    }
    const s32 position = key_cap_index(key);
    if (position < 0 || position >= s32(key_cap_count)) return -1;
    g_tutorial.key_colours[position] = colour;
    return position;
}

void key_special_highlight(u8 special, u8 colour) {
    if (special == key_special_either_shift) {
        key_highlight(key_special_left_shift, false, colour);
        key_highlight(key_special_right_shift, false, colour);
        return;
    }
    key_highlight(special, false, colour);
}
