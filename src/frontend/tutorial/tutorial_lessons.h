// The keyboard tutorial's lesson rules: which lessons are open, the part lists and the sections
// their items start, the progress a finished part leaves, and the section picture of the
// heads-up display. Pure: the tutorial object (tutorial_object.cpp) keeps the state.
#pragma once

#include "wq_types.h"

constexpr u32 tutorial_lesson_count = 4;
constexpr u32 tutorial_progress_offset = 0x3C;   // in the user data: one signed byte per lesson
constexpr u32 tutorial_part_list_max = 6;

struct tutorial_lesson_row {
    u16 area;
    u16 part_count;
    u32 part_pictures[tutorial_part_list_max];   // each item's unselected picture is id + 1
    u32 voice_base;                              // the part list's item voices; 0 none
    u32 title_picture;
    u32 section_picture;                         // sections below 2, and lessons 2 and 3
};
extern const tutorial_lesson_row tutorial_lessons[tutorial_lesson_count];

// Lessons open, 1 to 4: lesson 1 once lesson 0's progress reaches 4, lesson 2 once lesson 1's
// does too, and all four whenever lesson 2 has any progress.
u32 tutorial_lessons_open(const s8 progress[tutorial_lesson_count]);

// The part list of lessons 0 and 1: with the kana keys lesson 1 lists four items from its
// second picture. An item is shown when it is the last one or its index is at most the progress.
u32 tutorial_part_count(u32 lesson, bool kana);
u32 tutorial_part_picture(u32 lesson, u32 item, bool kana);
bool tutorial_part_shown(u32 item, u32 count, s32 progress);
// Up (-1) or down (+1) from the cursor: down stops at the last item; a move onto an item that is
// not shown puts the cursor back on the first item (moving up) or the last one (moving down).
u32 tutorial_part_cursor_move(u32 cursor, s32 direction, u32 count, s32 progress);
// The section an item starts (items from section 2); with the kana keys lesson 1's items start
// sections 7, 8, 5 and 6.
s16 tutorial_part_section(u32 lesson, u32 cursor, bool kana);
// The drill level byte a part starts with: 1 for the kana keys' section 8 of lesson 1, else 0.
u8 tutorial_part_level(u32 lesson, s32 section, bool kana);

// A finished part raises the lesson's progress to its section minus one and never lowers it;
// 1 when it rose.
u32 tutorial_progress_raise(s8& progress, s32 section);

// The section picture at (376, 72); 0 for none.
u32 tutorial_section_picture(u32 lesson, s32 section, u32 level);
