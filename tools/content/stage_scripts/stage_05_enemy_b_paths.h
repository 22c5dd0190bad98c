// The camera paths of story stage 5's last area (stage_05_enemy_b.h). Special enemy B reads
// two of them as its own place, not the camera's: 418 its flight in (frames 420..598, where it
// stops in front of the eye) and 419 its fall when it is beaten (to the ground by frame 170).
// The camera stands on 413 all the while, in the middle of a square at the end of a street,
// looking down the street, and the enemy's entrance show looks at it from the side on 230.
// Files 10 and 20 hold them, which stage 5 queues beside its own.
//
// The square lies where the enemy's own fixed places are (enemy_b.h): its final phase hovers
// 130 units in front of the eye at the height it circles at, and it vanishes over the street,
// where its fall starts. It circles 120 units round the eye, behind it too, so the square is
// open well beyond that all round (the buildings round it, boss_arena_scenery.h).
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "claimed_paths.h"
#include "enemy_b.h"

namespace wqcontent::stage05b {

constexpr std::uint32_t kFlightPath = 418, kFallPath = 419, kViewPath = 413, kShowPath = 230;
constexpr float kEyeHeight = 50.0f;                 // above the ground; the stage view stands 15 lower
constexpr float kCircleHeight = 20.0f;              // the circle's height over the stage view (enemy_b_circle_offsets)
constexpr float kCircleRadius = 120.0f;
constexpr float kFinalAhead = 130.0f;               // the final phase's place, in front of the eye
constexpr float kSquareX = enemy_b_final_point[0];
constexpr float kSquareZ = enemy_b_final_point[2] + kFinalAhead;                  // the eye's place on the ground
constexpr float kGround = enemy_b_final_point[1] - (kEyeHeight - 15.0f + kCircleHeight);
constexpr float kSquareOpen = 200.0f;               // the square's half width round the eye: no building inside
constexpr float kStreetHalfWidth = 50.0f;           // the street leaving the square down -z
constexpr float kStreetEndZ = kSquareZ - 500.0f;    // a building closes it there
constexpr float kHoverX = kSquareX, kHoverY = kGround + 30.0f, kHoverZ = kSquareZ - 70.0f;   // where the flight ends
constexpr float kFlightFirst = 420.0f, kFlightLast = 598.0f, kFallLast = 170.0f;
constexpr float kViewFrames = 2000.0f;

// A channel that holds `from` until `t0`, goes straight to `to` by `t1` and holds it to `end`.
WQ_CONTENT PathChannelKeys stage05bRamp(float from, float to, float t0, float t1, float end) {
    const float slope = (to - from) / (t1 - t0);
    PathChannelKeys keys;
    if (t0 > 0.0f) keys.push_back({ 0.0f, from, 0.0f, 0.0f });   // key times must rise
    keys.push_back({ t0, from, slope, 0.0f });
    keys.push_back({ t1, to, 0.0f, slope });
    if (end > t1) keys.push_back({ end, to, 0.0f, 0.0f });
    return keys;
}

WQ_CONTENT PathInput stage05bFlightPath() {   // from high down the street to the hover point
    PathInput p;
    p.channel[0] = path_constant(kHoverX, kFlightLast);
    p.channel[1] = stage05bRamp(kGround + 90.0f, kHoverY, kFlightFirst, kFlightLast, kFlightLast);
    p.channel[2] = stage05bRamp(kSquareZ - 400.0f, kHoverZ, kFlightFirst, kFlightLast, kFlightLast);
    for (int c = 3; c < 7; ++c) p.channel[c] = path_constant(0.0f, kFlightLast);
    return p;
}

WQ_CONTENT PathInput stage05bFallPath() {     // from where it vanishes down onto the street
    const float* from = enemy_b_vanish_point;
    PathInput p;
    p.channel[0] = path_constant(from[0], kFallLast);
    p.channel[1] = stage05bRamp(from[1], kGround + 2.0f, 0.0f, kFallLast, kFallLast);
    p.channel[2] = stage05bRamp(from[2], from[2] - 30.0f, 0.0f, kFallLast, kFallLast);
    for (int c = 3; c < 7; ++c) p.channel[c] = path_constant(0.0f, kFallLast);
    return p;
}

// A still eye at `eye` looking at `at`.
WQ_CONTENT PathInput stage05bStill(const float eye[3], const float at[3], float frames) {
    PathInput p;
    for (int c = 0; c < 3; ++c) p.channel[c] = path_constant(eye[c], frames);
    for (int c = 0; c < 3; ++c) p.channel[3 + c] = path_constant(at[c], frames);
    p.channel[6] = path_constant(0.0f, frames);
    return p;
}

WQ_CONTENT void stage05EnemyBPaths(std::uint32_t file, std::vector<PathInput>& paths) {
    const float eye[3] = { kSquareX, kGround + kEyeHeight, kSquareZ }, ahead[3] = { kSquareX, kGround + 30.0f, kSquareZ - 100.0f };
    const float side[3] = { kSquareX + 45.0f, kGround + 45.0f, kSquareZ - 20.0f }, hover[3] = { kHoverX, kHoverY, kHoverZ };
    claimFreePath(file, paths, kFlightPath, stage05bFlightPath());
    claimFreePath(file, paths, kFallPath, stage05bFallPath());
    claimFreePath(file, paths, kViewPath, stage05bStill(eye, ahead, kViewFrames));
    claimFreePath(file, paths, kShowPath, stage05bStill(side, hover, 400.0f));
}

}  // namespace wqcontent::stage05b
