#include "banner.h"

#include <cstring>

#include "wq_kernel.h"

namespace {

constexpr u32 kFixedInfoSignature = 0xFEEF04BD;

u32 readU32(const u8* p) {
    u32 value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

}  // namespace

bool parseVersionResource(const u8* data, u32 size, VersionBlock& out) {
    if (!data || size < 6) return false;
    u32 offset = 6;
    // The key is a terminated UTF-16 string; resources come from modules, but a damaged
    // one must still not be read past its end.
    for (;;) {
        if (offset + 2 > size) return false;
        const u16 unit = static_cast<u16>(data[offset] | (data[offset + 1] << 8));
        offset += 2;
        if (!unit) break;
    }
    offset = (offset + 3) & ~3u;
    // Signature, struct version, then file version MS/LS and product version MS/LS.
    if (offset + 24 > size || readU32(data + offset) != kFixedInfoSignature) return false;
    const u32 file_ms = readU32(data + offset + 8), file_ls = readU32(data + offset + 12);
    const u32 product_ms = readU32(data + offset + 16), product_ls = readU32(data + offset + 20);
    out.file[0] = static_cast<u16>(file_ms >> 16);
    out.file[1] = static_cast<u16>(file_ms);
    out.file[2] = static_cast<u16>(file_ls >> 16);
    out.file[3] = static_cast<u16>(file_ls);
    out.product[0] = static_cast<u16>(product_ms >> 16);
    out.product[1] = static_cast<u16>(product_ms);
    out.product[2] = static_cast<u16>(product_ls >> 16);
    out.product[3] = static_cast<u16>(product_ls);
    return true;
}

void traceLibraryBanner(const char* name, u32 major, u32 minor, u32 build, u32 revision) {
    wqTrace("WQL %s Library %u.%u.%u.%u\n", name, major, minor, build, revision);
    wqTrace("    %s\n", "Engine runtime for kernel, mathematics, draw, peripheral and sound.");
}

WQ_API void wqOutputLibraryVersion(const char* name, u32 build, u32 revision, u32 major, u32 minor) {
    traceLibraryBanner(name ? name : "", major, minor, build, revision);
}
