// Story stages 1 to 5.
#pragma once

#include <cstdint>

#include "stage_file.h"

namespace wqcontent {

inline StageFile storyStageFile(std::uint32_t) { return emptyStageFile(); }

}  // namespace wqcontent
