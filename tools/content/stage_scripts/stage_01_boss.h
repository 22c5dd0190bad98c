// Story stage 1's last area, its boss: special enemy A's first encounter at the lake arena
// (lake_arena_content.h), area 35 of the stage, where the enemy marks its VS Boss chapter as
// reached. The stage's second fight (area 2) leads here (area_transitions.cpp); areas 3 to 34
// are never entered and hold no section 1.
//
// The enemy drops onto the bank and shows itself (event flag 9) while its cut-scene flies round
// it on path 117; the cut-scene's end lets the bars leave (the stage phase 1), which starts the
// fight (flag 10). Its last word starts the defeat (flag 17): it staggers back off the bank and
// sinks; once it has drifted out of the enemy count the bars come, the view turns down to the
// water on path 120, which takes the body away at its frame 110, and the tally follows.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "enemy_a.h"
#include "enemy_a_content.h"
#include "enemy_a_pictures.h"
#include "scenery_tables.h"
#include "spawn_record.h"
#include "stage_01_boss_paths.h"
#include "stage_blocks.h"
#include "../event_assembler.h"
#include "../lake_arena_content.h"

namespace wqcontent {

constexpr std::uint32_t kBossStage = 1;
constexpr std::uint32_t kBossArea = 35;
constexpr std::uint32_t kBossAreaBefore = 2;            // the area that leads to it
constexpr std::uint32_t kEnemyAType = enemy_a_object_type;
constexpr std::uint32_t kWaterType = 0x16;              // the water's surface at its own height
constexpr std::uint16_t kEnemyAHitPoints = 240;         // eight words of 30
constexpr std::uint32_t kEnemyAShownFlag = 9, kEnemyAFightFlag = 10, kEnemyADefeatFlag = 17;

// The enemy's type data (enemy_a_type_record): its model, the first appearance (state 0), the
// arena's axis toward the camera and its corners (side edge 1-2 on the right, back edge 2-3,
// side edge 3-4 on the left), and the camera path frame that takes it away.
inline enemy_a_type_record lakeEnemyAType() {
    enemy_a_type_record t{};
    t.model_type = u8(enemy_a_model_type);
    t.initial_state = 0;
    t.arena_axis[2] = 1.0f;
    const float right = kLakeX + kLakeHalfWidth, left = kLakeX - kLakeHalfWidth;
    const float corners[4][2] = { { right, kLakeFrontZ }, { right, kLakeBackZ }, { left, kLakeBackZ }, { left, kLakeFrontZ } };
    std::memcpy(t.corner_xz, corners, sizeof corners);
    t.end_path_id = s16(kLakeEndPath);
    t.end_path_frame = kLakeEnemyGoneFrame;
    return t;
}

inline EventAssembler::Label lakeEnemyARecord(EventAssembler& a) {
    spawn_record r{};
    r.type = kEnemyAType;
    r.position[0] = kLakeX;
    r.position[1] = kLakeGround;
    r.position[2] = kLakeEnemyZ;
    r.angles[1] = kFacingTheCamera;
    r.hit_points = kEnemyAHitPoints;
    const enemy_a_type_record t = lakeEnemyAType();
    std::vector<std::uint32_t> words(sizeof t / 4);
    std::memcpy(words.data(), &t, sizeof t);
    return a.spawnRecord(r, words);
}

inline EventAssembler::Label lakeWaterRecord(EventAssembler& a) {
    spawn_record r{};
    r.type = kWaterType;
    r.position[0] = kLakeX;
    r.position[1] = kLakeWater;
    r.position[2] = kLakeBackZ - 100.0f;
    return a.spawnRecord(r);
}

// Section 1 of the boss area: its own set-up (the bank's ground and scenery, the enemy's models
// and motions, the stage's look), the encounter and the tally.
template <typename Look>
inline EventAssembler::Label stage01BossFight(EventAssembler& a, Look look) {
    const EventAssembler::Label water = lakeWaterRecord(a);
    const EventAssembler::Label enemy = lakeEnemyARecord(a);
    const EventAssembler::Label tally = tallyRecord(a);

    const EventAssembler::Label start = a.here();
    a.areaStart();
    a.loadModelGroup(enemy_a_group);
    a.loadMotionSet(enemy_a_motion_set);
    a.loadPictureGroup(enemy_a_picture_group);        // stage 1's group: the select does not load it
    a.sceneryPreload(scenery_stage0_lake);
    a.runAllLoads();
    a.scenerySwitch(scenery_stage0_lake);
    a.groundHeight(a.floatValue(kLakeGround));
    a.collisionMeshesA({ 0 });
    look(a);
    cameraPath(a, kLakeFightPath, 0, 0);
    a.cameraView(kFollowView);
    a.waitFrames(kJoinFrames);                        // passes only while someone plays
    a.spawnRecords({ water });
    a.spawnCompact({ enemy });
    a.waitFlag(kEnemyAShownFlag);
    a.waitFlag(kEnemyAFightFlag);
    a.cameraCommand(kCameraFreeView, { kFreeViewVariant, 0 });
    a.waitFlag(kEnemyADefeatFlag);
    a.waitEnemies(0);                                 // it has drifted out of the count
    a.cameraView(kFollowView);
    a.letterbox(kBarsCome);
    cameraPath(a, kLakeEndPath, 0, std::uint32_t(kLakeEndFrames));
    a.waitCamera();
    stageClearTally(a, tally);
    a.nextSection();
    return start;
}

// Areas 3 .. 35 of the stage's area list: the passing areas, then the boss. `setUp` is section
// 0's script (where the modes that start mid-stage come in). A passing area has no section 1, so
// a run that would resume the stage there (the area a cleared stage hands on) starts it at its
// first area instead.
template <typename SetUp, typename Look>
inline void stage01BossAreas(EventAssembler& a, std::vector<EventAssembler::Label>& sectionLists, SetUp setUp, Look look) {
    const EventAssembler::Label pass = a.here();
    a.nextSection();
    const EventAssembler::Label passing = a.sectionList({ pass });
    while (sectionLists.size() < kBossArea) sectionLists.push_back(passing);
    sectionLists.push_back(a.sectionList({ setUp(a), stage01BossFight(a, look) }));
}

}  // namespace wqcontent
