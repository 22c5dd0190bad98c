// Stage 13's event file: the ending. Its tree runs no script, but the set-up names an area by
// the players (0 player 0 alone, 1 player 1 alone, 2 both), so the three areas exist; each
// only halts.
#pragma once
#include "../content_linkage.h"

#include <vector>

#include "stage_file.h"

namespace wqcontent::stage13 {

inline constexpr std::uint32_t kAreaCount = 3;

WQ_CONTENT StageFile stageFile() {
    EventAssembler a;
    std::vector<EventAssembler::Label> areas;
    for (std::uint32_t area = 0; area < kAreaCount; ++area) areas.push_back(unusedArea(a));
    const EventAssembler::Label list = a.areaList(areas);
    return { a.bytes(), a.addressOf(list) };
}

}  // namespace wqcontent::stage13
