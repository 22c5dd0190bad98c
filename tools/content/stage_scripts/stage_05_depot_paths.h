// The path of the cart in stage 5's goods depot (stage_05_depot.h): it rolls up the left of the
// street toward the eye at the corridor's mouth and stops short of it, where it blows up. The
// path lies in file 17, which stage 5 loads, in a slot no other content uses.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "claimed_paths.h"
#include "stage_04_ride_paths.h"

namespace wqcontent::stage05depot {

constexpr std::uint32_t kCartPath = 371;
constexpr float kCartFrames = 240.0f;            // from its start to its stop, where it blows up
constexpr float kCartFrom = -320.0f;
constexpr float kCartStop[3] = { -22.0f, 0.0f, -140.0f };

WQ_CONTENT void stage05DepotPaths(std::uint32_t file, std::vector<PathInput>& paths) {
    claimFreePath(file, paths, kCartPath,
                  stage04ride::ridePiece(kCartStop[0], path_constant(kCartStop[1], kCartFrames),
                                         stage04ride::rideLine({ { 0.0f, kCartFrom }, { kCartFrames, kCartStop[2] } }), kCartFrames, 0.0f));
}

}  // namespace wqcontent::stage05depot
