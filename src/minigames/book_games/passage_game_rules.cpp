// Rules and tables of the passage typing game.
#include "passage_game_rules.h"

#include <cstring>

#include "rank_tables.h"
#include "stage_services.h"
#include "user_data.h"

namespace {

// A run of pages of a level sharing the same four paces (seconds, fastest first).
struct target_run {
    // Runs stand in ascending page order, since the lookup takes the first one that reaches the
    // page. An unused run is all zero, and its last_page of 0 matches no page.
    s8 last_page;            // 1-based, inclusive
    u8 paces[4];
};
struct level_table {
    s8 pages;
    target_run runs[3];
    s16 limits[5];
};

// The limits are seconds for the whole passage. In the first row they are the paces added up over
// the pages: 3 x 20 + 10 = 70, 3 x 30 + 15 = 105. Grading reads the first four; a time above the
// fourth gets grade 4.
const level_table levels[passage_levels] = {
    { 4, { { 3, { 20, 30, 50, 90 } }, { 4, { 10, 15, 30, 45 } } }, { 70, 105, 180, 315, 316 } },
    { 4, { { 3, { 20, 30, 55, 90 } }, { 4, { 5, 10, 15, 25 } } }, { 65, 100, 180, 295, 296 } },
    { 6, { { 2, { 15, 20, 35, 60 } }, { 5, { 20, 23, 35, 60 } }, { 6, { 10, 11, 20, 45 } } }, { 100, 120, 195, 345, 346 } },
    { 5, { { 4, { 20, 30, 50, 90 } }, { 5, { 15, 20, 40, 60 } } }, { 95, 140, 240, 420, 421 } },
    { 6, { { 5, { 20, 30, 45, 90 } }, { 6, { 5, 10, 15, 25 } } }, { 105, 160, 240, 475, 476 } },
    { 6, { { 5, { 20, 30, 45, 90 } }, { 6, { 5, 10, 15, 45 } } }, { 105, 160, 240, 495, 496 } },
    { 9, { { 1, { 15, 25, 30, 60 } }, { 8, { 20, 30, 45, 90 } }, { 9, { 10, 15, 20, 45 } } }, { 165, 250, 365, 765, 766 } },
    { 10, { { 9, { 20, 30, 40, 90 } }, { 10, { 10, 15, 20, 45 } } }, { 190, 285, 380, 855, 856 } },
    { 9, { { 8, { 20, 30, 45, 90 } }, { 9, { 15, 20, 25, 60 } } }, { 175, 260, 385, 780, 781 } },
    { 11, { { 10, { 20, 30, 45, 90 } }, { 11, { 15, 20, 30, 60 } } }, { 215, 320, 480, 960, 961 } },
};

bool level_ok(s32 level) { return level >= 0 && level < passage_levels; }

// memcpy, here and in the three helpers below, because an offset into the user data need not be
// aligned for the type read there.
s32 read_s32(u32 offset) {
    s32 v;
    std::memcpy(&v, g_user_data + offset, 4);
    return v;
}
void write_s32(u32 offset, s32 v) { std::memcpy(g_user_data + offset, &v, 4); }
u16 read_u16(u32 offset) {
    u16 v;
    std::memcpy(&v, g_user_data + offset, 2);
    return v;
}
void write_u16(u32 offset, u16 v) { std::memcpy(g_user_data + offset, &v, 2); }

// Sixteen slots of 4 bytes per level, whatever its page count: level 2, page 3 is slot 35, 140
// bytes in. A page of 16 would land in the next level's slots, so callers check the range first.
u32 best_offset(s32 level, s32 page) { return user_data_minigame3_best_pages + 4u * u32(level * 16 + page); }

bool list_has_row(const rank_record* r) {
    if (!r) return false;
    for (const rank_entry& e : r->rows)
        if (e.value > 0) return true;
    return false;
}

// Levels 6, 7 and 8 together open level 9: each unlocked (the played one counts), each with a
// first row, and each last graded 2 or better.
bool top_level_opens(s32 played, u16 bits) {
    for (s32 l = 6; l <= 8; ++l) {
        // The played level passes even with its own bit clear; the other two need theirs set.
        if (l != played && !(bits & (1u << l))) return false;
        const rank_record* r = passage_rank_list(l);
        if (!r || r->rows[0].value == 0 || r->history[0] > 2) return false;
    }
    return true;
}

} // namespace

s32 minigame_time_cs(s32 frames) {
    if (frames >= passage_time_cap_frames) return 3599999;
    // Adding 0.5 before the truncation rounds to the nearest: 100 frames are 166.67, which gives
    // 167.
    return s32(f64(frames) * 100.0 / 60.0 + 0.5);
}

s32 passage_level_pages(s32 level) { return level_ok(level) ? levels[level].pages : 0; }

s32 passage_grade_limit(s32 level, s32 limit) {
    return level_ok(level) && limit >= 0 && limit < 5 ? levels[level].limits[limit] : 0;
}

s32 passage_page_target_seconds(s32 level, s32 page, s32 column) {
    if (!level_ok(level) || column < 0 || column > 3 || page < 0 || page >= levels[level].pages) return 0;
    // Pages count from 0 but runs from 1: on level 0, page 2 is still in the first run and page 3
    // takes the second.
    for (const target_run& r : levels[level].runs)
        if (page + 1 <= r.last_page) return r.paces[column];
    return 0;
}

// The pointer leads into the user data itself, so a row entered through it changes the stored list
// directly.
rank_record* passage_rank_list(s32 level) {
    if (!level_ok(level)) return nullptr;
    const s32 slot = minigame_rank_slot(1, level);
    if (slot < 0 || slot >= s32(rank_minigame_record_count)) return nullptr;
    return reinterpret_cast<rank_record*>(g_user_data + rank_minigames_offset + u32(slot) * sizeof(rank_record));
}

s32 passage_best_page_time(s32 level, s32 page) {
    if (!level_ok(level) || page < 0 || page >= 16) return passage_time_cap_frames;
    if (!list_has_row(passage_rank_list(level))) return passage_time_cap_frames;
    // A page never finished yet keeps 0 (a new save's, or a level ranked before its pages
    // were kept): no best to beat, or no split could ever be below it.
    const s32 best = read_s32(best_offset(level, page));
    return best > 0 ? best : passage_time_cap_frames;
}

s32 passage_page_target_frames(s32 level, s32 page, s32 mode) {
    if (mode == 0) return passage_best_page_time(level, page);
    if (mode < 1 || mode > 4) return 0;
    // Mode 4 takes the fastest column and mode 1 the slowest: page 0 of level 0 is 20 x 60 = 1200
    // frames in mode 4 and 90 x 60 = 5400 in mode 1.
    return passage_page_target_seconds(level, page, 4 - mode) * 60;
}

void passage_page_split(passage_splits& s, s32 level, s32 page, s32 total_frames) {
    if (page < 0 || page >= 16) return;
    // total_frames runs on from page to page, so pages must be closed in order and last_split_time
    // must start at 0. With targets of 1200 each, totals of 1100 and 2400 give splits of 1100 and
    // 1300 and differences of -100 and 0.
    const s32 split = total_frames - s.last_split_time;
    s.last_split_time = total_frames;
    s.splits[page] = split;
    s32 sum = 0;
    for (s32 p = 0; p <= page; ++p) sum += s.splits[p] - s.targets[p];
    s.difference = sum;
    // An equal split keeps the older best.
    if (level_ok(level) && split < passage_best_page_time(level, page)) write_s32(best_offset(level, page), split);
}

passage_result passage_record_result(s32 level, bool finished, s32 total_frames) {
    // These values stand for an unfinished play: no time, the lowest grade, no rank, nothing
    // unlocked. Such a play is still noted in the history below.
    passage_result r{ 0, 4, 5, level };
    rank_record* list = passage_rank_list(level);
    if (!list) return r;
    if (finished) {
        r.result_time = total_frames;
        // Grade 4 stays when no limit is met. Limits are inclusive: on level 0, 4200 frames (70 s)
        // are grade 0, 4201 are grade 1, and anything past 18900 is grade 4.
        r.grade = 4;
        for (s32 g = 0; g < 4; ++g)
            if (total_frames <= passage_grade_limit(level, g) * 60) { r.grade = g; break; }
        const s32 row = rank_record_enter(list, total_frames, rank_order_low_first);
        if (row >= 0) r.rank_position = row;
    }
    // Comes before the unlock test, because top_level_opens reads the list and its history and has
    // to find this play there.
    rank_record_note_play(list, u8(r.grade));
    g_round_mark = 1;
    if (r.grade <= 2) {
        write_u16(user_data_minigame_unlock, u16(read_u16(user_data_minigame_unlock) | passage_game5_unlock_bit));
        const u16 bits = read_u16(user_data_minigame3_levels);
        // Levels 0 to 5 open the level three further on (0 opens 3, 5 opens 8), and 6 to 8 can
        // open 9 together. Otherwise next stays the level itself, so at most its own bit is set
        // and unlocked_level still says that nothing opened.
        s32 next = level;
        if (level <= 5) next = level + 3;
        else if (level <= 8 && top_level_opens(level, bits)) next = 9;
        if (!(bits & (1u << next))) {
            write_u16(user_data_minigame3_levels, u16(bits | (1u << next)));
            r.unlocked_level = next;
        }
    }
    return r;
}
