/*
 * Reads wave data at a kept offset, either from a memory image or from a file through an aligned
 * buffer that saves small reads from reaching the file. Both report the bytes delivered, and
 * running out of data is a short count, not an error.
 */
#include "wave_source.h"

#include <cstring>

s32 MemoryWaveSource::read(void* buffer, u32 size, u32* out_count) {
    u32 count = 0;
    if (offset_ < size_) count = size < size_ - offset_ ? size : size_ - offset_;
    if (count) std::memcpy(buffer, data_ + offset_, count);
    offset_ += count;
    if (out_count) *out_count = count;
    return 0;
}

s32 BufferedWaveReader::read(void* buffer, u32 size, u32* out_count) {
    // Large reads bypass the buffer, whose contents stay valid for their own range.
    if (size > kSize) {
        file_.setOffset(offset_);
        u32 count = 0;
        const s32 result = file_.read(buffer, size, &count);
        offset_ += count;
        if (out_count) *out_count = count;
        return result;
    }
    u8* out = static_cast<u8*>(buffer);
    u32 done = 0;
    while (done < size) {
        const u64 position = offset_;
        if (!buffer_valid_ || position < buffer_start_ || position >= u64(buffer_start_) + buffer_count_) {
            // Rounds down to a multiple of kSize; the mask works only while kSize is a power of
            // two.
            buffer_start_ = offset_ & ~(kSize - 1);
            file_.setOffset(buffer_start_);
            buffer_count_ = 0;
            const s32 result = file_.read(buffer_, kSize, &buffer_count_);
            buffer_valid_ = result == 0;
            if (result < 0 || position >= u64(buffer_start_) + buffer_count_) {
                if (out_count) *out_count = done;
                return result < 0 ? result : 0;   // the end of the file: a short read
            }
        }
        const u32 at = offset_ - buffer_start_;
        u32 take = buffer_count_ - at;
        if (take > size - done) take = size - done;
        std::memcpy(out + done, buffer_ + at, take);
        done += take;
        offset_ += take;
    }
    if (out_count) *out_count = done;
    return 0;
}
