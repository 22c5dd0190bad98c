// Story stage 4's second area: the tunnel (tunnel_content.h), where the large zombies have a
// ceiling. The eye walks in under the vault on its own path; on the way a hulk (kind 23) drops
// through the vault in front of it, stands and strikes once unless its word is typed first.
// At the end of the walk a crawler (kind 25), kept off the walls, comes down the tunnel: once
// it is 40 to 50 units off it leaps up to the vault, crawls on along it and waits there over
// the eye until a word timer runs out, then leaps down at the player; a second hulk walks up
// beside it and strikes from close by. The area is done when the enemy count is back at 0.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "large_zombie_content.h"
#include "large_zombie_records.h"
#include "scenery_tables.h"
#include "../event_assembler.h"
#include "../tunnel_content.h"
#include "stage_blocks.h"

namespace wqcontent {

constexpr std::int8_t kLargeKindHulk = 23, kLargeKindLeaper = 25;
constexpr std::int8_t kHulkVariant = 2, kLeaperVariant = 0;
constexpr std::uint16_t kNoSideWalls = 0x2;       // spawn value: the zombie never looks for a side wall

// The drop: it hangs 16 ahead of the view point and above the vault until the walk's frame 100,
// falls to the floor in 20 frames, stands 150 and strikes a random player. Its offsets count
// from the stage view's point, which hangs under the eye.
constexpr float kDropAhead = 16.0f, kDropAbove = kTunnelCeiling + 10.0f - (kTunnelEyeHeight - kViewBelowEye);
constexpr float kDropLanding = -(kTunnelEyeHeight - kViewBelowEye);
constexpr std::uint16_t kDropCameraFrame = 100, kDropFrames = 20, kDropStandFrames = 150;
constexpr std::int8_t kDropRandomVictim = -1;

struct TunnelRecords {
    EventAssembler::Label drop;
    std::vector<EventAssembler::Label> wave;
};

WQ_CONTENT TunnelRecords tunnelRecords(EventAssembler& a) {
    TunnelRecords r;
    // The drop attack places itself from the eye: its place is an offset, its data the landing
    // offset (only the height is read), the frame, the drop, the stand and the victim.
    const std::uint32_t frames = std::uint32_t(kDropCameraFrame) | std::uint32_t(kDropFrames) << 16;
    const std::uint32_t standAndVictim = std::uint32_t(kDropStandFrames) | std::uint32_t(std::uint8_t(kDropRandomVictim)) << 16;
    r.drop = a.spawnRecord(largePlace(0.0f, kDropAbove, -kDropAhead, 0),
                           { typeDataHead(kLargeKindHulk, kHulkVariant, kLargeDropAttack, kLargeWalk), typeDataFloat(0.0f),
                             typeDataFloat(kDropLanding), typeDataFloat(-kDropAhead), frames, standAndVictim });
    r.wave.push_back(a.spawnRecord(largePlace(kTunnelX - 6.0f, 0.0f, kTunnelEyeZ - 95.0f, kNoSideWalls),
                                   { typeDataHead(kLargeKindLeaper, kLeaperVariant, kLargeWalk, kLargeWalk) }));
    r.wave.push_back(a.spawnRecord(largePlace(kTunnelX + 12.0f, 0.0f, kTunnelEyeZ - 80.0f, 0),
                                   { typeDataHead(kLargeKindHulk, kHulkVariant, kLargeWalk, kLargeWalk) }));
    return r;
}

// Section 1 of the tunnel area: its own set-up (the large zombies, the tunnel's ground, scenery
// and look), the walk in with the drop, then the fight under the vault.
template <typename Look>
inline EventAssembler::Label stage04TunnelFight(EventAssembler& a, Look look) {
    const TunnelRecords r = tunnelRecords(a);
    const EventAssembler::Label start = a.here();
    a.areaStart();
    loadZombies(a);
    a.loadModelGroup(large_zombie_group);
    a.loadMotionSet(large_zombie_motion_set);
    a.sceneryPreload(scenery_stage0_tunnel);
    a.runAllLoads();
    a.scenerySwitch(scenery_stage0_tunnel);
    a.groundHeight(a.floatValue(0.0f));
    a.collisionMeshesA({ kTunnelMesh });
    look(a);
    cameraPath(a, kTunnelWalkPath, 0, 0);
    a.cameraView(kFollowView);
    a.waitFrames(kJoinFrames);                     // passes only while someone plays
    a.letterbox(kBarsLeave);
    a.spawnRecords({ r.drop });
    cameraPath(a, kTunnelWalkPath, 0, std::uint32_t(kTunnelWalkFrames));
    a.waitCamera();
    a.cameraCommand(kCameraFreeView, { kFreeViewVariant, 0 });
    a.spawnRecords(r.wave);
    a.waitEnemies(0);                              // and the camera is back on the path
    a.cameraView(kFollowView);
    a.letterbox(kBarsCome);
    a.waitFrames(kBarsFrames);
    a.nextSection();
    return start;
}

}  // namespace wqcontent
