/*
 * Shows the lesson scripts' pictures and hand model as small tasks, and offers drawing helpers for
 * sprites, models and the remaining count. tutorial_letter_spawn fills a display_work from a
 * record and picks sprite_step or model_step, which then draws once per frame until it ends
 * itself. Objects without hold are counted in g_enemy_count from spawn to end, so drills that wait
 * for a count of 1 pause while they are shown. Held pictures are left out of the count and stay
 * until the group is done.
 */
#include "tutorial_display.h"

#include "event_records.h"
#include "frontend_services.h"
#include "hud_layout.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "camera_slots.h"
#include "sprites.h"
#include "stage_services.h"
#include "task_tree.h"
#include "tutorial_pictures.h"
#include "tutorial_state.h"
#include "wq_kernel.h"

namespace {

constexpr u32 picture_blink = 3510, picture_blink_twin = 3511, picture_rising = 3778;
constexpr u32 hand_models[2] = { 7149, 7150 };
constexpr u32 hand_tilt = 0xE7A0, hand_turn_step = 0x100, hand_turn_end = 0x6800;
constexpr f32 hand_scale = 1.68f, hand_step_in = 3.0f;
constexpr s32 hand_turn_from = 120;

struct kana_twin {
    u16 picture, twin;
};
// The lookup goes one way, from picture to twin, and two pictures may share a twin, as 3582 and
// 3583 do.
constexpr kana_twin kana_twins[] = {
    { 3573, 3574 }, { 3575, 3589 }, { 3576, 3586 }, { 3577, 3587 }, { 3578, 3588 }, { 3579, 3590 },
    { 3580, 3591 }, { 3581, 3592 }, { 3582, 3593 }, { 3583, 3593 }, { 3584, 3594 }, { 3585, 3595 },
    { 3658, 3663 }, { 3657, 3664 }, { 3698, 3699 }, { 3571, 3572 },
};

struct display_work {
    u32 picture;
    f32 pos[3];
    s32 frames;   // the record's frames + 20
    s32 frame;
    u32 hold;
    u32 turn;     // the hand's turning part
};

display_work& work_of(task_header* t) { return *task_work<display_work>(t); }

// Mirrors the count made at spawn: a held object was not added, so it must not be subtracted.
void end_display(const display_work& w) {
    if (!w.hold && g_enemy_count) --g_enemy_count;
    task_end_current();
}

void sprite_step(task_header* t) {
    display_work& w = work_of(t);
    if (w.hold ? g_event_flags[tutorial_flag_group_done] != 0 : w.frame >= w.frames) return end_display(w);
    // The rising picture uses the fixed sprite depth and has no fade out; the record's depth is
    // not used for it.
    if (w.picture == picture_rising) {
        tutorial_sprite_draw(w.picture, w.pos[0], w.pos[1], w.frame);
    } else {
        // The two pictures swap every 16 frames: frames 0 to 15 show 3510, 16 to 31 show 3511.
        const u32 picture = w.picture == picture_blink && (w.frame / 16) & 1 ? picture_blink_twin : w.picture;
        sprite_draw_alpha(picture, w.pos[0], w.pos[1], w.pos[2], 1.0f, 1.0f,
                          tutorial_display_alpha(w.frame, w.frames, w.hold != 0), 0);
    }
    ++w.frame;
}

// The hand ignores the record's frames and ends only on the group-done flag. It is still counted,
// since spawn refuses a hand with hold.
void model_step(task_header* t) {
    display_work& w = work_of(t);
    if (g_event_flags[tutorial_flag_group_done]) return end_display(w);
    // Moves towards depth 0 by 3 a frame and stops there: from 4 it goes to 1, then 0. A start at
    // or below 0 stays put.
    if (w.pos[2] > 0.0f) w.pos[2] = w.pos[2] - hand_step_in < 0.0f ? 0.0f : w.pos[2] - hand_step_in;
    // The turn runs from frame 120 for 104 steps of 0x100, up to 0x6800.
    if (w.frame >= hand_turn_from && w.turn < hand_turn_end) w.turn += hand_turn_step;
    matrix_push(nullptr);
    matrix_set(camera_displayed_view());
    matrix_translate(w.pos[0], w.pos[1], w.pos[2]);
    matrix_rotate_x(s32(hand_tilt));
    matrix_scale(hand_scale, hand_scale, hand_scale);
    model_draw(hand_models[0]);
    // The turn is added to the matrix that drew the first part, so the second part inherits its
    // place, tilt and scale.
    matrix_rotate_x(s32(w.turn));
    model_draw(hand_models[1]);
    matrix_pop(1);
    ++w.frame;
}

} // namespace

bool tutorial_display_is(const task_header* task) {
    return task && (task->update == sprite_step || task->update == model_step);
}

u32 tutorial_picture_for_input(u32 picture, bool kana) {
    if (!kana) return picture;
    for (const kana_twin& k : kana_twins)
        if (k.picture == picture) return k.twin;
    return picture;
}

// Takes the lower of the rise and the fall. With 30 frames, frame 5 gives 0.5, frames 10 to 20
// give 1 and frame 25 gives 0.5; past the end the result is held at 0.
f32 tutorial_display_alpha(s32 frame, s32 frames, bool hold) {
    f32 a = frame < tutorial_display_fade_frames ? f32(frame) / f32(tutorial_display_fade_frames) : 1.0f;
    if (!hold && frames - frame <= tutorial_display_fade_frames) {
        const f32 out = f32(frames - frame) / f32(tutorial_display_fade_frames);
        if (out < a) a = out < 0.0f ? 0.0f : out;
    }
    return a < 0.0f ? 0.0f : a;
}

f32 tutorial_sprite_alpha(s32 frame) { return frame <= 0 ? 0.0f : frame >= 30 ? 1.0f : f32(frame) / 30.0f; }

void tutorial_sprite_draw(u32 picture, f32 x, f32 y, s32 frame) {
    sprite_draw_alpha(picture, x, y, tutorial_sprite_depth, 1.0f, 1.0f, tutorial_sprite_alpha(frame), 0);
}

void tutorial_model_at(u32 model, f32 x, f32 y, f32 z) {
    matrix_push(nullptr);
    matrix_set(camera_displayed_view());
    matrix_translate(x, y, z);
    model_draw(model);
    matrix_pop(1);
}

screen_rect tutorial_picture_rect(u32 picture, f32 x, f32 y, f32 scale) {
    for (const picture_def& d : tutorial_picture_lists::all)
        if (d.id == picture) return { x, y, x + scale * f32(d.width), y + scale * f32(d.height) };
    // An unlisted picture gives a rectangle of no size at its corner.
    return { x, y, x, y };
}

void tutorial_remaining_draw(u32 left) {
    constexpr f32 y = 40.0f, scale = 0.6f, tens_x = 296.0f, ones_x = 336.0f;
    // Only the last two digits are shown, with a leading zero: 37 picks offsets 16 + 3 and 16 + 7
    // from the first key picture, 5 shows as 05 and 105 also as 05.
    const u32 tens = tutorial_key_picture_first + ('0' + left / 10 % 10 - 0x20);
    const u32 ones = tutorial_key_picture_first + ('0' + left % 10 - 0x20);
    sprite_draw(tens, tens_x, y, 4.0f, scale, scale, 0, 0);
    sprite_draw(ones, ones_x, y, 4.0f, scale, scale, 0, 0);
    const screen_rect both =
        screen_rect_union(tutorial_picture_rect(tens, tens_x, y, scale), tutorial_picture_rect(ones, ones_x, y, scale));
    hud_overlay_set(both, hud_overlay_count_left);
}

// Opcode 114, one record: the record's first word is the picture (0: the hand model), `delay`
// its frames and `kind` its hold word.
void tutorial_letter_spawn(const tutorial_letter_record* record) {
    if (!record || g_event_skip) return;
    const u32 picture = record->letter;
    const u32 hold = record->kind;
    // The hand model with hold has no use in our scripts: it makes nothing.
    if (picture == 0 && hold) return;
    task_header* t = task_create(picture ? sprite_step : model_step, task_size_with<display_work>());
    if (!t) {
        wqTrace("tutorial: no room for a display object\n");
        return;
    }
    display_work& w = work_of(t);
    // Clearing the work starts the frame and turn at 0, which both step functions rely on.
    w = display_work{};
    w.picture = tutorial_picture_for_input(picture, tutorial_kana());
    for (u32 k = 0; k < 3; ++k) w.pos[k] = record->position[k];
    // The cap comes before the cast, so a huge delay can neither turn negative nor overflow when
    // the 20 extra frames are added.
    w.frames = s32(record->delay > 0x7FFFFFF ? 0x7FFFFFF : record->delay) + s32(tutorial_display_extra_frames);
    w.hold = hold;
    if (!hold) ++g_enemy_count;
}
