// The picture wipe that opens the second attract scene (stage 15): the wipe's pictures are
// loaded, the title card object (which takes its wipe face in scene 11) plays them for 200
// frames, hiding the scenery meanwhile, and raises flag 248 when it is done; it releases the
// pictures itself.
#pragma once
#include "../content_linkage.h"

#include <cstdint>

#include "title_card_pictures.h"
#include "stage_opening.h"
#include "../event_assembler.h"

namespace wqcontent {

WQ_CONTENT void attractWipe(EventAssembler& a) {
    spawn_record card{};
    card.type = kTitleCardType;
    const EventAssembler::Label record = a.spawnRecord(card);
    a.loadPictureGroup(title_wipe_group);
    a.runModelAndPictureLoads();
    a.spawnRecords({ record });
    a.waitFlag(kTitleCardDoneFlag);
}

}  // namespace wqcontent
