// Sequential readers over a kernel file, used to read archive headers and directories: a
// byte range of a file, and a buffered reader that gathers small reads into whole buffers.
#pragma once

#include "wq_kernel.h"

class ByteReader {
public:
    virtual s32 read(void* buffer, u32 size, u32* out_count) = 0;  // 0 or the read error; short at the end
    virtual u32 seek(u32 offset) = 0;                              // forward, stopping at the end; the new position
    virtual u32 tell() = 0;

protected:
    ~ByteReader() = default;
};

// wqReadFileOffset's shape, so the kernel can pass it and tests a fake.
using FileReadAt = s32 (*)(KernelFile* file, u32 offset, void* buffer, u32 size, u32* out_count, u32 priority);

// [start, start + length) of a file, read at priority 0. Positions are file offsets.
class FileRangeReader final : public ByteReader {
public:
    FileRangeReader(FileReadAt read_at, KernelFile* file, u32 start, u32 length);
    s32 read(void* buffer, u32 size, u32* out_count) override;
    u32 seek(u32 offset) override;
    u32 tell() override { return position_; }

private:
    FileReadAt read_at_;
    KernelFile* file_;
    u32 end_;
    u32 position_;
};

// Reads through a window of whole buffers; runs that span whole buffers go straight into
// the caller's memory. The given memory is aligned up to 64 bytes for the window.
class BufferedReader final : public ByteReader {
public:
    BufferedReader(ByteReader& inner, void* memory, u32 memory_size);
    s32 read(void* buffer, u32 size, u32* out_count) override;
    u32 seek(u32 offset) override;
    u32 tell() override { return position_; }

private:
    ByteReader& inner_;
    u8* buffer_;
    u32 buffer_size_;
    u32 window_start_;  // the window holds [window_start_, window_end_); the inner reader stands at window_end_
    u32 window_end_;
    u32 position_;
};
