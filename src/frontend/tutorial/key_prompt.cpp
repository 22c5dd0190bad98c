/*
 * Runs each key prompt as a task whose step function is chosen by behaviour. key_prompt_spawn
 * fills the work block, raises g_enemy_count and remembers the prompt as the newest. Every frame
 * the step first checks may_run, then draws or lights its key; the kinds that want an answer test
 * the input and, once it is right, leave phase 0 for a short wait. All endings go through
 * end_prompt, which clears the key colours and lowers the count again, so a new way out must use
 * it too.
 */
#include "key_prompt.h"

#include "frontend_services.h"
#include "game_state.h"
#include "keyboard_3d.h"
#include "keyboard_input.h"
#include "layouts.h"
#include "sound_cues.h"
#include "skip_prompt.h"
#include "sprites.h"
#include "stage_services.h"
#include "task_tree.h"
#include "tutorial_pictures.h"
#include "tutorial_state.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

constexpr u32 cue_lesson_key = 0x3e16a9, cue_hit = 0x116a9, cue_hit_player[2] = { 0x3416a9, 0x3316a9 };
constexpr u32 cue_miss_player[2] = { 0x5517a9, 0x5617a9 };
constexpr u32 special_reminders[] = { 0x2000009c, 0x2000009a, 0x2000005c, 0x2000005d, 0x20000094 };
constexpr s32 special_reminder_frames = 600;
// In front of the keyboard's lid, like the captions.
constexpr f32 prompt_depth = 2.0f;
constexpr u32 picture_frame = 3779, picture_no_finger = 3766, picture_finger_first = 3767;
constexpr u32 cue_gauge_tick = 0x5a17a9;
constexpr s32 gauge_demo_step_frames = 6;   // the demonstration's gauge moves on every sixth frame

// The gauge's label and trough (the picture's first row) at (x, y), and over the trough as much
// of the filled row as is left of the round.
constexpr f32 gauge_w = 256.0f, gauge_h = 64.0f;
constexpr sprite_layout_style gauge_style = { 0.0f, 1.0f, 5 };   // placed by the top-left corner
sprite_layout_part gauge_parts[2] = {};
const sprite_layout gauge_layout = { 2, gauge_parts, &gauge_style, 1 };
// Turns a pixel cut of the 256 by 64 picture into fractions, the bottom edge given before the top.
// The trough row (0, 0, 256, 32) becomes 0, 0.5, 1, 0 with size 1 by 0.5.
sprite_layout_part gauge_cut(s32 x, s32 y, s32 cx, s32 cy, s32 cw, s32 ch) {
    return { x, y, f32(cx) / gauge_w, f32(cy + ch) / gauge_h, f32(cx + cw) / gauge_w, f32(cy) / gauge_h,
             f32(cw) / gauge_w, f32(ch) / gauge_h, 0, 1, layout_link_none };
}
void draw_gauge(f32 fill, s32 x, s32 y) {
    gauge_parts[0] = gauge_cut(x, y, 0, 0, s32(gauge_w), 32);
    // Rounded to the nearest pixel. The same width sets both the drawn size and the picture cut,
    // so the bar gets shorter instead of being squeezed.
    const s32 filled = s32(f32(tutorial_gauge_trough_w) * fill + 0.5f);
    gauge_parts[1] = gauge_cut(x + tutorial_gauge_trough_x, y + tutorial_gauge_trough_y, tutorial_gauge_trough_x,
                               32 + tutorial_gauge_trough_y, filled, tutorial_gauge_trough_h);
    sprite_draw_part_at_depth(tutorial_picture_gauge, &gauge_layout, 0, 1.0f, prompt_depth);
    if (filled > 0) sprite_draw_part_at_depth(tutorial_picture_gauge, &gauge_layout, 1, 1.0f, prompt_depth);
}

key_prompt_work* work_of(task_header* t) { return task_work<key_prompt_work>(t); }

// The newest prompt, as a checked handle.
task_header* newest = nullptr;
u32 newest_serial = 0;

// With both players active (2), player 0's press goes first; player 1 is returned whenever player
// 0 has pressed nothing, even if neither has.
u32 pressing_player() {
    if (g_active_player == 1) return 1;
    if (g_active_player == 2 && key_get_pressed(0) == 0) return 1;
    return 0;
}

// Modifiers count as held keys, so a Shift kept down after the answer also delays the prompt's
// end.
bool any_key_held() {
    for (u32 p = 0; p < 2; ++p) {
        const u8* held = key_held_keys(p);
        if ((held && held[0]) || key_get_modifiers(p)) return true;
    }
    return false;
}

bool shift_held() { return (key_get_modifiers(0) | key_get_modifiers(1)) & key_mod_shift; }

// Gives back the count taken at spawn. It ends the running task, so it may be called only from a
// prompt's own step, which must return straight after.
void end_prompt() {
    key_models_reset();
    if (g_enemy_count) --g_enemy_count;
    task_end_current();
}

// The Shift a character needs lit until it is held.
void shift_help(const key_prompt_work& w, u8 colour) {
    // Sides 0 and 1 double as the special key codes of the left and right Shift; 2 means there is
    // nothing to light. Either Shift satisfies the hint, whichever side was lit.
    if (w.shift > 1) return;
    if (shift_held()) {
        key_special_highlight(key_special_either_shift, key_white);
        return;
    }
    key_special_highlight(w.shift, colour);
}

void draw_key_picture(const key_prompt_work& w, f32 x, f32 y) {
    // The pictures follow the character codes from 0x20 on, so 'A' (0x41) is the first picture
    // plus 33. Lower codes have none and draw nothing.
    if (w.key >= 0x20) sprite_draw(tutorial_key_picture_first + (w.key - 0x20), x, y, prompt_depth, 1.0f, 1.0f, 0, 0);
}

// The hints of a graded prompt outside lesson 0.
void hints(key_prompt_work& w) {
    const s32 t = w.frame;
    switch (key_hint_stage_at(t)) {
    case key_hint_stage::none: break;
    case key_hint_stage::hand: {
        const u32 first = w.quarter < 2 ? 0 : 2;
        key_hint_quarter(first, key_yellow);
        key_hint_quarter(first + 1, key_yellow);
        break;
    }
    case key_hint_stage::quarter:
        // Clears the colours once, so that keys of the hand outside this quarter do not stay
        // yellow.
        if (t == 180) key_models_reset();
        if (w.quarter >= 0) key_hint_quarter(u32(w.quarter), key_yellow);
        break;
    case key_hint_stage::narrowing:
        if (w.quarter < 0) break;
        if (t == 270) {
            key_models_reset();
            // The marks outlive a prompt, so the ones left by an earlier key must go before the
            // first is drawn.
            key_hint_quarter_reset(u32(w.quarter));
        }
        key_hint_quarter_narrow(u32(w.quarter), w.key, key_hint_narrow_due(t, u32(w.quarter)));
        break;
    case key_hint_stage::key_only:
        if (t == 360) key_models_reset();
        key_highlight(w.key, true, key_yellow);
        break;
    }
}

// After the answer: wait until nothing is held, then end after 11 quiet frames.
void after_answer(key_prompt_work& w) {
    if (w.phase == 1) {
        if (!any_key_held()) {
            w.phase = 2;
            w.release = 0;
        }
        return;
    }
    // A press during the quiet count goes back to phase 1, and the next release starts the count
    // from 0 again.
    if (any_key_held()) {
        w.phase = 1;
        w.frame = 30;
        return;
    }
    if (++w.release >= key_prompt_release_frames) end_prompt();
}

bool may_run() {
    return !g_event_skip && !g_skip_prompt_used && keyboard_3d_ready();
}

// frame advances only while the prompt asks, so it is the answer time handed to the grading. A
// wrong key changes neither phase nor frame count: the clock runs on until the right key comes.
void graded_step(task_header* t) {
    key_prompt_work& w = *work_of(t);
    if (!may_run()) return end_prompt();
    if (w.phase) return after_answer(w);
    shift_help(w, key_blue);
    if (g_lesson_mode == 0) {
        draw_key_picture(w, 303.0f, 209.0f);
        sprite_draw(picture_frame, 303.0f, 209.0f, prompt_depth, 1.0f, 1.0f, 0, 0);
        // The two pictures alternate every 16 frames: 0..15 without the finger, 16..31 with it.
        const bool finger = (w.frame / 16) & 1;
        sprite_draw(finger ? picture_finger_first + key_finger_of(w.key) : picture_no_finger, 440.0f, 216.0f, prompt_depth, 1.0f, 1.0f, 0, 0);
        key_highlight(w.key, true, key_yellow);
    } else {
        draw_key_picture(w, 376.0f, 152.0f);
        sprite_draw(picture_frame, 376.0f, 152.0f, prompt_depth, 1.0f, 1.0f, 0, 0);
        const key_gauge gauge = key_prompt_gauge(w.frame);
        draw_gauge(gauge.fill, 376, 208);
        if (gauge.tick) sound_play_cue(cue_gauge_tick);
        hints(w);
    }
    if (key_prompt_judge(w.key)) {
        const u32 voice = drill_grade_reaction(g_tutorial.stats, w.frame, w.key, u32(g_lesson_mode), u32(wqRand(0, 0xFFFF)));
        if (voice) sound_play_cue(voice);
        key_models_reset();
        w.phase = 1;
        return;
    }
    ++w.frame;
}

// Asks like graded_step but with no gauge, hints or grade. Graded prompts for keys below '!' run
// here as well.
void judged_step(task_header* t) {
    key_prompt_work& w = *work_of(t);
    if (!may_run()) return end_prompt();
    if (w.phase) return after_answer(w);
    shift_help(w, key_blue);
    key_highlight(w.key, true, key_yellow);
    if (key_prompt_judge(w.key)) {
        key_models_reset();
        w.phase = 1;
        return;
    }
    ++w.frame;
}

// Reads no answer: the prompt stays until the group's done flag is set or may_run fails.
void show_step(task_header* t) {
    key_prompt_work& w = *work_of(t);
    if (!may_run() || g_event_flags[tutorial_flag_group_done]) return end_prompt();
    shift_help(w, w.behaviour == key_prompt_show ? key_yellow : key_blue);
    key_highlight(w.key, true, key_yellow);
    // Lit after the shown key, so from frame 720 a shown F or J turns red as well.
    if (w.behaviour == key_prompt_show && g_lesson_mode == 0 && w.frame >= 720) {
        key_highlight('F', true, key_red);
        key_highlight('J', true, key_red);
    }
    if (w.behaviour == key_prompt_show_finger) {
        const bool finger = (w.frame / 16) & 1;
        sprite_draw(finger ? picture_finger_first + key_finger_of(w.key) : picture_no_finger, 376.0f, 216.0f, prompt_depth, 1.0f, 1.0f, 0, 0);
    }
    ++w.frame;
}

void gauge_demo_step(task_header* t) {
    key_prompt_work& w = *work_of(t);
    if (!may_run()) return end_prompt();
    if (w.phase == 0 && g_event_flags[tutorial_flag_group_done]) w.phase = 2, w.release = 0;
    // The count already runs on the frame that sees the flag, so the picture is drawn on that
    // frame and three more, then the prompt ends.
    if (w.phase == 2 && ++w.release >= 5) return end_prompt();
    draw_key_picture(w, 376.0f, 152.0f);
    sprite_draw(picture_frame, 376.0f, 152.0f, prompt_depth, 1.0f, 1.0f, 0, 0);
    // Dividing by 6 stretches a round of 90 to 540 frames. The tick is left unused, so the
    // demonstration is silent.
    draw_gauge(key_prompt_gauge(w.frame / gauge_demo_step_frames).fill, 376, 208);
    ++w.frame;
}

} // namespace

key_gauge key_prompt_gauge(s32 frame) {
    if (frame < 0 || frame >= key_gauge_round_frames * key_gauge_rounds) return { 0.0f, 0 };
    const s32 round = frame / key_gauge_round_frames, k = frame % key_gauge_round_frames, ticks = 2 * round + 3;
    // A tick falls where k * ticks / 90 steps to a new whole number. Round 0 has 3 ticks, at k 0,
    // 30 and 60; round 2 has 7, the second at k 13 (91 / 90 is 1, 84 / 90 is 0). k 0 needs its own
    // test, because -3 / 90 also truncates to 0 and would show no step.
    const bool tick = k == 0 || k * ticks / key_gauge_round_frames != (k - 1) * ticks / key_gauge_round_frames;
    return { f32(key_gauge_round_frames - k) / f32(key_gauge_round_frames), tick ? 1u : 0u };
}

namespace {

// Looks at held keys, not new presses, so a key already down when the prompt appears answers it at
// once. Any code other than the three Shift codes is taken as Enter.
bool special_pressed(u8 code) {
    for (u32 p = 0; p < 2; ++p) {
        if (g_active_player != 2 && s32(p) != g_active_player) continue;
        const u8 m = key_get_modifiers(p);
        switch (code) {
        case key_special_left_shift: if (m & key_mod_left_shift) return true; break;
        case key_special_right_shift: if (m & key_mod_right_shift) return true; break;
        case key_special_either_shift: if (m & key_mod_shift) return true; break;
        default: {
            const u8* held = key_held_keys(p);
            for (u32 i = 0; held && i < key_held_max && held[i]; ++i)
                if (held[i] == key_code_enter) return true;
        }
        }
    }
    return false;
}

void special_step(task_header* t) {
    key_prompt_work& w = *work_of(t);
    if (!may_run()) return end_prompt();
    if (w.phase) {
        // Unlike after_answer, this counts its 11 frames without waiting for the key to be
        // released.
        if (++w.release >= key_prompt_release_frames) end_prompt();
        return;
    }
    if (w.key == key_special_enter) key_highlight(key_special_enter, false, key_blue);
    else key_special_highlight(w.key, key_blue);
    if (w.frame > 0 && w.frame % special_reminder_frames == 0)
        sound_play_cue(special_reminders[u32(wqRand(0, 4))]);
    if (special_pressed(w.key)) {
        sound_play_cue(cue_hit);
        key_models_reset();
        w.phase = 2;
        w.release = 0;
        return;
    }
    ++w.frame;
}

// Indexed by key_prompt_behaviour, so the order must follow the enum. Both show kinds share
// show_step, which tells them apart by w.behaviour.
constexpr task_update_fn behaviour_steps[key_prompt_behaviour_count] = {
    graded_step, show_step, judged_step, gauge_demo_step, show_step, special_step,
};

} // namespace

// Looks at the newest prompt alone: once that is answered or gone the result is 0, even if an
// older one still asks.
u8 key_prompt_asked() {
    task_header* t = newest ? task_checked(newest, newest_serial) : nullptr;
    if (!t) return 0;
    const key_prompt_work& w = *work_of(t);
    return w.phase == 0 ? w.key : 0;
}

u32 key_prompt_judge(u8 asked) {
    const u32 p = pressing_player();
    const u8 code = key_get_pressed(p);
    // A Shift pressed on the way to a shifted character is neither a hit nor a miss.
    if (code == 0 || code == key_code_left_shift || code == key_code_right_shift) return 0;
    const u8 typed = key_prompt_char(code, key_get_modifiers(p));
    if (key_prompt_matches(asked, typed, tutorial_kana())) {
        sound_play_cue(cue_hit);
        sound_play_cue(cue_hit_player[p]);
        return 1;
    }
    sound_play_cue(cue_miss_player[p]);
    return 0;
}

u32 key_prompt_spawn(u32 behaviour, u8 key) {
    if (g_event_skip) return 0;
    if (behaviour >= key_prompt_behaviour_count) {
        wqTrace("tutorial: key prompt behaviour %u does not exist\n", behaviour);
        return 0;
    }
    task_update_fn step = behaviour_steps[behaviour];
    if (behaviour == key_prompt_graded) {
        // Lesson 0 names the key instead; the per-key voices are not in the pack yet.
        if (g_lesson_mode != 0) sound_play_cue(cue_lesson_key);
        // The space and the codes below it get no gauge or grade, though w.behaviour still says
        // graded.
        if (key < '!') step = judged_step;
    }
    task_header* t = task_create(step, task_size_with<key_prompt_work>());
    if (!t) return 0;
    key_prompt_work& w = *work_of(t);
    w = key_prompt_work{};
    w.key = key;
    w.behaviour = u8(behaviour);
    // A special prompt's key is a code, not a character, so no Shift side is looked up for it.
    w.shift = behaviour == key_prompt_special ? 2 : key_shift_side(key);
    w.quarter = key_quarter_of(key);
    newest = t;
    newest_serial = t->serial;
    ++g_enemy_count;
    return 1;
}
