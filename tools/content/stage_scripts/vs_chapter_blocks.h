// What every VS Boss chapter's area shares: the clock's object, the areas of a stage's list that
// only fill the numbers up to a chapter's own, and the way a chapter's area list is put in place.
//
// A chapter is played in the area its row of the chapter table names (vs_boss_select.cpp), and
// the boss rush walks the same rows (stage_play.cpp). Its area is entered at section 0, which
// only moves on to section 1: the fight, its own set-up first (the chapter comes from the menu
// in stage 0's file, or from the rush's last chapter in another stage's). The stage ends with
// the area: its transition row leads past the area list (area_transitions.cpp).
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "cutscene_card_content.h"
#include "effect_model_content.h"
#include "spawn_record.h"
#include "stage_blocks.h"
#include "stage_opening.h"
#include "../event_assembler.h"

namespace wqcontent {

// In VS Boss the title card's object shows the boss's intro picture until the stage's intro flag
// (hud_stage_intro.cpp), then runs the clock while the boss fight does.
WQ_CONTENT EventAssembler::Label vsClockRecord(EventAssembler& a) {
    spawn_record r{};
    r.type = kTitleCardType;
    return a.spawnRecord(r);
}

// What VS Boss's stage set-up leaves out and every boss's fight shows: the cards of its
// introduction, the hit effects, and `pictures`, the group of the story stage it is met in (its
// introduction's name and title, the pictures of its fight).
WQ_CONTENT void vsChapterLoads(EventAssembler& a, std::uint32_t pictures) {
    a.loadModelGroup(cutscene_card_group);
    a.loadModelGroup(effect_model_group);
    a.loadPictureGroup(pictures);
}

constexpr std::uint32_t kVsIntroFrames = 150;   // the boss's intro picture before the boss comes

// The opening of a chapter's fight in an area of its own: the area starts, what VS Boss leaves out
// and the boss's `groups` and `motionSets` load, `arena` puts the ground, the look and the eye in
// place; the intro picture and the clock come, and after them the boss.
template <typename Arena>
inline void vsChapterOpening(EventAssembler& a, std::uint32_t pictures, const std::vector<std::uint32_t>& groups,
                             const std::vector<std::uint16_t>& motionSets, EventAssembler::Label clock, Arena arena) {
    a.areaStart();
    vsChapterLoads(a, pictures);
    for (std::uint32_t g : groups) a.loadModelGroup(g);
    for (std::uint16_t m : motionSets) a.loadMotionSet(m);
    a.runAllLoads();
    arena(a);
    a.cameraView(kFollowView);
    a.spawnRecords({ clock });
    a.waitFrames(kVsIntroFrames);
}

// Section 0 of a chapter's area: on to the fight.
WQ_CONTENT EventAssembler::Label vsChapterEntry(EventAssembler& a) {
    const EventAssembler::Label start = a.here();
    a.nextSection();
    return start;
}

// Puts a chapter's section list at `area` of a stage's area lists, the numbers before it filled
// with an area that is never entered: it holds no section 1, so no story run passes through it
// (a story area before them leads past them by its transition row).
WQ_CONTENT void vsChapterAt(EventAssembler& a, std::vector<EventAssembler::Label>& areaLists, std::uint32_t area,
                            EventAssembler::Label chapter) {
    if (areaLists.size() < area) {
        const EventAssembler::Label pass = a.here();
        a.nextSection();
        const EventAssembler::Label notEntered = a.sectionList({ pass });
        while (areaLists.size() < area) areaLists.push_back(notEntered);
    }
    if (areaLists.size() == area) areaLists.push_back(chapter);
    else areaLists[area] = chapter;
}

}  // namespace wqcontent
