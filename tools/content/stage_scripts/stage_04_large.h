// Story stage 4, blood moon: the large zombies, then the five common zombies of the stage's
// street. The eye stands at the corridor's mouth (z = 0, height 50, looking down the street,
// whose walls stand 50 to either side) and meets, in two waves:
//   1. a brute (kind 22) walking in 30 units from the end of the street, arms swinging, which
//      tears off its arms and throws them while it is still far, and a wall crawler (kind 24)
//      blinking into the street, nearer each time, until it stays;
//   2. a crawler already on the right-hand wall, crawling along it at the camera, and one
//      leaping down off the left-hand wall into the street.
// Each wave is waited for (the enemy count back at 0). The second area is the tunnel, where they
// have a ceiling (stage_04_tunnel.h); the third is the stage's five common zombies and then a
// pack of small runners (stage_04_pack.h); the fourth the ride with the car and the lift
// (stage_04_ride.h); the fifth is the stage's boss, the giant walker, and the stage-clear tally (stage_04_boss19.h).
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "large_zombie_content.h"
#include "large_zombie_records.h"
#include "../corridor_content.h"
#include "../event_assembler.h"
#include "stage_blocks.h"
#include "stage_file.h"
#include "stage_opening.h"
#include "stage_04_boss19.h"
#include "stage_04_pack.h"
#include "stage_04_ride.h"
#include "stage_04_tunnel.h"
#include "story_stages.h"

namespace wqcontent {

constexpr std::uint32_t kStage04 = 4;
constexpr std::int8_t kBruteVariant = 1, kCrawlerVariant = 3;
constexpr std::uint16_t kStartOnWallA = 0x40;      // spawn value: the zombie starts on the wall at its +x
constexpr float kWallClearance = 6.5f;             // the class keeps a clinging zombie this far off its wall

struct Stage04Records {
    std::vector<EventAssembler::Label> first, second;
};

// Every record carries its kind, variant, states and the parameters its first state reads.
WQ_CONTENT Stage04Records stage04Records(EventAssembler& a) {
    Stage04Records r;
    // Wave 1: the brute walks in 30 units and goes on as it will; the crawler blinks in 90, 60
    // and 30 units beyond its place (further down the street) and stays at the last, after 40
    // frames hidden.
    r.first.push_back(a.spawnRecord(largePlace(0.0f, 0.0f, -110.0f),
                                    { typeDataHead(large_zombie_kind_brute, kBruteVariant, kLargeWalkIn, kLargeWalk), typeDataFloat(30.0f) }));
    r.first.push_back(a.spawnRecord(largePlace(-20.0f, 0.0f, -48.0f),
                                    { typeDataHead(large_zombie_kind_crawler, kCrawlerVariant, kLargeBlinkIn, kLargeWalk), 40 }));
    // Wave 2: one on the right-hand wall; one up the left-hand wall leaping down into the
    // street ahead of the eye in 40 frames.
    const float wallA = kCorridorHalfWidth - kWallClearance;
    r.second.push_back(a.spawnRecord(largePlace(wallA, 18.0f, -105.0f, kStartOnWallA),
                                     { typeDataHead(large_zombie_kind_crawler, kCrawlerVariant, kLargeWalk, kLargeWalk) }));
    r.second.push_back(a.spawnRecord(largePlace(-wallA, 30.0f, -100.0f),
                                     { typeDataHead(large_zombie_kind_crawler, kCrawlerVariant, kLargeLeapIn, kLargeWalk), typeDataFloat(-12.0f),
                                       typeDataFloat(0.0f), typeDataFloat(-70.0f), 40 }));
    return r;
}

// Section 1 of the first area: the set-up, the title card and the two waves.
WQ_CONTENT EventAssembler::Label stage04LargeFight(EventAssembler& a, const StoryLook& look, std::uint32_t pathId) {
    const Stage04Records r = stage04Records(a);
    const EventAssembler::Label start = a.here();
    a.areaStart();
    a.loadModelGroup(large_zombie_group);
    a.loadMotionSet(large_zombie_motion_set);
    storySetUp(a, look);
    stageOpening(a, kStage04);
    areaFightCore(a, pathId, 0, [&r](EventAssembler& e) {
        e.letterbox(kBarsLeave);
        e.spawnRecords(r.first);
        e.waitEnemies(0);
        e.spawnRecords(r.second);
    });
    a.nextSection();
    return start;
}

// Section 1 of the third area: the street's common zombies (the boss's area has the tally).
WQ_CONTENT EventAssembler::Label stage04StreetFight(EventAssembler& a, const StoryLook& look, std::uint32_t pathId,
                                                const std::vector<Placement>& zombies) {
    const std::vector<EventAssembler::Label> records = zombieRecords(a, 0.0f, zombies);
    const EventAssembler::Label pack = stage04PackRecord(a);
    const EventAssembler::Label start = a.here();
    a.areaStart();
    stage04PackLoads(a);
    storySetUp(a, look);
    areaFightCore(a, pathId, 0, [&](EventAssembler& e) {   // the zombies, then the pack
        e.letterbox(kBarsLeave);
        e.spawnRecords(records);
        e.waitEnemies(0);
        e.spawnKinds({ pack });
    });
    a.nextSection();
    return start;
}

WQ_CONTENT StageFile stage04LargeFile(const StoryStage& stage, std::uint32_t pathId) {
    EventAssembler a;
    std::vector<EventAssembler::Label> sectionLists;
    const EventAssembler::Label largeSetUp = a.here();
    a.nextSection();
    const EventAssembler::Label largeFight = stage04LargeFight(a, stage.look, pathId);
    sectionLists.push_back(a.sectionList(storyModeFiveEntry({ largeSetUp, largeFight }, largeFight)));
    const EventAssembler::Label tunnelSetUp = a.here();
    a.nextSection();
    sectionLists.push_back(a.sectionList({ tunnelSetUp, stage04TunnelFight(a, [&stage](EventAssembler& e) { storyLook(e, stage.look); }) }));
    const EventAssembler::Label streetSetUp = a.here();
    a.nextSection();
    sectionLists.push_back(a.sectionList({ streetSetUp, stage04StreetFight(a, stage.look, pathId, stage.areas.front()) }));
    const EventAssembler::Label rideSetUp = a.here();
    a.nextSection();
    sectionLists.push_back(a.sectionList({ rideSetUp, stage04ride::rideArea(a, [&stage](EventAssembler& e) { storySetUp(e, stage.look); }) }));
    const EventAssembler::Label bossSetUp = a.here();
    a.nextSection();
    sectionLists.push_back(a.sectionList({ bossSetUp, stage04Boss19Fight(a, [&stage](EventAssembler& e) { storySetUp(e, stage.look); }) }));
    stage04VsChapters(a, sectionLists);
    const EventAssembler::Label areas = a.areaList(sectionLists);
    return { a.bytes(), a.addressOf(areas) };
}

}  // namespace wqcontent
