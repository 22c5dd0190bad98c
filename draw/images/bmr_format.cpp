#include "bmr_format.h"

#include <cstring>

#include "draw_codes.h"
#include "pixel_formats.h"

namespace {

// A packed token stream yields at most 18 bytes for every 2 bytes of match plus a flag
// byte per 8 tokens (144 bytes from 17), so more than 9 bytes a packed byte is impossible
// and would only make the loader allocate for nothing.
constexpr u64 kLzssMostPerByte = 9;

// Whether [offset, offset + length) lies in the data (an empty range may end at the end),
// asked through seeks alone so that any stream answers; the position is restored.
bool rangeInside(DataStream& stream, u64 offset, u64 length) {
    const u64 end = offset + length;  // both below 2^36: no wrap
    if (end == 0) return true;
    const u64 back = stream.tell();
    const bool inside = stream.seek(static_cast<s64>(end - 1), 2) == 1;
    stream.seek(static_cast<s64>(back), 2);
    return inside;
}

template <typename Record>
bool readRecords(DataStream& stream, u32 count, std::vector<Record>& out) {
    out.resize(count);
    for (Record& r : out)
        if (stream.read(&r, sizeof r) != sizeof r) return false;
    return true;
}

u64 saturatingMultiply(u64 a, u64 b) {
    if (a && b > ~0ull / a) return ~0ull;
    return a * b;
}

}  // namespace

u64 bmrLevelSize(const BmrSurfaceRecord& record, u32 level) {
    if (level >= 64) return 0;
    const u64 height = level >= 32 ? 0 : record.height >> level;
    const u64 row = pixelRowBytes(record.format, record.width) >> level;
    return saturatingMultiply(height, row);
}

u64 bmrLevelsSize(const BmrSurfaceRecord& record, u32 mip_levels) {
    u64 total = 0;
    for (u32 level = 0; level <= mip_levels && level < 64; ++level) {
        const u64 size = bmrLevelSize(record, level);
        total = size > ~0ull - total ? ~0ull : total + size;
    }
    return total;
}

u32 bmrPaletteSize(u32 count) { return count <= 16 ? 16 : count <= kBmrPaletteEntries ? kBmrPaletteEntries : 0; }

s32 bmrParse(DataStream& stream, BmrDescription* out) {
    if (!out) return DRAW_ERR_BAD_ARGUMENT;
    *out = BmrDescription{};
    char magic[4];
    if (stream.read(magic, 4) != 4) return DRAW_ERR_CANNOT_RUN;
    if (std::memcmp(magic, "LBMR", 4) == 0) return DRAW_ERR_NOT_SUPPORTED;
    if (std::memcmp(magic, "BMR1", 4) != 0) return DRAW_ERR_CANNOT_RUN;

    BmrHeader header;
    if (!stream.seek(kBmrHeaderAt, 2) || stream.read(&header, sizeof header) != sizeof header)
        return DRAW_ERR_CANNOT_RUN;
    const u32 palettes = header.palette_count & 0xFFFF;
    const u32 surfaces = header.surface_count & 0xFFFF;
    const u32 chips = header.chip_count & 0xFFFF;
    // All three tables must be there before any of them is taken in.
    const u64 tables = u64(palettes) * sizeof(BmrPaletteRecord) + u64(surfaces) * sizeof(BmrSurfaceRecord) +
                       u64(chips) * sizeof(BmrChipRecord);
    if (!rangeInside(stream, kBmrTablesAt, tables)) return DRAW_ERR_CANNOT_RUN;

    std::vector<BmrSurfaceRecord> surface_records;
    if (!readRecords(stream, palettes, out->palettes) || !readRecords(stream, surfaces, surface_records) ||
        !readRecords(stream, chips, out->chips))
        return DRAW_ERR_CANNOT_RUN;

    // Entries are read only for palettes that can be made: a count above 256 would not fit
    // the 256-entry buffer, so it makes no palette and reads nothing.
    for (const BmrPaletteRecord& p : out->palettes)
        if (bmrPaletteSize(p.entry_count) && !rangeInside(stream, p.entries_offset, u64(p.entry_count) * 4))
            return DRAW_ERR_CANNOT_RUN;

    out->surfaces.resize(surfaces);
    for (u32 i = 0; i < surfaces; ++i) {
        const BmrSurfaceRecord& r = surface_records[i];
        BmrSurfacePlan& plan = out->surfaces[i];
        plan.record = r;
        plan.mip_levels = r.mip_levels & 0xFFFF;
        plan.has_pixels = r.packing == BMR_STORED || r.packing == BMR_LZSS;
        plan.levels_size = bmrLevelsSize(r, plan.mip_levels);
        plan.data_size = 0;
        plan.pixels_fit = false;
        if (!plan.has_pixels) continue;
        if (!rangeInside(stream, r.data_offset, r.stored_size)) return DRAW_ERR_CANNOT_RUN;
        bool possible = true;
        if (r.packing == BMR_STORED) {
            plan.data_size = r.stored_size < r.unpacked_size ? r.stored_size : r.unpacked_size;
        } else {
            plan.data_size = r.unpacked_size;
            possible = u64(r.unpacked_size) <= u64(r.stored_size) * kLzssMostPerByte;
        }
        plan.pixels_fit = possible && plan.levels_size <= plan.data_size;
    }
    return 0;
}
