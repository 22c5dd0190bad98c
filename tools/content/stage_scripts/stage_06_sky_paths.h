// Where the eye stands in stage 6's sky areas (stage_06_sky.h): four still views out over the
// rooftops, each placed where its winged creatures fly. The diving flyers' layouts and the
// flying creatures' numbered paths are fixed places of the stage (their circle centres, curved
// paths and the ground they fall on are world points), so each view looks at its layout's
// points from beside them. The paths lie in stage 6's own file 7, in slots no other content uses.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "claimed_paths.h"
#include "stage_05_enemy_b_paths.h"

namespace wqcontent::stage06sky {

constexpr std::uint32_t kPathFile = 7;
constexpr float kViewFrames = 60.0f;   // held at frame 0

struct SkyView {
    std::uint32_t path;
    float eye[3];
    float look[3];
    float ground;          // the floor the shot bodies fall to, and the stage's ground height
};

// Layout 1: the creatures perch on a roof ridge round (-645, 120, -950) and come down the curved
// path to (-702, 60, -899); the roof below them slopes to a flat at height 49.
constexpr SkyView kRidgeView = { 130, { -684.0f, 104.0f, -908.0f }, { -646.0f, 112.0f, -950.0f }, 49.0f };
// Layout 2: the group climbs out of a stairwell round (-1120, -10, -1150) to (-1105, 12, -1092);
// the stairs step down to the floor at -36.
constexpr SkyView kStairView = { 131, { -1092.0f, 14.0f, -1082.0f }, { -1120.0f, 0.0f, -1138.0f }, -36.0f };
// Layout 3: one creature perches high over a canal at (-428, 102, -2752) and comes down its path
// to (-328, -10, -2648); the water lies at -25.
constexpr SkyView kCanalView = { 132, { -318.0f, 16.0f, -2612.0f }, { -400.0f, 60.0f, -2730.0f }, -25.0f };
// The flying creatures' path set 1 starts at (-1103, 85, -3818) and flies on to z -3740 before
// the dive; the eye stands behind it, where the flock takes off from, looking the way they fly.
constexpr SkyView kFlockView = { 133, { -1100.0f, 48.0f, -3925.0f }, { -1100.0f, 50.0f, -3760.0f }, 0.0f };

constexpr SkyView kSkyViews[] = { kRidgeView, kStairView, kCanalView, kFlockView };

WQ_CONTENT void stage06SkyPaths(std::uint32_t file, std::vector<PathInput>& paths) {
    for (const SkyView& v : kSkyViews) claimFreePath(file, paths, v.path, stage05b::stage05bStill(v.eye, v.look, kViewFrames));
}

}  // namespace wqcontent::stage06sky
