// Where the swinging word props' models live: one model group for the frame an object hangs
// from, the event swing's frame and the hanging object (route_props.h names them). Shared by
// the game and the data-pack writer.
#pragma once

#include <array>

#include "route_props.h"
#include "wq_types.h"

inline constexpr u32 route_prop_model_group = 258;
inline constexpr const char* route_prop_pack_name = "polroute.bin";   // in "POL.HAB"; no texture file
inline constexpr std::array<u32, 3> route_prop_model_ids = { route_frame_model, route_hanging_model,
                                                             route_event_frame_model };
