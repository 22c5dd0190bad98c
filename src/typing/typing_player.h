// What the typing engine knows of each typist outside the matcher: the word target the player
// is locked on, a word of requests and state flags through which the game, the demos and the
// computer opponents drive a player, the run of words without a miss, and the key step that
// turns the player's key of the frame into a character for the matcher. Also the demo
// autoplay, the one-word auto-shot task, the typing-level hold, the miss alert of special
// enemies and the count of finished words.
#pragma once

#include "typing_matcher.h"
#include "wq_types.h"

struct actor;

// Request and state flags of a typist.
enum : u32 {
    typing_flag_release = 0x02,       // drop the locked target, as Escape does
    typing_flag_autolock = 0x04,      // lock the next target that can be locked with its first key
    typing_flag_autokey = 0x08,       // type the expected key once
    typing_flag_input_off = 0x20,     // the player's keys are not judged
    typing_flag_whole_word = 0x40,    // an auto-key finishes the word; in demo play it may share a lock
    typing_flag_force_miss = 0x80,    // the next key step is a miss
    typing_flag_lock_index = 0x100,   // lock the entry of g_typing_lock_request
};

// Key-step modes.
enum : s32 {
    typing_step_normal = -1,
    typing_step_none = 0,
    typing_step_expected = 1,         // the expected character, whatever the key
    typing_step_any_key = 2,          // a key with a character types the expected one
};

constexpr u8 key_code_pause = 0x48;
constexpr u8 key_code_ime_a = 0x90;   // keys whose miss counts as nothing
constexpr u8 key_code_ime_b = 0x91;
constexpr s32 typing_combo_max = 999;
constexpr u32 word_history_max = 128;
constexpr u8 typing_autoplay_limit = 60;   // frames without a lock before the autoplay gives up
constexpr u32 user_data_spelling_prefs = 0x5E8;   // player 0's preferences, 303 u16

extern s32 g_target_player_lock[2];   // entry of g_target_table, -1 none
extern u32 g_typing_player_flags[2];
extern s32 g_typing_combo[2];
extern s32 g_typing_lock_request;     // the entry for typing_flag_lock_index, -1 none
extern s32 g_target_miss_player;      // who mistyped on a striking enemy, -1 none
extern u8 g_typing_autoplay_frames;   // shared by both players
extern s32 g_typing_level_saved;      // -1 none
extern u32 g_word_history_count;

// Locks.
void target_set_player_lock(s32 entry, u32 player);   // -1 unlocks
s32 target_get_player_lock(u32 player);                // -1 for none and for other players
void target_clear_player_locks();

// Flags and counters. Players other than 0 and 1 are ignored and read as 0.
void typing_player_set_enabled(u32 player, u32 enabled);
void typing_player_set_enabled_pair(u32 player, u32 enabled, u32 force_off);
u32 typing_player_input_off(u32 player);               // the input-off bit
void typing_player_request_autolock(u32 player);
void typing_player_request_release(u32 player);
void typing_player_request_autokey(u32 player);
void typing_player_force_miss(u32 player);
void typing_player_request_lock_index(u32 player, s32 entry);
void typing_player_flags_clear(u32 player);
s32 typing_player_combo(u32 player);
void typing_player_combo_reset(u32 player);
void word_history_reset();
void word_history_push(u32 player);                   // stops at 128
u32 word_history_count();

// Key steps: the player's key of the frame to the matcher. Result bits of the matcher.
u8 typing_player_key_step(typing_context* context, u32 player, s32 mode);
u8 typing_player_key_step_kana(typing_context* context, u32 player, s32 mode);
u8 typing_expected_char(typing_context* context);     // the next character of the attached word, 0 none

// Set-up.
void typing_player_init(u32 player);
void typing_player_reset(u32 player);
void typing_players_unlock_all();
void typing_spelling_prefs_save();

// Assists.
u32 typing_player_autoplay_step(u32 player);          // 1 when the autoplay gives up
void typing_player_autoplay_stop(u32 player);
void typing_player_auto_shot(u32 player);

// Level hold and miss alert.
void typing_level_override(u32 mode);                 // 1 save, 0 restore, other modes forget
void target_miss_alert(actor* enemy, u32 player);
void hud_draw_forced_target_marker();
