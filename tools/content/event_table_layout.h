// The shape of the common event table every event file hangs from: one word per stage id, the
// word that ends a stage's area list, and the entry that holds the after-stage script. Kept
// apart from the scripts so that a reader of the written pack needs none of them.
#pragma once

#include <cstdint>

namespace wqcontent {

constexpr std::uint32_t kEventStageCount = 17;       // stage ids 0..16
constexpr std::uint32_t kAreaListEnd = 0xFFFFFFFFu;  // ends a stage's area list: the stage's end
constexpr std::uint32_t kAfterStageEntry = 11;       // the common table's after-stage script

}  // namespace wqcontent
