// Stage 6's bloated zombies and its pool, two areas past the mounted boss's clearing in the area
// list, which the stage's route reaches after its last street fight. In the first, bloated
// zombies shamble up the street: the shot that finishes one's word tears its belly open, it
// writhes and the small winged thing inside bursts out at the camera, carrying a word of its
// own; typed in time it drops, else it bites. In the second (area 25, where the pack swims: its layout 2) the pack's first three
// swim in a pool whose surface swells round each of them; typed, they sink.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "pack.h"
#include "pack_content.h"
#include "stage_blocks.h"
#include "zombie_burst_content.h"
#include "../event_assembler.h"

namespace wqcontent::stage06burst {

constexpr std::uint32_t kStage = 6;
constexpr std::uint32_t kBurstArea = 24;           // after the last street fight (area_transitions.cpp)
constexpr std::uint32_t kPoolArea = 25;            // the pack's pool layout is this area's

struct BurstStart {
    float x, ahead;
};
constexpr BurstStart kBloated[] = { { -6.0f, 70.0f }, { 8.0f, 80.0f } };
constexpr std::uint32_t kBloatedCount = sizeof kBloated / sizeof kBloated[0];

// The pack in its pool: ahead of the eye, a little to the right (its paths run toward -x).
constexpr float kPoolX = 8.0f, kPoolZ = -55.0f;
constexpr std::int8_t kPackVariant = 1;            // a pack sized and laid out by stage and area
// The pool's members wait, out of the enemy count, until the stage raises this flag; then they
// count themselves in one by one, 20 frames apart, as they leave their wait.
constexpr std::uint32_t kPoolFlag = 94;
constexpr std::uint32_t kPoolCountInFrames = 50;

WQ_CONTENT EventAssembler::Label bloatedRecord(EventAssembler& a, const BurstStart& s) {
    spawn_record r{};
    r.type = kZombieType;
    r.position[0] = s.x;
    r.position[2] = -s.ahead;
    r.angles[1] = kFacingTheCamera;
    r.hit_points = kZombieHitPoints;
    const std::uint32_t data = std::uint32_t(std::uint8_t(zombie_kind10)) | std::uint32_t(std::uint8_t(kZombieVariant)) << 8 |
                               std::uint32_t(std::uint8_t(kStateApproach)) << 16;
    return a.spawnRecord(r, { data });
}

WQ_CONTENT EventAssembler::Label poolPackRecord(EventAssembler& a) {
    spawn_record r{};
    r.type = pack_object_type;
    r.position[0] = kPoolX;
    r.position[2] = kPoolZ;
    r.hit_points = 1;
    return a.kindRecord(r, std::int8_t(pack_bone_tree), kPackVariant);
}

template <typename SetUp>
inline EventAssembler::Label burstFight(EventAssembler& a, std::uint32_t pathId, SetUp setUp) {
    std::vector<EventAssembler::Label> bloated;
    for (const BurstStart& s : kBloated) bloated.push_back(bloatedRecord(a, s));
    const EventAssembler::Label start = a.here();
    a.areaStart();
    a.loadModelGroup(zombie_burst_group);   // with the common zombie's, which the set-up loads
    setUp(a);
    areaFightCore(a, pathId, 0, [&bloated](EventAssembler& e) {
        e.letterbox(kBarsLeave);
        for (std::size_t i = 0; i < bloated.size(); ++i) {
            if (i) e.waitEnemies(0);   // one at a time: its creature is down first
            e.spawnRecords({ bloated[i] });
        }
    });
    a.nextSection();
    return start;
}

template <typename SetUp>
inline EventAssembler::Label poolFight(EventAssembler& a, std::uint32_t pathId, SetUp setUp) {
    const EventAssembler::Label pack = poolPackRecord(a);
    const EventAssembler::Label start = a.here();
    a.areaStart();
    a.loadModelGroup(pack_model_group);
    a.loadMotionSet(pack_motion_set);
    setUp(a);
    areaFightCore(a, pathId, 0, [&pack](EventAssembler& e) {
        e.letterbox(kBarsLeave);
        e.spawnKinds({ pack });
        e.setFlag(kPoolFlag);
        e.waitFrames(kPoolCountInFrames);   // else the wait for no enemies would pass at once
    });
    a.nextSection();
    return start;
}

// The two areas at their numbers; the ones between that nothing else fills are passed over.
template <typename AreaSetUp, typename SetUp>
inline void burstAreas(EventAssembler& a, std::vector<EventAssembler::Label>& sectionLists, std::uint32_t pathId,
                       AreaSetUp areaSetUp, SetUp setUp) {
    const EventAssembler::Label pass = a.here();
    a.nextSection();
    const EventAssembler::Label passing = a.sectionList({ pass });
    while (sectionLists.size() < kBurstArea) sectionLists.push_back(passing);
    sectionLists.push_back(a.sectionList({ areaSetUp(a), burstFight(a, pathId, setUp) }));
    sectionLists.push_back(a.sectionList({ areaSetUp(a), poolFight(a, pathId, setUp) }));
}

}  // namespace wqcontent::stage06burst
