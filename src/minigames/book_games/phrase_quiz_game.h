// Phrase quiz survival (game id 15): the area's enemies carry phrases, one word of each marked
// to type; the player survives on a few lives until the stage's goal ends the round. The game
// object sets up the lives and the gauge, keeps the phrases on which lives were lost, grades a
// cleared round by its time, ranks it, and reviews the missed phrases with their meanings in
// the results book.
#pragma once

#include "phrase_quiz_rules.h"
#include "results_book.h"
#include "wq_types.h"

struct task_header;

// The phrase on show, laid out by the word targets that carry it (question id -1: none).
extern quiz_phrase g_quiz_phrase;

struct phrase_quiz_game {
    s32 state;               // 0 start, 1 play, 2 ending
    phrase_quiz_state quiz;
    s32 result_frames;
    s32 result_time;
    s32 grade;
    s32 rank_position;
    u16 model_counter;       // glyph model slots used, wrapping
    u16 caption_models[phrase_history_size][phrase_words_max][64];
    u16 meaning_models[phrase_history_size][2][34];
    u8 recorded;
    results_book book;
    u32 serial;
    task_header* task;       // the game's object, checked by its serial
};
extern phrase_quiz_game g_phrase_quiz_game;

void minigame15_main_step(task_header* task);
void minigame15_result_step(task_header* task);
