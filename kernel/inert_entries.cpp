// Entry points kept so that programs written against richer platforms link and run;
// on this platform there are no overlays, interrupts or loadable modules.
#include "wq_kernel.h"

WQ_API void wqReleaseOverlay() {}
WQ_API void wqSkipLoadModule() {}
WQ_API void wqTerminateDevice() {}
WQ_API s32 wqExecute() { return 0; }
WQ_API s32 wqDisableInterrupt() { return 0; }
WQ_API s32 wqEnableInterrupt(u32) { return 0; }
WQ_API s32 wqInitializeDevice() { return 0; }
WQ_API s32 wqLoadModule(const char*) { return WQ_ERR_NOT_SUPPORTED; }
WQ_API s32 wqLoadDefaultModule() { return WQ_ERR_NOT_SUPPORTED; }
WQ_API s32 wqUnloadModule(const char*) { return WQ_ERR_NOT_SUPPORTED; }
WQ_API s32 wqLoadModuleEx(const char*) { return 0; }
WQ_API s32 wqLoadOverlayForDebug(const char*) { return 0; }
WQ_API s32 wqLoadOverlayForRelease(const char*) { return 0; }
WQ_API s32 wqLoadOverlayFromMemoryForDebug(const void*) { return 0; }
WQ_API s32 wqLoadOverlayFromMemoryForRelease(const void*) { return 0; }
