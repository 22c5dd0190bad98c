// The channel data of a model attachment channel, as the data-pack writer (tools/content)
// writes it and the game reads it. Little-endian; offsets are from the channel data's start.
//
//   header (24 bytes)
//   key block: key_size bytes, 20 per key (kept as it is; only the count is used)
//   target block: frame records of stride 2a + 4b bytes; at byte 2a of each record a list of
//     u32 offsets into the model's data, each naming a whole vertex (position then normal),
//     ended by 0xFFFFFFFF inside the record's b words
//
// What this header fixes where the layout was open: a channel is refused when it is made
// (model_channel_check) if its stride is 0, a block lies outside the data, a list is not ended
// inside its record, or an offset is unaligned or leaves no room for a vertex's six floats
// inside the model. Offsets stay offsets; every write resolves them against the model again.
#pragma once

#include <cstddef>

#include "wq_types.h"

struct model_channel_header {
    u32 unused;
    u32 key_offset;
    u32 key_size;          // 20 bytes a key
    u32 target_offset;
    u32 target_size;       // frame count = target_size / stride
    s16 a;                 // 2a bytes before each record's list
    s16 b;                 // words of each record's list, terminator included
};
static_assert(sizeof(model_channel_header) == 24);
static_assert(offsetof(model_channel_header, target_offset) == 12);
static_assert(offsetof(model_channel_header, a) == 20);

constexpr u32 model_channel_key_bytes = 20;
constexpr u32 model_channel_list_end = 0xFFFFFFFFu;
constexpr u32 model_channel_vertex_bytes = 24;       // what a write touches: x, y, z, nx, ny, nz
constexpr u32 model_channel_inner_shell = 33472;     // the mirrored writers' second vertex, further in

enum : s32 {
    model_channel_ok = 0,
    model_channel_error_header = -1,    // shorter than its header
    model_channel_error_stride = -2,    // a or b negative, or a stride of 0
    model_channel_error_block = -3,     // the key or target block runs past the data
    model_channel_error_list = -4,      // a target list not ended inside its record
    model_channel_error_offset = -5,    // a target offset outside the model or unaligned
};

// Checks channel data against the size of the model it will bend.
s32 model_channel_check(const u8* data, u32 size, u32 model_size);
