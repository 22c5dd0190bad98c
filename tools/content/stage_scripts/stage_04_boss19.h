// Story stage 4's last area, its boss: the giant walker (object type 0x19) on route A. It walks
// in on foot while its cut-scene looks at it on path 197 (event flag 30 starts the show); the
// show's end lets the bars leave, which starts the fight (flag 31): from then on the boss drives
// the camera itself along path 219, a lead-in and then a loop that the chase runs round again
// and again (frames 389..1350), following the players a little behind. The players hurt it only
// through its chain of four word blocks; three chains fell it. Its death sets flag 32; once it
// has left the enemy count (240 frames after its death motion) the tally ends the stage.
//
// The fight is far from the street, out in the open at the height the class's death place
// names (42.6), under the stage's red sky, on a field of its own (boss_arena_scenery.h).
// Beyond where it walks in stands an old shack (prop kind 18, tree 25), side-on to the cut-scene's
// view: the ground shakes under the walker's steps (event flag 11) and the shack falls in over its
// 108 frames, gone as the show ends.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "boss19.h"
#include "boss19_content.h"
#include "enemy_a_content.h"
#include "model_tree_table.h"
#include "scenery_tables.h"
#include "spawn_record.h"
#include "stage_04_boss19_paths.h"
#include "stage_blocks.h"
#include "../event_assembler.h"

namespace wqcontent {

constexpr std::uint32_t kBoss19Area = boss19_story_area;   // stage 4's area list: after the street and the ride
constexpr std::int8_t kShackKind = 18;
constexpr std::uint32_t kShackFallFlag = 11;             // what kind 18 plays on, on stage 4
// On the cut-scene's line of sight beyond the walker's start, its front (+z) to the left.
constexpr float kShackAt[3] = { kBoss19StartX - 180.0f, kBoss19Ground, kBoss19StartZ + 50.0f };
constexpr std::uint32_t kShackStillFrames = 360;         // of the show's 480: the shack is down and gone as it ends
WQ_CONTENT EventAssembler::Label boss19Record(EventAssembler& a) {
    spawn_record r{};
    r.type = boss19_object_type;
    r.position[0] = kBoss19StartX;
    r.position[1] = kBoss19Ground;
    r.position[2] = kBoss19StartZ;
    r.angles[1] = 0x4000;   // walking in toward +x, side-on to the cut-scene's view
    r.hit_points = kBoss19HitPoints;
    boss19_type_record t{};
    t.model_type = u8(boss19_model_type);
    t.start_state = 2;      // route A, on foot
    for (u32& v : t.part_values) v = boss19_no_part;
    t.leave_path = kBoss19LeavePath;
    t.leave_frame = kBoss19LeaveFrame;
    std::vector<std::uint32_t> words(sizeof t / 4);
    std::memcpy(words.data(), &t, sizeof t);
    return a.spawnRecord(r, words);
}

// Section 1 of the boss's area: its own set-up, the boss, its show, the fight, and the tally.
template <typename SetUp>
inline EventAssembler::Label stage04Boss19Fight(EventAssembler& a, SetUp setUp) {
    const EventAssembler::Label boss = boss19Record(a);
    const EventAssembler::Label tally = tallyRecord(a);
    const std::uint32_t still[3] = { 0, 0, 0 };
    const EventAssembler::Label shack = a.propRecord(kShackAt, still, 0, 0, kShackKind);
    const EventAssembler::Label start = a.here();
    a.areaStart();
    a.loadModelGroup(enemy_a_group);
    a.loadModelGroup(boss19_group);
    a.loadMotionSet(boss19_motion_set);
    a.loadModelGroup(prop_tree_model_group);          // the shack
    a.loadMotionSet(prop_tree_motion_set);
    a.runAllLoads();
    setUp(a);                                         // the stage's street, its ground and look
    a.sceneryPreload(scenery_stage0_boss19_field);    // then the boss's own field instead of the street
    a.runAllLoads();
    a.scenerySwitch(scenery_stage0_boss19_field);
    a.groundHeight(a.floatValue(kBoss19Ground));      // the boss's ground, above the street's
    cameraPath(a, kBoss19CutscenePath, 0, 0);
    a.cameraView(kFollowView);
    a.waitFrames(kJoinFrames);                        // passes only while someone plays
    a.spawnCompact({ boss });
    a.spawnKinds({ shack });
    a.setFlag(kBoss19ShowFlag);
    a.waitFrames(kShackStillFrames);
    a.setFlag(kShackFallFlag);
    a.waitFlag(kBoss19FightFlag);
    a.waitFlag(kBoss19DeathFlag);
    a.waitEnemies(0);
    stageClearTally(a, tally);
    a.nextSection();
    return start;
}

}  // namespace wqcontent
