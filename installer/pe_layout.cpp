#include "pe_layout.h"

#include <cstring>

namespace {

constexpr std::size_t kDosPeOffset = 0x3C;
constexpr std::size_t kFileHeaderSize = 20;   // behind the 4-byte "PE\0\0"
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::size_t kSectionRawSize = 16;    // SizeOfRawData inside a section header
constexpr std::size_t kSectionRawPointer = 20; // PointerToRawData

template <typename T>
T readLe(const u8* p) {
    T value;
    std::memcpy(&value, p, sizeof value);  // both targets are little-endian
    return value;
}

}  // namespace

u64 findPayloadOffset(const u8* headers, std::size_t size) {
    if (!headers || size < kDosPeOffset + 4 || headers[0] != 'M' || headers[1] != 'Z') return 0;
    const u64 pe = readLe<u32>(headers + kDosPeOffset);
    if (pe + 4 + kFileHeaderSize > size || std::memcmp(headers + pe, "PE\0\0", 4) != 0) return 0;
    const u64 sectionCount = readLe<u16>(headers + pe + 6);
    const u64 optionalSize = readLe<u16>(headers + pe + 20);
    // The section table follows the optional header, whose size differs between PE32 and
    // PE32+ (and may carry extra data directories): it is read, never assumed.
    const u64 table = pe + 4 + kFileHeaderSize + optionalSize;
    if (sectionCount == 0 || table + sectionCount * kSectionHeaderSize > size) return 0;
    // The furthest end, not the last header's: a section without file data (.bss) has a raw
    // pointer of 0 and may stand anywhere in the table.
    u64 end = 0;
    for (u64 i = 0; i < sectionCount; ++i) {
        const u8* section = headers + table + i * kSectionHeaderSize;
        const u64 rawSize = readLe<u32>(section + kSectionRawSize);
        const u64 rawPointer = readLe<u32>(section + kSectionRawPointer);
        if (rawSize && rawPointer + rawSize > end) end = rawPointer + rawSize;
    }
    return end;
}
