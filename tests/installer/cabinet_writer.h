// A stored (uncompressed) MS-CAB cabinet of one folder, written byte by byte so that a test
// can give entries names that an archiver refuses to store ("..\", drive letters, UNC).
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "wq_types.h"

struct CabinetEntry {
    std::string name;
    std::string data;
    u16 date = (24 << 9) | (3 << 5) | 15;  // 2004-03-15
    u16 time = (10 << 11) | (20 << 5) | 15; // 10:20:30
    u16 attributes = 0x20;
};

inline std::vector<u8> writeStoredCabinet(const std::vector<CabinetEntry>& entries) {
    constexpr std::size_t kHeaderSize = 36;
    constexpr std::size_t kFolderSize = 8;
    constexpr std::size_t kBlockSize = 32768;
    std::vector<u8> out;
    auto put = [&out](u64 value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<u8>(value >> (8 * i)));
    };
    auto patch32 = [&out](std::size_t at, u32 value) { std::memcpy(&out[at], &value, 4); };

    std::string data;
    for (const auto& e : entries) data += e.data;
    const std::size_t blocks = (data.size() + kBlockSize - 1) / kBlockSize;

    out.insert(out.end(), {'M', 'S', 'C', 'F'});
    put(0, 4);
    put(0, 4);  // cbCabinet, patched at the end
    put(0, 4);
    put(kHeaderSize + kFolderSize, 4);  // coffFiles
    put(0, 4);
    put(3, 1);  // version 1.3
    put(1, 1);
    put(1, 2);  // one folder
    put(entries.size(), 2);
    put(0, 2);  // flags
    put(0x4B56, 2);
    put(0, 2);
    put(0, 4);  // coffCabStart, patched below
    put(blocks, 2);
    put(0, 2);  // no compression
    u32 folderOffset = 0;
    for (const auto& e : entries) {
        put(e.data.size(), 4);
        put(folderOffset, 4);
        put(0, 2);
        put(e.date, 2);
        put(e.time, 2);
        put(e.attributes, 2);
        out.insert(out.end(), e.name.begin(), e.name.end());
        out.push_back(0);
        folderOffset += static_cast<u32>(e.data.size());
    }
    patch32(kHeaderSize, static_cast<u32>(out.size()));
    for (std::size_t at = 0; at < data.size(); at += kBlockSize) {
        const std::size_t n = std::min(kBlockSize, data.size() - at);
        put(0, 4);  // no checksum
        put(n, 2);
        put(n, 2);
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at), data.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    patch32(8, static_cast<u32>(out.size()));
    return out;
}
