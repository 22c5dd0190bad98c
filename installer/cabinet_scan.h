// Finding the cabinet behind the payload header: the first "MSCF" followed by four zero
// bytes, read in blocks.
#pragma once

#include <cstddef>
#include <functional>

#include "wq_types.h"

constexpr std::size_t kScanBlockSize = 32768;
constexpr u8 kCabinetSignature[8] = {'M', 'S', 'C', 'F', 0, 0, 0, 0};

// Reads up to `count` bytes into `buffer` from where the last read ended; returns the count
// read, 0 at the end of the file or after a failure.
using BlockReader = std::function<std::size_t(u8* buffer, std::size_t count)>;

// The file offset of the first signature in what `read` yields, counting the first byte it
// yields as offset `start`; also found across two blocks. -1 when there is none.
s64 findCabinetSignature(const BlockReader& read, s64 start);
