// Stage 6's sky areas, after the creatures over the street and before its last street fight: the
// view climbs to the rooftops, where the winged creatures have their places.
//   - The ridge: two diving flyers perch on a roof ridge (layout 1). The first leaves its perch
//     at once down its curved path and dives at the eye; the other flies out to circle over the
//     roof and follows it down once nobody dives. Each climbs away past the eye and dives again
//     until its word is typed; shot, it tumbles down the roof.
//   - The stairwell: a group climbs out of a stairwell on its path (layout 2), hovers at the top
//     one after another and swoops at the eye; shot, they bounce down the stairs.
//   - The canal: one flyer high over a canal (layout 3) comes down its path and dives; shot, it
//     drops into the water.
//   - The take-off: creatures with riders fly out ahead of the eye along their path (path set
//     1), one after another, and turn back to dive at the eye, while a flock of twenty-five rises
//     from the roofs and flies away ahead, to be shot down for the sight alone.
// Two players meet the whole groups; one player meets the first two of each (the creatures say
// so themselves when they are placed).
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "diver_model_content.h"
#include "diving_flyers.h"
#include "flyer_content.h"
#include "flying_creatures.h"
#include "orb_boss_content.h"
#include "prop_content.h"
#include "stage_06_sky_paths.h"
#include "stage_blocks.h"
#include "../event_assembler.h"

namespace wqcontent::stage06sky {

constexpr std::uint32_t kStage = 6;
constexpr std::uint32_t kRidgeArea = 8, kStairArea = 9, kCanalArea = 10, kFlockArea = 11;   // past the survivors' areas
constexpr std::int8_t kRidgeLayout = 1, kStairLayout = 2, kCanalLayout = 3;
constexpr std::int8_t kSingleVariant = 0, kFlockVariant = 1;
constexpr std::int8_t kTakeOffPathSet = 1;
constexpr std::uint32_t kTakeOffCreatures = 4;     // one after another

struct Perch {
    float x, y, z;
};
// The ridge's four perches (indexes 0..3) beside the curved path's start.
constexpr Perch kRidgePerches[] = { { -648.0f, 122.0f, -948.0f }, { -640.0f, 121.0f, -957.0f },
                                    { -656.0f, 120.0f, -944.0f }, { -634.0f, 123.0f, -962.0f } };
// The stairwell's four, each at the foot of its own path.
constexpr Perch kStairPerches[] = { { -1125.0f, -10.0f, -1154.0f }, { -1124.0f, -12.0f, -1154.0f },
                                    { -1127.0f, -8.0f, -1154.0f },  { -1123.0f, -6.0f, -1153.0f } };
// A single player meets the first two of each diving group: two on the ridge, two in the
// stairwell and the canal's one.
constexpr std::uint32_t kOnePlayerDivers = 2 + 2 + 1;
// The canal's one (its layout has rows for index 0 alone).
constexpr Perch kCanalPerch = { -428.0f, 102.0f, -2752.0f };
// Where the flock takes off: its creatures spread from 40 to 20 units left of here.
constexpr Perch kFlockFrom = { -1070.0f, 40.0f, -3880.0f };

WQ_CONTENT EventAssembler::Label diverRecord(EventAssembler& a, std::int8_t layout, std::uint16_t index, const Perch& p) {
    spawn_record r{};
    r.type = diver_type;
    r.position[0] = p.x, r.position[1] = p.y, r.position[2] = p.z;
    r.angles[1] = 0x8000;
    r.hit_points = std::uint16_t(index + 1);   // the index + 1
    return a.kindRecord(r, 0, layout);
}

template <std::size_t N>
inline std::vector<EventAssembler::Label> diverGroup(EventAssembler& a, std::int8_t layout, const Perch (&perches)[N]) {
    std::vector<EventAssembler::Label> group;
    for (std::size_t i = 0; i < N; ++i) group.push_back(diverRecord(a, layout, std::uint16_t(i), perches[i]));
    return group;
}

// A creature of path set 1: its number picks its path (number - 1 mod 3) and its delay.
WQ_CONTENT EventAssembler::Label takeOffRecord(EventAssembler& a, std::uint16_t number) {
    spawn_record r{};
    r.type = flyer_type;
    r.hit_points = number;
    return a.kindRecord(r, kTakeOffPathSet, kSingleVariant);
}

WQ_CONTENT EventAssembler::Label flockRecord(EventAssembler& a) {
    spawn_record r{};
    r.type = flyer_type;
    r.position[0] = kFlockFrom.x, r.position[1] = kFlockFrom.y, r.position[2] = kFlockFrom.z;
    return a.kindRecord(r, 0, kFlockVariant);
}

// One sky area: its entry section (modes that start mid-stage) and its fight on its view.
template <typename SetUp, typename Bring>
inline std::vector<EventAssembler::Label> skySections(EventAssembler& a, const SkyView& view, SetUp setUp, Bring bring) {
    const EventAssembler::Label entry = a.here();
    a.nextSection();
    const EventAssembler::Label fight = a.here();
    a.areaStart();
    a.loadModelGroup(diver_model_group);
    a.loadModelGroup(orb_boss_group);          // the flying creatures and their riders
    a.loadModelGroup(prop_tree_model_group);   // the drop splash
    a.loadMotionSet(flyer_motion_set);
    setUp(a);
    a.groundHeight(a.floatValue(view.ground));
    areaFightCore(a, view.path, 0, [&](EventAssembler& e) {
        e.letterbox(kBarsLeave);
        bring(e);
    });
    a.nextSection();
    return { entry, fight };
}

// The four areas in order, each a section list.
template <typename SetUp>
inline std::vector<EventAssembler::Label> skyAreas(EventAssembler& a, SetUp setUp) {
    const std::vector<EventAssembler::Label> ridge = diverGroup(a, kRidgeLayout, kRidgePerches);
    const std::vector<EventAssembler::Label> stairs = diverGroup(a, kStairLayout, kStairPerches);
    const EventAssembler::Label canal = diverRecord(a, kCanalLayout, 0, kCanalPerch);
    // Number 1 each time: a higher number waits on its path start with its word up but takes no
    // shot until it flies, and a word finished on it then would be lost.
    const EventAssembler::Label takeOff = takeOffRecord(a, 1);
    const EventAssembler::Label flock = flockRecord(a);

    std::vector<EventAssembler::Label> areas;
    areas.push_back(a.sectionList(skySections(a, kRidgeView, setUp, [&](EventAssembler& e) { e.spawnKinds(ridge); })));
    areas.push_back(a.sectionList(skySections(a, kStairView, setUp, [&](EventAssembler& e) { e.spawnKinds(stairs); })));
    areas.push_back(a.sectionList(skySections(a, kCanalView, setUp, [&](EventAssembler& e) { e.spawnKinds({ canal }); })));
    areas.push_back(a.sectionList(skySections(a, kFlockView, setUp, [&](EventAssembler& e) {
        e.spawnKinds({ flock });
        // One at a time, each once the one before is down or past the eye.
        for (std::uint32_t i = 0; i < kTakeOffCreatures; ++i) {
            if (i) e.waitEnemies(0);
            e.spawnKinds({ takeOff });
        }
    })));
    return areas;
}

}  // namespace wqcontent::stage06sky
