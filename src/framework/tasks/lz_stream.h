// The game's LZ stream: how models, pictures and the other packed items are stored. A
// packed item is a u32 unpacked size (little-endian) followed by the stream.
//
// Flag bits are read lowest first from flag bytes interleaved with the data: the stream
// starts with a flag byte, and when its eight bits are used up the next bit needed comes
// from the next byte of the stream. 1: a literal byte. 0 1: a long match: a u16 word w
// (w = 0 ends the stream), length (w & 7) + 2, or the next byte + 1 when w & 7 is 0, from
// 8192 - (w >> 3) bytes back. 0 0 a b: a short match of 2a + b + 2 bytes from 256 - (next
// byte) bytes back. Matches copy byte by byte, so they may overlap what they produce.
#pragma once

#include "wq_types.h"

// Why a stream was refused.
enum : s32 {
    lz_error_truncated = -1,   // the input ended before the end marker
    lz_error_overrun = -2,     // the output would run past its buffer
    lz_error_distance = -3,    // a match reaches before the start of the output
    lz_error_argument = -4,    // null input or output with a size
    lz_error_size = -5,        // a packed item too short for its size word, or over the cap
};

constexpr u32 lz_item_header_size = 4;
constexpr u32 lz_unpacked_size_cap = 16u << 20;  // no item of the game comes near it

// Decodes a stream into destination: the number of bytes written, or an lz_error_ code
// when the stream is damaged (the output then holds what was decoded before the fault).
s32 lz_decompress(const void* stream, u32 stream_size, void* destination, u32 destination_size);

// The unpacked size a packed item declares: 0 and the size, or lz_error_size when the item
// is shorter than its size word or declares more than lz_unpacked_size_cap.
s32 lz_item_unpacked_size(const void* item, u32 item_size, u32* out_size);

// Unpacks a packed item into a new block from `allocate` (the kernel's pool by default,
// whose blocks are 64-byte aligned; the game's task heap can be passed instead): the block,
// with *out_size the bytes decoded (a stream that ends early leaves the rest of the declared
// size zero). Null when the item is damaged, over the cap, or there is no memory; nothing
// is left allocated then. Free the block with the matching `release`; pass both functions
// or neither.
using lz_allocate_fn = void* (*)(u32 size);
using lz_release_fn = void (*)(void* block);
void* lz_unpack_item(const void* item, u32 item_size, u32* out_size, lz_allocate_fn allocate = nullptr,
                     lz_release_fn release = nullptr);
