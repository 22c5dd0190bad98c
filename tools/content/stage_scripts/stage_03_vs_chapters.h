// VS Boss chapters 5 and 6, in stage 3's areas 27 and 29: the giant walker (object type 0x19),
// whose two chapters the story reaches in story stage 4's last area (stage_04_boss19.h). Each
// plays that fight alone on the walker's own field under stage 4's red sky: the boss's intro
// picture and the clock first; then the walker comes on foot down route A while its cut-scene
// looks at it (flag 30, which in stage 3 also takes the intro picture away); the show's end lets
// the bars leave, which starts the fight and the clock (flag 31); its chain of word blocks falls
// to the typists, its death stops the clock (flag 32), and once it has left the enemy count the
// stage ends with the area, on the VS Boss result.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "boss19_content.h"
#include "boss19_pictures.h"
#include "enemy_a_content.h"
#include "scenery_tables.h"
#include "stage_04_boss19.h"
#include "stage_blocks.h"
#include "story_stages.h"
#include "vs_chapter_blocks.h"
#include "../event_assembler.h"

namespace wqcontent::stage03vs {

constexpr std::uint32_t kStage = 3;
constexpr std::uint32_t kChapter5Area = 27, kChapter6Area = 29;
constexpr std::uint32_t kWalkerLookStage = 4;  // the story stage the walker is met in

// Section 1 of a chapter's area: its set-up, the intro and the clock, the walker's show, the
// fight, and the end.
WQ_CONTENT EventAssembler::Label walkerFight(EventAssembler& a) {
    const EventAssembler::Label boss = boss19Record(a);
    const EventAssembler::Label clock = vsClockRecord(a);
    const EventAssembler::Label start = a.here();
    vsChapterOpening(a, boss19_picture_group, { enemy_a_group, boss19_group }, { boss19_motion_set }, clock, [](EventAssembler& e) {
        storySetUp(e, storyStage(kWalkerLookStage).look);
        e.sceneryPreload(scenery_stage0_boss19_field);   // the walker's own field instead of the street
        e.runAllLoads();
        e.scenerySwitch(scenery_stage0_boss19_field);
        e.groundHeight(e.floatValue(kBoss19Ground));
        cameraPath(e, kBoss19CutscenePath, 0, 0);
    });
    a.spawnCompact({ boss });
    a.setFlag(kBoss19ShowFlag);
    a.waitFlag(kBoss19FightFlag);
    a.waitFlag(kBoss19DeathFlag);
    a.waitEnemies(0);
    a.nextSection();
    return start;
}

}  // namespace wqcontent::stage03vs

namespace wqcontent {

// Puts both chapters' areas into stage 3's area list.
WQ_CONTENT void stage03VsChapters(EventAssembler& a, std::vector<EventAssembler::Label>& areaLists) {
    for (std::uint32_t area : { stage03vs::kChapter5Area, stage03vs::kChapter6Area })
        vsChapterAt(a, areaLists, area, a.sectionList({ vsChapterEntry(a), stage03vs::walkerFight(a) }));
}

}  // namespace wqcontent
