// Mesh renderers and their parts: the material of each part made into render states, texture
// stages and shader constants before it is drawn, the part's vertices in user memory or device
// buffers (one stream, or two with a second texture-coordinate set), skinning palettes filled
// from the bone-matrix buffer for the skinned renderers, and shapes (sparse position deltas)
// applied to a part's vertices.
#pragma once

#include "mesh_data.h"
#include "mesh_device.h"
#include "shading.h"
#include "wq_types.h"

struct ModelState;

struct MeshPart {
    // The part record: material and texture pairs.
    u32 colour;
    f32 shininess;
    u32 material_flags;
    u32 texture_count;
    const TexturePair* textures;
    u32 single_function;
    // The part object: its vertices and how they are drawn.
    u32 primitive;           // 4 list, 5 strip
    u32 kind;                // 0: no vertices (the part draws nothing)
    u32 state_bits;          // bit 0 part flag 0x2, bit 1 no texture
    u32 stride;
    bool device_buffers;
    VertexStorage* main;
    VertexStorage* second;
    u32 count;
    u32 start;
};

enum class MeshType : u32 {
    plain,           // objects without envelope
    skinned,         // envelope type 1: a palette entry per weight record
    bone_palette,    // envelope type 2: a palette entry per bone
    instance,        // a shape buffer: a plain copy with its own vertices
};

struct WeightEntry {
    s32 index[4];            // into the bone id list; a negative one after the first ends it
    f32 weight[4];
};

struct MeshRenderer {
    MeshType type;
    u32 part_count;
    MeshPart* parts;
    u32 bone_count;
    const u32* bone_ids;     // object ids, below the bone-matrix buffer's 512
    u32 weight_count;
    const WeightEntry* weights;
    // Shape buffers: the copy drawn, and the sequence whose base and targets it takes.
    MeshRenderer* copy;
    const ShapeSequence* sequence;
};

inline constexpr u32 kBoneMatrixCapacity = 512;

// Fills a part from decoded data: material, then storage for its vertices (device buffers when
// the part asks for them) filled from the data. The texture pairs are referred to, not copied.
// A part whose storage cannot be had, or whose kind has no layout, keeps no vertices and
// draws nothing; so does every part built without a device.
void meshBuildPart(MeshDevice* device, MeshPart& part, const PartData& data);
// Copies the data's vertices over the part's again (same kind and count, else nothing).
void meshRebuildPart(MeshDevice& device, MeshPart& part, const PartData& data);
// Adds weight_a x list a and weight_b x list b (either may be null) to the part's positions:
// kinds 1 and 2 only; deltas whose vertex index is not below the part's count are skipped.
void meshApplyShapes(MeshDevice& device, MeshPart& part, const DeltaList* a, f32 weight_a, const DeltaList* b,
                     f32 weight_b);
void meshReleasePart(MeshDevice& device, MeshPart& part);

// Renderer operations. draw: for skinned renderers palette 1 is filled and uploaded first
// (-1001 and nothing drawn when the device cannot hold it), then each part's material and
// vertices. drawBlended: each part rebuilt from the sequence's base, shapes i0 and i1 applied
// with (1 - w) and w, then drawn (a shape buffer draws as it is).
s32 meshDraw(ModelState& state, MeshRenderer* mesh);
s32 meshDrawBlended(ModelState& state, MeshRenderer* mesh, const ShapeSequence* sequence, u32 i0, u32 i1, f32 w);
void meshRelease(MeshDevice& device, MeshRenderer* mesh);
u32 meshBoneCount(const MeshRenderer* mesh);
u32 meshBoneIds(const MeshRenderer* mesh, u32* out, u32 max);
u32 meshTextureIds(const MeshRenderer* mesh, u32* out, u32 max);
bool meshIsTranslucent(const MeshRenderer* mesh);

// The palette of one draw: 1 for a skinned or bone-palette renderer (entries filled, count set),
// 0 for the others. The count never passes the palette's 128 entries.
u32 meshFillPalette(const ModelState& state, const MeshRenderer* mesh, MatrixPalette& palette);

// Material and texture stages of a part as its draw sets them.
void meshApplyMaterial(const MeshPart& part);
