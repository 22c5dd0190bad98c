// The standard CRC-32 (reflected polynomial 0xEDB88320, start 0xFFFFFFFF, result
// complemented) that guards the payload behind the header.
#pragma once

#include <cstddef>

#include "wq_types.h"

// Feeds bytes into a running value; start with kCrcStart, complement the end result.
constexpr u32 kCrcStart = 0xFFFFFFFFu;
u32 crcFeed(u32 running, const void* bytes, std::size_t length);

// The installer's one running checksum: reset, feed, read the complemented result.
void crcInitTable();
void crcUpdate(const void* bytes, std::size_t length);
u32 crcResult();

// The CRC-32 of one block, for writers and tests.
u32 crc32Of(const void* bytes, std::size_t length);
