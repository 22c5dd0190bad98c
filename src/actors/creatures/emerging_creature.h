// The creature that bursts from a zombie of kind 10 when its body is hit: it springs from the
// zombie's body at the screen (to the left for player 0, the right for player 1 in a
// two-player game), hovers in front of the camera for 30 frames and then hits its player;
// typing its word in time shoots it down. It moves in view space once it has left the zombie.
#pragma once

#include "actor_record.h"
#include "wq_types.h"

constexpr u32 emerge_first_model = 9305;   // a 40-model flipbook
constexpr u32 emerge_model_count = 40;
constexpr u32 emerge_word_class = 0x30000018;
constexpr u32 emerge_burst_cue = 0x3a16a9;
constexpr u32 emerge_shot_cue = 0x3b16a9;
constexpr s32 emerge_hover_frames = 30;

enum : s16 { emerge_bursting = 0, emerge_flying = 3, emerge_falling = 4, emerge_shot_down = 6 };

// The creature's record: the actor and its own work.
struct emerge_creature {
    actor body;
    actor_ref source;          // the zombie it bursts from: checked, it may end first
    s32 fly_done;              // 0 while flying at the screen; then frames hovering plus one
    f32 fly_t;                 // progress of the flight, 0 to above 0.9
    f32 fly_dt;                // its step: 0.08, times 0.925 a frame, at least 0.005
    f32 fly_start[3];          // view space
    f32 fly_offset_x, fly_offset_z;
    f32 fly_start_distance;    // length of the start's (x, z)
    f32 prev_pos[3];
    s32 spin;                  // pitch change a frame while falling
};

// Called by the common zombie when its body bursts (the zombie itself); traced and nothing
// made when the task heap is full.
void emerge_spawn(actor* zombie);
void emerge_start(task_header* task);
void emerge_update(task_header* task);
