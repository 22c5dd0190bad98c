// The flying creatures' motions (src/actors/creatures/flyer_content.h): the creature's flight
// beats its wings as the orb boss's winged minion does and bobs its root (the class lifts the
// flight by that bob); the companion sways on its back with its arms forward. Used by the
// data-pack generator and the tests; not part of the game.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <map>
#include <vector>

#include "flyer_content.h"
#include "motion_set_writer.h"
#include "orb_boss_pack.h"

namespace wqcontent {

WQ_CONTENT wqfix::HabItemInput flyerMotionSetItem() {
    std::map<std::uint16_t, std::vector<std::uint8_t>> out;
    for (const std::uint16_t id : motionSetList(flyer_motion_set)) {
        const bool rider = id == flyer_companion_motion;
        const std::uint16_t as = rider ? orb_boss_rider_motion : orb_boss_flyer_motion;
        const std::uint16_t type = std::uint16_t(rider ? flyer_companion_model_type : flyer_model_type);
        out[id] = writeMotion(motionFrames(id, type, [as](std::uint32_t d, std::uint32_t bones) { return orbBossMinionFrame(as, d, bones); }));
    }
    return motionSetItem(flyer_motion_set, out);
}

}  // namespace wqcontent
