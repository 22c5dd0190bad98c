// How the generators' functions are compiled. They are written in headers, inline, so that any
// build (the Windows tests, the fuzz seeds) can use them with nothing to link. The native build
// compiles them once, into the content library (content_library.cpp, WQ_CONTENT_EMIT, which
// emits every one of them); the programs that link it (WQ_CONTENT_LINKED) still read the bodies
// but call the library's copies instead of compiling their own, which under the sanitizers cost
// each content test many seconds.
#pragma once

#if defined(WQ_CONTENT_EMIT)
#define WQ_CONTENT inline __attribute__((used))
#elif defined(WQ_CONTENT_LINKED)
#define WQ_CONTENT inline __attribute__((gnu_inline))
#else
#define WQ_CONTENT inline
#endif
