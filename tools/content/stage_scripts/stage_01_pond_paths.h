// Camera path 110 of story stage 1's file 7: the look down at the pond on the way to the lake
// (stage_01_pond.h), round the ripple centre of the water prop kind 26 (surface_effects.h).
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "surface_effects.h"
#include "../camera_path_writer.h"

namespace wqcontent::stage01pond {

constexpr std::uint32_t kPondPath = 110;          // of stage 1's file 7
constexpr float kPondFrames = 150.0f;
constexpr float kEyeHeight = 34.0f;               // above the water
constexpr float kEyeBackFrom = 62.0f, kEyeBackTo = 46.0f;   // behind the centre, drifting in
constexpr float kLookUp = 10.0f, kLookAhead = 30.0f;         // the point looked at: above the water, past the centre

// The eye comes in slowly from the pond's near side, looking down across the water to its far
// bank, where the shed stands (stage_01_pond.h).
WQ_CONTENT PathInput pondPath() {
    PathInput p;
    const float eyeY = water_height + kEyeHeight;
    p.channel[0] = path_constant(water_centre_x, kPondFrames);
    p.channel[1] = path_constant(eyeY, kPondFrames);
    const float slope = (kEyeBackTo - kEyeBackFrom) / kPondFrames;
    p.channel[2] = { { 0.0f, water_centre_z + kEyeBackFrom, slope, slope }, { kPondFrames, water_centre_z + kEyeBackTo, slope, slope } };
    p.channel[3] = path_constant(water_centre_x, kPondFrames);
    p.channel[4] = path_constant(water_height + kLookUp, kPondFrames);
    p.channel[5] = path_constant(water_centre_z - kLookAhead, kPondFrames);
    p.channel[6] = path_constant(0.0f, kPondFrames);
    return p;
}

WQ_CONTENT void stage01PondPaths(std::uint32_t file, std::vector<PathInput>& paths) {
    path_put_in_file(file, paths, kPondPath, pondPath());
}

}  // namespace wqcontent::stage01pond
