// Reading a whole file into memory for the loaders: through the kernel's files in the DLL
// (file_load_win32.cpp), so virtual paths and mounted archives apply; through the C
// library natively (file_load_native.cpp).
#pragma once

#include "data_stream.h"
#include "wq_types.h"

// -1005 null name; -1035 missing file or short read; -1007 no memory for it; else the
// loader's load over a memory stream of the whole file, named after it, and its build when
// the load returned 0 or more. The file's copy is freed whatever the parse returned.
s32 loadFromFile(Loader& loader, const char* name);

// 0 with the file in *out_data (free it with fileLoadFree) and its size; -1005 null argument;
// -1035 not opened or a short read; -1007 no memory. An empty file gives a valid buffer.
s32 fileLoadWhole(const char* name, void** out_data, u32* out_size);
void fileLoadFree(void* data);
