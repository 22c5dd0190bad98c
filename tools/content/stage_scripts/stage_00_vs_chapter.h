// VS Boss chapter 0, played where the menu stands (stage 0's area 16), and with it the boss
// rush's first fight: the giant (object type 0x23, variant 0) beside its partner, the mounted
// boss (object type 0x22, variant 1), in the clearing west of the street where story stage 6
// ends (stage_06_mounted_boss.h). In VS Boss both skip their entrances: the boss hovers at its
// place at once with the giant standing beside it, and raises flag 2, which takes the intro
// picture away; its introduction plays, the fight follows in the players' free view, and the
// boss's word falls to the typists. Its last run lost, it falls; once its death camera has given
// the view back it raises flag 3, and the end path's first frame ends both. The area is the
// stage's last: the stage ends with it, and stage play shows the VS Boss result.
#pragma once
#include "../content_linkage.h"

#include <cstdint>

#include "caption_pictures.h"
#include "enemy_a_content.h"
#include "giant_content.h"
#include "mounted_boss_content.h"
#include "mounted_boss_pictures.h"
#include "stage_06_mounted_boss.h"
#include "stage_blocks.h"
#include "story_stages.h"
#include "vs_chapter_blocks.h"
#include "../event_assembler.h"

namespace wqcontent::vs_chapter0 {

// After the menu's confirmation, in the same script: the set-up, the pair, the fight, the end.
WQ_CONTENT void fight(EventAssembler& a, EventAssembler::Label clock, EventAssembler::Label boss) {
    using namespace stage06mount;
    a.spawnRecords({ clock });
    a.loadModelGroup(enemy_a_group);                  // the giant wears special enemy A's body
    a.loadMotionSet(giant_motion_set);
    a.loadModelGroup(mounted_boss_group);
    a.loadMotionSet(mounted_boss_motion_set);
    a.loadPictureGroup(mounted_boss_picture_group);   // the runs' warning and countdown
    vsChapterLoads(a, picture_caption_group_number);   // the caption of its fall
    a.runAllLoads();
    storyLook(a, storyStage(stage06mount::kStage).look);   // the sky and light of the story's clearing
    // The eye in the clearing, where the story's fight is watched from, looking west at it.
    cameraPath(a, kViewPath, std::uint32_t(kFlightLast), std::uint32_t(kFlightLast));
    a.cameraView(kFollowView);
    a.waitFrames(kVsIntroFrames);
    a.spawnRecords({ boss });
    a.waitFlag(kInPlaceFlag);
    a.cameraView(kFollowView);
    cameraPath(a, kViewPath, std::uint32_t(kFlightLast), std::uint32_t(kFlightLast));
    a.cameraCommand(kCameraFreeView, { kFreeViewVariant, 0 });
    a.waitFlag(kBeatenFlag);
    a.cameraView(kFollowView);
    cameraPath(a, kEndPath, 0, 60);
    a.waitFrames(90);                                 // the end path's first frame ends the boss and the giant
}

}  // namespace wqcontent::vs_chapter0
