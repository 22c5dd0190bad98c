// Story stage 2's trio entrances: after the trio's first fight (stage_02_boss.h) the stage
// meets boss type 0x45 twice more, in area 11 (its first form, the chapter's mark 8) and
// area 13 (its second form, mark 16), before its chain (stage_02_chain.h). Each area opens on
// the rider standing ahead while the mount waits unseen; flag 3 brings the mount, which turns,
// springs with the rider and carries it off, while stragglers come up the street (the trio's
// entrance is long, and a player would have nothing to type). Then the trio comes: members 0 and 4 each hold a
// figure (a zombie body) that they fling away on flag 0, flag 1 shows the boss's title card,
// and flag 2 starts the fight, played to its fall.
//
// The rider and the mount share slots of the shared record with member 0 and thrown figure 0,
// so they have left before the trio is spawned. Event flags stand for the whole stage and no
// command lowers them: in area 13 flags 0 to 3 are already up, so its mount comes at once and
// its trio throws, shows its card and fights as soon as each step's motion lets it.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "boss45.h"
#include "boss45_content.h"
#include "caption_banner_pictures.h"
#include "cutscene_card_content.h"
#include "mounted_boss_content.h"
#include "zombie_content.h"
#include "../event_assembler.h"
#include "stage_02_boss.h"
#include "stage_blocks.h"
#include "story_stages.h"

namespace wqcontent {

constexpr std::uint32_t kStage02FirstEntranceArea = 11;    // form 0
constexpr std::uint32_t kStage02SecondEntranceArea = 13;   // form 1
constexpr std::uint32_t kStage02ThrowFlag = 0, kStage02CardFlag = 1, kStage02EntranceFightFlag = 2,
                        kStage02MountFlag = 3;
constexpr std::int16_t kStage02FigureKind = zombie_kind0;  // the thrown figures are zombie bodies
constexpr std::int16_t kStage02MountKind = mounted_boss_mount_type;
// The mount's turn, spring and leaving (110 + 55 + 41 frames in the first form, 71 + 30 + 41 in
// the second), with room to spare before the trio comes.
constexpr std::uint32_t kStage02MountFrames[2] = { 220, 156 };
constexpr std::uint32_t kStage02CardFrames = 420;          // the card's turn, its emblem and its fade

// The trio's title card, then its fight in the free view until the middle member leaves the
// count (and then the stragglers given, if any, while the trio's fall plays out), and the bars
// back: the end of every section that brings the trio in with its card.
WQ_CONTENT void stage02CardAndTrioFight(EventAssembler& a, const std::vector<EventAssembler::Label>& stragglers = {}) {
    a.setFlag(kStage02CardFlag);
    a.waitFrames(kStage02CardFrames);
    a.setFlag(kStage02EntranceFightFlag);
    a.cameraCommand(kCameraFreeView, { kFreeViewVariant, 0 });   // the trio deals its words only in this view
    a.waitEnemies(0);                        // the middle member leaves the count last
    if (!stragglers.empty()) {
        a.spawnRecords(stragglers);
        a.waitEnemies(0);
    }
    a.cameraView(kFollowView);
    a.letterbox(kBarsCome);
    a.waitFrames(kBarsFrames);
    a.nextSection();
}

WQ_CONTENT EventAssembler::Label stage02Escort(EventAssembler& a, float x, float y, float z, std::int16_t kind, std::int32_t role,
                                           std::int16_t slot, std::uint32_t yaw = kFacingTheCamera) {
    spawn_record r{};
    r.type = boss45_object_type;
    r.position[0] = x, r.position[1] = y, r.position[2] = z;
    r.angles[1] = yaw;
    r.hit_points = std::uint16_t(slot);
    return a.kindRecord(r, std::int8_t(kind), std::int8_t(role));
}

// Area 11 or 13: the mount takes the rider away, then the trio's entrance and its fight.
WQ_CONTENT EventAssembler::Label stage02Entrance(EventAssembler& a, const StoryLook& look, std::uint32_t pathId, std::uint32_t form) {
    // The rider stands where the first form's spring sets it (55.5 from the mount, turned
    // 0x6400); in the second form it sits on the mount's back and leaves with it to the left.
    // The mount is small beside the trio's bodies: it waits near the eye, to one side.
    const float mx = form == 0 ? -30.0f : 30.0f, mz = -130.0f;
    const EventAssembler::Label mount = stage02Escort(a, mx, 0.0f, mz, kStage02MountKind, boss45_role_mount, 0);
    const EventAssembler::Label rider = form == 0 ? stage02Escort(a, mx + 35.2f, 3.0f, mz - 42.8f, boss45_kind_short, boss45_role_rider, 0)
                                                  : stage02Escort(a, mx, 4.0f, mz, boss45_kind_short, boss45_role_rider, 0);
    const Stage02BossRecords trio = stage02BossRecords(a);   // its stragglers come with the mount
    // Each figure starts at its thrower's place (the set-up moves it to the hand).
    const EventAssembler::Label figure0 = stage02Escort(a, -45.0f, 0.0f, -150.0f, kStage02FigureKind, boss45_role_figure, 0);
    const EventAssembler::Label figure1 = stage02Escort(a, 45.0f, 0.0f, -150.0f, kStage02FigureKind, boss45_role_figure, 1);
    const EventAssembler::Label start = a.here();
    a.areaStart();
    a.loadModelGroup(boss45_group);
    a.loadModelGroup(cutscene_card_group);   // the title card's plate and tiles
    a.loadPictureGroup(caption_banner_picture_group);   // the plate of the trio's caption banner
    a.loadModelGroup(zombie_group);          // the thrown figures
    a.loadModelGroup(mounted_boss_group);    // the mount
    a.loadMotionSet(boss45_motion_set);
    storySetUp(a, look);
    cameraPath(a, pathId, 0, 0);
    a.cameraView(kFollowView);
    a.spawnKinds({ mount, rider });
    a.waitFrames(kJoinFrames);               // passes only while someone plays
    a.letterbox(kBarsLeave);
    a.waitFrames(kBarsFrames);
    a.setFlag(kStage02MountFlag);
    stragglersCome(a, trio.stragglers, kStage02MountFrames[form == 0 ? 0 : 1], pathId, 0);
    std::vector<EventAssembler::Label> entrance = trio.members;   // every role before the fight begins
    entrance.push_back(figure0);
    entrance.push_back(figure1);
    a.spawnKinds(entrance);
    a.waitFrames(60);                        // the members' waiting motion
    a.setFlag(kStage02ThrowFlag);
    a.waitFrames(150);                       // both throws (the second member's at its frame 73)
    // The second form's fall leads straight to the chain: stragglers bridge it.
    stage02CardAndTrioFight(a, form == 0 ? std::vector<EventAssembler::Label>{} : trio.stragglers);
    return start;
}

}  // namespace wqcontent
