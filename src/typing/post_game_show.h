// The screens after a run: the evaluation of each player's run (stage-play state 11) and its
// show on result panels (state 12), with the best-players name entry of a lone player of the
// story mode, ending in the score name entry (state 13) or the game-over scene.
#pragma once

#include "wq_types.h"

constexpr u32 post_game_transition_frames = 60;
constexpr u32 post_game_hold_frames = 600;
constexpr u32 post_game_hold_keys = 0x000E000Eu;   // pad bits 0x2, 0x4 and 0x8 of either player
constexpr u32 post_game_cue_first = 0x36A9;        // the first transition
constexpr u32 post_game_cue_last = 0x236A9;        // the transition out of phase 2
constexpr u32 post_game_cue_other = 0x136A9;
constexpr u32 post_game_cue_leave = 0x336A9;
constexpr u32 post_game_name_variant = 11;         // the name-entry panel's prompt
constexpr u32 post_game_background_panel = 3;

// Entry states: none, entering, finishing (2..5), and entered (kept until the save).
constexpr s32 post_game_entry_none = 0;
constexpr s32 post_game_entry_typing = 1;
constexpr s32 post_game_entry_done = -1;

struct post_game_show_state {
    u32 counter;       // frames of the running transition, 0..60
    u32 hold;          // frames the panels stay before the next transition
    u32 phase;         // 0..4
    u32 step;          // the panels' page step
    s32 entry_state;
    s32 entry_row;     // the best-players row the name goes to; -1 none
};
extern post_game_show_state g_post_game_show;

void rank_post_game_evaluate();   // stage-play state 11: evaluates, then runs state 12 at once
void rank_post_game_show();       // stage-play state 12, every frame
