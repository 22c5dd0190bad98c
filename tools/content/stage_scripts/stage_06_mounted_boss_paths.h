// The paths of the mounted boss's fight (stage_06_mounted_boss.h). The camera stands on path 63
// (file 6), east of the giant's clearing, looking west at it; the giant reads that path's frames
// for its entrance (it rises at 601 and stands at its place at 830). The boss reads the rest as
// its own places, not the camera's: 293 its flight in (it reaches its place at frame 830), the
// segments 294..352 of its fight, placed round the giant and turned with it (x across, y up, z
// toward the eye, which the boss keeps at most 25 ahead of the giant), and the attack runs 354
// and 355, placed in the eye's frame (z ahead of the eye). Path 357 holds the same view as 63;
// 64 is the view of the boss's introduction (its cards and name), close on it. The giant's rise
// raises a cloud that grows and fades along path 361. Files 6 and 16 hold them, and the boss's passing appearance
// earlier in the stage (stage_06_mount_intro.h) has its paths put with them.
#pragma once
#include "../content_linkage.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "../camera_path_writer.h"
#include "mounted_boss.h"
#include "stage_06_mount_intro_paths.h"

namespace wqcontent::stage06mount {

constexpr std::uint32_t kViewPath = 63, kFlightPath = 293, kDustPath = 361;
constexpr std::uint32_t kEndPath = 357;   // the same view; its frame 0 ends the boss and the giant
constexpr std::uint32_t kCaptionPath = std::uint32_t(mounted_boss_caption_path);
constexpr float kViewFrames = 4000.0f, kFlightLast = 830.0f;
constexpr std::uint32_t kViewFrom = 600;   // the script plays the view from here: before the giant rises at 601
constexpr float kCaptionFrames = 300.0f;   // as long as the introduction holds the view
constexpr float kEye[3] = { -930.0f, 30.0f, -478.0f };
constexpr float kLookAt[3] = { -1045.0f, 26.0f, -478.0f };
constexpr float kGiantPlace[3] = { -1042.8f, 0.0f, -475.7f };   // where the giant stands after its rise
constexpr float kBossPlace[3] = { -1054.0f, 30.0f, -479.1f };    // where the boss hovers when its flight ends
constexpr float kRunLengths[2] = { 130.0f, 120.0f };

// A channel through the given (time, value) keys, straight between them.
WQ_CONTENT PathChannelKeys mountLine(std::initializer_list<std::pair<float, float>> points) {
    PathChannelKeys keys;
    const std::vector<std::pair<float, float>> p(points);
    for (std::size_t i = 0; i < p.size(); ++i) {
        const float in = i > 0 ? (p[i].second - p[i - 1].second) / (p[i].first - p[i - 1].first) : 0.0f;
        const float out = i + 1 < p.size() ? (p[i + 1].second - p[i].second) / (p[i + 1].first - p[i].first) : 0.0f;
        keys.push_back({ p[i].first, p[i].second, out, in });
    }
    return keys;
}

WQ_CONTENT PathInput mountStill(const float eye[3], const float at[3], float frames) {
    PathInput p;
    for (int c = 0; c < 3; ++c) p.channel[c] = path_constant(eye[c], frames);
    for (int c = 0; c < 3; ++c) p.channel[3 + c] = path_constant(at[c], frames);
    p.channel[6] = path_constant(0.0f, frames);
    return p;
}

WQ_CONTENT PathInput mountFlightPath() {   // from high over the trees to its place beside the giant
    PathInput p;
    p.channel[0] = mountLine({ { 0.0f, -1250.0f }, { 500.0f, -1120.0f }, { kFlightLast, kBossPlace[0] } });
    p.channel[1] = mountLine({ { 0.0f, 110.0f }, { 500.0f, 60.0f }, { kFlightLast, kBossPlace[1] } });
    p.channel[2] = mountLine({ { 0.0f, -650.0f }, { 500.0f, -540.0f }, { kFlightLast, kBossPlace[2] } });
    for (int c = 3; c < 7; ++c) p.channel[c] = path_constant(0.0f, kFlightLast);
    return p;
}

// The introduction's view: a slow push in on the boss from behind its left shoulder, the giant
// beyond it (the giant stands between the boss and the clearing's eye, and from that side hid
// all but the rider; the corridor's flight, the file's default, looked down the street instead).
WQ_CONTENT PathInput mountCaptionPath() {
    const float from[3] = { -1112.0f, 50.0f, -428.0f }, to[3] = { -1100.0f, 44.0f, -442.0f };
    PathInput p;
    for (int c = 0; c < 3; ++c) p.channel[c] = mountLine({ { 0.0f, from[c] }, { kCaptionFrames, to[c] } });
    for (int c = 0; c < 3; ++c) p.channel[3 + c] = path_constant(kBossPlace[c], kCaptionFrames);
    p.channel[6] = path_constant(0.0f, kCaptionFrames);
    return p;
}

// Segment s: from one point of a ring round the giant, through a second at the rest time, to a
// third at the end time; the retreats (27..29) draw back behind the giant, the recoils (30..32)
// swing wide.
WQ_CONTENT PathInput mountSegmentPath(std::uint32_t s) {
    const mounted_boss_segment_row& row = mounted_boss_segments[s % mounted_boss_segment_rows];
    const float a = row.end_time, b = row.rest_time;
    const float r = s % 33 >= 27 && s % 33 <= 29 ? 20.0f : s % 33 >= 30 ? 42.0f : 34.0f;
    const float z0 = s % 33 >= 27 && s % 33 <= 29 ? -15.0f : 8.0f;
    const float t0 = 0.9f * float(s), t1 = t0 + 1.3f, t2 = t0 + 2.4f;
    auto px = [&](float t) { return r * std::sin(t); };
    auto pz = [&](float t) { return z0 + 12.0f * std::cos(t); };
    auto py = [&](float t) { return 36.0f + 6.0f * std::sin(1.7f * t); };
    PathInput p;
    if (b > 0.0f && b < a) {
        p.channel[0] = mountLine({ { 0.0f, px(t0) }, { b, px(t1) }, { a, px(t2) } });
        p.channel[1] = mountLine({ { 0.0f, py(t0) }, { b, py(t1) }, { a, py(t2) } });
        p.channel[2] = mountLine({ { 0.0f, pz(t0) }, { b, pz(t1) }, { a, pz(t2) } });
    } else {
        p.channel[0] = mountLine({ { 0.0f, px(t0) }, { a, px(t2) } });
        p.channel[1] = mountLine({ { 0.0f, py(t0) }, { a, py(t2) } });
        p.channel[2] = mountLine({ { 0.0f, pz(t0) }, { a, pz(t2) } });
    }
    for (int c = 3; c < 7; ++c) p.channel[c] = path_constant(0.0f, a);
    return p;
}

// Attack run i: from high and far ahead of the eye down at it, off to one side or the other.
WQ_CONTENT PathInput mountAttackPath(std::uint32_t i) {
    const float n = kRunLengths[i], side = i == 0 ? -12.0f : 14.0f;
    PathInput p;
    p.channel[0] = mountLine({ { 0.0f, side }, { n, 0.0f } });
    p.channel[1] = mountLine({ { 0.0f, 25.0f }, { n, 2.0f } });
    p.channel[2] = mountLine({ { 0.0f, 130.0f }, { n, 22.0f } });
    for (int c = 3; c < 7; ++c) p.channel[c] = path_constant(0.0f, n);
    return p;
}

WQ_CONTENT PathInput mountDustPath() {   // scale on channels 0..2, the fade on 3
    PathInput p;
    for (int c = 0; c < 3; ++c) p.channel[c] = mountLine({ { 0.0f, 1.0f }, { 80.0f, 4.0f } });
    p.channel[3] = mountLine({ { 0.0f, 0.0f }, { 80.0f, 1.0f } });
    for (int c = 4; c < 7; ++c) p.channel[c] = path_constant(0.0f, 80.0f);
    return p;
}

WQ_CONTENT void stage06MountedBossPaths(std::uint32_t file, std::vector<PathInput>& paths) {
    path_put_in_file(file, paths, kViewPath, mountStill(kEye, kLookAt, kViewFrames));
    path_put_in_file(file, paths, kEndPath, mountStill(kEye, kLookAt, 1200.0f));
    path_put_in_file(file, paths, kFlightPath, mountFlightPath());
    path_put_in_file(file, paths, kCaptionPath, mountCaptionPath());
    for (std::uint32_t s = 0; s + mounted_boss_first_segment_path < mounted_boss_first_attack_path - 1; ++s)
        path_put_in_file(file, paths, mounted_boss_first_segment_path + s, mountSegmentPath(s));
    for (std::uint32_t i = 0; i < 2; ++i) path_put_in_file(file, paths, mounted_boss_first_attack_path + i, mountAttackPath(i));
    path_put_in_file(file, paths, kDustPath, mountDustPath());
    stage06intro::stage06IntroPaths(file, paths);
}

}  // namespace wqcontent::stage06mount
