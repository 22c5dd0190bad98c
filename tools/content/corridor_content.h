// The first stage's corridor: its collision (a floor and two walls) and the camera path that
// flies along it, written into the data pack. Every other path file holds still paths that
// look down the same corridor, so that each stage finds the files it asks for.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <vector>

#include "camera_path_writer.h"
#include "collision_writer.h"
#include "data_item_names.h"

namespace wqcontent {

constexpr float kCorridorHalfWidth = 50.0f;
constexpr float kCorridorHeight = 100.0f;
constexpr float kCorridorLength = 1000.0f;   // from z = 0 toward -z
constexpr std::uint32_t kCorridorFloorId = 1;
constexpr std::uint32_t kCorridorWallId = 2;
constexpr std::uint32_t kCorridorGateId = 3;
constexpr std::uint32_t kCorridorCollisionIndex = 1;   // the first story stage's collision file
constexpr std::uint32_t kCorridorPathFile = 6;         // the first story stage's camera paths
constexpr float kCorridorFlightFrames = 300.0f;

// The gate across the corridor's end (stage 0's scenery, scenery_pack.h): an opening of this
// half width and height in its middle.
constexpr float kGateHalfOpening = 15.0f;
constexpr float kGateOpeningHeight = 60.0f;

// The floor in one group, the walls facing inward in another, the gate at the end (facing
// inward too) in a third, so that a query along the corridor never reads the gate's polygons.
WQ_CONTENT CollisionMesh corridorMesh() {
    const float w = kCorridorHalfWidth, h = kCorridorHeight, l = -kCorridorLength;
    const float g = kGateHalfOpening, gh = kGateOpeningHeight;
    const collision_polygon floor = collision_quad({-w, 0, 0}, {w, 0, 0}, {w, 0, l}, {-w, 0, l}, kCorridorFloorId);
    const collision_polygon left = collision_quad({-w, 0, 0}, {-w, 0, l}, {-w, h, l}, {-w, h, 0}, kCorridorWallId);
    const collision_polygon right = collision_quad({w, 0, 0}, {w, h, 0}, {w, h, l}, {w, 0, l}, kCorridorWallId);
    const collision_polygon gate_left = collision_quad({-w, 0, l}, {-g, 0, l}, {-g, h, l}, {-w, h, l}, kCorridorGateId);
    const collision_polygon gate_right = collision_quad({g, 0, l}, {w, 0, l}, {w, h, l}, {g, h, l}, kCorridorGateId);
    const collision_polygon gate_top = collision_quad({-g, gh, l}, {g, gh, l}, {g, h, l}, {-g, h, l}, kCorridorGateId);
    return {{floor}, {left, right}, {gate_left, gate_right, gate_top}};
}

// The story stages' collision file: the corridor as mesh 0.
WQ_CONTENT std::vector<std::uint8_t> corridorCollisionFile() { return write_collision_file({corridorMesh()}); }

// Eye at height 50 flying from z = 0 to z = -900 over 300 frames at a steady 3 units a frame,
// looking 100 units ahead and a little down.
WQ_CONTENT PathInput corridorFlightPath() {
    PathInput path;
    const float speed = -900.0f / kCorridorFlightFrames;
    path.channel[0] = path_constant(0.0f, kCorridorFlightFrames);
    path.channel[1] = path_constant(50.0f, kCorridorFlightFrames);
    path.channel[2] = {{0, 0, speed, speed}, {kCorridorFlightFrames, -900.0f, speed, speed}};
    path.channel[3] = path_constant(0.0f, kCorridorFlightFrames);
    path.channel[4] = path_constant(40.0f, kCorridorFlightFrames);
    path.channel[5] = {{0, -100.0f, speed, speed}, {kCorridorFlightFrames, -1000.0f, speed, speed}};
    path.channel[6] = path_constant(0.0f, kCorridorFlightFrames);
    return path;
}

// A still path: the eye at the corridor's mouth looking down it.
WQ_CONTENT PathInput corridorStillPath() {
    PathInput path;
    path.channel[0] = path_constant(0.0f, kCorridorFlightFrames);
    path.channel[1] = path_constant(50.0f, kCorridorFlightFrames);
    path.channel[2] = path_constant(0.0f, kCorridorFlightFrames);
    path.channel[3] = path_constant(0.0f, kCorridorFlightFrames);
    path.channel[4] = path_constant(40.0f, kCorridorFlightFrames);
    path.channel[5] = path_constant(-100.0f, kCorridorFlightFrames);
    path.channel[6] = path_constant(0.0f, kCorridorFlightFrames);
    return path;
}

// Path file `file`: in the corridor's file every path is the flight, elsewhere still paths.
WQ_CONTENT std::vector<std::uint8_t> corridorPathFile(std::uint32_t file) {
    return write_camera_path_file(file, file == kCorridorPathFile ? corridorFlightPath() : corridorStillPath());
}

}  // namespace wqcontent
