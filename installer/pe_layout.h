// Where the payload starts in a stub: behind the raw data of its sections, read from the
// image's PE headers (PE32 or PE32+).
#pragma once

#include <cstddef>

#include "wq_types.h"

// The file offset just behind the furthest section's raw data, or 0 when the `size` bytes
// at `headers` are not a PE image or its section table does not lie inside them.
u64 findPayloadOffset(const u8* headers, std::size_t size);
