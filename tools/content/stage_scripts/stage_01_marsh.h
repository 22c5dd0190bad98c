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
#include <vector>

#include "stage_01_marsh_paths.h"
#include "stage_stragglers.h"
#include "../marsh_arena_content.h"

namespace wqcontent {

constexpr std::uint16_t kMarshHitPoints = 270;       // nine words: 5 to the first dive, 2, 1 and 1 after
constexpr std::uint32_t kMarshStillFrames = 60;      // the marsh lies still before the enemy comes
constexpr std::uint32_t kMarshAppearFlag = 95;
constexpr std::uint32_t kMarshWadesFlag = 11, kMarshPastGoalFlag = 12;
constexpr std::uint32_t kMarshFirstFlyByFlag = 13, kMarshSecondFlyByFlag = 15;   // raised as each fly-by starts

WQ_CONTENT const EnemyAArena& marshArena() {
    static const EnemyAArena arena = { kMarshX, kMarshGround, kMarshWater, kMarshBackZ, kMarshFrontZ, kMarshHalfWidth,
                                       kMarshEnemyZ, 1, kMarshHitPoints, scenery_stage0_marsh, kMarshFightPath,
                                       kMarshEndPath, kMarshEnemyGoneFrame, kMarshEndFrames };
    return arena;
}

// A camera path played from a frame to its end, then the free camera again from where it
// stopped. The view switch first ends the free camera, which would otherwise hold the camera's
// queue for ever.
WQ_CONTENT void marshViewThenFree(EventAssembler& a, std::uint32_t path, float from, float frames) {
    a.cameraView(kFollowView);
    cameraPath(a, path, std::uint32_t(from), std::uint32_t(frames));
    a.waitCamera();
    a.cameraView(kFollowView);
    a.cameraCommand(kCameraFreeView, { kFreeViewVariant, 0 });
}

// While the enemy wades off (it sets off as the view rises) stragglers come along the spit, in
// the free view where they are dealt their words, and again as each of its later dives starts.
WQ_CONTENT void marshFight(EventAssembler& a, const std::vector<EventAssembler::Label>& stragglers) {
    a.waitFrames(kMarshStillFrames);
    a.setFlag(kMarshAppearFlag);
    a.waitFlag(kEnemyAShownFlag);
    a.waitFlag(kEnemyAFightFlag);
    a.cameraCommand(kCameraFreeView, { kFreeViewVariant, 0 });
    a.waitFlag(kMarshWadesFlag);
    marshViewThenFree(a, kMarshWithdrawPath, kMarshWithdrawFrom, kMarshWithdrawFrames);
    a.spawnRecords(stragglers);
    a.waitFlag(kMarshPastGoalFlag);
    marshViewThenFree(a, kMarshReturnPath, kMarshReturnFrom, kMarshReturnFrames);
    // Its next two dives: more come along the spit while the camera flies over the water.
    for (std::uint32_t flag : { kMarshFirstFlyByFlag, kMarshSecondFlyByFlag }) {
        a.waitFlag(flag);
        a.spawnRecords(stragglers);
    }
}

template <typename Look>
inline EventAssembler::Label stage01MarshFight(EventAssembler& a, EncounterPlay play, Look look) {
    const std::vector<EventAssembler::Label> stragglers = stragglerRecords(a, kMarshX, kMarshEyeZ);
    return enemyAEncounter(a, marshArena(), play, look, [&](EventAssembler& e) { marshFight(e, stragglers); });
}

}  // namespace wqcontent
