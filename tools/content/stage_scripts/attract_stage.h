// What the two attract stages (14 and 15) share: a scene played once from the head of area 0's
// section 1 (where a stage other than 0 starts), zombies shambling up stage 0's corridor while
// the camera flies one of the attract paths; the flight's end ends the area list, so the
// stage, and with it the scene.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <functional>
#include <vector>

#include "camera_paths.h"
#include "model_bank_tables.h"
#include "spawn_record.h"
#include "zombie_content.h"
#include "../event_assembler.h"
#include "stage_file.h"

namespace wqcontent::attract {

using Label = EventAssembler::Label;

constexpr std::uint32_t kZombieType = 0x30;
constexpr std::uint16_t kZombieHitPoints = 3;
constexpr std::uint32_t kFacingTheCamera = 0x8000;   // toward +z, the corridor's mouth
constexpr std::uint32_t kApproach = 1;

struct Zombie {
    float x;
    float z;
    std::uint32_t yaw;
};

struct Scene {
    std::uint32_t scenery;          // stage 0's scenery area
    std::uint32_t pathFile;         // the flight is the first path of this file
    std::uint32_t flightFrames;
    std::vector<Zombie> zombies;
    std::function<void(EventAssembler&)> head;   // run first (the second scene's wipe)
};

WQ_CONTENT std::uint32_t firstPathOf(std::uint32_t file) {
    std::uint32_t id = 0;
    for (std::uint32_t f = 1; f < file; ++f) id += path_paths_per_file[f];
    return id;
}

WQ_CONTENT Label zombieRecord(EventAssembler& a, const Zombie& z) {
    spawn_record r{};
    r.type = kZombieType;
    r.position[0] = z.x;
    r.position[1] = 0.0f;
    r.position[2] = z.z;
    r.angles[1] = z.yaw;
    r.hit_points = kZombieHitPoints;
    return a.spawnRecord(r, { kApproach << 16 });
}

WQ_CONTENT StageFile stageFile(const Scene& scene) {
    EventAssembler a;
    std::vector<Label> records;
    for (const Zombie& z : scene.zombies) records.push_back(zombieRecord(a, z));

    const Label halt = a.here();
    a.halt();
    const Label play = a.here();
    if (scene.head) scene.head(a);
    a.areaStart();
    a.loadModelGroup(zombie_group);
    a.loadMotionSet(motion_set_zombie);
    a.sceneryPreload(scene.scenery);
    a.runAllLoads();
    a.scenerySwitch(scene.scenery);
    a.groundHeight(a.floatValue(0.0f));
    for (size_t i = 0; i < records.size(); i += 3) {
        // Lists of three, as the story's areas spawn them.
        if (i + 2 < records.size()) a.spawnRecords({ records[i], records[i + 1], records[i + 2] });
        else if (i + 1 < records.size()) a.spawnRecords({ records[i], records[i + 1] });
        else a.spawnRecords({ records[i] });
    }
    a.cameraCommand(0, { 0, scene.flightFrames, firstPathOf(scene.pathFile), 0 });
    a.waitCamera();
    a.nextSection();
    const Label areas = a.areaList({ a.sectionList({ halt, play }) });
    return { a.bytes(), a.addressOf(areas) };
}

}  // namespace wqcontent::attract
