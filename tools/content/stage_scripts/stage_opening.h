// What every stage shows as it opens: the stage's title card.
#pragma once

#include "../event_assembler.h"

namespace wqcontent {

inline void stageOpening(EventAssembler&) {}

}  // namespace wqcontent
