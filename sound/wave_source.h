// Where a bank's bytes come from: a file (read at a running offset) or a memory image.
#pragma once

#include "wq_types.h"

class WaveSource {
public:
    virtual ~WaveSource() = default;
    // 0, or a negative code; *out_count holds the bytes read (short at the end of the data).
    virtual s32 read(void* buffer, u32 size, u32* out_count) = 0;
    virtual void setOffset(u32 offset) = 0;
    virtual void close() = 0;
};

// Copies from an image, clamping every read to the image's size.
class MemoryWaveSource final : public WaveSource {
public:
    MemoryWaveSource(const void* data, u32 size) : data_(static_cast<const u8*>(data)), size_(size) {}
    s32 read(void* buffer, u32 size, u32* out_count) override;
    void setOffset(u32 offset) override { offset_ = offset; }
    void close() override {}

private:
    const u8* data_;
    u32 size_;
    u32 offset_ = 0;
};

// A file source read through a 2,048-byte buffer aligned to 64 bytes, refilled from the
// 2,048-byte boundary at or below the position; larger requests bypass it.
class BufferedWaveReader final : public WaveSource {
public:
    explicit BufferedWaveReader(WaveSource& file) : file_(file) {}
    s32 read(void* buffer, u32 size, u32* out_count) override;
    void setOffset(u32 offset) override { offset_ = offset; }
    void close() override { file_.close(); }

private:
    static constexpr u32 kSize = 2048;
    WaveSource& file_;
    u32 offset_ = 0;
    u32 buffer_start_ = 0;
    u32 buffer_count_ = 0;
    bool buffer_valid_ = false;
    alignas(64) u8 buffer_[kSize];
};

// Opens a file for reading; null when it cannot be opened. The caller deletes the source.
// In the DLL the kernel's files serve it, so virtual "/" paths work (file_source_win32.cpp);
// natively the C library does (file_source_native.cpp).
WaveSource* openFileWaveSource(const char* path);
