// Rows of a clone's statistics: per input method a block of 48 rows of seven u32, read from
// the payload's bytes. A row or method outside the blocks reads as zeros.
#include <cstring>

#include "clone_list.h"

clone_stats_row clone_stats_row_of(const u8* statistics, u32 input_method, u32 row) {
    clone_stats_row r = {};
    static_assert(sizeof r == 7 * sizeof(u32));
    const u32 offset = (input_method * clone_block_rows + row) * u32(sizeof r);
    if (!statistics || input_method > 1 || row >= clone_block_rows || offset + sizeof r > clone_payload_size) return r;
    u32 words[7];
    std::memcpy(words, statistics + offset, sizeof words);
    r = { words[0], words[1], words[2], words[3], words[4], words[5], words[6] };
    return r;
}
