// Stage 0's areas 10, 11 and 12: the selection screens of the three versus modes (the clone
// mode, the ten typists, the five characters), where a run of those modes starts and comes
// back when it is over.
//
// The mode's controller holds the script: it counts itself as the one enemy until the player
// confirms an opponent, and then points the script at the start of stage 0, where the match
// is played as a story stage with the computer as the second player. Leaving for the mode
// select ends the stage with the scene, so the wait never ends otherwise.
//
// Stage play starts game mode 6 at section 9 and game mode 12 at section 11 (the others at 0),
// and leaves the stage's start pending until an area start: every section of these areas is
// the screen, which opens with one.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "../event_assembler.h"

namespace wqcontent {

namespace vs_screens {
constexpr std::uint32_t kCloneArea = 10, kTypistArea = 11, kCharaArea = 12;
constexpr std::uint32_t kCloneType = 0x7D, kTypistType = 0x72, kCharaType = 0x6E;
constexpr std::uint32_t kSections = 12;   // 0..11

WQ_CONTENT bool isScreenArea(std::uint32_t area) { return area >= kCloneArea && area <= kCharaArea; }
WQ_CONTENT std::uint32_t controllerType(std::uint32_t area) {
    return area == kCloneArea ? kCloneType : area == kTypistArea ? kTypistType : kCharaType;
}
}  // namespace vs_screens

WQ_CONTENT EventAssembler::Label versusScreenArea(EventAssembler& a, std::uint32_t area) {
    spawn_record r{};
    r.type = vs_screens::controllerType(area);
    const EventAssembler::Label controller = a.spawnRecord(r);
    const EventAssembler::Label start = a.here();
    a.areaStart();
    a.spawnRecords({ controller });
    a.waitFrames(2);
    a.waitEnemies(0);
    a.halt();
    return a.sectionList(std::vector<EventAssembler::Label>(vs_screens::kSections, start));
}

}  // namespace wqcontent
