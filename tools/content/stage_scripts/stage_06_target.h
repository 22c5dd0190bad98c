// Story stage 6's lull after its last street fight (area 23, on the way to the bloated zombies):
// a zombie painted on a plywood cut-out (prop kind 25, tree 10) stands in the empty street with a
// word. Typed, it bursts apart off its stake (motion 496) and blinks away; left alone, it gives up
// its word after a while. Either way the stage goes on to the bloated zombies (area 24).
#pragma once

#include <cstdint>
#include <vector>

#include "model_tree_table.h"
#include "prop_content.h"
#include "stage_blocks.h"
#include "../event_assembler.h"

namespace wqcontent::stage06target {

constexpr std::uint32_t kStage = 6;
constexpr std::uint32_t kTargetArea = 23;        // the one area where a shot reaches the target
constexpr std::int8_t kTarget = 25;
constexpr std::uint16_t kTargetLimit = 1;
constexpr float kTargetAt[3] = { 4.0f, 0.0f, -150.0f };   // far enough for the eye, 50 up, to see its feet
constexpr std::uint32_t kAfterFrames = 100;      // its burst and its blinking, played out

template <typename SetUp>
inline EventAssembler::Label targetArea(EventAssembler& a, std::uint32_t pathId, SetUp setUp) {
    const std::uint32_t still[3] = { 0, 0, 0 };
    const EventAssembler::Label target = a.propRecord(kTargetAt, still, kTargetLimit, 0, kTarget);
    const EventAssembler::Label start = a.here();
    a.areaStart();
    a.loadModelGroup(prop_tree_model_group);
    a.loadMotionSet(prop_tree_motion_set);
    setUp(a);
    areaFightCore(a, pathId, 0, [&target](EventAssembler& e) {
        e.letterbox(kBarsLeave);
        e.spawnKinds({ target });
        e.waitFrames(kJoinFrames);   // the target counts itself in
        e.waitEnemies(0);            // typed, or given up
        e.waitFrames(kAfterFrames);
    });
    a.nextSection();
    return start;
}

// Area 23's section lists, the areas before it that a play never enters passing at once.
template <typename AreaSetUp, typename SetUp>
inline void targetAreas(EventAssembler& a, std::vector<EventAssembler::Label>& sectionLists, std::uint32_t pathId,
                        AreaSetUp areaSetUp, SetUp setUp) {
    const EventAssembler::Label pass = a.here();
    a.nextSection();
    const EventAssembler::Label passing = a.sectionList({ pass });
    while (sectionLists.size() < kTargetArea) sectionLists.push_back(passing);
    sectionLists.push_back(a.sectionList({ areaSetUp(a), targetArea(a, pathId, setUp) }));
}

}  // namespace wqcontent::stage06target
