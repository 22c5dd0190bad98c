// The buzz-in answer of the quiz games 1 and 11: each player claims the turn with Enter, types
// the answer on a kana line (romaji turned into kana, or JIS kana keys) and submits it with
// Enter; a right answer ends the question, a wrong one locks the player out for 300 frames, Esc
// gives the turn back. The computer player (always player 1) types its answer key by key with
// planned wrong letters. One quiz runs at a time, so its state is one record.
#pragma once

#include "kana_input_line.h"
#include "typing_matcher.h"
#include "wq_types.h"

constexpr u32 quiz_glyph_count = 64;
constexpr u32 quiz_answer_max = 8;
constexpr u16 quiz_lock_frames = 300;
constexpr u8 quiz_modifier_shift = 2;
constexpr u8 quiz_no_key = 255;
constexpr u32 quiz_accepted_size = 128;

enum : u32 {
    quiz_idle = 0,
    quiz_answering = 1,
    quiz_locked = 2,
    quiz_right = 3,
};

struct quiz_player {
    u32 state;
    kana_input_line line;
    u16 lock_counter;                 // frames since the last Enter while answering; only >= 300 matters
    u16 glyphs[quiz_glyph_count];     // model ids of the typed answer, ended by 0
    u16 right_answers;                // for the whole match
};

struct quiz_computer {
    u8 on;
    s32 key_timer;                    // frames since its last key
    s32 key_interval;
    u32 typed;                        // characters of its prompt typed
    u32 wrong_left;                   // planned wrong letters still to come
    u32 answer;                       // which accepted answer it types
    typing_prompt prompt;             // its text is what it types
};

// What the running game supplies, and what the step records.
struct quiz_state {
    quiz_player players[2];
    quiz_computer com;
    char accepted[quiz_answer_max][quiz_accepted_size];   // full-width Shift-JIS, tried in order
    u32 accepted_count;
    s32 length_limit;                 // characters of the answer line
    s32 glyph_base;                   // model id of player 0's first typed character
    u8 releases_target_lock;          // game 1: Enter while idle also frees the player's target lock
    s32 matched_index;                // the accepted answer matched last
    s32 answered_by;                  // the player who answered right last, -1 none
};
extern quiz_state g_quiz;

// The players' lines, counters and glyphs to their start (the game's own numbers stay).
void quiz_players_reset();
// A player's answer state with its shooting input: idle turns input back on, others off.
void quiz_set_state(u32 player, u32 state);

u32 minigame_quiz_answer_step();                                   // 1 when a player answered right this frame
u32 minigame_quiz_match_answer(const char* accepted, const char* typed);
u8 minigame_quiz_char_to_key(u8 character, u8* modifiers);         // quiz_no_key when no key gives it
void minigame_quiz_answer_glyphs(u32 player);
void minigame_quiz_com_type_key();
// The full-width form that a typed one-byte character is compared and shown as.
const char* minigame_quiz_fullwidth(u8 character);
// The length limit of game 1: 10 characters, or 17 when an accepted answer is longer than 9.
s32 minigame_quiz_limit_for(const char (*accepted)[quiz_accepted_size], u32 count);
