// The calendar clock in the native build, as the Windows build reads it: whole seconds since
// 1970 (the game seeds its random generator with it).
#include <ctime>

#include "kernel_internal.h"

WQ_API u32 wqGetTimeSec() { return u32(std::time(nullptr)); }
