// Stage 14's event file: the first attract scene.
#pragma once

#include "stage_file.h"

namespace wqcontent::stage14 {

inline StageFile stageFile() { return emptyStageFile(); }

}  // namespace wqcontent::stage14
