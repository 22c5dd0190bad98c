// What the HAB archive code needs of the file system, and what the HAB device needs of the
// archives. The archive code is pure: it reaches files only through HabFileAccess, which
// the kernel binds at start-up and tests and fuzz targets replace with files in memory.
#pragma once

#include "kernel_device.h"

struct HabFileAccess {
    KernelFile* (*open)(const char* path);                   // for reading; null when it does not open
    void (*close)(KernelFile* file);
    s32 (*size)(KernelFile* file, u32* out_size);
    // Through the request worker, as wqReadFileOffset.
    s32 (*read_at)(KernelFile* file, u32 offset, void* buffer, u32 size, u32* out_count, u32 priority);
    // On the calling thread, straight to the device file: for archives the HAB device serves,
    // whose reads already run on the worker.
    s32 (*read_direct)(KernelFile* file, u32 offset, void* buffer, u32 size, u32* out_count);
    u32 (*try_count)(KernelFile* file);                      // of the file's device and unit
};

const HabFileAccess* habSetFileAccess(const HabFileAccess* access);  // previous; null detaches

constexpr u32 kHabOpenDirect = 0x10;  // item reads go straight to the archive file's device file

// For the HAB device (hab_device.cpp). An archive handle is checked before every use.
bool habArchiveLive(HabArchive* archive);
s32 habArchiveFind(HabArchive* archive, const char* name);  // entry index, or -1
u32 habArchiveItemSize(HabArchive* archive, u32 index);
const char* habArchiveEntryName(HabArchive* archive, u32 index);  // null for index access or a bad index
u32 habArchiveSerial(HabArchive* archive);                 // changes whenever the record is closed
// Reads [offset, offset + size) of an item, clipped at its end: 0 or the read error (-4 when
// the archive or the one holding its bytes has been closed).
s32 habArchiveRead(HabArchive* archive, u32 index, u32 offset, void* buffer, u32 size, u32* out_count, u32 priority);
u32 habArchiveTryCount(HabArchive* archive);               // of the device holding its file; 1 without one

KernelDevice* habDeviceInstance();
void habResetForTest();                                    // every archive, stream, slot and HAB file free
void habDeviceResetForTest();                              // the slots and HAB files only
