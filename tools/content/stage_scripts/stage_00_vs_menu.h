// Stage 0's area 16: the VS Boss menu, and the fight of the chapters played in stage 0
// (chapter 0, and the boss rush's start).
//
// The menu (object type 0x6c) holds the script until a chapter is confirmed: it counts itself
// as the one enemy, and the run reset of its confirmation clears the count. A chapter played
// elsewhere points the script at its own stage; chapter 0 goes on here.
//
// Stage 0 has no boss of its own yet, so its "boss" is a fight of ours: a tough zombie and two
// of its kind come down the street. Object type 0x67 marks that fight: the boss fight runs (the
// VS Boss clock counts) while any of them stands, and the last one's fall wins it as a boss's
// defeat would. Then the stage ends, and stage play shows the VS Boss result.
#pragma once
#include "../content_linkage.h"

#include <cstdint>

#include "camera_paths.h"
#include "scenery_tables.h"
#include "zombie_content.h"
#include "../corridor_content.h"
#include "../event_assembler.h"
#include "stage_file.h"

namespace wqcontent {

namespace vs_menu {
constexpr std::uint32_t kMenuType = 0x6C;
constexpr std::uint32_t kTitleCardType = 0x60;     // in VS Boss: the boss's intro, then the clock
constexpr std::uint32_t kFightMarkerType = 0x67;
constexpr std::uint32_t kZombieType = 0x30;
constexpr std::uint32_t kIntroOverFlag = 2;        // stage 0's boss intro ends on it
constexpr std::uint32_t kIntroFrames = 150;
constexpr std::uint32_t kBarsLeave = 1, kBarsCome = 3, kBarsFrames = 40;
constexpr std::uint32_t kFreeView = 1, kFreeViewVariant = 4, kFollowView = 3;
constexpr std::uint16_t kLeaderHitPoints = 8;      // the "boss": its word comes back until it falls
constexpr std::uint16_t kZombieHitPoints = 3;
constexpr std::uint32_t kFacingTheCamera = 0x8000;

WQ_CONTENT std::uint32_t corridorPath() {
    std::uint32_t id = 0;
    for (std::uint32_t f = 1; f < kCorridorPathFile; ++f) id += path_paths_per_file[f];
    return id;
}

WQ_CONTENT EventAssembler::Label plainRecord(EventAssembler& a, std::uint32_t type) {
    spawn_record r{};
    r.type = type;
    return a.spawnRecord(r);
}

// A zombie walking up to the camera from `ahead` units down the street.
WQ_CONTENT EventAssembler::Label zombie(EventAssembler& a, float x, float ahead, std::uint16_t hitPoints) {
    spawn_record r{};
    r.type = kZombieType;
    r.position[0] = x;
    r.position[2] = -ahead;
    r.angles[1] = kFacingTheCamera;
    r.hit_points = hitPoints;
    const std::uint32_t kind = 0, variant = 0, approach = 1;
    return a.spawnRecord(r, { kind | variant << 8 | approach << 16 });
}
}  // namespace vs_menu

WQ_CONTENT EventAssembler::Label vsMenuArea(EventAssembler& a) {
    using namespace vs_menu;
    const EventAssembler::Label menu = plainRecord(a, kMenuType);
    const EventAssembler::Label card = plainRecord(a, kTitleCardType);
    const EventAssembler::Label marker = plainRecord(a, kFightMarkerType);
    const EventAssembler::Label leader = zombie(a, 0.0f, 85.0f, kLeaderHitPoints);
    const EventAssembler::Label left = zombie(a, -28.0f, 70.0f, kZombieHitPoints);
    const EventAssembler::Label right = zombie(a, 28.0f, 75.0f, kZombieHitPoints);

    const EventAssembler::Label start = a.here();
    a.loadModelGroup(zombie_group);
    a.loadMotionSet(motion_set_zombie);
    a.sceneryPreload(scenery_stage0_street);
    a.runAllLoads();
    a.scenerySwitch(scenery_stage0_street);
    a.groundHeight(a.floatValue(0.0f));
    a.collisionMeshesA({ 0 });
    a.cameraCommand(0, { 0, 0, corridorPath(), 0 });   // the eye at the head of the street, still
    a.cameraCommand(kFreeView, { kFreeViewVariant, 0 });   // the view the waits on enemies need
    a.spawnRecords({ menu });
    a.waitFrames(2);
    a.waitEnemies(0);

    // Chapter 0's fight.
    a.spawnRecords({ card });
    a.waitFrames(kIntroFrames);
    a.setFlag(kIntroOverFlag);
    a.letterbox(kBarsLeave);
    a.spawnRecords({ marker, leader, left, right });
    a.waitFrames(2);
    a.waitEnemies(0);
    a.cameraView(kFollowView);
    a.letterbox(kBarsCome);
    a.waitFrames(kBarsFrames);
    a.nextSection();   // area 16 is the last: the stage ends
    return a.sectionList({ start });
}

}  // namespace wqcontent
