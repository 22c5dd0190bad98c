// When the main loop's frame period has started, in wrapping 32-bit vblank arithmetic.
#pragma once

#include "wq_types.h"

// The period that began at vblank `start` and lasts `wait` vblanks has started once the
// count reaches start + wait. A count below the start means the counter wrapped since the
// period began, so the period has started too.
inline bool framePeriodStarted(u32 count, u32 start, u32 wait) {
    const u32 target = start + wait;
    if (target < start) return count < start && count >= target;  // the target itself wrapped
    return count < start || count >= target;
}
