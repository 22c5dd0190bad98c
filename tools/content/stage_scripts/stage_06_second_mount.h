// Story stage 6's second mounted boss (object type 0x22, variant 2) and the giant it fights beside
// (object type 0x23, variant 1), in a ravine below the town, after the pool and before the first
// boss passes by. The eye stands on path 224 (stage_06_second_mount_paths.h) where the giant
// already stands on the ravine's floor; the boss flies down over the far cliff on path 417 and
// hangs at the giant's side from the path's frame 445, where its rider talks while the giant
// counts to its roar. Zombies climb out of the ravine at the players meanwhile, a pair at a
// time, so that the talk leaves nobody idle; 840 frames after 445 the boss glides into its fight round
// the giant, which closes in as in the clearing's fight. Beaten, the boss falls to the ravine's
// floor; the view then goes to path 225, whose first frame ends the boss and the giant's remains
// and gives the view back, flag 0 is raised, and the stage goes on to the first boss passing by.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "enemy_a_content.h"
#include "giant_content.h"
#include "mounted_boss.h"
#include "mounted_boss_content.h"
#include "mounted_boss_pictures.h"
#include "scenery_tables.h"
#include "spawn_record.h"
#include "stage_06_mounted_boss.h"
#include "stage_06_second_mount_paths.h"
#include "stage_blocks.h"
#include "../event_assembler.h"

namespace wqcontent::stage06second {

constexpr std::uint32_t kStage = 6;
constexpr std::uint32_t kArea = 12;                 // after the pool, before the first boss passes by
constexpr std::uint32_t kBeatenFlag = 0;            // the variant's death raises it once the view is back
constexpr std::int16_t kFightHitPoints = 160, kAngryHitPoints = 120, kPhaseHitPoints = 80;
constexpr std::uint16_t kGiantHitPoints = 40;       // it falls when the boss is down to this
constexpr std::int8_t kGiantVariant = 1, kBossVariant = 2;

struct RavineZombie {
    float x, ahead;   // across the ravine and ahead of the eye, toward the giant
};
// Three pairs, one every kClimberEvery frames of the talk, whatever became of the pair before: a
// quick typist has the next pair before the last is long down, a slow one has at most three
// pairs at once, and the last comes well before the fight.
constexpr RavineZombie kClimbers[3][2] = { { { -24.0f, 62.0f }, { 26.0f, 74.0f } },
                                            { { -32.0f, 70.0f }, { 8.0f, 58.0f } },
                                            { { -6.0f, 78.0f }, { 32.0f, 60.0f } } };
constexpr std::uint32_t kClimberEvery = 280;
constexpr std::uint32_t kClimberCount = 6;
constexpr std::uint32_t kDeathShownFrames = 300;    // its fall to the floor and the dust of its landing

// A common zombie on the ravine's floor, walking at the eye.
WQ_CONTENT EventAssembler::Label climberRecord(EventAssembler& a, const RavineZombie& z) {
    spawn_record r{};
    r.type = kZombieType;
    r.position[0] = kEye[0] + z.x;
    r.position[1] = kGround;
    r.position[2] = kEye[2] - z.ahead;
    r.angles[1] = kFacingTheCamera;
    r.hit_points = kZombieHitPoints;
    const std::uint32_t data = std::uint32_t(std::uint8_t(kZombieKind)) | std::uint32_t(std::uint8_t(kZombieVariant)) << 8 |
                               std::uint32_t(std::uint8_t(kStateApproach)) << 16;
    return a.spawnRecord(r, { data });
}

// Section 1 of the area: its set-up, the entrance with the climbers, the fight and the end.
template <typename SetUp>
inline EventAssembler::Label secondMountArea(EventAssembler& a, SetUp setUp) {
    const EventAssembler::Label giant = stage06mount::giantRecord(a, kGiantVariant, kGiantPlace, kGiantHitPoints, kEndPath);
    const EventAssembler::Label boss =
        stage06mount::mountedBossRecord(a, { kBossVariant, kEndPath, kFightHitPoints, kAngryHitPoints, kPhaseHitPoints }, giant);
    std::vector<std::vector<EventAssembler::Label>> pairs;
    for (const auto& pair : kClimbers) pairs.push_back({ climberRecord(a, pair[0]), climberRecord(a, pair[1]) });
    const EventAssembler::Label start = a.here();
    a.areaStart();
    a.loadModelGroup(enemy_a_group);                  // the giant wears special enemy A's body
    a.loadMotionSet(giant_motion_set);
    a.loadModelGroup(mounted_boss_group);
    a.loadMotionSet(mounted_boss_motion_set);
    a.loadPictureGroup(mounted_boss_picture_group);   // the runs' caption, warning and countdown
    a.runAllLoads();
    setUp(a);                                         // the stage's street set-up and look
    a.sceneryPreload(scenery_stage0_ravine);          // then the ravine instead of the street
    a.runAllLoads();
    a.scenerySwitch(scenery_stage0_ravine);
    a.groundHeight(a.floatValue(kGround));
    cameraPath(a, kViewPath, std::uint32_t(kFirstViewFrame), std::uint32_t(kViewFrames));
    a.cameraView(kFollowView);
    a.waitFrames(kJoinFrames);                        // passes only while someone plays
    a.spawnRecords({ boss });
    a.waitPathFrame(std::uint32_t(kInPlaceFrame));
    // While the rider talks: the climbers, a group at a time, the free view following them from
    // where the view path stands (a new view drops the path still playing).
    a.cameraView(kFollowView);
    cameraPath(a, kViewPath, std::uint32_t(kInPlaceFrame), std::uint32_t(kInPlaceFrame));
    a.cameraCommand(kCameraFreeView, { kFreeViewVariant, 0 });
    a.letterbox(kBarsLeave);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (i) a.waitFrames(kClimberEvery);
        a.spawnRecords(pairs[i]);
    }
    // Its death, from the frame it leaves the count, is shown down to its landing on the ravine's
    // floor, not through the five seconds it then lies there: the end path's first frame ends the
    // boss and the giant's remains and gives the view back, and the script raises the flag the
    // death would have raised.
    a.waitEnemies(0);
    a.waitFrames(kDeathShownFrames);
    a.cameraView(kFollowView);
    a.letterbox(kBarsCome);
    cameraPath(a, kEndPath, 0, 60);
    a.setFlag(kBeatenFlag);
    a.waitFrames(kBarsFrames);
    a.nextSection();
    return start;
}

}  // namespace wqcontent::stage06second
