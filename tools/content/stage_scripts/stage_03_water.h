// Stage 3's flooded crossing: the street lies under water moved by a travelling wave and a
// drifting ripple. A row of planks floats across it; zombies wade out onto the planks, and a
// small rat scurries along the far bank. Once the zombies are typed down two more come with
// crates to throw (stage_03_throwers.h); once those are down the script raises the break flag,
// the planks break away one after another from the row's far end, and a ball drops over the
// water for the players to keep in the air (stage_03_juggle.h).
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "crate_content.h"
#include "fall_swing_model_content.h"
#include "floating_planks.h"
#include "scripted_props.h"
#include "stage_03_juggle.h"
#include "stage_03_throwers.h"
#include "prop_content.h"
#include "stage_blocks.h"
#include "water_area_content.h"
#include "wave_list.h"
#include "../event_assembler.h"

namespace wqcontent::stage03water {

constexpr std::uint32_t kWaterArea = 2;             // the stage's third area, after the crossing
constexpr float kWaterBase = 1.0f;                  // the surface's rest height above the street
constexpr std::uint32_t kBreakFlag = 120;           // raised once the zombies are down
constexpr std::int16_t kBreakStep = 10;             // frames between two planks' breaks
constexpr std::int8_t kPlankCount = 6;
constexpr std::int8_t kSteadyPlanks = 0;            // plank 0 (the nearest) stays
constexpr float kRowZ = -45.0f, kRowStep = -11.0f;  // the row runs away from the eye
constexpr std::uint32_t kBreakWaitFrames = 90;

WQ_CONTENT spawn_record at(std::uint32_t type, float x, float y, float z, std::uint32_t yaw = 0) {
    spawn_record r{};
    r.type = type;
    r.position[0] = x, r.position[1] = y, r.position[2] = z;
    r.angles[1] = yaw;
    return r;
}

WQ_CONTENT std::uint32_t bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

WQ_CONTENT std::uint32_t halves(std::int32_t lo, std::int32_t hi) {
    return std::uint32_t(std::uint16_t(lo)) | std::uint32_t(std::uint16_t(hi)) << 16;
}

WQ_CONTENT EventAssembler::Label waveSource(EventAssembler& a, std::uint16_t kind, float x, float z, std::uint32_t yaw,
                                        float amplitude, float wavelength, float speed) {
    spawn_record r = at(wave_source_type, x, 0.0f, z, yaw);
    r.spawn_value = kind;
    return a.spawnRecord(r, { bits(amplitude), bits(wavelength), bits(speed) });
}

WQ_CONTENT EventAssembler::Label plankRow(EventAssembler& a) {
    const spawn_record r = at(float_row_type, 0.0f, 0.0f, kRowZ);
    // model, mesh, behaviour 0 with no end path, the spares and the break flag, the spacing,
    // then the count, the steady planks and the delay step.
    return a.spawnRecord(r, { water_plank_model, 0xFFFFFFFFu, halves(0, -1), halves(-1, 0), halves(0, kBreakFlag), 0,
                              bits(0.0f), bits(0.0f), bits(kRowStep),
                              std::uint32_t(std::uint8_t(kPlankCount)) | std::uint32_t(std::uint8_t(kSteadyPlanks)) << 8 |
                                  std::uint32_t(std::uint16_t(kBreakStep)) << 16 });
}

// The water sheet: a scripted prop with no behaviour, at the rest height.
WQ_CONTENT EventAssembler::Label waterSheet(EventAssembler& a) {
    const spawn_record r = at(scripted_prop_type, 0.0f, kWaterBase, -60.0f);
    return a.spawnRecord(r, { water_sheet_model, 0xFFFFFFFFu, halves(-1, -1), bits(1.0f), 0 });
}

// A spare plank moored at the near bank: a still flipbook prop (delay -1).
WQ_CONTENT EventAssembler::Label mooredPlank(EventAssembler& a) {
    spawn_record r = at(scripted_flip_type, -32.0f, kWaterBase + 2.0f, -30.0f, 0x4000);
    r.flags = 0x8000;   // no collision: it only lies there
    return a.spawnRecord(r, { halves(water_plank_model, -1), 0xFFFFFFFFu, halves(0, -1), halves(-1, water_plank_model),
                              halves(0, -1), bits(0.0f), bits(0.6f) });
}

WQ_CONTENT EventAssembler::Label critter(EventAssembler& a) {
    return a.spawnRecord(at(ambient_critter_type, 38.0f, 0.0f, -90.0f, 0xC000), { 0 });
}

// Zombies wading out onto the planks: on the row's third and fourth planks.
WQ_CONTENT std::vector<EventAssembler::Label> plankZombies(EventAssembler& a) {
    std::vector<EventAssembler::Label> out;
    for (const float x : { -8.0f, 9.0f }) {
        const Placement p = { x, -(kRowZ + kRowStep * (x < 0 ? 2.0f : 3.0f)) };
        out.push_back(zombieRecord(a, 0.0f, p));
    }
    return out;
}

template <typename SetUp>
inline std::vector<EventAssembler::Label> waterSections(EventAssembler& a, std::uint32_t pathId, SetUp setUp) {
    const EventAssembler::Label list = a.spawnRecord(at(wave_list_type, 0.0f, kWaterBase, 0.0f));
    const EventAssembler::Label wave = waveSource(a, 0, 0.0f, 0.0f, 0x0000, 0.6f, 90.0f, 1.2f);
    const EventAssembler::Label ripple = waveSource(a, 1, -20.0f, -70.0f, 0x5000, 0.9f, 35.0f, 0.15f);
    const EventAssembler::Label row = plankRow(a);
    const EventAssembler::Label sheet = waterSheet(a);
    const EventAssembler::Label moored = mooredPlank(a);
    const EventAssembler::Label rat = critter(a);
    const std::vector<EventAssembler::Label> zombies = plankZombies(a);
    const std::vector<EventAssembler::Label> throwers = stage03throwers::throwers(a);
    const EventAssembler::Label ball = stage03juggle::ballRecord(a, pathId);

    const EventAssembler::Label entry = a.here();
    a.nextSection();
    const EventAssembler::Label fight = a.here();
    a.areaStart();
    a.loadModelGroup(water_area_model_group);
    a.loadModelGroup(crate_model_group);        // the thrown crate breaks into the lid 2700
    a.loadModelGroup(fall_swing_model_group);   // and the post top 2701 (tree 18)
    a.loadModelGroup(prop_tree_model_group);    // the thrown box, whole, split and its boards (tree 4)
    a.loadMotionSet(prop_tree_motion_set);      // flying apart on motions 502 and 513
    stage03juggle::loadClock(a);
    setUp(a);
    a.spawnCompact({ list });
    a.spawnCompact({ wave, ripple, sheet, moored, rat });
    a.spawnCompact({ row });
    areaFightCore(a, pathId, 0, [&](EventAssembler& e) {
        e.letterbox(kBarsLeave);
        e.spawnRecords(zombies);
        e.waitEnemies(0);
        e.spawnRecords(throwers);   // the second wave, with crates to throw
    });
    a.setFlag(kBreakFlag);
    a.waitFrames(kBreakWaitFrames);
    stage03juggle::juggle(a, ball, pathId);
    a.nextSection();
    return { entry, fight };
}

}  // namespace wqcontent::stage03water
