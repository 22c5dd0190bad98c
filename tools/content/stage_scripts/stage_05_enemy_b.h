// Story stage 5's last area, after the street or the alley: special enemy B (object type 0x32),
// in a square of its own far off the corridor (stage_05_enemy_b_paths.h says where and why).
// The eye stands in the square on path 417 while the enemy flies in down the street ahead on
// path 418 (its intro reads the camera's frame: it flies from frame 420 and stops in front
// of the eye after 598); flag 22 then starts its entrance show, seen from the side on path 230,
// and flag 23, once the show is over, starts the fight in the players' view (the free camera;
// the scripted view takes no words and lands no hits). Beaten, it raises flag 24 and falls to
// the street on path 419 while the camera's frame runs again from 0; its ground blast comes at
// frame 170, and 300 frames later it raises flag 30 and leaves: the tally ends the stage.
//
// Its trail puffs, afterimages, glow trails and dying explosions are left off (intervals 0):
// the models they draw are not in the pack.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "enemy_a_content.h"
#include "enemy_b.h"
#include "enemy_b_content.h"
#include "scenery_tables.h"
#include "spawn_record.h"
#include "stage_05_enemy_b_paths.h"
#include "stage_blocks.h"
#include "../event_assembler.h"

namespace wqcontent::stage05b {

constexpr std::uint32_t kArea = 4;                 // stage 5's area list: after the street (2) and the alley (3)
constexpr std::uint32_t kShowFlag = 22, kFightFlag = 23, kBeatenFlag = 24, kGoneFlag = 30;
constexpr std::uint16_t kHitPoints = 100;
constexpr std::uint32_t kShowFrames = 330;          // the show's 300 frames and the cards' fold
constexpr std::uint32_t kViewFrom = 470;            // of path 417: the flight in runs from 420 to 598

WQ_CONTENT EventAssembler::Label enemyBRecord(EventAssembler& a) {
    spawn_record r{};
    r.type = enemy_b_object_type;
    r.position[0] = kHoverX;
    r.position[1] = kGround + 90.0f;
    r.position[2] = kSquareZ - 400.0f;
    r.hit_points = kHitPoints;
    enemy_b_type_record t{};
    t.model_type = u8(enemy_b_model_type);
    t.initial_state = enemy_b_intro;
    t.shot_hp = 1;
    t.shot_radius_factor = 1.0f;
    t.fade_steps = 8;
    t.fade_alpha = 0;
    t.explode_frames = 60;
    std::vector<std::uint32_t> words(sizeof t / 4);
    std::memcpy(words.data(), &t, sizeof t);
    return a.spawnRecord(r, words);
}

// Section 1 of the area: its own set-up, the enemy's flight in, its show, the fight, its fall
// and the tally.
template <typename SetUp>
inline EventAssembler::Label enemyBFight(EventAssembler& a, SetUp setUp) {
    const EventAssembler::Label boss = enemyBRecord(a);
    const EventAssembler::Label tally = tallyRecord(a);
    const EventAssembler::Label start = a.here();
    a.areaStart();
    a.loadModelGroup(enemy_a_group);
    a.loadModelGroup(enemy_b_group);
    a.loadMotionSet(enemy_b_motion_set);
    a.runAllLoads();
    setUp(a);                                         // the stage's street, its ground and look
    a.sceneryPreload(scenery_stage0_enemy_b_square);  // then the square the enemy fights in instead of the street
    a.runAllLoads();
    a.scenerySwitch(scenery_stage0_enemy_b_square);
    a.groundHeight(a.floatValue(kGround));
    // The view is played from a little before the enemy's flight in, which reads its frames:
    // the square has nothing to show before it.
    // The view is played from part-way through the enemy's flight in (which reads its frames): the
    // square has nothing to show before it comes.
    cameraPath(a, kViewPath, kViewFrom, std::uint32_t(kViewFrames));
    a.cameraView(kFollowView);
    a.waitFrames(kJoinFrames);                        // passes only while someone plays
    a.spawnCompact({ boss });
    a.waitPathFrame(std::uint32_t(kFlightLast) + 2);  // the flight in is over
    a.setFlag(kShowFlag);
    a.waitFrames(kShowFrames);
    a.setFlag(kFightFlag);
    // Words are typed, and hits land, only in the players' view: the free camera's. The view
    // switch ends the still path the intro read its frames from.
    a.cameraView(kFollowView);
    a.cameraCommand(kCameraFreeView, { kFreeViewVariant, 0 });
    a.waitFlag(kBeatenFlag);
    a.waitEnemies(0);                                 // it left the counts as it fell; the free camera lets go
    a.cameraView(kFollowView);
    cameraPath(a, kViewPath, 0, std::uint32_t(kViewFrames));                   // the fall reads the camera's frame from 0
    a.waitFlag(kGoneFlag);
    stageClearTally(a, tally);
    a.nextSection();
    return start;
}

}  // namespace wqcontent::stage05b
