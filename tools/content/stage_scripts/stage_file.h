// A stage's event file as the assembler wrote it: its words, and the address of its area list
// (the common table's entry for the stage).
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "../event_assembler.h"

namespace wqcontent {

struct StageFile {
    std::vector<std::uint8_t> bytes;
    std::uint32_t areaList = 0;
};

// An area no mode enters: its sections only halt.
WQ_CONTENT EventAssembler::Label unusedArea(EventAssembler& a) {
    const EventAssembler::Label halt = a.here();
    a.halt();
    return a.sectionList({ halt, halt });
}

// A stage file without play: its area list ends at once.
WQ_CONTENT StageFile emptyStageFile() {
    EventAssembler a;
    const EventAssembler::Label areas = a.areaList(std::vector<EventAssembler::Label>{});
    return { a.bytes(), a.addressOf(areas) };
}

}  // namespace wqcontent
