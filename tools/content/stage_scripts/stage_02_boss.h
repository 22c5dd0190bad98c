// Story stage 2's boss: the trio of boss type 0x45 in the stage's area 2, where the type plays
// its third form (150 life, 21 a real word, the middle member swaying its crest). The entries'
// area hands on to it (area_transitions.cpp). The three members stand across the street ahead
// of the eye, the long one in the middle; the bars leave, the script raises flag 0 and the
// fight begins; once the trio has fallen and the middle member has left the count, stragglers
// come up the street while the members leave, then the bars come and the area hands on to the
// trio's entrances (stage_02_entrances.h).
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "boss45.h"
#include "boss45_content.h"
#include "caption_banner_pictures.h"
#include "cutscene_card_content.h"
#include "../event_assembler.h"
#include "stage_blocks.h"
#include "stage_stragglers.h"
#include "story_stages.h"

namespace wqcontent {

constexpr std::uint32_t kStage02BossArea = 2;
constexpr std::uint32_t kStage02BossFightFlag = 0;   // the trio's entrance ends, the fight starts
// In this form the members stay 240 frames after the middle one has left the count; the next
// area must not begin with them (a new trio's set-up would start them over).
constexpr std::uint32_t kStage02TrioLeaveFrames = 250;

struct Stage02BossRecords {
    std::vector<EventAssembler::Label> members;
    std::vector<EventAssembler::Label> stragglers;   // come while the fallen trio leaves
};

// A member: object type 0x45, variant 2 (the trio role), its slot in the hit points.
WQ_CONTENT EventAssembler::Label stage02Member(EventAssembler& a, float x, float z, std::int16_t slot) {
    spawn_record r{};
    r.type = boss45_object_type;
    r.position[0] = x, r.position[2] = z;
    r.angles[1] = kFacingTheCamera;
    r.hit_points = std::uint16_t(slot);
    return a.kindRecord(r, std::int8_t(slot == 2 ? boss45_kind_long : boss45_kind_short), std::int8_t(boss45_role_member));
}

WQ_CONTENT Stage02BossRecords stage02BossRecords(EventAssembler& a) {
    Stage02BossRecords r;
    r.members.push_back(stage02Member(a, -45.0f, -150.0f, 0));
    r.members.push_back(stage02Member(a, 0.0f, -170.0f, 2));
    r.members.push_back(stage02Member(a, 45.0f, -150.0f, 4));
    r.stragglers = stragglerRecords(a, 0.0f, 0.0f);
    return r;
}

// Section 1 of area 2: its own set-up, the trio and the fight.
WQ_CONTENT EventAssembler::Label stage02BossFight(EventAssembler& a, const StoryLook& look, std::uint32_t pathId) {
    const Stage02BossRecords r = stage02BossRecords(a);
    const EventAssembler::Label start = a.here();
    a.areaStart();
    a.loadModelGroup(boss45_group);
    a.loadModelGroup(cutscene_card_group);   // the title card's plate and tiles
    a.loadPictureGroup(caption_banner_picture_group);   // the plate of the trio's caption banner
    a.loadMotionSet(boss45_motion_set);
    storySetUp(a, look);
    cameraPath(a, pathId, 0, 0);
    a.cameraView(kFollowView);
    a.spawnKinds(r.members);                        // every role before the fight begins
    a.waitFrames(kJoinFrames);                      // passes only while someone plays
    a.letterbox(kBarsLeave);
    a.waitFrames(kBarsFrames);
    a.setFlag(kStage02BossFightFlag);
    a.cameraCommand(kCameraFreeView, { kFreeViewVariant, 0 });   // the trio deals its words only in this view
    a.waitEnemies(0);                               // the middle member leaves the count last
    a.spawnRecords(r.stragglers);
    a.waitFrames(kStage02TrioLeaveFrames);          // and the other two stand until they leave
    a.waitEnemies(0);
    a.cameraView(kFollowView);
    a.letterbox(kBarsCome);
    a.waitFrames(kBarsFrames);
    a.nextSection();
    return start;
}

}  // namespace wqcontent
