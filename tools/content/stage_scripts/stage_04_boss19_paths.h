// The camera paths of story stage 4's boss area (stage_04_boss19.h), in path file 9 (which the
// stage queues beside its own): 197 the cut-scene's still view of the giant walker walking in and
// 219 route A: a lead-in to a loop, the eye looking back along the route at where the boss
// follows it. Route B (220), which the stage's first meeting with the walker plays, is
// stage_04_boss19_route_b_paths.h's.
#pragma once
#include "../content_linkage.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "../camera_path_writer.h"

namespace wqcontent {

constexpr std::uint32_t kBoss19CutscenePath = 197, kBoss19RouteAPath = 219, kBoss19RouteBPath = 220;
constexpr std::uint32_t kBoss19PathFile = 9;             // the file that holds paths 197..220
constexpr std::uint32_t kBoss19ShowFlag = 30, kBoss19FightFlag = 31, kBoss19DeathFlag = 32;
constexpr std::uint16_t kBoss19HitPoints = 300;
constexpr std::int16_t kBoss19LeavePath = 219, kBoss19LeaveFrame = -1;   // the fight has no escape
constexpr float kBoss19Ground = 42.6f;
constexpr float kBoss19EyeHeight = 34.0f;               // above the ground
constexpr float kBoss19LoopX = 150.0f, kBoss19LoopZ = -1800.0f, kBoss19LoopRadius = 100.0f;
constexpr float kBoss19LoopFirst = 389.0f, kBoss19PathEnd = 1360.0f;
constexpr float kBoss19StartX = -120.0f, kBoss19StartZ = -1700.0f;
constexpr float kBoss19Behind = 50.0f;                   // the chase follows the camera this many frames behind

// Route A's eye at frame t: a straight lead-in to the loop's first point, then round the loop
// once between frames 389 and 1350, so that the chase's wrap from 1350 to 389 joins up.
WQ_CONTENT void boss19Eye(float t, float out[2]) {
    const float startX = kBoss19LoopX + kBoss19LoopRadius, startZ = kBoss19LoopZ;
    if (t < kBoss19LoopFirst) {
        const float k = t < 0.0f ? 0.0f : t / kBoss19LoopFirst;
        out[0] = kBoss19StartX + (startX - kBoss19StartX) * k;
        out[1] = kBoss19StartZ + (startZ - kBoss19StartZ) * k;
        return;
    }
    const float a = 6.2831853f * (t - kBoss19LoopFirst) / (1350.0f - kBoss19LoopFirst);
    out[0] = kBoss19LoopX + kBoss19LoopRadius * std::cos(a);
    out[1] = kBoss19LoopZ - kBoss19LoopRadius * std::sin(a);
}

// A channel sampled every 10 frames, with its slopes, from f(t).
template <typename F>
inline PathChannelKeys boss19Sampled(F f) {
    PathChannelKeys keys;
    for (float t = 0.0f; t <= kBoss19PathEnd; t += 10.0f) {
        const float slope = (f(t + 1.0f) - f(t - 1.0f)) * 0.5f;
        keys.push_back({ t, f(t), slope, slope });
    }
    return keys;
}

// A chase route: the eye at `eyeAt`(t, out x-z) on frame t, looking back along the route at
// where the boss follows it.
template <typename EyeAt>
inline PathInput boss19ChasePath(EyeAt eyeAt) {
    PathInput p;
    auto eye = [&eyeAt](float t, int k) {
        float e[2];
        eyeAt(t, e);
        return e[k];
    };
    p.channel[0] = boss19Sampled([&](float t) { return eye(t, 0); });
    p.channel[1] = path_constant(kBoss19Ground + kBoss19EyeHeight, kBoss19PathEnd);
    p.channel[2] = boss19Sampled([&](float t) { return eye(t, 1); });
    p.channel[3] = boss19Sampled([&](float t) { return eye(t - kBoss19Behind, 0); });
    p.channel[4] = path_constant(kBoss19Ground + 20.0f, kBoss19PathEnd);
    p.channel[5] = boss19Sampled([&](float t) { return eye(t - kBoss19Behind, 1); });
    p.channel[6] = path_constant(0.0f, kBoss19PathEnd);
    return p;
}

// The cut-scene's still view: from the loop's first point back at where the boss walks in.
WQ_CONTENT PathInput boss19CutscenePath() {
    PathInput p;
    const float n = 300.0f;
    p.channel[0] = path_constant(kBoss19StartX + 70.0f, n);
    p.channel[1] = path_constant(kBoss19Ground + kBoss19EyeHeight, n);
    p.channel[2] = path_constant(kBoss19StartZ - 20.0f, n);
    p.channel[3] = path_constant(kBoss19StartX, n);
    p.channel[4] = path_constant(kBoss19Ground + 22.0f, n);
    p.channel[5] = path_constant(kBoss19StartZ, n);
    p.channel[6] = path_constant(0.0f, n);
    return p;
}

WQ_CONTENT void stage04Boss19Paths(std::uint32_t file, std::vector<PathInput>& paths) {
    if (file != kBoss19PathFile) return;
    path_put_in_file(file, paths, kBoss19CutscenePath, boss19CutscenePath());
    path_put_in_file(file, paths, kBoss19RouteAPath, boss19ChasePath(boss19Eye));
}

}  // namespace wqcontent
