// Story stage 2's chain area: boss type 0x45's chain (role 5, its first form in this area) on
// its route round the water (stage_02_chain_paths.h). The chain samples its route, takes the
// camera, charges at it along the lap and falls to five words; the script then raises flag 4,
// which ends it, and the tally ends the stage.
#pragma once

#include <cstdint>
#include <vector>

#include "boss45.h"
#include "boss45_content.h"
#include "boss45_effect_content.h"
#include "path_rig_content.h"
#include "prop_content.h"
#include "orb_boss_content.h"
#include "scenery_tables.h"
#include "../event_assembler.h"
#include "stage_02_chain_paths.h"
#include "stage_blocks.h"
#include "story_stages.h"

namespace wqcontent {

constexpr std::uint32_t kStage02ChainArea = 3;
constexpr std::uint32_t kStage02ChainEndFlag = 4;   // the beaten chain ends once it is raised

// The chain: object type 0x45, variant 5, at the route's first point.
inline EventAssembler::Label stage02ChainRecord(EventAssembler& a) {
    spawn_record r{};
    r.type = boss45_object_type;
    float xz[2];
    chainRoutePoint(kChainForm0, 0.0, 0.0f, xz);
    r.position[0] = xz[0], r.position[1] = kChainForm0.ground, r.position[2] = xz[1];
    return a.kindRecord(r, std::int8_t(boss45_kind_long), std::int8_t(boss45_role_chain));
}

// Section 1 of the chain's area: its set-up, the chain, its fall, the tally.
inline EventAssembler::Label stage02ChainFight(EventAssembler& a, const StoryLook& look, std::uint32_t pathId) {
    const EventAssembler::Label chain = stage02ChainRecord(a);
    const EventAssembler::Label tally = tallyRecord(a);
    const EventAssembler::Label start = a.here();
    a.areaStart();
    a.loadModelGroup(boss45_group);
    a.loadModelGroup(orb_boss_group);               // its strike's claw and ring frames live there
    a.loadModelGroup(boss45_effect_group);          // and the rest of its effect frames, but for
    a.loadModelGroup(set_piece_model_group);        // its spray's first frames (the set pieces' dust)
    a.loadModelGroup(prop_tree_model_group);        // and its water splash
    a.loadMotionSet(boss45_motion_set);
    storySetUp(a, look);
    a.sceneryPreload(scenery_stage0_chain_lake);    // its lake (boss_arena_scenery.h) instead of the street
    a.runAllLoads();
    a.scenerySwitch(scenery_stage0_chain_lake);
    cameraPath(a, pathId, 0, 0);
    a.cameraView(kFollowView);
    a.waitFrames(kJoinFrames);                      // passes only while someone plays
    a.letterbox(kBarsLeave);
    a.spawnKinds({ chain });                        // from here it drives the camera itself
    a.waitFrames(kBarsFrames);
    a.cameraCommand(kCameraFreeView, { kFreeViewVariant, 0 });   // the fight's view: its strikes land only here
    a.waitEnemies(0);                               // it leaves the count as it falls
    a.waitFrames(120);                              // its fall plays out before it ends
    a.setFlag(kStage02ChainEndFlag);
    a.letterbox(kBarsCome);
    a.waitFrames(kBarsFrames);
    stageClearTally(a, tally);
    a.nextSection();
    return start;
}

}  // namespace wqcontent
