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

// Game mode 5 enters a story stage's first area at section 7 (the stage select moves the run to
// the chosen stage at the section it stands in, 7 in that mode): `sections`, the area's own
// (two or three), then empty entries up to section 7, `modeFive`. Leaving the area's last own
// section meets an empty one and goes on to the next area, as before.
WQ_CONTENT std::vector<EventAssembler::Label> storyModeFiveEntry(std::vector<EventAssembler::Label> sections,
                                                                EventAssembler::Label modeFive) {
    constexpr std::size_t kModeFiveSection = 7;
    while (sections.size() < kModeFiveSection) sections.push_back(EventAssembler::noSection());
    sections.push_back(modeFive);
    return sections;
}

// A stage file without play: its area list ends at once.
WQ_CONTENT StageFile emptyStageFile() {
    EventAssembler a;
    const EventAssembler::Label areas = a.areaList(std::vector<EventAssembler::Label>{});
    return { a.bytes(), a.addressOf(areas) };
}

}  // namespace wqcontent
