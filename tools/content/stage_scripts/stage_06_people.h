// Story stage 6's survivors in the clearing west of the street (the mounted boss's clearing,
// stage_06_mounted_boss.h, seen from the same eye on path 357): two people of the story's
// scripted moments, neither an enemy nor carrying a word. A scene human (object type 0x24)
// waves for help, then cowers, until its end flag; a scripted human (object type 0x25) walks
// on the spot turning toward the eye, stops, waves and talks, and leaves by its script's last
// command. Behind them two bystanders (scene humans too, model types 66 and 67) look on until
// the same end flag, each breaking into a nervous motion at its delay and sweating. Once the view is the players' own, a pouncing critter (object type 0x11) crawls at
// the eye and pounces unless its word is typed first. The area ends, and the stage goes on to
// the mounted boss, once the critter has gone and both people have had their end flags.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "bystander_content.h"
#include "critter_content.h"
#include "human_content.h"
#include "pouncing_critter.h"
#include "scene_human.h"
#include "scripted_human.h"
#include "spawn_record.h"
#include "stage_06_faces.h"
#include "stage_06_mount_scenery.h"
#include "stage_06_mounted_boss_paths.h"
#include "stage_blocks.h"
#include "stage_stragglers.h"
#include "../event_assembler.h"

namespace wqcontent::stage06people {

constexpr std::uint32_t kStage = 6;
constexpr std::uint32_t kArea = 5;                  // after the stage's last fight, before the mounted boss
constexpr std::uint32_t kViewPath = stage06mount::kEndPath;
constexpr std::int16_t kSceneEndFlag = 40, kScriptEndFlag = 41;   // their ends: flags, not path moments
constexpr std::uint32_t kCritterFrom = 70;          // the path's frame the critter comes at
constexpr std::uint32_t kPeopleFrames = 500;        // the scene human goes after these, the scripted one long before
constexpr std::uint32_t kStragglersAfter = 300;     // of those: a straggler comes at the survivors
constexpr float kScenePlace[3] = { -1000.0f, 0.0f, -462.0f };
constexpr float kScriptPlace[3] = { -1010.0f, 0.0f, -500.0f };
constexpr float kCritterPlace[3] = { -1000.0f, 0.0f, -478.0f };   // 70 from the eye

// The bystanders: where each stands, what it plays first and, after its delay, the nervous
// motion it breaks into (blended in over kNervousBlend frames, the bead of sweat then at once).
struct Bystander {
    float x, z;
    std::int16_t first_motion, delay, nervous_motion, first_clock;
};
constexpr Bystander kBystanders[bystander_count] = {
    { -1020.0f, -471.0f, survivor_motion_look, 100, survivor_motion_start, 0 },
    { -1020.0f, -487.0f, survivor_motion_stand, 160, survivor_motion_fret, 30 },
};
constexpr std::int16_t kNervousBlend = 10;

// The scripted human's commands: {op, sub, a, b}.
struct PersonCommand {
    std::int16_t op, sub, a, b;
};
inline constexpr PersonCommand kScript[] = {
    { 2, 0, survivor_motion_walk, 0 },      // walks
    { 5, 1, 60, 0x4000 },                   // turning a quarter over 60 frames
    { 4, 0, 90, 0 },                        // for 90 frames
    { 3, 8, survivor_motion_wave, 0 },      // stops and waves (blended over 8)
    { 14, 2, 0, 0 },                        // talking
    { 4, 0, 150, 0 },
    { 14, 0, 0, 0 },
    { 3, 8, survivor_motion_cower, 0 },     // cowers
    { 4, 0, 60, 0 },
    { 18, 0, 0, 0 },                        // and is gone
};
inline constexpr std::uint32_t kScriptCommands = sizeof kScript / sizeof kScript[0];

WQ_CONTENT std::uint32_t personPair(std::int16_t lo, std::int16_t hi) {
    return std::uint32_t(std::uint16_t(lo)) | std::uint32_t(std::uint16_t(hi)) << 16;
}

WQ_CONTENT EventAssembler::Label sceneHumanRecord(EventAssembler& a) {
    spawn_record r{};
    r.type = human_object_type;
    for (int c = 0; c < 3; ++c) r.position[c] = kScenePlace[c];
    r.angles[1] = 0xC000;   // facing the eye
    r.hit_points = 0;       // its first clock
    r.flags = human_spawn_flag_event_end;
    human_type_record t{};
    t.character = s8(survivor_model_type);
    t.behaviour = 0;
    t.end_path = kSceneEndFlag;
    t.first_motion = survivor_motion_wave;
    t.delay = 240;
    t.hold_a = survivor_motion_cower;
    t.hold_b = 12;
    std::vector<std::uint32_t> words(sizeof t / 4);
    std::memcpy(words.data(), &t, sizeof t);
    return a.spawnRecord(r, words);
}

WQ_CONTENT EventAssembler::Label bystanderRecord(EventAssembler& a, const Bystander& b, s16 character) {
    spawn_record r{};
    r.type = human_object_type;
    r.position[0] = b.x, r.position[2] = b.z;
    r.angles[1] = 0xC000;   // facing the eye
    r.hit_points = b.first_clock;
    r.flags = human_spawn_flag_event_end;
    human_type_record t{};
    t.character = s8(character);
    t.behaviour = 0;
    t.end_path = kSceneEndFlag;
    t.first_motion = b.first_motion;
    t.delay = b.delay;
    t.hold_a = b.nervous_motion;
    t.hold_b = kNervousBlend;
    std::vector<std::uint32_t> words(sizeof t / 4);
    std::memcpy(words.data(), &t, sizeof t);
    return a.spawnRecord(r, words);
}

WQ_CONTENT EventAssembler::Label scriptedHumanRecord(EventAssembler& a) {
    std::vector<std::uint32_t> script = { personPair(0, 2), personPair(survivor_motion_stand, 0) };
    for (const PersonCommand& c : kScript) {
        script.push_back(personPair(c.op, c.sub));
        script.push_back(personPair(c.a, c.b));
    }
    const EventAssembler::Label words = a.dataWords(script);
    spawn_record r{};
    r.type = human_script_object_type;
    for (int c = 0; c < 3; ++c) r.position[c] = kScriptPlace[c];
    r.angles[1] = 0x8000;
    r.flags = human_spawn_flag_event_end;
    human_script_type_record t{};
    t.character = s8(survivor_model_type);
    t.end_path = kScriptEndFlag;
    std::vector<std::uint32_t> type(sizeof t / 4);
    std::memcpy(type.data(), &t, sizeof t);
    return a.spawnRecord(r, type, { { offsetof(human_script_type_record, script) / 4, words } });
}

// The critter's type data: its model, first motion, the wait for the path's moment and an empty
// command list, so that it decides by itself from then on.
WQ_CONTENT EventAssembler::Label critterRecord(EventAssembler& a) {
    spawn_record r{};
    r.type = critter_object_type;
    for (int c = 0; c < 3; ++c) r.position[c] = kCritterPlace[c];
    r.angles[1] = 0xC000;
    r.hit_points = 1;
    critter_type_record t{};
    t.model_type = critter_model_type;
    t.first_motion = critter_motion_rest;
    t.wait_path = s16(kViewPath);
    t.wait_frame = s16(kCritterFrom);
    std::vector<std::uint32_t> words(3, 0);
    std::memcpy(words.data(), &t, sizeof t);
    words[2] = personPair(t.edge_angle, critter_command_end);
    return a.spawnRecord(r, words);
}

template <typename SetUp>
inline EventAssembler::Label peopleArea(EventAssembler& a, SetUp setUp) {
    const EventAssembler::Label scene = sceneHumanRecord(a);
    const EventAssembler::Label scripted = scriptedHumanRecord(a);
    const EventAssembler::Label critter = critterRecord(a);
    const EventAssembler::Label mount = stage06mountscenery::sceneryRecord(a);
    const std::vector<EventAssembler::Label> faces = stage06faces::facePeopleRecords(a, kScriptEndFlag);
    std::vector<EventAssembler::Label> bystanderRecords;
    for (u32 i = 0; i < bystander_count; ++i) bystanderRecords.push_back(bystanderRecord(a, kBystanders[i], bystanders[i].model_type));
    // One straggler: the survivors and the faces hold most of the word table's entries.
    const std::vector<EventAssembler::Label> stragglers = stragglerRecordsWest(a, stage06mount::kEye[0], stage06mount::kEye[2], 1);
    const EventAssembler::Label start = a.here();
    a.areaStart();
    a.loadModelGroup(survivor_group);
    a.loadMotionSet(survivor_motion_set);
    a.loadModelGroup(face_people_group);   // two more survivors, who play the survivor's motions
    a.loadModelGroup(bystander_group);     // and the two who look on, who do too (their bead of
                                           // sweat is in kind 57's group, loaded with the five)
    stage06faces::loadFigureFaces(a);      // and five on the VS Boss host's tree
    a.loadModelGroup(critter_group);
    a.loadMotionSet(critter_motion_set);
    a.loadModelGroup(mounted_boss_group);
    a.loadMotionSet(mounted_boss_motion_set);
    a.runAllLoads();
    setUp(a);
    cameraPath(a, kViewPath, 0, 1000);
    a.cameraView(kFollowView);
    a.waitFrames(kJoinFrames);
    a.letterbox(kBarsLeave);
    a.spawnRecords({ scene, scripted, mount });
    a.spawnRecords(faces);
    a.spawnRecords(bystanderRecords);
    // Words are typed only in the players' view, the free camera's: the critter comes once the
    // view is theirs.
    a.waitPathFrame(kCritterFrom);
    a.cameraView(kFollowView);
    a.cameraCommand(kCameraFreeView, { kFreeViewVariant, 0 });
    a.spawnCompact({ critter });
    // A straggler comes at the survivors while they wave and talk (the scene is long, and a
    // player would have nothing to type).
    a.waitFrames(kStragglersAfter);
    a.spawnRecords(stragglers);
    a.waitFrames(kPeopleFrames - kStragglersAfter);
    a.setFlag(std::uint32_t(kSceneEndFlag));
    a.setFlag(std::uint32_t(kScriptEndFlag));
    a.waitEnemies(0);
    a.cameraView(kFollowView);
    a.nextSection();
    return start;
}

}  // namespace wqcontent::stage06people
