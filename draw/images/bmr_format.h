// BMR image files: palettes, surfaces (stored or LZSS-packed, with mip levels) and chips,
// little-endian, every offset from the start of the file. The parser reads a file through a
// stream and checks every count, offset and size against the data before anything is made
// from it; building the palettes, surfaces and chips is bmr_image.h's job.
#pragma once

#include <vector>

#include "data_stream.h"
#include "wq_types.h"

inline constexpr u32 kBmrHeaderAt = 16;   // the 12 bytes after the magic are not read
inline constexpr u32 kBmrTablesAt = 48;
inline constexpr u32 kBmrNoPalette = 0xFFFFFFFFu;
inline constexpr u32 kBmrPaletteEntries = 256;

struct BmrHeader {             // at 16
    u32 unused0;
    u32 palette_count;         // only the low 16 bits of the three counts are read
    u32 surface_count;
    u32 chip_count;
    u8 unused1[16];
};
static_assert(sizeof(BmrHeader) == 32);

struct BmrPaletteRecord {
    u32 entries_offset;        // entries of 4 bytes in pixel format 10
    u16 entry_count;           // above 256: no palette
    u8 unused[10];
};
static_assert(sizeof(BmrPaletteRecord) == 16);

enum : u32 { BMR_STORED = 0, BMR_LZSS = 1 };  // other packings: the surface gets no pixels

struct BmrSurfaceRecord {
    u32 data_offset;
    u32 stored_size;
    u32 unpacked_size;
    u32 packing;
    u32 width, height;
    u32 format;                // pixel format 1-20
    u32 unused0;
    u32 mip_levels;            // extra levels; the low 16 bits are used
    u32 palette_index;         // kBmrNoPalette for none
    u8 unused1[8];
};
static_assert(sizeof(BmrSurfaceRecord) == 48);

struct BmrChipRecord {
    u32 surface_index;         // not below the surface count: a chip without surface
    u32 unused;
    s32 centre_x, centre_y;
    s32 left, top, right, bottom;
};
static_assert(sizeof(BmrChipRecord) == 32);

// A surface as the file describes it, with what its pixel data amount to.
struct BmrSurfacePlan {
    BmrSurfaceRecord record;
    u32 mip_levels;            // record's low 16 bits
    bool has_pixels;           // stored or LZSS: data to read
    u32 data_size;             // bytes the pixel buffer holds: the unpacked size (stored: at most the stored size)
    u64 levels_size;           // bytes every level together needs (saturating)
    bool pixels_fit;           // the data cover every level and an LZSS size is one the data can produce
};

struct BmrDescription {
    std::vector<BmrPaletteRecord> palettes;
    std::vector<BmrSurfacePlan> surfaces;
    std::vector<BmrChipRecord> chips;
};

// Bytes of mip level `level` of a surface record, each level halving width, height and the
// packed row size by shifts; saturating instead of wrapping for absurd sizes.
u64 bmrLevelSize(const BmrSurfaceRecord& record, u32 level);
u64 bmrLevelsSize(const BmrSurfaceRecord& record, u32 mip_levels);

// Reads the magic, header and tables from the stream. 0; -1032 the magic "LBMR"; -1001 any
// other magic, tables running past the data, a palette's entries (of 256 or fewer) or a
// surface's stored or packed bytes outside the data.
s32 bmrParse(DataStream& stream, BmrDescription* out);

// The palette buffer for a record of `count` entries: 16 when count <= 16, 256 when it is
// at most 256, 0 (no palette) above.
u32 bmrPaletteSize(u32 count);
