// The call watch of framework_services.h: the drawing and sound calls report here, and a test
// that listens sees what the rules asked for.
#include "framework_services.h"

standin_call_hook g_standin_call_hook = nullptr;

void standin_record(const char* name, const f64* args, u32 count) {
    if (g_standin_call_hook) g_standin_call_hook(name, args, count);
}
