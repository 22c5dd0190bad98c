// Marks the free space of the system pool unreadable for AddressSanitizer in the native
// sanitizer build. The pool hands out pieces of one big reservation, so without this a
// freed block, or one since handed to someone else, is read without a word. Only the
// pieces are marked: block headers live in their own array and stay readable. Elsewhere
// (the Windows build, a build without the address sanitizer) these do nothing.
#pragma once

#include <cstdint>

#include "wq_types.h"

#if defined(__SANITIZE_ADDRESS__)
#define WQ_POOL_POISONING 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WQ_POOL_POISONING 1
#endif
#endif

#ifdef WQ_POOL_POISONING
#include <sanitizer/asan_interface.h>
#endif

inline void memoryPoison(uintptr_t address, u64 bytes) {
#ifdef WQ_POOL_POISONING
    if (bytes) ASAN_POISON_MEMORY_REGION(reinterpret_cast<void*>(address), bytes);
#else
    (void)address;
    (void)bytes;
#endif
}

inline void memoryUnpoison(uintptr_t address, u64 bytes) {
#ifdef WQ_POOL_POISONING
    if (bytes) ASAN_UNPOISON_MEMORY_REGION(reinterpret_cast<void*>(address), bytes);
#else
    (void)address;
    (void)bytes;
#endif
}
