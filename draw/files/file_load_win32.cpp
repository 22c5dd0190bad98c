// The whole file through the kernel: virtual paths, mounts and archives apply, and the
// kernel file is closed on every path out.
#include "draw_codes.h"
#include "file_load.h"
#include "wq_kernel.h"

s32 fileLoadWhole(const char* name, void** out_data, u32* out_size) {
    if (!name || !out_data || !out_size) return DRAW_ERR_BAD_ARGUMENT;
    *out_data = nullptr;
    *out_size = 0;
    KernelFile* file = wqOpenFile(name, WQ_FILE_READ, 0);
    if (!file) return DRAW_ERR_FILE_MISSING;
    u32 size = 0;
    s32 result = wqGetFileSize(file, &size) < 0 ? DRAW_ERR_FILE_MISSING : 0;
    void* data = nullptr;
    if (result == 0) {
        // One byte more than an empty file needs, so that every success has a buffer.
        data = wqAllocateSystemMemory(size ? size : 1, 1, 9);
        if (!data) result = DRAW_ERR_NO_MEMORY;
    }
    if (result == 0 && size) {
        u32 count = 0;
        if (wqReadFile(file, data, size, &count) < 0 || count != size) result = DRAW_ERR_FILE_MISSING;
    }
    wqCloseFile(file);
    if (result != 0) {
        if (data) wqFreeSystemMemory(data);
        return result;
    }
    *out_data = data;
    *out_size = size;
    return 0;
}

void fileLoadFree(void* data) {
    if (data) wqFreeSystemMemory(data);
}
