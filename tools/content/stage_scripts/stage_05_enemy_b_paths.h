// The camera paths of story stage 5's last area (stage_05_enemy_b.h). Special enemy B reads
// two of them as its own place, not the camera's: 418 its flight in (frames 420..598, where it
// stops in front of the eye) and 419 its fall when it is beaten (to the street by frame 170).
// The camera stands on 417 all the while, at the corridor's mouth looking down the street, and
// the enemy's entrance show looks at it from the side on 230. Files 10 and 20 hold them, which
// stage 5 queues beside its own.
#pragma once

#include <cstdint>
#include <vector>

#include "../camera_path_writer.h"

namespace wqcontent::stage05b {

constexpr std::uint32_t kFlightPath = 418, kFallPath = 419, kViewPath = 417, kShowPath = 230;
constexpr float kHoverX = 0.0f, kHoverY = 30.0f, kHoverZ = -70.0f;   // where the flight ends
constexpr float kFlightFirst = 420.0f, kFlightLast = 598.0f, kFallLast = 170.0f;
constexpr float kViewFrames = 2000.0f;

// A channel that holds `from` until `t0`, goes straight to `to` by `t1` and holds it to `end`.
inline PathChannelKeys stage05bRamp(float from, float to, float t0, float t1, float end) {
    const float slope = (to - from) / (t1 - t0);
    PathChannelKeys keys;
    if (t0 > 0.0f) keys.push_back({ 0.0f, from, 0.0f, 0.0f });   // key times must rise
    keys.push_back({ t0, from, slope, 0.0f });
    keys.push_back({ t1, to, 0.0f, slope });
    if (end > t1) keys.push_back({ end, to, 0.0f, 0.0f });
    return keys;
}

inline PathInput stage05bFlightPath() {   // from high down the street to the hover point
    PathInput p;
    p.channel[0] = path_constant(kHoverX, kFlightLast);
    p.channel[1] = stage05bRamp(90.0f, kHoverY, kFlightFirst, kFlightLast, kFlightLast);
    p.channel[2] = stage05bRamp(-400.0f, kHoverZ, kFlightFirst, kFlightLast, kFlightLast);
    for (int c = 3; c < 7; ++c) p.channel[c] = path_constant(0.0f, kFlightLast);
    return p;
}

inline PathInput stage05bFallPath() {     // from the hover point down onto the street
    PathInput p;
    p.channel[0] = path_constant(kHoverX, kFallLast);
    p.channel[1] = stage05bRamp(kHoverY, 2.0f, 0.0f, kFallLast, kFallLast);
    p.channel[2] = stage05bRamp(kHoverZ, kHoverZ - 30.0f, 0.0f, kFallLast, kFallLast);
    for (int c = 3; c < 7; ++c) p.channel[c] = path_constant(0.0f, kFallLast);
    return p;
}

// A still eye at `eye` looking at `at`.
inline PathInput stage05bStill(const float eye[3], const float at[3], float frames) {
    PathInput p;
    for (int c = 0; c < 3; ++c) p.channel[c] = path_constant(eye[c], frames);
    for (int c = 0; c < 3; ++c) p.channel[3 + c] = path_constant(at[c], frames);
    p.channel[6] = path_constant(0.0f, frames);
    return p;
}

inline void stage05EnemyBPaths(std::uint32_t file, std::vector<PathInput>& paths) {
    const float eye[3] = { 0.0f, 50.0f, 0.0f }, ahead[3] = { 0.0f, 30.0f, -100.0f };
    const float side[3] = { 45.0f, 45.0f, -20.0f }, hover[3] = { kHoverX, kHoverY, kHoverZ };
    path_put_in_file(file, paths, kFlightPath, stage05bFlightPath());
    path_put_in_file(file, paths, kFallPath, stage05bFallPath());
    path_put_in_file(file, paths, kViewPath, stage05bStill(eye, ahead, kViewFrames));
    path_put_in_file(file, paths, kShowPath, stage05bStill(side, hover, 400.0f));
}

}  // namespace wqcontent::stage05b
