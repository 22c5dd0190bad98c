// The view of the word giant's course (stage_10_word_giant.h): a still eye at the front of the
// giant's yard looking at its place, path 449 in file 23, which the courses' stage loads.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "claimed_paths.h"
#include "../giant_yard_scenery.h"
#include "stage_06_mounted_boss_paths.h"

namespace wqcontent::stage10 {

inline constexpr std::uint32_t kYardViewPath = 449;

WQ_CONTENT void stage10WordGiantPaths(std::uint32_t file, std::vector<PathInput>& paths) {
    claimFreePath(file, paths, kYardViewPath, stage06mount::mountStill(kGiantYardEye, kGiantYardLookAt, 300.0f));
}

}  // namespace wqcontent::stage10
