// The word target: the child task of an actor that carries a word. It hands out at most one
// new word a frame in the whole game, lets players lock on with the word's first key, passes a
// locked player's keys to the matcher, and keeps the word's panel beside the actor. A finished
// word waits for its grade; its target outlives the actor until the grade has cleared.
#pragma once

#include "typing_records.h"
#include "wq_types.h"

constexpr f32 target_panel_alpha_idle = 0.45f;
constexpr f32 target_panel_alpha_typed = 0.85f;   // in a frame in which a locked player typed on it
constexpr u32 target_release_cue = 0x3E16A9;
constexpr u8 key_code_escape_release = 0x29;
constexpr u32 target_assist_any_key = 0x400;      // g_stage_assist_flags: every key types the expected one

extern u32 g_target_onscreen_rule;     // while set, on-screen-only actors are active only on screen
extern u32 g_target_new_word_frame;    // the frame of the last new word
extern u32 g_target_word_done;         // raised when a key step finishes a word
// The round's word counts, cleared by the modes at each round start: words handed out, words
// finished, and words finished on actors that accept assists.
enum round_counter : u32 { round_words_shown, round_words_finished, round_words_finished_plain };
extern u32 g_round_counters[3];
extern u32 g_words_finished_flags;     // the low bytes of the finished words' flags
extern s32 g_typing_blocked_player;    // in the special modes this player's keys are ignored
extern u32 g_stage_assist_flags;       // the assist word of the stage flag block

void target_task_run(task_header* task);
void target_stage_setup();
u32 target_new_word(word_target* target);                  // 1 when the target got a word
u32 target_replace_word_for_key(actor* a, u8 key);         // 0 for an actor without a word target
void target_release_word(actor* a);
void target_release_all_words();
void target_set_onscreen_rule(u32 on);
u32 target_is_on_screen(const actor* a);
void target_set_panel_scale(actor* a, f32 factor);
word_target* target_create_from_deck();                    // a free-standing target; null without memory
// A free-standing target (a caption banner) made to show another target's word: its caption
// glyphs are made again. Nothing changes when the other has no word.
void target_banner_take_word(word_target* banner, const word_target* from);

word_target* target_of_actor(actor* a);                    // the word target an actor carries, or null
s32 target_actor_entry(const actor* a);                    // the actor's table entry, -1 none
u32 target_player_takes_part(u32 player);                  // playing (or the demo's typists)
