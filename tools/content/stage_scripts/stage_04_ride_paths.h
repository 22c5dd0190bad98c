// The paths of story stage 4's ride (stage_04_ride.h). The players' car reads its own paths at
// the camera's frame: 287 while the camera flies the corridor on path 48, 288 while the camera
// comes to rest on path 49 (ours, in the corridor's file 6), where the car creeps on and parks
// at frame 349. The lift rides path 420 (file 21) up out of the street at the end of the
// corridor, counting floors 05..63 over its 400 frames, while the camera watches it from path
// 237 and rises beside it on path 238 (both in file 11). Files 6, 11, 16 and 21 hold them.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "../camera_path_writer.h"
#include "path_rigs.h"

namespace wqcontent::stage04ride {

constexpr std::uint32_t kDrivePath = player_car_path_id_drive, kParkPath = player_car_path_id_park;
constexpr std::uint32_t kCarDrivePath = player_car_path_a, kCarParkPath = player_car_path_b;
constexpr std::uint32_t kLiftWatchPath = 237, kLiftRidePath = 238, kLiftPath = 420;
constexpr std::uint32_t kCorridorFile = 6, kLiftCameraFile = 11, kCarFile = 16, kLiftFile = 21;

constexpr float kDriveFrames = 150.0f;          // the part of the corridor's flight the ride plays
constexpr float kCarAhead = 70.0f;              // the car drives this far ahead of the eye
constexpr float kFlightSpeed = 3.0f;            // the corridor's flight, units a frame toward -z
constexpr float kParkFrames = 400.0f;           // the camera plays path 49 this long, on past its end
constexpr float kParkEnd = float(car_park_frame);   // where paths 49 and 288 come to rest
constexpr float kParkEyeZ = -620.0f;            // where the eye comes to rest
constexpr float kParkedCarZ = -720.0f;          // where the car parks
constexpr float kLiftZ = -800.0f;
constexpr float kLiftRise = 350.0f;             // from frame 50 to its end frame 400
constexpr float kLiftFrames = 400.0f, kLiftStart = 50.0f;
constexpr std::uint32_t kCarYaw = 32768;        // the car's +z faces down the corridor (-z)

// A channel straight between (frame, value) points.
WQ_CONTENT PathChannelKeys rideLine(std::initializer_list<std::pair<float, float>> points) {
    const std::vector<std::pair<float, float>> p(points);
    PathChannelKeys keys;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const float in = i > 0 ? (p[i].second - p[i - 1].second) / (p[i].first - p[i - 1].first) : 0.0f;
        const float out = i + 1 < p.size() ? (p[i + 1].second - p[i].second) / (p[i + 1].first - p[i].first) : 0.0f;
        keys.push_back({ p[i].first, p[i].second, out, in });
    }
    return keys;
}

// A set piece's path: x and y constant, z along its line, facing by the yaw.
WQ_CONTENT PathInput ridePiece(float x, const PathChannelKeys& y, const PathChannelKeys& z, float frames, float yaw) {
    PathInput p;
    p.channel[0] = path_constant(x, frames);
    p.channel[1] = y;
    p.channel[2] = z;
    p.channel[3] = path_constant(0.0f, frames);
    p.channel[4] = path_constant(yaw, frames);
    p.channel[5] = path_constant(0.0f, frames);
    p.channel[6] = path_constant(0.0f, frames);
    return p;
}

// The eye at height 50 along the corridor, looking 100 ahead and a little down.
WQ_CONTENT PathInput rideEye(const PathChannelKeys& z, const PathChannelKeys& lookZ, float frames) {
    PathInput p;
    p.channel[0] = path_constant(0.0f, frames);
    p.channel[1] = path_constant(50.0f, frames);
    p.channel[2] = z;
    p.channel[3] = path_constant(0.0f, frames);
    p.channel[4] = path_constant(40.0f, frames);
    p.channel[5] = lookZ;
    p.channel[6] = path_constant(0.0f, frames);
    return p;
}

WQ_CONTENT PathChannelKeys liftLine(float base) {
    return rideLine({ { 0.0f, base }, { kLiftStart, base }, { kLiftFrames, base + kLiftRise } });
}

WQ_CONTENT void stage04RidePaths(std::uint32_t file, std::vector<PathInput>& paths) {
    const float driveEnd = -kFlightSpeed * kDriveFrames;   // the eye's z when the camera leaves path 48
    if (file == kCarFile) {
        path_put_in_file(file, paths, kCarDrivePath,
                         ridePiece(0.0f, path_constant(0.0f, kDriveFrames),
                                   rideLine({ { 0.0f, -kCarAhead }, { kDriveFrames, driveEnd - kCarAhead } }), kDriveFrames, kCarYaw));
        path_put_in_file(file, paths, kCarParkPath,
                         ridePiece(0.0f, path_constant(0.0f, kParkEnd),
                                   rideLine({ { 0.0f, driveEnd - kCarAhead }, { 100.0f, kParkedCarZ + 30.0f }, { kParkEnd, kParkedCarZ } }),
                                   kParkEnd, kCarYaw));
    }
    if (file == kCorridorFile)
        path_put_in_file(file, paths, kParkPath,
                         rideEye(rideLine({ { 0.0f, driveEnd }, { 100.0f, kParkEyeZ + 20.0f }, { kParkEnd, kParkEyeZ } }),
                                 rideLine({ { 0.0f, driveEnd - 100.0f }, { 100.0f, kParkEyeZ - 80.0f }, { kParkEnd, kParkEyeZ - 100.0f } }),
                                 kParkEnd));
    if (file == kLiftFile)
        path_put_in_file(file, paths, kLiftPath, ridePiece(0.0f, liftLine(0.0f), path_constant(kLiftZ, kLiftFrames), kLiftFrames, 0.0f));
    if (file == kLiftCameraFile) {
        PathInput watch;
        const float eye[3] = { 0.0f, 40.0f, kParkEyeZ - 60.0f }, at[3] = { 0.0f, 18.0f, kLiftZ };
        for (int c = 0; c < 3; ++c) watch.channel[c] = path_constant(eye[c], 300.0f);
        for (int c = 0; c < 3; ++c) watch.channel[3 + c] = path_constant(at[c], 300.0f);
        watch.channel[6] = path_constant(0.0f, 300.0f);
        path_put_in_file(file, paths, kLiftWatchPath, watch);
        PathInput ride;   // beside the lift's open front, rising with it
        ride.channel[0] = path_constant(32.0f, kLiftFrames);
        ride.channel[1] = liftLine(40.0f);
        ride.channel[2] = path_constant(kLiftZ + 75.0f, kLiftFrames);
        ride.channel[3] = path_constant(0.0f, kLiftFrames);
        ride.channel[4] = liftLine(20.0f);
        ride.channel[5] = path_constant(kLiftZ, kLiftFrames);
        ride.channel[6] = path_constant(0.0f, kLiftFrames);
        path_put_in_file(file, paths, kLiftRidePath, ride);
    }
}

}  // namespace wqcontent::stage04ride
