// The timeline scene's room and the yard's dressing (lamps, crates, bins): two models the scene
// loads one by one and draws at the origin every frame round the three demonstration zombies.
// Their group is numbered above 257, so each model loads alone. Shared by the game and the
// data-pack writer (tools/content/timeline_room_pack.h).
#pragma once

#include <array>

#include "wq_types.h"

inline constexpr u32 timeline_room_group = 313;
inline constexpr const char* timeline_room_pack_name = "poltlroom.bin";   // in "POL.HAB"; no texture file
inline constexpr u32 timeline_room_model = 6351;
inline constexpr u32 timeline_dressing_model = 4680;
inline constexpr std::array<u32, 2> timeline_room_model_ids = { timeline_room_model, timeline_dressing_model };   // pack order

// The damage flash laid over the view when a zombie strikes (drawn at a fiftieth of its size one
// unit before the eye, half transparent) is the player's hit mark of kind 4, a resident model.
// The scene still asks for group 134, which holds no model of its own.
inline constexpr u32 timeline_flash_group = 134;
inline constexpr const char* timeline_flash_pack_name = "poltlflash.bin";   // in "POL.HAB"; no texture file
inline constexpr u32 timeline_flash_model = 2416;
