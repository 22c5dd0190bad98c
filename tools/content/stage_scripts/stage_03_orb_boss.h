// Story stage 3's last areas: after its second fight, a group of hoppers drops into the street
// (kHopperArea), then the orb boss (kOrbBossArea) ends the stage. The boss hangs over its arena
// while the intro's camera (path 242, frames 1300..1830) comes round; the script lets it drop
// (flag 49) and it lands at frame 1810, raising flag 50, which starts its introduction; 300
// frames later it fights. Once it is out of the enemy count (its defeat) the exit's camera
// (path 245) watches it rise and burst, and the tally ends the stage.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "caption_banner_pictures.h"
#include "hopper_content.h"
#include "hopper_group.h"
#include "orb_boss.h"
#include "orb_boss_content.h"
#include "spawn_record.h"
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
constexpr std::uint32_t kDropFrame = 1580;
constexpr std::uint32_t kWakeFrames = 300;
constexpr float kHopperAhead = 90.0f, kHopperHeight = 30.0f;
// What the boss's area loads: its own group and set (its minions' bodies of their own among
// them), and the two bosses' whose bodies the leaper and the big minion wear.
constexpr std::uint32_t kOrbBossGroups[] = { orb_boss_group, enemy_a_group, boss45_group };
constexpr std::uint16_t kOrbBossMotionSets[] = { orb_boss_motion_set, enemy_a_motion_set, boss45_motion_set };

WQ_CONTENT EventAssembler::Label bossRecord(EventAssembler& a) {
    spawn_record r{};
    r.type = kBossType;
    std::memcpy(r.position, kOrbLook, sizeof r.position);
    r.hit_points = kBossHitPoints;
    orb_boss_type_record t{};
    t.variant = 1;
    t.first_motion = 163;
    t.fight_hp = kFightHitPoints;
    t.threshold_summon = kSummonBelow;
    t.threshold_final = kFinalBelow;
    std::vector<std::uint32_t> words(sizeof t / 4);
    std::memcpy(words.data(), &t, sizeof t);
    return a.spawnRecord(r, words);
}

// The group's spawner: its second type-data byte is the variant (0: four or five hoppers).
WQ_CONTENT EventAssembler::Label hopperRecord(EventAssembler& a) {
    spawn_record r{};
    r.type = kHopperType;
    r.position[1] = kHopperHeight;
    r.position[2] = -kHopperAhead;
    r.angles[1] = kFacingTheCamera;
    r.hit_points = 1;
    return a.spawnRecord(r, { 0u });
}

// Section 1 of the hoppers' area: the street, the group dropping in, the fight.
template <typename SetUp>
inline EventAssembler::Label hopperFight(EventAssembler& a, std::uint32_t pathId, SetUp setUp) {
    const EventAssembler::Label group = hopperRecord(a);
    const EventAssembler::Label start = a.here();
    a.areaStart();
    a.loadModelGroup(hopper_group);
    a.loadMotionSet(orb_boss_motion_set);             // the split halves' flights
    setUp(a);
    areaFightCore(a, pathId, 0, [&](EventAssembler& e) {
        e.letterbox(kBarsLeave);
        e.spawnRecords({ group });
    });
    a.nextSection();
    return start;
}

// Section 1 of the boss's area: its models and motions with the stage's set-up (the street far
// below stays out of sight in the fog), the intro, the fight, the exit, the tally.
template <typename SetUp>
inline EventAssembler::Label orbBossFight(EventAssembler& a, SetUp setUp) {
    const EventAssembler::Label boss = bossRecord(a);
    const EventAssembler::Label tally = tallyRecord(a);
    const EventAssembler::Label start = a.here();
    a.areaStart();
    for (std::uint32_t g : kOrbBossGroups) a.loadModelGroup(g);
    for (std::uint16_t m : kOrbBossMotionSets) a.loadMotionSet(m);
    setUp(a);
    // The plate of the letters' caption banner: the boss asks for it only as the letters come,
    // too late for their first frames.
    a.loadPictureGroup(caption_banner_picture_group);
    a.groundHeight(a.floatValue(kOrbLook[1] - 60.0f));
    cameraPath(a, kOrbIntroPath, std::uint32_t(kOrbIntroStart), std::uint32_t(kOrbIntroEnd));
    a.cameraView(kFollowView);
    a.waitFrames(kJoinFrames);                        // passes only while someone plays
    a.spawnRecords({ boss });
    a.waitPathFrame(kDropFrame);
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
// stage's set-up of an area (its street, ground and look).
template <typename SetUp, typename Street>
inline void stage03OrbBossAreas(EventAssembler& a, std::vector<EventAssembler::Label>& sectionLists, std::uint32_t pathId,
                                SetUp setUp, Street street) {
    while (sectionLists.size() < kHopperArea) sectionLists.push_back(sectionLists.back());
    sectionLists.push_back(a.sectionList({ setUp(a), hopperFight(a, pathId, street) }));
    sectionLists.push_back(a.sectionList({ setUp(a), orbBossFight(a, street) }));
}

}  // namespace wqcontent::stage03orb
