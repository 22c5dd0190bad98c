// Two packs of small runners (object type 0x40, variant 1) in areas of their own, where the class
// lays them out by their stage and area number (pack_create.cpp):
//   - story stage 1, area 14, on the way from the pond to the lake: layout 3, two files of
//     runners coming in from the left across the street, one of them from nearer the eye;
//   - story stage 6, area 18, after the last street fight: layout 4, runners fanning out from
//     down the street toward its right-hand side and on toward the eye.
// Each area is the street at the corridor's mouth: the bars leave, the pack comes, and the area
// ends when its last runner is down. The numbers place each layout's paths and roaming grid
// (pack_tables.cpp) in front of the eye, which stands at z 0 looking down -z.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "pack.h"
#include "pack_content.h"
#include "spawn_record.h"
#include "stage_blocks.h"
#include "../event_assembler.h"

namespace wqcontent::storypacks {

struct PackArea {
    std::uint32_t stage, area;
    float x, z;          // the pack's origin: its paths' and its grid's
};
// Layout 3 comes in from 30 to the origin's left; its grid spans about 10 either way round it.
constexpr PackArea kStreetCrossing = { 1, 14, 5.0f, -62.0f };
// Layout 4 runs from the origin to 25 right and 23 nearer; its grid lies 7 to 25 nearer the eye.
constexpr PackArea kStreetFan = { 6, 18, -15.0f, -88.0f };
constexpr std::int8_t kPackVariant = 1;   // a pack sized and laid out by stage and area

WQ_CONTENT EventAssembler::Label packRecord(EventAssembler& a, const PackArea& p) {
    spawn_record r{};
    r.type = pack_object_type;
    r.position[0] = p.x;
    r.position[2] = p.z;
    r.hit_points = 1;
    return a.kindRecord(r, std::int8_t(pack_bone_tree), kPackVariant);
}

// Section 1 of a pack's area: the street's set-up (by `setUp`), the pack, and on once it is down.
template <typename SetUp>
inline EventAssembler::Label packArea(EventAssembler& a, const PackArea& p, std::uint32_t pathId, SetUp setUp) {
    const EventAssembler::Label pack = packRecord(a, p);
    const EventAssembler::Label start = a.here();
    a.areaStart();
    a.loadModelGroup(pack_model_group);
    a.loadMotionSet(pack_motion_set);
    setUp(a);
    areaFightCore(a, pathId, 0, [&pack](EventAssembler& e) {
        e.letterbox(kBarsLeave);
        e.spawnKinds({ pack });
        e.waitFrames(2);   // the members count themselves from their first update
    });
    a.nextSection();
    return start;
}

// The area at its number in the stage's area list, the areas before it that nothing fills
// passed over (a section that goes on at once).
template <typename AreaSetUp, typename SetUp>
inline void packAreaAt(EventAssembler& a, std::vector<EventAssembler::Label>& sectionLists, const PackArea& p,
                       std::uint32_t pathId, AreaSetUp areaSetUp, SetUp setUp) {
    const EventAssembler::Label pass = a.here();
    a.nextSection();
    const EventAssembler::Label passing = a.sectionList({ pass });
    while (sectionLists.size() < p.area) sectionLists.push_back(passing);
    sectionLists.push_back(a.sectionList({ areaSetUp(a), packArea(a, p, pathId, setUp) }));
}

}  // namespace wqcontent::storypacks
