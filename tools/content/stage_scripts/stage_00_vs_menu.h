// Stage 0's area 16: the VS Boss menu, and the fight of the chapters played in stage 0.
#pragma once

#include "../event_assembler.h"
#include "stage_file.h"

namespace wqcontent {

inline EventAssembler::Label vsMenuArea(EventAssembler& a) { return unusedArea(a); }

}  // namespace wqcontent
