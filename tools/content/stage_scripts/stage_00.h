// Stage 0's event script: the corridor, walked in three areas. In each area the bars leave,
// zombies come at the camera from 60 to 90 units ahead (three at once in the first two areas,
// a mission's wave of five at the gate), and once they are all dead the bars come back and the
// camera flies on to the next stretch of the corridor. The last area ends with the stage-clear
// tally.
//
// The corridor (corridor_content.h) runs from z = 0 toward -z; its flight path (the stage's
// camera path file) moves the eye 3 units a frame down its middle at height 50, so a path
// frame f puts the eye at z = -3f. The stage's scenery areas (stage 0's scenery tables) cut the
// corridor into the street, the yard and the gate; scenery area 0 is empty.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "camera_paths.h"
#include "model_bank_tables.h"
#include "scenery_tables.h"
#include "zombie_content.h"
#include "../corridor_content.h"
#include "../event_assembler.h"
#include "stage_00_demo.h"
#include "stage_00_props.h"
#include "stage_00_select.h"
#include "stage_00_versus.h"
#include "stage_00_vs_menu.h"
#include "stage_blocks.h"
#include "stage_file.h"
#include "stage_opening.h"

namespace wqcontent::stage00 {

using Label = EventAssembler::Label;
using wqcontent::kTallyDoneFlag;

constexpr std::uint32_t kZombieModelGroup = zombie_group;
constexpr std::uint32_t kZombieMotionSet = motion_set_zombie;
constexpr std::uint32_t kSceneryStreet = scenery_stage0_street;
constexpr std::uint32_t kSceneryYard = scenery_stage0_yard;
constexpr std::uint32_t kSceneryGate = scenery_stage0_gate;

constexpr std::uint32_t kAreaCount = 3;            // the corridor's areas: 0..2
constexpr std::uint32_t kDemoArea = 4;             // the demo's stretch of the corridor
constexpr std::uint32_t kVsMenuArea = 16;          // the VS Boss menu
constexpr std::uint32_t kAreaListSize = 17;        // areas 0..16; the others hold no play
constexpr std::uint32_t kFramesPerStretch = 120;   // path frames from one area's view to the next
constexpr float kPathStep = 3.0f;                  // units of z per path frame (the flight path)

// Area 2, the gate, is a mission: once a player is in, the banner spells MISSION over set 4's
// caption ("take no hit"), the bars leave and a wave sends the gate's zombies one at a time (the
// first at once, then one every 90 frames at the first typing levels, at most three standing);
// five must fall. A hit loses the wave; either way the players' autoplay clears what is left
// before the wave ends, and the area goes on once it has.
constexpr std::uint32_t kMissionArea = 2;
constexpr std::uint32_t kMissionSet = 4;
constexpr std::uint32_t kMissionHold = 60;
constexpr std::uint32_t kMissionFrames = 20 + 7 * 10 + kMissionHold;   // wait, letters, hold: then it fades
constexpr std::int32_t kWaveNoTimeLimit = -1;
constexpr std::uint32_t kWaveInterval = 60;
constexpr std::uint32_t kWaveCap = 3;
constexpr std::uint32_t kWaveCount = 5;

// The global id of the corridor's flight: every path of the stage's path file is that flight.
constexpr std::uint32_t corridorPathId() { return firstPathOfFile(kCorridorPathFile); }

WQ_CONTENT std::uint32_t viewFrameOfArea(std::uint32_t area) { return area * kFramesPerStretch; }
WQ_CONTENT float eyeZOfArea(std::uint32_t area) { return -kPathStep * float(viewFrameOfArea(area)); }

// Where an area's zombies stand, relative to the eye. Each 60..90 units ahead and at least 25
// from the others.
constexpr std::uint32_t kZombiesPerArea = 3;
WQ_CONTENT const std::vector<std::vector<Placement>>& zombiePlacements() {
    static const std::vector<std::vector<Placement>> p = {
        { { -25.0f, 62.0f }, { 0.0f, 88.0f }, { 25.0f, 66.0f } },
        { { 20.0f, 60.0f }, { -15.0f, 75.0f }, { 10.0f, 90.0f } },
        { { -30.0f, 70.0f }, { 30.0f, 70.0f }, { 0.0f, 85.0f } },
    };
    return p;
}

WQ_CONTENT std::uint32_t sceneryOfArea(std::uint32_t area) {
    static const std::uint32_t rows[kAreaCount] = { kSceneryStreet, kSceneryYard, kSceneryGate };
    return rows[area];
}

// Area 0's loads: the screen is still dark behind the bars while the zombie's models and motions
// and the street load.
WQ_CONTENT void areaZeroLoads(EventAssembler& a) {
    a.areaStart();
    loadZombies(a);
    loadProps(a);
    a.sceneryPreload(sceneryOfArea(0));
    a.runAllLoads();
    a.scenerySwitch(sceneryOfArea(0));
    ground(a);
}

// Section 0 of area 0, where a story run of the stage starts: the loads; then the first area.
WQ_CONTENT Label areaZeroSetUp(EventAssembler& a) {
    const Label start = a.here();
    areaZeroLoads(a);
    a.nextSection();
    return start;
}

// Section 0 of a later area, where the modes that resume mid-stage start: the same loads for
// that stretch of the corridor. Story play passes from area to area at section 1.
WQ_CONTENT Label laterAreaSetUp(EventAssembler& a, std::uint32_t area) {
    const Label start = a.here();
    loadZombies(a);
    loadProps(a);
    a.sceneryPreload(sceneryOfArea(area));
    a.runAllLoads();
    a.scenerySwitch(sceneryOfArea(area));
    ground(a);
    a.nextSection();
    return start;
}

// Section 1 of an area: the fight. The player sees the corridor held still behind the bars;
// once someone plays, the bars slide away and three zombies shamble up from down the corridor
// (at the gate the mission's banner comes first and its wave sends them), the camera turning to
// follow them. When the last one falls the camera looks down the corridor again and the bars
// slide back. The last area then starts the tally and waits until its screens are done; every
// other area goes on to its flight (section 2).
WQ_CONTENT Label areaFight(EventAssembler& a, std::uint32_t area) {
    const std::vector<Label> zombies = zombieRecords(a, eyeZOfArea(area), zombiePlacements()[area]);
    const bool last = area + 1 == kAreaCount;
    const Label tally = last ? tallyRecord(a) : Label{};

    const Label start = a.here();
    if (area > 0) {
        a.areaStart();
        a.scenerySwitch(sceneryOfArea(area));
    } else {
        stageSelect(a);          // between stages: choose the next one (it may lead elsewhere)
        stageOpening(a);         // the stage's title card
    }
    placeProps(a, area, eyeZOfArea(area));
    if (area == kMissionArea) {
        areaFightCore(a, corridorPathId(), viewFrameOfArea(area), [&zombies](EventAssembler& e) {
            e.missionBanner(kMissionSet, kMissionHold);
            e.waitFrames(kMissionFrames);
            e.letterbox(kBarsLeave);
            e.wave(kWaveNoTimeLimit, kWaveInterval, kWaveCap, kWaveCount,
                   { { 4, zombies[0] }, { 3, zombies[1] }, { 3, zombies[2] } });
            e.waitWaveClean(0);                                    // won or lost
        });
    } else {
        areaFightCore(a, corridorPathId(), viewFrameOfArea(area), zombies);   // the eye at this stretch, still
    }
    if (last) stageClearTally(a, tally);
    a.nextSection();
    return start;
}

// Section 2 of every area but the last: the camera flies down the corridor to the next stretch
// (whose scenery is queued on the way). A section of its own, so that what an area placed and
// ties to its sections (its props) sees the fight end and goes when the next fight starts.
WQ_CONTENT Label areaFlight(EventAssembler& a, std::uint32_t area) {
    const Label start = a.here();
    a.sceneryPreload(sceneryOfArea(area + 1));
    cameraPath(a, corridorPathId(), viewFrameOfArea(area), viewFrameOfArea(area + 1));
    a.waitCamera();
    a.nextSection();
    return start;
}

// Section 7 of area 0, where game mode 5 (the fourth Attack entry) starts its run of the story
// stages: the loads and the first area's fight in one, the stage select at its head. The select
// moves the run to the chosen stage's first area at the section it stands in, 7, which every
// story stage's first area holds (storyModeFiveEntry); stage 0 goes on here, and its fight's end
// goes on to section 8, the flight to the next area, as section 1's goes to section 2.
WQ_CONTENT Label modeFiveStart(EventAssembler& a) {
    const Label start = a.here();
    areaZeroLoads(a);
    areaFight(a, 0);   // follows the loads in the same script
    return start;
}

// The stage file's words, and the address of its area list (the common table's entry for
// stage 0). The corridor's last area leaves the stage (the area transition rows say so), so the
// areas after it are entered only by the modes that start there: the demo, the VS Boss menu and
// the versus screens.
WQ_CONTENT StageFile stageFile() {
    EventAssembler a;
    std::vector<Label> sectionLists;
    for (std::uint32_t area = 0; area < kAreaCount; ++area) {
        const Label setUp = area == 0 ? areaZeroSetUp(a) : laterAreaSetUp(a, area);
        const Label fight = areaFight(a, area);
        if (area == 0) {
            const Label flight = areaFlight(a, area);
            std::vector<Label> sections = storyModeFiveEntry({ setUp, fight, flight }, modeFiveStart(a));
            sections.push_back(flight);
            sectionLists.push_back(a.sectionList(sections));
        } else if (area + 1 < kAreaCount) {
            sectionLists.push_back(a.sectionList({ setUp, fight, areaFlight(a, area) }));
        } else {
            sectionLists.push_back(a.sectionList({ setUp, fight }));
        }
    }
    const Label unused = unusedArea(a);
    while (sectionLists.size() < kAreaListSize) {
        const std::uint32_t area = std::uint32_t(sectionLists.size());
        if (demo::isDemoArea(area)) sectionLists.push_back(demoArea(a, area));
        else if (area == kVsMenuArea) sectionLists.push_back(vsMenuArea(a));
        else if (vs_screens::isScreenArea(area)) sectionLists.push_back(versusScreenArea(a, area));
        else sectionLists.push_back(unused);
    }
    const Label areas = a.areaList(sectionLists);
    return { a.bytes(), a.addressOf(areas) };
}

}  // namespace wqcontent::stage00
