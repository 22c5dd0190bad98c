// The tutorial object (event object type 0x6f): with parameter 0 the lesson menu, with 1 to 4 a
// lesson: its part list, the play state that runs the lesson behaviours the stage's script
// switches on, the after-part menus and the way out through the 3D keyboard.
#pragma once

#include "wq_types.h"

struct task_header;
struct actor;

constexpr u32 tutorial_object_type = 0x6F;

void tutorial_spawn(task_header* task);
// One frame of the lesson behaviours 0..9 that the script's flags switch on.
void tutorial_run_behaviours(actor& a);

// Behaviours of tutorial_drills.cpp.
void drill_dispatch(actor& a);       // 7
void drill_results(actor& a);        // 9
