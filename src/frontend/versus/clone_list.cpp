// The clone list: every clone file of the save folder that holds figures for the current input
// method, graded; the date jumps and the deletion that act on it.
#include "clone_list.h"
#include "save_data.h"
#include "save_files.h"
#include "sound_cues.h"
#include "user_data.h"
#include "versus_controller.h"
#include "wq_kernel.h"

#include <cstdio>
#include <cstring>

clone_list_entry g_clone_list[clone_list_capacity] = {};
s32 g_clone_list_count = 0;
s32 g_clone_selected = 0;

namespace {

constexpr u32 cue_move = 0xA9;
constexpr u32 cue_refused = 0x1316A9;
constexpr u32 numbers = 1000;   // record numbers 000..999
constexpr u32 name_size = clone_name_length + 1;
constexpr u32 path_size = 260;

// Put together byte by byte, so the saved figures read the same whatever the host's byte order or
// the pointer's alignment.
u32 get_le32(const u8* at) { return u32(at[0]) | u32(at[1]) << 8 | u32(at[2]) << 16 | u32(at[3]) << 24; }
void put_le32(u8* at, u32 v) {
    for (u32 i = 0; i < 4; ++i) at[i] = static_cast<u8>(v >> (8 * i));
}

// Decimal digits keep dates in calendar order and readable: 15 March 2004 becomes 20040315.
u32 date_key_of(u32 year, u32 month, u32 day) { return year * 10000 + month * 100 + day; }

// One listing of the folder gives every number's file: the earliest date of each number, as
// clone_load_by_number would pick it, without listing the folder once per number.
struct number_files {
    char name[numbers][name_size];
    u64 key[numbers];
};
number_files g_files;

// Called for each name in the folder listing. Names that do not parse as clone files are passed
// over, and of several files with one number the earliest date stays. On equal dates the first one
// listed is kept.
void visit_number(const char* name, void* context) {
    number_files& f = *static_cast<number_files*>(context);
    u32 number, year, month, day;
    if (!clone_parse_name(name, &number, &year, &month, &day) || number >= numbers) return;
    const u64 key = u64(year) << 16 | u64(month) << 8 | day;
    if (key >= f.key[number]) return;
    f.key[number] = key;
    std::memcpy(f.name[number], name, name_size);
}

// These three totals are the divisors of the accuracy, reflex and speed grades; an entry lacking
// one of them is left out of the list.
bool has_figures(const clone_list_entry& e) {
    const clone_stats_row totals = clone_stats_row_of(e.statistics, clone_input_method(), 0);
    return totals.attempts != 0 && totals.reactions != 0 && totals.keys != 0;
}

// The carousel's length: the shown count, or the list's when the screen has not set it.
s32 ring_length(const versus_work& w) {
    if (w.shown_count > 0) return w.shown_count;
    return g_clone_list_count > 0 ? g_clone_list_count : 1;
}

// The remainder of a negative value is negative in C++, so the length is added back: -1 in a ring
// of 5 gives 4.
s32 wrap(s32 value, s32 length) {
    const s32 r = value % length;
    return r < 0 ? r + length : r;
}

// The first valid entry with the smallest (or greatest) date key within [low, high]; -1 none.
s32 find_by_date(u32 low, u32 high, bool greatest) {
    s32 found = -1;
    for (s32 i = 0; i < g_clone_list_count; ++i) {
        const clone_list_entry& e = g_clone_list[i];
        if (!e.valid || e.date_key < low || e.date_key > high) continue;
        // The comparisons are strict, so among entries of the same date the lowest index wins.
        if (found < 0 || (greatest ? e.date_key > g_clone_list[found].date_key : e.date_key < g_clone_list[found].date_key))
            found = i;
    }
    return found;
}

void jump_to(versus_work& w, s32 target) {
    if (target < 0) {
        sound_play_cue(cue_refused);
        return;
    }
    // Already there: no refusal sound, and no scroll is started that would have no steps to make.
    if (target == w.selection) return;
    clone_list_scroll_to(w, target);
}

} // namespace

// Rows lie method by method, so method 1's row 0 comes clone_block_rows records in. The order of
// the seven words is the file's layout and must match clone_stats_row_put. Bad arguments give a
// row of zeros, which has_figures rejects.
clone_stats_row clone_stats_row_of(const u8* statistics, u32 input_method, u32 row) {
    clone_stats_row r{};
    if (!statistics || input_method > 1 || row >= clone_block_rows) return r;
    const u8* at = statistics + (input_method * clone_block_rows + row) * clone_record_size;
    u32* const words[] = { &r.frames, &r.keys, &r.attempts, &r.hits, &r.cleared, &r.reaction_frames, &r.reactions };
    for (u32 i = 0; i < 7; ++i) *words[i] = get_le32(at + 4 * i);
    return r;
}

void clone_stats_row_put(u8* statistics, u32 input_method, u32 row, const clone_stats_row& values) {
    if (!statistics || input_method > 1 || row >= clone_block_rows) return;
    u8* at = statistics + (input_method * clone_block_rows + row) * clone_record_size;
    const u32 words[] = { values.frames, values.keys, values.attempts, values.hits,
                          values.cleared, values.reaction_frames, values.reactions };
    for (u32 i = 0; i < 7; ++i) put_le32(at + 4 * i, words[i]);
}

// Any setting other than 1 counts as method 0, so the result can index the two blocks directly.
u32 clone_input_method() { return g_user_data[user_data_input_method] == 1 ? 1 : 0; }

u32 clone_stage_row(u32 stage) {
    // Stages 1 and 6 share row 2. A stage past the table gets row 0, the totals.
    static const u8 rows[] = { 1, 2, 3, 4, 5, 6, 2 };   // stages 0..6
    return stage < sizeof rows ? rows[stage] : 0;
}

s32 clone_list_build() {
    std::memset(g_clone_list, 0, sizeof g_clone_list);
    g_clone_list_count = 0;
    std::memset(g_files.name, 0, sizeof g_files.name);
    // The greatest possible key stands for no file yet, so the first date found for a number
    // replaces it.
    for (u64& k : g_files.key) k = ~u64(0);
    const char* folder = save_folder();
    if (!folder[0] || !save_file_list(folder, visit_number, &g_files)) return 0;
    // Every number is tried: a low number deleted hides none of the files above it.
    for (u32 number = 0; number < numbers && g_clone_list_count < s32(clone_list_capacity); ++number) {
        if (!g_files.name[number][0]) continue;
        clone_list_entry& e = g_clone_list[g_clone_list_count];
        if (!clone_file_read(&e.header, g_files.name[number], e.statistics) || !has_figures(e)) {
            // The failed read may have filled part of the slot. It is wiped and used for the next
            // number, so the list has no holes and stays in number order.
            std::memset(&e, 0, sizeof e);
            continue;
        }
        clone_list_grade(e);
        e.valid = 1;
        e.list_position = u32(g_clone_list_count);
        e.date_key = date_key_of(e.header.year, e.header.month, e.header.day);
        e.record_number = number;
        std::memcpy(e.file_name, g_files.name[number], name_size);
        ++g_clone_list_count;
    }
    return g_clone_list_count;
}

u32 clone_entry_file_name(const clone_list_entry& e, char* name, u32 size) {
    // The file is looked for again because it may have gone since the list was built. The name
    // buffer is written only on success.
    if (!e.valid || !e.file_name[0] || !name || size < name_size) return 0;
    char path[path_size];
    const int n = std::snprintf(path, sizeof path, "%s%s", save_folder(), e.file_name);
    if (!save_folder()[0] || n <= 0 || u32(n) >= sizeof path || !save_file_exists(path)) return 0;
    std::memcpy(name, e.file_name, name_size);
    return 1;
}

void clone_list_scroll_to(versus_work& w, s32 target) {
    const s32 length = ring_length(w);
    const s32 forward = wrap(target - w.selection, length);
    const s32 back = wrap(w.selection - target, length);
    w.scroll_direction = forward <= back ? 1 : -1;
    const s32 steps = forward <= back ? forward : back;
    // Long ways are cut to their last ten steps. In a ring of 50 from 5 to 40, forward is 35 and
    // back is 15, so it goes back: the selection leaps to 0, and ten steps back from there end at
    // 40.
    if (steps >= 10) w.selection = wrap(target - 10 * w.scroll_direction, length);
    w.scroll_target = target;
    w.scroll_active = 1;
}

void clone_list_jump_newest(versus_work& w) { jump_to(w, find_by_date(0, ~u32(0), true)); }

void clone_list_jump_month(versus_work& w, u32 month) {
    // The month is looked up in the system date's year only. Adding 30 to the key of day 1 reaches
    // day 31, so March 2004 spans 20040301 to 20040331, and the earliest clone in it is chosen.
    const u32 low = date_key_of(save_file_system_date().year, month, 1);
    jump_to(w, find_by_date(low, low + 30, false));
}

u32 clone_list_delete_selected(versus_work& w) {
    const s32 length = ring_length(w);
    const s32 index = wrap(w.selection, length);
    // The ring can be longer than the list, as at least five places are shown; a place without a
    // clone behind it deletes nothing.
    if (index >= g_clone_list_count || !g_clone_list[index].valid) return 0;
    char name[name_size];
    char path[path_size];
    if (!clone_entry_file_name(g_clone_list[index], name, sizeof name)) {
        wqTrace("clone list: the file of entry %d is gone: nothing deleted\n", index);
        return 0;
    }
    const int n = std::snprintf(path, sizeof path, "%s%s", save_folder(), name);
    if (n <= 0 || u32(n) >= sizeof path || !save_file_delete(path)) return 0;
    // The rebuild renumbers the entries, so the shown count and the selection are set from the new
    // list afterwards.
    clone_list_build();
    w.shown_count = g_clone_list_count < 5 ? 5 : g_clone_list_count;
    // Deleting the last entry moves the selection to the one before it. An empty list gives -1
    // here, which the next line raises to 0.
    if (w.selection > g_clone_list_count - 1) w.selection = g_clone_list_count - 1;
    if (w.selection < 0) w.selection = 0;
    sound_play_cue(cue_move);
    return 1;
}
