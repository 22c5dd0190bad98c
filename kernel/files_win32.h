// The file system's records, shared by the file exports and the asynchronous requests.
#pragma once

#include "file_commands.h"

struct BackgroundLoad;

struct KernelFile {
    u32 owner = 0;                        // nonzero while the record is taken
    char path[261] = {};                  // completed with the work folder
    KernelDevice* device = nullptr;
    DeviceFile* device_file = nullptr;    // null before the open and after the close
    u32 unit = 0;
    BackgroundLoad* load = nullptr;
};

KernelFile* fileRecord(KernelFile* handle);   // the record when it is taken, else null
KernelFile* fileTake(const char* path);       // a record with its path completed; null when none is free
void fileFree(KernelFile* file);              // forgets device and device file; the record is free again

// What an open of the record needs: its device path, device, unit and a device file, all
// stored in the record. 0, a resolution error, -26 path too long, or -19 no device file.
s32 filePrepareOpen(KernelFile* file, char* device_path, u32* out_tries);
u32 fileTries(const KernelFile* file);        // the try count of the record's device and unit

void fileAddBytesRead(u32 count);
void fileEndBackgroundLoad(KernelFile* file); // waits for its thread and frees what was not handed over
