// The camera flights of the two attract scenes (stages 14 and 15), each the first path of its
// scene's path file: the first flies from high over the corridor's mouth down the street and
// through the zombies coming up it; the second sweeps low across the lamp-lit yard.
#pragma once
#include "content_linkage.h"

#include <cstdint>

#include "camera_path_writer.h"

namespace wqcontent {

constexpr std::uint32_t kAttractPathFile = 1;     // "adv1cam.bin", loaded by the first attract scene
constexpr std::uint32_t kAttract2PathFile = 2;    // "adv2cam.bin", loaded by the second
constexpr float kAttractFlightFrames = 480.0f;
constexpr float kAttract2FlightFrames = 420.0f;

// A channel going straight from one value to another over `frames`.
WQ_CONTENT PathChannelKeys path_line(float from, float to, float frames) {
    const float slope = (to - from) / frames;
    return { { 0.0f, from, slope, slope }, { frames, to, slope, slope } };
}

// Channels 0..2 the eye, 3..5 the point looked at, 6 the roll.
WQ_CONTENT PathInput attractFlightPath() {
    const float f = kAttractFlightFrames;
    PathInput path;
    path.channel[0] = path_constant(0.0f, f);
    path.channel[1] = path_line(95.0f, 32.0f, f);
    path.channel[2] = path_line(80.0f, -330.0f, f);
    path.channel[3] = path_constant(0.0f, f);
    path.channel[4] = path_line(10.0f, 30.0f, f);
    path.channel[5] = path_line(-120.0f, -520.0f, f);
    path.channel[6] = path_constant(0.0f, f);
    return path;
}

WQ_CONTENT PathInput attract2FlightPath() {
    const float f = kAttract2FlightFrames;
    PathInput path;
    path.channel[0] = path_line(38.0f, -34.0f, f);
    path.channel[1] = path_line(22.0f, 58.0f, f);
    path.channel[2] = path_line(-390.0f, -470.0f, f);
    path.channel[3] = path_line(-10.0f, 12.0f, f);
    path.channel[4] = path_constant(24.0f, f);
    path.channel[5] = path_line(-560.0f, -600.0f, f);
    path.channel[6] = path_constant(0.0f, f);
    return path;
}

}  // namespace wqcontent
