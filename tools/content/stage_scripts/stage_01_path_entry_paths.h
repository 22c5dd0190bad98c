// Camera path 369 of stage 1's second path file (17): the way a large zombie comes down the
// street in the stage's second fight (stage_01_path_entry.h), evaluated at the camera's path
// frame by the zombie's state 21.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "../camera_path_writer.h"
#include "camera_paths.h"
#include "stage_01_boss_paths.h"

namespace wqcontent {

constexpr std::uint32_t kPathEntryPath = 369;           // the large zombie's state 21 reads it
constexpr float kPathEntryFrames = 196.0f;
constexpr float kFacingTheCameraAngle = 32768.0f;       // angle16, as the path's yaw channel holds it

// Position keys (frame; x, y, z): off the wall's top, down into the street, a bound, and down.
WQ_CONTENT PathInput pathEntryPath() {
    const float t[5] = { 0.0f, 60.0f, 100.0f, 150.0f, kPathEntryFrames };
    const float x[5] = { 40.0f, 32.0f, 22.0f, 14.0f, 8.0f };
    const float y[5] = { 100.0f, 45.0f, 0.0f, 22.0f, 0.0f };
    const float z[5] = { -300.0f, -260.0f, -215.0f, -160.0f, -100.0f };
    PathInput p;
    p.channel[0] = pathEased({ { t[0], x[0] }, { t[1], x[1] }, { t[2], x[2] }, { t[3], x[3] }, { t[4], x[4] } });
    p.channel[1] = pathEased({ { t[0], y[0] }, { t[1], y[1] }, { t[2], y[2] }, { t[3], y[3] }, { t[4], y[4] } });
    p.channel[2] = pathEased({ { t[0], z[0] }, { t[1], z[1] }, { t[2], z[2] }, { t[3], z[3] }, { t[4], z[4] } });
    p.channel[3] = path_constant(0.0f, kPathEntryFrames);
    p.channel[4] = path_constant(kFacingTheCameraAngle, kPathEntryFrames);
    p.channel[5] = path_constant(0.0f, kPathEntryFrames);
    p.channel[6] = path_constant(0.0f, kPathEntryFrames);
    return p;
}

WQ_CONTENT void stage01PathEntryPaths(std::uint32_t file, std::vector<PathInput>& paths) {
    if (path_file_of(kPathEntryPath) == file) paths[kPathEntryPath - path_first_id(file)] = pathEntryPath();
}

}  // namespace wqcontent
