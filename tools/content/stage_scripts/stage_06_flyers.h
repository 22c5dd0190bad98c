// Stage 6's flyers: between the stage's two fights a flock of winged creatures comes out of the
// sky down the street, one after another. Each dives straight at the camera, swaying as it
// comes, climbs away past it when it gets there and dives again until its word is typed; shot,
// it tumbles down in a cloud of feathers. The flock is three creatures of the diving layout
// that needs no path (layout 0, group index 0), each with its own word.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "diver_model_content.h"
#include "diving_flyers.h"
#include "stage_blocks.h"
#include "../event_assembler.h"

namespace wqcontent::stage06flyers {

constexpr std::uint32_t kStage = 6;
constexpr std::uint32_t kFlyerArea = 1;            // the stage's second area, before its last fight
constexpr std::int8_t kDiveLayout = 0;             // dives at once, no path
constexpr std::uint16_t kGroupIndex = 1;           // hit points name the index + 1: index 0
// Layout 0 takes no shot before this frame of the camera's path: the area's still path is
// held there.
constexpr std::uint32_t kPathFrame = std::uint32_t(diver_shot_frame);
constexpr std::uint32_t kFlockGapFrames = 45;      // between two creatures' starts

struct FlyerStart {
    float x, y, ahead;
};
constexpr FlyerStart kFlock[] = { { -30.0f, 85.0f, 120.0f }, { 28.0f, 95.0f, 140.0f }, { 0.0f, 105.0f, 160.0f } };
constexpr std::uint32_t kFlyerCount = sizeof kFlock / sizeof kFlock[0];

WQ_CONTENT EventAssembler::Label flyerRecord(EventAssembler& a, const FlyerStart& s) {
    spawn_record r{};
    r.type = diver_type;
    r.position[0] = s.x, r.position[1] = s.y, r.position[2] = -s.ahead;
    r.hit_points = kGroupIndex;
    return a.kindRecord(r, 0, kDiveLayout);
}

template <typename SetUp>
inline std::vector<EventAssembler::Label> flyerSections(EventAssembler& a, std::uint32_t pathId, SetUp setUp) {
    std::vector<EventAssembler::Label> flock;
    for (const FlyerStart& s : kFlock) flock.push_back(flyerRecord(a, s));

    const EventAssembler::Label entry = a.here();
    a.nextSection();
    const EventAssembler::Label fight = a.here();
    a.areaStart();
    a.loadModelGroup(diver_model_group);
    setUp(a);
    areaFightCore(a, pathId, kPathFrame, [&flock](EventAssembler& e) {
        e.letterbox(kBarsLeave);
        for (std::size_t i = 0; i < flock.size(); ++i) {
            if (i) e.waitFrames(kFlockGapFrames);
            e.spawnKinds({ flock[i] });
        }
    });
    a.nextSection();
    return { entry, fight };
}

}  // namespace wqcontent::stage06flyers
