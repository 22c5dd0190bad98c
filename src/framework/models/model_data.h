// The game's model data as the renderer reads it, shared with the data-pack writer
// (tools/content), so that the two cannot drift apart. All words are little-endian 32-bit.
//
//   +0   model header (24 bytes)
//   +24  parts, one after another; a part header word of 0 ends the model
//
// Part: an 80-byte header, then its blocks; the next part starts at 80 + (size & ~3).
// Block: flags, vertex count, then the vertices (32-byte whole vertices, or a packed stream of
// whole vertices and 8-byte back references to a whole vertex stored earlier).
//
// What this header fixes where the drawing leaves a field open:
// - The header's first word is the model's byte size and its bounding sphere is at +8: the
//   validator checks the size against the buffer the model came in, and the model bank's
//   bounds query reads the sphere.
// - The blocks of a part end where its byte size ends; a block with a negative vertex count
//   ends them early. The writer never writes such a block: blocks fill the part exactly.
// - A block without a size bit (0x4, 0x8, 0x10) holds `count` vertices, drawn as a list of
//   triangles.
//
// Model data comes from files: model_data_validate checks a model once, when it is
// registered, and only a model that passed may be drawn or have its textures made.
#pragma once

#include <cstddef>

#include "wq_types.h"

struct picture_record;

struct model_header {
    u32 size;            // bytes of the whole model, header included
    u32 flags;           // model_flag_no_geometry
    f32 bounds[4];       // bounding sphere in model space: x, y, z, radius
};
static_assert(sizeof(model_header) == 24);

constexpr u32 model_flag_no_geometry = 0x10;   // blocks skipped; plain vertices take 56 bytes

struct model_part_header {
    u32 pass[4];         // pass_state words; word 0 has bit 31 set, 0 in its place ends the model
    f32 sphere[4];       // bounding sphere in model space; a negative radius hides the part
    u32 texture;         // record index; resolved: 0x40000000 | entry; 0xFFFFFFFF none
    u32 second_colour;   // vertex colour of the unlit path's second word
    u32 unused_40;
    f32 colour[4];       // alpha, red, green, blue (0..1)
    u32 unused_60[4];
    u32 size;            // bytes of the blocks that follow (rounded down to 4 when walked)
};
static_assert(sizeof(model_part_header) == 80);
static_assert(offsetof(model_part_header, sphere) == 16);
static_assert(offsetof(model_part_header, texture) == 32);
static_assert(offsetof(model_part_header, second_colour) == 36);
static_assert(offsetof(model_part_header, colour) == 44);
static_assert(offsetof(model_part_header, size) == 76);

constexpr u32 model_part_marker = 0x80000000u;   // bit 31 of a part's first word
constexpr u32 model_texture_none = 0xFFFFFFFFu;
constexpr u32 model_texture_resolved = 0x40000000u;   // with the entry in bits 0-29; below it a record index

struct model_block_header {
    u32 flags;
    s32 count;
};
static_assert(sizeof(model_block_header) == 8);

enum : u32 {
    model_block_cull_mask = 0x3,      // cull value [1, 1, 3, 2][flags & 3]
    model_block_quads = 0x4,          // count x 4 vertices
    model_block_triangles = 0x8,      // count x 3 vertices
    model_block_strip = 0x10,         // count vertices, one strip
    model_block_packed = 0x20,
    model_block_envmap = 0x100,
};

struct model_vertex {
    f32 x, y, z;         // x's lowest bit is always set: it marks a whole vertex in a packed stream
    f32 nx, ny, nz;
    f32 u, v;
};
static_assert(sizeof(model_vertex) == 32);

struct model_vertex_reference {
    u32 marker;          // bit 0 clear
    s32 offset;          // from the end of the reference to a whole vertex stored earlier
};
static_assert(sizeof(model_vertex_reference) == 8);

constexpr u32 model_fat_vertex_size = 56;          // a plain vertex of a model with no geometry
constexpr u32 model_gather_capacity = 3000;        // the drawing's scratch buffers, in vertices
constexpr u32 model_parts_offset = sizeof(model_header);

u32 model_block_cull_value(u32 flags);                   // 1, 1, 3, 2
s64 model_block_vertex_count(u32 flags, s32 count);      // negative: the blocks of the part end here

// The result of checking a model.
enum : s32 {
    model_ok = 0,
    model_error_size = -1,          // shorter than its header, or its size word does not fit the buffer
    model_error_part = -2,          // a part header or its blocks run past the model
    model_error_chain = -3,         // the part chain does not end on a zero word
    model_error_block = -4,         // a block's vertices run past its part
    model_error_vertices = -5,      // a block holds more vertices than the gather buffer
    model_error_reference = -6,     // a packed reference does not reach a whole vertex stored earlier
    model_error_texture = -7,       // a texture reference past the record table or the texture table
};

// Checks a model in data[0, size): every part, block, vertex count and packed reference, and
// every unresolved texture reference against the record table (record_count records) and the
// texture table (entry_count entries). model_ok or the first fault found.
s32 model_data_validate(const void* data, u64 size, const picture_record* records, u32 record_count,
                        u32 entry_count);
const char* model_error_text(s32 error);

// Walking a validated model's parts: the first part header, the next one, null after the last.
model_part_header* model_first_part(u8* model);
model_part_header* model_next_part(model_part_header* part);
u32 model_size(const u8* model);
u32 model_flags(const u8* model);
