// Stage 6's creatures, after the flock and before the last fight. First the street lies flooded,
// and small swimmers glide in under the surface, hop out of it and leap at the camera until their
// words are typed; shot, they splash back and float belly up (a kind-6 record sets the water's
// level for them first). Then winged creatures with riders on their backs: one passes high over
// the street and flies off along it, while groups of them circle a point ahead and dive at the
// camera one after another until typed down; shot, they tumble into the street.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "flyer_content.h"
#include "flying_creatures.h"
#include "leaper_model_content.h"
#include "orb_boss_content.h"
#include "leaping_creature.h"
#include "stage_03_water.h"
#include "stage_blocks.h"
#include "water_area_content.h"
#include "../event_assembler.h"

namespace wqcontent::stage06creatures {

constexpr std::uint32_t kStage = 6;
constexpr std::uint32_t kLeaperArea = 2;           // after the flock's area
constexpr float kSurface = stage03water::kWaterBase;
constexpr std::uint32_t kLeaperGapFrames = 50;     // between two swimmers' starts

struct LeaperStart {
    float x, ahead;
    std::int16_t kind;
};
constexpr LeaperStart kLeapers[] = {
    { -14.0f, 70.0f, leaper_kind_plain }, { 12.0f, 80.0f, leaper_kind_swing },
    { -4.0f, 95.0f, leaper_kind_plain },  { 18.0f, 90.0f, leaper_kind_plain },
};
constexpr std::uint32_t kLeaperCount = sizeof kLeapers / sizeof kLeapers[0];

WQ_CONTENT std::vector<std::uint32_t> leaperWords(const leaper_type_data& d) {
    std::vector<std::uint32_t> words((sizeof d + 3) / 4, 0);
    std::memcpy(words.data(), &d, sizeof d);
    return words;
}

WQ_CONTENT EventAssembler::Label leaperRecord(EventAssembler& a, float x, float y, float z, const leaper_type_data& d) {
    spawn_record r{};
    r.type = leaper_type;
    r.position[0] = x, r.position[1] = y, r.position[2] = z;
    r.hit_points = 1;   // a word shows only on a creature with hit points
    return a.spawnRecord(r, leaperWords(d));
}

// The water's level: a kind-6 record places nothing.
WQ_CONTENT EventAssembler::Label surfaceRecord(EventAssembler& a) {
    return leaperRecord(a, 0.0f, 0.0f, 0.0f, { kSurface, 0.0f, 0.0f, 0, leaper_kind_setup, 0, 0, 1 });
}

// A swimmer just under the surface, in the shadow style: it glides 60 frames, hops twice and
// leaps at the camera over 40 frames.
WQ_CONTENT EventAssembler::Label swimmerRecord(EventAssembler& a, const LeaperStart& s) {
    return leaperRecord(a, s.x, kSurface - 1.0f, -s.ahead, { 0.25f, 0.25f, 3.0f, 0, s.kind, 60, 2, 40 });
}

constexpr std::uint32_t kFlyerArea = 3;            // after the swimmers
constexpr std::int8_t kCircleVariant = 2;
constexpr float kCircleX = 0.0f, kCircleY = 30.0f, kCircleAhead = 75.0f;
constexpr std::uint32_t kCircleGroups = 2;         // the second once the first is down
// The passing flyer: high ahead over the street, flying away along it until it is gone.
constexpr float kPassX = 12.0f, kPassY = 34.0f, kPassAhead = 160.0f;

WQ_CONTENT EventAssembler::Label circleGroupRecord(EventAssembler& a) {
    spawn_record r{};
    r.type = flyer_type;
    r.position[0] = kCircleX, r.position[1] = kCircleY, r.position[2] = -kCircleAhead;
    r.hit_points = 1;
    return a.kindRecord(r, 0, kCircleVariant);
}

WQ_CONTENT EventAssembler::Label passingRecord(EventAssembler& a) {
    spawn_record r{};
    r.type = passing_flyer_type;
    r.position[0] = kPassX, r.position[1] = kPassY, r.position[2] = -kPassAhead;
    r.angles[1] = 0x8000;   // facing along -z, away from the eye
    r.hit_points = 1;
    return a.kindRecord(r, flyer_model_type, 0);
}

template <typename SetUp>
inline std::vector<EventAssembler::Label> flyerSections(EventAssembler& a, std::uint32_t pathId, SetUp setUp) {
    const EventAssembler::Label group = circleGroupRecord(a);
    const EventAssembler::Label passing = passingRecord(a);

    const EventAssembler::Label entry = a.here();
    a.nextSection();
    const EventAssembler::Label fight = a.here();
    a.areaStart();
    a.loadModelGroup(orb_boss_group);
    a.loadModelGroup(prop_tree_model_group);   // the drop splash
    a.loadMotionSet(flyer_motion_set);
    setUp(a);
    areaFightCore(a, pathId, 0, [&](EventAssembler& e) {
        e.letterbox(kBarsLeave);
        e.spawnKinds({ passing });
        // The passing flyer takes no part in the enemy counts: the next group comes as soon as
        // the last is down, and the area ends with the last group, wherever the flyer then is.
        for (std::uint32_t g = 0; g < kCircleGroups; ++g) {
            if (g) e.waitEnemies(0);
            e.spawnKinds({ group });
        }
    });
    a.nextSection();
    return { entry, fight };
}

template <typename SetUp>
inline std::vector<EventAssembler::Label> leaperSections(EventAssembler& a, std::uint32_t pathId, SetUp setUp) {
    const EventAssembler::Label surface = surfaceRecord(a);
    const EventAssembler::Label sheet = stage03water::waterSheet(a);
    std::vector<EventAssembler::Label> swimmers;
    for (const LeaperStart& s : kLeapers) swimmers.push_back(swimmerRecord(a, s));

    const EventAssembler::Label entry = a.here();
    a.nextSection();
    const EventAssembler::Label fight = a.here();
    a.areaStart();
    a.loadModelGroup(leaper_model_group);
    a.loadModelGroup(prop_tree_model_group);   // the splash
    a.loadModelGroup(water_area_model_group);
    setUp(a);
    a.spawnCompact({ sheet });
    areaFightCore(a, pathId, 0, [&](EventAssembler& e) {
        e.letterbox(kBarsLeave);
        e.spawnCompact({ surface });
        for (std::size_t i = 0; i < swimmers.size(); ++i) {
            if (i) e.waitFrames(kLeaperGapFrames);
            e.spawnCompact({ swimmers[i] });
        }
    });
    a.nextSection();
    return { entry, fight };
}

}  // namespace wqcontent::stage06creatures
