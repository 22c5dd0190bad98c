/*
 * Finds, reads, writes and deletes the dated and numbered clone files in the save folder, and
 * turns the counters inside them into 16-bit figures for a computer-controlled typist. A file is a
 * 64-byte little-endian header followed by the sealed payload. A read goes from name to path, then
 * through the size, magic and seal checks before the caller's buffers are filled. The figures come
 * from g_clone_payload: clone_build_opponent loads it itself, while clone_get_typing_stats uses
 * whatever was loaded before. Reading and writing share the static file_image, so the two must not
 * overlap.
 */
#include "player_clone.h"
#include "save_data.h"
#include "save_files.h"
#include "save_seal.h"
#include "wq_kernel.h"

#include <cstdio>
#include <cstring>

player_clone_header g_clone_header = {};
u8 g_clone_payload[clone_payload_size] = {};

namespace {

constexpr u32 path_size = 260;

// The whole file as it is on disk, and the payload as the seal opens it.
u8 file_image[clone_file_size];

// Stops at the first character that is not a digit, a terminator included, and writes the value
// only on success. "012" runs through 0 and 1 to 12.
bool digits(const char* at, u32 count, u32* value) {
    u32 v = 0;
    for (u32 i = 0; i < count; ++i) {
        if (at[i] < '0' || at[i] > '9') return false;
        v = v * 10 + u32(at[i] - '0');
    }
    *value = v;
    return true;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Folder and name are joined with nothing between them, so the folder has to end in its own
// separator.
bool path_of(const char* name, char* out) {
    const char* folder = save_folder();
    if (!name || !folder[0]) return false;
    const int n = std::snprintf(out, path_size, "%s%s", folder, name);
    // snprintf returns the length it wanted, so 260 or more means the path was cut and is refused.
    return n > 0 && static_cast<u32>(n) < path_size;
}

// Built byte by byte, so the result depends on neither the host's byte order nor alignment: 78 56
// 34 12 reads as 0x12345678.
u32 get_le32(const u8* at) { return u32(at[0]) | u32(at[1]) << 8 | u32(at[2]) << 16 | u32(at[3]) << 24; }

void put_le32(u8* at, u32 v) {
    for (u32 i = 0; i < 4; ++i) at[i] = static_cast<u8>(v >> (8 * i));
}

// Treats the header as sixteen 32-bit words, which fixes its size on disk at 64 bytes, the offset
// where the sealed part begins.
void header_to_bytes(const player_clone_header& header, u8* out) {
    u32 words[16];
    std::memcpy(words, &header, sizeof words);
    for (u32 i = 0; i < 16; ++i) put_le32(out + 4 * i, words[i]);
}

void header_from_bytes(const u8* bytes, player_clone_header* header) {
    u32 words[16];
    for (u32 i = 0; i < 16; ++i) words[i] = get_le32(bytes + 4 * i);
    std::memcpy(header, words, sizeof words);
}

// The search behind the find functions: the wanted file of the lowest number (then the
// earliest date), so the answer does not hang on the order the folder lists its files in.
struct clone_search {
    // The filters are signed 64-bit so that -1 can never equal a parsed 32-bit number.
    s64 number = -1;   // -1 any
    s64 year = -1;
    s64 month = -1;
    s64 day = -1;
    u32 count = 0;
    u64 best_key = ~u64(0);
    char best[clone_name_length + 1] = {};
};

void visit_clone(const char* name, void* context) {
    clone_search& s = *static_cast<clone_search*>(context);
    u32 number, year, month, day;
    if (!clone_parse_name(name, &number, &year, &month, &day)) return;
    if ((s.number >= 0 && number != s.number) || (s.year >= 0 && year != s.year) ||
        (s.month >= 0 && month != s.month) || (s.day >= 0 && day != s.day))
        return;
    ++s.count;
    // The name's digit counts keep the fields apart: a year up to 9999 fits its 16 bits, and month
    // and day up to 99 fit 8 each. 012_2001_03_05 gives 0xC07D10305, so number weighs most, then
    // year, month and day.
    const u64 key = u64(number) << 32 | u64(year) << 16 | u64(month) << 8 | day;
    if (key < s.best_key) {
        s.best_key = key;
        std::memcpy(s.best, name, clone_name_length);
        s.best[clone_name_length] = '\0';
    }
}

bool find(clone_search& s, char* name, u32 size) {
    const char* folder = save_folder();
    if (!folder[0] || !save_file_list(folder, visit_clone, &s) || s.count == 0) return false;
    // A null name asks just for the count. Otherwise the buffer must hold the name and its
    // terminator, or the search fails although a file matched.
    if (name) {
        if (size <= clone_name_length) return false;
        std::memcpy(name, s.best, clone_name_length + 1);
    }
    return true;
}

// After a failed read the caller gets an empty record dated today instead of old contents; its
// zero counters then read as no data.
void fail_outputs(player_clone_header* header, u8* payload, const save_date& today) {
    if (header) {
        std::memset(header, 0, sizeof *header);
        header->magic = clone_magic;
        header->year = today.year;
        header->month = today.month;
        header->day = today.day;
    }
    if (payload) std::memset(payload, 0, clone_payload_size);
}

// A record of the payload at a byte offset, or null when it would not lie inside it.
const u8* record_at(u32 offset) {
    return offset + clone_record_size <= clone_payload_size ? g_clone_payload + offset : nullptr;
}

// A null record reads as zeros, so an offset outside the payload ends up on the same path as a
// record without data.
u32 word(const u8* record, u32 index) { return record ? get_le32(record + 4 * index) : 0; }

// Every figure: a quotient of unsigned values in single precision, truncated toward zero;
// 0 for a zero divisor, 65535 at most.
u16 figure(f32 value) {
    // Written as a negated test so that NaN also gives 0.
    if (!(value > 0.0f)) return 0;
    // The limit is applied before the cast, because converting a float too large for the integer
    // type is undefined.
    return value >= 65535.0f ? 65535 : static_cast<u16>(value);
}
u16 plus_two(u16 v) { return static_cast<u16>(v > 65533 ? 65535 : v + 2); }
// Scales before dividing, so the fraction survives until the final truncation: 50 over 600 with a
// scale of 3600 gives 300.
u16 ratio(f64 dividend, f64 divisor, f32 scale) {
    if (divisor == 0.0) return 0;
    return figure(static_cast<f32>(dividend) * scale / static_cast<f32>(divisor));
}

} // namespace

u32 clone_parse_name(const char* name, u32* number, u32* year, u32* month, u32* day) {
    // The length is checked first, which keeps every fixed index below inside the string.
    if (!name || std::strlen(name) != clone_name_length) return 0;
    u32 n, y, m, d;
    if (!digits(name, 3, &n) || name[3] != '_' || !digits(name + 4, 4, &y) || name[8] != '_' ||
        !digits(name + 9, 2, &m) || name[11] != '_' || !digits(name + 12, 2, &d) || name[14] != '.' ||
        upper(name[15]) != 'B' || upper(name[16]) != 'I' || upper(name[17]) != 'N')
        return 0;
    // Outputs are written after the whole name has matched, and each may be null. Month and day
    // are checked as digits, not as calendar values, so 00 and 99 pass.
    if (number) *number = n;
    if (year) *year = y;
    if (month) *month = m;
    if (day) *day = d;
    return 1;
}

u32 clone_format_path(char* out, u32 size, u32 number, u32 year, u32 month, u32 day) {
    if (!out || size == 0) return 0;
    out[0] = '\0';
    const char* folder = save_folder();
    // The widths in the format are minimums; these limits keep each field at its exact width, so
    // clone_parse_name accepts the result.
    if (!folder[0] || number > 999 || year > 9999 || month > 99 || day > 99) return 0;
    const int n = std::snprintf(out, size, "%s%03u_%04u_%02u_%02u.BIN", folder, number, year, month, day);
    if (n <= 0 || static_cast<u32>(n) >= size) {
        out[0] = '\0';
        return 0;
    }
    return 1;
}

u32 clone_count_files() {
    clone_search s;
    // A missing folder or a failed listing also counts as 0.
    return find(s, nullptr, 0) ? s.count : 0;
}

u32 clone_find_by_date(u32 year, u32 month, u32 day, char* name, u32 size) {
    clone_search s;
    s.year = year;
    s.month = month;
    s.day = day;
    return find(s, name, size) ? 1 : 0;
}

u32 clone_find_by_number(u32 number, char* name, u32 size) {
    clone_search s;
    // When several dates share the number, the earliest is returned.
    s.number = number;
    return find(s, name, size) ? 1 : 0;
}

clone_read clone_file_read_checked(player_clone_header* header, const char* name, u8* payload) {
    // Taken once, so the file looked for and the date put into a failed header belong to the same
    // day.
    const save_date today = save_file_system_date();
    char found[clone_name_length + 1];
    if (!name) {
        if (!clone_find_by_date(today.year, today.month, today.day, found, sizeof found)) {
            fail_outputs(header, payload, today);
            return clone_read_missing;
        }
        name = found;
    }
    char path[path_size];
    u64 size = 0;
    const save_read_result read = path_of(name, path) ? save_file_read_exact(path, file_image, clone_file_size, &size)
                                                      : save_read_missing;
    if (read != save_read_ok) {
        fail_outputs(header, payload, today);
        // A wrong size counts as damage and a failed read as unavailable; the remaining results,
        // and a path that could not be built, count as missing.
        if (read == save_read_wrong_size) {
            wqTrace("clone: \"%s\" holds %llu bytes, not %u: not read\n", path, static_cast<unsigned long long>(size),
                    clone_file_size);
            return clone_read_damaged;
        }
        return read == save_read_failed ? clone_read_unavailable : clone_read_missing;
    }
    if (get_le32(file_image) != clone_magic) {
        // Not a clone file of ours after all: it goes out of the way, but is not destroyed.
        char aside[path_size + 16];
        if (save_file_keep_aside(path, aside, sizeof aside)) wqTrace("clone: \"%s\" is no clone file: kept as \"%s\"\n", path, aside);
        fail_outputs(header, payload, today);
        return clone_read_set_aside;
    }
    // The seal is opened into a separate buffer, so payload bytes that fail it never reach the
    // caller.
    static u8 opened[clone_payload_size];
    if (!save_seal_open(opened, sizeof opened, file_image + 64, clone_file_size - 64)) {
        wqTrace("clone: \"%s\" fails its seal: not read\n", path);
        fail_outputs(header, payload, today);
        return clone_read_damaged;
    }
    if (header) header_from_bytes(file_image, header);
    if (payload) {
        std::memcpy(payload, opened, clone_payload_size);
        // Clears word 4, at byte 16, of every record in the first two tables of the caller's copy.
        // None of the ratios below use that word.
        for (u32 r = 0; r < 2 * clone_table_records; ++r) put_le32(payload + r * clone_record_size + 16, 0);
    }
    return clone_read_ok;
}

u32 clone_file_read(player_clone_header* header, const char* name, u8* payload) {
    return clone_file_read_checked(header, name, payload) == clone_read_ok ? 1 : 0;
}

// Loads today's file. The global buffers are overwritten even on failure, then with the empty
// record.
u32 clone_load_current() { return clone_file_read(&g_clone_header, nullptr, g_clone_payload); }

u32 clone_load_by_number(u32 number, player_clone_header* header, u8* payload) {
    if (number > 999 || !header || !payload) return 0;
    char name[clone_name_length + 1];
    // With no matching file the caller's buffers stay untouched, whereas a file that is found but
    // cannot be read fills them with the empty record.
    if (!clone_find_by_number(number, name, sizeof name)) return 0;
    return clone_file_read(header, name, payload);
}

u32 clone_write_file(player_clone_header* header, const u8* payload, const char* full_path) {
    if (!header) return 0;
    // Changes the caller's header, even if the write then fails.
    header->magic = clone_magic;
    return clone_file_write(full_path, header, payload);
}

// The header is stored as given, so its magic must already be clone_magic, or the next read sets
// the file aside. clone_write_file fills it in first.
u32 clone_file_write(const char* full_path, const player_clone_header* header, const u8* payload) {
    char temporary[path_size];
    if (!full_path || !header || !payload || !path_of(clone_temporary_name, temporary)) return 0;
    header_to_bytes(*header, file_image);
    if (!save_seal(file_image + 64, payload, clone_payload_size)) return 0;
    const u8* parts[] = { file_image };
    const u32 sizes[] = { clone_file_size };
    // The image is complete before anything is written, and it passes through a temporary file in
    // the save folder, so a failure leaves the earlier file in place.
    if (!save_file_replace(full_path, temporary, parts, sizes, 1)) {
        wqTrace("clone: \"%s\" could not be written: the previous file is kept\n", full_path);
        return 0;
    }
    return 1;
}

u32 clone_delete_all() {
    struct names {
        char list[64][clone_name_length + 1];
        u32 count = 0;
        bool more = false;
    };
    const char* folder = save_folder();
    if (!folder[0]) return 0;
    u32 deleted = 0;
    // Collected first, deleted after: a folder is not changed while it is listed.
    for (;;) {
        names found;
        save_file_list(folder, [](const char* name, void* context) {
            names& n = *static_cast<names*>(context);
            if (!clone_parse_name(name, nullptr, nullptr, nullptr, nullptr)) return;
            // The list holds 64 names, and any further match asks for another round: 150 files go
            // in rounds of 64, 64 and 22.
            if (n.count == 64) {
                n.more = true;
                return;
            }
            std::memcpy(n.list[n.count++], name, clone_name_length + 1);
        }, &found);
        u32 this_round = 0;
        for (u32 i = 0; i < found.count; ++i) {
            char path[path_size];
            if (path_of(found.list[i], path) && save_file_delete(path)) ++this_round;
        }
        deleted += this_round;
        // A round that deletes nothing ends the loop; otherwise files that cannot be deleted would
        // be listed again for ever.
        if (!found.more || this_round == 0) break;
    }
    return deleted;
}

void clone_clear_buffers() {
    std::memset(&g_clone_header, 0, sizeof g_clone_header);
    std::memset(g_clone_payload, 0, sizeof g_clone_payload);
}

void clone_get_typing_stats(u16* out) {
    if (!out) {
        wqAssertFailed("player_clone", 1057);
        return;
    }
    const u8* r = record_at(0);
    // Without data the output keeps whatever the caller had in it. With data it needs room for 18
    // entries, of which 8 to 13 are not written.
    if (word(r, 0) == 0) return;
    out[0] = out[1] = ratio(word(r, 1), word(r, 0), 3600.0f);
    out[2] = out[3] = ratio(word(r, 3), word(r, 2), 10000.0f);
    const u16 reaction = ratio(word(r, 5), word(r, 6), 1.0f);
    out[4] = out[6] = out[14] = out[16] = reaction;
    out[5] = out[7] = out[15] = out[17] = plus_two(reaction);
}

void clone_build_opponent(clone_typist_slot* out) {
    if (!out) {
        wqAssertFailed("player_clone", 359);
        return;
    }
    // The slot's counters are cleared before anything can fail, so they are reset even when no
    // file loads.
    out->wait = 0;
    out->key_interval = 0;
    out->carry = 0;
    out->hold = 0;
    if (!clone_load_current() || !out->params || !out->behaviour) return;
    u16* stats = out->params;
    clone_typist_behaviour& table = *out->behaviour;

    const u8* first = record_at(0);
    const u8* second = record_at(clone_table_records * clone_record_size);
    f64 sum[7];
    // Two 32-bit counters can add up to more than 32 bits hold; a double keeps the sum exact.
    for (u32 i = 0; i < 7; ++i) sum[i] = f64(word(first, i)) + f64(word(second, i));
    const u16 speed = ratio(sum[1], sum[0], 3600.0f);
    const u16 rate = ratio(sum[3], sum[2], 10000.0f);
    const u16 reaction = ratio(sum[5], sum[6], 1.0f);
    stats[0] = stats[1] = speed;
    stats[2] = stats[3] = rate;
    stats[4] = stats[6] = stats[14] = stats[16] = reaction;
    stats[5] = stats[7] = stats[15] = stats[17] = plus_two(reaction);
    stats[11] = 2;
    stats[12] = 3;
    stats[13] = 2;

    table.valid = 0;
    const u8* c = record_at(clone_record_stage4);
    if (word(c, 0) == 0) {
        // With no record of its own, this stage is derived from the overall figures: a speed of
        // 300 becomes 240, and a rate of 9500 becomes 9700, with 10000 as the ceiling.
        table.stage4_speed_low = table.stage4_speed_high = figure(static_cast<f32>(speed) * 4.0f / 5.0f);
        table.stage4_accuracy_low = table.stage4_accuracy_high = static_cast<u16>(rate + 200 < 10000 ? rate + 200 : 10000);
    } else {
        table.stage4_speed_low = table.stage4_speed_high = ratio(word(c, 1), word(c, 0), 3600.0f);
        table.stage4_accuracy_low = table.stage4_accuracy_high = ratio(word(c, 3), word(c, 2), 10000.0f);
    }
    table.valid |= 0x80;

    const u8* d = record_at(clone_record_category4);
    if (word(d, 0) == 0) {
        // The category figures are left unwritten here, so a reader has to check category_data or
        // bit 0x40 before using them.
        table.category_data = 0;
    } else {
        table.category_speed_low = table.category_speed_high = ratio(word(d, 1), word(d, 0), 3600.0f);
        table.category_accuracy_low = table.category_accuracy_high = ratio(word(d, 3), word(d, 2), 10000.0f);
        table.valid |= 0x40;
        table.category_data = 1;
    }

    const u8* e = record_at(clone_record_duel);
    if (word(e, 0) != 0) {
        stats[8] = stats[9] = ratio(word(e, 5), word(e, 6), 1.0f);
        // A duel without a single choice between marks says nothing of the player's preference:
        // the default stands rather than a preference of 0 (always the other mark).
        const u8* f = record_at(clone_record_mark);
        // The share of word 1 in word 0 as a percentage: 30 of 50 gives 60.
        stats[10] = word(f, 0) != 0 ? ratio(word(f, 1), word(f, 0), 100.0f) : 60;
    } else {
        // Without duel data the overall reaction is stretched by half and truncated: 21 gives 31.
        stats[8] = stats[9] = figure(static_cast<f32>(reaction) * 1.5f);
        stats[10] = 60;
    }
}
