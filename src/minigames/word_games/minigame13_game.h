// Mini game 13, the theme duel: a round shows a theme; the sides take turns at shooting a
// zombie whose word belongs to the theme and has not been shot in the round. A wrong word or
// a turn out of time loses the round; thirty words, or a stage without a valid word, end it
// undecided. A side wins the match with more round wins than the win option. Type 0x7a.
#pragma once

#include "minigame13_rules.h"
#include "wq_types.h"

struct actor;
struct task_header;

constexpr s32 minigame13_history_rows = 15;
constexpr s32 minigame13_history_glyphs = 6;   // characters of a history row at most
constexpr s32 minigame13_history_row_size = minigame13_history_glyphs + 1;   // and the 0 that ends it
constexpr u32 minigame13_theme_text_size = 129;   // 128 characters and the terminator
constexpr u32 minigame13_theme_glyphs = 64;

struct minigame13_game {
    actor* controller;
    s32 frame;
    s32 turn_timer;
    s32 trail_timer;
    u32 computer;
    s32 level;                  // 0..2
    s32 win_option;             // w: a side wins the match with more round wins than this
    s32 starting_side;
    s32 side;
    s32 round_result;           // 0 decided, 1 undecided
    s32 words_played;
    s32 rounds_played;
    s32 wins[2];
    s32 no_valid;
    f32 turn_limit;             // frames
    u32 perfect_round;
    u32 valid_pick;
    char* theme_text;           // owned
    s32 theme_glyphs[minigame13_theme_glyphs];   // its glyph models, 0 ending the row
    f32 theme_scroll[3];        // x, y, scale
    s32 history[2][minigame13_history_rows];   // entry of each shot word, -1 none
    s32 history_glyphs[2][minigame13_history_rows][minigame13_history_row_size];   // its glyph models, 0 ending a row
    minigame13_used used;       // owned bytes
    f32 trail_control[16];      // the flight's curve: four 4-float points, from the zombie to the history row
    u32 time_up_shown;          // the side's time-up parts (bit per part)
    f32 marker_y;
};
extern minigame13_game g_minigame13;

void minigame13_create(task_header* task);
void minigame13_main_step(task_header* task);
void minigame13_result_step(task_header* task);
void minigame13_shot(actor* zombie);
// The theme text, the used table and the controller left behind when the task heap was dropped:
// forgotten, not freed.
void minigame13_forget_blocks();
// Valid word zombies on the stage now.
s32 minigame13_valid_zombies();
