// The drill mode on stage 7: the drill object (type 0x6d) is the drill menu in area 0 (spawn
// parameter 0), a ring of drills from which the player starts one or opens the drill rankings,
// and in a drill's area (parameter 1) the drill's controller: intro, countdown, the play under
// the area's rules (drill_tables.h), grading, the after-wait, the ranking with a name, the
// result screen and the offer of a practice run on the player's weakest keys.
//
// One menu or one controller lives at a time, so their words are one global record. The
// controller's type data is the continuation of the mini games' controllers (minigame_hub.h):
// where the area's script resumes when the play is over; its ending raises flag 0xF5.
#pragma once

#include "kana_input_line.h"
#include "minigame_hub_rules.h"
#include "wq_types.h"

struct actor;
struct rank_record;
struct task_header;

constexpr u32 drill_object_type = 0x6d;
constexpr u32 drill_countdown_frames = 160;
constexpr u32 drill_name_chars = 5;

enum : u32 {
    drill_entry_none = 0,
    drill_entry_typing = 1,
    drill_entry_confirm_store = 2,   // the confirmation with its first choice marked
    drill_entry_confirm_retype = 3,
};

struct drill_mode_state {
    // The menu (kept across visits).
    s32 selection;            // ring position
    s32 level_word;           // the selected drill's level, 0..4
    s32 lead_in;
    s32 shown_selection;
    minigame_menu ring;       // the hub's ring, with the drill ids as its indices
    // Weak-key practice: the area being repeated, or 0, and its keys.
    u32 weak_key_area;
    char weak_keys[6];
    // The controller.
    s32 drill;                // drill id being played
    s32 play_frames;
    s32 value;                // measured value
    s32 rank;                 // 0..4, or 5 not ranked
    s32 grade;
    s32 phase;                // the after-wait's phase; area 3's progress phase while playing
    s32 work;                 // area 3: the enemy count remembered; area 23: the defeats seen
    s32 end_timer;
    u32 result_step;          // frames of the result screen
    u32 entry;                // drill_entry_*
    u32 charset;
    u32 follow_choice;        // 0 practice, 1 menu
    s32 follow_timer;
    u32 follow_state;         // 0 password, 1 question, 2 practice chosen
    u32 password_due;
};
extern drill_mode_state g_drill;

void drill_object_create(task_header* task);
// The bookkeeping of a drill's start: the stage flags, counters and the active player's record.
void drill_stage_start();
// The drill HUD's values by kind (0 a time from frames, 1 and 2 counts, 4 a count left, 6 the
// seconds left with their cues); nothing while the HUD is off.
void minigame_draw_result_value(u32 kind, s32 value);
void minigame_draw_time_value(s32 frames);
// The drill's ranking record (the rankings area of the user data), null outside 0..13.
rank_record* drill_rank_record(s32 drill);
// The ranking step's bookkeeping beside the row: the grade history moves down and takes the
// grade, the play count rises to at most 99. Returns the row taken or 5.
s32 drill_rank_play(rank_record& record, u32 area, s32 outcome, s32 value, s32 grade);

// The active player's stray shot (a missed key), taken once: cleared, the locked target flashed for 16
// frames and returned; null without a shot or a locked target.
actor* menu_take_shot_target();
// The markers over the targets that menu_take_shot_target took, shown for 16 frames and
// blinking every 4; `lift` raises them further (area 15's targets stand higher).
void shot_markers_draw(f32 lift);
void shot_markers_clear();
// Areas 11, 13 and 15 forbid shooting a locked target: the shot switches its word off and
// releases it (area 11 also marks the actor). 1 when a shot took a target.
u32 drill_take_shot(u32 area);
// Area 17 marks every living word actor's class (0x8800) and its target (0x400); area 21 the
// class only (0x4000).
void drill_set_target_flags(u32 area);

// Area 21's walkers (state 14): the seconds of the walk over the field with the word held
// untypeable, then a fading "go". The look by the walk's frames left (180..1) and by the frames
// left of the "go" (60..1); picture 0 draws nothing.
struct drill_countdown_look {
    u32 picture;
    f32 alpha;
    u32 cue;
};
drill_countdown_look drill_countdown_at(s32 timer);
drill_countdown_look drill_countdown_go(s32 frames_left);
void drill_draw_countdowns();
void drill_countdowns_clear();

// States of the controller, in order (tests step them).
void drill_intro_step(task_header* task);
void drill_countdown_step(task_header* task);
void drill_play_step(task_header* task);
void drill_grade_step(task_header* task);
void drill_after_step(task_header* task);
void drill_result_step(task_header* task);
void drill_followup_step(task_header* task);
void drill_menu_step(task_header* task);
