// Mini game 9's rules without a stage: the chain of entries that each side repeats and then
// extends, the time allowed between two shots, the computer's chance to repeat a chain, the
// zombies' distance bands, and what the result page shows. minigame9_game.cpp runs them.
#pragma once

#include "wq_types.h"

constexpr s32 minigame9_chain_capacity = 1000;
constexpr s32 minigame9_slots = 16;              // target slots the game follows
constexpr s32 minigame9_start_time_limit = 600;
constexpr s32 minigame9_least_time_limit = 180;
constexpr s32 minigame9_full_chain_shown = 999;

struct minigame9_chain {
    s32* words;      // minigame9_chain_capacity owner values (task heap), null before set-up
    s32 length;
    s32 position;    // chain words repeated this turn, 0..length
};

enum minigame9_shot_kind : u32 {
    minigame9_shot_new_word,     // the side's own word joined the chain: its turn succeeded
    minigame9_shot_chain_full,   // that word was the chain's last place: a new round
    minigame9_shot_in_order,     // the word that was due
    minigame9_shot_wrong,        // another word: the turn is lost
    minigame9_shot_ignored,      // no chain
};

// A shot zombie's owner value against the chain.
minigame9_shot_kind minigame9_chain_take(minigame9_chain& c, s32 owner);
// 1 when a zombie with this owner value is not the one due (the side is repeating the chain);
// 0 while the side adds its own word, or without a chain.
u32 minigame9_is_wrong(const minigame9_chain& c, s32 owner);
s32 minigame9_next_time_limit(s32 limit);
// The chance that the computer repeats a chain of this length; skill clamped to 0..2.
f32 minigame9_computer_chance(s32 length, s32 skill);
// Zombies less one (n, the option byte clamped to 0..4) and the word category it selects.
s32 minigame9_zombies_less_one(u8 option);
s32 minigame9_category(s32 n);
// A slot's behaviour value (7, 14, 15, 16 by slot mod 4) and the distance band of a zombie of
// that slot at distance d: 0 near, 1 middle, 2 far. A slot outside 0..15 gives band 2.
s32 minigame9_slot_behaviour(s32 slot);
s32 minigame9_range_of(s32 slot, f32 distance);
// The counter a side's place shows on the result page: its correct shots of the last turn, or
// 999 in the winner's place after a full chain.
s32 minigame9_counter_shown(s32 correct, u32 full_chain, u32 winner);
// The average time between shots in hundredths of a second from the side's turn frames and
// its award count (0 without awards).
s32 minigame9_average_hundredths(s32 turn_frames, s32 awards);
