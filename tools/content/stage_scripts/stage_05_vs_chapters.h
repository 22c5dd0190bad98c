// VS Boss chapter 8, in stage 5's area 21: the orb boss (object type 0x2d), whom the story meets
// at the end of story stage 3 (stage_03_orb_boss.h). The chapter plays that fight alone in the
// boss's arena on stage 3's heights: the boss's intro picture and the clock first, the eye
// already where the story's intro ends, at the fight's place; then the boss, which in VS Boss
// skips its appearance and stands where it lands at once, raising flag 50 (in stage 5 that also
// takes the intro picture away); its introduction plays and 300 frames later it wakes and
// fights, and the clock runs. Once its defeat has left the enemy count the bars come, the exit's
// camera watches it rise and burst, and the stage ends with the area, on the VS Boss result.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <iterator>
#include <vector>

#include "caption_banner_pictures.h"
#include "orb_boss_pictures.h"
#include "stage_03_orb_boss.h"
#include "stage_03_orb_boss_paths.h"
#include "stage_blocks.h"
#include "story_stages.h"
#include "vs_chapter_blocks.h"
#include "../event_assembler.h"

namespace wqcontent::stage05vs {

constexpr std::uint32_t kStage = 5;
constexpr std::uint32_t kChapter8Area = 21;
constexpr std::uint32_t kOrbLookStage = 3;    // the story stage the boss is met in

// Section 1 of the chapter's area: its set-up, the intro and the clock, the boss, the fight, its
// exit.
WQ_CONTENT EventAssembler::Label orbBossFight(EventAssembler& a) {
    using namespace stage03orb;
    const EventAssembler::Label boss = bossRecord(a, 1);
    const EventAssembler::Label clock = vsClockRecord(a);
    const EventAssembler::Label start = a.here();
    const std::vector<std::uint32_t> groups(std::begin(kOrbBossGroups), std::end(kOrbBossGroups));
    const std::vector<std::uint16_t> motionSets(std::begin(kOrbBossMotionSets), std::end(kOrbBossMotionSets));
    vsChapterOpening(a, orb_boss_picture_group, groups, motionSets, clock, [](EventAssembler& e) {
        storySetUp(e, storyStage(kOrbLookStage).look);
        e.loadPictureGroup(caption_banner_picture_group);   // the plate of the letters' caption banner
        heights(e, kOrbGround);                         // the mesa, its sky and its fog
        cameraPath(e, kOrbIntroPath, std::uint32_t(kOrbLanded), std::uint32_t(kOrbLanded));   // the fight's eye
    });
    a.spawnRecords({ boss });                           // where it lands, flag 50 raised
    a.waitFrames(kWakeFrames);
    a.letterbox(kBarsLeave);
    a.waitFrames(30);                                   // it is in the enemy count from its wake-up's end
    a.waitEnemies(0);                                   // its defeat leaves the count
    a.letterbox(kBarsCome);
    cameraPath(a, kOrbExitCameraPath, 0, std::uint32_t(kOrbExitFrames));
    a.waitCamera();
    a.nextSection();
    return start;
}

}  // namespace wqcontent::stage05vs

namespace wqcontent {

// Puts the chapter's area into stage 5's area list.
WQ_CONTENT void stage05VsChapters(EventAssembler& a, std::vector<EventAssembler::Label>& areaLists) {
    vsChapterAt(a, areaLists, stage05vs::kChapter8Area, a.sectionList({ vsChapterEntry(a), stage05vs::orbBossFight(a) }));
}

}  // namespace wqcontent
