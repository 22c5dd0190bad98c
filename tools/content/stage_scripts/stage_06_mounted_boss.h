// Story stage 6's mounted boss (object type 0x22, variant 1) and the giant it fights beside
// (object type 0x23, variant 0), in a clearing west of the street. The eye stands on path 63
// (stage_06_mounted_boss_paths.h) while the boss flies in on path 293 and the giant rises from
// the ground; at the path's frame 830 both stand at their places and the boss raises flag 2.
// From there the players' view is the free camera's (words are typed, and hits land, only
// there): 300 frames later the boss's gauge shows, its caption plays for 180 more and the fight
// begins. Beaten, it falls, and once its death camera has given the view back it raises flag 3;
// the view then goes to path 357, whose first frame ends the boss and the giant's remains, and
// the tally ends the stage.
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
#include "spawn_record.h"
#include "stage_06_mounted_boss_paths.h"
#include "stage_blocks.h"
#include "../event_assembler.h"

namespace wqcontent::stage06mount {

constexpr std::uint32_t kStage = 6;
constexpr std::uint32_t kArea = 6;                 // the stage's last area, after its survivors
constexpr std::uint32_t kInPlaceFlag = 2, kBeatenFlag = 3;
constexpr std::int16_t kFightHitPoints = 200, kAngryHitPoints = 160, kPhaseHitPoints = 120;
constexpr std::uint16_t kGiantHitPoints = 40;      // it falls when the boss is down to this
constexpr std::uint32_t kGiantType = 0x23;
constexpr std::int8_t kGiantVariant = 0, kBossVariant = 1;

WQ_CONTENT EventAssembler::Label giantRecord(EventAssembler& a) {
    spawn_record r{};
    r.type = kGiantType;
    for (int c = 0; c < 3; ++c) r.position[c] = kGiantPlace[c];
    r.hit_points = kGiantHitPoints;
    return a.spawnRecord(r, { std::uint32_t(std::uint8_t(kGiantVariant)) << 8, kEndPath << 16, 0 });
}

WQ_CONTENT EventAssembler::Label mountedBossRecord(EventAssembler& a, EventAssembler::Label giant) {
    spawn_record r{};
    r.type = mounted_boss_object_type;
    mounted_boss_type_record t{};
    t.variant = kBossVariant;
    t.first_motion = 1092;
    t.end_path = s16(kEndPath);
    t.end_frame = 0;
    t.fight_hp = kFightHitPoints;
    t.angry_hp = kAngryHitPoints;
    t.phase_hp = kPhaseHitPoints;
    std::vector<std::uint32_t> words(sizeof t / 4);
    std::memcpy(words.data(), &t, sizeof t);
    return a.spawnRecord(r, words, { { offsetof(mounted_boss_type_record, companion) / 4, giant } });
}

// Section 1 of the area: its set-up, the entrance, the fight, the end and the tally.
template <typename SetUp>
inline EventAssembler::Label mountedBossFight(EventAssembler& a, SetUp setUp) {
    const EventAssembler::Label giant = giantRecord(a);
    const EventAssembler::Label boss = mountedBossRecord(a, giant);
    const EventAssembler::Label tally = tallyRecord(a);
    const EventAssembler::Label start = a.here();
    a.areaStart();
    a.loadModelGroup(enemy_a_group);                  // the giant wears special enemy A's body
    a.loadMotionSet(giant_motion_set);
    a.loadModelGroup(mounted_boss_group);
    a.loadMotionSet(mounted_boss_motion_set);
    a.loadPictureGroup(mounted_boss_picture_group);   // the runs' caption, warning and countdown
    a.runAllLoads();
    setUp(a);                                         // the stage's street, its ground and look
    // The view is played from the last stretch of the boss's flight in (it reads the view's
    // frames: in place at 830); nobody can type before it is in place.
    cameraPath(a, kViewPath, kViewFrom, std::uint32_t(kViewFrames));
    a.cameraView(kFollowView);
    a.waitFrames(kJoinFrames);                        // passes only while someone plays
    a.spawnRecords({ boss });
    a.waitFlag(kInPlaceFlag);
    a.cameraView(kFollowView);
    // The fight's free view rides the eye's place: held on the view path where the entrance
    // left it (else the view would go back to the street's corridor, a wall between the eye
    // and the clearing).
    cameraPath(a, kViewPath, std::uint32_t(kFlightLast), std::uint32_t(kFlightLast));
    a.cameraCommand(kCameraFreeView, { kFreeViewVariant, 0 });
    a.waitFlag(kBeatenFlag);
    a.cameraView(kFollowView);
    cameraPath(a, kEndPath, 0, 60);
    // The end path's first frame ends the boss and the giant. The view is the still one here,
    // which never clears the camera's focus, so a wait for no enemies would never pass.
    a.waitFrames(90);
    stageClearTally(a, tally);
    a.nextSection();
    return start;
}

}  // namespace wqcontent::stage06mount
