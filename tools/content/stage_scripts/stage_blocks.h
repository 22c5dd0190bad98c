// The building blocks our story stages share: the common zombie's spawn record and loads, the
// ground, the tally object, the camera's path and views, and the fight of an area (the bars
// leave, the zombies come, the bars come back once the last has fallen).
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "camera_paths.h"
#include "crate_content.h"
#include "model_bank_tables.h"
#include "zombie_content.h"
#include "../event_assembler.h"

namespace wqcontent {

constexpr std::uint32_t kZombieType = 0x30;        // the common zombie
constexpr std::uint32_t kTallyType = 0x61;         // starts the stage-clear tally, then ends
constexpr std::uint32_t kTallyDoneFlag = 254;      // the tally raises it when its screens are done

// Spawn data of the common zombie: kind, variant, initial state, next state.
constexpr std::int8_t kZombieKind = 0;
constexpr std::int8_t kZombieVariant = 0;
constexpr std::int8_t kStateApproach = 1;          // walk up to the camera
constexpr std::uint16_t kZombieHitPoints = 3;      // 1 or 2 would draw the short words of weak enemies
constexpr std::uint32_t kFacingTheCamera = 0x8000; // yaw: a zombie looks along its own -z

constexpr std::uint32_t kJoinFrames = 30;          // a joined player has the stage this long before the bars leave
constexpr std::uint32_t kBarsFrames = 40;          // the bars slide in or out over this many frames

// Letterbox phases the scripts set.
constexpr std::uint32_t kBarsLeave = 1;
constexpr std::uint32_t kBarsCome = 3;

// Camera views: the free camera follows the zombies during a fight and swings back to the
// path when none is left (the enemy wait passes only then); the stage view's follow variant
// takes over again for the flights between areas.
constexpr std::uint32_t kCameraFreeView = 1;       // camera command of two parameters: the free view
constexpr std::uint32_t kFreeViewVariant = 4;
constexpr std::uint32_t kFollowView = 3;           // the stage view's variant at every area start

// The global id of the first path of a path file.
constexpr std::uint32_t firstPathOfFile(std::uint32_t file) {
    std::uint32_t id = 0;
    for (std::uint32_t f = 1; f < file; ++f) id += path_paths_per_file[f];
    return id;
}

// Camera command "path" (4 parameters: start frame, end frame, path id, flags 0 = slot 0 plays it).
WQ_CONTENT void cameraPath(EventAssembler& a, std::uint32_t pathId, std::uint32_t from, std::uint32_t to) {
    a.cameraCommand(0, { from, to, pathId, 0 });
}

// The first word of a zombie's type data: its kind, variant, first and next states.
WQ_CONTENT std::uint32_t typeDataHead(std::int8_t kind, std::int8_t variant, std::int8_t first, std::int8_t next) {
    return std::uint32_t(std::uint8_t(kind)) | std::uint32_t(std::uint8_t(variant)) << 8 |
           std::uint32_t(std::uint8_t(first)) << 16 | std::uint32_t(std::uint8_t(next)) << 24;
}
// A float parameter of type data, as the word that holds it.
WQ_CONTENT std::uint32_t typeDataFloat(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return bits;
}

// Where a zombie stands, relative to the eye: (x, distance ahead).
struct Placement {
    float x;
    float ahead;
};

// A common zombie at a placement ahead of an eye at eyeZ, walking at the camera.
WQ_CONTENT EventAssembler::Label zombieRecord(EventAssembler& a, float eyeZ, const Placement& p) {
    spawn_record r{};
    r.type = kZombieType;
    r.position[0] = p.x;
    r.position[1] = 0.0f;
    r.position[2] = eyeZ - p.ahead;
    r.angles[1] = kFacingTheCamera;
    r.hit_points = kZombieHitPoints;
    const std::uint32_t data = std::uint32_t(std::uint8_t(kZombieKind)) | std::uint32_t(std::uint8_t(kZombieVariant)) << 8 |
                               std::uint32_t(std::uint8_t(kStateApproach)) << 16;
    return a.spawnRecord(r, { data });
}

WQ_CONTENT std::vector<EventAssembler::Label> zombieRecords(EventAssembler& a, float eyeZ, const std::vector<Placement>& ps) {
    std::vector<EventAssembler::Label> out;
    for (const Placement& p : ps) out.push_back(zombieRecord(a, eyeZ, p));
    return out;
}

WQ_CONTENT EventAssembler::Label tallyRecord(EventAssembler& a) {
    spawn_record r{};
    r.type = kTallyType;
    return a.spawnRecord(r);
}

// The common zombie's models and motions, and the dust it raises as it falls dead (the crates'
// puff, whose models it borrows).
WQ_CONTENT void loadZombies(EventAssembler& a) {
    a.loadModelGroup(zombie_group);
    a.loadModelGroup(crate_model_group);
    a.loadMotionSet(motion_set_zombie);
}

// The ground every area stands on: the floor at height 0, and mesh 0 of the stage's collision.
WQ_CONTENT void ground(EventAssembler& a) {
    a.groundHeight(a.floatValue(0.0f));
    a.collisionMeshesA({ 0 });
}

// The fight of an area with the eye held on a path frame: once someone plays, `bringZombies`
// opens the bars and sends the zombies, the camera turning to follow them; when the last one
// falls the camera is back on the path and the bars close again.
template <typename BringZombies>
inline void areaFightCore(EventAssembler& a, std::uint32_t pathId, std::uint32_t frame, BringZombies bringZombies) {
    cameraPath(a, pathId, frame, frame);
    a.cameraCommand(kCameraFreeView, { kFreeViewVariant, 0 });
    a.waitFrames(kJoinFrames);                                     // passes only while someone plays
    bringZombies(a);
    a.waitEnemies(0);                                              // and the camera is back on the path
    a.cameraView(kFollowView);
    a.letterbox(kBarsCome);
    a.waitFrames(kBarsFrames);
}

// The same with the zombies all sent at once as the bars leave.
WQ_CONTENT void areaFightCore(EventAssembler& a, std::uint32_t pathId, std::uint32_t frame,
                          const std::vector<EventAssembler::Label>& zombies) {
    areaFightCore(a, pathId, frame, [&zombies](EventAssembler& e) {
        e.letterbox(kBarsLeave);
        e.spawnRecords(zombies);
    });
}

// The stage-clear tally, waited for until its screens are done.
WQ_CONTENT void stageClearTally(EventAssembler& a, EventAssembler::Label tally) {
    a.spawnRecords({ tally });
    a.waitFlag(kTallyDoneFlag);
}

}  // namespace wqcontent
