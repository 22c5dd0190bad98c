// The present step's engine calls: the kernel's vblank count and the draw library's scene,
// flip, projection and debug console. The shell installs them at start-up.
#include "frame_present.h"
#include "wq_draw.h"
#include "wq_kernel.h"

namespace {

void engine_debug_text(s32 column, s32 row, const char* text) { wqOutputDebugString(column, row, "%s", text); }

const frame_device engine_device = { wqGetVblankCount, wqFlip, wqBeginScene, wqClearScreen,
                                     wqEndScene, wqSetProjection, engine_debug_text };

} // namespace

const frame_device& frame_engine_device() { return engine_device; }
