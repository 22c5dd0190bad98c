// The ring buffer's exports. Every call checks that the handle is the one buffer and that it
// is in use; a stale or foreign handle reads as an empty buffer and changes nothing.
#include "ring_buffer.h"

namespace {

RingBuffer g_ring;

// The buffer behind a handle, locked, or null (and unlocked) when the handle is not live.
RingBuffer* lockLive(RingBuffer* ring, std::unique_lock<std::mutex>& guard) {
    if (ring != &g_ring) return nullptr;
    guard = std::unique_lock<std::mutex>(ring->lock);
    if (ring->in_use) return ring;
    guard.unlock();
    return nullptr;
}

void clearOutputs(void** first, u32* first_size, void** second, u32* second_size) {
    if (first) *first = nullptr;
    if (first_size) *first_size = 0;
    if (second) *second = nullptr;
    if (second_size) *second_size = 0;
}

// Shared by both lock calls: `count` bytes from `position`; the result is always `count`.
u32 fillRegions(const RingBuffer& ring, u32 position, u32 count, void** first, u32* first_size,
                void** second, u32* second_size) {
    clearOutputs(first, first_size, second, second_size);
    if (!first || !first_size || !second || !second_size || count == 0) return count;
    const RingRegions regions = ringRegions(ring.size, position, count);
    *first = ring.base + regions.first_offset;
    *first_size = regions.first_size;
    if (regions.second_size) {
        *second = ring.base;
        *second_size = regions.second_size;
    }
    return count;
}

u32 advance(u32 position, u32 count, u32 size) {
    const u64 next = u64(position) + count;
    return u32(next >= size ? next - size : next);
}

}  // namespace

RingRegions ringRegions(u32 size, u32 position, u32 count) {
    if (size == 0 || position >= size) return {0, 0, 0};
    if (count > size) count = size;
    if (u64(position) + count > size) return {position, size - position, count - (size - position)};
    return {position, count, 0};
}

RingBuffer& ringBufferInstance() { return g_ring; }

// A null base or an empty buffer would hand out regions nobody may write.
WQ_API RingBuffer* wqCreateRingBuffer(void* base, u32 size) {
    if (!base || size == 0) return nullptr;
    std::lock_guard<std::mutex> guard(g_ring.lock);
    if (g_ring.in_use) return nullptr;
    g_ring.in_use = 1;
    g_ring.base = static_cast<u8*>(base);
    g_ring.size = size;
    g_ring.held = 0;
    g_ring.read_position = 0;
    g_ring.write_position = 0;
    return &g_ring;
}

WQ_API void wqReleaseRingBuffer(RingBuffer* ring) {
    std::unique_lock<std::mutex> guard;
    if (!lockLive(ring, guard)) return;
    if (ring->in_use > 1) {
        --ring->in_use;
        return;
    }
    ring->in_use = 0;
    ring->base = nullptr;
    ring->size = 0;
    ring->held = 0;
    ring->read_position = 0;
    ring->write_position = 0;
}

WQ_API u32 wqGetRingBufferDataSize(RingBuffer* ring) {
    std::unique_lock<std::mutex> guard;
    return lockLive(ring, guard) ? ring->held : 0;
}

WQ_API void* wqGetRingBufferAddress(RingBuffer* ring) {
    std::unique_lock<std::mutex> guard;
    return lockLive(ring, guard) ? ring->base : nullptr;
}

WQ_API u32 wqLockRingBufferForRead(RingBuffer* ring, void** first, u32* first_size, void** second,
                                   u32* second_size) {
    std::unique_lock<std::mutex> guard;
    if (!lockLive(ring, guard)) {
        clearOutputs(first, first_size, second, second_size);
        return 0;
    }
    return fillRegions(*ring, ring->read_position, ring->held, first, first_size, second, second_size);
}

WQ_API u32 wqLockRingBufferForWrite(RingBuffer* ring, void** first, u32* first_size, void** second,
                                    u32* second_size) {
    std::unique_lock<std::mutex> guard;
    if (!lockLive(ring, guard)) {
        clearOutputs(first, first_size, second, second_size);
        return 0;
    }
    return fillRegions(*ring, ring->write_position, ring->size - ring->held, first, first_size, second,
                       second_size);
}

// Unlocking more than is held (or free) is clamped: the positions must never pass each other,
// or the reader would hand out bytes that were never written.
WQ_API void wqUnlockRingBufferForRead(RingBuffer* ring, u32 count) {
    std::unique_lock<std::mutex> guard;
    if (!lockLive(ring, guard)) return;
    if (count > ring->held) count = ring->held;
    ring->read_position = advance(ring->read_position, count, ring->size);
    ring->held -= count;
}

WQ_API void wqUnlockRingBufferForWrite(RingBuffer* ring, u32 count) {
    std::unique_lock<std::mutex> guard;
    if (!lockLive(ring, guard)) return;
    const u32 free = ring->size - ring->held;
    if (count > free) count = free;
    ring->write_position = advance(ring->write_position, count, ring->size);
    ring->held += count;
}
