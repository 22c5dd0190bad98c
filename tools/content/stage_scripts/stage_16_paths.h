// Stage 16's own camera: the marathon's still view along its zombies' lane. The game keeps the
// zombies on the line z = -309 across the street, from x = 40 (a word at the ribbon's origin)
// to x = -30 (at the fail line), so the eye stands near the lane's near end, a little toward
// the street's mouth, and looks along it: each zombie grows as its word drifts to the line.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "../camera_path_writer.h"
#include "camera_paths.h"

namespace wqcontent {

constexpr std::uint32_t kMarathonLanePath = 450;   // file 23, which stage 16 loads
constexpr float kMarathonPathFrames = 300.0f;   // as long as the other still paths

WQ_CONTENT PathInput marathonLanePath() {
    PathInput p;
    const float eye[3] = { -46.0f, 42.0f, -232.0f }, look_at[3] = { 20.0f, 6.0f, -309.0f };
    for (std::uint32_t k = 0; k < 3; ++k) {
        p.channel[k] = path_constant(eye[k], kMarathonPathFrames);
        p.channel[3 + k] = path_constant(look_at[k], kMarathonPathFrames);
    }
    p.channel[6] = path_constant(0.0f, kMarathonPathFrames);
    return p;
}

WQ_CONTENT void stage16Paths(std::uint32_t file, std::vector<PathInput>& paths) {
    path_put_in_file(file, paths, kMarathonLanePath, marathonLanePath());
}

}  // namespace wqcontent
