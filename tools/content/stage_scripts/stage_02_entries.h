// Story stage 2, night: one area where the zombies do not simply walk in. The eye stands at the
// corridor's mouth (z = 0, height 50, looking down the street) and meets, in three waves:
//   1. as the bars leave and the camera's still path counts its frames: one zombie lying in the
//      street rises when the path reaches frame 60, two climb out of the ground;
//   2. one leaps down off a roof edge to the street, one crouched in hiding pounces at the
//      camera;
//   3. once those have fallen the script raises a flag: a hidden zombie emerges from below, and
//      a thrower in a worker's clothes comes with an object in each hand and throws them at the
//      camera, each carrying a word of its own.
// Each wave's zombies are waited for (the enemy count back at 0) before the next; the zombie
// waiting for its flag is not counted until it appears, so the second wave's wait passes with
// it still hidden. The area then hands on to the stage's boss (stage_02_boss.h), its entrances
// in areas 11 and 13 (stage_02_entrances.h) and its chain (stage_02_chain.h), whose tally ends
// the stage; area 1 and the other areas up to 17 are never entered in the story. VS Boss plays
// the boss whole in areas 15 and 17 (stage_02_vs_chapters.h).
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "zombie_thrower_content.h"
#include "../event_assembler.h"
#include "stage_blocks.h"
#include "stage_file.h"
#include "stage_opening.h"
#include "story_stages.h"
#include "stage_02_boss.h"
#include "stage_02_chain.h"
#include "stage_02_entrances.h"
#include "stage_02_vs_chapters.h"

namespace wqcontent {

constexpr std::uint32_t kStage02 = 2;
constexpr std::uint32_t kStage02AppearFlag = 82;     // raised by the script: the hidden zombie emerges
constexpr std::uint32_t kStage02PathFrames = 240;    // the still path played as the area opens
constexpr std::uint32_t kStage02RiseFrame = 60;      // the lying zombie rises when the path gets here

// The entries' states and the motions they name.
constexpr std::int8_t kStateRise = 13, kStateJump = 26, kStateClimbOut = 27, kStatePounce = 28, kStateAppear = 31;
constexpr std::uint32_t kMotionClimbOut = 180, kMotionHiddenCrouch = 187, kMotionEmerging = 963;
constexpr std::int8_t kStartHidden = 1;              // next state 1 also hides climbers and pouncers until they go
constexpr std::uint32_t kStartsWithACrouch = 0x1000000;   // the leap starts with a crouch (motion 964)
constexpr std::uint32_t kNoFocusYet = 0x10000;        // the camera does not turn to it before it appears
constexpr std::int8_t kThrowerVariant = 8;           // throws while facing the camera, then walks on


WQ_CONTENT spawn_record entryPlace(float x, float y, float z, std::uint32_t flags = 0) {
    spawn_record r{};
    r.type = kZombieType;
    r.flags = flags;
    r.position[0] = x, r.position[1] = y, r.position[2] = z;
    r.angles[1] = kFacingTheCamera;
    r.hit_points = kZombieHitPoints;
    return r;
}

struct Stage02Records {
    std::vector<EventAssembler::Label> first, second, third;
    EventAssembler::Label hidden;
};

// Every record's type data is as long as its states read (type_data_size.cpp).
WQ_CONTENT Stage02Records stage02Records(EventAssembler& a) {
    Stage02Records r;
    // Wave 1: the riser lies in the street until the path frame; the climbers start hidden below
    // the ground and climb out after their delays.
    r.first.push_back(a.spawnRecord(entryPlace(0.0f, 0.0f, -75.0f),
                                    { typeDataHead(0, 0, kStateRise, 1), kStage02RiseFrame, 0 }));
    r.first.push_back(a.spawnRecord(entryPlace(-24.0f, 0.0f, -62.0f),
                                    { typeDataHead(0, 0, kStateClimbOut, kStartHidden), 20, kMotionClimbOut }));
    r.first.push_back(a.spawnRecord(entryPlace(26.0f, 0.0f, -70.0f),
                                    { typeDataHead(0, 0, kStateClimbOut, kStartHidden), 75, kMotionClimbOut }));
    // Wave 2: a crouch and a leap off a roof edge 35 above the street to a point ahead of the
    // eye, falling 0.06 a frame faster each frame (finished on the edge, it falls from there);
    // a pounce from hiding that lands in front of the camera.
    r.second.push_back(a.spawnRecord(entryPlace(30.0f, 35.0f, -90.0f, kStartsWithACrouch),
                                     { typeDataHead(0, 0, kStateJump, 1), 30, typeDataFloat(14.0f), typeDataFloat(0.0f),
                                       typeDataFloat(-60.0f), typeDataFloat(0.06f) }));
    r.second.push_back(a.spawnRecord(entryPlace(-20.0f, 0.0f, -50.0f),
                                     { typeDataHead(0, 0, kStatePounce, kStartHidden), 90, typeDataFloat(-1.0f), typeDataFloat(0.0f),
                                       typeDataFloat(0.0f) }));
    // Wave 3: the one that emerges on the flag (spawned with wave 1, uncounted and out of the
    // camera's focus until then, so the waves' waits pass it by), crouched low in hiding, up 20
    // frames after the flag; the thrower (variant 8), whose throw timers, walk-away
    // distance, jump target and gravity fill the rest of its record.
    r.hidden = a.spawnRecord(entryPlace(-8.0f, 0.0f, -58.0f, kNoFocusYet),
                             { typeDataHead(0, 0, kStateAppear, 1), kStage02AppearFlag, kMotionHiddenCrouch, 20, kMotionEmerging });
    // Straight ahead of the eye: a thrower throws only while it faces along the camera's line.
    r.third.push_back(a.spawnRecord(entryPlace(0.0f, 0.0f, -95.0f),
                                    { typeDataHead(zombie_kind1, kThrowerVariant, 1, 1), 60, 90, 120, typeDataFloat(40.0f),
                                      typeDataFloat(0.0f), typeDataFloat(-120.0f), 60, typeDataFloat(0.06f) }));
    return r;
}

// Section 1: the set-up (the select comes from another stage's file), the title card and the
// three waves.
WQ_CONTENT EventAssembler::Label stage02Fight(EventAssembler& a, const StoryLook& look, std::uint32_t pathId) {
    const Stage02Records r = stage02Records(a);
    const EventAssembler::Label start = a.here();
    a.areaStart();
    a.loadModelGroup(zombie_thrower_group);
    storySetUp(a, look);
    stageOpening(a, kStage02);
    cameraPath(a, pathId, 0, kStage02PathFrames);   // a still path: only its frames move
    a.waitFrames(kJoinFrames);
    a.letterbox(kBarsLeave);
    a.spawnRecords(r.first);
    a.spawnRecords({ r.hidden });                   // waits below, uncounted, for the flag
    a.waitPathFrame(kStage02RiseFrame + 30);
    a.cameraCommand(kCameraFreeView, { kFreeViewVariant, 0 });      // now the camera turns to follow them
    a.waitEnemies(0);
    a.spawnRecords(r.second);
    a.waitEnemies(0);
    a.setFlag(kStage02AppearFlag);
    a.spawnRecords(r.third);
    a.waitEnemies(0);
    a.cameraView(kFollowView);
    a.letterbox(kBarsCome);
    a.waitFrames(kBarsFrames);
    a.nextSection();
    return start;
}

WQ_CONTENT StageFile stage02EntriesFile(const StoryLook& look, std::uint32_t pathId) {
    EventAssembler a;
    const EventAssembler::Label setUp = a.here();
    a.nextSection();
    const EventAssembler::Label fight = stage02Fight(a, look, pathId);
    const EventAssembler::Label passing = a.here();   // area 1: never entered, no section 1
    a.nextSection();
    const EventAssembler::Label boss = stage02BossFight(a, look, pathId);
    const EventAssembler::Label chain = stage02ChainFight(a, look, pathId);
    const EventAssembler::Label firstEntrance = stage02Entrance(a, look, pathId, 0);
    const EventAssembler::Label secondEntrance = stage02Entrance(a, look, pathId, 1);
    const Stage02VsChapters vs = stage02VsChapters(a, look, pathId, setUp);
    std::vector<EventAssembler::Label> lists = { a.sectionList(storyModeFiveEntry({ setUp, fight }, fight)), a.sectionList({ passing }),
                                                 a.sectionList({ setUp, boss }), a.sectionList({ setUp, chain }) };
    const EventAssembler::Label notEntered = a.sectionList({ passing });
    while (lists.size() < kStage02VsSecondFormArea + 1) {
        const std::size_t area = lists.size();
        lists.push_back(area == kStage02FirstEntranceArea    ? a.sectionList({ setUp, firstEntrance })
                        : area == kStage02SecondEntranceArea ? a.sectionList({ setUp, secondEntrance })
                        : area == kStage02VsFirstFormArea    ? vs.firstForm
                        : area == kStage02VsSecondFormArea   ? vs.secondForm
                                                             : notEntered);
    }
    const EventAssembler::Label areas = a.areaList(lists);
    return { a.bytes(), a.addressOf(areas) };
}

}  // namespace wqcontent
