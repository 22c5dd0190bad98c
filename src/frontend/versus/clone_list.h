// The clone mode's list of recorded players: every clone file of the save folder that holds
// statistics for the current input method, with its skill grades, and the bookkeeping on it
// (date jumps, deletion, the match result written back into the file).
#pragma once

#include "player_clone.h"
#include "wq_types.h"

struct versus_work;

constexpr u32 clone_list_capacity = 1000;

// Grades 0..6: F, E, D, C, B, A, S.
enum clone_grade : u32 { clone_grade_f, clone_grade_e, clone_grade_d, clone_grade_c, clone_grade_b, clone_grade_a, clone_grade_s };

struct clone_list_entry {
    u32 valid;
    u32 overall_grade;
    u32 speed_grade;
    u32 unused[2];
    u32 reaction_grade;
    u32 accuracy_grade;
    u32 list_position;         // index among the valid entries
    u32 date_key;              // year x 10000 + month x 100 + day
    u32 record_number;         // the file's own number
    char file_name[clone_name_length + 1];   // the file's own name, whatever date its header holds:
                                             // deletion and the match result act on this file
    player_clone_header header;
    u8 statistics[clone_payload_size];
};

extern clone_list_entry g_clone_list[clone_list_capacity];
extern s32 g_clone_list_count;
extern s32 g_clone_selected;

// Statistics rows: seven u32 each, 48 rows per input method's block.
struct clone_stats_row {
    u32 frames;
    u32 keys;
    u32 attempts;
    u32 hits;
    u32 cleared;               // zeroed at every read
    u32 reaction_frames;
    u32 reactions;
};
constexpr u32 clone_block_rows = 48;
// Row r of an input method's block (0 romaji, 1 kana keys) of an entry's statistics; a row
// outside the block reads as zeroes and is never written.
clone_stats_row clone_stats_row_of(const u8* statistics, u32 input_method, u32 row);
void clone_stats_row_put(u8* statistics, u32 input_method, u32 row, const clone_stats_row& values);
// The input method the player types with: 1 kana keys, 0 romaji.
u32 clone_input_method();
// The row that keeps a story stage's own figures (stages 1 and 6 share one); 0, the totals
// row, for any other stage.
u32 clone_stage_row(u32 stage);

// The name of the entry's own file, or 0 when the save folder holds no such file any more.
u32 clone_entry_file_name(const clone_list_entry& e, char* name, u32 size);

// The list.
s32 clone_list_build();                    // the number of valid entries
void clone_list_jump_newest(versus_work& w);
void clone_list_jump_month(versus_work& w, u32 month);   // month 1..12 of the current year
// Starts the scroll from the selection toward the entry: never more than 10 steps.
void clone_list_scroll_to(versus_work& w, s32 target);
u32 clone_list_delete_selected(versus_work& w);   // 1 when the file was deleted
void clone_record_match_result(u32 result);               // 0 player 0 higher, 1 player 1 higher, 2 equal

// Grades of an entry by the totals row of its current input method's block.
u32 clone_grade_speed(const clone_list_entry& e);
u32 clone_grade_reflex(const clone_list_entry& e);
u32 clone_grade_accuracy(const clone_list_entry& e);
u32 clone_grade_overall(const clone_list_entry& e);
void clone_list_grade(clone_list_entry& e);

// The grade settings and the debug display the hidden INI sections set.
struct clone_grade_settings {
    f32 speed[7];              // F..S, frames per key
    f32 reflex[7];             // F..S, frames per target
    f32 accuracy[7];           // F..S, hundredths of a percent
    f32 magician_compensation_speed;
    f32 magician_compensation_reflex;
    f32 boss3_compensation_reflex;
};
extern clone_grade_settings g_clone_grade_settings;
extern s32 g_clone_debug_display;
void clone_debug_ini_read();
void clone_dummy_ini_make();
void clone_dummy_ini_make_1000();
