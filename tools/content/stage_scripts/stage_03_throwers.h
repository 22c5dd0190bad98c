// Stage 3's flooded crossing, second wave: once the zombies on the planks are down, two more
// wade up past the row's far end, each lifting something over its head and hurling it at the
// players: the left one lobs a crate high, the right one throws a small box low and fast so that
// it skips off the street under the water; each bounce near the eye re-aims it at the screen.
// Typing its word in flight breaks it (the crate into two halves, the box into its boards);
// held, each word wears it down a look and the last breaks it in the hands; one that reaches
// the camera strikes the player and sticks to the screen a moment.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "stage_blocks.h"
#include "water_area_content.h"
#include "../event_assembler.h"

namespace wqcontent::stage03throwers {

constexpr std::int8_t kHoldState = 37;              // a zombie holding up an object to throw
constexpr std::uint32_t kCrateKind = 1;             // the crate of the thrown-object kinds
constexpr std::uint32_t kBoxKind = 0;               // the small box of boards
constexpr std::uint32_t kTwoHands = 1;
// The bouncing release: it strikes whichever player's half of the screen it reaches. (The aimed
// release strikes only a victim its holder chose, which a holder that throws never does.)
constexpr std::uint32_t kBounceRelease = 5;
// The lift-and-throw: motion 188 raises both hands high by frame 20; the crate leaves them at
// the hit frame, once, and the zombie then walks at the camera.
constexpr std::int16_t kHoldRow[4] = { 188, 0, 1, 22 };
// Where they stand: the enemy wait that lets them in passes only once the view is back on the
// path's look (the eye 50 up at z 0, looking a little down the street), and they throw some 20
// frames later while the view is still turning down to them. Nearer or wider, their feet or a
// shoulder would be off the screen in the frame they throw and their words would sink onto the
// lives and the credit panel at the screen's bottom corners.
constexpr float kThrowerAhead = 120.0f;
// Spawn flag: no head turn. A holder keeps the motion it loops in the head's pitch word, which
// the head turn would overwrite with an angle.
constexpr std::uint32_t kNoHeadTurn = 0x40000;
constexpr float kThrowerX[2] = { -18.0f, 18.0f };   // either side of the row's line (it spans x -20..20)

WQ_CONTENT std::uint32_t floatWord(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// The holder's command list: the 48-byte throw record (kind, hold, release mode, the object's
// place in the hold, its spin steps, the launch), then at byte 48 the held row, then the end row.
WQ_CONTENT std::vector<std::uint32_t> throwList(std::uint32_t kind, std::uint32_t release, const float launch[3]) {
    std::vector<std::uint32_t> w = { kind, kTwoHands, release,
                                     floatWord(0.0f), floatWord(0.0f), floatWord(0.0f),
                                     std::uint32_t(std::int32_t(320)), 0, std::uint32_t(std::int32_t(160)),
                                     floatWord(launch[0]), floatWord(launch[1]), floatWord(launch[2]) };
    w.push_back(std::uint32_t(std::uint16_t(kHoldRow[0])) | std::uint32_t(std::uint16_t(kHoldRow[1])) << 16);
    w.push_back(std::uint32_t(std::uint16_t(kHoldRow[2])) | std::uint32_t(std::uint16_t(kHoldRow[3])) << 16);
    w.push_back(0);   // a row with motion 0 ends the list
    w.push_back(0);
    return w;
}

// A thrower: a common zombie whose first state holds the object of its list; the next state
// walks it at the camera.
WQ_CONTENT EventAssembler::Label throwerRecord(EventAssembler& a, EventAssembler::Label list, float x) {
    spawn_record r{};
    r.type = kZombieType;
    r.position[0] = x;
    r.position[2] = -kThrowerAhead;
    r.angles[1] = kFacingTheCamera;
    r.flags = kNoHeadTurn;
    r.hit_points = kZombieHitPoints;
    return a.spawnRecord(r, { typeDataHead(kZombieKind, kZombieVariant, kHoldState, kStateApproach), 0, 0, 0xFFFFFFFFu },
                         { { 1, list } });
}

// The two throwers: the crate's lob on the left, the box's skip on the right. The launch is a velocity in the
// holder's frame (turned by its angles, +z toward what it faces). Each first arc must come down
// within 40 of the eye, where the bounce re-aims it; one that lands farther slides on the water
// and stops short of the screen.
WQ_CONTENT std::vector<EventAssembler::Label> throwers(EventAssembler& a) {
    const float lob[3] = { 0.0f, 0.6f, 1.3f };
    const float skip[3] = { 0.0f, 0.3f, 1.6f };   // flatter and faster than the lob: it arrives first
    const EventAssembler::Label lobList = a.dataWords(throwList(kCrateKind, kBounceRelease, lob));
    const EventAssembler::Label skipList = a.dataWords(throwList(kBoxKind, kBounceRelease, skip));
    return { throwerRecord(a, lobList, kThrowerX[0]), throwerRecord(a, skipList, kThrowerX[1]) };
}

}  // namespace wqcontent::stage03throwers
