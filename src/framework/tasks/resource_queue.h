// The resource job queue: loads and unloads of models, model groups, picture groups, motion
// sets, camera paths and sound archives, requested as jobs into one ring and carried out in
// steps (at most four a frame), or run to completion at once by scene code.
#pragma once

#include "wq_types.h"

struct HabArchive;

// One job. The handler owns work and phase: phase is 0 when the job is queued and counts the
// handler's own steps.
struct res_job {
    u32 type;        // res_job_type
    u32 work;        // free for the handler
    u32 argument;    // the resource id or group
    u32 phase;
};
static_assert(sizeof(res_job) == 16);

// A handler gets its job and returns res_job_done when the job is finished; any other value
// keeps the job at the head of the queue, to be stepped again.
using res_job_handler = s32 (*)(res_job& job);
constexpr s32 res_job_done = -1;

enum res_job_type : u32 {
    res_job_model_load_kind0 = 0,    // the model's kind is 0x102
    res_job_model_load = 1,
    res_job_model_unload = 2,
    res_job_model_group_load = 3,
    res_job_model_group_unload = 4,
    res_job_model_unload_all = 5,
    res_job_picture_group_load = 6,
    res_job_picture_group_unload = 7,
    res_job_motion_set_load = 8,
    res_job_motion_set_unload = 9,
    res_job_motion_unload_all = 10,
    res_job_path_load = 11,
    // 12..19 are not requested by anything and end at once.
    res_job_sound_archive_open_type = 20,
    res_job_sound_archive_close_type = 21,
    res_job_sound_archive_close_all_type = 22,
    res_job_type_count = 23,
};

constexpr u32 res_queue_slots = 64;          // the ring; at most 63 jobs wait at once
constexpr u32 res_queue_steps_per_frame = 4;

// Requests. Each adds a job with phase 0 at the tail and never refuses: when 63 jobs already
// wait, the head job is first run to completion to make room.
void res_queue_add(u32 type, u32 argument);
void res_request_model(u32 model_id);              // type 0 or 1 by the model's kind
void res_request_model_unload(u32 model_id);       // type 2
void res_request_model_group(u32 group);           // type 3, through the model bank's substitutions
void res_request_model_group_unload(u32 group);    // type 4, likewise
void res_request_model_unload_all();               // type 5
void res_request_picture_group(u32 group);         // type 6
void res_request_picture_group_unload(u32 group);  // type 7
void res_request_motion_set(u32 set);              // type 8
void res_request_motion_set_unload(u32 set);       // type 9
void res_request_motion_unload_all();              // type 10
void res_request_path(u32 path_file);              // type 11
void res_request_sound_archive(u32 index);         // type 20; opens nothing
void res_request_sound_archive_close(u32 index);   // type 21
void res_request_sound_archive_close_all();        // type 22
// Finishes the head job, then puts the motion-set load in front of every other job, so that
// the next res_finish_head loads it.
void res_request_motion_set_now(u32 set);
// Runs the picture-group unload handler once, outside the queue.
void res_unload_picture_group_now(u32 group);

// Running.
u32 res_queue_step();            // one step of the head job; 1 while jobs remain, 0 when empty
u32 res_queue_frame();           // the frame's share: steps until empty, at most four; as res_queue_step
void res_finish_head();          // runs the head job to completion
void res_wait_all();             // runs every job, and every job they queue, to completion
void res_wait_models_pictures(); // runs the model and picture jobs (types 0..7); the others stay in order
void res_wait_motions();         // runs the motion jobs (types 8..10); the others stay in order
void res_wait_all_if_pending();
void res_queue_reset();          // res_wait_all, then the ring starts again at slot 0
// Every scene change and stage start: the queue run empty, then the motion, path and model
// banks, the sprite draw options and the sound archives reset.
void res_release_all();

u32 res_queue_count();                    // jobs waiting, the head job included
const res_job* res_queue_job(u32 position);  // position 0 is the head; null past the last job

// Sound archives: 20 slots, "S000.HAB" and "SE00.HAB".."SE18.HAB". Slot state 2 holds an open
// archive.
constexpr u32 res_sound_archive_count = 20;
const char* res_sound_archive_name(u32 index);   // null for an index of 20 or more
u32 res_sound_archive_state(u32 index);          // 0 for an index of 20 or more
HabArchive* res_sound_archive_handle(u32 index); // null when closed or for a bad index
void res_sound_archives_reset();                 // closes every open slot and clears it
s32 res_job_sound_archive_open(res_job& job);
s32 res_job_sound_archive_close(res_job& job);
s32 res_sound_archives_close_all(res_job& job);

// Test seam. The handler table is fixed; a test that needs jobs of its own (jobs that take N
// steps, jobs that record their order) puts its handler in front of a type's entry here, and
// null gives the type back to its module. Types of 23 or more cannot be replaced. The queue's
// tests use this rather than the owning modules' handlers, whose behaviour changes as those
// modules grow. The second call hands an archive to a slot as the open job's last phase does.
void res_queue_set_handler_for_test(u32 type, res_job_handler handler);
void res_sound_archive_set_for_test(u32 index, HabArchive* archive);
