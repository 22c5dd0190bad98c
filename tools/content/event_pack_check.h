// The event files of a data pack through the game's validator before they are written: each
// stage's file is put into the event tables beside the common table, as the game loads them,
// and walked whole, and so is the common table's after-stage script. A script the game would halt on never reaches an archive.
#pragma once
#include "content_linkage.h"

#include <string>
#include <vector>

#include "../fixtures/hab_writer.h"
#include "data_item_names.h"
#include "event_tables.h"
#include "event_validator.h"

namespace wqcontent {

// "" when every stage with an event file validates; else what failed first, for each stage.
WQ_CONTENT std::string eventArchiveErrors(const std::vector<wqfix::HabItemInput>& items) {
    auto find = [&](const char* name) -> const std::vector<std::uint8_t>* {
        for (const auto& item : items)
            if (item.name == name) return &item.data;
        return nullptr;
    };
    const std::vector<std::uint8_t>* common = find(event_file_names[event_file_common]);
    if (!common) return "no common event table\n";
    std::string errors;
    constexpr u32 kStages = 17;
    for (u32 stage = 0; stage < kStages; ++stage) {
        const s32 file = event_file_by_stage(stage);
        if (file < 0) continue;
        const std::vector<std::uint8_t>* data = find(event_file_names[file]);
        event_tables_reset();
        if (!data || !event_tables_place_common(common->data(), u32(common->size())) ||
            !event_tables_place_stage(file, data->data(), u32(data->size()))) {
            errors += std::string(event_file_names[file]) + ": missing or larger than its buffer\n";
            continue;
        }
        const event_validation v = event_validate_stage(stage);
        if (v.errors)
            errors += std::string(event_file_names[file]) + ", stage " + std::to_string(stage) + ": " +
                      v.first_error + "\n";
    }
    // The after-stage script (entry 11) lies in the common table itself and runs at the end of
    // every story stage: it is checked on its own.
    constexpr u32 kAfterStage = 11;
    event_tables_reset();
    event_tables_place_common(common->data(), u32(common->size()));
    const event_validation after = event_validate_stage(kAfterStage);
    if (after.errors) errors += std::string("common table, after-stage script: ") + after.first_error + "\n";
    event_tables_reset();
    return errors;
}

} // namespace wqcontent
