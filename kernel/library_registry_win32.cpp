// The registry of engine libraries and their start-up banners.
#include <iterator>

#include "application_win32.h"
#include "banner.h"

struct LibraryRecord {
    HMODULE module = nullptr;
    char name[17] = {};                 // at most 16 characters
    u32 name_length = 0;
    u16 product_version[4] = {};        // major, minor, build, revision
    u16 file_version[4] = {};
};

namespace {

constexpr u32 kMaxLibraries = 16;

struct LibraryRegistry {
    // Kept apart from records, so the kernel neither uses one of the 16 places nor turns up in the
    // module search.
    LibraryRecord kernel;
    LibraryRecord records[kMaxLibraries];
    u32 count = 0;
};

LibraryRegistry g_registry;

// Reads the fixed file information of the module's version resource (type 16, id 1).
void readVersion(LibraryRecord& record) {
    HRSRC found = FindResourceA(record.module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16));
    if (!found) return;
    HGLOBAL loaded = LoadResource(record.module, found);
    const auto* data = static_cast<const u8*>(loaded ? LockResource(loaded) : nullptr);
    const DWORD size = SizeofResource(record.module, found);
    VersionBlock version;
    if (data && parseVersionResource(data, size, version)) {
        std::copy(std::begin(version.product), std::end(version.product), record.product_version);
        std::copy(std::begin(version.file), std::end(version.file), record.file_version);
    }
}

void fillRecord(LibraryRecord& record, HMODULE module, const char* name) {
    // Clears the record first, because readVersion leaves the version fields untouched when it
    // finds nothing to parse.
    record = LibraryRecord{};
    record.module = module;
    record.name_length = wqCopyString(record.name, sizeof record.name, 0, name ? name : "");
    readVersion(record);
}

void traceBanner(const LibraryRecord& record) {
    // The banner shows the file version, not the product version.
    const u16* v = record.file_version;
    traceLibraryBanner(record.name, v[0], v[1], v[2], v[3]);
}

}  // namespace

void libraryRegistryCreate() {
    // Forgets every registration and takes no lock; record pointers handed out earlier then point
    // at cleared entries.
    g_registry = LibraryRegistry{};
    fillRecord(g_registry.kernel, kernelModule(), "Kernel");
}

void traceKernelBanner() { traceBanner(g_registry.kernel); }

// A module registered again gets its existing record back, keeping the first name, and its banner
// is traced once more. A seventeenth distinct module gets null and no banner.
WQ_API LibraryRecord* wqRegisterLibrary(WqNativeModule module, const char* name) {
    LibraryRecord* record = nullptr;
    {
        // Search and insertion share one lock hold, so two threads registering the same module
        // cannot both add it.
        std::lock_guard lock(kernelGlobalLock());
        for (u32 i = 0; i < g_registry.count && !record; ++i)
            if (g_registry.records[i].module == module) record = &g_registry.records[i];
        if (!record) {
            if (g_registry.count >= kMaxLibraries) return nullptr;
            record = &g_registry.records[g_registry.count++];
            fillRecord(*record, module, name);
        }
    }
    traceBanner(*record);
    return record;
}
