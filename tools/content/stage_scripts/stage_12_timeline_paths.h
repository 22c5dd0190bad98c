// The timeline scene's camera on the title stage (stage 12): path 46, alone in path file 4. The
// eye glides in toward the three zombies for 60 frames, where the path ends and the scene holds
// the camera.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "../camera_path_writer.h"
#include "camera_paths.h"

namespace wqcontent {

constexpr std::uint32_t kTimelinePath = 46;
constexpr float kTimelineGlideFrames = 60.0f;
constexpr float kTimelinePathFrames = kTimelineGlideFrames;

// From `from` to `to` over the glide, easing into its end.
WQ_CONTENT PathChannelKeys timelineGlide(float from, float to) {
    const float slope = (to - from) / kTimelineGlideFrames;
    return { { 0.0f, from, slope, slope }, { kTimelineGlideFrames, to, 0.0f, slope } };
}

WQ_CONTENT PathInput timelineCameraPath() {
    PathInput p;
    p.channel[0] = timelineGlide(4.0f, 0.0f);          // eye
    p.channel[1] = timelineGlide(14.0f, 9.0f);
    p.channel[2] = timelineGlide(-175.0f, -205.0f);
    p.channel[3] = timelineGlide(-2.0f, -4.0f);        // looking at the zombies' heads
    p.channel[4] = path_constant(6.0f, kTimelinePathFrames);
    p.channel[5] = path_constant(-285.0f, kTimelinePathFrames);
    p.channel[6] = path_constant(0.0f, kTimelinePathFrames);
    return p;
}

WQ_CONTENT void stage12TimelinePaths(std::uint32_t file, std::vector<PathInput>& paths) {
    path_put_in_file(file, paths, kTimelinePath, timelineCameraPath());
}

}  // namespace wqcontent
