// Mini game 11, the card quiz (object type 0x79): the answer is cut into N x N pieces, one per
// card; the cards lie shuffled on the table, turn over one after another to show their piece
// and turn back, in an order that is scrambled at first and comes nearer the number order as
// the time runs out. Either player buzzes in and types the whole answer (minigame_quiz.h).
#pragma once

#include "minigame_quiz.h"
#include "wq_types.h"

struct actor;
struct task_header;

constexpr u32 minigame11_cards_max = 16;
constexpr u32 minigame11_questions_max = 9;
constexpr s32 minigame11_glyph_base = 7849;      // the typed answers
constexpr s32 minigame11_ring_base = 7721;       // the cards' and the answer's texts
constexpr s32 minigame11_ring_size = 128;
constexpr u32 minigame11_unlock_bit = 0x80;

enum : s32 {
    card_resting = 0,
    card_turning = 1,
    card_pausing = 4,
    card_opening = 6,    // the reveal
    card_closing = 7,
};

struct minigame11_card {
    typing_prompt prompt;
    char text[128];
    u16 reading[64];
    u16 glyphs[quiz_glyph_count];
    u16 kana_glyphs[quiz_glyph_count];
    s32 index, row, column;
    u16 angle;           // 0 the back with the number, 0x8000 the face with the piece
    s32 turn_state;
    s32 timer;
};

struct minigame11_flip {
    s32 speed, interval, swaps, pause, open_limit;
};
struct minigame11_com {
    s32 seen_frames, seen_percent, extra_wrong, key_interval;
};

struct minigame11_state {
    u32 state;                                   // 0..5 playing, 6..9 the result pages
    s32 q, count, n, level;
    s32 time_limit, remaining;
    s32 answer_ms[2][minigame11_questions_max];  // -1 until answered
    s32 cursor;
    s32 order[minigame11_cards_max];
    s32 seen[minigame11_cards_max];
    minigame11_card cards[minigame11_cards_max];
    char answer_text[129];
    u16 joined_reading[64];
    typing_prompt joined_prompt;
    u16 answer_glyphs[quiz_glyph_count];
    s32 ring;
    s32 frame_counter;
    f32 result_fade;
};
extern minigame11_state g_minigame11;

void minigame11_create(task_header* task);
void minigame11_countdown_hook(actor* a);
void minigame11_main_step(task_header* task);
void minigame11_result_step(task_header* task);

// The rules the states build on.
s32 minigame11_time_limit(s32 n, s32 level);
const minigame11_flip& minigame11_flip_params(s32 n, s32 level);
const minigame11_com& minigame11_com_params(s32 n, s32 level);
void minigame11_question_setup();                  // cards, shuffle, pieces, joined answer
void minigame11_cards_step(s32 timer, u32 state);  // one frame of the cards' turning
void minigame11_rebuild_order();                   // the flip order for the remaining time
void minigame11_com_turn();
