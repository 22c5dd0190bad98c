// The stage-clear tally screens: each player's stage counted in row by row, the marks revealed,
// the totals with their percentile (and in the task form the deviation), the extra lives and
// the win marks, then a name for the stage's score list when a lone player's total ranks.
// Two forms share one state machine: the static tally that a controller steps each frame
// (tally_begin, tally_step until it answers 10, tally_end), and the tally task that the end of
// a story stage starts (tally_task_create), which ends itself.
#pragma once

#include "frontend_services.h"
#include "task_tree.h"
#include "wq_types.h"

constexpr u32 tally_picture_group = 444;
constexpr u32 tally_music_cue = 0x10000003;
constexpr u32 tally_stop_cue = 0x80000000;
constexpr u32 tally_panel = 3;
constexpr u32 tally_name_entry_variant = 13;
constexpr u32 tally_skip_keys = 0x80008 | 0x20002;   // Enter or Esc of either player
constexpr u32 tally_fade_frames = 50;                // 0.02 a frame
constexpr s32 tally_rows_wait_one = 30;              // after the last row, before the reveal
constexpr s32 tally_rows_wait_two = 130;
constexpr u32 tally_done_state = 10;

enum : u8 {
    tally_form_static = 0,
    tally_form_task = 1,
};

struct tally_state {
    u8 state;
    u8 step;              // the phase inside states 2 and 3
    u8 players;           // 0 or 1 alone, 2 both
    u8 rows_done;         // rows shown, 0..9
    s32 counter;          // frames: the wait of the current step
    s32 reveal;           // reveal steps done in the current strip
    s32 row_delays[9];
    u32 fade_frames;      // the fade is fade_frames / 50
    u8 form;
    u8 show_stage_number;
    u8 second_reveal;     // the second player's marks shown
    u8 totals_shown;
    u8 percentile_shown;
    u8 deviation_shown;
    u8 life_marks;        // bit p: player p's extra-life mark
    u8 win_shown;
    u8 win_first;         // 1: player 1 scored higher
    u8 win_second;        // 1: player 0 scored higher
    u8 rows_wait_armed;   // the rows were done before this frame: a skip key may end the wait
    u8 reserved;
    s32 rows_wait;        // frames since the last row
};

extern u16 g_tally_shown_totals[2];     // the running sum of the rows shown
extern rank_entry g_tally_rank_record;  // the lone player's total and the name entered for it
extern s32 g_tally_rank_row;            // its row in the stage's score list

// The static tally. The caller's tally-state word (may be null) is cleared by tally_begin and
// takes the state after each tally_step.
void tally_begin(s32* tally_state_word);
s32 tally_step(s32* tally_state_word);
void tally_end();
const tally_state& tally_static_state();

// The task form; null when the task heap has no room.
task_header* tally_task_create();
void tally_task_update(task_header* task);

f32 tally_fade(const tally_state& s);
