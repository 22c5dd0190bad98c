// Story stage 1's marsh arena (marsh_arena_content.h), where special enemy A is met the second
// time (its appearance from hiding, state 1). The marsh lies still a moment, then the script
// raises event flag 95: the ground shakes and the enemy bursts out of the water onto the spit,
// shows itself (flag 9) while its cut-scene flies round it on path 121, and fights once the bars
// have left (flag 10). At half its hit points it dives off the back of the spit; once the camera
// has swung back it raises flag 11, and the view rises on path 122 to watch it wade away (it
// sets off at the path's frame 95). Past its goal it raises flag 12, the view opens on path 123,
// and at its frame 100 the enemy comes back out of the water at a side. Its next two dives drive
// the camera itself (paths 124 and 125) and end in a leap back in. Its last word starts the
// second defeat (flag 17): it falls backwards off the spit into the water and drifts.
//
// In story play the lake's encounter came first in the same stage, and nothing in a stage
// lowers an event flag: flags 9, 10 and 17 are still up. Then the cut-scene starts as the enemy
// is placed and flies round it as it bursts out, the waits on 9 and 10 pass at once (the free
// view waits under the cut-scene, which holds the camera) and the one on 17 as well: the wait on
// the enemy count ends the fight there. VS Boss starts the stage afresh and goes by the flags.
#pragma once
#include "../content_linkage.h"

#include <cstdint>

#include "stage_01_marsh_paths.h"
#include "../marsh_arena_content.h"

namespace wqcontent {

constexpr std::uint16_t kMarshHitPoints = 270;       // nine words: 5 to the first dive, 2, 1 and 1 after
constexpr std::uint32_t kMarshStillFrames = 60;      // the marsh lies still before the enemy comes
constexpr std::uint32_t kMarshAppearFlag = 95;
constexpr std::uint32_t kMarshWadesFlag = 11, kMarshPastGoalFlag = 12;

WQ_CONTENT const EnemyAArena& marshArena() {
    static const EnemyAArena arena = { kMarshX, kMarshGround, kMarshWater, kMarshBackZ, kMarshFrontZ, kMarshHalfWidth,
                                       kMarshEnemyZ, 1, kMarshHitPoints, scenery_stage0_marsh, kMarshFightPath,
                                       kMarshEndPath, kMarshEnemyGoneFrame, kMarshEndFrames };
    return arena;
}

// A camera path played to its end, then the free camera again from where it stopped. The view
// switch first ends the free camera, which would otherwise hold the camera's queue for ever.
WQ_CONTENT void marshViewThenFree(EventAssembler& a, std::uint32_t path, float frames) {
    a.cameraView(kFollowView);
    cameraPath(a, path, 0, std::uint32_t(frames));
    a.waitCamera();
    a.cameraView(kFollowView);
    a.cameraCommand(kCameraFreeView, { kFreeViewVariant, 0 });
}

WQ_CONTENT void marshFight(EventAssembler& a) {
    a.waitFrames(kMarshStillFrames);
    a.setFlag(kMarshAppearFlag);
    a.waitFlag(kEnemyAShownFlag);
    a.waitFlag(kEnemyAFightFlag);
    a.cameraCommand(kCameraFreeView, { kFreeViewVariant, 0 });
    a.waitFlag(kMarshWadesFlag);
    marshViewThenFree(a, kMarshWithdrawPath, kMarshWithdrawFrames);
    a.waitFlag(kMarshPastGoalFlag);
    marshViewThenFree(a, kMarshReturnPath, kMarshReturnFrames);
}

template <typename Look>
inline EventAssembler::Label stage01MarshFight(EventAssembler& a, EncounterPlay play, Look look) {
    return enemyAEncounter(a, marshArena(), play, look, marshFight);
}

}  // namespace wqcontent
