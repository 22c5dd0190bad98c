// The camera commands the stage's event script queues: move to a preset, play a camera path,
// wait, show another slot, switch the view. They run one after another on slot 0, each called
// once a frame until it finishes; a finished command lets the next one start in the same frame.
//
// A command record lies in the event script: u32 opcode, u32 command word, then (word >> 4)
// parameter words. The high part of the word counts the parameters, the low four bits pick the
// command of that group. Only the words a command carries are copied into the slot; the rest
// of its parameters read 0.
#pragma once

#include "camera_slots.h"
#include "wq_types.h"

inline constexpr u32 camera_ring_size = 16;   // pointers; equal indexes mean empty, so 15 can wait

enum : u32 {
    camera_cmd_state_running = 0,
    camera_cmd_state_next_now = 1,    // the next command starts in this frame
    camera_cmd_state_next_frame = 2,  // the next command starts in the next frame
};

struct camera_command_ring {
    const u32* record[camera_ring_size];
    u32 write;
    u32 read;
};
extern camera_command_ring g_camera_cmd_ring;
extern u32 g_camera_busy;        // commands queued and not yet finished
extern u32 g_camera_cmd_state;

// Empties the ring: no command waits, the next one starts in the next frame.
void camera_commands_reset();
// Queues a command record; refused (traced, 0 returned) when the ring already holds 15 or the
// command word names no command. 1 when queued.
u32 camera_queue_command(const u32* record);
// Slot 0's dispatcher: runs the current command and starts the next ones as the state allows.
void camera_dispatch_commands();
// Starts a command record on slot 1..3 directly (these slots have no queue). 0 (traced) for
// slot 0, a slot past 4 or an unknown command word.
u32 camera_start_slot_command(u32 slot, const u32* record);
// The script's end of a command that does not finish by itself (a wait of 0, a held preset,
// the free camera): slot 0 idle, one command fewer, the next starts at once.
void camera_end_running_command();
// A command's end: on slot 0 one command fewer and the next may start at once; on another slot
// the slot goes idle.
void camera_command_finish(u32 slot);
// The function a command word installs, or null for a word that names no command.
camera_command_fn camera_command_lookup(u32 word);
