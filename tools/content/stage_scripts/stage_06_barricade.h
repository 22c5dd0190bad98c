// Story stage 6's first fight (area 0) opens on a barricade across the street, 176 ahead: a
// brick wall with boards nailed over it (prop kind 9, trees 8 and 9), and before it two painted
// zombie cut-outs that someone stood there as a warning (kind 28, tree 10). As the bars leave,
// the zombies behind it break through: the wall bursts toward the eye and lies as rubble, the
// cut-outs are knocked flat, and the area's zombies come on over the rubble.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "model_tree_table.h"
#include "prop_content.h"
#include "stage_blocks.h"
#include "../event_assembler.h"

namespace wqcontent::stage06barricade {

constexpr std::uint32_t kStage = 6, kArea = 0;
constexpr std::int8_t kBarricade = 9, kCutout = 28;
constexpr std::uint32_t kBreakFlag = 31;    // kind 9 plays its trees while it is 1
constexpr std::uint32_t kToppleFlag = 96;   // kind 28 falls on it
constexpr std::uint32_t kStandFrames = 90;  // the wall stands while the bars leave, and a moment
constexpr std::uint32_t kBreakFrames = 40;  // the zombies come once the wall is down
constexpr std::uint16_t kCutoutLimit = 1;   // gone with the next area

struct CutoutAt {
    float at[3];
    std::uint32_t yaw;
};
inline constexpr CutoutAt kCutouts[] = { { { -26.0f, 0.0f, -150.0f }, 0x0600 }, { { 24.0f, 0.0f, -156.0f }, 0xFA00 } };

// The barricade's record (it stands where its models put it: the kind draws from the world's
// origin) and the cut-outs'.
WQ_CONTENT std::vector<EventAssembler::Label> barricadeRecords(EventAssembler& a) {
    const float origin[3] = { 0.0f, 0.0f, 0.0f };
    const std::uint32_t still[3] = { 0, 0, 0 };
    std::vector<EventAssembler::Label> out = { a.propRecord(origin, still, 0, 0, kBarricade) };
    for (const CutoutAt& c : kCutouts) {
        const std::uint32_t angles[3] = { 0, c.yaw, 0 };
        out.push_back(a.propRecord(c.at, angles, kCutoutLimit, 0, kCutout));
    }
    return out;
}

WQ_CONTENT void loadBarricadeModels(EventAssembler& a) {
    a.loadModelGroup(prop_tree_model_group);
    a.loadMotionSet(prop_tree_motion_set);
}

// The fight's start: the barricade stands before the bars leave, then breaks, and the zombies
// come through.
WQ_CONTENT void barricadeBreak(EventAssembler& a, const std::vector<EventAssembler::Label>& props,
                           const std::vector<EventAssembler::Label>& zombies) {
    a.spawnKinds(props);
    a.letterbox(kBarsLeave);
    a.waitFrames(kStandFrames);
    a.setFlag(kBreakFlag);
    a.setFlag(kToppleFlag);
    a.waitFrames(kBreakFrames);
    a.spawnRecords(zombies);
}

}  // namespace wqcontent::stage06barricade
