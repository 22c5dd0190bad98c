/*
 * Runs the banner as a task that steps through four states, one update a frame, with all its
 * progress kept in the task's work. The script command checks its length and hands over to the
 * start function, which checks the picture set and fills the work; the update then indexes the set
 * tables without a check of its own. Letters are drawn before the state advances, so a change of
 * state or letter shows on the next update.
 */
#include "mission_banner.h"

#include "mission_pictures.h"
#include "script_words.h"
#include "sound_cues.h"
#include "sprites.h"
#include "stage_services.h"
#include "wq_kernel.h"

s32 g_wave_counter_shown = 0;

namespace {

constexpr f32 kDepth = 0.1f;
constexpr u32 kFlags = 10;   // centred on the point
constexpr f32 kCaptionY = 250.0f;
// Each half is 256 wide and centred, so they cover 64 to 320 and 320 to 576 and meet without a
// gap.
constexpr f32 kCaptionX[2] = { 192.0f, 448.0f };
constexpr f32 kAlphaStep = 0.1f;

}  // namespace

void mission_banner_draw_letters(u32 last, f32 y, f32 alpha) {
    // last is an index, not a count: 0 draws one letter, and values above 6 still draw seven.
    for (u32 i = 0; i <= last && i < mission_letter_count; ++i)
        sprite_draw_alpha(mission_letter_pictures[mission_letter_of[i]], mission_letter_x[i], y, kDepth, 1.0f, 1.0f, alpha,
                          kFlags);
}

void mission_banner_update(task_header* task) {
    mission_banner_work& b = *task_work<mission_banner_work>(task);
    if (b.state != 0) mission_banner_draw_letters(b.last_letter, mission_banner_y, b.letters_alpha);
    bool over = false;
    switch (b.state) {
    case 0:
        if (++b.counter == mission_banner_wait_frames) b.state = 1, b.counter = 0;
        break;
    case 1:
        // Six letters tick, on updates 21, 31 and so on to 71. The seventh is reached on update 80
        // and plays the done cue instead.
        if (++b.counter == 1) sound_play_cue(mission_banner_tick_cue);
        if (b.counter == mission_banner_letter_frames) {
            b.counter = 0;
            if (++b.last_letter == mission_letter_count - 1) {
                sound_play_cue(mission_banner_done_cue);
                b.state = 2;
            }
        }
        break;
    case 2:
        b.pictures_alpha += kAlphaStep;
        if (b.pictures_alpha > 1.0f) b.pictures_alpha = 1.0f;
        // A hold of 0 from the script is taken as none: counted down as given it would wrap
        // round and keep the banner up for good.
        if (b.hold == 0 || --b.hold == 0) {
            // A hold under ten updates ends before the fade-in does; starting from 1 lets captions
            // and letters fade out together.
            b.pictures_alpha = 1.0f;
            b.state = 3;
        }
        break;
    default:
        b.letters_alpha -= kAlphaStep;
        b.pictures_alpha -= kAlphaStep;
        // Steps of 0.1 are not exact in floating point, so the test is for zero or below.
        over = b.pictures_alpha <= 0.0f;
        break;
    }
    g_wave_counter_shown = mission_set_counter[b.picture_set];
    const u32 first = mission_set_pictures[b.picture_set];
    for (u32 k = 0; k < 2; ++k)
        sprite_draw_alpha(first + k, kCaptionX[k], kCaptionY, kDepth, 1.0f, 1.0f, b.pictures_alpha, kFlags);
    // Last, so that the work is not used after its task has been ended.
    if (over) task_end_current();
}

task_header* mission_banner_start(u32 picture_set, u32 hold_frames) {
    if (picture_set >= mission_set_count) {
        wqTrace("mission banner: picture set %u is outside the table; no banner\n", picture_set);
        return nullptr;
    }
    task_header* task = task_create(mission_banner_update, task_size_with<mission_banner_work>());
    if (!task) return nullptr;
    *task_work<mission_banner_work>(task) = { 0, 1.0f, 0.0f, picture_set, hold_frames, 0, 0 };
    return task;
}

void event_cmd_mission_banner(const event_command& c) {
    if (c.length < 3) {
        wqTrace("mission banner: the command at 0x%08X is short of its words\n", c.address);
        return;
    }
    mission_banner_start(c.w[1], c.w[2]);
}
