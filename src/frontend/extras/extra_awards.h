// The collected extras: five per story stage 0..5, earned by how the stage was cleared (cleared
// at all, a high stage tally, 95 % accuracy, enough awards, no continue), kept as one byte per
// stage in the user data (bit i is extra i) and saved with it. Every fifth extra collected sets
// a bonus bit in the progress flags.
#pragma once

#include "wq_types.h"

constexpr u32 extra_stage_count = 6;
constexpr u32 extra_items_per_stage = 5;
constexpr u32 extra_user_data_offset = 0x2B;   // six bytes, stage 0 first
constexpr u32 extra_milestone_count = 6;       // 5, 10, ..., 30 collected

struct extra_threshold {
    u16 tally;      // item 1: the stage's tally value at least this
    u8 accuracy;    // item 2: accuracy in percent at least this
    u8 awards;      // item 3: awards of kinds 1 and 2 together at least this
};
extern const extra_threshold extra_thresholds[extra_stage_count];
// Progress-flag bit of milestone 1..6 (index 0 unused).
extern const u32 extra_milestone_bits[extra_milestone_count + 1];

// The state of one tally.
extern u8 g_extra_new_mask;        // items of the stage awarded in this tally
extern s32 g_extra_new_count;
extern u8 g_extra_milestone;       // 1..6 when this tally reached a milestone, else 0
extern u32 g_extra_tally_done;

// A stage outside 0..5 or an item outside 0..4 is never collected and cannot be set.
u32 extra_is_collected(u32 stage, u32 item);
u8 extra_bits_of_stage(u32 stage);
void extra_set_collected(u32 item, u32 stage, u32 set);
u32 extra_count_collected();   // 0..30

// Awards the items of stage s the acting player has newly earned; returns how many. Game mode
// 11 and a stage outside 0..5 award nothing.
s32 extra_award_stage(u32 stage);

// Step 1..3 of the award state: awards the stage of g_run_stage_count and, when a multiple of
// five was passed, sets the milestone and its progress bits. Returns the new count.
s32 extra_award_run_stage();

// Stage play goes on: the ending after the sixth stage of the run, else the next stage.
void extra_leave_state();
