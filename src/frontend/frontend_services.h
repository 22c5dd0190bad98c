// What other subsystems call and read of the front end through one header.
#pragma once

#include "menu_panels.h"     // background panels, tiled background, window frames
#include "password_board.h"   // awarded passwords
#include "password_unlocks.h"   // g_password_word_flag, password_extras_entered
#include "sprite_movers.h"   // sprite_spawn_mover
#include "text_grid.h"       // glyph models and the text grid
#include "wq_types.h"

extern s8 g_lesson_mode;   // the keyboard tutorial's lesson 0..3 (tutorial_state.cpp)
extern u32 g_pair_start_flags[2];  // the mode select's shared start: both set, either player's confirm bits count
extern u16 g_menu_start_armed;     // the mode select confirmed a play entry this frame: a start may take a credit
extern u16 g_mode_select_last_code;   // the mode select's last entry; the title clears it

void course_record_word_stats(s32 speed, s32 word_value);   // course area 1: the word in its speed class

// Scenes of the front end.
struct task_header;
void title_scene_step();         // scene 3 (title_scene.h)
void menu_mode_select_step();    // scene 4
void rank_scene8_step();         // scene 8
void timeline_scene_step();      // scene 9
void options_scene_step();       // scene 12
void password_scene_step();      // scene 16
void rank_scene_step();          // scene 17


// Stage-play states 17 and 18: the collected extras.
void extra_stage_state_award();
void extra_stage_state_show();

// The lessons' timed panel that event opcode 105 opens (message_panel_control.h holds the words
// the two share): its task's work area, which the opener fills, and the task's update.
struct event_message_panel_work {
    u32 phase;
    u32 hit_phase;
    f32 alpha;
    f32 hit_alpha;
    s32 countdown;       // frames left
    s32 hold;
    s32 hit_timer;
    s32 hit_seconds;
    u32 last_message;
    u32 time_up;
};
void event_message_panel_update(task_header* task);

// Rankings and recorded players, as the tally and the evaluation call them.
extern u32 g_message_panel_done;   // the lessons' message panel has shown its message
u32 rank_table_checksum(const u8* buffer, s32 length);   // sum of byte x index, bit 0 set when any byte is not 0;
                                                         // 0 for a null buffer or a length below 1
void rank_save_user_data();                              // saves the user data when saving is on
void clone_record_match_result(u32 result);              // 0 player 0 higher, 1 player 1 higher, 2 equal
u32 clone_record_stage();                                // the stage's typing into today's clone file: 1 written
void clone_ai_state_reset();                             // the recorded players' typing states zeroed

// Ranking tables of the system data: keep 0 zeroes the six ranking blocks; mode 0 resets the
// three ranking tables to their defaults, mode 1 resets each table whose rows fail their
// stored checksums.
void rank_tables_clear(u32 keep);
void rank_tables_validate(u32 mode);
// A new save's lists: default rows in the chapter, VS Boss and course lists; the drill and
// mini-game records empty.
void rank_lists_set_defaults();
// On load: default rows an older save kept that today's defaults replace, where nobody has
// entered a row (course 2's rows before they were times; the drill and mini-game records'
// rows, which now start empty); the plays and history are kept.
void rank_lists_renew_old_defaults();

// A row of the rankings' short lists: a value and five two-byte characters with a terminator;
// a first name byte of 0 is a row without a name.
struct rank_entry {
    s32 value;
    char name[12];
};
static_assert(sizeof(rank_entry) == 16);

// Kind 4 is the best-players list (8 rows of 72 bytes, keyed by the i32 at byte 20 of a row;
// the list argument is ignored); kind 5 the stage score lists 0..4 (10 `rank_entry` rows each,
// keyed by the value). Rows are in descending order and an equal value ranks below the rows
// already there.
constexpr s32 rank_kind_players = 4;
constexpr s32 rank_kind_stage_lists = 5;
constexpr u32 rank_players_offset = 0x17D0;        // in the user data
constexpr u32 rank_players_rows = 8;
constexpr u32 rank_player_row_size = 72;
constexpr u32 rank_player_key_offset = 20;
constexpr u32 rank_stage_lists_offset = 0x1A10;    // right after the best-players list
constexpr u32 rank_stage_list_count = 5;
constexpr u32 rank_stage_list_rows = 10;
static_assert(rank_players_offset + rank_players_rows * rank_player_row_size == rank_stage_lists_offset);

// The row where the record enters, or -1 when it does not enter, for a kind other than 4 and 5,
// a null record or a stage list outside 0..4.
s32 rank_find_insert_pos(s32 kind, u32 list, const void* record);
// Puts the record in at the row, moving the rows below down by one and dropping the last;
// nothing for a bad kind, list or row or a null record.
void rank_insert(s32 kind, u32 list, u32 row, const void* record);
// Keeps player 0's spelling preferences in the user data, then saves it when saving is on.
void rank_commit_save();


// The ranking screens as the post-game show and the score name entry use them. The result
// panels take the 72-byte evaluation row (rank_evaluation.h). `rank_screen_entry` picks the
// score table scene 8 shows: 2, 3 or 9.
struct player_evaluation;
extern u32 rank_screen_entry;
void rank_screen_load(u32 state, u32 with_common);      // the pictures of a ranking screen state
void rank_screen_release(u32 state, u32 with_common);
// One player's result panel; rank -1 when the result did not enter the best-players list.
void rank_panel_draw_player(f32 position, s32 flags, s32 selection, const player_evaluation* row, s32 rank);
// Two players' panels side by side, drawn only when both rows are given.
void rank_panel_draw_pair(f32 position, s32 page, s32 flags, const player_evaluation* a, const player_evaluation* b,
                          s32 list_choice);

// Event opcode 114: one timed picture (or the hand model) of the keyboard tutorial from its
// record (tutorial_display.cpp).
struct tutorial_letter_record;
void tutorial_letter_spawn(const tutorial_letter_record* record);
