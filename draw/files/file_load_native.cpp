// Host files through the C library for the native build, which has no kernel file system;
// the DLL reads through the kernel (file_load_win32.cpp).
#include <cstdio>
#include <cstdlib>

#include "draw_codes.h"
#include "file_load.h"

s32 fileLoadWhole(const char* name, void** out_data, u32* out_size) {
    if (!name || !out_data || !out_size) return DRAW_ERR_BAD_ARGUMENT;
    *out_data = nullptr;
    *out_size = 0;
    std::FILE* file = std::fopen(name, "rb");
    if (!file) return DRAW_ERR_FILE_MISSING;
    s32 result = 0;
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) != 0 || (size = std::ftell(file)) < 0 || size > 0xFFFFFFFFL ||
        std::fseek(file, 0, SEEK_SET) != 0)
        result = DRAW_ERR_FILE_MISSING;
    void* data = nullptr;
    if (result == 0 && !(data = std::malloc(size ? size_t(size) : 1))) result = DRAW_ERR_NO_MEMORY;
    if (result == 0 && size && std::fread(data, 1, size_t(size), file) != size_t(size)) result = DRAW_ERR_FILE_MISSING;
    std::fclose(file);
    if (result != 0) {
        std::free(data);
        return result;
    }
    *out_data = data;
    *out_size = static_cast<u32>(size);
    return 0;
}

void fileLoadFree(void* data) { std::free(data); }
