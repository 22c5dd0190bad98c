// Stage 0's area 16: the VS Boss menu, and the fight of the chapters played in stage 0
// (chapter 0, and the boss rush's start).
//
// The menu (object type 0x6c) holds the script until a chapter is confirmed: it counts itself
// as the one enemy, and the run reset of its confirmation clears the count. A chapter played
// elsewhere points the script at its own stage; chapter 0 goes on here.
//
// Chapter 0's fight (stage_00_vs_chapter.h) follows the menu in the same script; then the stage
// ends, and stage play shows the VS Boss result.
#pragma once
#include "../content_linkage.h"

#include <cstdint>

#include "camera_paths.h"
#include "scenery_tables.h"
#include "zombie_content.h"
#include "../corridor_content.h"
#include "../event_assembler.h"
#include "stage_00_vs_chapter.h"
#include "stage_06_mounted_boss.h"
#include "stage_blocks.h"
#include "stage_file.h"

namespace wqcontent {

namespace vs_menu {
constexpr std::uint32_t kMenuType = 0x6C;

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
}  // namespace vs_menu

WQ_CONTENT EventAssembler::Label vsMenuArea(EventAssembler& a) {
    using namespace vs_menu;
    const EventAssembler::Label menu = plainRecord(a, kMenuType);
    const EventAssembler::Label clock = vsClockRecord(a);
    const EventAssembler::Label boss = stage06mount::mountedBossRecord(a, stage06mount::giantRecord(a));

    const EventAssembler::Label start = a.here();
    a.loadModelGroup(zombie_group);
    a.loadMotionSet(motion_set_zombie);
    a.sceneryPreload(scenery_stage0_street);
    a.runAllLoads();
    a.scenerySwitch(scenery_stage0_street);
    a.groundHeight(a.floatValue(0.0f));
    a.collisionMeshesA({ 0 });
    a.cameraCommand(0, { 0, 0, corridorPath(), 0 });   // the eye at the head of the street, still
    a.cameraCommand(kCameraFreeView, { kFreeViewVariant, 0 });   // the view the waits on enemies need
    a.spawnRecords({ menu });
    a.waitFrames(2);
    a.waitEnemies(0);
    vs_chapter0::fight(a, clock, boss);
    a.nextSection();   // area 16 is the last: the stage ends
    return a.sectionList({ start });
}

}  // namespace wqcontent
