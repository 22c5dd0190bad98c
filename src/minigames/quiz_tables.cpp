/*
 * Copies a quiz file image into memory, checks the whole of it, and answers lookups by table id
 * and index from that copy. take_image builds a complete quiz_tables locally and moves it into
 * g_tables only when the checks have passed, so a half-checked file is never served. The lookups
 * go through table_of, which finds nothing until a load has succeeded. Word entries point into the
 * held image, so they last only until the tables are replaced.
 */
#include "quiz_tables.h"

#include <cstring>
#include <memory>

#include "archive_loader.h"
#include "wq_kernel.h"

namespace {

struct loaded_table {
    u32 id, kind, count;
    const u8* records;              // in the image
    const word_entry* words;        // kind words: count entries
};

struct quiz_tables {
    std::unique_ptr<u8[]> image;
    std::unique_ptr<word_entry[]> words;
    loaded_table tables[quiz_table_limit] = {};
    u32 table_count = 0;
    bool in = false;
};
quiz_tables g_tables;

// Copies the bytes out instead of casting the pointer, since offsets in the file need not suit the
// alignment of T.
template <class T>
T read_at(const u8* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The text must hold a zero byte and the reading a zero unit within their own fields, so a string
// read from either cannot run on into the next record.
bool record_sound(const quiz_word_record& r) {
    if (!std::memchr(r.text, 0, sizeof r.text)) return false;
    for (u16 unit : r.reading)
        if (unit == 0) return true;
    return false;
}

// Every count, offset and record is checked before the tables are served.
bool take_image(const u8* data, u32 size) {
    if (!data || size < sizeof(quiz_file_header)) return false;
    const auto header = read_at<quiz_file_header>(data);
    if (header.magic != quiz_file_magic || header.version != quiz_file_version || header.table_count > quiz_table_limit)
        return false;
    const u64 directory_end = sizeof(quiz_file_header) + u64(header.table_count) * sizeof(quiz_table_entry);
    if (directory_end > size) return false;

    quiz_tables t;
    t.image.reset(new u8[size]);
    std::memcpy(t.image.get(), data, size);
    u64 word_total = 0;
    for (u32 i = 0; i < header.table_count; ++i) {
        const auto e = read_at<quiz_table_entry>(t.image.get() + sizeof(quiz_file_header) + i * sizeof(quiz_table_entry));
        const u32 record = quiz_record_size(e.kind);
        // The sum is taken in 64 bits: an offset of 0xFFFFFFF0 with 0x20 bytes of records would
        // wrap to 0x10 in 32 bits and pass.
        if (record == 0 || u64(e.offset) + u64(e.count) * record > size) return false;
        for (u32 k = 0; k < t.table_count; ++k)
            if (t.tables[k].id == e.id) return false;
        t.tables[t.table_count++] = { e.id, e.kind, e.count, t.image.get() + e.offset, nullptr };
        if (e.kind == quiz_kind_words) word_total += e.count;
    }
    t.words.reset(new word_entry[word_total ? word_total : 1]);
    u64 next = 0;
    for (u32 i = 0; i < t.table_count; ++i) {
        loaded_table& table = t.tables[i];
        if (table.kind != quiz_kind_words) continue;
        table.words = t.words.get() + next;
        for (u32 k = 0; k < table.count; ++k) {
            const u8* at = table.records + u64(k) * sizeof(quiz_word_record);
            const auto r = read_at<quiz_word_record>(at);
            if (!record_sound(r)) return false;
            word_entry& w = t.words[next++];
            w = word_entry{};
            w.value = r.value;
            w.flags = r.flags;
            w.text = reinterpret_cast<const char*>(at + offsetof(quiz_word_record, text));
            std::memcpy(w.reading, r.reading, sizeof w.reading);
            w.reading[word_reading_size - 1] = 0;
        }
    }
    t.in = true;
    // Moving hands over the two heap blocks without relocating them, so the records, words and
    // text pointers set above stay valid.
    g_tables = std::move(t);
    return true;
}

const loaded_table* table_of(u32 id) {
    if (!g_tables.in) return nullptr;
    for (u32 i = 0; i < g_tables.table_count; ++i)
        if (g_tables.tables[i].id == id) return &g_tables.tables[i];
    return nullptr;
}

} // namespace

u32 quiz_tables_load() {
    if (g_tables.in) return 1;
    void* data = nullptr;
    u32 size = 0;
    if (!hab_load_item_now(archive_sys, quiz_file_name, &data, &size)) {
        wqTrace("quiz: %s cannot be read; the quiz games have no questions\n", quiz_file_name);
        return 0;
    }
    const bool ok = take_image(static_cast<const u8*>(data), size);
    wqReleaseHabItem(data);
    if (!ok) wqTrace("quiz: %s is damaged (%u bytes); the quiz games have no questions\n", quiz_file_name, size);
    return ok ? 1 : 0;
}

u32 quiz_tables_load_image(const void* data, u32 size) {
    // Drops the old tables first, so a refused image leaves none, and word entries handed out
    // earlier must not be used after this call.
    g_tables = quiz_tables{};
    if (!data || size == 0) return 0;
    return take_image(static_cast<const u8*>(data), size) ? 1 : 0;
}

u32 quiz_table_count(u32 id) {
    const loaded_table* t = table_of(id);
    return t ? t->count : 0;
}

const word_entry* quiz_table_word(u32 id, s32 index) {
    const loaded_table* t = table_of(id);
    if (!t || t->kind != quiz_kind_words || index < 0 || u32(index) >= t->count) return nullptr;
    return &t->words[index];
}

s32 quiz_table_value(u32 id, s32 index) {
    const loaded_table* t = table_of(id);
    if (!t || t->kind != quiz_kind_values || index < 0 || u32(index) >= t->count) return -1;
    // Values are two bytes each, so index 3 reads bytes 6 and 7; the result is 0 to 65535 and
    // cannot be mistaken for -1.
    return read_at<u16>(t->records + 2 * u32(index));
}
