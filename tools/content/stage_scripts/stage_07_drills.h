// Stage 7's event file: the drill mode, on stage 0's street. Area 0 is the drill menu (object
// type 0x6d, parameter 0), which holds the script until a drill starts and points it at the
// drill's area. Each drill area spawns the drill's controller (type 0x6d, parameter 1) with the
// continuation where the script resumes once the play is over; the ending raises flag 0xF5, on
// which the controller grades and ranks the drill and returns to the menu.
//
// The drills the menu's ring offers play here: thirty words (area 25), the timed counts (areas
// 5 and 11) and the drill that ends on a hit (area 1) with zombies in pairs down the street,
// and the line to hold (area 19), whose zombies come one at a time from a pacing object
// (type 0x1a) that loses the drill when one walks past it; areas 3, 13, 21 and 23 are in
// stage_07_drill_areas.h.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "../event_assembler.h"
#include "stage_16.h"
#include "stage_file.h"

namespace wqcontent::stage07 {

inline constexpr std::uint32_t kMenuArea = 0;
inline constexpr std::uint32_t kLastArea = 27;
inline constexpr std::uint32_t kPairAreas[] = { 1, 5, 11, 25 };
inline constexpr std::uint32_t kLineArea = 19;
inline constexpr std::uint32_t kDrillType = 0x6d;
inline constexpr std::uint32_t kSpawnerType = 0x1a;
inline constexpr std::uint32_t kSpawnerDoneFlag = 2;
inline constexpr std::uint32_t kPlayOverFlag = 0xF2;
inline constexpr std::uint32_t kLineEnemies = 12;     // in each of the spawner's two lists
inline constexpr float kLineZ = -30.0f;               // a zombie past this line loses the drill

WQ_CONTENT EventAssembler::Label menuArea(EventAssembler& a) {
    spawn_record r{};
    r.type = kDrillType;
    const EventAssembler::Label menu = a.spawnRecord(r, { 0, 0 });
    const EventAssembler::Label start = a.here();
    stage16::streetSetUp(a);
    a.spawnRecords({ menu });
    a.halt();   // the menu moves the script to the drill's area
    return a.sectionList({ start, start });
}

// Zombies in pairs down the street until the controller (of the drills, or another mode's
// of the same form) ends the play.
WQ_CONTENT EventAssembler::Label pairArea(EventAssembler& a, std::uint32_t controllerType = kDrillType) {
    const EventAssembler::Label end = a.label();
    const EventAssembler::Label controller = stage16::controllerRecord(a, controllerType, 1, end);
    const EventAssembler::Label left = stage16::zombie(a, -18.0f, 70.0f);
    const EventAssembler::Label right = stage16::zombie(a, 18.0f, 80.0f);
    const EventAssembler::Label start = a.here();
    stage16::streetSetUp(a);
    a.spawnRecords({ controller });
    a.waitFlag(stage16::kStartedFlag);
    a.letterbox(stage16::kBarsLeave);
    a.mark();
    a.spawnRecords({ left, right });
    a.waitFrames(2);
    a.waitEnemies(0);
    a.returnToMark();
    a.bind(end);
    stage16::ending(a);
    return a.sectionList({ start, start });
}

// One zombie at a time from the pacing object across the street; when every one of them has
// fallen the play is over.
WQ_CONTENT EventAssembler::Label lineArea(EventAssembler& a) {
    const EventAssembler::Label end = a.label();
    const EventAssembler::Label controller = stage16::controllerRecord(a, kDrillType, 1, end);
    const EventAssembler::Label groups = a.dataWords({ spawn_list_end });
    std::vector<std::uint32_t> words;
    std::vector<std::pair<std::size_t, EventAssembler::Label>> refs;
    for (std::uint32_t list = 0; list < 2; ++list) {
        for (std::uint32_t i = 0; i < kLineEnemies; ++i) {
            const float x = -24.0f + 8.0f * float((i * 5 + list * 3) % 7);
            refs.push_back({ words.size(), stage16::zombie(a, x, 80.0f + 4.0f * float(i % 3)) });
            words.push_back(0);
            refs.push_back({ words.size(), groups });
            words.push_back(0);
        }
        words.push_back(spawn_list_end);
    }
    spawn_record s{};
    s.type = kSpawnerType;
    s.position[2] = kLineZ;
    const EventAssembler::Label spawner = a.spawnRecord(s, words, refs);
    const EventAssembler::Label start = a.here();
    stage16::streetSetUp(a);
    a.spawnRecords({ controller });
    a.waitFlag(stage16::kStartedFlag);
    a.letterbox(stage16::kBarsLeave);
    a.spawnCompact({ spawner });
    a.waitFlag(kSpawnerDoneFlag);
    a.setFlag(kPlayOverFlag);
    a.halt();
    a.bind(end);
    stage16::ending(a);
    return a.sectionList({ start, start });
}

WQ_CONTENT bool isPairArea(std::uint32_t area) {
    for (std::uint32_t p : kPairAreas)
        if (p == area) return true;
    return false;
}

}  // namespace wqcontent::stage07

#include "stage_07_drill_areas.h"   // areas 3, 13, 21 and 23

namespace wqcontent::stage07 {

WQ_CONTENT StageFile stageFile() {
    EventAssembler a;
    std::vector<EventAssembler::Label> areas;
    for (std::uint32_t area = 0; area <= kLastArea; ++area) {
        EventAssembler::Label drill{};
        if (drillAreaScript(a, area, drill)) areas.push_back(drill);
        else if (area == kMenuArea) areas.push_back(menuArea(a));
        else if (isPairArea(area)) areas.push_back(pairArea(a));
        else if (area == kLineArea) areas.push_back(lineArea(a));
        else areas.push_back(unusedArea(a));
    }
    const EventAssembler::Label list = a.areaList(areas);
    return { a.bytes(), a.addressOf(list) };
}

}  // namespace wqcontent::stage07
