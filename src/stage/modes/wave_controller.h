// The wave controller (event opcode 96): enemies spawned from a weighted list of spawn records,
// either all at once (burst mode) or one at a time on a timer (interval mode), a time limit and
// a number to beat, and the verdict: lost when a player is hit (g_wave_clean falls to 0), won
// when the count is beaten or the time runs out clean. The verdict shows for three seconds
// under the banner's letters; then the players' autoplay finishes what is left and the
// controller ends. It counts in g_enemy_count from its start to its end, so the script's
// enemy-count wait waits for it; opcode 99 waits on g_wave_clean.
//
// Records are kept as event addresses and resolved at each spawn; the actors of a burst are
// kept as checked handles, so one that dies before the wave ends is simply gone.
//
// Main thread only.
#pragma once

#include "actor_ref.h"
#include "task_tree.h"
#include "wq_types.h"

constexpr u32 wave_group_slots = 10;      // records of a wave, and slots of its weight table
constexpr u32 wave_burst_actors = 16;
constexpr u8 wave_slot_empty = 0xFF;      // a weight slot no pair filled
constexpr s32 wave_result_cue_frame = 60;
constexpr s32 wave_result_frames = 180;
constexpr u32 wave_lost_cue = 0x2000018D;
constexpr u32 wave_won_cue = 0x2000019A;
constexpr u32 wave_picture_group = 439;

enum : u32 {
    wave_state_run = 0,     // spawning (interval mode) or watching the burst
    wave_state_last = 1,    // all spawned: waiting for the last to fall
    wave_state_lost = 2,
    wave_state_won = 3,
    wave_state_autoplay = 6,
};

// The operands of opcode 96 as read from the event data.
struct wave_setup {
    s32 time;                          // frames; negative: no limit
    s32 interval;                      // 0: burst mode
    s32 cap;                           // interval mode spawns while g_enemy_count_b is below it
    s32 count;                         // 0: no count
    u32 groups;                        // pairs read
    u32 records[wave_group_slots];     // event addresses of the spawn records, by pair
    u8 weights[wave_group_slots];      // group index by slot, wave_slot_empty where no pair reached
};

struct wave_work {
    u32 state;
    s32 time;
    s32 interval;
    s32 cap;
    s32 count;
    u32 groups;
    u32 records[wave_group_slots];
    u8 weights[wave_group_slots];
    s32 frame;              // interval mode: frames since the last spawn
    s32 spawned;
    u32 alternation;        // the stage overrides' turn counter
    s32 state_frames;       // frames in the lost or won state
    u32 burst_started;
    u32 burst_count;
    actor_ref burst[wave_burst_actors];
};

extern u32 g_wave_clean;   // 1 from a wave's start until a hit (or a miss on stage 4) or its end

// Reads opcode 96's operands from words[0..available): 1 when the command is whole, has at most
// ten pairs whose weights add up to at most ten, and every record lies whole in the loaded
// event data; 0 (traced, naming why) otherwise.
u32 wave_read(const u32* words, u32 available, wave_setup* out);
// The controller for a setup read by wave_read: counted in g_enemy_count, g_wave_clean 1.
// Null when the task heap is full (nothing counted).
task_header* wave_start(const wave_setup& setup);
void wave_update(task_header* task);

// Frames between spawns after the first, by typing level (90, 70, 50 or 30).
s32 wave_interval_for_level(s32 level);
