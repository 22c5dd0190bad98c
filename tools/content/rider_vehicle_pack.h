// The rider's vehicle (src/actors/zombies/rider_vehicle_content.h): a small pickup in two model
// sets, the second battered (dented, a wheel's hub cap gone, soot on the bonnet), in one model
// pack for "POL.HAB". Used by the data-pack generator and the tests; not part of the game.
//
// The body stands on its wheels in the car's frame (the ground at y = 0, the front at +z); the
// door and the axles are modelled about their pivots, which the draw puts in place.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "rider_vehicle_content.h"
#include "zombie_pack.h"

namespace wqcontent {

inline constexpr ZombieColour vehiclePaint = { 0.20f, 0.38f, 0.62f };
inline constexpr ZombieColour vehicleDented = { 0.17f, 0.30f, 0.46f };
inline constexpr ZombieColour vehicleGlass = { 0.55f, 0.70f, 0.78f };
inline constexpr ZombieColour vehicleTyre = { 0.08f, 0.08f, 0.09f };
inline constexpr ZombieColour vehicleHub = { 0.72f, 0.72f, 0.70f };
inline constexpr ZombieColour vehicleLamp = { 0.95f, 0.92f, 0.70f };
inline constexpr ZombieColour vehicleSoot = { 0.12f, 0.11f, 0.10f };

WQ_CONTENT ModelPlan vehicleBody(bool battered) {
    ModelPlan plan;
    const ZombieColour paint = battered ? vehicleDented : vehiclePaint;
    const float f = rider_vehicle_front_axle_at[2], r = rider_vehicle_rear_axle_at[2];
    zombieBox(plan, -8.6f, 3.0f, r - 4.6f, 8.6f, 6.8f, f + 4.2f, paint);                  // chassis and bed floor
    zombieBox(plan, -8.6f, 6.8f, -1.0f, 8.6f, 13.0f, 8.0f, paint);                        // the cab
    zombieBox(plan, -7.8f, 9.2f, 7.95f, 7.8f, 12.4f, 8.05f, vehicleGlass);                // windscreen
    zombieBox(plan, -8.6f, 6.8f, r - 4.6f, -8.0f, 9.0f, -1.0f, paint);                    // the bed's sides and tailboard
    zombieBox(plan, 8.0f, 6.8f, r - 4.6f, 8.6f, 9.0f, -1.0f, paint);
    zombieBox(plan, -8.6f, 6.8f, r - 4.6f, 8.6f, 9.0f, r - 4.0f, paint);
    zombieBox(plan, -7.0f, 4.6f, f + 4.2f, -4.5f, 6.0f, f + 4.4f, vehicleLamp);          // headlamps
    zombieBox(plan, 4.5f, 4.6f, f + 4.2f, 7.0f, 6.0f, f + 4.4f, vehicleLamp);
    if (battered) {
        zombieBox(plan, -5.0f, 6.8f, 8.5f, 4.0f, 6.9f, f + 3.0f, vehicleSoot);            // soot on the bonnet
        zombieBox(plan, 7.0f, 4.6f, f + 4.2f, 7.4f, 6.0f, f + 4.4f, vehicleSoot);         // a broken lamp
        zombieBox(plan, -8.7f, 7.5f, 2.0f, -8.55f, 11.0f, 6.0f, vehicleSoot);             // a caved-in side
    }
    zombieBounds(plan);
    return plan;
}

// The driver's door, hinged at its front edge (the origin), reaching back along -z.
WQ_CONTENT ModelPlan vehicleDoor(bool battered) {
    ModelPlan plan;
    zombieBox(plan, -0.1f, -2.5f, -8.0f, 0.3f, 4.0f, 0.0f, battered ? vehicleDented : vehiclePaint);
    zombieBox(plan, -0.05f, 1.2f, -7.2f, 0.35f, 3.6f, -0.8f, battered ? vehicleSoot : vehicleGlass);
    zombieBox(plan, 0.3f, 0.2f, -6.8f, 0.6f, 0.5f, -5.8f, vehicleHub);   // the handle
    zombieBounds(plan);
    return plan;
}

// An axle about its pivot with a wheel at each end; the hubs show the turn.
WQ_CONTENT ModelPlan vehicleAxle(bool battered) {
    ModelPlan plan;
    const float w = rider_vehicle_wheel_radius;
    zombieBox(plan, -7.6f, -0.3f, -0.3f, 7.6f, 0.3f, 0.3f, vehicleSoot);
    for (float side : { -1.0f, 1.0f }) {
        const float x0 = side < 0 ? -9.4f : 7.6f, x1 = side < 0 ? -7.6f : 9.4f;
        zombieBox(plan, x0, -w, -w * 0.42f, x1, w, w * 0.42f, vehicleTyre);     // a cross of two boxes reads as a wheel
        zombieBox(plan, x0, -w * 0.42f, -w, x1, w * 0.42f, w, vehicleTyre);
        if (battered && side > 0) continue;   // a hub cap lost
        const float hx0 = side < 0 ? -9.55f : 9.4f, hx1 = side < 0 ? -9.4f : 9.55f;
        zombieBox(plan, hx0, -1.2f, -0.3f, hx1, 1.2f, 0.3f, vehicleHub);
    }
    zombieBounds(plan);
    return plan;
}

WQ_CONTENT ModelPlan vehicleModel(std::uint32_t id) {
    for (int set = 0; set < 2; ++set)
        for (u32 part = 0; part < vehicle_part_count; ++part) {
            if (rider_vehicle_models[set][part] != id) continue;
            const bool battered = set == 1;
            if (part == vehicle_part_body) return vehicleBody(battered);
            if (part == vehicle_part_turning) return vehicleDoor(battered);
            return vehicleAxle(battered);
        }
    throw std::runtime_error("vehicle model " + std::to_string(id) + " has no shape");
}

WQ_CONTENT wqfix::HabItemInput riderVehiclePackItem() {
    std::vector<std::vector<std::uint8_t>> models;
    for (u32 id : rider_vehicle_model_ids) models.push_back(writeModel(vehicleModel(id)));
    return { rider_vehicle_pack_name, lzPackItem(writeModelPack(models)) };
}

}  // namespace wqcontent
