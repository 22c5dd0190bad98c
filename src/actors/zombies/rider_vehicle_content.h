// The vehicle the rider (object type 0x21) drives by on, as the data pack holds it, shared by
// the game and the data-pack writer (tools/content/rider_vehicle_pack.h): a small car in two
// model sets, the second the same car battered. Each set: body, turning part (the steered
// driver's door), front axle with its wheels, rear axle with its wheels. The car faces +z; the
// door and the axles are modelled about their own pivots, which the car's draw puts at these
// points of the body's frame: the door turns about y, the axles about x.
#pragma once

#include <array>

#include "wq_types.h"

inline constexpr u32 rider_vehicle_group = 254;
inline constexpr const char* rider_vehicle_pack_name = "polcar.bin";   // in "POL.HAB"; no texture file

enum : u32 { vehicle_part_body = 0, vehicle_part_turning, vehicle_part_front_axle, vehicle_part_rear_axle, vehicle_part_count };
inline constexpr u32 rider_vehicle_models[2][vehicle_part_count] = {
    { 51, 53, 58, 55 },
    { 52, 54, 59, 56 },
};
inline constexpr u32 rider_vehicle_model_count = 2 * vehicle_part_count;
inline constexpr std::array<u32, rider_vehicle_model_count> rider_vehicle_model_ids = { 51, 53, 58, 55, 52, 54, 59, 56 };
inline constexpr f32 rider_vehicle_door_at[3] = { 9.0583f, 6.3682f, 8.9433f };
inline constexpr f32 rider_vehicle_front_axle_at[3] = { 0.0f, 3.1675f, 13.6489f };
inline constexpr f32 rider_vehicle_rear_axle_at[3] = { 0.0f, 3.1675f, -9.48f };
inline constexpr f32 rider_vehicle_wheel_radius = 3.1f;
