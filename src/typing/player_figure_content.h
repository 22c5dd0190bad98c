// The players' own figures as the data pack holds them and the avatars play them, shared by the
// game and the data-pack writer (tools/content/player_figure_pack.h).
//
// Player 0's avatar is kind 57 (the typist in the navy blazer, group 196) and player 1's kind 58
// (the host in the dark suit, group 197), both on the VS Boss host's 16-bone tree; the versus
// modes put the computer's typist (kinds 52, 59, 60, 63, on the same tree) in its player's
// place. Every avatar plays the motions of one set (their lengths are in model_bank_tables.h).
// Stage 0 and the attract scene also load group 44: the torch a player picks up at the doorway
// in the opening scene.
#pragma once

#include "wq_types.h"

inline constexpr u16 player_figure_motion_set = 6;
inline constexpr const char* player_figure_motion_set_name = "mplayer.bin";   // in "MOT.HAB"

enum : u16 {
    player_motion_stand = 853,          // every avatar's first motion: standing, breathing
    player_motion_game_over = 865,      // sinks to its knees and slumps; held at its last frame
    player_motion_walk = 843,           // the opening walk (one player, and player 0 of two)
    player_motion_walk_second = 883,    // player 1 of two
    player_motion_turn = 834,           // the turn to the door, held at its second-to-last frame
    player_motion_turn_second = 861,
    player_motion_ready = 882,          // player 0 of two at the doorway, held at frame 0
    player_motion_pick_up = 895,        // stoops for the torch, which is in the left hand from 55
    player_motion_raise = 851,          // raises the right hand, holding a card from 41
};

// What the avatar code reads past the start: the frame the torch moves to the hand and the frame
// the card shows.
inline constexpr s32 player_pick_up_hand_frame = 55;
inline constexpr s32 player_raise_card_frame = 41;

inline constexpr u32 player_props_group = 44;
inline constexpr const char* player_props_pack_name = "polplay.bin";   // in "POL.HAB"; no texture file
inline constexpr u32 player_torch_model = 4407;
inline constexpr u32 player_props_model_ids[] = { player_torch_model };
inline constexpr u32 player_props_model_count = 1;
