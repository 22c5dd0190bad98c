// The after-stage script, entry 11 of the common table: where the script goes once a stage's
// last area has ended. The stage-play scene takes over from there (the stage-clear state, then
// the next stage), so the script only halts and waits for a controller to move it.
#pragma once
#include "../content_linkage.h"

#include "../event_assembler.h"

namespace wqcontent {

// Written into the common table by assembleCommonTable; returns the script's area list.
WQ_CONTENT EventAssembler::Label afterStageScript(EventAssembler& a) {
    const EventAssembler::Label halt = a.here();
    a.halt();
    return a.areaList({ a.sectionList({ halt }) });
}

}  // namespace wqcontent
