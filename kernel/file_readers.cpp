/*
 * Walks forward through a byte range of a file, gathering small reads into larger ones. The
 * buffered layer serves a request from its window first, sends runs of whole buffers straight to
 * the reader below, and refills the window for what remains. The range layer clips each request to
 * its end and passes it to the given read function. Both keep their own position, so a wrapped
 * reader must be moved only through the one around it.
 */
#include "file_readers.h"

#include <algorithm>
#include <cstring>

// The end is summed in 64 bits and capped: start 0xFFFFFFF0 with length 0x20 ends at 0xFFFFFFFF
// instead of wrapping below the start. read and seek rely on end_ - position_ not going below
// zero.
FileRangeReader::FileRangeReader(FileReadAt read_at, KernelFile* file, u32 start, u32 length)
    : read_at_(read_at), file_(file), end_(u32(std::min<u64>(u64(start) + length, 0xFFFFFFFFu))), position_(start) {}

s32 FileRangeReader::read(void* buffer, u32 size, u32* out_count) {
    u32 count = 0;
    const u32 wanted = std::min(size, end_ - position_);
    s32 result = WQ_OK;
    if (wanted > 0) {
        if (!read_at_) return *out_count = 0, WQ_ERR_NO_DEVICE;
        result = read_at_(file_, position_, buffer, wanted, &count, 0);
        count = std::min(count, wanted);  // a device never moves us past what we asked for
        position_ += count;
    }
    *out_count = count;
    return result;
}

u32 FileRangeReader::seek(u32 offset) {
    position_ += std::min(offset, end_ - position_);
    return position_;
}

BufferedReader::BufferedReader(ByteReader& inner, void* memory, u32 memory_size) : inner_(inner) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(memory);
    const uintptr_t aligned = (at + 63) & ~uintptr_t(63);
    const u32 skip = u32(aligned - at);
    buffer_ = reinterpret_cast<u8*>(aligned);
    // When aligning uses up all the memory the buffer size is 0, and read then passes every
    // request straight to the inner reader.
    buffer_size_ = memory && memory_size > skip ? memory_size - skip : 0;
    position_ = window_start_ = window_end_ = inner.tell();
}

s32 BufferedReader::read(void* buffer, u32 size, u32* out_count) {
    u8* out = static_cast<u8*>(buffer);
    u32 done = 0;
    *out_count = 0;
    if (size == 0) return WQ_OK;
    if (position_ >= window_start_ && position_ < window_end_) {
        const u32 n = std::min(size, window_end_ - position_);
        std::memcpy(out, buffer_ + (position_ - window_start_), n);
        position_ += n;
        done = n;
    }
    s32 result = WQ_OK;
    if (done < size) {
        // The window is used up, so the inner reader stands at our position.
        const u32 remaining = size - done;
        // With a 2048-byte buffer and 5000 bytes remaining, 4096 go straight to the caller and the
        // last 904 come through the window.
        const u32 whole = buffer_size_ ? remaining / buffer_size_ * buffer_size_ : remaining;
        if (whole > 0) {
            u32 got = 0;
            result = inner_.read(out + done, whole, &got);
            position_ += got;
            done += got;
            window_start_ = window_end_ = position_;
            if (result < 0 || got < whole) {
                *out_count = done;
                return result;
            }
        }
        const u32 tail = size - done;
        if (tail > 0) {
            u32 got = 0;
            result = inner_.read(buffer_, buffer_size_, &got);
            window_start_ = position_;
            window_end_ = position_ + got;
            const u32 n = std::min(tail, got);
            std::memcpy(out + done, buffer_, n);
            position_ += n;
            done += n;
        }
    }
    *out_count = done;
    return result;
}

u32 BufferedReader::seek(u32 offset) {
    const u64 target = u64(position_) + offset;
    // The window's end counts as inside: nothing is left to serve there, but the inner reader
    // already stands at that position.
    if (target >= window_start_ && target <= window_end_) {
        position_ = u32(target);
        return position_;
    }
    const u32 from = inner_.tell();  // at window_end_
    position_ = inner_.seek(u32(std::min<u64>(target - from, 0xFFFFFFFFu)));
    window_start_ = window_end_ = position_;
    return position_;
}
