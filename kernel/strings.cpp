// The kernel's byte-string helpers, exported for every engine library.
#include "wq_kernel.h"

WQ_API u32 wqGetStringLength(const char* text) {
    u32 length = 0;
    if (text)
        while (text[length]) ++length;
    return length;
}

WQ_API int wqCompareString(const char* a, const char* b) {
    if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
    for (;; ++a, ++b) {
        const auto ca = static_cast<s8>(*a);
        const auto cb = static_cast<s8>(*b);
        if (ca != cb) return ca - cb;
        if (!ca) return 0;
    }
}

// The terminator goes at the index reached, so copying stops one short of `size`: a buffer
// of `size` bytes is never written past, whatever the source's length.
WQ_API u32 wqCopyString(char* buffer, u32 size, u32 start, const char* source) {
    if (!buffer || size == 0 || start >= size) return start;
    u32 index = start;
    if (source)
        while (index + 1 < size && *source) buffer[index++] = *source++;
    buffer[index] = '\0';
    return index;
}
