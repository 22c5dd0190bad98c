/*
 * Holds the lessons' picture table and the rules of the part menu: which lessons and parts are
 * open, how the cursor moves, and which section and level a choice starts. With the kana keys
 * lesson 1 leaves out its first part, so count, picture and section must all apply the same shift.
 * Progress is stored as section minus one and only rises.
 */
#include "tutorial_lessons.h"

#include <algorithm>
#include <iterator>

const tutorial_lesson_row tutorial_lessons[tutorial_lesson_count] = {
    { 1, 5, { 3557, 3559, 3561, 3563, 3565 }, 0x200000a7, 3556, 3550 },
    { 3, 5, { 3647, 3649, 3651, 3653, 3655 }, 0x200000c0, 3646, 3634 },
    { 5, 2, { 3692, 3693 }, 0, 3691, 3688 },
    { 7, 6, { 3716, 3718, 3720, 3722, 3714, 3724 }, 0, 3713, 3708 },
};

namespace {

constexpr u32 lesson0_sections[] = { 3551, 3553, 3554, 3555, 3552 };            // sections 2..6
constexpr u32 lesson1_sections[] = { 3631, 3632, 3633, 3635, 3636, 3637, 3638, 3639, 3640, 3641, 3641, 3641 };

bool kana_list(u32 lesson, bool kana) { return lesson == 1 && kana; }

} // namespace

u32 tutorial_lessons_open(const s8 progress[tutorial_lesson_count]) {
    // Tested first, so progress in lesson 2 opens everything whatever the earlier lessons hold.
    if (progress[2] >= 1) return 4;
    if (progress[0] < 4) return 1;
    return progress[1] >= 4 ? 3 : 2;
}

u32 tutorial_part_count(u32 lesson, bool kana) {
    if (lesson >= tutorial_lesson_count) return 0;
    return tutorial_lessons[lesson].part_count - (kana_list(lesson, kana) ? 1 : 0);
}

u32 tutorial_part_picture(u32 lesson, u32 item, bool kana) {
    if (item >= tutorial_part_count(lesson, kana)) return 0;
    return tutorial_lessons[lesson].part_pictures[item + (kana_list(lesson, kana) ? 1 : 0)];
}

bool tutorial_part_shown(u32 item, u32 count, s32 progress) {
    // The last item is shown at any progress.
    return item + 1 == count || s32(item) <= progress;
}

u32 tutorial_part_cursor_move(u32 cursor, s32 direction, u32 count, s32 progress) {
    if (count == 0) return 0;
    s32 next = s32(cursor) + direction;
    if (next < 0) next = 0;
    if (next >= s32(count)) next = s32(count) - 1;
    // A hidden item is jumped over to the end of the list: with 5 items and progress 1, down from
    // 1 goes to 4, and up from 4 goes to 0.
    if (!tutorial_part_shown(u32(next), count, progress)) next = direction > 0 ? s32(count) - 1 : 0;
    return u32(next);
}

s16 tutorial_part_section(u32 lesson, u32 cursor, bool kana) {
    // The kana list's cursors 0 to 3 become sections 7, 8, 5 and 6.
    if (kana_list(lesson, kana)) cursor += cursor < 2 ? 5 : 1;
    return s16(cursor + 2);
}

u8 tutorial_part_level(u32 lesson, s32 section, bool kana) {
    return kana_list(lesson, kana) && section == 8 ? 1 : 0;
}

u32 tutorial_progress_raise(s8& progress, s32 section) {
    // Clamped to what an s8 holds before it is stored; section 5 gives 4, the value
    // tutorial_lessons_open waits for.
    const s32 reached = std::clamp(section - 1, -128, 127);
    if (reached <= progress) return 0;
    progress = s8(reached);
    return 1;
}

u32 tutorial_section_picture(u32 lesson, s32 section, u32 level) {
    if (lesson >= tutorial_lesson_count) return 0;
    // Sections below 2 must leave here, since the subtractions below are unsigned and would wrap.
    if (section < 2 || lesson >= 2) return tutorial_lessons[lesson].section_picture;
    if (lesson == 0) {
        const u32 i = u32(section - 2);
        return i < std::size(lesson0_sections) ? lesson0_sections[i] : tutorial_lessons[0].section_picture;
    }
    // Lesson 1: three pictures a section by the level; a section past the list (the kana
    // keys' sections 7 to 9 reach its end) keeps the lesson's picture.
    const u32 i = u32(section - 2) * 3 + std::min(level, 2u);
    // Section 3 at level 1 gives index 4, picture 3636.
    return i < std::size(lesson1_sections) ? lesson1_sections[i] : tutorial_lessons[1].section_picture;
}
