// Stage lights (object type 0x2b): a flickering point light or one of two spot lights placed
// by the event script for a stretch of a stage. Each keeps one lent point-light record
// (point_lights.h) filled while the stage's point lights are on, and gives it back when its
// end condition holds; a light whose end already holds on its first frame takes no record.
// The actor's own position is not used: each variant carries its place and its end.
//
// Actor fields: step (0 until the record is taken, then 1), spawn_param (the variant, read
// signed), class_byte (the lent record, 0 none), timer (the flicker value 0..7) and timer2
// (frames to the next flicker roll).
//
// Main thread only, inside the task walk of the stage scene.
#pragma once

#include "wq_types.h"

struct task_header;

// What a borrower keeps in a lent record's five further values (point_light::extra).
enum : u32 {
    lent_light_term_a = 0,     // the two further terms
    lent_light_term_b = 1,
    lent_light_intensity = 2,  // the flicker (stage lights) or the glow (the lantern)
    lent_light_spot_angle = 3, // angle16, held as a float
    lent_light_range = 4,
};
// The lent record's kind word: 1 point, 2 spot.
constexpr s16 lent_light_point = 1;
constexpr s16 lent_light_spot = 2;

// Object type 0x2b: the spawn value (parameter word) 0, 1 or 2 picks the variant and runs it
// at once; any other value leaves an actor that does nothing.
void stage_light_init(task_header* task);
void stage_light_flicker_run(task_header* task);
void stage_light_spot_a_run(task_header* task);
void stage_light_spot_b_run(task_header* task);
