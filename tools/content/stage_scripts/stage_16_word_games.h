// Stage 16's word games: the heading windows (area 7, common zombies coming down the street),
// the word chain duel (area 9, large zombies standing in a row) and the theme duel (area 13,
// common zombies). Each area spawns its game
// object, and once the countdown is over a life box for the race of who starts; the race moves
// the script past its halt, and from then the zombies come one at a time whenever fewer stand
// than the game allows (the game sets the limit that the wait reads).
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "large_zombie_content.h"
#include "large_zombie_records.h"
#include "prop_content.h"
#include "stage_16.h"

namespace wqcontent::stage16 {

inline constexpr std::uint32_t kHeadingArea = 7, kChainDuelArea = 9, kThemeDuelArea = 13;
inline constexpr std::uint32_t kChainDuelType = 0x78, kThemeDuelType = 0x7a;
inline constexpr std::int8_t kLifeBoxKind = 4;          // the item box prop
inline constexpr std::int8_t kLifeBoxItem = 1;          // an extra life: its taker starts
inline constexpr std::uint32_t kLifeBoxLook = 3;        // the plain box
inline constexpr std::uint16_t kLifeBoxSections = 1;    // section changes it outlives
inline constexpr std::uint32_t kDuelSpawnGap = 20;      // frames between two zombies
inline constexpr std::int8_t kChainBruteVariant = 1;

WQ_CONTENT EventAssembler::Label lifeBox(EventAssembler& a) {
    const float position[3] = { 0.0f, 0.0f, -110.0f };   // in sight down the street
    const std::uint32_t angles[3] = { 0, 0, kLifeBoxLook };
    return a.propRecord(position, angles, kLifeBoxSections, kLifeBoxItem, kLifeBoxKind);
}

WQ_CONTENT std::vector<EventAssembler::Label> chainDuelZombies(EventAssembler& a) {
    std::vector<EventAssembler::Label> r;
    for (float x : { -28.0f, 28.0f, -14.0f, 14.0f, 0.0f })
        r.push_back(a.spawnRecord(largePlace(x, 0.0f, -100.0f),
                                  { typeDataHead(large_zombie_kind_brute, kChainBruteVariant, kLargeWalk, kLargeWalk) }));
    return r;
}

WQ_CONTENT std::vector<EventAssembler::Label> themeDuelZombies(EventAssembler& a) {
    std::vector<EventAssembler::Label> r;
    for (float x : { -18.0f, 18.0f, -6.0f, 6.0f }) r.push_back(zombie(a, x, 80.0f));
    return r;
}

WQ_CONTENT EventAssembler::Label duelArea(EventAssembler& a, std::uint32_t type, bool large) {
    const EventAssembler::Label end = a.label();
    const EventAssembler::Label game = controllerRecord(a, type, 0, end);
    const EventAssembler::Label box = lifeBox(a);
    const std::vector<EventAssembler::Label> zombies = large ? chainDuelZombies(a) : themeDuelZombies(a);
    const EventAssembler::Label start = a.here();
    if (large) {
        a.loadModelGroup(large_zombie_group);
        a.loadMotionSet(large_zombie_motion_set);
    }
    a.loadModelGroup(item_box_model_group);
    streetSetUp(a);
    a.spawnRecords({ game });
    a.waitFlag(kStartedFlag);
    a.letterbox(kBarsLeave);
    a.onscreenRule(1);   // the box's word shows while the box is in sight
    a.spawnKinds({ box });
    a.halt();   // until the race for the box has decided who starts
    a.mark();
    for (const EventAssembler::Label& z : zombies) {
        a.waitEnemiesBLimit(0);
        a.spawnRecords({ z });
        a.waitFrames(kDuelSpawnGap);
    }
    a.returnToMark();
    a.bind(end);
    ending(a);
    return a.sectionList({ start, start });
}

// The heading windows: zombies come one at a time while the game's limit allows.
WQ_CONTENT EventAssembler::Label headingArea(EventAssembler& a, std::uint32_t type) {
    const EventAssembler::Label end = a.label();
    const EventAssembler::Label game = controllerRecord(a, type, 0, end);
    std::vector<EventAssembler::Label> zombies;
    for (float x : { -20.0f, 12.0f, -4.0f, 22.0f, -12.0f, 4.0f }) zombies.push_back(zombie(a, x, 90.0f));
    const EventAssembler::Label start = a.here();
    streetSetUp(a);
    a.spawnRecords({ game });
    a.waitFlag(kStartedFlag);
    a.letterbox(kBarsLeave);
    a.mark();
    for (const EventAssembler::Label& z : zombies) {
        a.waitEnemiesBLimit(0);
        a.spawnRecords({ z });
        a.waitFrames(kDuelSpawnGap);
    }
    a.returnToMark();
    a.bind(end);
    ending(a);
    return a.sectionList({ start, start });
}

}  // namespace wqcontent::stage16
