// Stage 0's event script: the corridor, walked in three areas. In each area the bars leave,
// three zombies come at the camera from 60 to 90 units ahead, and once they are all dead the
// bars come back and the camera flies on to the next stretch of the corridor. The last area
// ends with the stage-clear tally.
//
// The corridor (corridor_content.h) runs from z = 0 toward -z; its flight path (the stage's
// camera path file) moves the eye 3 units a frame down its middle at height 50, so a path
// frame f puts the eye at z = -3f. The stage's scenery areas (stage 0's scenery tables) cut the
// corridor into the street, the yard and the gate; scenery area 0 is empty.
#pragma once

#include <cstdint>
#include <vector>

#include "camera_paths.h"
#include "model_bank_tables.h"
#include "scenery_tables.h"
#include "zombie_content.h"
#include "../corridor_content.h"
#include "../event_assembler.h"
#include "stage_00_demo.h"
#include "stage_00_select.h"
#include "stage_00_vs_menu.h"
#include "stage_file.h"
#include "stage_opening.h"

namespace wqcontent::stage00 {

using Label = EventAssembler::Label;

constexpr std::uint32_t kZombieModelGroup = zombie_group;
constexpr std::uint32_t kZombieMotionSet = motion_set_zombie;
constexpr std::uint32_t kSceneryStreet = scenery_stage0_street;
constexpr std::uint32_t kSceneryYard = scenery_stage0_yard;
constexpr std::uint32_t kSceneryGate = scenery_stage0_gate;

constexpr std::uint32_t kZombieType = 0x30;        // the common zombie
constexpr std::uint32_t kTallyType = 0x61;         // starts the stage-clear tally, then ends
constexpr std::uint32_t kTallyDoneFlag = 254;      // the tally raises it when its screens are done

// Spawn data of the common zombie: kind, variant, initial state, next state.
constexpr std::int8_t kZombieKind = 0;
constexpr std::int8_t kZombieVariant = 0;
constexpr std::int8_t kStateApproach = 1;          // walk up to the camera
constexpr std::uint16_t kZombieHitPoints = 3;      // 1 or 2 would draw the short words of weak enemies
constexpr std::uint32_t kFacingTheCamera = 0x8000; // yaw: a zombie looks along its own -z

constexpr std::uint32_t kAreaCount = 3;            // the corridor's areas: 0..2
constexpr std::uint32_t kDemoArea = 4;             // the demo's stretch of the corridor
constexpr std::uint32_t kVsMenuArea = 16;          // the VS Boss menu
constexpr std::uint32_t kAreaListSize = 17;        // areas 0..16; the others hold no play
constexpr std::uint32_t kFramesPerStretch = 120;   // path frames from one area's view to the next
constexpr float kPathStep = 3.0f;                  // units of z per path frame (the flight path)
constexpr std::uint32_t kJoinFrames = 30;          // a joined player has the stage this long before the bars leave
constexpr std::uint32_t kBarsFrames = 40;          // the bars slide in or out over this many frames

// Letterbox phases the script sets.
constexpr std::uint32_t kBarsLeave = 1;
constexpr std::uint32_t kBarsCome = 3;

// The global id of the corridor's flight: every path of the stage's path file is that flight.
constexpr std::uint32_t corridorPathId() {
    std::uint32_t id = 0;
    for (std::uint32_t f = 1; f < kCorridorPathFile; ++f) id += path_paths_per_file[f];
    return id;
}

// Camera views: the free camera follows the zombies during a fight and swings back to the
// path when none is left (the enemy wait passes only then); the stage view's follow variant
// takes over again for the flights between areas.
constexpr std::uint32_t kCameraFreeView = 1;       // camera command of two parameters: the free view
constexpr std::uint32_t kFreeViewVariant = 4;
constexpr std::uint32_t kFollowView = 3;           // the stage view's variant at every area start

// Camera command "path" (4 parameters: start frame, end frame, path id, flags 0 = slot 0 plays it).
inline void cameraPath(EventAssembler& a, std::uint32_t from, std::uint32_t to) {
    a.cameraCommand(0, { from, to, corridorPathId(), 0 });
}

inline std::uint32_t viewFrameOfArea(std::uint32_t area) { return area * kFramesPerStretch; }
inline float eyeZOfArea(std::uint32_t area) { return -kPathStep * float(viewFrameOfArea(area)); }

// Where an area's zombies stand, relative to the eye: (x, distance ahead). Each 60..90 units
// ahead and at least 25 from the others.
struct Placement {
    float x;
    float ahead;
};
constexpr std::uint32_t kZombiesPerArea = 3;
inline const std::vector<std::vector<Placement>>& zombiePlacements() {
    static const std::vector<std::vector<Placement>> p = {
        { { -25.0f, 62.0f }, { 0.0f, 88.0f }, { 25.0f, 66.0f } },
        { { 20.0f, 60.0f }, { -15.0f, 75.0f }, { 10.0f, 90.0f } },
        { { -30.0f, 70.0f }, { 30.0f, 70.0f }, { 0.0f, 85.0f } },
    };
    return p;
}

inline Label zombieRecord(EventAssembler& a, std::uint32_t area, const Placement& p) {
    spawn_record r{};
    r.type = kZombieType;
    r.position[0] = p.x;
    r.position[1] = 0.0f;
    r.position[2] = eyeZOfArea(area) - p.ahead;
    r.angles[1] = kFacingTheCamera;
    r.hit_points = kZombieHitPoints;
    const std::uint32_t data = std::uint32_t(std::uint8_t(kZombieKind)) | std::uint32_t(std::uint8_t(kZombieVariant)) << 8 |
                               std::uint32_t(std::uint8_t(kStateApproach)) << 16;
    return a.spawnRecord(r, { data });
}

inline Label tallyRecord(EventAssembler& a) {
    spawn_record r{};
    r.type = kTallyType;
    return a.spawnRecord(r);
}

inline std::uint32_t sceneryOfArea(std::uint32_t area) {
    static const std::uint32_t rows[kAreaCount] = { kSceneryStreet, kSceneryYard, kSceneryGate };
    return rows[area];
}

// The ground every area stands on: the corridor's floor at height 0, and its collision mesh.
inline void ground(EventAssembler& a) {
    a.groundHeight(a.floatValue(0.0f));
    a.collisionMeshesA({ 0 });
}

// Section 0 of area 0, where a story run of the stage starts: the screen is still dark behind
// the bars while the zombie's models and motions and the street load; then the first area.
inline Label areaZeroSetUp(EventAssembler& a) {
    const Label start = a.here();
    a.areaStart();
    a.loadModelGroup(kZombieModelGroup);
    a.loadMotionSet(kZombieMotionSet);
    a.sceneryPreload(sceneryOfArea(0));
    a.runAllLoads();
    a.scenerySwitch(sceneryOfArea(0));
    ground(a);
    a.nextSection();
    return start;
}

// Section 0 of a later area, where the modes that resume mid-stage start: the same loads for
// that stretch of the corridor. Story play passes from area to area at section 1.
inline Label laterAreaSetUp(EventAssembler& a, std::uint32_t area) {
    const Label start = a.here();
    a.loadModelGroup(kZombieModelGroup);
    a.loadMotionSet(kZombieMotionSet);
    a.sceneryPreload(sceneryOfArea(area));
    a.runAllLoads();
    a.scenerySwitch(sceneryOfArea(area));
    ground(a);
    a.nextSection();
    return start;
}

// Section 1 of an area: the fight. The player sees the corridor held still behind the bars;
// once someone plays, the bars slide away and three zombies shamble up from down the corridor,
// the camera turning to follow them. When the last one falls the camera looks down the
// corridor again and the bars slide back. Every area but the last then flies the camera
// down the corridor to the next stretch (whose scenery was queued on the way); the last starts
// the tally and waits until its screens are done.
inline Label areaFight(EventAssembler& a, std::uint32_t area) {
    std::vector<Label> zombies;
    for (const Placement& p : zombiePlacements()[area]) zombies.push_back(zombieRecord(a, area, p));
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
    cameraPath(a, viewFrameOfArea(area), viewFrameOfArea(area));   // the eye at this stretch, still
    a.cameraCommand(kCameraFreeView, { kFreeViewVariant, 0 });
    a.waitFrames(kJoinFrames);                                     // passes only while someone plays
    a.letterbox(kBarsLeave);
    a.spawnRecords({ zombies[0], zombies[1], zombies[2] });
    a.waitEnemies(0);                                              // and the camera is back on the path
    a.cameraView(kFollowView);
    a.letterbox(kBarsCome);
    a.waitFrames(kBarsFrames);
    if (last) {
        a.spawnRecords({ tally });
        a.waitFlag(kTallyDoneFlag);
    } else {
        a.sceneryPreload(sceneryOfArea(area + 1));
        cameraPath(a, viewFrameOfArea(area), viewFrameOfArea(area + 1));
        a.waitCamera();
    }
    a.nextSection();
    return start;
}

// The stage file's words, and the address of its area list (the common table's entry for
// stage 0). The corridor's last area leaves the stage (the area transition rows say so), so the
// areas after it are entered only by the modes that start there: the demo and the VS Boss menu.
inline StageFile stageFile() {
    EventAssembler a;
    std::vector<Label> sectionLists;
    for (std::uint32_t area = 0; area < kAreaCount; ++area) {
        const Label setUp = area == 0 ? areaZeroSetUp(a) : laterAreaSetUp(a, area);
        const Label fight = areaFight(a, area);
        sectionLists.push_back(a.sectionList({ setUp, fight }));
    }
    const Label unused = unusedArea(a);
    while (sectionLists.size() < kAreaListSize) {
        const std::uint32_t area = std::uint32_t(sectionLists.size());
        if (demo::isDemoArea(area)) sectionLists.push_back(demoArea(a, area));
        else if (area == kVsMenuArea) sectionLists.push_back(vsMenuArea(a));
        else sectionLists.push_back(unused);
    }
    const Label areas = a.areaList(sectionLists);
    return { a.bytes(), a.addressOf(areas) };
}

}  // namespace wqcontent::stage00
