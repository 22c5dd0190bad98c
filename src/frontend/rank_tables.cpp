// Ranking tables: checksums, defaults, the check after loading, and entering results.
#include "rank_tables.h"

#include <cstring>

#include "frontend_services.h"
#include "rank_screens.h"
#include "save_data.h"
#include "stage_services.h"
#include "typing_player.h"
#include "user_data.h"
#include "wq_kernel.h"

u8 g_round_mark = 0;   // a mode's round changed a record: it saves when the round ends

namespace {

constexpr u32 score_row_checked_bytes = offsetof(score_row, checksum);

struct default_texts {
    const char* name;
    const char* title;
    const char* comment;
};

// Our own players, in the characters of the ranking font.
constexpr default_texts default_rows_texts[score_table_rows] = {
    { "\x83\x4a\x83\x51\x83\x6d\x83\x7e\x83\x54\x83\x4c",   // カゲノミサキ
      "\x82\xcd\x82\xe2\x82\xa4\x82\xbf\x82\xdf\x82\xa2\x82\xb6\x82\xf1",   // はやうちめいじん
      "\x82\xbc\x82\xf1\x82\xd1\x82\xaa\x82\xad\x82\xe9\x82\xdc\x82\xa6\x82\xc9\x82\xa4\x82\xbf\x82\xab\x82\xe9" },   // ぞんびがくるまえにうちきる
    { "\x83\x6e\x83\x84\x83\x65",   // ハヤテ
      "\x82\xb5\x82\xb8\x82\xa9\x82\xc8\x82\xe4\x82\xd1",   // しずかなゆび
      "\x82\xe4\x82\xd1\x82\xaa\x82\xa9\x82\xc1\x82\xc4\x82\xc9\x82\xa4\x82\xb2\x82\xad" },   // ゆびがかってにうごく
    { "\x83\x63\x83\x4c\x83\x56\x83\x8d\x83\x86\x83\x45",   // ツキシロユウ
      "\x82\xe6\x82\xe9\x82\xcc\x82\xbd\x82\xa2\x82\xd2\x82\xb7\x82\xc6",   // よるのたいぴすと
      "\x82\xdc\x82\xa2\x82\xc9\x82\xbf\x82\xea\x82\xf1\x82\xb5\x82\xe3\x82\xa4\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7" },   // まいにちれんしゅうしています
    { "\x83\x82\x83\x8a\x83\x6d\x83\x4e\x83\x7d",   // モリノクマ
      "\x82\xe0\x82\xe8\x82\xcc\x82\xce\x82\xf1\x82\xc9\x82\xf1",   // もりのばんにん
      "\x82\xc2\x82\xac\x82\xcd\x82\xe0\x82\xc1\x82\xc6\x82\xcd\x82\xe2\x82\xad\x82\xa4\x82\xc2" },   // つぎはもっとはやくうつ
    { "\x83\x69\x83\x69\x83\x5a",   // ナナセ
      "\x82\xa0\x82\xb3\x82\xcc\x82\xa2\x82\xbf\x82\xce\x82\xf1",   // あさのいちばん
      "\x82\xb1\x82\xc6\x82\xb5\x82\xe0\x82\xe6\x82\xeb\x82\xb5\x82\xad" },   // ことしもよろしく
    { "\x83\x7a\x83\x56\x83\x5d\x83\x89",   // ホシゾラ
      "\x82\xd9\x82\xb5\x82\xf0\x82\xa9\x82\xbc\x82\xa6\x82\xe9",   // ほしをかぞえる
      "\x82\xa0\x82\xb3\x82\xdc\x82\xc5\x82\xa4\x82\xbf\x82\xc2\x82\xc3\x82\xaf\x82\xbd" },   // あさまでうちつづけた
    { "\x83\x4c\x83\x8a\x83\x5e\x83\x6a",   // キリタニ
      "\x82\xab\x82\xe8\x82\xcc\x82\xc8\x82\xa9",   // きりのなか
      "\x82\xab\x82\xe8\x82\xcc\x82\xe6\x82\xe9\x82\xcd\x82\xb1\x82\xed\x82\xa2" },   // きりのよるはこわい
    { "\x83\x88\x83\x8b\x83\x6d\x83\x6c\x83\x52",   // ヨルノネコ
      "\x82\xcb\x82\xb1\x82\xcc\x82\xc4",   // ねこのて
      "\x82\xcb\x82\xb1\x82\xc5\x82\xe0\x82\xa4\x82\xc4\x82\xe9" },   // ねこでもうてる
};
constexpr char default_row0_mark[] = "\x82\x4f\x82\x50";   // ０１, in the bytes no screen reads
static_assert(sizeof(default_row0_mark) <= sizeof(score_row::unused_a));

struct default_figures {
    u16 score;
    u8 side;
    u8 grade;
    u16 year;
    u8 month;
    u8 day;
};
constexpr default_figures default_rows_figures[score_table_rows] = {
    { 5000, 0, 0x00, 2000, 3, 3 },   { 4900, 1, 0x10, 1999, 11, 3 }, { 4800, 0, 0x00, 1999, 12, 13 },
    { 4700, 0, 0x00, 1999, 12, 13 }, { 4600, 1, 0x00, 2000, 1, 1 },  { 4500, 0, 0x00, 1999, 12, 13 },
    { 4400, 0, 0x00, 1999, 12, 13 }, { 4300, 1, 0x00, 1999, 12, 13 },
};

template <u32 N>
void copy_text(char (&field)[N], const char* text) {
    std::strncpy(field, text, N - 1);
    field[N - 1] = 0;
}

u8* score_table_bytes(u32 table) { return g_user_data + rank_score_tables_offset + table * rank_score_table_size; }

u32 score_row_checksum(const score_row& row) {
    return rank_table_checksum(reinterpret_cast<const u8*>(&row), s32(score_row_checked_bytes));
}

// The best-players list and the stage score lists, in place in the user data.
struct list_shape {
    u8* rows;
    u32 row_count;
    u32 row_size;
    u32 key_offset;
};

// False for a kind without a list or a stage list outside 0..4.
bool list_of(s32 kind, u32 list, list_shape* out) {
    if (kind == rank_kind_players) {
        *out = { g_user_data + rank_players_offset, rank_players_rows, rank_player_row_size, rank_player_key_offset };
        return true;
    }
    if (kind == rank_kind_stage_lists && list < rank_stage_list_count) {
        constexpr u32 size = sizeof(rank_entry);
        *out = { g_user_data + rank_stage_lists_offset + list * rank_stage_list_rows * size, rank_stage_list_rows, size, 0 };
        return true;
    }
    return false;
}

s32 key_at(const u8* row, u32 key_offset) {
    s32 key;
    std::memcpy(&key, row + key_offset, sizeof key);
    return key;
}

// Whether a row holding `held` lets `value` in above it.
bool ranks_above(s32 value, s32 held, u32 order) {
    const u32 v = u32(value) & rank_value_mask, h = u32(held) & rank_value_mask;
    // The mask keeps the sign bit, so the values compare as signed.
    return order == rank_order_high_first ? s32(v) > s32(h) : s32(v) < s32(h);
}

} // namespace

u32 rank_table_checksum(const u8* buffer, s32 length) {
    if (!buffer || length < 1) return 0;
    u32 sum = 0;
    bool any = false;
    for (s32 i = 0; i < length; ++i) {
        sum += u32(buffer[i]) * u32(i);
        any = any || buffer[i] != 0;
    }
    return any ? sum | 1u : sum;
}

score_row rank_default_score_row(u32 row) {
    score_row r{};
    if (row >= score_table_rows) return r;
    const default_figures& f = default_rows_figures[row];
    r.total = f.score;
    r.player = f.side;
    r.title = f.grade;
    r.year = f.year;
    r.month = f.month;
    r.day = f.day;
    copy_text(r.name, default_rows_texts[row].name);
    copy_text(r.second, default_rows_texts[row].title);
    copy_text(r.comment, default_rows_texts[row].comment);
    if (row == 0) std::memcpy(r.unused_a, default_row0_mark, sizeof default_row0_mark);
    r.checksum = score_row_checksum(r);
    return r;
}

void rank_table_set_defaults(u32 table, u32 save) {
    if (table >= rank_score_table_count) return;
    for (u32 row = 0; row < score_table_rows; ++row) {
        const score_row r = rank_default_score_row(row);
        std::memcpy(score_table_bytes(table) + row * sizeof(score_row), &r, sizeof r);
    }
    if (save) rank_save_user_data();
}

u32 rank_table_is_sound(u32 table) {
    if (table >= rank_score_table_count) return 0;
    for (u32 row = 0; row < score_table_rows; ++row) {
        score_row r;
        std::memcpy(&r, score_table_bytes(table) + row * sizeof(score_row), sizeof r);
        const u32 sum = score_row_checksum(r);
        if (sum == 0 || sum != r.checksum) return 0;
    }
    return 1;
}

void rank_tables_validate(u32 mode) {
    for (u32 table = 0; table < rank_score_table_count; ++table) {
        if (mode == 0) rank_table_set_defaults(table, 0);
        else if (mode == 1 && !rank_table_is_sound(table)) rank_table_set_defaults(table, 1);
    }
}

namespace {

// Names of the default list rows: five katakana and the terminator.
constexpr const char* default_list_names[] = {
    "\x83\x4a\x83\x51\x83\x6d\x83\x7e\x83\x54",   // カゲノミサ
    "\x83\x6e\x83\x84\x83\x65",                     // ハヤテ
    "\x83\x63\x83\x4c\x83\x56\x83\x8d",             // ツキシロ
    "\x83\x82\x83\x8a\x83\x6d\x83\x4e\x83\x7d",   // モリノクマ
    "\x83\x69\x83\x69\x83\x5a",                     // ナナセ
    "\x83\x7a\x83\x56\x83\x5d\x83\x89",             // ホシゾラ
    "\x83\x4c\x83\x8a\x83\x5e\x83\x6a",             // キリタニ
    "\x83\x88\x83\x8b\x83\x6d\x83\x6c\x83\x52",   // ヨルノネコ
};
constexpr u32 default_list_name_count = sizeof default_list_names / sizeof default_list_names[0];

rank_entry default_entry(s32 value, u32 name) {
    rank_entry e{ value, {} };
    copy_text(e.name, default_list_names[name % default_list_name_count]);
    return e;
}

// The rows every drill and mini-game record had by default before a new save left them empty:
// names and values on each page's scale, which most results could never beat (a count of at
// most 999 against 5000, a drill time of 280 s against 30 s). Kept to know them in an older
// save.
s32 old_record_value(u32 kind, u32 row) {
    const s32 r = s32(row);
    switch (kind) {
    case 0:
    case 1: return 300 - 40 * r;                // words or points
    case 2: return 1800 + 360 * r;              // frames: 0'30.00 on
    case 4: return 4500 + 750 * r;              // hundredths: 0'45.00 on
    case 5: return 2700 + 450 * r;              // frames: 0'45.00 on
    default: return 5000 - 600 * r;             // a number
    }
}

// The Course page reads its kinds apart from the others: kind 1 is a time in frames, ranked
// shortest first, every other kind points. The default times lie past the slowest grade limit
// (80 seconds), so that an ordinary run takes a row.
s32 default_course_value(u32 kind, u32 row) {
    return kind == 1 ? s32(4800 + 600 * row) : old_record_value(0, row);
}

void default_rows(rank_entry (&rows)[rank_record_rows], u32 kind, u32 first_name, s32 (*value_of)(u32 kind, u32 row)) {
    for (u32 row = 0; row < rank_record_rows; ++row) rows[row] = default_entry(value_of(kind, row), first_name + row);
}

void set_record_rows(u32 offset, u32 kind, u32 first_name, s32 (*value_of)(u32 kind, u32 row)) {
    rank_record r{};
    default_rows(r.rows, kind, first_name, value_of);
    std::memcpy(g_user_data + offset, &r, sizeof r);
}

// The rows course 2 had by default before they were times: the record rows' numbers falling
// from 300, which read as times (0'05.00 .. 0'02.33) no run can beat.
s32 course2_old_default_value(u32, u32 row) { return s32(300 - 40 * row); }

// The value kind of each mini-game ranking slot as the Mini Game page shows it: game 3's base
// level (slot 1) and its levels (14..22) are times in frames.
u32 minigame_slot_kind(u32 slot) {
    switch (slot) {
    case 2: return 4;
    case 3: return 0;
    case 7: return 2;
    case 8: return 3;
    default: return slot == 1 || slot >= 14 ? 5 : 3;
    }
}

// Drill record 13 has no page: a number, like the drills with no kind of their own.
u32 drill_record_kind(u32 drill) { return drill < rank_drills_shown ? rank_drill_value_kinds[drill] : u32(rank_value_number); }

// A record's rows replaced when they are exactly `old` (nobody entered a row since); its plays
// and history stay. True when it was replaced.
bool renew_rows(u32 offset, const rank_entry (&old)[rank_record_rows], const rank_entry (&now)[rank_record_rows]) {
    rank_record r;
    std::memcpy(&r, g_user_data + offset, sizeof r);
    if (std::memcmp(r.rows, old, sizeof old) != 0) return false;
    std::memcpy(r.rows, now, sizeof now);
    std::memcpy(g_user_data + offset, &r, sizeof r);
    return true;
}

} // namespace

void rank_lists_set_defaults() {
    for (u32 list = 0; list < rank_stage_list_count; ++list)
        for (u32 row = 0; row < rank_stage_list_rows; ++row) {
            const rank_entry e = default_entry(s32(1000 - 90 * row), list + row);
            const u32 at = rank_stage_lists_offset + (list * rank_stage_list_rows + row) * u32(sizeof e);
            std::memcpy(g_user_data + at, &e, sizeof e);
        }
    for (u32 list = 0; list < rank_vsboss_lists; ++list)
        for (u32 row = 0; row < rank_vsboss_list_rows; ++row) {
            // Clear times in frames, the quickest first.
            const rank_entry e = default_entry(s32(5400 + 600 * list + 480 * row), list + row);
            const u32 at = rank_vsboss_lists_offset + (list * rank_vsboss_list_rows + row) * u32(sizeof e);
            std::memcpy(g_user_data + at, &e, sizeof e);
        }
    for (u32 k = 0; k < rank_course_record_count; ++k)
        set_record_rows(rank_courses_offset + k * sizeof(rank_record), rank_course_value_kinds[k], k + 3,
                        default_course_value);
    // The drills and mini games start with empty records, so that a new save's first result
    // of any of them takes the first row.
    std::memset(g_user_data + rank_drills_offset, 0, rank_drill_record_count * sizeof(rank_record));
    std::memset(g_user_data + rank_minigames_offset, 0, rank_minigame_record_count * sizeof(rank_record));
}

void rank_lists_renew_old_defaults() {
    constexpr u32 course = 2;
    rank_entry old_rows[rank_record_rows], rows[rank_record_rows];
    default_rows(old_rows, rank_course_value_kinds[course], course + 3, course2_old_default_value);
    default_rows(rows, rank_course_value_kinds[course], course + 3, default_course_value);
    // A row a player entered, or any other change, keeps the whole list as it is.
    if (renew_rows(rank_courses_offset + course * sizeof(rank_record), old_rows, rows))
        wqTrace("rankings: course 2 held the old default rows, which no run can beat: the course's own defaults replace them\n");
    const rank_entry empty[rank_record_rows] = {};
    u32 emptied = 0;
    for (u32 d = 0; d < rank_drill_record_count; ++d) {
        default_rows(old_rows, drill_record_kind(d), d, old_record_value);
        emptied += renew_rows(rank_drills_offset + d * sizeof(rank_record), old_rows, empty) ? 1 : 0;
    }
    for (u32 m = 0; m < rank_minigame_record_count; ++m) {
        default_rows(old_rows, minigame_slot_kind(m), m, old_record_value);
        emptied += renew_rows(rank_minigames_offset + m * sizeof(rank_record), old_rows, empty) ? 1 : 0;
    }
    if (emptied)
        wqTrace("rankings: %u drill and mini-game records held the old default rows, which most results cannot beat: they load empty\n",
                emptied);
}

void rank_tables_clear(u32 keep) {
    if (keep == 0) std::memset(g_user_data + rank_blocks_offset, 0, rank_blocks_size);
}

s32 rank_find_insert_pos(s32 kind, u32 list, const void* record) {
    list_shape t;
    if (!record || !list_of(kind, list, &t)) return -1;
    const s32 key = key_at(static_cast<const u8*>(record), t.key_offset);
    for (u32 row = 0; row < t.row_count; ++row)
        if (key_at(t.rows + row * t.row_size, t.key_offset) < key) return s32(row);
    return -1;
}

void rank_insert(s32 kind, u32 list, u32 row, const void* record) {
    list_shape t;
    if (!record || !list_of(kind, list, &t) || row >= t.row_count) return;
    u8* at = t.rows + row * t.row_size;
    std::memmove(at + t.row_size, at, (t.row_count - 1 - row) * t.row_size);
    std::memcpy(at, record, t.row_size);
}

void rank_record_note_play(rank_record* record, u8 play) {
    if (!record) return;
    std::memmove(record->history + 1, record->history, rank_history_size - 1);
    record->history[0] = play;
    if (record->plays < rank_plays_max) ++record->plays;
    g_round_mark = 1;
}

s32 rank_record_enter(rank_record* record, s32 value, u32 order) {
    if (!record || value == 0 || order > rank_order_low_first) return -1;
    for (u32 row = 0; row < rank_record_rows; ++row) {
        const s32 held = record->rows[row].value;
        if (held != 0 && !ranks_above(value, held, order)) continue;
        std::memmove(&record->rows[row + 1], &record->rows[row], (rank_record_rows - 1 - row) * sizeof(rank_entry));
        record->rows[row] = rank_entry{ value, {} };
        return s32(row);
    }
    return -1;
}

s32 minigame_rank_slot(s32 menu_index, s32 level) {
    constexpr s32 game3_levels = 9, games = 14;
    if (menu_index == 1 && level > 0) return level <= game3_levels ? 13 + level : -1;
    // Menu index 14 is the rankings entry, not a game: its slot would be game 3's level 1.
    return menu_index >= 0 && menu_index < games ? menu_index : -1;
}

void rank_save_user_data() { save_user_data_if_enabled(); }

void rank_commit_save() {
    typing_spelling_prefs_save();
    rank_save_user_data();
}
