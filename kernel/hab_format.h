// The HAB0 archive format: a header of 32 or 48 bytes, a directory of n entries of e bytes
// followed by a name table of t bytes (optionally LZSS-packed), then the items' data. Every
// count, offset and size is checked here, in 64-bit arithmetic, before anything is read
// through it; after habPrepareDirectory every entry's data lie inside the archive and its
// name inside the table (or it has none).
#pragma once

#include "wq_types.h"

constexpr u32 kHabMagic = 0x30424148;  // "HAB0"
constexpr u32 kHabShortHeader = 32;
constexpr u32 kHabLongHeader = 48;
constexpr u32 kHabNameLimit = 1024;    // longest name a lower-case lookup handles
constexpr u32 kHabNoName = 0xFFFFFFFF; // a prepared entry's name offset when its name is unusable

enum : u16 {
    kHabLowerCaseNames = 0x1,
    kHabDataOrder = 0x4,               // the directory is in data order, for index access
    kHabPackedDirectory = 0x8,
};

struct HabHeaderRecord {               // on disk, little-endian
    u32 magic;
    u32 reserved4;
    u32 total_size;                    // of the whole archive
    u32 reserved12;
    u16 header_extra;                  // header length minus 16
    u16 flags;
    u16 entry_count;
    u16 entry_size;                    // 12 or more; bytes past the first 12 are not read
    u32 name_table_size;
    u32 reserved28;
};
static_assert(sizeof(HabHeaderRecord) == 32);

struct HabHeaderExtension {            // the 48-byte header's last 16 bytes
    u32 packed_size;                   // of the packed directory
    u32 data_start;                    // from the start of the archive
    u32 reserved[2];
};
static_assert(sizeof(HabHeaderExtension) == 16);

struct HabEntryRecord {                // on disk the first 12 bytes of an entry
    u32 name_offset;                   // into the name table
    u32 data_offset;                   // from the data start
    u32 size;
};
static_assert(sizeof(HabEntryRecord) == 12);

// A header checked against itself.
struct HabLayout {
    u32 header_length = 0;             // 32 or 48
    u16 flags = 0;
    u32 count = 0;
    u32 entry_size = 0;
    u32 names_size = 0;
    u32 directory_size = 0;            // count * entry_size + names_size, unpacked
    u32 stored_directory_size = 0;     // as it lies behind the header (packed or not)
    u32 data_start = 0;                // from the start of the archive
    u32 total_size = 0;                // the header's field, trusted only to load the archive whole
    u64 extent = 0;                    // the bytes the directory and every item must lie within
};

// The header's first 32 bytes tell how long it is.
s32 habHeaderLength(const u8* bytes, u32 available, u32* out_length);  // 0, -11 fewer than 32 bytes, -13
// The whole header (32 or 48 bytes): 0, -11 fewer bytes than the header needs, -13 not HAB0 or
// damaged (length other than 32 or 48, entries under 12 bytes, a directory that overflows or
// does not fit the extent, a packed directory without the 48-byte header, a data start
// outside the extent). The extent of an archive loaded whole is its header's total size;
// a streamed one is read where it lies, so its extent is what its file (or the item that
// holds it) really has, whatever the total-size field says.
s32 habReadLayout(const u8* bytes, u32 available, HabLayout* out);
s32 habReadStreamedLayout(const u8* bytes, u32 available, u64 extent, HabLayout* out);

// A prepared directory: compact 12-byte entries and the name table behind them.
struct HabDirectory {
    HabEntryRecord* entries = nullptr;
    u32 count = 0;
    const char* names = nullptr;
    u32 names_size = 0;
    bool lower_case = false;
};

// Prepares `layout.directory_size` unpacked directory bytes in place: the entries become
// compact records at the start (the name table stays where it is) and every item must lie
// inside the extent. For name access a name offset that does not start a name ending inside
// the table leaves that item unnamed (kHabNoName: never found, listed first), the names are
// lowered (header flag 1) and the entries sorted by name unless the header keeps data order;
// index access never reads names, and a data-order directory is sorted by data offset.
// 0 or -13. `raw` must be 4-byte aligned.
s32 habPrepareDirectory(u8* raw, const HabLayout& layout, bool index_access, HabDirectory* out);

const char* habEntryName(const HabDirectory& directory, u32 index);  // null outside the table
s32 habFindName(const HabDirectory& directory, const char* name);    // entry index, or -1

// The item-stream seek rule: the new position within 0..size, or -3 for an unknown origin.
s64 habSeekPosition(u32 size, u32 position, s32 offset, u32 origin);
