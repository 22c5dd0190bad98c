// The thrown object a zombie holds up for the players to type at (first update prop_path_init):
// a prop record followed by what its holder gives it and the object's own work fields. While
// held it follows the holder's hands; at the holder's release frame it flies at a player (aimed
// or bouncing) or at the head of the holder's leader; typing its word breaks it (the small kind
// is knocked aside); one that reaches the camera sticks on the screen for 91 frames; one whose
// holder goes down (or ends) tumbles away.
//
// Main thread only, inside the task walk of the stage scene.
#pragma once

#include "actor_ref.h"
#include "model_tree.h"
#include "prop_record.h"
#include "wq_types.h"

constexpr u32 thrown_path_release = 4;    // word of the path block the holder writes at its release frame
constexpr s32 thrown_release_held = 10;   // the release word while nobody has let go
constexpr u32 thrown_kind_count = 3;
// Set by a holder on the object it holds up: while held, each word typed at it takes one hit
// point (showing the kind's look for the points left, with its hit cue) instead of all of them,
// so a sturdy object is worn down in the hands before it breaks. The release and the drop clear
// it: in flight one word breaks any object.
constexpr u32 thrown_flag_spared = 0x100;

// A placement in view space: a point and angles.
struct thrown_placement {
    f32 pos[3];
    s32 angle[3];   // x, y, z
};

// The throw record: the first 48 bytes of the holder's command list in the event data.
struct thrown_throw_record {
    u32 kind;             // 0..2
    u32 hold;             // 1 two hands, 2 one hand
    u32 release;          // 3 at the leader's head, 4 aimed at a player, 5 bouncing
    f32 position[3];      // in the hold frame
    s32 steps[3];         // angle steps per frame (x, y, z)
    f32 launch[3];        // launch velocity; release 4: flight frames, gravity, unused
};
static_assert(sizeof(thrown_throw_record) == 48);

struct thrown_kind {
    s32 tree, motion;     // the pieces it breaks into
    f32 radius, height;
    f32 centre_radius, end_radius, half_length;   // the rod of the ground contact
    u32 hit_cue, break_cue;
    s16 hit_points;
    s16 models[3];        // by hit points; a new object shows models[hit_points - 1]
};
extern const thrown_kind thrown_kinds[thrown_kind_count];

struct thrown_object {
    prop_record prop;
    actor_ref holder;        // the zombie holding it; checked: a freed holder drops it
    u32 list;                // event address of the holder's command list (the throw record)
    s32 path_block[8];       // [thrown_path_release]: the release mode, 10 while held
    s8 victim;               // player it is thrown at (the focus side), -1 none
    // Its own fields, set by the first update.
    actor_ref linked;        // the holder's leader, the target of release mode 3
    u32 kind;
    s32 model;
    f32 prev_world[3];
    f32 pivot[3];            // object frame
    s32 steps[3];            // angle steps x, y, z; z is also the spin angle about spin_axis
    f32 spin_axis[3];
    model_tree_anim anim;
    s32 stuck_left;
    thrown_placement last_hold;   // where the hands were last seen: a holder freed meanwhile drops it there
};


void prop_path_init(task_header* task);

// The object's updates while held and in flight: behaviours 1..5 of the prop behaviour table.
void thrown_hold_two_hands(task_header* task);
void thrown_hold_one_hand(task_header* task);
void thrown_flight_head_run(task_header* task);
void thrown_flight_aimed_run(task_header* task);
void thrown_flight_bounce_run(task_header* task);
// The updates after a flight.
void thrown_tumble_run(task_header* task);
void thrown_stuck_run(task_header* task);
void thrown_break_run(task_header* task);
void thrown_deflect_run(task_header* task);

// The view-space placement between the holder's two hands (parts 5 and 8), each moved
// `hand_offset` along its own Y axis.
void thrown_hold_placement(const actor& holder, f32 hand_offset, thrown_placement* out);
// Both expect the object's current (view-space) placement on top of the matrix stack and leave
// the stack as they found it.
void thrown_release(thrown_object* o);
void thrown_drop(thrown_object* o, const thrown_placement& h);
// The players' shots on the object (bit 3 of its flags): counts the shot, breaks it.
void thrown_shot_check(thrown_object* o);

// Contacts. The ground contact treats the object as a rod with a sphere at each end and one in
// the middle and returns 1 when it touched this frame; the head contact bounces the object off
// the sphere of the head (view-space centre and radius) and returns 1 on contact, else 0 with
// the pivot at the origin. Both leave the matrix stack as they found it.
s32 thrown_ground_contact(thrown_object* o);
s32 thrown_head_contact(thrown_object* o, const f32 head_centre[3], f32 head_radius);

inline thrown_object* thrown_of(task_header* task) { return reinterpret_cast<thrown_object*>(task); }
