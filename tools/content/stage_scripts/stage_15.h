// Stage 15's event file: the second attract scene.
#pragma once

#include "stage_file.h"

namespace wqcontent::stage15 {

inline StageFile stageFile() { return emptyStageFile(); }

}  // namespace wqcontent::stage15
