// Bank files through the kernel, so that virtual "/..." paths, mounted archives and the
// kernel's retries apply to sounds as to every other file. Needs the kernel started.
#include "wave_source.h"
#include "wq_kernel.h"

namespace {

class KernelFileWaveSource final : public WaveSource {
public:
    explicit KernelFileWaveSource(KernelFile* file) : file_(file) {}
    ~KernelFileWaveSource() override { close(); }
    // A read past the end is short, not an error; the kernel stores the count on failure too.
    s32 read(void* buffer, u32 size, u32* out_count) override {
        u32 count = 0;
        const s32 result = file_ ? wqReadFileOffset(file_, offset_, buffer, size, &count, 0) : WQ_ERR_HOST_READ;
        offset_ += count;
        if (out_count) *out_count = count;
        return result < 0 ? result : 0;
    }
    void setOffset(u32 offset) override { offset_ = offset; }
    void close() override {
        wqCloseFile(file_);
        file_ = nullptr;
    }

private:
    KernelFile* file_;
    u32 offset_ = 0;
};

}  // namespace

WaveSource* openFileWaveSource(const char* path) {
    KernelFile* file = path ? wqOpenFile(path, WQ_FILE_READ, 0) : nullptr;
    return file ? new KernelFileWaveSource(file) : nullptr;
}
