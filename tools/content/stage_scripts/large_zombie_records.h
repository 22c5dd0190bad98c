// Spawn records of the large zombie (object type 0x31) as our stage scripts write them: the
// kind, variant, first and next states in the type data's first word, then the parameters the
// first state reads.
#pragma once
#include "../content_linkage.h"

#include <cstdint>

#include "spawn_record.h"
#include "stage_blocks.h"

namespace wqcontent {

constexpr std::uint32_t kLargeZombieType = 0x31;
constexpr std::uint16_t kLargeHitPoints = 3;
// The large zombie's states a placement starts in.
constexpr std::int8_t kLargeWalk = 7, kLargeWalkIn = 18, kLargeLeapIn = 20, kLargePathEntry = 21, kLargeDropAttack = 27,
                      kLargeBlinkIn = 34;

WQ_CONTENT spawn_record largePlace(float x, float y, float z, std::uint16_t spawnValue = 0) {
    spawn_record r{};
    r.type = kLargeZombieType;
    r.position[0] = x, r.position[1] = y, r.position[2] = z;
    r.angles[1] = kFacingTheCamera;
    r.spawn_value = spawnValue;
    r.hit_points = kLargeHitPoints;
    return r;
}

}  // namespace wqcontent
