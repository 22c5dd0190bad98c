// Loading through a loader from a file name: the whole file is read first, then parsed
// from memory. Kept apart from the streams so that code using only memory loads does not
// need the platform's file reading.
#include "file_load.h"

#include "draw_codes.h"

s32 loadFromFile(Loader& loader, const char* name) {
    if (!name) return DRAW_ERR_BAD_ARGUMENT;
    void* data = nullptr;
    u32 size = 0;
    const s32 read = fileLoadWhole(name, &data, &size);
    if (read < 0) return read;
    MemoryStream stream(data, size, name);
    s32 result = loader.load(stream);
    if (result >= 0) result = loader.build();
    fileLoadFree(data);
    return result;
}
