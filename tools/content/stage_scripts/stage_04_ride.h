// Story stage 4's ride, between its street and its boss: the players' car drives down the
// corridor ahead of the flying eye, slows as the camera comes to rest and parks at the end of
// its path; four zombies come at the parked car; then the lift at the end of the street opens
// on floor 01 and rises with the eye beside it, its panels counting the floors up to 63. The
// set pieces (object type 0x26, variant 1 the car and 5 the lift) end with event flag 224 as
// the area closes. Paths: stage_04_ride_paths.h.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "path_rig_content.h"
#include "path_rigs.h"
#include "spawn_record.h"
#include "../event_assembler.h"
#include "stage_04_ride_paths.h"
#include "stage_blocks.h"

namespace wqcontent::stage04ride {

constexpr std::uint32_t kArea = 3;                 // stage 4's area list: after the street, before the boss
constexpr std::uint32_t kSetPieceType = 0x26;
constexpr std::uint16_t kCarVariant = 1, kLiftVariant = 5;
constexpr std::uint32_t kLiftWatchFrames = 60;
constexpr std::uint32_t kDriveFrom = 90, kParkFrom = 280, kLiftRideFrom = 300;

WQ_CONTENT std::vector<Placement> rideZombies() { return { { -30.0f, 70.0f }, { -10.0f, 95.0f }, { 12.0f, 80.0f }, { 32.0f, 105.0f } }; }

WQ_CONTENT EventAssembler::Label setPieceRecord(EventAssembler& a, std::uint16_t variant, float z) {
    spawn_record r{};
    r.type = kSetPieceType;
    r.position[2] = z;
    r.spawn_value = variant;
    return a.spawnRecord(r);
}

// Section 1 of the ride's area; `setUp` loads the zombies, the street and the look.
template <typename SetUp>
inline EventAssembler::Label rideArea(EventAssembler& a, SetUp setUp) {
    const EventAssembler::Label car = setPieceRecord(a, kCarVariant, -kCarAhead);
    const EventAssembler::Label lift = setPieceRecord(a, kLiftVariant, kLiftZ);
    std::vector<EventAssembler::Label> atThePark = zombieRecords(a, kParkEyeZ, rideZombies());
    atThePark.push_back(lift);   // the lift stands at the street's end from the parking on
    const EventAssembler::Label start = a.here();
    a.areaStart();
    a.loadModelGroup(set_piece_model_group);
    setUp(a);
    a.spawnRecords({ car });
    cameraPath(a, kDrivePath, 0, 0);
    a.cameraView(kFollowView);
    a.waitFrames(kJoinFrames);                     // passes only while someone plays
    a.letterbox(kBarsLeave);
    // The drive, the parking and the lift's rise are played from part-way along (the car and the
    // lift follow the camera's frames), so that the ride is a short run between two fights.
    cameraPath(a, kDrivePath, kDriveFrom, std::uint32_t(kDriveFrames));
    a.waitCamera();
    cameraPath(a, kParkPath, kParkFrom, std::uint32_t(kParkFrames));
    a.waitCamera();
    a.cameraCommand(kCameraFreeView, { kFreeViewVariant, 0 });
    a.spawnRecords(atThePark);
    a.waitEnemies(0);                              // and the camera is back on the path
    a.cameraView(kFollowView);
    cameraPath(a, kLiftWatchPath, 0, kLiftWatchFrames);
    a.waitCamera();
    cameraPath(a, kLiftRidePath, kLiftRideFrom, std::uint32_t(kLiftFrames));
    a.waitCamera();
    a.setFlag(std::uint32_t(set_piece_end_flag));
    a.letterbox(kBarsCome);
    a.waitFrames(kBarsFrames);
    a.nextSection();
    return start;
}

}  // namespace wqcontent::stage04ride
