// VS Boss chapter 7, in stage 4's area 9: special enemy B (object type 0x32), whom the story meets
// at the end of story stage 5 (stage_05_enemy_b.h). The chapter plays that fight alone in the
// enemy's square under stage 5's sickly light: the boss's intro picture and the clock first; then
// the enemy, which in VS Boss skips its flight in and hovers at the flight's end at once, raising
// flag 22 (in stage 4 that also takes the intro picture away), and its entrance show plays;
// flag 23 starts the fight in the players' free view, and the clock with it. Beaten, it stops
// the clock, raises flag 24 and falls to the street on its path while the camera's frame runs
// again from 0; 300 frames after its ground blast it raises flag 30 and leaves, and the stage
// ends with the area, on the VS Boss result.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "enemy_a_content.h"
#include "enemy_b_content.h"
#include "enemy_b_pictures.h"
#include "scenery_tables.h"
#include "stage_05_enemy_b.h"
#include "stage_blocks.h"
#include "story_stages.h"
#include "vs_chapter_blocks.h"
#include "../event_assembler.h"

namespace wqcontent::stage04vs {

constexpr std::uint32_t kStage = 4;
constexpr std::uint32_t kChapter7Area = 9;
constexpr std::uint32_t kEnemyLookStage = 5;   // the story stage the enemy is met in

// Section 1 of the chapter's area: its set-up, the intro and the clock, the enemy's show, the
// fight, its fall.
WQ_CONTENT EventAssembler::Label enemyBFight(EventAssembler& a) {
    using namespace stage05b;
    const EventAssembler::Label boss = enemyBRecord(a);
    const EventAssembler::Label clock = vsClockRecord(a);
    const EventAssembler::Label start = a.here();
    vsChapterOpening(a, enemy_b_picture_group, { enemy_a_group, enemy_b_group }, { enemy_b_motion_set }, clock, [](EventAssembler& e) {
        storySetUp(e, storyStage(kEnemyLookStage).look);
        e.sceneryPreload(scenery_stage0_enemy_b_square);   // the enemy's square instead of the street
        e.runAllLoads();
        e.scenerySwitch(scenery_stage0_enemy_b_square);
        e.groundHeight(e.floatValue(kGround));
        cameraPath(e, kViewPath, 0, std::uint32_t(kViewFrames));
    });
    a.spawnCompact({ boss });                          // at the flight's end, flag 22 raised
    a.waitFrames(kShowFrames);
    a.setFlag(kFightFlag);
    // Words are typed, and hits land, only in the players' view: the free camera's.
    a.cameraView(kFollowView);
    a.cameraCommand(kCameraFreeView, { kFreeViewVariant, 0 });
    a.waitFlag(kBeatenFlag);
    a.waitEnemies(0);                                  // it left the counts as it fell; the free camera lets go
    a.cameraView(kFollowView);
    cameraPath(a, kViewPath, 0, std::uint32_t(kViewFrames));   // the fall reads the camera's frame from 0
    a.waitFlag(kGoneFlag);
    a.nextSection();
    return start;
}

}  // namespace wqcontent::stage04vs

namespace wqcontent {

// Puts the chapter's area into stage 4's area list.
WQ_CONTENT void stage04VsChapters(EventAssembler& a, std::vector<EventAssembler::Label>& areaLists) {
    vsChapterAt(a, areaLists, stage04vs::kChapter7Area, a.sectionList({ vsChapterEntry(a), stage04vs::enemyBFight(a) }));
}

}  // namespace wqcontent
