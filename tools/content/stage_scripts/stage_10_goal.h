// Stage 10's event file: the goal courses (game mode 9). Area 0 is the course menu; the five
// courses play in areas 1, 3, 5, 7 and 9, on stage 0's street; course 2's in the word giant's yard.
//
// The menu is the goal controller (object type 0x71) with hit points 0; its confirm points the
// script at the chosen course's area. A course's area spawns the controller with hit points 1,
// whose type data is the continuation: the area's ending, where the script resumes when the
// course is over. The ending waits for the controller's flag 0xF4, then raises 0xF5, on which
// the controller's clear phase goes on to the tally and the menu. Zombies come down the street
// in pairs until the course ends.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "enemy_a_content.h"
#include "giant_content.h"
#include "stage_16.h"
#include "stage_file.h"

namespace wqcontent::stage10 {

inline constexpr std::uint32_t kMenuArea = 0;
inline constexpr std::uint32_t kCourseAreas[] = { 1, 3, 5, 7, 9 };
inline constexpr std::uint32_t kLastArea = 9;
inline constexpr std::uint32_t kGoalType = 0x71;
inline constexpr std::uint32_t kStartedFlag = 0xF1;
inline constexpr std::uint32_t kEndedFlag = 0xF4;
inline constexpr std::uint32_t kMayGoOnFlag = 0xF5;
inline constexpr std::uint32_t kEndingFrames = 60;
inline constexpr std::uint32_t kGiantType = 0x23;
inline constexpr std::uint32_t kGiantArea = 7;           // course 3: the sequence giant
inline constexpr std::uint32_t kGiantVariant = 3;
inline constexpr std::uint32_t kWordGiantArea = 5;       // course 2: the word giant (stage_10_word_giant.h)
inline constexpr float kGiantAhead = 70.0f;              // it walks into its swing's reach
// Where each pair of zombies starts. The counted course (area 1), the first a newcomer picks,
// ends on its first hit before it can be won by speed: its zombies start well down the street,
// the second 40 units behind the first, so that the first word has the time of a long walk and
// the second comes after it, not with it. The timed courses keep the hub games' 70 and 80.
inline constexpr std::uint32_t kCountedArea = 1;
inline constexpr float kCountedZombieAhead[2] = { 120.0f, 160.0f };
inline constexpr float kTimedZombieAhead[2] = { 70.0f, 80.0f };
inline constexpr std::uint16_t kGiantHitPoints = 60;

// The sequence giant, standing in the street in front of the players. Its type data: byte 1
// the variant, and no camera path that ends it.
WQ_CONTENT EventAssembler::Label giant(EventAssembler& a) {
    spawn_record r{};
    r.type = kGiantType;
    r.position[2] = -kGiantAhead;
    r.angles[1] = stage16::kFacingTheCamera;
    r.hit_points = kGiantHitPoints;
    return a.spawnRecord(r, { kGiantVariant << 8, 0xFFFFu << 16, 0 });
}

WQ_CONTENT EventAssembler::Label controllerRecord(EventAssembler& a, std::uint16_t mode, EventAssembler::Label ending) {
    spawn_record r{};
    r.type = kGoalType;
    r.hit_points = mode;
    return a.spawnRecord(r, { 0, 0 }, { { 0, ending } });
}

WQ_CONTENT EventAssembler::Label menuArea(EventAssembler& a) {
    const EventAssembler::Label nowhere = a.label();
    const EventAssembler::Label menu = controllerRecord(a, 0, nowhere);
    const EventAssembler::Label start = a.here();
    stage16::streetSetUp(a);
    a.spawnRecords({ menu });
    a.bind(nowhere);
    a.halt();   // the menu's confirm moves the script to the course's area
    return a.sectionList({ start, start });
}

// Where the script resumes when a course is over: the bars come back, and once the controller
// has raised 0xF4 the stage lets its clear phase go on.
WQ_CONTENT void courseEnding(EventAssembler& a, EventAssembler::Label end) {
    a.bind(end);
    a.letterbox(stage16::kBarsCome);
    a.waitFlag(kEndedFlag);
    a.waitFrames(kEndingFrames);
    a.setFlag(kMayGoOnFlag);
    a.halt();
}

WQ_CONTENT EventAssembler::Label courseArea(EventAssembler& a, bool with_giant, const float (&ahead)[2]) {
    const EventAssembler::Label end = a.label();
    const EventAssembler::Label controller = controllerRecord(a, 1, end);
    const EventAssembler::Label boss = with_giant ? giant(a) : EventAssembler::Label{};
    const EventAssembler::Label left = stage16::zombie(a, -18.0f, ahead[0]);
    const EventAssembler::Label right = stage16::zombie(a, 18.0f, ahead[1]);
    const EventAssembler::Label start = a.here();
    if (with_giant) {
        a.loadModelGroup(enemy_a_group);
        a.loadMotionSet(giant_motion_set);
    }
    stage16::streetSetUp(a);
    if (with_giant) a.spawnRecords({ controller, boss });
    else a.spawnRecords({ controller });
    a.waitFlag(kStartedFlag);
    a.letterbox(stage16::kBarsLeave);
    a.mark();
    a.spawnRecords({ left, right });
    a.waitFrames(2);
    a.waitEnemies(0);
    a.returnToMark();
    courseEnding(a, end);
    return a.sectionList({ start, start });
}

WQ_CONTENT EventAssembler::Label wordGiantArea(EventAssembler& a);   // stage_10_word_giant.h

WQ_CONTENT StageFile stageFile() {
    EventAssembler a;
    std::vector<EventAssembler::Label> areas;
    for (std::uint32_t area = 0; area <= kLastArea; ++area) {
        if (area == kMenuArea) areas.push_back(menuArea(a));
        else if (area == kWordGiantArea) areas.push_back(wordGiantArea(a));
        else if (area & 1)
            areas.push_back(courseArea(a, area == kGiantArea, area == kCountedArea ? kCountedZombieAhead : kTimedZombieAhead));
        else areas.push_back(unusedArea(a));
    }
    const EventAssembler::Label list = a.areaList(areas);
    return { a.bytes(), a.addressOf(list) };
}

}  // namespace wqcontent::stage10

#include "stage_10_word_giant.h"
