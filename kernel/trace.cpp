// The kernel's trace channel: every engine library and the game report diagnostics here.
#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "kernel_internal.h"

namespace {

// Formats diagnostics and hands each text to the installed trace procedure, or to the default sink
// while none is set. Assert reports and memory dumps go through wqTrace and so reach the same
// receiver; discardText keeps the default sink from ever being null.
void discardText(const char*) {}

std::atomic<TraceProc> g_trace_proc{nullptr};
std::atomic<TraceProc> g_default_sink{discardText};

}  // namespace

void traceSetDefaultSink(TraceProc sink) { g_default_sink = sink ? sink : discardText; }

WQ_API TraceProc wqSetTraceProc(TraceProc proc) {
    g_trace_proc = proc;
    return proc;
}

WQ_API void wqTrace(const char* format, ...) {
    if (!format) return;
    char text[1024];  // text beyond 1023 characters is cut; always terminated
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Loaded once, so another thread clearing the procedure cannot put a null between the test and
    // the call.
    TraceProc proc = g_trace_proc.load();
    (proc ? proc : g_default_sink.load())(text);
}

WQ_API void wqTrace2(const char*, ...) {}

WQ_API void wqAssertFailed(const char* file, int line) {
    wqTrace("Assert Failed [%s(%d)]\n", file ? file : "", line);
}

// With size 20 the second row has run 4, and 12 blank columns keep its characters aligned. A null
// address prints only the closing rule.
WQ_API void wqDumpMemory(const void* address, u32 size) {
    const auto* bytes = static_cast<const unsigned char*>(address);
    for (u32 offset = 0; bytes && offset < size; offset += 16) {
        const u32 run = size - offset < 16 ? size - offset : 16;
        for (u32 column = 0; column < 16; ++column) {
            if (column < run) wqTrace("%02x ", bytes[offset + column]);
            else wqTrace("   ");
        }
        for (u32 column = 0; column < run; ++column) {
            const unsigned char c = bytes[offset + column];
            if (c >= 32 && c <= 126) wqTrace("%c", c);
            else wqTrace(".");
        }
        wqTrace("\n");
    }
    wqTrace("%s\n", "----------------------------------------------------------------");
}
