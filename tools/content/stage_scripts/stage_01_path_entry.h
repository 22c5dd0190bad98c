// Story stage 1's second fight (area 2) ends with a crawler (kind 25) that comes down the street
// along camera path 369 of file 17 (stage 1 loads it): it bounds off the top of the right-hand
// wall, lands in the street, bounds again and lands 100 ahead of the eye, shrugging shots off
// all the while, then leaps at the camera and goes on as any large zombie. The zombie follows
// the path at the camera's own path frame, so once the fight's common zombies have fallen the
// still path plays on for the entry's 196 frames and more while the eye stays where it is.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "large_zombie_content.h"
#include "large_zombie_records.h"
#include "stage_01_path_entry_paths.h"
#include "stage_blocks.h"
#include "../event_assembler.h"

namespace wqcontent {

constexpr std::uint32_t kPathEntryCameraFrames = 240;  // the still path played on past the entry
constexpr std::uint32_t kPathEntryStoryArea = 1;        // of storyStage(1): the stage's second fight
constexpr std::int8_t kPathEntryKind = 25, kPathEntryVariant = 3;

// Its place is taken from the path on its first frame; the record gives where it is made.
WQ_CONTENT EventAssembler::Label pathEntryRecord(EventAssembler& a) {
    return a.spawnRecord(largePlace(40.0f, 100.0f, -300.0f),
                         { typeDataHead(kPathEntryKind, kPathEntryVariant, kLargePathEntry, kLargeWalk) });
}

// The second fight's zombies; once they have fallen the crawler comes along its path while the
// still path plays on (the follow view advances its frame; the free view holds it), and the
// free view takes over for the rest of the fight.
WQ_CONTENT void pathEntryFight(EventAssembler& a, std::uint32_t pathId, const std::vector<EventAssembler::Label>& zombies,
                           EventAssembler::Label entry) {
    a.letterbox(kBarsLeave);
    a.spawnRecords(zombies);
    a.waitEnemies(0);
    a.cameraView(kFollowView);
    a.spawnRecords({ entry });
    cameraPath(a, pathId, 0, kPathEntryCameraFrames);
    a.waitCamera();
    a.cameraCommand(kCameraFreeView, { kFreeViewVariant, 0 });
}

}  // namespace wqcontent
