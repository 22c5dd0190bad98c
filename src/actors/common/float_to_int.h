// Float to integer for actor code: truncation toward zero that clamps to the s32 range and
// maps NaN to 0, so that a degenerate distance or angle never reaches an undefined
// conversion and both builds give the same value.
#pragma once

#include "wq_types.h"

inline s32 float_to_int(f32 value) {
    if (!(value == value)) return 0;
    if (value >= 2147483648.0f) return 2147483647;
    if (value <= -2147483648.0f) return -2147483647 - 1;
    return s32(value);
}
