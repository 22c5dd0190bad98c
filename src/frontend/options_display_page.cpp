/*
 * Each of the five row functions is called for its own row: the first three draw a value and let
 * the arrows edit it in g_options_work, while the mode in force stays as it is. Only the default
 * and exit rows call display_change_mode. They do so as state machines that take one step per
 * call, and the dialog callbacks move them out of the states that wait for an answer.
 * options_display_open has to run before the page is shown, since it loads the working values and
 * clears both machines.
 */
#include "app_shell.h"
#include "keyboard_input.h"
#include "options_screen.h"
#include "sound_cues.h"

// 0 idle, 1 change question open, 2 apply the change, 3 ask whether to keep it, 4 that question
// open, 5 go back to the previous mode, 6 announce that, 7 notice open.
u8 options_exit_dialog = 0;
// 0 idle, 1 question open, 2 apply the default, 3 announce it, 4 notice open.
u8 options_default_dialog = 0;
options_display_mode g_options_default_mode = {};
// The mode in force when the player confirmed EXIT, kept for the way back. It has no field for the
// extra value, so a revert uses 0 for that.
options_display_mode g_options_previous_mode = {};

namespace {

constexpr s32 size_last = s32(display_size_count) - 1;

// The questions and notices, Shift-JIS.
// 解像度のをデフォルト設定に変更してもよろしいですか？
constexpr const char* text_ask_default =
    "\x89\xf0\x91\x9c\x93\x78\x82\xcc\x82\xf0\x83\x66\x83\x74\x83\x48\x83\x8b\x83\x67\x90\xdd\x92\xe8\x82\xc9\x95\xcf"
    "\x8d\x58\x82\xb5\x82\xc4\x82\xe0\x82\xe6\x82\xeb\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82\xa9\x81\x48";
// 解像度をデフォルトの設定に戻しました。
constexpr const char* text_default_done =
    "\x89\xf0\x91\x9c\x93\x78\x82\xf0\x83\x66\x83\x74\x83\x48\x83\x8b\x83\x67\x82\xcc\x90\xdd\x92\xe8\x82\xc9\x96\xdf"
    "\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42";
// 解像度の変更を実行してもよろしいですか？
constexpr const char* text_ask_change =
    "\x89\xf0\x91\x9c\x93\x78\x82\xcc\x95\xcf\x8d\x58\x82\xf0\x8e\xc0\x8d\x73\x82\xb5\x82\xc4\x82\xe0\x82\xe6\x82\xeb"
    "\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82\xa9\x81\x48";
// この設定を保存してもよろしいですか？
constexpr const char* text_ask_keep =
    "\x82\xb1\x82\xcc\x90\xdd\x92\xe8\x82\xf0\x95\xdb\x91\xb6\x82\xb5\x82\xc4\x82\xe0\x82\xe6\x82\xeb\x82\xb5\x82\xa2"
    "\x82\xc5\x82\xb7\x82\xa9\x81\x48";
// 解像度を変更前の状態に戻しました。
constexpr const char* text_reverted =
    "\x89\xf0\x91\x9c\x93\x78\x82\xf0\x95\xcf\x8d\x58\x91\x4f\x82\xcc\x8f\xf3\x91\xd4\x82\xc9\x96\xdf\x82\xb5\x82\xdc"
    "\x82\xb5\x82\xbd\x81\x42";

constexpr const char* size_texts[display_size_count] = { "640x480", "800x600", "1024x768", "1280x960", "1600x1200" };
constexpr const char* colour_texts[2] = { "16", "32" };
constexpr const char* fullscreen_texts[2] = { "OFF", "ON" };

bool confirm_on(s32 row) {
    return g_options_work[options_cursor] == row && (g_pad_pressed & options_button_confirm);
}
bool on_row(s32 row) { return g_options_work[options_cursor] == row; }

// The working mode as indexes inside their tables.
u32 working_size() { return u32(u8(g_options_work[options_size])); }
// The cast through u8 keeps a negative byte from becoming a negative index: -1 reads as 255, which
// the callers' single upper bound test rejects.
u32 working_colour() { return u32(u8(g_options_work[options_colour])); }
u32 working_fullscreen() { return u32(u8(g_options_work[options_fullscreen])); }
u32 working_extra() { return u32(u8(g_options_work[options_extra])); }

// Changes only what the rows show and edit; switching the display is left to display_change_mode.
void set_working(const options_display_mode& mode, u32 extra) {
    g_options_work[options_size] = s8(mode.size);
    g_options_work[options_colour] = s8(mode.colour);
    g_options_work[options_fullscreen] = s8(mode.fullscreen);
    g_options_work[options_extra] = s8(extra);
}

options_display_mode applied_mode() { return { g_window_size, g_bpp_index, g_fullscreen }; }
// The extra value takes no part, so two modes that differ only there count as the same.
bool same_mode(const options_display_mode& a, const options_display_mode& b) {
    return a.size == b.size && a.colour == b.colour && a.fullscreen == b.fullscreen;
}
options_display_mode working_mode() { return { working_size(), working_colour(), working_fullscreen() }; }

void default_answer(s32 yes) { options_default_dialog = yes ? 2 : 0; }
void default_notice_closed() { options_default_dialog = 0; }
void change_answer(s32 yes) { options_exit_dialog = yes ? 2 : 0; }
// Yes leaves the new mode in force and ends the sequence; no goes to state 5, which switches back.
void keep_answer(s32 yes) { options_exit_dialog = yes ? 0 : 5; }
// The rows show the rejected values until this notice is closed, and only then return to the
// previous mode.
void revert_notice_closed() {
    set_working(g_options_previous_mode, 0);
    options_exit_dialog = 0;
}

} // namespace

void options_display_open() {
    g_options_work[options_size] = s8(g_window_size);
    g_options_work[options_colour] = s8(g_bpp_index);
    g_options_work[options_fullscreen] = s8(g_fullscreen);
    g_options_work[options_extra] = s8(g_display_extra);
    options_exit_dialog = 0;
    options_default_dialog = 0;
    // Size 0 in a window, with colour index 1 (32) if that combination is offered and index 0 (16)
    // otherwise.
    g_options_default_mode = { 0, display_mode_available(0, 1, 0, 0) ? 1u : 0u, 0 };
}

u32 options_display_busy() { return options_exit_dialog != 0 || options_default_dialog != 0 ? 1 : 0; }

// A step goes to the nearest offered size that way; when none is offered the size stays, so
// a display without a listed mode keeps the index it has.
void options_display_resolution() {
    const s32 size = s32(working_size());
    if (size < s32(display_size_count)) options_draw_text(30, 3, size_texts[size], 1);
    if (!on_row(0)) return;
    s32 step = 0;
    if (options_arrow_pressed(options_button_right)) step = 1;
    else if (options_arrow_pressed(options_button_left)) step = -1;
    if (step == 0) return;
    // With size 1 and a step right, an unavailable 2 is skipped and 3 is stored if offered. From
    // size 4 a step right starts at 5, so the loop never runs and the refusal sounds.
    for (s32 next = size + step; next >= 0 && next <= size_last; next += step) {
        if (display_mode_available(u32(next), working_colour(), working_fullscreen(), working_extra())) {
            g_options_work[options_size] = s8(next);
            sound_play_cue(options_cue_move);
            return;
        }
    }
    sound_play_cue(options_cue_refused);
}

void options_display_colour() {
    const u32 colour = working_colour();
    if (colour < 2) options_draw_text(30, 4, colour_texts[colour], 1);
    if (!on_row(1)) return;
    u32 next = colour;
    if (options_arrow_pressed(options_button_right)) next = 1;
    else if (options_arrow_pressed(options_button_left)) next = 0;
    else return;
    // An arrow towards the value already set does nothing and makes no sound.
    if (next == colour) return;
    if (!display_mode_available(working_size(), next, working_fullscreen(), working_extra())) {
        sound_play_cue(options_cue_refused);
        return;
    }
    g_options_work[options_colour] = s8(next);
    sound_play_cue(options_cue_move);
}

void options_display_fullscreen() {
    const u32 fullscreen = working_fullscreen();
    if (fullscreen < 2) options_draw_text(30, 5, fullscreen_texts[fullscreen], 1);
    if (!on_row(2)) return;
    if (options_arrow_pressed(options_button_right)) g_options_work[options_fullscreen] = 1;
    else if (options_arrow_pressed(options_button_left)) g_options_work[options_fullscreen] = 0;
    else return;
    // The arrows set the value outright, so only the comparison with the value read on entry tells
    // whether anything moved.
    if (working_fullscreen() != fullscreen) sound_play_cue(options_cue_move);
}

void options_display_default() {
    switch (options_default_dialog) {
    case 0:
        if (!confirm_on(3)) return;
        // The test is against the mode in force, not the edited values: with the default already
        // running there is nothing to switch, whatever the rows show.
        if (same_mode(g_options_default_mode, applied_mode())) {
            sound_play_cue(options_cue_refused);
            return;
        }
        // The state is set before the request, so that an answer arriving during the request
        // itself would not be overwritten.
        options_default_dialog = 1;
        dialog_request_yes_no(text_ask_default, dialog_default_caption, default_answer);
        return;
    case 2:
        display_change_mode(g_options_default_mode.size, g_options_default_mode.colour, g_options_default_mode.fullscreen, 0);
        // The rows must follow the switch, or the next EXIT would see a difference and ask to
        // change the mode again.
        set_working(g_options_default_mode, 0);
        options_default_dialog = 3;
        return;
    case 3:
        options_default_dialog = 4;
        dialog_request_ok(text_default_done, dialog_default_caption, default_notice_closed);
        return;
    default: return;   // 1 and 4: a question or notice is open
    }
}

// Keeping a change runs 0, 1, 2, 3, 4 and back to 0; rejecting it at the second question runs 4,
// 5, 6, 7, 0. Both end on this page. Once the working values equal the mode in force, the next
// EXIT leaves at once without a question.
void options_display_exit() {
    switch (options_exit_dialog) {
    case 0:
        if (!confirm_on(4)) return;
        if (same_mode(working_mode(), applied_mode())) {
            // Row 1 of the main page is Screen Setting, the row this page was opened from.
            g_options_work[options_cursor] = 1;
            g_options_page_fn = options_page_main;
            return;
        }
        // Has to be taken before state 2 switches the mode, as afterwards the old values are gone.
        g_options_previous_mode = applied_mode();
        options_exit_dialog = 1;
        dialog_request_yes_no(text_ask_change, dialog_default_caption, change_answer);
        return;
    case 2:
        // A refused change leaves the previous mode in force; the question below still comes.
        display_change_mode(working_size(), working_colour(), working_fullscreen(), working_extra());
        options_exit_dialog = 3;
        return;
    case 3:
        options_exit_dialog = 4;
        dialog_request_yes_no(text_ask_keep, dialog_default_caption, keep_answer);
        return;
    case 5:
        display_change_mode(g_options_previous_mode.size, g_options_previous_mode.colour, g_options_previous_mode.fullscreen, 0);
        options_exit_dialog = 6;
        return;
    case 6:
        options_exit_dialog = 7;
        dialog_request_ok(text_reverted, dialog_default_caption, revert_notice_closed);
        return;
    default: return;   // 1, 4 and 7: a question or notice is open
    }
}
