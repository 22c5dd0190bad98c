// The system pool's memory on Windows: committed pages from VirtualAlloc.
#include <windows.h>

#include "memory_host.h"

namespace {

void* reserveMemory(u64 bytes) {
    // Where SIZE_T has 32 bits, the cast below would cut 4 GiB + 4096 down to 4096.
    if (bytes == 0 || bytes > SIZE_MAX) return nullptr;
    return VirtualAlloc(nullptr, SIZE_T(bytes), MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void releaseMemory(void* memory) {
    // MEM_RELEASE requires size 0 and the exact address VirtualAlloc returned.
    if (memory) VirtualFree(memory, 0, MEM_RELEASE);
}

u64 halfAvailablePhysical() {
    MEMORYSTATUSEX status{};
    // GlobalMemoryStatusEx fails unless dwLength is set beforehand.
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return 0;
    return status.ullAvailPhys / 2;
}

const MemoryHost kWin32Host{reserveMemory, releaseMemory, halfAvailablePhysical};

}  // namespace

const MemoryHost& platformMemoryHost() { return kWin32Host; }
