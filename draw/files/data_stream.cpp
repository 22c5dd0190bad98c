/*
 * Reads bytes and packed bodies from a block of memory that the caller keeps alive, and runs a
 * Loader over such a block.
 */
#include "data_stream.h"

#include <cstring>

#include "draw_codes.h"
#include "wq_kernel.h"

bool SlideExpander::expand(const void* source, u32 source_size, void* destination, u32 destination_size,
                           u32* out_written) const {
    u32 written = 0;
    const s32 result = wqSlideExpandBounded(destination, destination_size, source, source_size, &written);
    if (out_written) *out_written = written;
    return result == 0;
}

u32 MemoryStream::read(void* buffer, u32 size) {
    if (!buffer || !base_) return 0;
    // Reading and seeking keep position_ within size_, so this does not wrap; a request past the
    // end is cut short.
    const u64 left = size_ - position_;
    const u32 count = size < left ? size : static_cast<u32>(left);
    if (count) std::memcpy(buffer, base_ + position_, count);
    position_ += count;
    return count;
}

u8 MemoryStream::readByte() {
    if (!base_ || position_ >= size_) return 0;
    return base_[position_++];
}

int MemoryStream::seek(s64 offset, u32 origin) {
    s64 from = 0;
    switch (origin) {
    // Origin 0 counts from the end: in a 100-byte stream, offset -4 lands on 96, while offset 0 is
    // refused because the target must be below the size.
    case 0: from = static_cast<s64>(size_); break;
    case 1: from = static_cast<s64>(position_); break;
    case 2: from = 0; break;
    default: return 0;
    }
    // Sizes stay below 2^32 and offsets are 64-bit, so the sum cannot wrap.
    const s64 target = from + offset;
    if (target < 0 || static_cast<u64>(target) >= size_) return 0;
    position_ = static_cast<u64>(target);
    return 1;
}

// Leaves position_ at the start of the packed bytes. A short expansion is padded with zeros, so
// success reports the full destination_size.
u32 MemoryStream::readPacked(void* destination, u32 destination_size, u32 packed_size, const BodyExpander& expander) {
    if (!base_ || (!destination && destination_size)) return 0;
    if (packed_size > size_ - position_) return 0;
    u32 written = 0;
    if (!expander.expand(base_ + position_, packed_size, destination, destination_size, &written)) return 0;
    if (written < destination_size) std::memset(static_cast<u8*>(destination) + written, 0, destination_size - written);
    return destination_size;
}

s32 loadFromMemory(Loader& loader, const void* address, u32 size) {
    if (!address) return DRAW_ERR_BAD_ARGUMENT;
    MemoryStream stream(address, size);
    const s32 loaded = loader.load(stream);
    // build() runs only after a load that did not return a negative code.
    return loaded < 0 ? loaded : loader.build();
}
