// Mini game 9, the word chain duel: two players, or one against the computer, take turns at
// shooting the zombies whose words form the chain, in chain order, and then one more, whose
// word joins the chain. A wrong zombie or a shot too late loses the turn, and the zombies go
// for the side that failed until its one life is gone. Event object type 0x78.
#pragma once

#include "minigame9_rules.h"
#include "wq_types.h"

struct actor;
struct task_header;

struct minigame9_game {
    actor* controller;          // while the game runs
    s32 n;                      // zombies less one, 0..4
    s32 skill;                  // the computer's, 0..2
    u32 computer;               // 1: player 2 is the computer
    s32 side;                   // the side to play: 0 player 1, 1 player 2 or the computer
    minigame9_chain chain;
    s32 frame;
    s32 time_limit;             // frames allowed between two shots
    s32 shot_timer;             // frames since the turn started or since the last shot
    s32 turn_clock;             // frames since the turn started
    u32 computer_success;       // the computer repeats the whole chain this turn
    s32 computer_pick;          // the zombie it adds, in slot order of the owned zombies
    u32 full_mark;              // a chain reached its last place
    s32 banner_picture;
    s32 banner_phase;           // 0 coming in, 1 held in the turn start, 2 held for 30 frames, 3 leaving
    s32 banner_hold;
    f32 banner_pos[3];
    s32 banner_word;            // entry the banner shows, -1 none
    f32 trail_control[16];      // the success trail's curve: from the shot zombie to the banner
    s32 hits[2][minigame9_slots];
    u16 correct[2];             // correct shots of the side's last turn
    s32 turn_time[2];
    s32 word_rows[5];           // result: the entry of each word row, -1 none
    s32 row_hits[2][5];
    s32 average[2];             // result: hundredths of a second between shots
    s32 row_glyphs[5][16];      // result: each word row's glyph models, 0 ending a row
};
extern minigame9_game g_minigame9;

void minigame9_create(task_header* task);
void minigame9_main_step(task_header* task);
void minigame9_result_step(task_header* task);
void minigame9_shot(actor* zombie);
// The chain and the controller left behind when the task heap was dropped: forgotten, not freed.
void minigame9_forget_blocks();
// The failed-turn rule of the zombies' focus: 1 when the zombie is not the one due.
u32 minigame9_zombie_is_wrong(actor* zombie);
// The glyph models of the result's word row (0..4), 0 ending it; null past the rows.
const s32* minigame9_result_row_glyphs(s32 row);
// The counter a side's place shows on the result page.
s32 minigame9_shown_counter(s32 side);
