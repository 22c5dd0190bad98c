// The kernel's one ring buffer: one writer thread and one reader thread share a block of
// the caller's memory. Each side owns its position; only the held count is shared.
#pragma once

#include <mutex>

#include "wq_kernel.h"

struct RingBuffer {
    u32 in_use = 0;       // 0 free; wqReleaseRingBuffer clears the buffer when it drops from 1
    u8* base = nullptr;
    u32 size = 0;
    u32 held = 0;         // bytes written and not yet read; changed only under `lock`
    u32 read_position = 0;
    u32 write_position = 0;
    std::mutex lock;      // stands in for the binary kernel semaphore: the code needs no platform
};

// Where `count` bytes starting at `position` lie in a buffer of `size` bytes: the first
// region runs from `position`, the second (when the bytes wrap) from the start.
struct RingRegions {
    u32 first_offset;
    u32 first_size;
    u32 second_size;
};
RingRegions ringRegions(u32 size, u32 position, u32 count);

// The static instance behind the exports (tests look at its fields).
RingBuffer& ringBufferInstance();
