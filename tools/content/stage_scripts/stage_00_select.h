// Stage 0's area 0 between stages: the question, the ring of stages and the controller that
// starts the chosen one.
#pragma once

#include "../event_assembler.h"

namespace wqcontent {

inline void stageSelect(EventAssembler&) {}

}  // namespace wqcontent
