// The goal courses' third card (course 2, area 5): the word giant (object type 0x23, variant 2)
// in a walled yard far off the street (giant_yard_scenery.h), where the class puts it. It stands
// at the yard's back until the course's intro ends, then shows one word at a time and swings at
// the players when a word's time runs out, which ends the course like any hit; each word typed
// makes it reel and asks a longer one. Zombies come through the gap behind it in pairs, as down
// the street of the other courses, so that the players type between its words too. The eye
// stands on path 449 (file 23, which the courses' stage loads), at the yard's front.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "../giant_yard_scenery.h"
#include "enemy_a_content.h"
#include "giant_content.h"
#include "scenery_tables.h"
#include "stage_10_word_giant_paths.h"
#include "stage_16.h"

namespace wqcontent::stage10 {

inline constexpr std::uint32_t kWordGiantVariant = 2;
inline constexpr std::uint16_t kWordGiantHitPoints = 60; // the gauge's scale: its own reactions cost none
inline constexpr std::uint32_t kGiantInCountB = 1;       // the giant stays counted: the pairs wait for the rest
inline constexpr float kYardPairX[2] = { -30.0f, 30.0f };
inline constexpr float kYardPairAhead[2] = { 85.0f, 100.0f };   // ahead of the eye, either side of the giant

WQ_CONTENT EventAssembler::Label wordGiant(EventAssembler& a) {
    spawn_record r{};
    r.type = 0x23;
    for (int c = 0; c < 3; ++c) r.position[c] = kGiantYardPlace[c];
    r.hit_points = kWordGiantHitPoints;
    return a.spawnRecord(r, { kWordGiantVariant << 8, 0xFFFFu << 16, 0 });
}

WQ_CONTENT EventAssembler::Label yardZombie(EventAssembler& a, float x, float ahead) {
    spawn_record r{};
    r.type = stage16::kZombieType;
    r.position[0] = kGiantYardEye[0] + x;
    r.position[1] = kGiantYardPlace[1];
    r.position[2] = kGiantYardEye[2] - ahead;
    r.angles[1] = stage16::kFacingTheCamera;
    r.hit_points = 2;   // as the other courses' zombies
    const std::uint32_t kind = 0, variant = 0, approach = 1;
    return a.spawnRecord(r, { kind | variant << 8 | approach << 16 });
}

// The course's area: the yard and its view, the controller and the giant, then the pairs of
// zombies until the course ends; the ending as the other courses' (stage_10_goal.h).
WQ_CONTENT EventAssembler::Label wordGiantArea(EventAssembler& a) {
    const EventAssembler::Label end = a.label();
    const EventAssembler::Label controller = controllerRecord(a, 1, end);
    const EventAssembler::Label boss = wordGiant(a);
    const EventAssembler::Label left = yardZombie(a, kYardPairX[0], kYardPairAhead[0]);
    const EventAssembler::Label right = yardZombie(a, kYardPairX[1], kYardPairAhead[1]);
    const EventAssembler::Label start = a.here();
    a.loadModelGroup(enemy_a_group);   // the giant wears special enemy A's body
    a.loadMotionSet(giant_motion_set);
    stage16::streetSetUp(a, kYardViewPath);
    a.sceneryPreload(scenery_stage0_giant_yard);
    a.runAllLoads();
    a.scenerySwitch(scenery_stage0_giant_yard);
    a.groundHeight(a.floatValue(kGiantYardPlace[1]));
    a.spawnRecords({ controller, boss });
    a.waitFlag(kStartedFlag);
    a.letterbox(stage16::kBarsLeave);
    a.mark();
    a.spawnRecords({ left, right });
    a.waitFrames(2);
    a.waitEnemiesBLimit(kGiantInCountB);
    a.returnToMark();
    courseEnding(a, end);
    return a.sectionList({ start, start });
}

}  // namespace wqcontent::stage10
