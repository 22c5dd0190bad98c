// The event files as the data pack writes them: the common table with every stage's area list
// and the after-stage script, and each stage's file by event file number. Shared by the pack and
// by the event-script fuzz target's seeds.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <vector>

#include "data_item_names.h"
#include "event_table_layout.h"
#include "event_tables.h"
#include "stage_scripts/after_stage.h"
#include "stage_scripts/stage_scripts.h"

namespace wqcontent {

// The common table: for every stage id with an event file, the address of its area list in
// that file (stage_scripts/stage_scripts.h), the after-stage script as entry 11, and 0 for
// stages without a file.
WQ_CONTENT std::vector<std::uint8_t> commonEventTable() {
    std::vector<std::uint32_t> words(kEventStageCount, 0);
    for (std::uint32_t stage = 0; stage < kEventStageCount; ++stage)
        if (stage != kAfterStageEntry && event_file_by_stage(stage) >= 0) words[stage] = stageScriptFile(stage).areaList;
    return assembleCommonTable(words, afterStageScript);
}

// The event file of file number `file`: the common table or the script of the stage that loads it.
WQ_CONTENT std::vector<std::uint8_t> eventFile(std::uint32_t file) {
    if (file == event_file_common) return commonEventTable();
    for (std::uint32_t stage = 0; stage < kEventStageCount; ++stage)
        if (stage != kAfterStageEntry && s32(file) == event_file_by_stage(stage)) return stageScriptFile(stage).bytes;
    return emptyStageFile().bytes;
}

}  // namespace wqcontent
