// Story stage 4's pack: after the street's common zombies, a pack of small four-legged runners
// (object type 0x40, variant 1) runs in from the left of the street ahead of the eye, roams its
// grid and leaps at the players one at a time. The class sizes the pack by the stage and area
// (five with one typist, seven with two) and lays it out by layout 0 on this stage.
#pragma once
#include "../content_linkage.h"

#include <cstdint>

#include "pack.h"
#include "pack_content.h"
#include "spawn_record.h"
#include "../event_assembler.h"

namespace wqcontent {

constexpr std::uint32_t kStage04PackArea = 2;        // stage 4's area list: the street
constexpr std::int8_t kPackVariant = 1;              // a pack sized by stage and area
constexpr float kPackSpawnX = 25.0f, kPackSpawnZ = -70.0f;   // layout 0 enters from 30 to its left

WQ_CONTENT EventAssembler::Label stage04PackRecord(EventAssembler& a) {
    spawn_record r{};
    r.type = pack_object_type;
    r.position[0] = kPackSpawnX;
    r.position[2] = kPackSpawnZ;
    r.hit_points = 1;
    return a.kindRecord(r, std::int8_t(pack_bone_tree), kPackVariant);
}

// The area's loads for the pack's body and motions.
WQ_CONTENT void stage04PackLoads(EventAssembler& a) {
    a.loadModelGroup(pack_model_group);
    a.loadMotionSet(pack_motion_set);
}

}  // namespace wqcontent
