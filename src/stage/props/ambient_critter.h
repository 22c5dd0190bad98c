// Object type 0x52: a small creature that walks about the scenery for ten seconds. It walks
// straight at a fixed speed, now and then stops for about a second, turns by a random angle and
// walks on, cycling a ten-frame walk flipbook. It takes no word and no body, only an entry of
// the camera's focus table. Type data: i16 kind, 0 or 1 (the second lit by the second light
// pair); any other kind ends it in its first frame.
#pragma once

#include "task_tree.h"
#include "wq_types.h"

constexpr u32 ambient_critter_type = 0x52;
constexpr u32 ambient_critter_type_data = 2;
constexpr s16 ambient_critter_first_frame = 5108;
constexpr s16 ambient_critter_last_frame = 5117;
constexpr s16 ambient_critter_life = 600;      // it ends in the update that takes its age past this
constexpr s16 ambient_critter_pause = 60;      // a pause lasts this many updates and one more

struct ambient_critter {
    f32 velocity[3];       // y unused
    f32 speed;
    s16 state;             // 0 walking, 1 paused
    s16 age;               // updates after the first
    s16 pause_timer;
    s16 frame;             // model id drawn
    s16 last_frame;
    s16 first_frame;
    s16 kind;
};

void ambient_critter_init(task_header* task);   // first update
void ambient_critter_run(task_header* task);
