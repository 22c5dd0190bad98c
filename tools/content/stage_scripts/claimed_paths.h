// Puts a path into a slot that no other content has taken: path ids are handed out by hand
// across many headers, some of them in tables, so a slot is checked to hold the corridor's
// still path (what every free slot of a story file holds) before it is given away. A slot
// taken twice stops the pack's writer instead of letting one stage's path silently move
// another stage's camera.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "../camera_path_writer.h"
#include "../corridor_content.h"

namespace wqcontent {

WQ_CONTENT bool pathsEqual(const PathInput& a, const PathInput& b) {
    for (std::uint32_t c = 0; c < path_channel_count; ++c) {
        if (a.channel[c].size() != b.channel[c].size()) return false;
        if (!a.channel[c].empty() && std::memcmp(a.channel[c].data(), b.channel[c].data(), a.channel[c].size() * sizeof(path_key)))
            return false;
    }
    return true;
}

WQ_CONTENT void claimFreePath(std::uint32_t file, std::vector<PathInput>& paths, std::uint32_t id, const PathInput& p) {
    if (path_file_of(id) != file || id - path_first_id(file) >= paths.size()) return;
    PathInput& slot = paths[id - path_first_id(file)];
    if (file == kCorridorPathFile || !pathsEqual(slot, corridorStillPath()))
        throw std::logic_error("camera path " + std::to_string(id) + " is taken already");
    slot = p;
}

}  // namespace wqcontent
