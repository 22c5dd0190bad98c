// Host files through the C library for the native build, which has no kernel file system;
// the DLL reads through the kernel (file_source_win32.cpp). Offsets stay below 2 GiB
// where `long` is 32 bits, which no bank comes near.
#include <cstdio>

#include "wave_source.h"

namespace {

class StdioWaveSource final : public WaveSource {
public:
    explicit StdioWaveSource(std::FILE* file) : file_(file) {}
    ~StdioWaveSource() override { close(); }
    s32 read(void* buffer, u32 size, u32* out_count) override {
        u32 count = 0;
        if (file_ && std::fseek(file_, static_cast<long>(offset_), SEEK_SET) == 0)
            count = static_cast<u32>(std::fread(buffer, 1, size, file_));
        offset_ += count;
        if (out_count) *out_count = count;
        return file_ ? 0 : -35;
    }
    void setOffset(u32 offset) override { offset_ = offset; }
    void close() override {
        if (file_) std::fclose(file_);
        file_ = nullptr;
    }

private:
    std::FILE* file_;
    u32 offset_ = 0;
};

}  // namespace

WaveSource* openFileWaveSource(const char* path) {
    std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
    return file ? new StdioWaveSource(file) : nullptr;
}
