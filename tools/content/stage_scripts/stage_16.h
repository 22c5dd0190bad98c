// Stage 16's event file: the mini-game mode. Area 0 is the hub; every game plays in the area
// whose number is its game id, on stage 0's street.
//
// The hub (object type 0x73, parameter 0) holds area 0's script until a game is started; its
// hand-over points the script at the game's area. A game's area spawns the game's controller
// (type 0x73 with parameter 1 for the timed games 19..27, the game object 0x74..0x7c for the
// others), whose type data is the continuation: the area's ending sequence, where the script
// resumes when the play is over. The ending raises flag 0xF5, on which the controller shows the
// result and returns to the hub. The timed games' zombies come down the street in pairs until
// the play ends.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "camera_paths.h"
#include "scenery_tables.h"
#include "zombie_content.h"
#include "../corridor_content.h"
#include "../event_assembler.h"
#include "stage_file.h"
#include "stage_16_paths.h"

namespace wqcontent::stage16 {

inline constexpr std::uint32_t kHubArea = 0;
inline constexpr std::uint32_t kLastArea = 27;
inline constexpr std::uint32_t kTimedAreas[] = { 19, 21, 23, 25, 27 };
inline constexpr std::uint32_t kMarathonArea = 5;   // its zombies' lane has a camera of its own
inline constexpr std::uint32_t kHubType = 0x73;
inline constexpr std::uint32_t kFirstGameObjectType = 0x74;   // games 1, 3, .. 17 in order
inline constexpr std::uint32_t kZombieType = 0x30;
inline constexpr std::uint32_t kStartedFlag = 0xF1;
inline constexpr std::uint32_t kMayGoOnFlag = 0xF5;
inline constexpr std::uint32_t kEndingFrames = 90;
inline constexpr std::uint32_t kFreeView = 1, kFreeViewVariant = 4;
inline constexpr std::uint32_t kBarsLeave = 1, kBarsCome = 3;
inline constexpr std::uint32_t kFacingTheCamera = 0x8000;
inline constexpr std::uint32_t kCameraNextNow = 1, kCameraOneFinished = 0xFFFFFFFFu;   // -1 from the busy count

WQ_CONTENT std::uint32_t corridorPath() {
    std::uint32_t id = 0;
    for (std::uint32_t f = 1; f < kCorridorPathFile; ++f) id += path_paths_per_file[f];
    return id;
}

// The street, its zombies' models and a still camera: at the street's head, or on `path`.
WQ_CONTENT void streetSetUp(EventAssembler& a, std::uint32_t path = corridorPath()) {
    a.loadModelGroup(zombie_group);
    a.loadMotionSet(motion_set_zombie);
    a.sceneryPreload(scenery_stage0_street);
    a.runAllLoads();
    a.scenerySwitch(scenery_stage0_street);
    a.groundHeight(a.floatValue(0.0f));
    a.cameraCommand(0, { 0, 0, path, 0 });
    a.cameraCommand(kFreeView, { kFreeViewVariant, 0 });
}

// A controller's record: its parameter, and the continuation the script resumes at.
WQ_CONTENT EventAssembler::Label controllerRecord(EventAssembler& a, std::uint32_t type, std::uint16_t parameter,
                                              EventAssembler::Label ending) {
    spawn_record r{};
    r.type = type;
    r.spawn_value = parameter;
    return a.spawnRecord(r, { 0, 0 }, { { 0, ending } });
}

WQ_CONTENT EventAssembler::Label zombie(EventAssembler& a, float x, float ahead) {
    spawn_record r{};
    r.type = kZombieType;
    r.position[0] = x;
    r.position[2] = -ahead;
    r.angles[1] = kFacingTheCamera;
    r.hit_points = 2;   // one hit point would make its word a short one, without a grade
    const std::uint32_t kind = 0, variant = 0, approach = 1;
    return a.spawnRecord(r, { kind | variant << 8 | approach << 16 });
}

WQ_CONTENT EventAssembler::Label hubArea(EventAssembler& a) {
    spawn_record r{};
    r.type = kHubType;
    const EventAssembler::Label hub = a.spawnRecord(r, { 0, 0 });
    const EventAssembler::Label start = a.here();
    streetSetUp(a);
    a.spawnRecords({ hub });
    a.halt();   // the hub's hand-over moves the script to the game's area
    return a.sectionList({ start, start });
}

// The area's ending: a moment for the last zombies to calm, then the hub may go on.
WQ_CONTENT EventAssembler::Label ending(EventAssembler& a) {
    const EventAssembler::Label l = a.here();
    a.letterbox(kBarsCome);
    a.waitFrames(kEndingFrames);
    a.setFlag(kMayGoOnFlag);
    a.halt();
    return l;
}

WQ_CONTENT EventAssembler::Label timedArea(EventAssembler& a) {
    const EventAssembler::Label end = a.label();
    const EventAssembler::Label controller = controllerRecord(a, kHubType, 1, end);
    const EventAssembler::Label left = zombie(a, -18.0f, 70.0f);
    const EventAssembler::Label right = zombie(a, 18.0f, 80.0f);
    const EventAssembler::Label start = a.here();
    streetSetUp(a);
    a.spawnRecords({ controller });
    a.waitFlag(kStartedFlag);
    a.letterbox(kBarsLeave);
    a.mark();
    a.spawnRecords({ left, right });
    a.waitFrames(2);
    a.waitEnemies(0);
    a.returnToMark();
    a.bind(end);
    ending(a);
    return a.sectionList({ start, start });
}

// A game with an object of its own: the object runs the countdown, its play and its result.
WQ_CONTENT EventAssembler::Label gameObjectArea(EventAssembler& a, std::uint32_t type, std::uint32_t path = corridorPath()) {
    const EventAssembler::Label end = a.label();
    const EventAssembler::Label game = controllerRecord(a, type, 0, end);
    const EventAssembler::Label start = a.here();
    // The hub's hand-over keeps its free camera running, and camera commands queue behind it:
    // an area with a camera of its own ends it first, so that its path and view start.
    if (path != corridorPath()) a.cameraState(kCameraNextNow, kCameraOneFinished);
    streetSetUp(a, path);
    a.spawnRecords({ game });
    a.waitFlag(kStartedFlag);
    a.letterbox(kBarsLeave);
    a.halt();
    a.bind(end);
    ending(a);
    return a.sectionList({ start, start });
}

// The word games' areas (stage_16_word_games.h).
WQ_CONTENT EventAssembler::Label headingArea(EventAssembler& a, std::uint32_t type);
WQ_CONTENT EventAssembler::Label duelArea(EventAssembler& a, std::uint32_t type, bool large);

}  // namespace wqcontent::stage16

#include "stage_16_quiz.h"   // the games' own areas
#include "stage_16_phrase_quiz.h"

namespace wqcontent::stage16 {

WQ_CONTENT StageFile stageFile() {
    EventAssembler a;
    std::vector<EventAssembler::Label> areas;
    for (std::uint32_t area = 0; area <= kLastArea; ++area) {
        if (area == kHubArea) areas.push_back(hubArea(a));
        else if (area == kPictureQuizArea) areas.push_back(pictureQuizArea(a));
        else if (area == kCardQuizArea) areas.push_back(cardQuizArea(a));
        else if (area >= 19 && (area & 1)) areas.push_back(timedArea(a));
        else if (area == kPhraseQuizArea) areas.push_back(phraseQuizArea(a));
        else if (area == 7) areas.push_back(headingArea(a, kFirstGameObjectType + (area - 1) / 2));
        else if (area == 9 || area == 13) areas.push_back(duelArea(a, kFirstGameObjectType + (area - 1) / 2, area == 9));
        else if (area == kMarathonArea) areas.push_back(gameObjectArea(a, kFirstGameObjectType + (area - 1) / 2, kMarathonLanePath));
        else if (area & 1) areas.push_back(gameObjectArea(a, kFirstGameObjectType + (area - 1) / 2));
        else areas.push_back(unusedArea(a));
    }
    const EventAssembler::Label list = a.areaList(areas);
    return { a.bytes(), a.addressOf(list) };
}

}  // namespace wqcontent::stage16
