// The paths of story stage 4's first meeting with the giant walker (stage_04_boss19_route_b.h),
// in path file 9 with route A's: 206 the low loader that carries the walker in and drives off
// again, 205 the view of its arrival and of its show (the class's route B cut-scene path), and
// 220 route B: a lead-in from where the walker steps down to a loop that the chase runs round
// from frame 140 to 1350 (it wraps from 1350 to 140), the eye looking back at where the walker
// follows it. Route B lies west of route A's loop on the same field, round the walker's route B
// death place (-515.1, -1718.4), so that a walker beaten here falls where it fought.
#pragma once
#include "../content_linkage.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "claimed_paths.h"
#include "stage_04_boss19_paths.h"
#include "stage_06_mounted_boss_paths.h"

namespace wqcontent {

constexpr std::uint32_t kRouteBShowPath = 205, kRouteBCarrierPath = 206;
constexpr float kRouteBLoopX = -420.0f, kRouteBLoopZ = -1800.0f, kRouteBLoopRadius = 100.0f;
constexpr float kRouteBLoopFirst = 140.0f, kRouteBLoopLast = 1350.0f;
// Where the loader stops and the walker steps down: the route's first point.
constexpr float kRouteBDrop[3] = { -320.0f, kBoss19Ground, -1680.0f };
constexpr float kRouteBLoaderFrom[3] = { -320.0f, kBoss19Ground, -1420.0f };
constexpr float kRouteBLoaderGone[3] = { -320.0f, kBoss19Ground, -2300.0f };
constexpr float kRouteBArrive = 150.0f;     // loader frames to its stop
constexpr float kRouteBLeave = 260.0f;      // it drives off from here
constexpr float kRouteBLoaderEnd = 520.0f;  // and stands far off, out of sight, from here
constexpr float kRouteBShowFrames = 300.0f;

// Route B's eye at frame t: straight from the drop to the loop's first point, then round the
// loop once (clockwise seen from above, as route A's) between frames 140 and 1350.
WQ_CONTENT void routeBEye(float t, float out[2]) {
    const float startX = kRouteBLoopX + kRouteBLoopRadius, startZ = kRouteBLoopZ;
    if (t < kRouteBLoopFirst) {
        const float k = t < 0.0f ? 0.0f : t / kRouteBLoopFirst;
        out[0] = kRouteBDrop[0] + (startX - kRouteBDrop[0]) * k;
        out[1] = kRouteBDrop[2] + (startZ - kRouteBDrop[2]) * k;
        return;
    }
    const float a = 6.2831853f * (t - kRouteBLoopFirst) / (kRouteBLoopLast - kRouteBLoopFirst);
    out[0] = kRouteBLoopX + kRouteBLoopRadius * std::cos(a);
    out[1] = kRouteBLoopZ - kRouteBLoopRadius * std::sin(a);
}

// The loader: in along -z to the drop, a stop while the walker steps down, then on and away.
// Its yaw channel holds 0 (it faces -z, the way it drives).
WQ_CONTENT PathInput routeBCarrierPath() {
    PathInput p;
    for (int c = 0; c < 3; ++c)
        p.channel[c] = stage06mount::mountLine({ { 0.0f, kRouteBLoaderFrom[c] }, { kRouteBArrive, kRouteBDrop[c] },
                                                 { kRouteBLeave, kRouteBDrop[c] }, { kRouteBLoaderEnd, kRouteBLoaderGone[c] } });
    for (int c = 3; c < 7; ++c) p.channel[c] = path_constant(0.0f, kRouteBLoaderEnd);
    return p;
}

// The show: from the east of the drop, a slow push in on the walker stepping down.
WQ_CONTENT PathInput routeBShowPath() {
    const float from[3] = { -200.0f, kBoss19Ground + 36.0f, -1650.0f }, to[3] = { -236.0f, kBoss19Ground + 30.0f, -1668.0f };
    const float at[3] = { kRouteBDrop[0], kBoss19Ground + 20.0f, kRouteBDrop[2] - 10.0f };
    PathInput p;
    for (int c = 0; c < 3; ++c) p.channel[c] = stage06mount::mountLine({ { 0.0f, from[c] }, { kRouteBShowFrames, to[c] } });
    for (int c = 0; c < 3; ++c) p.channel[3 + c] = path_constant(at[c], kRouteBShowFrames);
    p.channel[6] = path_constant(0.0f, kRouteBShowFrames);
    return p;
}

// The first frame of route B the chase reaches at or after `frame`: the chase steps the move's
// frame by 1.1 from 0 and truncates it, so not every frame is one it stands on.
WQ_CONTENT std::int16_t routeBChaseFrameFrom(std::int32_t frame) {
    float f = 0.0f;
    while (std::int32_t(f) < frame) f += 1.1f;
    return std::int16_t(std::int32_t(f));
}

WQ_CONTENT void stage04Boss19RouteBPaths(std::uint32_t file, std::vector<PathInput>& paths) {
    if (file != kBoss19PathFile) return;
    claimFreePath(file, paths, kBoss19RouteBPath, boss19ChasePath(routeBEye));
    claimFreePath(file, paths, kRouteBCarrierPath, routeBCarrierPath());
    claimFreePath(file, paths, kRouteBShowPath, routeBShowPath());
}

}  // namespace wqcontent
