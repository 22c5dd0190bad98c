// Story stage 2's two VS Boss chapters, boss type 0x45 whole in one area each: chapter 3 in
// area 15 (the type's first form there) and chapter 4 in area 17 (its second form). Section 1
// is the trio: the boss's intro picture and the clock come first (the title card object in
// that mode); flag 1 takes the picture away and brings the trio's own title card, flag 2 starts
// the fight and the clock (in that mode the trio makes no entrance and throws nothing); six real
// words fell it and it leaves. Section 2 is the chain in the same form (the first laps the lake,
// the second burrows round its field with its burst markers, ground bump and dust), whose fall
// stops the clock; flag 4 ends it, and the stage ends with the area (area_transitions.cpp).
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "boss45_content.h"
#include "caption_banner_pictures.h"
#include "cutscene_card_content.h"
#include "effect_model_content.h"
#include "../event_assembler.h"
#include "stage_02_boss.h"
#include "stage_02_chain.h"
#include "stage_02_entrances.h"
#include "stage_blocks.h"
#include "stage_opening.h"
#include "story_stages.h"

namespace wqcontent {

constexpr std::uint32_t kStage02VsFirstFormArea = 15;    // VS Boss chapter 3
constexpr std::uint32_t kStage02VsSecondFormArea = 17;   // VS Boss chapter 4

// Section 1 of a chapter's area: its own set-up, the intro and the clock, the trio and its fight.
WQ_CONTENT EventAssembler::Label stage02VsTrio(EventAssembler& a, const StoryLook& look, std::uint32_t pathId) {
    const Stage02BossRecords trio = stage02BossRecords(a);
    spawn_record card{};
    card.type = kTitleCardType;
    const EventAssembler::Label clock = a.spawnRecord(card);
    const EventAssembler::Label start = a.here();
    a.areaStart();
    a.loadModelGroup(boss45_group);
    a.loadModelGroup(cutscene_card_group);   // the title card's plate and tiles
    a.loadModelGroup(effect_model_group);    // the hit effects, which VS Boss's stage set-up leaves out
    a.loadPictureGroup(caption_banner_picture_group);   // the plate of the trio's caption banner
    a.loadMotionSet(boss45_motion_set);
    storySetUp(a, look);
    cameraPath(a, pathId, 0, 0);
    a.cameraView(kFollowView);
    a.spawnRecords({ clock });
    a.spawnKinds(trio.members);              // every role before the fight begins
    a.waitFrames(kJoinFrames);               // passes only while someone plays
    a.letterbox(kBarsLeave);
    a.waitFrames(kBarsFrames);
    stage02CardAndTrioFight(a);
    return start;
}

// The two chapters' section lists, by area: {set-up, trio, chain}.
struct Stage02VsChapters {
    EventAssembler::Label firstForm, secondForm;
};

WQ_CONTENT Stage02VsChapters stage02VsChapters(EventAssembler& a, const StoryLook& look, std::uint32_t pathId,
                                           EventAssembler::Label setUp) {
    const EventAssembler::Label trio = stage02VsTrio(a, look, pathId);
    const EventAssembler::Label firstChain = stage02ChainSection(a, look, pathId, 0, ChainPlay::VsBoss);
    const EventAssembler::Label secondChain = stage02ChainSection(a, look, pathId, 1, ChainPlay::VsBoss);
    return { a.sectionList({ setUp, trio, firstChain }), a.sectionList({ setUp, trio, secondChain }) };
}

}  // namespace wqcontent
