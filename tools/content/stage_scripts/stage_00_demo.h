// Stage 0's areas 4 to 6: the stretches of the corridor the demo plays, one per row of the
// demo table (the street, the yard, the gate). Each is entered at section 0, which loads the
// zombie and the stretch's scenery and starts the area (the demo's one seeding of the
// generator); section 1 holds the bars away and sends waves of zombies up the corridor for as
// long as the demo's timer lets it run: the waves loop, so the demo never runs out of play.
// The gate's stretch first waits for flag 19, as a story stage waits on a player's deed; the
// demo steps over that wait.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "camera_paths.h"
#include "model_bank_tables.h"
#include "scenery_tables.h"
#include "spawn_record.h"
#include "zombie_content.h"
#include "../corridor_content.h"
#include "../event_assembler.h"
#include "stage_file.h"

namespace wqcontent {

namespace demo {

using Label = EventAssembler::Label;

constexpr std::uint32_t kFirstArea = 4;
constexpr std::uint32_t kAreaCount = 3;
constexpr std::uint32_t kFlagWaitedAt = 19;       // the gate's stretch waits for it
constexpr std::uint32_t kZombieType = 0x30;
constexpr std::uint16_t kZombieHitPoints = 3;
constexpr std::uint32_t kFacingTheCamera = 0x8000;
constexpr std::uint32_t kApproach = 1;            // the zombie's state: walk up to the camera
constexpr float kPathStep = 3.0f;                 // units of z per frame of the corridor's flight
constexpr std::uint32_t kFreeView = 1;            // camera command: the free view, variant 4
constexpr std::uint32_t kFreeViewVariant = 4;
constexpr std::uint32_t kBarsLeave = 1;
constexpr std::uint32_t kSettleFrames = 30;       // before the first wave, and between waves

struct Stretch {
    std::uint32_t pathFrame;   // where the eye stands on the corridor's flight
    std::uint32_t scenery;     // stage 0's scenery area
    bool waitsForFlag;
};
WQ_CONTENT const Stretch& stretchOf(std::uint32_t area) {
    static const Stretch stretches[kAreaCount] = {
        { 60, scenery_stage0_street, false },
        { 180, scenery_stage0_yard, false },
        { 250, scenery_stage0_gate, true },
    };
    return stretches[area - kFirstArea];
}

inline constexpr bool isDemoArea(std::uint32_t area) { return area >= kFirstArea && area < kFirstArea + kAreaCount; }

WQ_CONTENT std::uint32_t corridorPathId() {
    std::uint32_t id = 0;
    for (std::uint32_t f = 1; f < kCorridorPathFile; ++f) id += path_paths_per_file[f];
    return id;
}

// Two waves of three, (x, distance ahead of the eye); the loop plays them in turn.
struct Spot {
    float x;
    float ahead;
};
WQ_CONTENT const std::vector<std::vector<Spot>>& waves() {
    static const std::vector<std::vector<Spot>> w = {
        { { -22.0f, 64.0f }, { 4.0f, 86.0f }, { 26.0f, 70.0f } },
        { { 18.0f, 60.0f }, { -28.0f, 78.0f }, { -2.0f, 92.0f } },
    };
    return w;
}

WQ_CONTENT Label zombieAt(EventAssembler& a, const Stretch& s, const Spot& spot) {
    spawn_record r{};
    r.type = kZombieType;
    r.position[0] = spot.x;
    r.position[1] = 0.0f;
    r.position[2] = -kPathStep * float(s.pathFrame) - spot.ahead;
    r.angles[1] = kFacingTheCamera;
    r.hit_points = kZombieHitPoints;
    return a.spawnRecord(r, { kApproach << 16 });   // kind 0, variant 0, the approach
}

WQ_CONTENT Label setUp(EventAssembler& a, const Stretch& s) {
    const Label start = a.here();
    a.areaStart();
    a.loadModelGroup(zombie_group);
    a.loadMotionSet(motion_set_zombie);
    a.sceneryPreload(s.scenery);
    a.runAllLoads();
    a.scenerySwitch(s.scenery);
    a.groundHeight(a.floatValue(0.0f));
    a.collisionMeshesA({ 0 });
    a.nextSection();
    return start;
}

WQ_CONTENT Label play(EventAssembler& a, const Stretch& s) {
    std::vector<std::vector<Label>> records;
    for (const std::vector<Spot>& wave : waves()) {
        records.emplace_back();
        for (const Spot& spot : wave) records.back().push_back(zombieAt(a, s, spot));
    }
    const Label start = a.here();
    if (s.waitsForFlag) a.waitFlag(kFlagWaitedAt);
    a.cameraCommand(0, { s.pathFrame, s.pathFrame, corridorPathId(), 0 });   // the eye still on the stretch
    a.cameraCommand(kFreeView, { kFreeViewVariant, 0 });
    a.letterbox(kBarsLeave);
    a.mark();
    for (const std::vector<Label>& wave : records) {
        a.waitFrames(kSettleFrames);
        a.spawnRecords({ wave[0], wave[1], wave[2] });
        a.waitEnemies(0);
    }
    a.returnToMark();
    return start;
}

} // namespace demo

WQ_CONTENT EventAssembler::Label demoArea(EventAssembler& a, std::uint32_t area) {
    const demo::Stretch& s = demo::stretchOf(area);
    const EventAssembler::Label first = demo::setUp(a, s);
    const EventAssembler::Label second = demo::play(a, s);
    return a.sectionList({ first, second });
}

}  // namespace wqcontent
