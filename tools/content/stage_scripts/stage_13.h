// Stage 13's event file: the ending.
#pragma once

#include "stage_file.h"

namespace wqcontent::stage13 {

inline StageFile stageFile() { return emptyStageFile(); }

}  // namespace wqcontent::stage13
