// Story stage 1's street area, where a player meets a zombie riding a vehicle and the bodies
// that wander in the background. The camera walks down the corridor on paths 72, 73 and 74; the
// rider's vehicle comes up the street toward it on paths 362 (while the camera plays 72), 368
// (73) and 367 (74, behind the camera, where it parks). The rider's word shows from frame 100
// to 220 of path 73: shot, it is thrown off and the stage takes branch 1; let pass, it drives
// by and escapes. Three bodies (standing, turning, wandering in a box) shamble at the sides and
// leave at frames of the camera's paths. The area ends when path 74 has played: event flag 0
// then takes whatever is left of the rider and its vehicle.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "rider_vehicle_content.h"
#include "spawn_record.h"
#include "stage_01_rider_paths.h"
#include "stage_blocks.h"
#include "../event_assembler.h"

namespace wqcontent {

constexpr std::uint32_t kRiderType = 0x21;
constexpr std::uint32_t kWanderingBodyType = 0x20;
constexpr std::uint32_t kRiderVehicleGroup = rider_vehicle_group;   // the vehicle's models 51..59
constexpr std::uint32_t kRiderEndFlag = 0;
constexpr std::uint32_t kRiderStage = 1;
constexpr std::uint32_t kRiderAreaBefore = 1;       // the area comes before stage 1's second fight

// A wandering body's placement and type data: kind 0 drawn without limbs; it leaves when the
// camera's path reaches the frame.
struct WanderingBodyPlace {
    float x, z;
    std::uint32_t yaw;
    std::int8_t variant;            // 0 stands, 1 turns on the spot, 2 wanders in its box
    std::uint16_t leavePath, leaveFrame;
    float box[4];                   // variant 2: lowest and highest x, lowest and highest z
};

WQ_CONTENT EventAssembler::Label wanderingBodyRecord(EventAssembler& a, const WanderingBodyPlace& b) {
    spawn_record r{};
    r.type = kWanderingBodyType;
    r.position[0] = b.x;
    r.position[2] = b.z;
    r.angles[1] = b.yaw;
    r.hit_points = 1;               // its sign turns variant 1 one way
    auto bits = [](float f) {
        std::uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        return u;
    };
    const std::uint32_t head = std::uint32_t(std::uint8_t(kZombieKind)) | std::uint32_t(std::uint8_t(b.variant)) << 8 |
                               std::uint32_t(b.leavePath) << 16;
    return a.spawnRecord(r, { head, std::uint32_t(b.leaveFrame), bits(b.box[0]), bits(b.box[1]), bits(b.box[2]),
                              bits(b.box[3]) });
}

WQ_CONTENT EventAssembler::Label riderRecord(EventAssembler& a) {
    spawn_record r{};
    r.type = kRiderType;
    r.hit_points = kZombieHitPoints;
    return a.kindRecord(r, kZombieKind, 0);
}

// Section 1 of the area: set up like the other areas of the stage (`setUp`), then the walk
// down the street with the rider and the bodies.
template <typename SetUp>
inline EventAssembler::Label stage01RiderFight(EventAssembler& a, SetUp setUp) {
    const std::vector<WanderingBodyPlace> bodies = {
        { -38.0f, -230.0f, 0x2000, 0, kRiderCameraWord, 300, {} },
        { 36.0f, -280.0f, 0xC000, 1, kRiderCameraOut, 30, {} },
        { -30.0f, -330.0f, 0x8000, 2, kRiderCameraOut, 55, { -44.0f, -22.0f, -350.0f, -300.0f } },
    };
    std::vector<EventAssembler::Label> records;
    for (const WanderingBodyPlace& b : bodies) records.push_back(wanderingBodyRecord(a, b));
    const EventAssembler::Label rider = riderRecord(a);

    const EventAssembler::Label start = a.here();
    a.areaStart();
    setUp(a);
    a.loadModelGroup(kRiderVehicleGroup);
    a.runAllLoads();
    cameraPath(a, kRiderCameraIn, 0, 0);
    a.cameraView(kFollowView);
    a.waitFrames(kJoinFrames);                      // passes only while someone plays
    a.letterbox(kBarsLeave);
    a.spawnRecords(records);
    // The rider comes on at frame 50 of the camera's standing path and mounts at 190: the path is
    // played from 100, so that the vehicle is already well on its way when the bars leave.
    cameraPath(a, kRiderCameraIn, std::uint32_t(kRiderCameraInFrom), std::uint32_t(kRiderCameraInFrames));
    a.spawnKinds({ rider });
    a.waitCamera();
    cameraPath(a, kRiderCameraWord, 0, std::uint32_t(kRiderCameraWordFrames));
    a.waitCamera();
    cameraPath(a, kRiderCameraOut, 0, std::uint32_t(kRiderCameraOutFrames));
    a.waitCamera();
    a.setFlag(kRiderEndFlag);
    a.waitEnemies(0);
    a.letterbox(kBarsCome);
    a.waitFrames(kBarsFrames);
    a.nextSection();
    return start;
}

}  // namespace wqcontent
