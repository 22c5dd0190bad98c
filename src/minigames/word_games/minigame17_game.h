// Mini game 17, falling words: a ten-stage shooting gallery for one player, or two side by side.
// Each stage has a falling phase (word targets drop down fifteen lanes; a landing costs a life;
// the phase ends at the stage's score threshold) and a formation phase (groups of flying word
// carriers cross the screen along fixed curves; every word of every group shot pays the stage's
// bonus). A three-minute final phase of falling targets follows the tenth stage. Event object
// type 0x7c, then the ranked result (one player) or a two-page comparison (two players).
#pragma once

#include "actor_record.h"
#include "minigame17_rules.h"
#include "ranked_result.h"
#include "word_entry.h"
#include "wq_types.h"

struct task_header;

constexpr u32 minigame17_area = 17;
constexpr s32 minigame17_lives = 10;
constexpr u32 minigame17_bonus_lane = 15;
constexpr u32 minigame17_carriers_max = 16;   // (m + 1) x n: 8 for one player, 8 for two

enum : s16 {
    minigame17_start = 0,
    minigame17_stage_start = 1,
    minigame17_falling = 2,
    minigame17_clearing = 3,
    minigame17_formation_title = 4,
    minigame17_group_start = 5,
    minigame17_flight = 6,
    minigame17_group_done = 7,
    minigame17_stage_result = 8,
    minigame17_final_start = 9,
    minigame17_final = 10,
    minigame17_final_done = 11,
    minigame17_finish = 12,
    minigame17_end = 13,
};

// The score block: 10 words, per player.
struct minigame17_scores {
    s32 formation[2];
    s32 hits[2];
    s32 stage_totals[2];
    s32 bonus[2];
    s32 flash[2];   // -1 none, else 0..4
};
static_assert(sizeof(minigame17_scores) == 40);

struct minigame17_game {
    actor* controller;                 // while the game runs (the global the score hooks read)
    s16 state;
    s16 last_state;
    s32 frame;
    s32 state_timer;
    s32 phase_timer;
    s32 mode;                          // 0 one player, 1 two
    s32 stage;
    u32 replace_cues;
    f32 fall_speed;
    s32 group;
    s32 pattern;
    s32 group_start[2];
    u32 perfect_cued;
    word_entry* words;                 // the copied word list (task heap), each text its own copy
    s32 word_len;
    minigame17_scores* scores;         // task heap, freed by the result
    actor_ref lanes[16];               // 15 falling lanes and the bonus target's
    actor_ref carriers[minigame17_carriers_max];
    s32 carrier_count;
    s32 life_bonus[2];                 // state 11's 500 a life (not added to any total)
    s32 result_total;                  // the one-player result's total
    ranked_result result;              // and its ranked book
};
extern minigame17_game g_minigame17;

void minigame17_create(task_header* task);        // 0x7c
void minigame17_main_step(task_header* task);
void minigame17_result_step(task_header* task);   // two players
void minigame17_solo_result_step(task_header* task);
// The after-state: the result step the game's mode asks for.
void minigame17_after_step(task_header* task);

// A player's game total: record score + stage totals + bonus-target points.
s32 minigame17_total(u32 player);
// The player record's score (the points of every kind).
s32 minigame17_record_score(u32 player);
// The score block and the copied list freed and the global cleared (the results' teardown).
void minigame17_release();
// The same after the task heap was dropped: the blocks are forgotten, not freed.
void minigame17_forget_blocks();
extern const u32 minigame17_grade_thresholds[5];
