// The course result's grade stamp: a grade mark that waits, then drops onto the ranking page
// from three times its size, shakes the screen as it lands, and fades with the page.
#include "course_mode.h"
#include "course_pictures.h"
#include "player_records.h"
#include "sound_cues.h"
#include "sprites.h"
#include "task_tree.h"

namespace {

constexpr s32 wait_frames = 60;
constexpr f32 shrink = 0.9f;
constexpr s32 shake_frames = 24;
constexpr u32 cue_landed = 0x3316a9;
constexpr u32 stamp_flags = 0xA;   // centred
// It lands beside the page's grade letter, clear of the play's value above it and of the
// history graph and the plays' count below.
constexpr f32 stamp_x = 570.0f, stamp_y = 156.0f;

} // namespace

// Entries 0..3 for grades 1..4, 4..6 for grade 0 of courses 0..2 (a little larger).
const course_stamp_entry course_stamp_table[7] = {
    { course_stamp_pictures[1], stamp_x, stamp_y, 0.7f }, { course_stamp_pictures[2], stamp_x, stamp_y, 0.7f },
    { course_stamp_pictures[3], stamp_x, stamp_y, 0.7f }, { course_stamp_pictures[4], stamp_x, stamp_y, 0.7f },
    { course_stamp_pictures[0], stamp_x, stamp_y, 0.8f }, { course_stamp_pictures[0], stamp_x, stamp_y, 0.8f },
    { course_stamp_pictures[0], stamp_x, stamp_y, 0.8f },
};

u32 course_stamp_entry_of(s32 course, s32 grade) {
    if (grade == 0) return course >= 0 && course < 3 ? u32(4 + course) : 4u;
    if (grade >= 1 && grade <= 4) return u32(grade - 1);
    return 3;
}

task_header* course_grade_stamp_create(u32 entry) {
    if (entry >= 7) entry = 3;
    task_header* t = task_create(course_grade_stamp_step, task_size_with<course_stamp>());
    if (!t) return nullptr;   // the task heap traced it; the page shows without its stamp
    course_stamp* s = task_work<course_stamp>(t);
    *s = course_stamp{};
    s->entry = entry;
    s->final_scale = course_stamp_table[entry].scale;
    s->scale = 3.0f * s->final_scale;
    s->alpha = 1.0f;
    s->page_alpha = 1.0f;
    return t;
}

void course_grade_stamp_step(task_header* task) {
    course_stamp* s = task_work<course_stamp>(task);
    const course_stamp_entry& e = course_stamp_table[s->entry < 7 ? s->entry : 3];
    switch (s->phase) {
    case 0:
        if (++s->step >= wait_frames) s->phase = 1;
        return;
    case 1:
        s->scale *= shrink;
        if (s->scale <= s->final_scale) {
            s->scale = s->final_scale;
            s->phase = 2;
            g_screen_shake = shake_frames;
            sound_play_cue(sound_cue_stop_effects);
            sound_play_cue(cue_landed);
            s->alpha = s->page_alpha;
        } else {
            s->alpha = s->final_scale / s->scale;
        }
        break;
    default:
        s->alpha = s->page_alpha;
        if (s->alpha <= 0.001f) {
            task_end_current();
            return;
        }
        break;
    }
    sprite_draw_alpha(e.picture, e.x, e.y, 0.05f, s->scale, s->scale, s->alpha, stamp_flags);
}
