// Stage 0's props: what stands in each stretch of the corridor besides the zombies.
#pragma once

#include <cstdint>

#include "prop_content.h"
#include "../event_assembler.h"

namespace wqcontent::stage00 {

// The props' models and tree motions, loaded with the zombies' in the set-up of every area.
inline void loadProps(EventAssembler& a) {
    (void)a;
}

// Places the props of a corridor area (0..2) at the head of its fight, the eye at eyeZ.
inline void placeProps(EventAssembler& a, std::uint32_t area, float eyeZ) {
    (void)a;
    (void)area;
    (void)eyeZ;
}

}  // namespace wqcontent::stage00
