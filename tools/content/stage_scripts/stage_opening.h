// What every story stage shows as it opens: the stage's title card. The stage's reset has the
// bars in with shots off, so no one types at the stage while its title plays; the card hides
// the bars and the area's scenery (only the sky is left behind it) and dims the light, so it
// does not matter where the camera stands yet. The card's pictures (and stage 5's figure) are
// loaded first; the card releases them itself when it ends, raising flag 248, on which the
// script goes on with the bars in until the area lets them go.
//
// Stage 0's script calls stageOpening(a); the story stages 1..6 call stageOpening(a, stage).
#pragma once
#include "../content_linkage.h"

#include <cstdint>

#include "title_card_pictures.h"
#include "../event_assembler.h"

namespace wqcontent {

constexpr std::uint32_t kTitleCardType = 0x60;
constexpr std::uint32_t kTitleCardDoneFlag = 248;
constexpr std::uint32_t kTitleCardModel = 6149;        // stage 5's figure behind its title

WQ_CONTENT void stageOpening(EventAssembler& a, std::uint32_t stage) {
    spawn_record card{};
    card.type = kTitleCardType;
    const EventAssembler::Label record = a.spawnRecord(card);
    if (stage < title_card_stage_count) a.loadPictureGroup(title_card_groups[stage]);
    if (stage == 5) a.loadModel(kTitleCardModel);
    a.runModelAndPictureLoads();
    a.spawnRecords({ record });
    a.waitFlag(kTitleCardDoneFlag);
}

WQ_CONTENT void stageOpening(EventAssembler& a) { stageOpening(a, 0); }

}  // namespace wqcontent
