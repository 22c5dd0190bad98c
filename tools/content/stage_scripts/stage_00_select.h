// Stage 0's area 0 between stages: the question whether to go on, the ring of the six story
// stages, the controller that starts the chosen one and the collection tally's host. The
// controller holds the enemy count at 1 until a stage is chosen: choosing stage 0 lets this
// section go on into the corridor; choosing another stage moves the script to that stage's
// first area, so the rest of this section never runs.
#pragma once
#include "../content_linkage.h"

#include <cstdint>

#include "../event_assembler.h"
#include "light_faders.h"
#include "spawn_record.h"

namespace wqcontent {

constexpr std::uint32_t kSelectQuestionType = 0x68;
constexpr std::uint32_t kSelectRingType = 0x69;
constexpr std::uint32_t kSelectControllerType = 0x6A;
constexpr std::uint32_t kSelectTallyHostType = 0x6B;

WQ_CONTENT EventAssembler::Label selectObjectRecord(EventAssembler& a, std::uint32_t type) {
    spawn_record r{};
    r.type = type;
    return a.spawnRecord(r);
}

WQ_CONTENT void stageSelect(EventAssembler& a) {
    const EventAssembler::Label question = selectObjectRecord(a, kSelectQuestionType);
    const EventAssembler::Label ring = selectObjectRecord(a, kSelectRingType);
    const EventAssembler::Label controller = selectObjectRecord(a, kSelectControllerType);
    const EventAssembler::Label host = selectObjectRecord(a, kSelectTallyHostType);
    a.spawnRecords({ question, ring, controller, host });
    a.waitEnemies(0);
    // The controller darkened the scene as the stage was chosen.
    const EventAssembler::Label one = a.floatValue(1.0f);
    a.lightSetFloats(0, light_sel_tint_rgb, { one, one, one });
}

}  // namespace wqcontent
