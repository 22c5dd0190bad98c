// The camera paths of story stage 1's street area (stage_01_rider.h): the camera's walk down
// the corridor on paths 72, 73 and 74 of stage 1's file 7, and the rider's vehicle coming up
// the street on paths 362, 368 and 367 of file 17 (stage 1 loads both), with 373 for the
// parked vehicle's steering.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "../camera_path_writer.h"
#include "camera_paths.h"

namespace wqcontent {

// The camera's and the vehicle's paths (global ids) and their last frames.
constexpr std::uint32_t kRiderCameraIn = 72, kRiderCameraWord = 73, kRiderCameraOut = 74;
constexpr float kRiderCameraInFrames = 190.0f;      // the rider mounts for its ride at 190
constexpr float kRiderCameraInFrom = 100.0f;        // played from here: the vehicle already near
constexpr float kRiderCameraWordFrames = 390.0f;    // past 385, where an escaped rider is gone
constexpr float kRiderCameraOutFrames = 60.0f;      // the last steps down the street
constexpr std::uint32_t kVehiclePathIn = 362, kVehiclePathWord = 368, kVehiclePathOut = 367, kVehicleSteerPath = 373;
constexpr float kVehicleInFrames = 200.0f;
constexpr float kVehicleWordFrames = 370.0f;
constexpr float kVehicleOutFrames = 130.0f;
constexpr float kVehicleLane = 12.0f;               // x of the vehicle's lane

// A channel that runs in a straight line from `from` to `to` over `frames`.
WQ_CONTENT PathChannelKeys pathLine(float from, float to, float frames) {
    const float slope = (to - from) / frames;
    return { { 0.0f, from, slope, slope }, { frames, to, slope, slope } };
}

// The camera: eye at height 50 on the corridor's middle walking from z0 to z1, looking 100
// ahead and a little down.
WQ_CONTENT PathInput riderCameraPath(float z0, float z1, float frames) {
    PathInput p;
    p.channel[0] = path_constant(0.0f, frames);
    p.channel[1] = path_constant(50.0f, frames);
    p.channel[2] = pathLine(z0, z1, frames);
    p.channel[3] = path_constant(0.0f, frames);
    p.channel[4] = path_constant(40.0f, frames);
    p.channel[5] = pathLine(z0 - 100.0f, z1 - 100.0f, frames);
    p.channel[6] = path_constant(0.0f, frames);
    return p;
}

// The vehicle: on the ground in its lane from z0 to z1, its front (+z) toward the camera; the
// angle channels hold angle16 values.
WQ_CONTENT PathInput riderVehiclePath(float z0, float z1, float frames) {
    PathInput p;
    p.channel[0] = path_constant(kVehicleLane, frames);
    p.channel[1] = path_constant(0.0f, frames);
    p.channel[2] = pathLine(z0, z1, frames);
    for (std::uint32_t c = 3; c < path_channel_count; ++c) p.channel[c] = path_constant(0.0f, frames);
    return p;
}

// Puts the area's paths into the paths of `file` (the camera's in stage 1's own file 7, the
// vehicle's in file 17, which stage 1 loads too).
WQ_CONTENT void stage01RiderPaths(std::uint32_t file, std::vector<PathInput>& paths) {
    auto put = [&](std::uint32_t id, const PathInput& p) { path_put_in_file(file, paths, id, p); };
    put(kRiderCameraIn, riderCameraPath(0.0f, 0.0f, kRiderCameraInFrames));
    put(kRiderCameraWord, riderCameraPath(0.0f, -200.0f, kRiderCameraWordFrames));
    put(kRiderCameraOut, riderCameraPath(-200.0f, -230.0f, kRiderCameraOutFrames));
    put(kVehiclePathIn, riderVehiclePath(-700.0f, -550.0f, kVehicleInFrames));
    put(kVehiclePathWord, riderVehiclePath(-550.0f, 40.0f, kVehicleWordFrames));
    put(kVehiclePathOut, riderVehiclePath(40.0f, 120.0f, kVehicleOutFrames));
    put(kVehicleSteerPath, riderVehiclePath(120.0f, 120.0f, kVehicleOutFrames + 40.0f));
}

}  // namespace wqcontent
