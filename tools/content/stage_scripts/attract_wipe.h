// The picture wipe that opens the second attract scene (stage 15).
#pragma once

#include "../event_assembler.h"

namespace wqcontent {

inline void attractWipe(EventAssembler&) {}

}  // namespace wqcontent
