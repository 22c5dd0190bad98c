/*
 * Turns the raw bytes of a HAB archive's header and directory into checked structures, and answers
 * name lookups and seeks from them without any file access. A caller first gets a layout from the
 * header, then hands that layout and the unpacked directory bytes to habPrepareDirectory, which
 * rewrites them in place. Lookups then run on the resulting HabDirectory, which points into the
 * caller's buffer, so that buffer must outlive it. Sizes and offsets are tested in the layout step
 * and again per entry.
 */
#include "hab_format.h"

#include <algorithm>
#include <cstring>

#include "wq_kernel.h"

namespace {

u16 le16(const u8* p) { return u16(p[0] | (p[1] << 8)); }
u32 le32(const u8* p) { return u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24); }

// Reads up to byte 27, so the caller must have checked the length first. Assembling fields byte by
// byte makes host byte order and alignment irrelevant.
HabHeaderRecord decodeHeader(const u8* p) {
    HabHeaderRecord h{};
    h.magic = le32(p);
    h.total_size = le32(p + 8);
    h.header_extra = le16(p + 16);
    h.flags = le16(p + 18);
    h.entry_count = le16(p + 20);
    h.entry_size = le16(p + 22);
    h.name_table_size = le32(p + 24);
    return h;
}

char lowered(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}  // namespace

// Needs only the short header to tell which form is present. Too few bytes and a wrong format give
// different errors, and the length stays 0 on both.
s32 habHeaderLength(const u8* bytes, u32 available, u32* out_length) {
    *out_length = 0;
    if (!bytes || available < kHabShortHeader) return WQ_ERR_SHORT_ARCHIVE;
    const HabHeaderRecord h = decodeHeader(bytes);
    if (h.magic != kHabMagic) return WQ_ERR_NOT_ARCHIVE;
    const u32 length = u32(h.header_extra) + 16;
    if (length != kHabShortHeader && length != kHabLongHeader) return WQ_ERR_NOT_ARCHIVE;
    *out_length = length;
    return WQ_OK;
}

namespace {

// The header's own fields checked against each other and against `extent`, the bytes the
// archive occupies; `extent_from_header` takes the header's total size for it.
s32 readLayout(const u8* bytes, u32 available, u64 extent, bool extent_from_header, HabLayout* out) {
    *out = HabLayout{};
    u32 length = 0;
    const s32 checked = habHeaderLength(bytes, available, &length);
    if (checked < 0) return checked;
    // The long form's extension lies at bytes 32 to 39, beyond what habHeaderLength asked for.
    if (available < length) return WQ_ERR_SHORT_ARCHIVE;
    const HabHeaderRecord h = decodeHeader(bytes);
    if (h.entry_size < sizeof(HabEntryRecord)) return WQ_ERR_NOT_ARCHIVE;

    // Computed in 64 bits because the product of two 16-bit fields plus a 32-bit size can pass 32
    // bits. The test below also makes the later narrowing to u32 lossless.
    const u64 directory = u64(h.entry_count) * h.entry_size + h.name_table_size;
    if (length + directory > 0xFFFFFFFFu) return WQ_ERR_NOT_ARCHIVE;  // no block could hold it
    HabLayout l;
    l.header_length = length;
    l.flags = h.flags;
    l.count = h.entry_count;
    l.entry_size = h.entry_size;
    l.names_size = h.name_table_size;
    l.directory_size = u32(directory);
    l.total_size = h.total_size;
    l.extent = extent_from_header ? h.total_size : extent;
    if (length == kHabLongHeader) {
        const HabHeaderExtension e{le32(bytes + 32), le32(bytes + 36), {0, 0}};
        l.stored_directory_size = (h.flags & kHabPackedDirectory) ? e.packed_size : l.directory_size;
        l.data_start = e.data_start;
    } else {
        if (h.flags & kHabPackedDirectory) return WQ_ERR_NOT_ARCHIVE;  // nowhere to say its packed size
        l.stored_directory_size = l.directory_size;
        l.data_start = u32(length + directory);
    }
    // Measured with the stored size, which for a packed directory differs from the directory_size
    // it unpacks to.
    const u64 directory_end = u64(length) + l.stored_directory_size;
    if (directory_end > l.extent) return WQ_ERR_NOT_ARCHIVE;
    if (l.data_start < directory_end || l.data_start > l.extent) return WQ_ERR_NOT_ARCHIVE;
    *out = l;
    return WQ_OK;
}

}  // namespace

s32 habReadLayout(const u8* bytes, u32 available, HabLayout* out) {
    return readLayout(bytes, available, 0, true, out);
}

// The caller's extent bounds everything here; the header's total size is copied to the layout but
// not compared with it.
s32 habReadStreamedLayout(const u8* bytes, u32 available, u64 extent, HabLayout* out) {
    return readLayout(bytes, available, extent, false, out);
}

// `raw` must be writable, aligned for HabEntryRecord and hold directory_size unpacked bytes. On
// failure `out` stays empty, though `raw` may be partly rewritten.
s32 habPrepareDirectory(u8* raw, const HabLayout& layout, bool index_access, HabDirectory* out) {
    *out = HabDirectory{};
    const u32 n = layout.count;
    auto* entries = reinterpret_cast<HabEntryRecord*>(raw);
    char* names = reinterpret_cast<char*>(raw) + u64(n) * layout.entry_size;
    const u32 t = layout.names_size;

    // A name must end inside the table: an offset is good up to the table's last zero.
    // Index access never looks at names, so a damaged table does not matter there.
    u64 names_end = 0;  // one past the last offset that starts a terminated name
    // With the five bytes "ab\0cd" the last zero is at 2, so names_end is 3: offsets 0 to 2 are
    // good, while 3 would run off the table. A table without a zero leaves every item unnamed.
    for (u32 i = t; i-- > 0;)
        if (names[i] == '\0') {
            names_end = u64(i) + 1;
            break;
        }

    // Entries are packed to the front as they are decoded: with 16-byte entries, record 1 is read
    // at 16 and written at 12. The name table does not move.
    for (u32 i = 0; i < n; ++i) {
        HabEntryRecord e;
        const u8* from = raw + u64(i) * layout.entry_size;
        e.name_offset = u32(from[0]) | (u32(from[1]) << 8) | (u32(from[2]) << 16) | (u32(from[3]) << 24);
        e.data_offset = u32(from[4]) | (u32(from[5]) << 8) | (u32(from[6]) << 16) | (u32(from[7]) << 24);
        e.size = u32(from[8]) | (u32(from[9]) << 8) | (u32(from[10]) << 16) | (u32(from[11]) << 24);
        if (!index_access && e.name_offset >= names_end) e.name_offset = kHabNoName;  // an unnamed item
        // Data offsets count from data_start; the 64-bit sum cannot wrap past the test.
        if (u64(layout.data_start) + e.data_offset + e.size > layout.extent) return WQ_ERR_NOT_ARCHIVE;
        entries[i] = e;  // never ahead of the bytes still to be read: 12 <= entry size
    }

    if (!index_access) {
        // Must precede the sort: "Zed" ranks before "abc" as stored but after it once lowered, and
        // habFindName compares lowered keys.
        if (layout.flags & kHabLowerCaseNames) std::transform(names, names + t, names, lowered);
        // Unnamed items sort first; nothing can find them.
        if (!(layout.flags & kHabDataOrder))
            std::sort(entries, entries + n, [names](const HabEntryRecord& a, const HabEntryRecord& b) {
                // Two unnamed items compare equal, as std::sort requires, and kHabNoName never
                // reaches strcmp as an offset.
                if (a.name_offset == kHabNoName || b.name_offset == kHabNoName)
                    return a.name_offset == kHabNoName && b.name_offset != kHabNoName;
                return std::strcmp(names + a.name_offset, names + b.name_offset) < 0;  // unsigned bytes
            });
    } else if (layout.flags & kHabDataOrder) {
        // Afterwards an index means the item's rank by data offset, not its place in the stored
        // directory.
        std::sort(entries, entries + n,
                  [](const HabEntryRecord& a, const HabEntryRecord& b) { return a.data_offset < b.data_offset; });
    }
    out->entries = entries;
    out->count = n;
    out->names = names;
    out->names_size = t;
    out->lower_case = (layout.flags & kHabLowerCaseNames) != 0;
    return WQ_OK;
}

const char* habEntryName(const HabDirectory& directory, u32 index) {
    if (index >= directory.count || directory.entries[index].name_offset >= directory.names_size) return nullptr;
    return directory.names + directory.entries[index].name_offset;
}

s32 habFindName(const HabDirectory& directory, const char* name) {
    if (!name) return -1;
    char key_buffer[kHabNameLimit + 1];
    const char* key = name;
    if (directory.lower_case) {
        // Stops one past the limit, enough to detect an overlong name without scanning the rest.
        const size_t length = strnlen(name, kHabNameLimit + 1);
        if (length > kHabNameLimit) return -1;  // longer than any lowered name we compare
        std::transform(name, name + length, key_buffer, lowered);
        key_buffer[length] = '\0';
        key = key_buffer;
    }
    // Unnamed items rank below every name, as the sort put them.
    u32 low = 0, high = directory.count;
    // Searches [low, high). For an unnamed item, "a", "b" and key "b", middle is 1, then 2, which
    // matches. Among duplicate names, whichever is probed first wins.
    while (low < high) {
        const u32 middle = low + (high - low) / 2;
        const char* entry = habEntryName(directory, middle);
        const int order = entry ? std::strcmp(key, entry) : 1;
        if (order == 0) return s32(middle);
        if (order < 0) high = middle;
        else low = middle + 1;
    }
    return -1;
}

// Returns a position within [0, size], or a negative error for an unknown origin; 64 bits keep
// large positions distinct from errors. With size 100 and position 90, moving 20 from the current
// position gives 110, clamped to 100.
s64 habSeekPosition(u32 size, u32 position, s32 offset, u32 origin) {
    s64 target = 0;
    switch (origin) {
    case 0: target = offset; break;
    case 1: target = s64(position) + offset; break;
    case 2: target = offset > 0 ? s64(size) : s64(size) + offset; break;
    default: return WQ_ERR_NULL_ARGUMENT;
    }
    return std::clamp<s64>(target, 0, size);
}
