// What the followers of a route character, the hidden passengers and the zombies on a carrier
// share: their command lists in the event data, their leader and the routines that move them
// on when a list ends or the leader is finished.
//
// A command list is an event address in the spawn data (word 4 for the first state, word 8
// for the next); its rows are read through zombie_list_bytes, which gives nothing for a row
// that does not lie wholly inside the loaded event data, and a list that runs out ends as
// though its last row had been read.
#pragma once

#include "wq_types.h"

struct actor;
struct prop_place;
struct route_control;
struct task_header;

constexpr u32 zombie_leader_done = 0x4000000;   // the leader's flags: it has been finished
constexpr s32 zombie_no_path_point = -1;        // spawn word 12 when no camera path point is set

// The event words a list row is read through: event_words_at by default.
using zombie_list_words_fn = const u32* (*)(u32 address, u32 words);
extern zombie_list_words_fn g_zombie_list_words;
// The scripted props' flipbook a follower's motion 180 starts: prop_spawn_flipbook by default.
using zombie_flipbook_fn = void (*)(const prop_place& place, s32 preset, f32 scale);
extern zombie_flipbook_fn g_zombie_flipbook;
// The bytes [address, address + size) of the event data, or null unless all of them are loaded.
const u8* zombie_list_bytes(u32 address, u32 size);

// The spawn data's readers (bounded by spawn_data_size) are in zombie_entry_data.h.
// 1 when the spawn data names a camera path point (word 12 not -1) and the camera is on it now.
u32 zombie_path_point_set(const actor* a);
u32 zombie_path_point_reached(const actor* a);

u32 zombie_command_list(const actor* a);   // the active list's event address (0 none)

// The leader, through the checked reference: null when there is none or it has ended. A
// follower whose spawner only stored the raw `route` takes the reference from it once.
actor* zombie_leader(actor* a);
void zombie_follow_bind(actor* follower, actor* leader);
route_control* zombie_leader_control(actor* a);   // the leader's block, or null

u32 zombie_leader_finished(actor* a);   // 1 (and zombie_follower_next) once the leader is finished
void zombie_follower_next(actor* a);
void zombie_follower_leave(actor* a);
void zombie_follower_cue(actor* a);
void zombie_root_rebase(actor* a);
// Turns the zombie's front (its local -z) toward the point (x, z) by at most max_step.
void zombie_face_point(actor* a, f32 x, f32 z, s32 max_step);
void zombie_follow_tail(actor* a);      // the end of every follower state 34..41
void zombie_pause_then_resume(actor* a);   // state 45 first, then back to the state and step now

// Row forms.
struct zombie_row {
    s16 motion, start, repeats, hit;    // the fourth value is the hit frame, event frame or mode
};
constexpr u32 zombie_row_bytes = 8;
// The row at address; 0 when it is outside the event data or ends the list (motion below 1).
u32 zombie_row_read(u32 address, zombie_row* row);
// Plays a row as state 35 starts it: hit-frame mode, voice, motion, loop motion, repeats, hit
// frame, death-motion selectors; `command` moves past the row.
void zombie_row_start(actor* a, const zombie_row& row, u32 next, s32 blend);
// 1 on the motion's last frame (once a loop), and for a motion without frames.
u32 zombie_motion_at_end(const actor* a);

// Updates: the kind 9 rider and the zombie carried by an actor (object type 0x18).
void zombie_update_carried(task_header* task);
