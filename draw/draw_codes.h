// The draw library's result codes (0 is success).
#pragma once

#include "wq_types.h"

// Failure codes are all negative, so a caller can test the sign, as loadFromMemory does, or simply
// compare with 0.
enum : s32 {
    DRAW_ERR_CANNOT_RUN = -1001,
    DRAW_ERR_BAD_SURFACE = -1002,
    DRAW_ERR_TARGET_REFUSED = -1003,
    DRAW_ERR_BAD_ARGUMENT = -1005,
    DRAW_ERR_NO_MEMORY = -1007,
    DRAW_ERR_NO_PRESENTATION = -1010,
    DRAW_ERR_NO_DIRECT3D = -1013,
    DRAW_ERR_BEGIN_SCENE = -1014,
    DRAW_ERR_END_SCENE = -1015,
    DRAW_ERR_CAPTURE = -1022,
    DRAW_ERR_LIGHT = -1031,
    DRAW_ERR_NOT_SUPPORTED = -1032,
};
