// Library banners and the version resource they print.
#pragma once

#include "wq_types.h"

struct VersionBlock {
    u16 product[4];  // major, minor, build, revision
    u16 file[4];
};

// Finds the fixed file information in a version resource of `size` bytes: a 6-byte
// header, the UTF-16 key, padding to 4 bytes. False when it does not fit or lacks the
// fixed-information signature.
bool parseVersionResource(const u8* data, u32 size, VersionBlock& out);

// Traces the two banner lines of an engine library.
void traceLibraryBanner(const char* name, u32 major, u32 minor, u32 build, u32 revision);
