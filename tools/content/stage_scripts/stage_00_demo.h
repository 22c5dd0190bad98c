// Stage 0's area 4: the stretch of the corridor the demo plays.
#pragma once

#include "../event_assembler.h"
#include "stage_file.h"

namespace wqcontent {

inline EventAssembler::Label demoArea(EventAssembler& a) { return unusedArea(a); }

}  // namespace wqcontent
