// The event archive "EVT.HAB" as the data pack writes it: one item per event file. Apart from
// the rest of the pack so that a Windows test can write the archive without the generators.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <vector>

#include "../fixtures/hab_writer.h"
#include "event_files.h"

namespace wqcontent {

// The event archive's files. `withStageScripts` false blanks the stages' entries of the
// common table, so that every stage plays as a stage without a script (tests of the word layer
// over the placeholder figure use it).
WQ_CONTENT std::vector<wqfix::HabItemInput> eventArchiveItems(bool withStageScripts = true) {
    std::vector<wqfix::HabItemInput> items;
    for (std::uint32_t file = 0; file < event_file_count; ++file) {
        std::vector<std::uint8_t> bytes = eventFile(file);
        if (file == event_file_common && !withStageScripts)
            for (std::uint32_t stage = 0; stage < kEventStageCount; ++stage)
                if (stage != kAfterStageEntry) wqfix::putLe32(bytes, stage * 4, 0);
        items.push_back({ event_file_names[file], bytes });
    }
    return items;
}

}  // namespace wqcontent
