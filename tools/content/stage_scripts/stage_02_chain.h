// Story stage 2's chain area: boss type 0x45's chain (role 5, its first form in this area) on
// its route round the water (stage_02_chain_paths.h). The chain samples its route, takes the
// camera, charges at it along the lap and falls to five words; the script then raises flag 4,
// which ends it, and the tally ends the stage. VS Boss plays it in both forms after the trio
// (stage_02_vs_chapters.h).
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "boss45.h"
#include "boss45_content.h"
#include "boss45_effect_content.h"
#include "caption_pictures.h"
#include "crate_content.h"
#include "effect_model_content.h"
#include "path_rig_content.h"
#include "prop_content.h"
#include "orb_boss_content.h"
#include "scenery_tables.h"
#include "../chain_field_collision.h"
#include "../event_assembler.h"
#include "stage_02_chain_paths.h"
#include "stage_blocks.h"
#include "story_stages.h"

namespace wqcontent {

constexpr std::uint32_t kStage02ChainArea = 3;
constexpr std::uint32_t kStage02ChainEndFlag = 4;   // the beaten chain ends once it is raised

// The chain: object type 0x45, variant 5, at its route's first point.
WQ_CONTENT EventAssembler::Label stage02ChainRecord(EventAssembler& a, const ChainRoute& route = kChainForm0) {
    spawn_record r{};
    r.type = boss45_object_type;
    float xz[2];
    chainRoutePoint(route, 0.0, 0.0f, xz);
    r.position[0] = xz[0], r.position[1] = route.ground, r.position[2] = xz[1];
    return a.kindRecord(r, std::int8_t(boss45_kind_long), std::int8_t(boss45_role_chain));
}

// How a chain's section ends: the story's with the stage's tally; VS Boss's with the fight alone
// (its fall stops the clock, and the stage ends after it).
enum class ChainPlay { StoryEnds, VsBoss };

// A section of the chain: its set-up, the chain in `form` (the one its area gives it, 0 or 1) on
// that form's route, its fall, and the tally in the story. The first form laps the lake and
// splashes; the second burrows round the field, with its burst markers, ground bump and dust.
WQ_CONTENT EventAssembler::Label stage02ChainSection(EventAssembler& a, const StoryLook& look, std::uint32_t pathId,
                                                 std::uint32_t form, ChainPlay play) {
    const bool first = form == 0;
    const EventAssembler::Label chain = stage02ChainRecord(a, first ? kChainForm0 : kChainForm1);
    const EventAssembler::Label tally = play == ChainPlay::StoryEnds ? tallyRecord(a) : EventAssembler::Label{};
    const std::uint32_t scenery = first ? scenery_stage0_chain_lake : scenery_stage0_chain_field;
    const EventAssembler::Label start = a.here();
    a.areaStart();
    a.loadModelGroup(boss45_group);
    a.loadModelGroup(orb_boss_group);               // its strike's claw and ring frames live there
    a.loadModelGroup(boss45_effect_group);          // and the rest of its effect frames, but for
    if (first) {
        a.loadModelGroup(set_piece_model_group);    // its spray's first frames (the set pieces' dust)
        a.loadModelGroup(prop_tree_model_group);    // and its water splash
    } else {
        a.loadModelGroup(crate_model_group);        // the second form's dust (the crates' puff)
    }
    if (play == ChainPlay::VsBoss) {
        a.loadModelGroup(effect_model_group);               // VS Boss's stage set-up leaves out the hit effects
        a.loadPictureGroup(picture_caption_group_number);   // and the captions, the one it shows as it comes among them
    }
    a.loadMotionSet(boss45_motion_set);
    storySetUp(a, look);
    a.sceneryPreload(scenery);                      // its lake or field (boss_arena_scenery.h) instead of the street
    a.runAllLoads();
    a.scenerySwitch(scenery);
    if (!first) a.collisionMeshesA({ kChainFieldMesh });   // the earth its ground bump raises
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
    if (play == ChainPlay::StoryEnds) stageClearTally(a, tally);
    a.nextSection();
    return start;
}

// Section 1 of the story's chain area.
WQ_CONTENT EventAssembler::Label stage02ChainFight(EventAssembler& a, const StoryLook& look, std::uint32_t pathId) {
    return stage02ChainSection(a, look, pathId, 0, ChainPlay::StoryEnds);
}

}  // namespace wqcontent
