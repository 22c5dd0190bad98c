// Where the system pool's memory comes from. The pure memory manager reaches the host only
// through this record, so tests can hand it a fake that records requests or refuses them.
#pragma once

#include "wq_types.h"

struct MemoryHost {
    void* (*reserve)(u64 bytes);           // committed, read-write, 64-byte aligned; null on failure
    void (*release)(void* memory);         // what reserve returned
    u64 (*half_available_physical)();      // half the physical memory now available, in bytes
};

// The host of this build: VirtualAlloc in the kernel DLL (memory_host_win32.cpp), the C
// library natively (memory_host_native.cpp). The pure library holds neither.
const MemoryHost& platformMemoryHost();

// The host memorySystemStart reserves from and wqQueryMemoryInfo(1) asks; returns the
// previous one. The kernel DLL installs its own when it is loaded. Without a host the
// system pool cannot be made (-5) and kind 1 reports 0. Set it while no system pool exists.
const MemoryHost* memorySetHost(const MemoryHost* host);
