// The mini-game mode on stage 16: the hub menu (object type 0x73 with parameter 0) and the
// controller that every mini game runs under (type 0x73 with another parameter, or a game
// object's constructor): the start countdown, the hand-over to the game's main state, the waits
// after the play and the game's after-state, then back to the hub in area 0.
//
// One hub or one controller lives at a time, so the controller's counters are one global
// record; the actor's own timer and state words carry the play clock and the games' states.
#pragma once

#include "minigame_hub_rules.h"
#include "wq_types.h"

struct actor;
struct player_record;
struct task_header;

constexpr u32 minigame_stage = 16;
constexpr u32 minigame_countdown_frames = 160;
constexpr s32 minigame_timer_cap = 215999;
// The type data of the hub's and the games' spawn records: the continuation's event address
// (u32) and section (u16), padded to a word.
constexpr u32 minigame_spawn_data_bytes = 8;

// Event flags of the round (g_event_flags).
enum : u32 {
    minigame_flag_setup = 0xF0,      // raised by the controller's set-up
    minigame_flag_started = 0xF1,    // the countdown has ended
    minigame_flag_quit = 0xF2,       // the play is over (timed games, the quit path)
    minigame_flag_ended = 0xF4,      // the end wait has passed
    minigame_flag_may_go_on = 0xF5,  // raised by the area's ending script
    minigame_flag_back = 0xF6,       // the mode returns to the hub
};

// The controller's counters (the words of the controller's record that the games share).
struct minigame_controller {
    s32 end_timer;
    s32 end_phase;
    s32 play_frames;          // the play clock kept by minigame_round_end
    s32 round_copies[2];      // g_round_counters[0] and [1] kept by minigame_round_end
    s32 tally_state;
    s32 selection;            // game 17's form
    u32 continuation;         // the event address the script resumes at after the play
    s16 continuation_section;
    u8 has_continuation;
};
extern minigame_controller g_minigame_controller;

extern u32 g_hud_display;   // the score panel is drawn

// Round words that the mini games and the stage's goal controllers share.
extern s32 g_round_outcome;           // -1 playing, 0 ended, 1 lost, 2 quit

// Hub state that outlives a visit.
extern s32 minigame_menu_last;        // the list position started last
extern s32 minigame_return_index;     // the menu index the return request names
extern minigame_menu g_minigame_menu;

// Object type 0x73.
void minigame_hub_create(task_header* task);
// Object types 0x75, 0x76 and 0x7B (the passage game, the marathon, the phrase quiz): a
// controller with parameter 1, whose dispatch row runs the game's own steps.
void minigame_game_object_create(task_header* task);

// The controller.
void minigame_runner_setup(actor* controller);
// The controller record cleared and its continuation taken from the spawn data's first words (an
// event address and a section index), checked against the event tables; `what` names the mode
// in the trace when it does not resolve.
void minigame_controller_read_continuation(const actor* controller, const char* what);
void minigame_runner_countdown_step(task_header* task);
void minigame_runner_end_step(task_header* task);
void minigame_runner_after_step(task_header* task);
void minigame_round_end(actor* controller);
void minigame_quit_begin(actor* controller);
void minigame_calm_targets(actor* controller);
void minigame_sound_archive_release();
void minigame_hub_leave_task();
// A game's round over: the hub's flag raised, the game's sound bank released, stage play
// restarting at area 0, the controller's channels freed (a null controller has none), and the
// leave task, which saves when saving is on and ends the running task.
void minigame_back_to_hub(actor* controller);

// Shared with the goal controller and the courses.
void stage_round_flags_clear();
void stage_reset_player_records();
void stage_level_from_ratio(u32 total, u32 done);
player_record* minigame_result_record();

// The timed games 19..27 (minigame_timed.cpp).
void minigame_timed_game_step(task_header* task);
void minigame_timed_tally_begin(task_header* task);
void minigame_timed_tally_step(task_header* task);
void minigame_timed_popups_clear();
// The remaining-time digits as minutes, seconds and hundredths, and the cue the value sounds
// (0 none): what minigame_draw_hud_value shows for kind 7.
struct minigame_clock {
    u32 minutes, seconds, hundredths, cue;
};
minigame_clock minigame_clock_of(s32 frames);
// A time as mm:ss:cc from frames (59:59:99 from 215999 on): its digits 24 apart in pairs 72
// apart from x, the colon and the point between; the HUD's flags. The one clock of the mini
// games', drills' and courses' HUDs and result screens.
void minigame_draw_clock(s32 frames, f32 x, f32 y, f32 depth, f32 alpha = 1.0f);
void minigame_draw_hud_value(u32 kind, s32 value);
void minigame_draw_score_digits(s32 digits, f32 x, f32 y, s32 value);
// The players' score panels (30 lower in game 27): player 1's when the active player is 0 or
// 2, player 2's when it is 1 or 2.
void minigame_draw_score_panel();

// Game 27's popups.
struct minigame_popup {
    u32 state;      // 0 idle, 1 shown, 2 applying
    f32 alpha;
    u32 frames;
    u32 seconds;    // still to apply
    u32 picture;
};
extern minigame_popup g_minigame_popups[2];   // 0 penalty, 1 bonus
void minigame_time_penalty_popup(actor* controller);
void minigame_time_bonus_popup(actor* controller);
