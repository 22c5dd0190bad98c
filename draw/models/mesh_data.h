// Mesh parts as a file describes them, decoded into native records: the material of each
// part, its vertex kind and its vertices in the kind's layout. Mesh renderers are built from
// these (and rebuilt from them when shapes are applied); a motion's shape sequence keeps one
// as the base of its shapes.
#pragma once

#include <vector>

#include "wq_types.h"

struct TexturePair {
    u32 id;       // entry of the current texture list
    u32 format;   // bits 16-19 choose the single-texture function
};

// One part: material, texture pairs and vertices. main holds count vertices of the kind's
// stream-0 layout; second holds count texture-coordinate pairs (8 bytes) for the two-stream
// kinds and is null for the others.
struct PartData {
    u32 colour;              // A8R8G8B8
    f32 shininess;
    u32 material_flags;
    u32 texture_count;
    const TexturePair* textures;
    u32 flags;               // part data flags (0x800 added for more than one texture)
    u32 kind;                // vertex kind; 0 when the library has no layout for the part's kind
    u32 primitive;           // 4 triangle list, 5 triangle strip
    u32 count;
    const u8* main;
    const u8* second;
};

struct MeshData {
    u32 part_count;
    const PartData* parts;
};

// Shapes: sparse position deltas per part, scaled by 1 / 2^exponent.
struct DeltaList {
    u32 exponent;
    u32 count;
    const u8* deltas;        // count records of {u16 vertex, s16 dx, dy, dz}, as the file has them
};

struct ShapeTarget {
    u32 part_count;
    const DeltaList* parts;
};

// The shape channel of a model motion: shape 0 is the base mesh as it is, shape i (1 .. n - 1)
// adds target i - 1.
struct ShapeSequence {
    const MeshData* base;
    u32 shape_count;
    u32 target_count;
    const ShapeTarget* targets;
};

// The bytes of one stream-0 vertex of a kind (the two-stream kinds keep 8 more in stream 1);
// 0 for a kind without a layout.
u32 kindMainStride(u32 kind);

// The vertex kind of a part from its object's envelope type (0 none, 1, 2), its flags and its
// texture count.
u32 partVertexKind(u32 envelope, u32 flags, u32 texture_count);

// The single-texture function of a part from its first texture pair's format bits.
u32 singleTextureFunction(u32 texture_count, const TexturePair* textures);
