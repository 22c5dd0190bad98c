// Story stage 6's mounted boss passing by (object type 0x22, variant 0), between the pool and the
// survivors: the bars stay and nobody types. The eye stands on path 358 south of the street,
// where the beast rears up out of nothing at the path's frame 70, vanishes once its rearing
// motion is done and comes back at frame 170 to fly path 290 (frame by frame with the camera)
// up to the eye, where it hangs and starts to climb away. Flag 0xf8 sends it on: the view goes to
// path 49 (the corridor's rest, stage_04_ride_paths.h), where it hovers ahead of the eye on
// path 292 and its rider talks; then to path 50 (the corridor's flight), where it flies ahead
// on path 291 and turns away, and frame 330 of path 50 ends it.
#pragma once
#include "../content_linkage.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "mounted_boss.h"
#include "stage_04_ride_paths.h"
#include "../camera_path_writer.h"
#include "../corridor_content.h"

namespace wqcontent::stage06intro {

constexpr std::uint32_t kStage = 6;
constexpr std::uint32_t kArea = 7;                 // after the pool, before the survivors
constexpr std::uint32_t kViewPath = 358;           // the eye south of the street (file 16)
constexpr std::uint32_t kFlightPath = 290;         // the boss's own, on the view's frames
constexpr std::uint32_t kRestPath = 49, kRestBossPath = 292;     // the boss's path while the view rests
constexpr std::uint32_t kFlyPath = 50, kFlyBossPath = 291;       // and while it flies the corridor
constexpr std::uint32_t kSendOnFlag = 0xf8;
constexpr std::uint32_t kAppearFrame = 70, kReturnFrame = 170;   // the boss's own moments on the view
constexpr float kHangFrame = 330.0f, kClimbFrame = 400.0f, kGoneFrame = 560.0f;
constexpr std::uint32_t kSendOnFrame = 400;        // the view's frame of the flag: it starts to climb away
// The frames each view is played from: just before the boss's first moment on it.
constexpr std::uint32_t kViewFrom = 60, kRestFrom = 240, kFlyFrom = 170;
constexpr std::uint32_t kRestFrames = 330;         // on path 49: the rider talks from frame 280
constexpr std::int16_t kEndFrame = 330;            // of path 50: the boss's end
constexpr float kStart[3] = { -406.0f, 152.5f, 142.4f };   // where it rears up
constexpr float kHang[3] = { -430.0f, 145.0f, 200.0f };    // before the eye
constexpr float kGone[3] = { -300.0f, 215.0f, 150.0f };    // climbing away east
constexpr float kEye[3] = { -455.0f, 138.0f, 265.0f };
constexpr float kAhead = 90.0f;                    // the boss ahead of the eye on paths 291 and 292

// The yaw (angle16) that faces a mover along (dx, dz): yaw 0 looks along -z, 0xC000 along +x.
WQ_CONTENT float introYaw(float dx, float dz) {
    const float turn = std::atan2(-dx, -dz) / (2.0f * 3.14159265f) * 65536.0f;
    return turn < 0.0f ? turn + 65536.0f : turn;
}

// Straight lines through (time, value) keys; the value is held before the first and after the last.
WQ_CONTENT PathChannelKeys introLine(std::initializer_list<std::pair<float, float>> points) {
    return stage04ride::rideLine(points);
}

WQ_CONTENT PathInput introFlightPath() {
    PathInput p;
    for (int c = 0; c < 3; ++c)
        p.channel[c] = introLine({ { 0.0f, kStart[c] }, { float(kReturnFrame), kStart[c] }, { kHangFrame, kHang[c] },
                                   { kClimbFrame, kHang[c] }, { kGoneFrame, kGone[c] } });
    const float facingEye = introYaw(kEye[0] - kHang[0], kEye[2] - kHang[2]);
    const float leaving = introYaw(kGone[0] - kHang[0], kGone[2] - kHang[2]);
    p.channel[3] = path_constant(0.0f, kGoneFrame);
    p.channel[4] = introLine({ { 0.0f, facingEye }, { kClimbFrame, facingEye }, { kClimbFrame + 40.0f, leaving } });
    p.channel[5] = path_constant(0.0f, kGoneFrame);
    p.channel[6] = path_constant(0.0f, kGoneFrame);
    return p;
}

// The view: the eye still, turning to keep the boss in sight.
WQ_CONTENT PathInput introViewPath() {
    PathInput p = introFlightPath();
    for (int c = 0; c < 3; ++c) p.channel[c] = path_constant(kEye[c], kGoneFrame);
    const PathInput boss = introFlightPath();
    for (int c = 0; c < 3; ++c) p.channel[3 + c] = boss.channel[c];
    p.channel[6] = path_constant(0.0f, kGoneFrame);
    return p;
}

// Path 292: ahead of path 49's eye as it comes to rest, facing it (the same keys, kAhead on).
WQ_CONTENT PathInput introRestPath() {
    using namespace stage04ride;
    const float driveEnd = -kFlightSpeed * kDriveFrames;
    PathInput p;
    p.channel[0] = introLine({ { 0.0f, 14.0f }, { kParkEnd, -6.0f } });
    p.channel[1] = introLine({ { 0.0f, 62.0f }, { kParkEnd, 52.0f } });
    p.channel[2] = introLine({ { 0.0f, driveEnd - kAhead }, { 100.0f, kParkEyeZ + 20.0f - kAhead }, { kParkEnd, kParkEyeZ - kAhead } });
    p.channel[3] = path_constant(0.0f, kParkEnd);
    p.channel[4] = path_constant(32768.0f, kParkEnd);   // facing the eye
    p.channel[5] = path_constant(0.0f, kParkEnd);
    p.channel[6] = path_constant(0.0f, kParkEnd);
    return p;
}

// Path 291: ahead of path 50's eye down the corridor; from frame 240 it turns and pulls away.
WQ_CONTENT PathInput introFlyPath() {
    const float speed = 900.0f / kCorridorFlightFrames, end = float(kEndFrame) + 10.0f;
    PathInput p;
    p.channel[0] = introLine({ { 0.0f, -8.0f }, { 240.0f, 8.0f } });
    p.channel[1] = introLine({ { 0.0f, 55.0f }, { 240.0f, 55.0f }, { end, 95.0f } });
    p.channel[2] = introLine({ { 0.0f, -kAhead }, { 240.0f, -kAhead - 240.0f * speed }, { end, -kAhead - 240.0f * speed - (end - 240.0f) * 2.0f * speed } });
    p.channel[3] = path_constant(0.0f, end);
    p.channel[4] = introLine({ { 0.0f, 32768.0f }, { 240.0f, 32768.0f }, { 280.0f, 0.0f } });
    p.channel[5] = path_constant(0.0f, end);
    p.channel[6] = path_constant(0.0f, end);
    return p;
}

WQ_CONTENT void stage06IntroPaths(std::uint32_t file, std::vector<PathInput>& paths) {
    path_put_in_file(file, paths, kViewPath, introViewPath());
    path_put_in_file(file, paths, kFlightPath, introFlightPath());
    path_put_in_file(file, paths, kRestBossPath, introRestPath());
    path_put_in_file(file, paths, kFlyBossPath, introFlyPath());
}

}  // namespace wqcontent::stage06intro
