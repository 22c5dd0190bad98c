// Story stage 3's last areas, on the heights far off the street (boss_arena_scenery.h): first a
// group of hoppers drops onto the ledge at the foot of the heights' face (kHopperArea), while the
// orb boss's scenery form hangs asleep under the stone arch ahead; then the orb boss
// (kOrbBossArea) ends the stage. The intro's camera (path 242, frames 1570..1810) rises from the
// ledge up the face: the scenery form is gone and the boss hangs over the arch; the flash at
// 1639 wakes it, the script lets it drop (flag 49) and it lands at frame 1810, raising flag 50,
// which starts its introduction; 300 frames later it fights. Once it is out of the enemy count
// (its defeat) the exit's camera (path 245) watches it rise and burst, and the tally ends the
// stage.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "caption_banner_pictures.h"
#include "hopper_content.h"
#include "light_faders.h"
#include "hopper_group.h"
#include "orb_boss.h"
#include "orb_boss_content.h"
#include "scenery_tables.h"
#include "spawn_record.h"
#include "stage_sky.h"
#include "stage_03_orb_boss_paths.h"
#include "stage_blocks.h"
#include "../event_assembler.h"

namespace wqcontent::stage03orb {

constexpr std::uint32_t kStage = 3;
constexpr std::uint32_t kHopperArea = 4;              // after the stage's second fight (the water comes before it)
constexpr std::uint32_t kOrbBossArea = 5;             // the stage's last area
constexpr std::uint32_t kBossType = orb_boss_object_type;
constexpr std::uint32_t kHopperType = hopper_object_type;
constexpr std::uint16_t kBossHitPoints = 240;         // the gauge's full bar
constexpr std::int16_t kFightHitPoints = 240;
constexpr std::int16_t kSummonBelow = 160;            // state 3 ends at or below
constexpr std::int16_t kFinalBelow = 80;              // state 4 ends at or below
constexpr std::uint32_t kDropFlag = 49, kLandedFlag = 50;
constexpr std::uint32_t kWakeFrames = 300;
// The hoppers drop this far ahead of the ledge's eye, from this high above the ledge.
constexpr float kHopperAhead = 90.0f, kHopperHeight = 30.0f;
constexpr std::int16_t kHangingMotion = 163;
// The heights' look: the stage's grey fog, but pushed out so that the boss and the far ridge
// show through it, over the still sky dome.
constexpr std::uint32_t kHeightsSky = 0;
constexpr float kHeightsFogStart = 250.0f, kHeightsFogEnd = 1400.0f;
// What the boss's area loads: its own group and set (its minions' bodies of their own among
// them), and the two bosses' whose bodies the leaper and the big minion wear.
constexpr std::uint32_t kOrbBossGroups[] = { orb_boss_group, enemy_a_group, boss45_group };
constexpr std::uint16_t kOrbBossMotionSets[] = { orb_boss_motion_set, enemy_a_motion_set, boss45_motion_set };

// The boss (variant 1) hangs over the arch from its first frame; the scenery form (variant 0)
// hangs under it, in the pose its class gives it, until the intro's camera path reaches its
// first frame.
WQ_CONTENT EventAssembler::Label bossRecord(EventAssembler& a, std::int8_t variant) {
    spawn_record r{};
    r.type = kBossType;
    r.position[0] = kOrbHangX, r.position[1] = variant ? kOrbHangY + 40.763f : kOrbSceneryY, r.position[2] = kOrbHangZ;
    r.hit_points = kBossHitPoints;
    orb_boss_type_record t{};
    t.variant = variant;
    t.first_motion = kHangingMotion;
    if (variant == 0) {
        t.scenery_end_path = s16(kOrbIntroPath);
        t.scenery_end_frame = s16(kOrbIntroStart);
    } else {
        t.fight_hp = kFightHitPoints;
        t.threshold_summon = kSummonBelow;
        t.threshold_final = kFinalBelow;
    }
    std::vector<std::uint32_t> words(sizeof t / 4);
    std::memcpy(words.data(), &t, sizeof t);
    return a.spawnRecord(r, words);
}

// The group's spawner: its second type-data byte is the variant (0: four or five hoppers).
WQ_CONTENT EventAssembler::Label hopperRecord(EventAssembler& a) {
    spawn_record r{};
    r.type = kHopperType;
    r.position[0] = kOrbLedgeEye[0];
    r.position[1] = kOrbLedgeGround + kHopperHeight;
    r.position[2] = kOrbLedgeEye[2] - kHopperAhead;
    r.angles[1] = kFacingTheCamera;
    r.hit_points = 1;
    return a.spawnRecord(r, { 0u });
}

// The heights instead of the street, their ground at `ground`, and their look.
WQ_CONTENT void heights(EventAssembler& a, float ground) {
    a.sceneryPreload(scenery_stage0_orb_boss_heights);
    a.runAllLoads();
    a.scenerySwitch(scenery_stage0_orb_boss_heights);
    a.groundHeight(a.floatValue(ground));
    a.skyKind(kHeightsSky);
    a.skyMode(sky_mode_still);
    a.lightSetFloats(0, light_sel_fog_start, { a.floatValue(kHeightsFogStart) });
    a.lightSetFloats(0, light_sel_fog_end, { a.floatValue(kHeightsFogEnd) });
}

// Section 1 of the hoppers' area: the ledge, the scenery form asleep ahead, the group dropping
// in, the fight.
template <typename SetUp>
inline EventAssembler::Label hopperFight(EventAssembler& a, SetUp setUp) {
    const EventAssembler::Label group = hopperRecord(a);
    const EventAssembler::Label asleep = bossRecord(a, 0);
    const EventAssembler::Label start = a.here();
    a.areaStart();
    a.loadModelGroup(hopper_group);
    for (std::uint32_t g : kOrbBossGroups) a.loadModelGroup(g);    // the scenery form, and the boss's area after
    for (std::uint16_t m : kOrbBossMotionSets) a.loadMotionSet(m);  // (the split halves' flights among them)
    setUp(a);
    heights(a, kOrbLedgeGround);
    a.spawnRecords({ asleep });
    areaFightCore(a, kOrbLedgePath, 0, [&](EventAssembler& e) {
        e.letterbox(kBarsLeave);
        e.spawnRecords({ group });
    });
    a.nextSection();
    return start;
}

// Section 1 of the boss's area: its models and motions with the stage's set-up and the heights,
// the intro, the fight, the exit, the tally.
template <typename SetUp>
inline EventAssembler::Label orbBossFight(EventAssembler& a, SetUp setUp) {
    const EventAssembler::Label boss = bossRecord(a, 1);
    const EventAssembler::Label tally = tallyRecord(a);
    const EventAssembler::Label start = a.here();
    a.areaStart();
    for (std::uint32_t g : kOrbBossGroups) a.loadModelGroup(g);
    for (std::uint16_t m : kOrbBossMotionSets) a.loadMotionSet(m);
    setUp(a);
    heights(a, kOrbGround);
    // The plate of the letters' caption banner: the boss asks for it only as the letters come,
    // too late for their first frames.
    a.loadPictureGroup(caption_banner_picture_group);
    a.runAllLoads();
    // The boss comes with the intro's first frame, so that it hangs in place before the path
    // passes the last frame of its hang.
    cameraPath(a, kOrbIntroPath, std::uint32_t(kOrbIntroStart), std::uint32_t(kOrbIntroEnd));
    a.cameraView(kFollowView);
    a.spawnRecords({ boss });
    a.waitPathFrame(std::uint32_t(kOrbDropFrame) - 1);   // passes at the drop frame, after the flash
    a.setFlag(kDropFlag);
    a.waitFlag(kLandedFlag);
    a.waitFrames(kWakeFrames);
    a.letterbox(kBarsLeave);
    a.waitFrames(30);                                 // it is in the enemy count from its wake-up's end
    a.waitEnemies(0);                                 // its defeat leaves the count
    a.letterbox(kBarsCome);
    cameraPath(a, kOrbExitCameraPath, 0, std::uint32_t(kOrbExitFrames));
    a.waitCamera();
    stageClearTally(a, tally);
    a.nextSection();
    return start;
}

// Appends the two areas to the stage's area list; `setUp` is section 0's script, `street` the
// stage's set-up of an area (its street, ground and look), which the heights then replace.
template <typename SetUp, typename Street>
inline void stage03OrbBossAreas(EventAssembler& a, std::vector<EventAssembler::Label>& sectionLists, SetUp setUp,
                                Street street) {
    while (sectionLists.size() < kHopperArea) sectionLists.push_back(sectionLists.back());
    sectionLists.push_back(a.sectionList({ setUp(a), hopperFight(a, street) }));
    sectionLists.push_back(a.sectionList({ setUp(a), orbBossFight(a, street) }));
}

}  // namespace wqcontent::stage03orb
