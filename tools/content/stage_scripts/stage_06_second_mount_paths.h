// The paths of story stage 6's second mounted boss and its giant, in the ravine below the town
// (stage_06_second_mount.h). The giant (its variant 1) stands at its fixed place on the ravine's
// floor, facing +z, where the eye looks at it from path 224 (file 10): it is not drawn before
// that path's frame 180 and starts its count at frame 445. The boss (variant 2) flies path 417
// (file 20) frame by frame with the view, down over the ravine's far cliff to the place where it
// hangs at the giant's side and talks, which it reaches at frame 445. Path 225 holds the same
// view as 224; its first frame ends the boss and the giant's remains once the fight is over.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "claimed_paths.h"
#include "stage_06_mounted_boss_paths.h"

namespace wqcontent::stage06second {

constexpr std::uint32_t kViewPath = 224, kEndPath = 225, kFlightPath = 417;
constexpr float kGround = -70.9f;                                 // the ravine's floor: the giant's height
constexpr float kGiantPlace[3] = { 584.0f, kGround, -1170.0f };  // where the giant's variant 1 stands
constexpr float kTalkPlace[3] = { 546.0f, -36.0f, -1182.0f };    // where the boss hangs at frame 445
constexpr float kEye[3] = { 598.0f, -36.0f, -1050.0f };
constexpr float kLookAt[3] = { 574.0f, -48.0f, -1170.0f };
constexpr float kViewFrames = 4000.0f;
constexpr float kFirstViewFrame = 300.0f;   // where the area starts the view: the giant already stands
constexpr float kInPlaceFrame = 445.0f;     // the boss hangs at its place, the giant begins to count

// From high beyond the far cliff, down over it to the giant's side; the part before the view's
// first frame is never seen.
WQ_CONTENT PathInput secondMountFlightPath() {
    const float far[3] = { 760.0f, 70.0f, -1560.0f }, cliff[3] = { 660.0f, 10.0f, -1390.0f };
    PathInput p;
    for (int c = 0; c < 3; ++c)
        p.channel[c] = stage06mount::mountLine({ { 0.0f, far[c] }, { kFirstViewFrame, cliff[c] }, { kInPlaceFrame, kTalkPlace[c] } });
    for (int c = 3; c < 7; ++c) p.channel[c] = path_constant(0.0f, kInPlaceFrame);
    return p;
}

WQ_CONTENT void stage06SecondMountPaths(std::uint32_t file, std::vector<PathInput>& paths) {
    claimFreePath(file, paths, kViewPath, stage06mount::mountStill(kEye, kLookAt, kViewFrames));
    claimFreePath(file, paths, kEndPath, stage06mount::mountStill(kEye, kLookAt, 1200.0f));
    claimFreePath(file, paths, kFlightPath, secondMountFlightPath());
}

}  // namespace wqcontent::stage06second
