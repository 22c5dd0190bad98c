// Reading a mesh record of a data file: part descriptors, texture pairs and part data, with the
// vertices copied (raw parts) or decoded from the packed chunk chain (packed parts) into the
// layout of the part's vertex kind. Every offset is checked through the body's accessor.
#pragma once

#include <vector>

#include "data_file.h"
#include "mesh_data.h"

struct PartSource {
    u32 colour = 0;
    f32 shininess = 0;
    u32 material_flags = 0;
    std::vector<TexturePair> textures;
    u32 flags = 0, kind = 0, primitive = 4, count = 0;
    std::vector<u8> main, second;
};

// A view of a source part; valid while the source lives.
PartData partView(const PartSource& source);

// Reads the mesh record `stored` for an object of envelope type 0, 1 or 2 into parts.
// 0, or -1001 for a record, array, chunk or stream outside the body, a chunk of an unknown
// kind, or a packed part of a kind without a packed reader. Raw parts of a kind the library
// has no layout for keep no vertices (they draw nothing).
s32 parseMesh(const DataBody& body, u32 stored, u32 envelope, std::vector<PartSource>& parts);

// Decodes a packed chunk chain (the block at `stored`) for a vertex kind into one strip:
// consecutive chunks are joined by repeated vertices. Colours (stored A, B, G, R with 128 as
// full intensity) become A8R8G8B8, red, green and blue unscaled when untextured is set.
// 0, or -1001 as above.
s32 decodePacked(const DataBody& body, u32 stored, u32 kind, bool untextured, PartSource& part);

// A file colour converted to A8R8G8B8 as the packed readers do.
u32 packedColour(u32 stored, bool untextured);
